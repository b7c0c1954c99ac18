/*
 * Handlers for the words that build table row definitions. The words of one cell (merge flags,
 * vertical alignment, background, borders) collect in m_cellDef until \cellx appends it to the row
 * definition of the current level in m_tables and starts a new one; \trowd clears both.
 * m_borderSide chooses which side of that cell the later \brdrXXX words change, and is -1 when
 * they should change none. The level comes from the paragraph settings passed in, so row words
 * land in the table the paragraph belongs to.
 */
#include "formats/RtfTableWords.h"

#include <QTextFrameFormat>
#include <cstring>

#include "formats/RtfColorTable.h"
#include "formats/RtfTableStack.h"

namespace {

template <size_t N>
bool startsWith(QByteArrayView word, const char (&literal)[N]) {
    // The literal's size includes its terminating NUL, so N - 1 bytes are compared: for "brdr" N
    // is 5 and 4 bytes are checked. A word shorter than the literal never matches.
    return word.size() >= qsizetype(N - 1) && memcmp(word.data(), literal, N - 1) == 0;
}

}  // namespace

RtfTableWords::RtfTableWords(RtfTableStack& tables, const RtfParagraphState& paragraph,
                             const RtfColorTable& colors)
    : m_tables(tables), m_paragraph(paragraph), m_colors(colors) {}

int RtfTableWords::depth() const {
    // A depth below 1, as outside any table, is read as the outermost level, so row words always
    // have a definition to fill.
    return qMax(1, m_paragraph.tableDepth());
}

RtfContent::Border* RtfTableWords::border() {
    return m_borderSide < 0 ? nullptr : &m_cellDef.borders[m_borderSide];
}

bool RtfTableWords::otherBorderWord(const RtfWord& word) {
    // Table-row and character borders are not kept; dropping the side stops their \brdrXXX words
    // from changing the last cell side named.
    if (startsWith(word.name, "trbrdr") || startsWith(word.name, "chbrdr")) {
        m_borderSide = -1;
        return true;
    }
    if (!startsWith(word.name, "brdr"))
        return false;
    // Any other \brdrXXX style is shown as solid. The word is consumed even when no side is
    // chosen.
    if (RtfContent::Border* side = border())
        side->style = QTextFrameFormat::BorderStyle_Solid;
    return true;
}

void RtfTableWords::rowStart(const RtfWord&) {
    m_tables.resetRowDef(depth());
    // Starting over keeps merge flags, borders or a background from the previous row off the first
    // cell of the new one.
    m_cellDef = RtfContent::CellDef();
    m_borderSide = -1;
}

void RtfTableWords::rowLeft(const RtfWord& word) {
    m_tables.rowDef(depth()).left = word.twips();
}

void RtfTableWords::rowGap(const RtfWord& word) {
    m_tables.rowDef(depth()).gap = word.twips();
}

void RtfTableWords::cellEnd(const RtfWord& word) {
    RtfContent::RowDef& row = m_tables.rowDef(depth());
    // Cell definitions past the limit are dropped. m_cellDef is still cleared below, so each
    // cell's words apply to one \cellx only.
    if (int(row.cells.size()) < RtfTableStack::kMaxCellsPerRow) {
        m_cellDef.right = word.twips();
        row.cells.push_back(m_cellDef);
    }
    m_cellDef = RtfContent::CellDef();
    m_borderSide = -1;
}

void RtfTableWords::mergeFirst(const RtfWord&) {
    m_cellDef.mergeFirst = true;
}

void RtfTableWords::mergeNext(const RtfWord&) {
    m_cellDef.mergeNext = true;
}

void RtfTableWords::verticalMergeFirst(const RtfWord&) {
    m_cellDef.verticalMergeFirst = true;
}

void RtfTableWords::verticalMergeNext(const RtfWord&) {
    m_cellDef.verticalMergeNext = true;
}

void RtfTableWords::verticalAlignment(const RtfWord& word) {
    m_cellDef.verticalAlignment = word.value;
}

void RtfTableWords::cellBackground(const RtfWord& word) {
    m_cellDef.background = m_colors.color(word.param);
}

void RtfTableWords::cellBorder(const RtfWord& word) {
    m_borderSide = word.value;
    // A new \clbrdrXXX replaces whatever that side held before. A bare side word gives a visible
    // line of width 1.
    RtfContent::Border& side = m_cellDef.borders[m_borderSide];
    side = RtfContent::Border();
    side.set = true;
    side.width = 1;
    side.style = QTextFrameFormat::BorderStyle_Solid;
}

void RtfTableWords::ignoredBorder(const RtfWord&) {
    m_borderSide = -1;
}

void RtfTableWords::borderWidth(const RtfWord& word) {
    if (RtfContent::Border* side = border())
        side->width = qMax(1.0, qBound(0, word.param, 1440) / 20.0);
}

void RtfTableWords::borderColor(const RtfWord& word) {
    if (RtfContent::Border* side = border())
        side->color = m_colors.color(word.param);
}

void RtfTableWords::noBorder(const RtfWord&) {
    if (RtfContent::Border* side = border())
        side->style = QTextFrameFormat::BorderStyle_None, side->width = 0;
}

void RtfTableWords::borderStyle(const RtfWord& word) {
    if (RtfContent::Border* side = border())
        side->style = word.value;
}
