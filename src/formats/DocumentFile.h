#pragma once

#include <QString>

#include "formats/FileKind.h"

class QTextDocument;

// The one way in and out for document files of every kind the program knows, used by the open,
// insert, import and export commands and by the command line. Needs no widget.
namespace DocumentFile {

struct ReadOptions {
    // RTF (and LibreOffice's RTF): off reads the fallback characters instead of \u escapes.
    bool useUnicode = true;
    // How long a Word converter may run.
    int converterTimeLimitMs = 60'000;
};

// Replaces doc's content with the file's. The kind comes from the extension (FileKindOfPath);
// the content decides for a document stream (its header) and for HTML (its document type or
// first tag) whatever the name says. A word-processor name (.doc, .docx, .odt) is read only when
// the content is a word-processor file (WordFileContent), Word-named RTF as RTF. A file of
// unknown kind is read as a picture when it is one, else as plain text when it holds text
// (TextEncoding::HoldsText). False with the reason in error (when given, naming the file) when
// the file cannot be read; doc may then be emptied or partly filled. Throws DocumentLimitError,
// naming the file, for one that holds more than any document does (DocumentLimits).
bool Read(const QString& path, QTextDocument& doc, const ReadOptions& options = {},
          QString* error = nullptr);

struct WriteOptions {
    // Text: UTF-16 when on, Windows-1252 when off.
    bool useUnicode = false;
    // HTML: the page title; empty: the file's name without folder and extension.
    QString title;
};

// Writes doc as kind: Rtf, Word (RTF content under the Word name), Text, Html, Markdown or
// Document (.fdoc), to path as OutputFile takes it: an existing file is replaced atomically, a
// pipe, a terminal or standard output is written as a stream. False with the reason in error
// (when given) when the kind cannot be written or not all was written.
bool Write(const QTextDocument& doc, const QString& path, FileKind kind,
           const WriteOptions& options = {}, QString* error = nullptr);

}  // namespace DocumentFile
