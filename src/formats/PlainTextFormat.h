#pragma once

#include <QByteArray>

class QTextDocument;

// Plain-text files: read in the encoding TextEncoding tells, written as Windows-1252 or UTF-16.
namespace PlainTextFormat {

enum class Output {
    SingleByte,  // Windows-1252; characters outside it become '?'
    Utf16,       // little-endian with the mark FF FE
};

// Replaces doc's content with the text: one paragraph per line (CR LF, LF or CR ends a line).
// Throws DocumentLimitError, leaving doc as it was, for text of more lines than
// DocumentLimits::kMaxParagraphs.
void Read(const QByteArray& bytes, QTextDocument& doc);

// One line per paragraph, lines separated by CR LF. A table row is one line with its cells
// separated by tabs (a cell's own paragraphs joined by blanks); pictures are left out. Lines are
// not wrapped at any width: a paragraph stays one line, so a reader rewraps it as it likes and
// reading the file back gives the same paragraphs.
QByteArray Write(const QTextDocument& doc, Output output);

}  // namespace PlainTextFormat
