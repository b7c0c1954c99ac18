#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Reads RTF 1.x into a QTextDocument, following the document conventions of DocumentStream.h
// (margins and background on the root frame, hyperlinks, bookmarks, pictures with their
// original bytes). Needs no widget, so it runs in a worker thread.
namespace RtfReader {

struct Options {
    // Off: \u escapes are ignored and their fallback characters read instead.
    bool useUnicode = true;
};

// Replaces doc's content with the RTF's. A best effort on damaged input; false (with a reason
// in error when given) when the bytes are not RTF at all. Throws DocumentLimitError, leaving
// doc empty, for RTF of more paragraphs than DocumentLimits::kMaxParagraphs; nothing else.
bool Read(const QByteArray& rtf, QTextDocument& doc, const Options& options = {},
          QString* error = nullptr);

}  // namespace RtfReader
