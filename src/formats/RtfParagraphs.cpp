// The paragraphs the reader collects: their formats, and their lists.
#include "documents/ParagraphProperties.h"
#include "formats/RtfParser.h"

namespace {

// The list style of a \levelnfc number format; 0 for a level that shows no number.
int listStyleOf(int numberFormat) {
    // Every \levelnfc value not listed falls back to decimal; 255 gives 0, which setListOf treats
    // as no list.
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

// Index 0 and any index outside the colour table give an invalid QColor, so callers leave that
// colour unset.
QColor RtfParser::color(int index) const {
    if (index <= 0 || index >= int(m_colors.size()))
        return {};
    return m_colors[index];
}

QTextCharFormat RtfParser::charFormat(const RtfCharState& state) const {
    QTextCharFormat format;
    // A negative font means none chosen in the group, so the default font is looked up; a font
    // that is missing or has no name sets no family.
    const auto font = m_fonts.constFind(state.font < 0 ? m_defaultFont : state.font);
    if (font != m_fonts.constEnd() && !font->name.isEmpty())
        format.setFontFamilies({font->name});
    // RTF sizes are in half points, e.g. \fs24 gives 12 pt.
    format.setFontPointSize(state.halfPoints / 2.0);
    if (state.bold)
        format.setFontWeight(QFont::Bold);
    if (state.italic)
        format.setFontItalic(true);
    if (state.strike)
        format.setFontStrikeOut(true);
    if (state.underline != QTextCharFormat::NoUnderline) {
        format.setUnderlineStyle(QTextCharFormat::UnderlineStyle(state.underline));
        // The underline colour is applied only when there is an underline.
        const QColor underline = color(state.underlineColor);
        if (underline.isValid())
            format.setUnderlineColor(underline);
    }
    if (state.vertical != QTextCharFormat::AlignNormal)
        format.setVerticalAlignment(QTextCharFormat::VerticalAlignment(state.vertical));
    if (state.capitalization != QFont::MixedCase)
        format.setFontCapitalization(QFont::Capitalization(state.capitalization));
    const QColor foreground = color(state.color);
    if (foreground.isValid())
        format.setForeground(foreground);
    const QColor background = color(state.background);
    if (background.isValid())
        format.setBackground(background);
    // href comes from a HYPERLINK field's result (fieldResultStarts) and makes the run an anchor.
    if (!state.href.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(state.href);
    }
    return format;
}

// Follows the same mapping as RtfParagraphFormats::BlockFormat: non-zero values only, and twips
// divided by 20.
QTextBlockFormat RtfParser::blockFormat(const RtfParagraphState& state) const {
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
    // E.g. \sl360\slmult1 gives 150 percent proportional; \sl-280 gives a fixed 14 pt height.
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

// A paragraph has a list from one of three sources. The first is the list table through \ls. The
// second is old-style \pn numbering. Otherwise it has none. listKey groups paragraphs into lists:
// positive keys for \ls, negative for \pn, 0 for none.
void RtfParser::setListOf(RtfContent::Paragraph& paragraph, const RtfParagraphState& state) {
    int style = 0, level = 0, start = 1;
    const auto override = m_listOfOverride.constFind(state.listOverride);
    // The \ls number must be positive, name an override, and that override must name a known list;
    // otherwise style stays 0.
    if (state.listOverride > 0 && override != m_listOfOverride.constEnd()) {
        const auto list = m_lists.constFind(*override);
        if (list != m_lists.constEnd()) {
            level = state.listLevel;
            // A level beyond the list's definitions uses a default ListLevel.
            const ListLevel definition = level < int(list->size()) ? (*list)[level] : ListLevel{};
            style = listStyleOf(definition.numberFormat);
            start = definition.start;
            // E.g. \ls2\ilvl1 gives 2*16 + 1 + 1 = 34; the +1 keeps level 0 non-zero, and levels
            // up to 8 never reach the next override's keys.
            paragraph.listKey = (state.listOverride & 0xFFFFF) * 16 + level + 1;
        }
        // An \ls paragraph ends any run of \pn paragraphs.
        m_lastNumbering = 0;
    } else if (state.numberingStyle != 0) {
        style = state.numberingStyle;
        level = state.numberingLevel - 1;
        start = state.numberingStart;
        // Paragraphs of one \pn kind in a row make one list.
        const int signature = style * 16 + level + 1;
        // A change of style or level starts a new key, so decimal paragraphs followed by bullet
        // paragraphs form two lists.
        if (signature != m_lastNumbering)
            ++m_numberingKey;
        m_lastNumbering = signature;
        // Negative keys keep \pn lists apart from the positive \ls keys.
        paragraph.listKey = -m_numberingKey;
    } else {
        m_lastNumbering = 0;
    }
    // Style 0 (no list found, or a level that shows no number) clears any key so the paragraph is
    // plain.
    if (style == 0) {
        paragraph.listKey = 0;
        return;
    }
    paragraph.list.setStyle(QTextListFormat::Style(style));
    paragraph.list.setIndent(level + 1);
    // The start is stored only when it differs from 1.
    if (start != 1)
        paragraph.list.setProperty(ParagraphProperties::ListStart, start);
    // The list's indent places the paragraph.
    paragraph.block.clearProperty(QTextFormat::BlockLeftMargin);
    paragraph.block.clearProperty(QTextFormat::TextIndent);
}

// Moves the collected runs out and resets the member so the next paragraph starts empty. The
// formats then come from the state in force at the paragraph mark.
RtfContent::Paragraph RtfParser::takeParagraph() {
    RtfContent::Paragraph paragraph = std::move(m_paragraph);
    m_paragraph = RtfContent::Paragraph();
    const RtfParagraphState& state = m_state.paragraph;
    paragraph.block = blockFormat(state);
    RtfCharState plain = m_state.chars;
    // The paragraph mark's character format never carries a link.
    plain.href.clear();
    paragraph.blockChar = charFormat(plain);
    setListOf(paragraph, state);
    if (!paragraph.listKey && !m_listText.isEmpty()) {
        // A marker of a list this reader cannot rebuild stays as text.
        const RtfContent::Run marker{m_listText, paragraph.blockChar, false};
        paragraph.runs.insert(paragraph.runs.begin(), marker);
    }
    // List text belongs to one paragraph only.
    m_listText.clear();
    // Set by a \page before this paragraph; the break goes before it.
    if (m_pageBreakPending) {
        paragraph.block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        m_pageBreakPending = false;
    }
    return paragraph;
}

// Pending code-page bytes are flushed first so they join this paragraph. An open note takes the
// paragraph; otherwise a side text places it at its anchor's table depth; otherwise it goes in at
// the given depth.
void RtfParser::endParagraph(int depth) {
    flushBytes();
    RtfContent::Paragraph paragraph = takeParagraph();
    const int note = openNote();
    if (note >= 0)
        m_notes[note].push_back(std::move(paragraph));
    else if (!m_sideTexts.empty())
        m_tables.addParagraph(std::move(paragraph), m_sideTexts.back().anchorDepth);
    else
        m_tables.addParagraph(std::move(paragraph), depth);
}
