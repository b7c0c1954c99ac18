/*
 * Tests DocumentStream, which saves a QTextDocument as a header followed by typed, length-prefixed
 * records, and loads it back. The records are text, formatting tree and pictures. Helpers build a
 * document using every editor feature, describe any document as text without touching the stream
 * code, and take streams apart or craft them item by item with StreamWriter. The tests check that
 * a loaded document saves the same bytes, that a load replaces the target completely, and that
 * unknown records and later minor versions are skipped. They check that damage and newer major
 * versions throw DocumentStreamError and leave the target untouched. They also check that plain
 * text comes straight from a stream or a compressed body, and that FormatCodec values and ItemTags
 * round trip.
 */
#include <zlib.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QtEndian>
#include <QtTest>
#include <functional>

#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "documents/FormatCodec.h"
#include "documents/ItemTags.h"
#include "documents/StreamReader.h"
#include "documents/StreamWriter.h"

using DocumentStream::DocumentStreamError;

namespace {

// Qt 6.4 has no QTextListFormat::setStart; the property of later Qt versions is kept like
// any other.
constexpr int kListStartProperty = 0x3004;

// Builds a picture of the given size from a seeded mix of position-based and random pixels, so the
// same seed always encodes to the same bytes. Saving at quality 90 matters only for JPEG.
QByteArray encodedImage(int width, int height, const char* format, quint32 seed) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed) & 0xFF, (y * 3) & 0xFF, random.bounded(256)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// Names the image resource that an inserted picture shows, and sets the size it is drawn at.
QTextImageFormat picture(const QString& name, double width, double height) {
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    return format;
}

// Every feature the editor can hold, in one document.
void buildFullDocument(QTextDocument& doc) {
    // The title is document meta information, so the stream has to carry it outside the text.
    doc.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Everything"));
    // The root frame's margins and background are changed so a load has to restore the root frame
    // format, not only its children.
    QTextFrameFormat root = doc.rootFrame()->frameFormat();
    root.setTopMargin(71);
    root.setBottomMargin(72);
    root.setLeftMargin(56.5);
    root.setRightMargin(57);
    root.setBackground(QColor(250, 248, 240));
    doc.rootFrame()->setFrameFormat(root);

    // Both pictures are added as encoded bytes through AddPicture. fullDocumentRoundTrip expects
    // the exact same bytes back.
    DocumentStream::AddPicture(doc, QStringLiteral("pic-png"), encodedImage(40, 30, "PNG", 1));
    DocumentStream::AddPicture(doc, QStringLiteral("pic-jpeg"), encodedImage(64, 48, "JPEG", 2));
    QImage drawn(20, 10, QImage::Format_ARGB32);
    drawn.fill(QColor(10, 200, 30, 128));
    // This resource is a QImage rather than bytes, so saving has to encode it; the stored record
    // starts with the PNG signature.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic-image")), drawn);
    // A resource the document never refers to is not stored.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("unused")),
                    encodedImage(8, 8, "PNG", 3));

    QTextCursor c(&doc);
    // The whole build is one edit block, so the layout is not updated after each insertion.
    c.beginEditBlock();

    // A heading: font, size, weight, centred, spacing and line height.
    QTextBlockFormat heading;
    heading.setAlignment(Qt::AlignHCenter);
    heading.setTopMargin(12);
    heading.setBottomMargin(6);
    // The line height is 150 percent of the normal height.
    heading.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    heading.setHeadingLevel(1);
    QTextCharFormat big;
    big.setFontFamilies({QStringLiteral("DejaVu Serif")});
    big.setFontPointSize(18);
    big.setFontWeight(QFont::Bold);
    c.setBlockFormat(heading);
    c.setBlockCharFormat(big);
    c.insertText(QStringLiteral("Everything a note can hold"), big);

    // Character formatting.
    QTextBlockFormat body;
    body.setAlignment(Qt::AlignJustify);
    body.setIndent(2);
    body.setTextIndent(20);
    body.setLeftMargin(10);
    body.setRightMargin(15);
    // One plain left tab and one delimiter tab aligned on a comma, so the tab list round trips
    // with its type and delimiter.
    body.setTabPositions({QTextOption::Tab(40, QTextOption::LeftTab),
                          QTextOption::Tab(120, QTextOption::DelimiterTab, QChar(u','))});
    c.insertBlock(body, QTextCharFormat());
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("DejaVu Sans")});
    plain.setFontPointSize(9);
    c.insertText(QStringLiteral("Plain, "), plain);
    QTextCharFormat f = plain;
    f.setFontItalic(true);
    c.insertText(QStringLiteral("italic, "), f);
    f = plain;
    f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    f.setUnderlineColor(Qt::red);
    c.insertText(QStringLiteral("wavy red underline, "), f);
    f = plain;
    f.setFontStrikeOut(true);
    f.setFontOverline(true);
    c.insertText(QStringLiteral("struck and overlined, "), f);
    f = plain;
    f.setForeground(QColor(0, 0, 200));
    f.setBackground(Qt::yellow);
    c.insertText(QStringLiteral("blue on yellow, "), f);
    f = plain;
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("up"), f);
    f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    c.insertText(QStringLiteral("down"), f);
    f = plain;
    f.setFontLetterSpacing(120);
    f.setFontCapitalization(QFont::SmallCaps);
    f.setTextOutline(QPen(QBrush(Qt::darkRed), 0.5, Qt::DashDotLine, Qt::RoundCap));
    c.insertText(QStringLiteral(" spaced outline "), f);
    f = plain;
    QLinearGradient gradient(0, 0, 100, 0);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor(100, 150, 200));
    f.setBackground(QBrush(gradient));
    c.insertText(QStringLiteral("gradient "), f);
    // No-break space, line separator, a character outside the BMP, a lone surrogate.
    c.insertText(QStringLiteral("a\u00a0b") + QChar(QChar::LineSeparator) +
                     QStringLiteral("next line \U0001F600 ") + QChar(0xD800) +
                     QStringLiteral(" end. "),
                 plain);
    QTextCharFormat link = plain;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/folionest?a=1&b=2"));
    link.setFontUnderline(true);
    link.setForeground(QColor(0, 0, 255));
    link.setToolTip(QStringLiteral("A link"));
    c.insertText(QStringLiteral("a hyperlink"), link);
    c.insertText(QStringLiteral(" and "), plain);
    QTextCharFormat mark = plain;
    mark.setAnchor(true);
    mark.setAnchorNames({QStringLiteral("Intro")});
    // The bookmark tag is an extra property on the anchor's char format; the quotes inside it are
    // checked after loading.
    mark.setProperty(ItemTags::BookmarkTagProperty, QStringLiteral("a1 \"quoted\""));
    c.insertText(QStringLiteral("a bookmark"), mark);
    c.insertText(QStringLiteral(". Pictures: "), plain);
    c.insertImage(picture(QStringLiteral("pic-png"), 40, 30));
    c.insertText(QStringLiteral(" "), plain);
    c.insertImage(picture(QStringLiteral("pic-jpeg"), 64, 48));
    c.insertImage(picture(QStringLiteral("pic-image"), 20, 10));
    c.insertImage(picture(QStringLiteral("pic-png"), 80, 60));  // the same picture again
    // Floating right places this picture in a frame of its own; the round trip test counts exactly
    // one such frame.
    c.insertImage(picture(QStringLiteral("pic-jpeg"), 32, 24), QTextFrameFormat::FloatRight);

    // An empty paragraph that keeps its own char format.
    QTextCharFormat emptyFormat = plain;
    emptyFormat.setFontWeight(QFont::DemiBold);
    // The new paragraph stays empty, so the demi-bold char format is all it carries and must
    // survive on its own.
    c.insertBlock(QTextBlockFormat(), emptyFormat);

    // Lists: numbered with prefix, suffix and start, a nested bullet list, then the numbered
    // list goes on.
    QTextListFormat numbered;
    numbered.setStyle(QTextListFormat::ListDecimal);
    numbered.setIndent(1);
    numbered.setNumberPrefix(QStringLiteral("("));
    numbered.setNumberSuffix(QStringLiteral(")"));
    // The list's starting number goes through the raw property number given above.
    numbered.setProperty(kListStartProperty, 3);
    c.insertBlock(QTextBlockFormat(), plain);
    // createList turns the current block into the list's first item.
    QTextList* list = c.createList(numbered);
    c.insertText(QStringLiteral("first item"), plain);
    // Reusing the current block format keeps the new block inside the numbered list.
    c.insertBlock(c.blockFormat(), plain);
    c.insertText(QStringLiteral("second item"), plain);
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(2);
    c.insertBlock(QTextBlockFormat(), plain);
    // The bullet list starts on a fresh block, so its single item is the only member.
    c.createList(bullets);
    c.insertText(QStringLiteral("nested bullet"), plain);
    QTextBlockFormat again;
    again.setObjectIndex(list->objectIndex());
    c.insertBlock(QTextBlockFormat(), plain);
    // The block is added back to the numbered list, which makes the numbered list resume after the
    // bullet list. That is why the numbered list ends up with three items.
    list->add(c.block());
    c.insertText(QStringLiteral("third item"), plain);
    // A default block format, so the closing paragraph belongs to no list.
    c.insertBlock(QTextBlockFormat(), plain);
    c.insertText(QStringLiteral("After the lists."), plain);

    // A table: borders, padding, spacing, widths, header row, merged cells, cell formats.
    QTextTableFormat tf;
    tf.setBorder(2);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderBrush(QColor(0, 100, 0));
    tf.setCellPadding(4);
    tf.setCellSpacing(0);
    tf.setBorderCollapse(true);
    tf.setHeaderRowCount(1);
    tf.setAlignment(Qt::AlignHCenter);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 90));
    tf.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 40),
                                  QTextLength(QTextLength::FixedLength, 80),
                                  QTextLength(QTextLength::VariableLength, 0),
                                  QTextLength(QTextLength::PercentageLength, 20)});
    // A 4 by 4 table. The merges below join row 0's first two cells, and the 2 by 2 block at rows
    // 1 and 2, columns 1 and 2.
    QTextTable* table = c.insertTable(4, 4, tf);
    table->mergeCells(0, 0, 1, 2);
    table->mergeCells(1, 1, 2, 2);
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col) {
            QTextTableCell cell = table->cellAt(r, col);
            // cellAt returns the spanning cell for positions it covers, so only each cell's own
            // top-left position gets text. The merged cells are therefore filled once.
            if (cell.row() != r || cell.column() != col)
                continue;
            QTextCursor in = cell.firstCursorPosition();
            // The header row uses the large heading font; the other rows use the plain font.
            in.insertText(QStringLiteral("cell %1,%2").arg(r).arg(col), r == 0 ? big : plain);
        }
    QTextTableCellFormat cf;
    cf.setBackground(QColor(220, 230, 255));
    cf.setTopPadding(1);
    cf.setBottomPadding(2);
    cf.setLeftPadding(3);
    cf.setRightPadding(4);
    cf.setTopBorder(1);
    cf.setBottomBorder(3);
    cf.setLeftBorder(0.5);
    cf.setRightBorder(2);
    cf.setTopBorderStyle(QTextFrameFormat::BorderStyle_Dashed);
    cf.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Double);
    cf.setTopBorderBrush(Qt::red);
    cf.setBottomBorderBrush(Qt::blue);
    cf.setLeftBorderBrush(Qt::green);
    cf.setRightBorderBrush(Qt::black);
    cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    // The merged cell gets a different padding, border width, style and brush on each side, so
    // every side has to round trip separately.
    table->cellAt(1, 1).setFormat(cf);
    QTextTableCellFormat header;
    header.setBackground(QColor(200, 200, 200));
    table->cellAt(0, 0).setFormat(header);
    // A second paragraph in the merged cell, and a nested table in the last cell.
    QTextCursor merged = table->cellAt(1, 1).lastCursorPosition();
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    merged.insertBlock(right, plain);
    merged.insertText(QStringLiteral("second paragraph of the merged cell"), plain);
    QTextCursor last = table->cellAt(3, 3).lastCursorPosition();
    QTextTableFormat inner;
    inner.setBorder(1);
    inner.setBorderStyle(QTextFrameFormat::BorderStyle_Dotted);
    inner.setCellPadding(1);
    // A table nested in the bottom-right cell, holding a picture, so tables and pictures inside
    // tables are written too.
    QTextTable* nested = last.insertTable(2, 2, inner);
    nested->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("inner"), plain);
    nested->cellAt(1, 1).firstCursorPosition().insertImage(
        picture(QStringLiteral("pic-jpeg"), 16, 12));
    // Moving to the document end leaves the table, so the next text follows it in the root frame.
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("After the table."), plain);

    // A plain frame with a border and padding.
    QTextFrameFormat frame;
    frame.setBorder(1);
    frame.setPadding(6);
    frame.setBorderBrush(Qt::gray);
    c.insertBlock(QTextBlockFormat(), plain);
    QTextFrame* box = c.insertFrame(frame);
    QTextCursor inBox = box->firstCursorPosition();
    inBox.insertText(QStringLiteral("Inside a frame."), plain);
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("The end."), plain);
    c.endEditBlock();
}

// Prints a format's type and every property as key and value through QDebug, so two formats
// compare as text.
QString formatText(const QTextFormat& format) {
    QString out;
    QDebug d(&out);
    d.nospace() << "type " << format.type() << " {";
    const auto properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        // The object index is left out: only the format's own properties are compared, not which
        // list or frame object it points at.
        if (it.key() == QTextFormat::ObjectIndex)
            continue;
        d << Qt::hex << it.key() << Qt::dec << "=" << it.value() << "; ";
    }
    d << "}";
    return out;
}

// Declared here because describe calls it before its definition.
void describeFrame(QTextFrame* frame, QStringList& out, int depth);

// The document as text, written independently of the stream code: every block with its text,
// formats and list, every frame and table cell with its format, the resources referred to.
QString describe(const QTextDocument& doc) {
    QStringList out;
    out << QStringLiteral("title ") + doc.metaInformation(QTextDocument::DocumentTitle);
    // Lists are numbered in order of first appearance, so the text never depends on pointer
    // values.
    QHash<QTextList*, int> lists;
    // Every block is printed with its position, its block and char formats, and each fragment's
    // text and char format.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        out << QStringLiteral("block @%1 %2 / %3")
                   .arg(b.position())
                   .arg(formatText(b.blockFormat()), formatText(b.charFormat()));
        if (QTextList* list = b.textList()) {
            if (!lists.contains(list))
                lists.insert(list, int(lists.size()));
            out << QStringLiteral("  list %1 %2")
                       .arg(lists.value(list))
                       .arg(formatText(list->format()));
        }
        for (auto it = b.begin(); !it.atEnd(); ++it)
            out << QStringLiteral("  run '%1' %2")
                       .arg(it.fragment().text(), formatText(it.fragment().charFormat()));
    }
    describeFrame(doc.rootFrame(), out, 0);
    return out.join(QLatin1Char('\n'));
}

// Prints the frame's span and format, each table cell, and then the child frames one level deeper.
void describeFrame(QTextFrame* frame, QStringList& out, int depth) {
    const QString indent(depth * 2, QLatin1Char(' '));
    out << indent + QStringLiteral("frame %1-%2 %3")
                        .arg(frame->firstPosition())
                        .arg(frame->lastPosition())
                        .arg(formatText(frame->frameFormat()));
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        out << indent + QStringLiteral("table %1x%2").arg(table->rows()).arg(table->columns());
        // Every grid position is printed, including covered ones, which report their spanning
        // cell's row, column and span. The merged layout therefore shows up in the text.
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                out << indent + QStringLiteral(" cell %1,%2 at %3,%4 span %5x%6 %7 @%8")
                                    .arg(r)
                                    .arg(c)
                                    .arg(cell.row())
                                    .arg(cell.column())
                                    .arg(cell.rowSpan())
                                    .arg(cell.columnSpan())
                                    .arg(formatText(cell.format()))
                                    .arg(cell.firstPosition());
            }
    }
    for (QTextFrame* child : frame->childFrames()) describeFrame(child, out, depth + 1);
}

// An image resource can be held as encoded bytes, a pixmap or an image; each is turned into a
// QImage so the pixels can be compared.
QImage imageOf(const QVariant& resource) {
    if (resource.typeId() == QMetaType::QByteArray)
        return QImage::fromData(resource.toByteArray());
    if (resource.typeId() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    return resource.value<QImage>();
}

// A record is a 4-byte little-endian type, a 4-byte little-endian payload length, then the
// payload.
void appendRecord(QByteArray& stream, quint32 type, const QByteArray& payload) {
    char head[8];
    qToLittleEndian<quint32>(type, head);
    qToLittleEndian<quint32>(quint32(payload.size()), head + 4);
    stream.append(head, 8);
    stream.append(payload);
}

struct Record {
    quint32 type;
    QByteArray payload;
};

// Splits a stream into records, starting after the header. Fewer than 8 bytes at the end cannot
// hold a record head and are dropped.
QList<Record> recordsOf(const QByteArray& stream) {
    QList<Record> records;
    qsizetype pos = DocumentStream::HeaderSize;
    while (pos + 8 <= stream.size()) {
        const quint32 type = qFromLittleEndian<quint32>(stream.constData() + pos);
        const quint32 length = qFromLittleEndian<quint32>(stream.constData() + pos + 4);
        // mid stops at the end of the data, so a length running past it gives a shorter payload
        // rather than a read beyond the array.
        records.append({type, stream.mid(pos + 8, length)});
        pos += 8 + length;
    }
    return records;
}

// A stream made by hand: formats 0 root frame, 1 block, 2 char, 3 table (and 4, a char format
// with an absurd font size, when asked for); the given text and tree.
QByteArray craftedStream(const QString& text, const std::function<void(StreamWriter&)>& tree,
                         bool absurdFormat = false) {
    // The formatting record's layout, in order: document properties, the format table, lists, text
    // exceptions, the root frame's format index, then the item tree written by the caller.
    StreamWriter doc;
    doc.varint(0);  // no document properties
    QList<QTextFormat> formats{QTextFrameFormat(), QTextBlockFormat(), QTextCharFormat(),
                               QTextTableFormat()};
    if (absurdFormat) {
        QTextCharFormat absurd;
        absurd.setFontPointSize(1e300);
        formats.append(absurd);
    }
    doc.varint(quint64(formats.size()));
    for (const QTextFormat& f : formats) FormatCodec::Write(doc, f);
    doc.varint(0);  // lists
    doc.varint(0);  // text exceptions
    doc.varint(0);  // root frame format
    tree(doc);
    // The 8-byte magic, then major version 1 and minor version 0 as 16-bit little-endian numbers.
    QByteArray stream(DocumentStream::Magic, 8);
    stream.append("\x01\x00\x00\x00", 4);
    // Record 1 holds the UTF-8 text and record 2 the formatting.
    appendRecord(stream, 1, text.toUtf8());
    appendRecord(stream, 2, doc.data());
    return stream;
}

// A block item (kind 1): its block format index, its char format, no list, and an optional run of
// char format 2 covering runLength characters. The char format is written one higher than its
// index.
void block(StreamWriter& out, int blockFormat = 1, int runLength = 0) {
    out.u8(1);
    out.varint(quint64(blockFormat));
    out.varint(3);  // char format 2
    out.varint(0);  // no list
    out.varint(runLength ? 1 : 0);
    if (runLength) {
        // The format index is shifted left by one; the low bit is the anchored flag, clear here.
        out.varint(2 << 1);  // char format 2, not anchored
        out.varint(quint64(runLength));
    }
}

// A table item's head; cells are (row, column, row span, column span).
void tableHead(StreamWriter& out, int rows, int columns, const QList<QList<int>>& cells) {
    // Kind 2 is a table item, using the table format at index 3, followed by the grid size and the
    // cell list.
    out.u8(2);
    out.varint(3);
    out.varint(quint64(rows));
    out.varint(quint64(columns));
    out.varint(quint64(cells.size()));
    for (const QList<int>& c : cells) {
        for (int v : c) out.varint(quint64(v));
        out.varint(2);  // cell format: a char format
    }
}

// Rebuilds a stream from a header and any records, so tests can drop, reorder, duplicate or
// replace records.
QByteArray streamOf(const QList<Record>& records, const QByteArray& header) {
    QByteArray stream = header.left(DocumentStream::HeaderSize);
    for (const Record& r : records) appendRecord(stream, r.type, r.payload);
    return stream;
}

// A short document with a bold run and a 2 by 2 table, but no pictures. Every cut through it
// therefore lands in text or formatting.
QByteArray smallStream() {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Short note, "));
    c.insertText(QStringLiteral("bold"), bold);
    c.insertBlock();
    QTextTable* t = c.insertTable(2, 2);
    t->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("cell"));
    return DocumentStream::Save(doc);
}

QByteArray fullStream() {
    QTextDocument doc;
    buildFullDocument(doc);
    return DocumentStream::Save(doc);
}

}  // namespace

class TestDocumentStream : public QObject {
    Q_OBJECT
private slots:
    void fullDocumentRoundTrip();
    void loadedDocumentSavesTheSameBytes_data();
    void loadedDocumentSavesTheSameBytes();
    void picturesKeepTheirBytesAfterPainting();
    void loadReplacesEverything();
    void loadIntoAnEditor();
    void unknownRecordsAreSkipped();
    void newerMajorVersionIsRefused();
    void damagedStreamsAreErrors_data();
    void damagedStreamsAreErrors();
    void mutatedStreamsNeverCrash();
    void craftedStreamsAreRefused_data();
    void craftedStreamsAreRefused();
    void plainTextRecord();
    void plainTextOfBodyInflatesOnlyTheText();
    void plainTextOfDamagedBodies_data();
    void plainTextOfDamagedBodies();
    void formatValuesRoundTrip_data();
    void formatValuesRoundTrip();
    void largeDocument();
    void itemTags_data();
    void itemTags();
};

void TestDocumentStream::fullDocumentRoundTrip() {
    QTextDocument original;
    buildFullDocument(original);
    const QByteArray stream = DocumentStream::Save(original);
    // The stream opens with the magic and then major version 1 and minor version 0.
    QVERIFY(stream.startsWith(QByteArray("FNDOC\r\n\x1a\x01\x00\x00\x00", 12)));

    QTextDocument loaded;
    DocumentStream::Load(stream, loaded);
    // Saving the loaded document gives back the very same bytes, so nothing was lost or reordered.
    QCOMPARE(DocumentStream::Save(loaded), stream);
    // The comparison is line by line, so a failure points at the block, run or cell that differs.
    QCOMPARE(describe(loaded).split(u'\n'), describe(original).split(u'\n'));
    QCOMPARE(loaded.toHtml(), original.toHtml());
    QCOMPARE(loaded.toRawText(), original.toRawText());
    QCOMPARE(loaded.rootFrame()->frameFormat(), original.rootFrame()->frameFormat());
    QCOMPARE(loaded.rootFrame()->frameFormat().topMargin(), 71.0);
    QCOMPARE(loaded.rootFrame()->frameFormat().background().color(), QColor(250, 248, 240));
    QCOMPARE(loaded.metaInformation(QTextDocument::DocumentTitle), QStringLiteral("Everything"));

    // Pictures: the given bytes exactly; a picture given as an image comes back as that image.
    for (const char* name : {"pic-png", "pic-jpeg"}) {
        const QUrl url(QString::fromLatin1(name));
        QCOMPARE(loaded.resource(QTextDocument::ImageResource, url),
                 original.resource(QTextDocument::ImageResource, url));
    }
    const QUrl drawn(QStringLiteral("pic-image"));
    // The drawn picture was stored as PNG bytes, so it is decoded and converted to ARGB32 before
    // being compared with the original image.
    QCOMPARE(imageOf(loaded.resource(QTextDocument::ImageResource, drawn))
                 .convertToFormat(QImage::Format_ARGB32),
             imageOf(original.resource(QTextDocument::ImageResource, drawn)));
    QVERIFY(
        !loaded.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("unused"))).isValid());
    const auto records = recordsOf(stream);
    // pic-png and pic-jpeg are each used more than once but stored once, so there are three
    // picture records.
    QCOMPARE(records.size(), 5);  // text, document, three pictures
    // A picture payload starts with a byte giving the length of the name, then the name. For
    // pic-image, the 1 + 9 bytes before offset 10 are followed by the encoded picture.
    QCOMPARE(records[2].payload.mid(1, 7), QByteArray("pic-png"));
    QCOMPARE(records[3].payload.mid(1, 8), QByteArray("pic-jpeg"));
    QCOMPARE(records[4].payload.mid(1, 9), QByteArray("pic-image"));
    QCOMPARE(records[4].payload.mid(10, 4), QByteArray("\x89PNG"));

    // Lists, merged cells, bookmark and link survive as objects, not only as HTML.
    int listBlocks = 0;
    QTextList* numbered = nullptr;
    for (QTextBlock b = loaded.begin(); b.isValid(); b = b.next())
        if (QTextList* l = b.textList()) {
            ++listBlocks;
            if (l->format().style() == QTextListFormat::ListDecimal)
                numbered = l;
        }
    // The first, second and third items plus the nested bullet make four list blocks.
    QCOMPARE(listBlocks, 4);
    QVERIFY(numbered);
    // The third item was added back to the numbered list after the bullet list, so the list still
    // has three items.
    QCOMPARE(numbered->count(), 3);
    QCOMPARE(numbered->format().property(kListStartProperty).toInt(), 3);
    QCOMPARE(numbered->format().numberPrefix(), QStringLiteral("("));
    QTextTable* table = nullptr;
    for (QTextFrame* f : loaded.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(f)))
            break;
    QVERIFY(table);
    // Position 2,2 lies inside the 2 by 2 merge anchored at 1,1.
    QCOMPARE(table->cellAt(2, 2).row(), 1);
    QCOMPARE(table->cellAt(2, 2).rowSpan(), 2);
    // Position 0,1 is covered by row 0's merge of two columns.
    QCOMPARE(table->cellAt(0, 1).columnSpan(), 2);
    QCOMPARE(table->cellAt(1, 1).format().toTableCellFormat().bottomBorderStyle(),
             QTextFrameFormat::BorderStyle_Double);
    QCOMPARE(table->format().headerRowCount(), 1);
    QCOMPARE(table->format().columnWidthConstraints().size(), 4);
    bool sawBookmark = false;
    bool sawLink = false;
    for (QTextBlock b = loaded.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            if (cf.anchorNames() == QStringList{QStringLiteral("Intro")}) {
                sawBookmark = true;
                QCOMPARE(cf.stringProperty(ItemTags::BookmarkTagProperty),
                         QStringLiteral("a1 \"quoted\""));
            }
            if (cf.anchorHref() == QStringLiteral("https://example.org/folionest?a=1&b=2"))
                sawLink = true;
        }
    QVERIFY(sawBookmark);
    QVERIFY(sawLink);
    // The floating picture keeps the frame it is anchored to.
    int floats = 0;
    for (QTextFrame* f : loaded.rootFrame()->childFrames())
        if (f->frameFormat().position() == QTextFrameFormat::FloatRight)
            ++floats;
    QCOMPARE(floats, 1);
}

// Each row supplies HTML (or Markdown after a "markdown:" prefix) or else plain text, covering
// layouts the full document does not.
void TestDocumentStream::loadedDocumentSavesTheSameBytes_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("plain text") << QString() << QStringLiteral("one\ntwo\n\nfour");
    QTest::newRow("byte-order mark first") << QString() << QStringLiteral("\ufeffmark");
    QTest::newRow("unusual characters")
        << QString() << QStringLiteral("tab\there \u00a0 \u2028 \U0001F600 \ufffc \ufffd \uffff");
    QTest::newRow("table first") << QStringLiteral(
                                        "<table border=1><tr><td>a</td><td>b</td></tr></table>")
                                 << QString();
    QTest::newRow("table last") << QStringLiteral(
                                       "<p>x</p><table><tr><td rowspan=2>a</td><td>b</td></tr>"
                                       "<tr><td>c</td></tr></table>")
                                << QString();
    QTest::newRow("tables side by side")
        << QStringLiteral(
               "<table><tr><td>a</td></tr></table><table><tr><td>b</td></tr>"
               "</table>")
        << QString();
    QTest::newRow("nested tables")
        << QStringLiteral(
               "<table><tr><td><table><tr><td><table><tr><td>deep</td></tr>"
               "</table></td></tr></table></td><td colspan=1>x</td></tr></table>")
        << QString();
    QTest::newRow("lists") << QStringLiteral(
                                  "<ol><li>a</li><li>b<ul><li>c</li></ul></li><li>d</li></ol>"
                                  "<ol type=a start=4><li>e</li></ol>")
                           << QString();
    QTest::newRow("styled html")
        << QStringLiteral(
               "<h1 style='color:red'>Title</h1><p style='margin-left:30px; "
               "line-height:200%; background-color:#eee'><b>b</b><i>i</i><u>u</u><s>s</s>"
               "<sup>sup</sup><sub>sub</sub><a href='x.html'>link</a><a name='here'>"
               "anchor</a><span style='font-size:20pt; font-family:Courier'>mono</span>"
               "</p><pre>pre  formatted</pre><hr/><blockquote>quote</blockquote>")
        << QString();
    QTest::newRow("floating picture and table")
        << QStringLiteral(
               "<p>text <img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAAB"
               "CAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==' "
               "style='float:right' width=20 height=10/> more</p>"
               "<table style='float:left' border=1><tr><td>f</td></tr></table><p>after</p>")
        << QString();
    // A right-to-left paragraph followed by a left-to-right one, so the block direction has to
    // round trip.
    QTest::newRow("right to left")
        << QStringLiteral("<p dir='rtl'>שלום world</p><p>left</p>") << QString();
    QTest::newRow("markdown")
        << QStringLiteral(
               "markdown:# Title\n\n- [x] done\n- [ ] open\n\n```cpp\nint x;\n```\n\n"
               "> quoted *text*\n\n| a | b |\n|---|--:|\n| 1 | 2 |\n")
        << QString();
}

void TestDocumentStream::loadedDocumentSavesTheSameBytes() {
    QFETCH(QString, html);
    QFETCH(QString, text);
    QTextDocument original;
    // The prefix "markdown:" is 9 characters long, so mid(9) is the Markdown source.
    if (html.startsWith(QStringLiteral("markdown:")))
        original.setMarkdown(html.mid(9));
    else if (!html.isEmpty())
        original.setHtml(html);
    else
        original.setPlainText(text);
    const QByteArray stream = DocumentStream::Save(original);
    QTextDocument loaded;
    DocumentStream::Load(stream, loaded);
    QCOMPARE(DocumentStream::Save(loaded), stream);
    QCOMPARE(describe(loaded).split(u'\n'), describe(original).split(u'\n'));
    QCOMPARE(loaded.toHtml(), original.toHtml());
    QCOMPARE(loaded.toRawText(), original.toRawText());
    // None of these rows holds a lone surrogate, so the text read straight from the stream equals
    // toPlainText.
    QCOMPARE(DocumentStream::PlainText(stream), original.toPlainText());
}

void TestDocumentStream::picturesKeepTheirBytesAfterPainting() {
    const QByteArray stream = fullStream();
    QTextDocument loaded;
    DocumentStream::Load(stream, loaded);
    // Painting makes QTextDocument decode the pictures and keep the decoded images.
    QImage canvas(800, 1200, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    loaded.drawContents(&painter);
    painter.end();
    // Painting decoded the pictures, yet the save writes the original bytes rather than encoding
    // the decoded images again.
    QCOMPARE(DocumentStream::Save(loaded), stream);

    // A document whose picture is only an image stores it as PNG.
    QTextDocument doc;
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("img")), image);
    QTextCursor(&doc).insertImage(QStringLiteral("img"));
    const QByteArray saved = DocumentStream::Save(doc);
    QTextDocument back;
    DocumentStream::Load(saved, back);
    const QVariant resource =
        back.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("img")));
    // The loaded resource holds encoded bytes, not a QImage.
    QCOMPARE(resource.typeId(), int(QMetaType::QByteArray));
    QVERIFY(resource.toByteArray().startsWith("\x89PNG"));
    QCOMPARE(imageOf(resource).convertToFormat(QImage::Format_RGB32), image);
}

void TestDocumentStream::loadReplacesEverything() {
    QTextDocument doc;
    doc.setHtml(QStringLiteral("<p>old <img src='old'/></p>"));
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("old")), QByteArray("x"));
    QTextFrameFormat root = doc.rootFrame()->frameFormat();
    root.setTopMargin(99);
    doc.rootFrame()->setFrameFormat(root);
    QTextCursor(&doc).insertText(QStringLiteral("typed "));
    // Before the load, the target has undo history, a changed flag, an extra resource and a
    // non-default root margin. The checks below show that the load clears all of them.
    QVERIFY(doc.isUndoAvailable());
    QVERIFY(doc.isModified());

    QTextDocument plain;
    plain.setPlainText(QStringLiteral("new"));
    DocumentStream::Load(DocumentStream::Save(plain), doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("new"));
    QCOMPARE(doc.rootFrame()->frameFormat(), plain.rootFrame()->frameFormat());
    QVERIFY(!doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("old"))).isValid());
    QVERIFY(!doc.isUndoAvailable());
    QVERIFY(!doc.isModified());
    QVERIFY(doc.isUndoRedoEnabled());
    // Edits after the load can be undone again.
    QTextCursor(&doc).insertText(QStringLiteral("more "));
    QVERIFY(doc.isUndoAvailable());
}

// Loaded into a shown editor, the document is laid out at the editor's text width.
void TestDocumentStream::loadIntoAnEditor() {
    QTextEdit edit;
    edit.resize(600, 400);
    edit.show();
    // Waiting until the editor is shown lets its page size reflect the real viewport.
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setPlainText(QStringLiteral("before"));
    const QSizeF pageSize = edit.document()->pageSize();
    QVERIFY(pageSize.width() > 0);
    DocumentStream::Load(fullStream(), *edit.document());
    const QSizeF size = edit.document()->documentLayout()->documentSize();
    QVERIFY(size.height() > 400);
    // Taller than the view now: the scroll bar took its width from the text.
    QCOMPARE(edit.document()->textWidth(), qreal(edit.viewport()->width()));
    // Once a scroll bar appears, the viewport narrows, and so the text width falls below the page
    // width it had before the load.
    QVERIFY(edit.document()->textWidth() < pageSize.width());
    QVERIFY(!edit.document()->isModified());
    QVERIFY(edit.toPlainText().startsWith(QStringLiteral("Everything a note can hold\n")));
    // A refused stream leaves the editor as it was.
    const QSizeF loadedPageSize = edit.document()->pageSize();
    QVERIFY_THROWS_EXCEPTION(DocumentStreamError,
                             DocumentStream::Load(QByteArray("nonsense"), *edit.document()));
    QCOMPARE(edit.document()->pageSize(), loadedPageSize);
    QVERIFY(edit.toPlainText().startsWith(QStringLiteral("Everything a note can hold\n")));
}

void TestDocumentStream::unknownRecordsAreSkipped() {
    const QByteArray stream = fullStream();
    QList<Record> records = recordsOf(stream);
    // An unknown record type 77 goes between text and formatting, and type 0xFFFFFFFF with an
    // empty payload goes at the end.
    records.insert(1, {77, QByteArray("a record of a later version")});
    records.append({0xFFFFFFFF, QByteArray()});
    QByteArray header = stream.left(DocumentStream::HeaderSize);
    qToLittleEndian<quint16>(7, header.data() + 10);  // a later minor version
    const QByteArray extended = streamOf(records, header);
    QTextDocument loaded;
    DocumentStream::Load(extended, loaded);
    // Both unknown records are dropped and a save writes minor version 0, so the output matches
    // the original stream.
    QCOMPARE(DocumentStream::Save(loaded), stream);
    QCOMPARE(DocumentStream::PlainText(extended), DocumentStream::PlainText(stream));
}

void TestDocumentStream::newerMajorVersionIsRefused() {
    QByteArray stream = smallStream();
    // The major version is the 16-bit number at offset 8.
    qToLittleEndian<quint16>(2, stream.data() + 8);
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("kept"));
    try {
        DocumentStream::Load(stream, doc);
        QFAIL("a newer major version was loaded");
    } catch (const DocumentStreamError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("newer Folionest")), e.what());
    }
    // The refused load left the document's earlier text in place.
    QCOMPARE(doc.toPlainText(), QStringLiteral("kept"));
    QVERIFY_THROWS_EXCEPTION(DocumentStreamError, DocumentStream::PlainText(stream));
    // The same version check applies when plain text is taken from a compressed body.
    QVERIFY_THROWS_EXCEPTION(DocumentStreamError,
                             DocumentStream::PlainTextOfBody(BodyCodec::CompressStream(stream, 2)));
}

// Each row is a stream that Load must refuse while leaving the target document unchanged.
void TestDocumentStream::damagedStreamsAreErrors_data() {
    QTest::addColumn<QByteArray>("stream");
    const QByteArray small = smallStream();
    const QByteArray full = fullStream();
    const auto records = recordsOf(full);
    const QByteArray header = full.left(DocumentStream::HeaderSize);

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a document") << QByteArray("{\\rtf1 hello}");
    // The first 8 bytes are only the magic, without a version.
    QTest::newRow("magic only") << small.left(8);
    QTest::newRow("header only") << small.left(DocumentStream::HeaderSize);
    QByteArray zeroMajor = small;
    qToLittleEndian<quint16>(0, zeroMajor.data() + 8);
    QTest::newRow("major version 0") << zeroMajor;
    // Every cut of a stream without pictures leaves a damaged stream.
    for (qsizetype cut = 1; cut < small.size(); cut += (cut < 40 ? 1 : 7))
        QTest::addRow("cut at %lld of %lld", qlonglong(cut), qlonglong(small.size()))
            << small.left(cut);
    // Cuts inside the picture records.
    for (qsizetype cut : {full.size() - 1, full.size() - 1000, full.size() / 2 + 3})
        QTest::addRow("full document cut at %lld", qlonglong(cut)) << full.left(cut);
    // A stream with only the text record lacks the formatting record.
    QTest::newRow("text only") << streamOf({records[0]}, header);
    // Records have to come in order: the formatting before the text is refused.
    QTest::newRow("document before text") << streamOf({records[1], records[0]}, header);
    QTest::newRow("two documents") << streamOf({records[0], records[1], records[1]}, header);
    QByteArray beyond = small;
    // The formatting record's head follows the header, the text record's 8-byte head and its
    // payload; its length field sits 4 bytes further on.
    const qsizetype docAt = DocumentStream::HeaderSize + 8 + recordsOf(small)[0].payload.size();
    qToLittleEndian<quint32>(0x7FFFFFF0, beyond.data() + docAt + 4);
    QTest::newRow("record length beyond the end") << beyond;
    QByteArray textBeyond = small;
    // The text record's length field sits 4 bytes past the header.
    qToLittleEndian<quint32>(0xFFFFFFFF, textBeyond.data() + DocumentStream::HeaderSize + 4);
    QTest::newRow("text length beyond the end") << textBeyond;
    QTest::newRow("text longer than the formatting")
        << streamOf({{1, records[0].payload + "more"}, records[1]}, header);
    QTest::newRow("text shorter than the formatting")
        << streamOf({{1, records[0].payload.chopped(3)}, records[1]}, header);
    QTest::newRow("formatting cut short")
        << streamOf({records[0], {2, records[1].payload.chopped(5)}}, header);
    // The picture name's length byte says 127, yet only 3 bytes follow in the record.
    QTest::newRow("picture name beyond its record") << streamOf({records[0],
                                                                 records[1],
                                                                 {3, QByteArray("\x7f"
                                                                                "abc")}},
                                                                header);
    // The fixed seed 4711 makes the random rows the same on every run. Each of the 12 rounds adds
    // raw garbage, garbage after a valid header, and garbage as the formatting record.
    QRandomGenerator random(4711);
    for (int seed = 0; seed < 12; ++seed) {
        QByteArray garbage(int(random.bounded(1, 3000)), Qt::Uninitialized);
        for (char& ch : garbage) ch = char(random.bounded(256));
        QTest::addRow("garbage %d", seed) << garbage;
        QTest::addRow("garbage after a header %d", seed) << header + garbage;
        QTest::addRow("garbage formatting %d", seed)
            << streamOf({records[0], {2, garbage}}, header);
    }
}

void TestDocumentStream::damagedStreamsAreErrors() {
    QFETCH(QByteArray, stream);
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("kept"));
    QVERIFY_THROWS_EXCEPTION(DocumentStreamError, DocumentStream::Load(stream, doc));
    QCOMPARE(doc.toPlainText(), QStringLiteral("kept"));
    // A damaged stream is also a BodyError for callers that catch that.
    QVERIFY_THROWS_EXCEPTION(BodyError, DocumentStream::Load(stream, doc));
}

// Random damage to the formatting record: the load either refuses it or gives a document that
// can be saved, laid out and painted. FUZZ_ROUNDS and FUZZ_SEED run more or other rounds,
// FUZZ_WHOLE damages the whole stream instead.
void TestDocumentStream::mutatedStreamsNeverCrash() {
    // The text record stays intact while only the formatting record is damaged, unless FUZZ_WHOLE
    // is set.
    const QByteArray full = fullStream();
    const auto records = recordsOf(full);
    const QByteArray header = full.left(DocumentStream::HeaderSize);
    // 3000 rounds unless FUZZ_ROUNDS holds a positive count.
    const int rounds = qEnvironmentVariableIntValue("FUZZ_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("FUZZ_ROUNDS")
                           : 3000;
    QRandomGenerator random(quint32(2024 + qEnvironmentVariableIntValue("FUZZ_SEED")));
    // Qt warns about the odd values that damage produces (font sizes, gradient stops).
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int loaded = 0;
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
        const bool whole = qEnvironmentVariableIsSet("FUZZ_WHOLE");
        QByteArray formatting = whole ? full : records[1].payload;
        // One to five edits per round. Half of them overwrite a byte, a quarter remove 1 to 3
        // bytes, and a quarter insert a random byte.
        const int flips = int(random.bounded(1, 6));
        for (int i = 0; i < flips; ++i) {
            const qsizetype at = random.bounded(formatting.size());
            switch (random.bounded(4)) {
                case 0:
                    formatting.remove(at, random.bounded(1, 4));
                    break;
                case 1:
                    formatting.insert(at, char(random.bounded(256)));
                    break;
                default:
                    formatting[at] = char(random.bounded(256));
                    break;
            }
        }
        const QByteArray stream =
            whole ? formatting : streamOf({records[0], {2, formatting}}, header);
        QTextDocument doc;
        // Anything thrown other than DocumentStreamError fails the test, including from saving or
        // painting a document that did load.
        try {
            DocumentStream::Load(stream, doc);
            ++loaded;
            DocumentStream::Save(doc);
            QImage canvas(300, 300, QImage::Format_ARGB32);
            QPainter painter(&canvas);
            // A fixed text width gives the damaged document a layout to paint into the 300 by 300
            // canvas.
            doc.setTextWidth(300);
            doc.drawContents(&painter, QRectF(0, 0, 300, 300));
        } catch (const DocumentStreamError&) {
            ++refused;
        }
    }
    // The earlier message handler is restored, so later tests log normally.
    qInstallMessageHandler(previous);
    qDebug() << "damaged streams loaded" << loaded << "refused" << refused;
    // At least one refusal shows that the damage actually reached the reader's checks.
    QVERIFY(refused > 0);
}

// Each row is a stream built item by item, and either an empty reason (the stream must load) or a
// part of the error message expected.
void TestDocumentStream::craftedStreamsAreRefused_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("reason");
    // A block with the run "ab", a 1 by 1 table whose cell holds an empty block, the end of the
    // table, and a block with "cd". The final 0 ends the root frame, which makes the text
    // "ab\n\ncd".
    QTest::newRow("a hand-made document is read")
        << craftedStream(QStringLiteral("ab\n\ncd"),
                         [](StreamWriter& w) {
                             block(w, 1, 2);
                             tableHead(w, 1, 1, {{0, 0, 1, 1}});
                             block(w);
                             w.u8(0);
                             block(w, 1, 2);
                             w.u8(0);
                         })
        << QString();
    // Format 2 is a char format, but a block item needs a block format.
    QTest::newRow("block format of the wrong kind")
        << craftedStream(QString(), [](StreamWriter& w) { block(w, 2); }) << "wrong kind";
    // Index 99 lies beyond the four formats in the table.
    QTest::newRow("format number outside the table")
        << craftedStream(QString(), [](StreamWriter& w) { block(w, 99); }) << "outside its table";
    // A run of 3 characters cannot fit the 2-character text.
    QTest::newRow("run longer than the text")
        << craftedStream(QStringLiteral("ab"), [](StreamWriter& w) { block(w, 1, 3); })
        << "do not match";
    // The absurd format sits at index 4 and is never used by the block, so formats are checked as
    // the table is read, not when an item uses them.
    QTest::newRow("absurd font size") << craftedStream(
                                             QString(), [](StreamWriter& w) { block(w); }, true)
                                      << "measure is out of range";
    QTest::newRow("table larger than the limit") << craftedStream(QString(), [](StreamWriter& w) {
        block(w);
        tableHead(w, 1000, 1000, {{0, 0, 1000, 1000}});
    }) << "size is out of range";
    // The cell at 0,0 spans the whole 2 by 2 grid, so a second cell at 1,1 overlaps it.
    QTest::newRow("table cells overlap") << craftedStream(QString(), [](StreamWriter& w) {
        block(w);
        tableHead(w, 2, 2, {{0, 0, 2, 2}, {1, 1, 1, 1}});
    }) << "cell";
    // A single 1 by 1 cell leaves three of the four positions uncovered.
    QTest::newRow("table cells leave gaps") << craftedStream(QString(), [](StreamWriter& w) {
        block(w);
        tableHead(w, 2, 2, {{0, 0, 1, 1}});
    }) << "gaps";
    // Position 0,1 is listed before 0,0, so the cells are out of reading order.
    QTest::newRow("cells out of order") << craftedStream(QString(), [](StreamWriter& w) {
        block(w);
        tableHead(w, 1, 2, {{0, 1, 1, 1}, {0, 0, 1, 1}});
    }) << "out of place";
    // One hundred frame items (kind 3, format 0) are opened and none is closed.
    QTest::newRow("frames nested too deeply") << craftedStream(QString(), [](StreamWriter& w) {
        for (int i = 0; i < 100; ++i) {
            w.u8(3);
            w.varint(0);
        }
    }) << "nested too deeply";
    QTest::newRow("an item of an unknown kind")
        << craftedStream(QString(), [](StreamWriter& w) { w.u8(9); }) << "unknown kind";
    // The same document as the first row, with a kind-0x81 item carrying a blob before the table
    // and extra bytes after the root's end. Both are passed over, while kind 9 was refused.
    QTest::newRow("an item of a later version is skipped")
        << craftedStream(QStringLiteral("ab\n\ncd"),
                         [](StreamWriter& w) {
                             block(w, 1, 2);
                             w.u8(0x81);
                             w.blob("later");
                             tableHead(w, 1, 1, {{0, 0, 1, 1}});
                             block(w);
                             w.u8(0);
                             block(w, 1, 2);
                             w.u8(0);
                             w.raw("more data of a later version");
                         })
        << QString();
}

void TestDocumentStream::craftedStreamsAreRefused() {
    QFETCH(QByteArray, stream);
    QFETCH(QString, reason);
    QTextDocument doc;
    // An empty reason marks a stream that must load into exactly the text "ab\n\ncd", with the
    // table as the only child frame.
    if (reason.isEmpty()) {
        DocumentStream::Load(stream, doc);
        QCOMPARE(doc.toPlainText(), QStringLiteral("ab\n\ncd"));
        QCOMPARE(doc.rootFrame()->childFrames().size(), 1);
        return;
    }
    try {
        DocumentStream::Load(stream, doc);
        QFAIL("the stream was loaded");
    } catch (const DocumentStreamError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(reason), e.what());
    }
}

void TestDocumentStream::plainTextRecord() {
    QTextDocument original;
    buildFullDocument(original);
    const QByteArray stream = DocumentStream::Save(original);
    // Like toPlainText(), with the lone surrogate shown as U+FFFD.
    QString expected = original.toPlainText();
    expected.replace(QChar(0xD800), QChar(QChar::ReplacementCharacter));
    QCOMPARE(DocumentStream::PlainText(stream), expected);
    // Runs with different formats join into continuous text.
    QVERIFY(expected.contains(QStringLiteral("a hyperlink and a bookmark")));
    // The two paragraphs of the merged cell come out on separate lines.
    QVERIFY(expected.contains(QStringLiteral("cell 1,1\nsecond paragraph")));
    for (int level : {0, 1, 2, 3})
        QCOMPARE(DocumentStream::PlainTextOfBody(BodyCodec::CompressStream(stream, level)),
                 expected);
    // An empty document gives an empty string, both from the stream and from its compressed body.
    QTextDocument empty;
    const QByteArray emptyStream = DocumentStream::Save(empty);
    QCOMPARE(DocumentStream::PlainText(emptyStream), QString());
    QCOMPARE(DocumentStream::PlainTextOfBody(BodyCodec::CompressStream(emptyStream, 2)), QString());
}

// A body whose zlib data turns to garbage right after the plain-text record: a full
// expansion fails on it, the plain-text reader never gets there.
void TestDocumentStream::plainTextOfBodyInflatesOnlyTheText() {
    const QByteArray stream = fullStream();
    // The offset just past the text record: header, 8-byte record head, then the text payload.
    const qsizetype textEnd = DocumentStream::HeaderSize + 8 + recordsOf(stream)[0].payload.size();
    QByteArray body(4, '\0');
    // The length claims the whole stream, while only the part up to textEnd is compressed.
    qToLittleEndian<qint32>(qint32(stream.size()), body.data());
    z_stream zs{};
    QCOMPARE(deflateInit(&zs, 6), Z_OK);
    QByteArray out(int(deflateBound(&zs, uLong(textEnd)) + 64), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    zs.avail_in = uInt(textEnd);
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    // A full flush ends the output on a byte boundary without finishing the zlib stream.
    // Everything up to textEnd therefore inflates correctly, and the 0xff bytes after it are not
    // valid deflate data.
    QCOMPARE(deflate(&zs, Z_FULL_FLUSH), Z_OK);
    out.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    body += out;
    body += QByteArray(5000, '\xff');

    QVERIFY_THROWS_EXCEPTION(BodyError, BodyCodec::DecompressStream(body));
    // Only the header and the text record are needed, so the damage after them is never reached.
    QCOMPARE(DocumentStream::PlainTextOfBody(body), DocumentStream::PlainText(stream));
    QCOMPARE(BodyCodec::DecompressPrefix(body, textEnd), stream.left(textEnd));
}

void TestDocumentStream::plainTextOfDamagedBodies_data() {
    QTest::addColumn<QByteArray>("body");
    const QByteArray stream = smallStream();
    const QByteArray good = BodyCodec::CompressStream(stream, 2);
    QByteArray negative = good;
    qToLittleEndian<qint32>(-1, negative.data());
    QByteArray shortLength = good;
    qToLittleEndian<qint32>(15, shortLength.data());  // ends inside the record header
    QByteArray textBeyond = stream;
    // The stream's own text record claims a huge length; the stream is compressed further down.
    qToLittleEndian<quint32>(0x7FFFFF00, textBeyond.data() + DocumentStream::HeaderSize + 4);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("negative length") << negative;
    QTest::newRow("length shorter than the text") << shortLength;
    QTest::newRow("cut off") << good.left(8);
    // Valid zlib whose content is not a document stream.
    QTest::newRow("not a document") << BodyCodec::CompressStream("hello, world, hello", 2);
    QTest::newRow("text record beyond the end") << BodyCodec::CompressStream(textBeyond, 2);
    // The length says 64 bytes, but the 'z' bytes that follow are not zlib data.
    QTest::newRow("not zlib") << (QByteArray("\x40\x00\x00\x00", 4) + QByteArray(60, 'z'));
}

void TestDocumentStream::plainTextOfDamagedBodies() {
    QFETCH(QByteArray, body);
    QVERIFY_THROWS_EXCEPTION(BodyError, DocumentStream::PlainTextOfBody(body));
}

// One row per kind of value a format property can hold, including edge cases: an invalid colour,
// each colour spec, extended colours outside the 0 to 1 range, brushes with a transform or
// gradient, and pens with custom dashes.
void TestDocumentStream::formatValuesRoundTrip_data() {
    QTest::addColumn<QVariant>("value");
    QTest::newRow("bool") << QVariant(true);
    QTest::newRow("int") << QVariant(-123456);
    QTest::newRow("uint") << QVariant(4000000000u);
    QTest::newRow("long long") << QVariant(qlonglong(-1) << 40);
    QTest::newRow("unsigned long long") << QVariant(~qulonglong(0));
    QTest::newRow("double") << QVariant(0.1);
    QTest::newRow("float") << QVariant(1.5f);
    QTest::newRow("string") << QVariant(QStringLiteral("ünïcode \U0001F600"));
    QTest::newRow("string list") << QVariant(QStringList{QStringLiteral("a"), QString()});
    QTest::newRow("char") << QVariant(QChar(u'§'));
    QTest::newRow("invalid colour") << QVariant(QColor());
    QTest::newRow("rgb colour") << QVariant(QColor::fromRgba64(1, 2, 65535, 300));
    QTest::newRow("hsv colour") << QVariant(QColor::fromHsvF(0.3f, 0.4f, 0.5f, 0.6f));
    QTest::newRow("cmyk colour") << QVariant(QColor::fromCmyk(1, 2, 3, 4, 5));
    QTest::newRow("hsl colour") << QVariant(QColor::fromHsl(100, 50, 60));
    QTest::newRow("extended colour") << QVariant(QColor::fromRgbF(1.5f, -0.2f, 0.5f));
    QTest::newRow("no brush") << QVariant(QBrush());
    QTest::newRow("pattern brush") << QVariant(QBrush(Qt::red, Qt::DiagCrossPattern));
    QBrush transformed(Qt::blue, Qt::Dense3Pattern);
    transformed.setTransform(QTransform().rotate(30).scale(2, 3));
    QTest::newRow("transformed brush") << QVariant(transformed);
    QRadialGradient radial(QPointF(1, 2), 30, QPointF(4, 5), 6);
    radial.setColorAt(0.25, Qt::cyan);
    radial.setColorAt(0.75, Qt::black);
    radial.setSpread(QGradient::ReflectSpread);
    radial.setCoordinateMode(QGradient::ObjectMode);
    QTest::newRow("radial gradient") << QVariant(QBrush(radial));
    QConicalGradient conical(QPointF(3, 4), 45);
    conical.setColorAt(0.5, Qt::green);
    QTest::newRow("conical gradient") << QVariant(QBrush(conical));
    QPen pen(QBrush(Qt::darkCyan), 2.5, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    pen.setMiterLimit(3);
    QTest::newRow("pen") << QVariant(pen);
    QPen dashes(Qt::red);
    dashes.setDashPattern({1, 2, 3, 4});
    dashes.setDashOffset(1.5);
    QTest::newRow("custom dash pen") << QVariant(dashes);
    QTest::newRow("length") << QVariant(QTextLength(QTextLength::PercentageLength, 33.3));
    QTest::newRow("list of lengths") << QVariant(
        QVariantList{QVariant(QTextLength(QTextLength::FixedLength, 5)), QVariant(QTextLength())});
    // A tab stop with a right alignment and a leader character.
    QTest::newRow("tab") << QVariant::fromValue(
        QTextOption::Tab(12.5, QTextOption::RightTab, QChar(u'.')));
}

void TestDocumentStream::formatValuesRoundTrip() {
    QFETCH(QVariant, value);
    StreamWriter out;
    // WriteValue returns true only for a value it can encode, and each row is expected to be one.
    QVERIFY(FormatCodec::WriteValue(out, value));
    StreamReader in(out.data());
    const QVariant back = FormatCodec::ReadValue(in);
    // The reader used every byte written, so the encoding carries no unread tail.
    QVERIFY(in.atEnd());
    QCOMPARE(back.typeId(), value.typeId());
    // Tab stops are compared with their own equality operator rather than through QVariant.
    if (value.typeId() == qMetaTypeId<QTextOption::Tab>())
        QVERIFY(back.value<QTextOption::Tab>() == value.value<QTextOption::Tab>());
    else
        QCOMPARE(back, value);
    // Written again, the same bytes.
    StreamWriter again;
    FormatCodec::WriteValue(again, back);
    // Decoding and encoding again gives the same bytes, so the encoding is stable across saves.
    QCOMPARE(again.data(), out.data());
}

// A 50 MB text document saves, loads and compresses; the original is gone before the load, so
// that at most one document is held at a time.
void TestDocumentStream::largeDocument() {
    QByteArray stream;
    qsizetype characters = 0;
    QString firstParagraph;
    {
        QString text;
        // 62 characters repeated 16 times, plus a number and a newline: about 1000 characters per
        // paragraph, so roughly 50000 paragraphs.
        const QString paragraph =
            QStringLiteral("Folionest keeps notes in a tree and every note is a document. ")
                .repeated(16);
        // Reserving past the 50 million-character target avoids regrowing the string while it is
        // built.
        text.reserve(52 * 1000 * 1000);
        int n = 0;
        while (text.size() < 50 * 1000 * 1000) {
            text += QString::number(n++);
            text += paragraph;
            text += u'\n';
        }
        firstParagraph = text.section(u'\n', 0, 0);
        QTextDocument doc;
        // Without undo history, setPlainText keeps no second copy of the text.
        doc.setUndoRedoEnabled(false);
        doc.setPlainText(text);
        characters = doc.characterCount();
        // The source string is freed before saving, so it does not sit in memory alongside the
        // document and the stream.
        text.clear();
        text.squeeze();
        stream = DocumentStream::Save(doc);
    }
    QVERIFY(stream.size() > 50 * 1000 * 1000);
    {
        QTextDocument loaded;
        DocumentStream::Load(stream, loaded);
        QCOMPARE(loaded.characterCount(), characters);
        QCOMPARE(loaded.begin().text(), firstParagraph);
        QCOMPARE(DocumentStream::Save(loaded), stream);
    }
    const QByteArray body = BodyCodec::CompressStream(stream, 1);
    const QString text = DocumentStream::PlainTextOfBody(body);
    // characterCount includes the document's closing paragraph separator, which the plain text
    // lacks, hence the difference of one.
    QCOMPARE(text.size(), characters - 1);
    QVERIFY(text.startsWith(firstParagraph + u'\n'));
}

void TestDocumentStream::itemTags_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("empty but not null") << QStringLiteral("");
    QTest::newRow("text") << QStringLiteral("https://example.org");
    QTest::newRow("number-like") << QStringLiteral("42");
    QTest::newRow("quotes and unicode") << QStringLiteral("say \"hi\" \u00e9");
}

void TestDocumentStream::itemTags() {
    QFETCH(QString, text);
    const QString tag = ItemTags::TagFromText(text);
    // A tag keeps its text exactly.
    QCOMPARE(tag, text);
    // Null and empty strings both stay empty.
    QCOMPARE(tag.isEmpty(), text.isEmpty());
    QCOMPARE(ItemTags::TagToText(tag), text);
    // A null tag gives a null text.
    QCOMPARE(ItemTags::TagToText(QString()), QString());
    if (!text.isEmpty())
        QVERIFY(tag.constData() != text.constData());  // a copy of its own
}

// The tests show an editor and paint documents, so they need a full GUI application.
QTEST_MAIN(TestDocumentStream)
#include "tst_documentstream.moc"
