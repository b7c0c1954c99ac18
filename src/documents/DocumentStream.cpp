/*
 * Frames a QTextDocument as a header followed by typed records. Save has DocumentRecordWriter
 * produce the plain-text and document payloads, then adds one record per picture whose bytes
 * PictureBytes finds and, when the document has a style table, a text-styles record. Load checks
 * the header, requires the plain-text record first and collects the other records. It then builds
 * DocumentRecordReader, whose constructor validates everything, before it touches the document;
 * only after that is doc cleared, given its picture resources and properties, and filled.
 * PlainText and PlainTextOfBody stop after the first record; the latter inflates only the header
 * and that record.
 */
#include "documents/DocumentStream.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>
#include <QVariantHash>
#include <QtEndian>
#include <cstring>

#include "documents/BodyInflater.h"
#include "documents/DocumentRecordReader.h"
#include "documents/DocumentRecordWriter.h"
#include "documents/FormatCodec.h"
#include "documents/StreamReader.h"
#include "documents/StreamWriter.h"

namespace DocumentStream {

namespace {

QString decodeUtf8(QByteArrayView bytes) {
    // A leading U+FEFF is text here, not a byte-order mark.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// The header's checks; returns the records that follow it.
QByteArrayView checkHeader(QByteArrayView stream) {
    // A stream that is too short and one with the wrong magic both give the same not-a-document
    // message.
    if (stream.size() < HeaderSize || std::memcmp(stream.data(), Magic, 8) != 0)
        throw DocumentStreamError("This is not a Folionest document.");
    const quint16 major = qFromLittleEndian<quint16>(stream.data() + 8);
    const quint16 minor = qFromLittleEndian<quint16>(stream.data() + 10);
    // Only the major version decides refusal; a newer minor version is read as far as it is
    // understood.
    if (major > MajorVersion)
        throw DocumentStreamError(QStringLiteral("This document was written by a newer Folionest "
                                                 "(document format %1.%2); this version reads "
                                                 "format %3.x and older.")
                                      .arg(major)
                                      .arg(minor)
                                      .arg(MajorVersion)
                                      .toStdString());
    // Major version 0 never occurs, so it is treated as foreign rather than as an old version.
    if (major == 0)
        throw DocumentStreamError("This is not a Folionest document.");
    return stream.sliced(HeaderSize);
}

struct Record {
    quint32 type;
    QByteArrayView payload;
};

// The next record; throws when its header or payload runs beyond the end.
Record nextRecord(StreamReader& in) {
    // The type and the length, 8 bytes together, must both be present.
    if (in.remaining() < RecordHeaderSize)
        StreamReader::Fail("a record is cut off");
    Record record;
    record.type = in.u32();
    const quint32 length = in.u32();
    // The length is widened to 64 bits before it is compared with the remaining bytes.
    if (length > quint64(in.remaining()))
        StreamReader::Fail("a record runs beyond the end");
    record.payload = in.raw(qsizetype(length));
    return record;
}

void writeRecordHeader(StreamWriter& out, RecordType type, qsizetype length) {
    out.u32(type);
    out.u32(quint32(length));
}

// The text styles record's payload; null when the document has no table of its own.
QByteArray textStylesPayload(const QTextDocument& doc) {
    // An invalid variant means no table. An empty table still gives a record, so the two cases
    // stay distinct after a reload.
    const QVariant table = doc.property(TextStylesProperty);
    if (!table.isValid())
        return {};
    const QVariantList styles = table.toList();
    StreamWriter out;
    out.varint(quint64(styles.size()));
    for (const QVariant& style : styles) FormatCodec::Write(out, style.value<QTextFormat>());
    QByteArray payload = out.take();
    // Save reads a null array as "no record", so a present table must always come back non-null.
    return payload.isNull() ? QByteArray("", 0) : payload;
}

QVariantList readTextStyles(QByteArrayView payload) {
    StreamReader in(payload);
    const qsizetype count = in.count();
    QVariantList styles;
    styles.reserve(count);
    // Styles keep their order, because a style's number is its index in the list.
    for (qsizetype i = 0; i < count; ++i) styles.append(QVariant(FormatCodec::Read(in)));
    return styles;
}

}  // namespace

QByteArray Save(const QTextDocument& doc) {
    const DocumentRecordWriter writer(doc);
    const QByteArray text = writer.plainText();
    const QByteArray payload = writer.documentPayload();
    const QByteArray styles = textStylesPayload(doc);
    std::vector<std::pair<QByteArray, QByteArray>> pictures;
    // The stream's exact size is summed ahead so that out.reserve below can receive it.
    qsizetype total = HeaderSize + 2 * RecordHeaderSize + text.size() + payload.size();
    if (!styles.isNull())
        total += RecordHeaderSize + styles.size();
    for (const QString& name : writer.pictureNames()) {
        QByteArray bytes = PictureBytes(doc, name);
        // A picture without bytes gets no record; the document still refers to its name.
        if (bytes.isNull())
            continue;
        StreamWriter head;
        // The name is encoded separately, so its length is known both for the total and for the
        // record header.
        head.string(name);
        total += RecordHeaderSize + head.size() + bytes.size();
        pictures.emplace_back(head.take(), std::move(bytes));
    }

    StreamWriter out;
    out.reserve(total);
    out.raw(QByteArrayView(Magic, 8));
    out.u16(MajorVersion);
    out.u16(MinorVersion);
    // Record order: plain text first, because readers require it, then the document, the pictures
    // and the styles.
    writeRecordHeader(out, PlainTextRecord, text.size());
    out.raw(text);
    writeRecordHeader(out, DocumentRecord, payload.size());
    out.raw(payload);
    for (const auto& [name, bytes] : pictures) {
        writeRecordHeader(out, PictureRecord, name.size() + bytes.size());
        out.raw(name);
        out.raw(bytes);
    }
    if (!styles.isNull()) {
        writeRecordHeader(out, TextStylesRecord, styles.size());
        out.raw(styles);
    }
    return out.take();
}

void Load(const QByteArray& stream, QTextDocument& doc) {
    StreamReader in(checkHeader(stream));
    const Record first = nextRecord(in);
    // The plain text must come first, because PlainText and PlainTextOfBody read only that record.
    if (first.type != PlainTextRecord)
        StreamReader::Fail("the text does not come first");
    QByteArrayView documentPayload;
    bool haveDocument = false;
    std::vector<std::pair<QString, QByteArray>> pictures;
    QVariant textStyles;
    while (!in.atEnd()) {
        const Record record = nextRecord(in);
        if (record.type == DocumentRecord) {
            // A second document record is refused. A later text-styles record replaces an earlier
            // one, and pictures accumulate.
            if (haveDocument)
                StreamReader::Fail("it holds two documents");
            haveDocument = true;
            documentPayload = record.payload;
        } else if (record.type == PictureRecord) {
            StreamReader picture(record.payload);
            QString name = picture.string();
            // The picture's bytes follow its name and run to the end of the record.
            pictures.emplace_back(std::move(name), picture.raw(picture.remaining()).toByteArray());
        } else if (record.type == TextStylesRecord) {
            textStyles = readTextStyles(record.payload);
        }
        // Records of other types belong to later versions: skipped.
    }
    if (!haveDocument)
        StreamReader::Fail("the formatted document is missing");

    // All checking happens here, before doc is changed, so a damaged stream throws with doc
    // untouched.
    DocumentRecordReader reader(documentPayload, decodeUtf8(first.payload));

    // A null page size keeps the document's layout from working on the intermediate states;
    // setting the page size back lays the new content out once (lazily, as Qt does for a whole
    // new document), instead of once when cleared and once more in full when built.
    struct Restore {
        QTextDocument& doc;
        QSizeF pageSize = doc.pageSize();
        bool undo = doc.isUndoRedoEnabled();
        // Runs when Load returns: it restores the undo setting and the page size and leaves the
        // document unmodified.
        ~Restore() {
            doc.setUndoRedoEnabled(undo);
            doc.setModified(false);
            doc.setPageSize(pageSize);
        }
    } restore{doc};
    doc.setPageSize(QSizeF(0, 0));
    doc.setUndoRedoEnabled(false);
    // Clearing while undo is off leaves an empty undo history.
    doc.clear();
    QVariantHash kept;
    for (const auto& [name, bytes] : pictures) {
        // Each picture becomes a resource. Its bytes are also kept in the property because
        // QTextDocument may replace the resource with a decoded image, which Save could then only
        // re-encode.
        doc.addResource(QTextDocument::ImageResource, QUrl(name), bytes);
        kept.insert(name, bytes);
    }
    doc.setProperty(PictureBytesProperty, kept);
    // Setting an invalid QVariant removes the dynamic property, so a stream without styles leaves
    // none behind.
    doc.setProperty(TextStylesProperty, textStyles);
    reader.build(doc);
}

QString PlainText(const QByteArray& stream) {
    StreamReader in(checkHeader(stream));
    const Record first = nextRecord(in);
    if (first.type != PlainTextRecord)
        StreamReader::Fail("the text does not come first");
    return decodeUtf8(first.payload);
}

QString PlainTextOfBody(const QByteArray& body) {
    // One inflater reads the header and then the text behind it; nothing after the text.
    BodyInflater inflater(body, 0, BodyInflater::Checksum::Skipped);
    // Asks for the 12-byte header and the 8-byte record header, 20 bytes in all.
    const QByteArray head = inflater.read(HeaderSize + RecordHeaderSize);
    if (head.size() < HeaderSize + RecordHeaderSize) {
        // On a short read the header is checked first, so a foreign body reports not-a-document
        // rather than a cut-off record.
        checkHeader(head);
        StreamReader::Fail("a record is cut off");
    }
    StreamReader in(checkHeader(head));
    if (in.u32() != PlainTextRecord)
        StreamReader::Fail("the text does not come first");
    const quint32 length = in.u32();
    // The record length is checked against what the inflater has left before anything is read.
    if (qint64(length) > inflater.size() - inflater.position())
        StreamReader::Fail("a record runs beyond the end");
    return decodeUtf8(inflater.read(qsizetype(length)));
}

// Tries, in order, the raw resource bytes, the bytes kept in PictureBytesProperty, and a QImage or
// QPixmap re-encoded as PNG. When none is found it returns a null array, which Save skips.
QByteArray PictureBytes(const QTextDocument& doc, const QString& name) {
    const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.typeId() == QMetaType::QByteArray)
        return resource.toByteArray();
    const QVariantHash kept = doc.property(PictureBytesProperty).toHash();
    const auto found = kept.constFind(name);
    if (found != kept.cend() && found->typeId() == QMetaType::QByteArray)
        return found->toByteArray();
    QImage image;
    if (resource.typeId() == QMetaType::QImage)
        image = resource.value<QImage>();
    else if (resource.typeId() == QMetaType::QPixmap)
        image = resource.value<QPixmap>().toImage();
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Stores the bytes both as a resource and in the kept hash, so PictureBytes still finds the
// original bytes after the resource has been turned into an image.
void AddPicture(QTextDocument& doc, const QString& name, const QByteArray& bytes) {
    doc.addResource(QTextDocument::ImageResource, QUrl(name), bytes);
    QVariantHash kept = doc.property(PictureBytesProperty).toHash();
    kept.insert(name, bytes);
    doc.setProperty(PictureBytesProperty, kept);
}

}  // namespace DocumentStream
