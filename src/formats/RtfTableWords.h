#pragma once

#include "formats/RtfContent.h"
#include "formats/RtfKeywords.h"
#include "formats/RtfState.h"

class RtfColorTable;
class RtfTableStack;

// The words of a table row's definition (\trowd, \cellx, \clvmgf, \clbrdrl, \brdrw, ...): they
// build the row definition of the table level the current paragraph is in.
class RtfTableWords : public RtfWordHandlers {
public:
    // paragraph: the current group's paragraph settings, which name the table level.
    RtfTableWords(RtfTableStack& tables, const RtfParagraphState& paragraph,
                  const RtfColorTable& colors);

    // A border word the table does not name one by one (\brdrXXX, \trbrdrXXX, \chbrdrXXX);
    // false for any other word.
    bool otherBorderWord(const RtfWord& word);

    void rowStart(const RtfWord& word);  // \trowd
    void rowLeft(const RtfWord& word);   // \trleft
    void rowGap(const RtfWord& word);    // \trgaph
    void cellEnd(const RtfWord& word);   // \cellx
    void mergeFirst(const RtfWord& word);
    void mergeNext(const RtfWord& word);
    void verticalMergeFirst(const RtfWord& word);
    void verticalMergeNext(const RtfWord& word);
    void verticalAlignment(const RtfWord& word);  // \clvertalt, ...: value the alignment
    void cellBackground(const RtfWord& word);     // \clcbpat
    void cellBorder(const RtfWord& word);         // \clbrdrl, ...: value the side
    void ignoredBorder(const RtfWord& word);      // borders this reader does not keep
    void borderWidth(const RtfWord& word);        // \brdrw
    void borderColor(const RtfWord& word);        // \brdrcf
    void noBorder(const RtfWord& word);           // \brdrnone, \brdrnil
    void borderStyle(const RtfWord& word);        // \brdrdb, ...: value the style

private:
    int depth() const;
    // The border the \brdrXXX words apply to; null when they apply to none.
    RtfContent::Border* border();

    RtfTableStack& m_tables;
    const RtfParagraphState& m_paragraph;
    const RtfColorTable& m_colors;
    RtfContent::CellDef m_cellDef;
    int m_borderSide = -1;  // the cell side the border words apply to; -1 for none
};
