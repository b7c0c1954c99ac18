#pragma once

#include <QByteArray>

class QTextDocument;

// Writes a whole QTextDocument as RTF: everything RtfReader reads, non-ASCII text as \u escapes
// with a Windows-1252 fallback, pictures embedded as PNG or JPEG. Needs no widget.
namespace RtfWriter {

QByteArray Write(const QTextDocument& doc);

}  // namespace RtfWriter
