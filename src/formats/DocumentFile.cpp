/*
 * Reads a supported file into a QTextDocument and writes a document in a chosen format. Reading
 * loads the whole file once, then kindOf picks a reader from the content first and the file name
 * second. A file whose kind stays unknown is tried as a picture and then as plain text. Each
 * reader reports failure by setting *error, when error is given, and returning false, with the
 * path in native form. DocumentLimitError is let out and rethrown carrying the path. Writing
 * dispatches on the requested kind, and kinds with no writer fail with a message.
 */
#include "formats/DocumentFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include "config/RegularFile.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "formats/DocumentLimitError.h"
#include "formats/HtmlWriter.h"
#include "formats/OutputFile.h"
#include "formats/PageReader.h"
#include "formats/PlainTextFormat.h"
#include "formats/RtfReader.h"
#include "formats/RtfWriter.h"
#include "formats/TextEncoding.h"
#include "formats/WordConversion.h"
#include "formats/WordFileContent.h"

namespace {

// Files larger than this are not read into memory.
constexpr qint64 kMaxFileBytes = 512 * 1024 * 1024;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// This is the shared failure path: error may be null, and returning false lets callers write
// return fail(...).
bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

bool readBytes(const QString& path, QByteArray& bytes, QString& problem) {
    // Reading stops at kMaxFileBytes; problem receives the reason when nothing was read.
    std::optional<QByteArray> read = RegularFile::Read(path, kMaxFileBytes, &problem);
    if (read)
        bytes = std::move(*read);
    return read.has_value();
}

// An HTML file whose name does not say so still opens with its document type or root tag.
bool startsLikeHtml(const QByteArray& bytes) {
    QByteArray start = bytes.left(512);
    // Three leading marker bytes are dropped before the check, so a page saved with them still
    // matches.
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    // Only the first 512 bytes are checked, after trimming blanks and lowercasing, so "  <HTML>"
    // matches too.
    start = start.trimmed().toLower();
    return start.startsWith("<!doctype html") || start.startsWith("<html");
}

bool readPicture(const QString& path, const QByteArray& bytes, QTextDocument& doc) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Data that no image reader recognises, or that fails to decode, gives a null image, and the
    // caller tries text next.
    const QImage image = reader.canRead() ? reader.read() : QImage();
    if (image.isNull())
        return false;
    // The document is cleared only once the image has decoded, so a failed attempt leaves doc
    // untouched.
    doc.clear();
    const QString name = QFileInfo(path).fileName();
    // The bytes are stored under the file name, the same name the image format refers to, so the
    // inserted picture can find its data.
    DocumentStream::AddPicture(doc, name, bytes);
    QTextImageFormat format;
    format.setName(name);
    // The image's own pixel size becomes its shown size.
    format.setWidth(image.width());
    format.setHeight(image.height());
    QTextCursor(&doc).insertImage(format);
    return true;
}

bool readStream(const QString& path, const QByteArray& bytes, QTextDocument& doc, QString* error) {
    try {
        DocumentStream::Load(bytes, doc);
        return true;
    } catch (const BodyError& e) {
        return fail(error, QStringLiteral("%1 is not a readable document: %2")
                               .arg(shown(path), QString::fromUtf8(e.what())));
    }
}

bool readPage(const QString& path, const QByteArray& bytes, FileKind kind, QTextDocument& doc,
              QString* error) {
    try {
        if (kind == FileKind::Markdown)
            PageReader::ReadMarkdown(path, bytes, doc);
        else
            PageReader::ReadHtml(path, bytes, doc);
        return true;
    } catch (const BodyError& e) {
        // A page Qt reads but the program cannot keep, such as tables nested too deep.
        return fail(error, QStringLiteral("%1 cannot be kept as a document: %2")
                               .arg(shown(path), QString::fromUtf8(e.what())));
    }
}

bool readRtf(const QString& path, const QByteArray& bytes, QTextDocument& doc,
             const DocumentFile::ReadOptions& options, QString* error) {
    RtfReader::Options rtfOptions;
    // Only useUnicode is passed on to the RTF reader.
    rtfOptions.useUnicode = options.useUnicode;
    QString reason;
    if (RtfReader::Read(bytes, doc, rtfOptions, &reason))
        return true;
    return fail(error, QStringLiteral("%1 is not readable RTF: %2").arg(shown(path), reason));
}

QString wordKindName(FileKind kind) {
    switch (kind) {
        case FileKind::WordXml:
            return QStringLiteral("Word XML (.docx) document");
        case FileKind::OpenDocument:
            return QStringLiteral("OpenDocument text (.odt)");
        default:
            return QStringLiteral("Word document");
    }
}

bool readConverted(const QString& path, FileKind kind, QTextDocument& doc,
                   const DocumentFile::ReadOptions& options, QString* error) {
    WordConversion::Options conversion;
    // The caller's time limit and Unicode choice are passed on to the converter.
    conversion.timeLimitMs = options.converterTimeLimitMs;
    conversion.useUnicode = options.useUnicode;
    QString reason;
    if (WordConversion::Read(path, kind, doc, conversion, &reason))
        return true;
    return fail(error, QStringLiteral("cannot convert %1: %2").arg(shown(path), reason));
}

// The converters read anything, random bytes included, as some document: a word-processor file
// goes to them only when its content is one. Word-named RTF is read as the RTF it is.
bool readWordProcessor(const QString& path, const QByteArray& bytes, FileKind named,
                       QTextDocument& doc, const DocumentFile::ReadOptions& options,
                       QString* error) {
    // The converter is told the content's kind, not the name's; a .doc file that KindOf reports as
    // WordXml is converted as WordXml.
    const FileKind content = WordFileContent::KindOf(bytes);
    if (content == FileKind::Rtf)
        return readRtf(path, bytes, doc, options, error);
    if (content == FileKind::Unknown)
        return fail(error, QStringLiteral("%1 could not be opened: it is no %2")
                               .arg(shown(path), wordKindName(named)));
    return readConverted(path, content, doc, options, error);
}

// What the content says, before the name: a document stream or an HTML page.
FileKind kindOf(const QString& path, const QByteArray& bytes) {
    // The document stream's magic wins over any name, so a .txt file starting with it still loads
    // as a document.
    if (bytes.startsWith(DocumentStream::Magic))
        return FileKind::Document;
    const FileKind byName = FileKindOfPath(path);
    // Only files named as text or of unknown kind are checked for HTML; any other name is taken as
    // it stands here.
    if ((byName == FileKind::Text || byName == FileKind::Unknown) && startsLikeHtml(bytes))
        return FileKind::Html;
    return byName;
}

bool writeBytes(const QString& path, const QByteArray& bytes, QString* error) {
    return OutputFile::Write(path, bytes, error);
}

bool readContent(const QString& path, const QByteArray& bytes, QTextDocument& doc,
                 const DocumentFile::ReadOptions& options, QString* error) {
    switch (const FileKind kind = kindOf(path, bytes)) {
        case FileKind::Document:
            return readStream(path, bytes, doc, error);
        case FileKind::Rtf:
            return readRtf(path, bytes, doc, options, error);
        case FileKind::Html:
        case FileKind::Markdown:
            return readPage(path, bytes, kind, doc, error);
        case FileKind::Word:
        case FileKind::WordXml:
        case FileKind::OpenDocument:
            return readWordProcessor(path, bytes, kind, doc, options, error);
        case FileKind::Text:
            // A file named as text is loaded as text with no further check.
            PlainTextFormat::Read(bytes, doc);
            return true;
        case FileKind::Unknown:
            break;
    }
    // An unknown kind is tried first as a picture, then as text if TextEncoding::HoldsText accepts
    // the bytes; the file is refused only when both fail.
    if (readPicture(path, bytes, doc))
        return true;
    if (TextEncoding::HoldsText(bytes)) {
        PlainTextFormat::Read(bytes, doc);
        return true;
    }
    return fail(error,
                QStringLiteral("%1 is neither text, HTML nor a document file").arg(shown(path)));
}

}  // namespace

namespace DocumentFile {

bool Read(const QString& path, QTextDocument& doc, const ReadOptions& options, QString* error) {
    QByteArray bytes;
    QString problem;
    if (!readBytes(path, bytes, problem))
        return fail(error, QStringLiteral("cannot read %1: %2").arg(shown(path), problem));
    try {
        return readContent(path, bytes, doc, options, error);
    } catch (const DocumentLimitError& e) {
        // A limit error raised while reading is given the path, so the caller can name the file;
        // other exceptions pass unchanged.
        throw DocumentLimitError(path, e);
    }
}

bool Write(const QTextDocument& doc, const QString& path, FileKind kind,
           const WriteOptions& options, QString* error) {
    switch (kind) {
        case FileKind::Rtf:
        // The Word kind is written as RTF bytes, which readWordProcessor reads back as RTF because
        // of their content.
        case FileKind::Word:
            return writeBytes(path, RtfWriter::Write(doc), error);
        case FileKind::Text:
            return writeBytes(path,
                              PlainTextFormat::Write(
                                  doc, options.useUnicode ? PlainTextFormat::Output::Utf16
                                                          : PlainTextFormat::Output::SingleByte),
                              error);
        case FileKind::Html: {
            const QString title =
                options.title.isEmpty() ? QFileInfo(path).completeBaseName() : options.title;
            // HtmlWriter writes the file itself instead of returning bytes for writeBytes.
            return HtmlWriter::Write(doc, path, title, error);
        }
        case FileKind::Markdown:
            // Markdown comes from Qt's own conversion and is saved as UTF-8.
            return writeBytes(path, doc.toMarkdown().toUtf8(), error);
        case FileKind::Document:
            return writeBytes(path, DocumentStream::Save(doc), error);
        case FileKind::WordXml:
        case FileKind::OpenDocument:
        // These kinds have no writer, so they fall through to the failure below.
        case FileKind::Unknown:
            break;
    }
    return fail(error,
                QStringLiteral("%1: documents cannot be written in this format").arg(shown(path)));
}

}  // namespace DocumentFile
