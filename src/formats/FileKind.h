#pragma once

#include <QString>

// The kinds of document file the readers and writers take, told by the file's last extension
// (letter case ignored), as the open, insert, import and export commands tell them.
enum class FileKind {
    Unknown,
    Rtf,           // .rtf
    Text,          // .txt
    Html,          // .htm, .html
    Word,          // .doc, through a converter
    Document,      // .fdoc, the program's own document stream
    WordXml,       // .docx, through LibreOffice
    OpenDocument,  // .odt, through LibreOffice
    Markdown,      // .md
};

FileKind FileKindOfPath(const QString& path);
