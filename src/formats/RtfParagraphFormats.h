#pragma once

#include <QTextBlockFormat>

#include "formats/RtfKeywords.h"
#include "formats/RtfState.h"

// The paragraph format words (\pard, \qc, \li, \tx, \pnlvl, ...), which change the paragraph
// settings of the current group, and the block format of a paragraph under those settings.
class RtfParagraphFormats : public RtfWordHandlers {
public:
    // current: the settings of the current group, which the words change.
    explicit RtfParagraphFormats(RtfParagraphState& current) : m_current(current) {}

    static QTextBlockFormat BlockFormat(const RtfParagraphState& state);

    void reset(const RtfWord& word);  // \pard
    void align(const RtfWord& word);  // \ql, \qr, \qc, \qj, \qd: value the alignment
    void leftIndent(const RtfWord& word);
    void rightIndent(const RtfWord& word);
    void firstIndent(const RtfWord& word);
    void spaceBefore(const RtfWord& word);
    void spaceAfter(const RtfWord& word);
    void lineSpacing(const RtfWord& word);
    void lineMultiple(const RtfWord& word);
    void keepTogether(const RtfWord& word);
    void keepWithNext(const RtfWord& word);
    void pageBreakBefore(const RtfWord& word);
    void inTable(const RtfWord& word);          // \intbl
    void nesting(const RtfWord& word);          // \itap
    void listOverride(const RtfWord& word);     // \ls
    void listLevel(const RtfWord& word);        // \ilvl
    void tabKind(const RtfWord& word);          // \tqr, \tqc, \tqdec: value the tab type
    void tabLeader(const RtfWord& word);        // \tldot, ...: value the leader character
    void tabStop(const RtfWord& word);          // \tx, \tb
    void bulletNumbering(const RtfWord& word);  // \pnlvlblt
    void bodyNumbering(const RtfWord& word);    // \pnlvlbody, \pnlvlcont
    void numberingLevel(const RtfWord& word);   // \pnlvl
    void numberingStyle(const RtfWord& word);   // \pndec, \pnlcltr, ...: value the list style
    void numberingStart(const RtfWord& word);   // \pnstart

private:
    RtfParagraphState& m_current;
};
