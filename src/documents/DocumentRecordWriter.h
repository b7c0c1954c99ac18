#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTextFrame>
#include <vector>

#include "documents/StreamWriter.h"

class QTextDocument;
class QTextFormat;
class QTextFragment;
class QTextList;
class QTextTable;

// Writes the plain-text record and the document record of a QTextDocument in one walk.
//
// Document record payload (varints unless said otherwise):
//   document properties: count, then (key, UTF-8 string); key 1 = title
//   formats: count, then FormatCodec entries; referred to by their 0-based position
//   lists: count, then the format number of each list (a QTextListFormat)
//   text exceptions: count, then (distance from the previous exception's position, UTF-16 code
//     unit): characters of the document text that the plain-text record shows differently
//     (U+2028 shown as "\n", U+00A0 as " ", a lone surrogate as U+FFFD)
//   root frame: its format number, then its content
//   content: items, each a kind byte, ended by kind 0:
//     1 block: block format, block char format + 1 (0: none, the first block of a table cell,
//        whose char format is the cell's), list + 1 (0: none), run count, then runs of
//        (char format * 2 + anchored, length in UTF-16 units, and when anchored the format of
//        the frame a floating picture is anchored to; such a run is one U+FFFC). Each block
//        after the document's first takes one "\n" of the plain text before its runs; runs
//        take their text from the plain text in order (exceptions applied).
//     2 table: table format, rows, columns, cell count, then for each cell (in row-major order
//        of its top-left slot) row, column, row span, column span, cell format; then the
//        content of each cell in the same order.
//     3 frame: frame format, then its content.
//     0x80 and above: an item of a later minor version: its length, then that many bytes;
//        it takes no text, and a reader that does not know it skips it.
//   Bytes after the root frame's content are left for later minor versions.
// Format, list and picture numbers are given in order of first use, so equal documents give
// equal bytes.
class DocumentRecordWriter {
public:
    explicit DocumentRecordWriter(const QTextDocument& doc);

    QByteArray plainText() const { return m_plainText; }
    QByteArray documentPayload() const { return m_payload; }
    // Names of the pictures the document refers to, in order of first use.
    const QStringList& pictureNames() const { return m_pictures; }

private:
    void makePlainText();
    int formatId(const QTextFormat& format);
    int formatIdOfIndex(int collectionIndex, const QTextFormat& format);
    int anchoredFrameOfIndex(int collectionIndex, const QTextFragment& fragment);
    int listId(QTextList* list);
    void writeContent(StreamWriter& out, QTextFrame::iterator it, bool inCell);
    void writeBlock(StreamWriter& out, const QTextBlock& block, bool firstInCell);
    void writeTable(StreamWriter& out, QTextTable* table);

    const QTextDocument& m_doc;
    QByteArray m_plainText;
    QByteArray m_payload;
    std::vector<std::pair<qsizetype, char16_t>> m_exceptions;
    StreamWriter m_formats;
    int m_formatCount = 0;
    QHash<QByteArray, int> m_formatIds;
    QHash<int, int> m_indexIds;
    QHash<int, int> m_anchoredFrames;
    QHash<QTextList*, int> m_listIds;
    std::vector<int> m_listFormats;
    QStringList m_pictures;
};
