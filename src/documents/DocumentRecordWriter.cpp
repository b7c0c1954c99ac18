/*
 * Turns a QTextDocument into the plain-text record and the document record in one walk over its
 * frames, blocks and fragments. The constructor first flattens the raw text, then walks the root
 * frame into a separate tree buffer, because formats and lists get their numbers as the walk meets
 * them. Only afterwards are the title, format table, list table and text exceptions written,
 * followed by the tree. formatId deduplicates formats by their encoded bytes and gathers picture
 * names. formatIdOfIndex, anchoredFrameOfIndex and listId cache by Qt's format index or list
 * pointer, so a repeated fragment costs one lookup.
 */
#include "documents/DocumentRecordWriter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include "documents/FormatCodec.h"

DocumentRecordWriter::DocumentRecordWriter(const QTextDocument& doc) : m_doc(doc) {
    makePlainText();

    // The tree goes into its own writer because walking it fills m_formats and m_listFormats, and
    // those tables must come before it in the payload.
    StreamWriter tree;
    // This is the first formatId call of the walk, so the root frame's format always gets number
    // 0.
    const int root = formatId(doc.rootFrame()->frameFormat());
    tree.varint(quint64(root));
    writeContent(tree, doc.rootFrame()->begin(), false);

    StreamWriter out;
    const QString title = doc.metaInformation(QTextDocument::DocumentTitle);
    // Property count: 0 or 1, since the title is the only property written.
    out.varint(title.isEmpty() ? 0 : 1);
    if (!title.isEmpty()) {
        out.varint(1);
        out.string(title);
    }
    out.varint(quint64(m_formatCount));
    out.raw(m_formats.data());
    out.varint(quint64(m_listFormats.size()));
    for (int id : m_listFormats) out.varint(quint64(id));
    out.varint(quint64(m_exceptions.size()));
    qsizetype last = 0;
    for (const auto& [pos, code] : m_exceptions) {
        // Positions are stored as distances from the previous one, so exceptions at 3 and 10 are
        // written as 3 and 7. m_exceptions is ascending because makePlainText scans forward.
        out.varint(quint64(pos - last));
        out.varint(code);
        last = pos;
    }
    // The tree comes last, so a reader has the whole format and list tables before it meets any
    // reference to them.
    out.raw(tree.data());
    m_payload = out.take();
}

// The document's text with block boundaries as "\n": the raw text maps one to one, so run
// lengths count in both alike. Characters shown differently are remembered as exceptions.
void DocumentRecordWriter::makePlainText() {
    QString text = m_doc.toRawText();
    char16_t* c = reinterpret_cast<char16_t*>(text.data());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = c[i];
        // Only U+00A0, U+2028, U+2029, the surrogates U+D800 to U+DFFF and the frame markers
        // U+FDD0 and U+FDD1 get past this test; every other character is kept as it is.
        if (ch < 0xA0 || (ch > 0xA0 && ch < 0x2028) || (ch > 0x2029 && ch < 0xD800) ||
            (ch > 0xDFFF && ch != 0xFDD0 && ch != 0xFDD1))
            continue;
        switch (ch) {
            // Paragraph and frame boundaries become "\n" without an exception, because the reader
            // recreates them from the block structure.
            case QChar::ParagraphSeparator:
            case 0xFDD0:  // QTextBeginningOfFrame
            case 0xFDD1:  // QTextEndOfFrame
                c[i] = u'\n';
                break;
            case QChar::LineSeparator:
                m_exceptions.emplace_back(i, ch);
                c[i] = u'\n';
                break;
            // For example, "a", U+00A0, "b" becomes "a b" with the exception (1, U+00A0);
            // positions count UTF-16 units.
            case QChar::Nbsp:
                m_exceptions.emplace_back(i, ch);
                c[i] = u' ';
                break;
            default:  // a surrogate
                // A well-formed pair is left whole and its low half skipped. A lone half cannot be
                // encoded as UTF-8, so it becomes U+FFFD and the original unit is recorded.
                if (QChar::isHighSurrogate(ch) && i + 1 < n && QChar::isLowSurrogate(c[i + 1])) {
                    ++i;
                } else {
                    m_exceptions.emplace_back(i, ch);
                    c[i] = QChar::ReplacementCharacter;
                }
                break;
        }
    }
    m_plainText = text.toUtf8();
}

// Numbers a format by its FormatCodec bytes, so formats with equal properties share one number
// even when Qt holds them at different indexes. A new format is appended to the table, and its
// image name or background image URL is added to m_pictures once, in order of first use.
int DocumentRecordWriter::formatId(const QTextFormat& format) {
    StreamWriter bytes;
    FormatCodec::Write(bytes, format);
    const auto found = m_formatIds.constFind(bytes.data());
    if (found != m_formatIds.cend())
        return found.value();
    const int id = m_formatCount++;
    m_formatIds.insert(bytes.data(), id);
    m_formats.raw(bytes.data());
    if (format.isImageFormat()) {
        const QString name = format.toImageFormat().name();
        if (!name.isEmpty() && !m_pictures.contains(name))
            m_pictures.append(name);
    }
    if (format.hasProperty(QTextFormat::BackgroundImageUrl)) {
        const QString url = format.stringProperty(QTextFormat::BackgroundImageUrl);
        if (!url.isEmpty() && !m_pictures.contains(url))
            m_pictures.append(url);
    }
    return id;
}

// Caches by Qt's format-collection index, so a format already seen under that index is not encoded
// again.
int DocumentRecordWriter::formatIdOfIndex(int collectionIndex, const QTextFormat& format) {
    const auto found = m_indexIds.constFind(collectionIndex);
    if (found != m_indexIds.cend())
        return found.value();
    const int id = formatId(format);
    m_indexIds.insert(collectionIndex, id);
    return id;
}

// Lists are numbered in order of first use; the list's own format is numbered through formatId
// like any other.
int DocumentRecordWriter::listId(QTextList* list) {
    const auto found = m_listIds.constFind(list);
    if (found != m_listIds.cend())
        return found.value();
    const int id = int(m_listFormats.size());
    m_listIds.insert(list, id);
    m_listFormats.push_back(formatId(list->format()));
    return id;
}

// first marks the first item of this content; together with inCell it tells writeBlock to omit the
// char format of a cell's opening block. Nested frames pass false, so only a table cell's own
// opening block is affected.
void DocumentRecordWriter::writeContent(StreamWriter& out, QTextFrame::iterator it, bool inCell) {
    bool first = true;
    for (; !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(frame)) {
                out.u8(2);
                writeTable(out, table);
            } else {
                out.u8(3);
                out.varint(quint64(formatId(frame->frameFormat())));
                writeContent(out, frame->begin(), false);
            }
        } else {
            out.u8(1);
            writeBlock(out, it.currentBlock(), inCell && first);
        }
        first = false;
    }
    out.u8(0);
}

void DocumentRecordWriter::writeBlock(StreamWriter& out, const QTextBlock& block,
                                      bool firstInCell) {
    out.varint(quint64(formatIdOfIndex(block.blockFormatIndex(), block.blockFormat())));
    // The first block of a cell stores 0, since its char format is the cell's, per the record
    // layout.
    if (firstInCell)
        out.varint(0);
    else
        out.varint(quint64(formatIdOfIndex(block.charFormatIndex(), block.charFormat())) + 1);
    QTextList* list = block.textList();
    out.varint(list ? quint64(listId(list)) + 1 : 0);

    // Runs: fragments, with neighbours of the same stored format joined. A picture placed with
    // QTextCursor::insertImage(format, position) is anchored to a frame object of its own (a
    // floating picture); its run keeps that frame's format and stands alone.
    struct Run {
        int format;
        qsizetype length;
        int anchoredFrame;
    };
    QVarLengthArray<Run, 16> runs;
    for (QTextBlock::iterator f = block.begin(); !f.atEnd(); ++f) {
        const QTextFragment fragment = f.fragment();
        const int index = fragment.charFormatIndex();
        const int id = formatIdOfIndex(index, fragment.charFormat());
        const int anchored = anchoredFrameOfIndex(index, fragment);
        // A fragment joins the previous run only when neither is anchored and both have the same
        // number. A floating picture's U+FFFC therefore always stays a run of length 1.
        if (anchored < 0 && !runs.isEmpty() && runs.last().format == id &&
            runs.last().anchoredFrame < 0)
            runs.last().length += fragment.length();
        else
            runs.append({id, fragment.length(), anchored});
    }
    out.varint(quint64(runs.size()));
    for (const Run& run : runs) {
        // The low bit flags an anchored run: format 5 is written as 10, or as 11 when anchored,
        // followed by the length and then the frame's format number.
        out.varint((quint64(run.format) << 1) | (run.anchoredFrame >= 0 ? 1 : 0));
        out.varint(quint64(run.length));
        if (run.anchoredFrame >= 0)
            out.varint(quint64(run.anchoredFrame));
    }
}

// Returns the frame format number when the fragment is a floating picture, else -1, cached per
// char-format index. The fragment must be one U+FFFC with an object index whose object is a frame.
// Tables are excluded because they are written as content items of their own.
int DocumentRecordWriter::anchoredFrameOfIndex(int collectionIndex, const QTextFragment& fragment) {
    const auto found = m_anchoredFrames.constFind(collectionIndex);
    if (found != m_anchoredFrames.cend())
        return found.value();
    int id = -1;
    const QTextCharFormat format = fragment.charFormat();
    if (format.objectIndex() >= 0 && fragment.length() == 1 &&
        fragment.text() == QString(QChar::ObjectReplacementCharacter)) {
        auto* frame = qobject_cast<QTextFrame*>(m_doc.objectForFormat(format));
        if (frame && !qobject_cast<QTextTable*>(frame))
            id = formatId(frame->frameFormat());
    }
    m_anchoredFrames.insert(collectionIndex, id);
    return id;
}

void DocumentRecordWriter::writeTable(StreamWriter& out, QTextTable* table) {
    out.varint(quint64(formatId(table->format())));
    const int rows = table->rows();
    const int columns = table->columns();
    out.varint(quint64(rows));
    out.varint(quint64(columns));
    std::vector<QTextTableCell> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // Only the slot at a cell's top-left corner yields it, so a merged cell is listed
            // once. In a 2x2 table whose first cell spans two columns, slot (0,1) is skipped and
            // three cells are written.
            if (cell.isValid() && cell.row() == r && cell.column() == c)
                cells.push_back(cell);
        }
    out.varint(quint64(cells.size()));
    for (const QTextTableCell& cell : cells) {
        out.varint(quint64(cell.row()));
        out.varint(quint64(cell.column()));
        out.varint(quint64(cell.rowSpan()));
        out.varint(quint64(cell.columnSpan()));
        out.varint(quint64(formatId(cell.format())));
    }
    // All cell headers come before all cell contents, so a reader knows the whole grid before any
    // cell's text.
    for (const QTextTableCell& cell : cells) writeContent(out, cell.begin(), true);
}
