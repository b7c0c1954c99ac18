#pragma once

#include <QFont>

class QTextBlockFormat;
class QTextCharFormat;
class RtfOutput;
class RtfTables;

// The control words of Qt's character and paragraph formats. Lengths in the document are
// pixels of 1/96 inch, 15 twips each.
namespace RtfFormats {

inline int Twips(double pixels) {
    return qRound(pixels * 15.0);
}

// Font, size, weight, slant, underline, strikeout, script, spacing and colours of a run.
// Font and size are always written, so a run never depends on the reader's defaults.
void WriteChar(RtfOutput& out, RtfTables& tables, const QTextCharFormat& format,
               const QFont& defaultFont);

// Alignment, indents (extraIndent in twips added to the left one), spacing, line spacing,
// tab stops with leaders, pagination and direction of a paragraph; "\pard" is written before.
void WriteBlock(RtfOutput& out, RtfTables& tables, const QTextBlockFormat& format, int extraIndent);

}  // namespace RtfFormats
