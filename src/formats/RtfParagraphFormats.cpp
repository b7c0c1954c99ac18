/*
 * Handles the paragraph control words, each storing its parameter in the RtfParagraphState that
 * the constructor binds. BlockFormat turns a finished state into a QTextBlockFormat, converting
 * twips to points by dividing by 20. The handlers are reached through the RtfWordHandlers
 * member-pointer table, so each takes an RtfWord even when it ignores it. Tab stops are built from
 * prefix words: \tq* and \tl* words set a pending type and leader that the next \tx or \tb
 * consumes and then resets.
 */
#include "formats/RtfParagraphFormats.h"

#include <QTextListFormat>

#include "documents/ParagraphProperties.h"
#include "formats/RtfTableStack.h"

// Only non-zero settings are applied, so an unset one stays absent from the format instead of
// becoming an explicit zero.
QTextBlockFormat RtfParagraphFormats::BlockFormat(const RtfParagraphState& state) {
    QTextBlockFormat format;
    if (state.alignment)
        format.setAlignment(Qt::Alignment(state.alignment));
    if (state.left)
        format.setLeftMargin(state.left / 20.0);
    if (state.right)
        format.setRightMargin(state.right / 20.0);
    if (state.first)
        format.setTextIndent(state.first / 20.0);
    if (state.before)
        format.setTopMargin(state.before / 20.0);
    if (state.after)
        format.setBottomMargin(state.after / 20.0);
    // With \slmult the value is a multiple of 240 twips, e.g. 360 gives 150 percent; otherwise a
    // positive value is a minimum and a negative one exact, e.g. -280 gives a fixed 14 pt.
    if (state.lineSpacing != 0) {
        if (state.lineMultiple)
            format.setLineHeight(qAbs(state.lineSpacing) * 100.0 / 240.0,
                                 QTextBlockFormat::ProportionalHeight);
        else if (state.lineSpacing > 0)
            format.setLineHeight(state.lineSpacing / 20.0, QTextBlockFormat::MinimumHeight);
        else
            format.setLineHeight(-state.lineSpacing / 20.0, QTextBlockFormat::FixedHeight);
    }
    if (!state.tabs.isEmpty()) {
        format.setTabPositions(state.tabs);
        // The leader string holds one character per stop, in stop order; it is kept only when some
        // leader is not a space.
        if (!state.tabLeaders.trimmed().isEmpty())
            format.setProperty(ParagraphProperties::TabLeaders, state.tabLeaders);
    }
    if (state.keepTogether)
        format.setProperty(ParagraphProperties::KeepLinesTogether, true);
    if (state.keepWithNext)
        format.setProperty(ParagraphProperties::KeepWithNext, true);
    if (state.pageBreakBefore)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return format;
}

void RtfParagraphFormats::reset(const RtfWord&) {
    // \pard restores every default, tabs and list settings included.
    m_current = RtfParagraphState();
}

void RtfParagraphFormats::align(const RtfWord& word) {
    m_current.alignment = word.value;
}

void RtfParagraphFormats::leftIndent(const RtfWord& word) {
    m_current.left = word.twips();
}

void RtfParagraphFormats::rightIndent(const RtfWord& word) {
    m_current.right = word.twips();
}

void RtfParagraphFormats::firstIndent(const RtfWord& word) {
    m_current.first = word.twips();
}

void RtfParagraphFormats::spaceBefore(const RtfWord& word) {
    m_current.before = word.twips();
}

void RtfParagraphFormats::spaceAfter(const RtfWord& word) {
    m_current.after = word.twips();
}

void RtfParagraphFormats::lineSpacing(const RtfWord& word) {
    m_current.lineSpacing = word.twips();
}

void RtfParagraphFormats::lineMultiple(const RtfWord& word) {
    // Any non-zero \slmult parameter selects multiple spacing.
    m_current.lineMultiple = word.param != 0;
}

void RtfParagraphFormats::keepTogether(const RtfWord& word) {
    m_current.keepTogether = word.on();
}

void RtfParagraphFormats::keepWithNext(const RtfWord& word) {
    m_current.keepWithNext = word.on();
}

void RtfParagraphFormats::pageBreakBefore(const RtfWord& word) {
    m_current.pageBreakBefore = word.on();
}

void RtfParagraphFormats::inTable(const RtfWord&) {
    m_current.inTable = true;
}

void RtfParagraphFormats::nesting(const RtfWord& word) {
    // \itap is clamped to 0..kMaxDepth, so no parameter asks for more nesting than the table stack
    // supports.
    m_current.nesting = qBound(0, word.param, RtfTableStack::kMaxDepth);
}

void RtfParagraphFormats::listOverride(const RtfWord& word) {
    m_current.listOverride = word.param;
}

void RtfParagraphFormats::listLevel(const RtfWord& word) {
    // \ilvl is clamped to levels 0..8, which keeps the list keys in RtfParser::setListOf below 16
    // per override.
    m_current.listLevel = qBound(0, word.param, 8);
}

void RtfParagraphFormats::tabKind(const RtfWord& word) {
    m_current.pendingTabType = word.value;
}

void RtfParagraphFormats::tabLeader(const RtfWord& word) {
    // The word's value is the leader character's code.
    m_current.pendingLeader = QChar(char16_t(word.value));
}

void RtfParagraphFormats::tabStop(const RtfWord& word) {
    // At most 64 stops are kept; further \tx words still reset the pending type and leader.
    if (m_current.tabs.size() < 64) {
        QTextOption::Tab tab;
        tab.position = word.twips() / 20.0;
        tab.type = QTextOption::TabType(m_current.pendingTabType);
        // Decimal tabs align on '.'.
        if (tab.type == QTextOption::DelimiterTab)
            tab.delimiter = QLatin1Char('.');
        m_current.tabs.append(tab);
        m_current.tabLeaders += m_current.pendingLeader;
    }
    // The reset makes each \tq or \tl prefix apply to one stop only.
    m_current.pendingTabType = QTextOption::LeftTab;
    m_current.pendingLeader = QLatin1Char(' ');
}

void RtfParagraphFormats::bulletNumbering(const RtfWord&) {
    // \pnlvlblt forces a bullet over any style set earlier.
    m_current.numberingStyle = QTextListFormat::ListDisc;
}

void RtfParagraphFormats::bodyNumbering(const RtfWord&) {
    // \pnlvlbody and \pnlvlcont keep an existing style and default to decimal.
    if (m_current.numberingStyle == 0)
        m_current.numberingStyle = QTextListFormat::ListDecimal;
}

void RtfParagraphFormats::numberingLevel(const RtfWord& word) {
    // \pnlvl is kept in 1..9; setListOf subtracts 1 to get the list level.
    m_current.numberingLevel = qBound(1, word.param, 9);
}

void RtfParagraphFormats::numberingStyle(const RtfWord& word) {
    m_current.numberingStyle = word.value;
}

void RtfParagraphFormats::numberingStart(const RtfWord& word) {
    m_current.numberingStart = word.param;
}
