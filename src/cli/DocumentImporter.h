#pragma once

#include <QByteArray>
#include <QString>

// Turns a file into the document stream a node stores, reading every kind DocumentFile reads:
// RTF, Word (.doc, .docx, .odt through the installed converters), HTML (by its extension or
// its first tag), plain text (UTF-16, UTF-8 or Windows-1252), Markdown, pictures and document
// stream files (.fdoc). Throws CliFailure for a file that cannot be read or holds more than any
// document does, before anything is stored.
class DocumentImporter {
public:
    static QByteArray StreamOfFile(const QString& path);
};
