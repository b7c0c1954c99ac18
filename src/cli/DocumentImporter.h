#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Turns a file into the document stream a node stores: plain text (UTF-8, else Windows-1252),
// HTML (by its extension or its first tag) or a document stream file (.fdoc). Throws CliFailure
// for a file that cannot be read or is none of these, before anything is stored.
class DocumentImporter {
public:
    static QByteArray streamOfFile(const QString& path);

private:
    enum class Kind { Text, Html, Stream };

    static QByteArray readAll(const QString& path);
    static Kind kindOf(const QString& path, const QByteArray& bytes);
    static void loadStream(const QString& path, const QByteArray& bytes, QTextDocument& document);
    static QString decodeText(const QByteArray& bytes);
};
