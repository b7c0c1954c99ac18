#pragma once

#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

// The character and paragraph settings in force at a point of an RTF text. Both belong to the
// group: a closing brace restores those of the enclosing group.
struct RtfCharState {
    int font = -1;  // -1: the document's default font (\deff)
    int halfPoints = 24;
    bool bold = false, italic = false, strike = false, hidden = false;
    int capitalization = 0;  // QFont::Capitalization
    int underline = 0;       // QTextCharFormat::UnderlineStyle
    int underlineColor = -1;
    int vertical = 0;  // QTextCharFormat::VerticalAlignment
    int color = 0;     // colour table index; 0 is "auto"
    int background = 0;
    QString href;  // inside a hyperlink field's result

    bool operator==(const RtfCharState&) const = default;
};

struct RtfParagraphState {
    int alignment = 0;                                          // Qt::Alignment
    int left = 0, right = 0, first = 0, before = 0, after = 0;  // twips
    int lineSpacing = 0;                                        // \sl
    bool lineMultiple = false;                                  // \slmult1
    bool keepTogether = false, keepWithNext = false, pageBreakBefore = false;
    bool inTable = false;
    int nesting = 0;  // \itap
    int listOverride = 0, listLevel = 0;
    QList<QTextOption::Tab> tabs;
    QString tabLeaders;
    // The tab stop being defined: its kind and leader until \tx places it.
    int pendingTabType = QTextOption::LeftTab;
    QChar pendingLeader = QLatin1Char(' ');
    // Old-style numbering (\pn): the list style (0: none) and level.
    int numberingStyle = 0, numberingLevel = 1, numberingStart = 1;

    int tableDepth() const { return nesting > 0 ? nesting : (inTable ? 1 : 0); }
};
