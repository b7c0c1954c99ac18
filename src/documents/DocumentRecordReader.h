#pragma once

#include <QByteArrayView>
#include <QString>
#include <QTextFormat>
#include <vector>

class QTextCursor;
class QTextDocument;
class QTextList;
class StreamReader;

// Reads the document record written by DocumentRecordWriter (layout described there) against
// the text of the plain-text record. The constructor checks the whole record (bounds, format
// kinds, references, table grids, text lengths) and throws DocumentStreamError when anything
// does not fit; build() then fills a document from it and cannot fail.
class DocumentRecordReader {
public:
    DocumentRecordReader(QByteArrayView payload, QString plainText);

    const QString& title() const { return m_title; }
    // Builds the content into doc, which must be empty (just cleared), inside one edit block.
    void build(QTextDocument& doc);

    // Limits that keep hostile input from asking for absurd work or memory.
    static constexpr int kMaxDepth = 64;
    static constexpr qint64 kMaxTableSlots = 250000;
    static constexpr qint64 kMaxDocumentSlots = 1000000;
    // Sum over merged cells of their table's slot count (about a second of Qt's merging).
    static constexpr qint64 kMaxMergeWork = 2500000000;

private:
    struct Pass;
    void readContent(StreamReader& in, Pass& pass, QTextCursor* cursor, bool inCell, int depth);
    void readBlock(StreamReader& in, Pass& pass, QTextCursor* cursor, bool existing, bool inCell);
    void readTable(StreamReader& in, Pass& pass, QTextCursor* cursor, int depth);
    int formatOf(StreamReader& in, bool (QTextFormat::*kind)() const);

    QByteArrayView m_payload;
    QString m_text;
    QString m_title;
    std::vector<QTextFormat> m_formats;
    std::vector<int> m_listFormats;
    int m_rootFormat = 0;
    qsizetype m_treeOffset = 0;
};
