/*
 * Reads the list table and the list override table into two maps: one from list id to level
 * definitions, one from \ls number to list id. It then gives each paragraph its list style, level,
 * start and list key. The list-table handlers work on the list at the back of m_listsBeingRead and
 * store it under its id after every change. Old-style \pn numbering has no table, so consecutive
 * paragraphs with the same style and level share one negative key.
 */
#include "formats/RtfListTable.h"

#include "documents/ParagraphProperties.h"

namespace {

// The list style of a \levelnfc number format; 0 for a level that shows no number.
int listStyleOf(int numberFormat) {
    switch (numberFormat) {
        case 1:
            return QTextListFormat::ListUpperRoman;
        case 2:
            return QTextListFormat::ListLowerRoman;
        case 3:
            return QTextListFormat::ListUpperAlpha;
        case 4:
            return QTextListFormat::ListLowerAlpha;
        case 23:
            return QTextListFormat::ListDisc;
        case 255:
            return 0;
        default:
            return QTextListFormat::ListDecimal;
    }
}

}  // namespace

// For example, \ls3 \ilvl1, where override 3 names a list whose level 1 has \levelnfc4, gives
// lower-letter style, indent 2 and listKey 3 * 16 + 1 + 1 = 50. Keys from \ls are positive, keys
// from \pn are negative, and 0 means no list.
void RtfListTable::setListOf(RtfContent::Paragraph& paragraph, const RtfParagraphState& state) {
    int style = 0, level = 0, start = 1;
    const auto override = m_listOfOverride.constFind(state.listOverride);
    if (state.listOverride > 0 && override != m_listOfOverride.constEnd()) {
        const auto list = m_lists.constFind(*override);
        if (list != m_lists.constEnd()) {
            level = state.listLevel;
            // A level beyond those the list defines falls back to a default Level, which means
            // decimal style starting at 1.
            const Level definition = level < int(list->size()) ? (*list)[level] : Level{};
            style = listStyleOf(definition.numberFormat);
            start = definition.start;
            paragraph.listKey = (state.listOverride & 0xFFFFF) * 16 + level + 1;
        }
        // Any \ls paragraph ends a \pn run, so the next \pn paragraph starts a new list.
        m_lastNumbering = 0;
    } else if (state.numberingStyle != 0) {
        style = state.numberingStyle;
        level = state.numberingLevel - 1;
        start = state.numberingStart;
        // Paragraphs of one \pn kind in a row make one list.
        const int signature = style * 16 + level + 1;
        // Two \pndec paragraphs in a row share one key. A \pnlcltr paragraph between them gives
        // the second \pndec paragraph a new key.
        if (signature != m_lastNumbering)
            ++m_numberingKey;
        m_lastNumbering = signature;
        paragraph.listKey = -m_numberingKey;
    } else {
        m_lastNumbering = 0;
    }
    // An \ls whose override or list is unknown, or a level with format 255, leaves style 0, and
    // the paragraph then belongs to no list.
    if (style == 0) {
        paragraph.listKey = 0;
        return;
    }
    paragraph.list.setStyle(QTextListFormat::Style(style));
    paragraph.list.setIndent(level + 1);
    if (start != 1)
        paragraph.list.setProperty(ParagraphProperties::ListStart, start);
    // The list's indent places the paragraph.
    paragraph.block.clearProperty(QTextFormat::BlockLeftMargin);
    paragraph.block.clearProperty(QTextFormat::TextIndent);
}

// Stores the list at the back under its id. An id of 0 means no \listid has been read yet, so
// nothing is stored.
void RtfListTable::keepListRead() {
    if (m_listsBeingRead.back().first != 0)
        m_lists.insert(m_listsBeingRead.back().first, m_listsBeingRead.back().second);
}

void RtfListTable::list(const RtfWord&) {
    // After 4096 lists, no new entry is added, so later list words change the last one.
    if (m_listsBeingRead.size() < 4096)
        m_listsBeingRead.push_back({0, {}});
    keepListRead();
}

void RtfListTable::listId(const RtfWord& word) {
    if (m_listsBeingRead.empty())
        return;
    m_listsBeingRead.back().first = word.param;
    m_lists.insert(word.param, m_listsBeingRead.back().second);
    keepListRead();
}

void RtfListTable::level(const RtfWord&) {
    if (m_listsBeingRead.empty())
        return;
    // A list keeps at most 9 levels; any further \listlevel words edit the ninth.
    if (m_listsBeingRead.back().second.size() < 9)
        m_listsBeingRead.back().second.push_back({});
    keepListRead();
}

void RtfListTable::levelFormat(const RtfWord& word) {
    if (m_listsBeingRead.empty() || m_listsBeingRead.back().second.empty())
        return;
    m_listsBeingRead.back().second.back().numberFormat = word.param;
    keepListRead();
}

void RtfListTable::levelStart(const RtfWord& word) {
    if (m_listsBeingRead.empty() || m_listsBeingRead.back().second.empty())
        return;
    m_listsBeingRead.back().second.back().start = word.param;
    keepListRead();
}

void RtfListTable::overrideStart(const RtfWord&) {
    // Each override starts with no list id until its own \listid is read.
    m_overrideList = 0;
}

void RtfListTable::overrideListId(const RtfWord& word) {
    m_overrideList = word.param;
}

void RtfListTable::overrideNumber(const RtfWord& word) {
    // Maps the \ls number to the list id read last in this override, or to 0 if none came before
    // it.
    m_listOfOverride.insert(word.param, m_overrideList);
}
