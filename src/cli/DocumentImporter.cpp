#include "cli/DocumentImporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QTextDocument>

#include "cli/CliCollection.h"
#include "config/FileUtils.h"
#include "config/Windows1252.h"
#include "documents/DocumentStream.h"
#include "documents/HtmlImportDocument.h"

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// An HTML file whose name does not say so still opens with its document type or root tag.
bool startsLikeHtml(const QByteArray& bytes) {
    QByteArray start = bytes.left(512);
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    start = start.trimmed().toLower();
    return start.startsWith("<!doctype html") || start.startsWith("<html");
}

}  // namespace

QByteArray DocumentImporter::streamOfFile(const QString& path) {
    const QByteArray bytes = readAll(path);
    // Pictures of an HTML file come only from inside its own folder.
    HtmlImportDocument document(path);
    switch (kindOf(path, bytes)) {
        case Kind::Stream:
            loadStream(path, bytes, document);
            break;
        case Kind::Html:
            document.setHtml(decodeText(bytes));
            break;
        case Kind::Text:
            document.setPlainText(decodeText(bytes));
            break;
    }
    // Stored as this build writes it, so the plain-text record always matches the document.
    return DocumentStream::Save(document);
}

QByteArray DocumentImporter::readAll(const QString& path) {
    const QFileInfo info(path);
    QFile file(path);
    QString problem;
    if (!info.exists())
        problem = QStringLiteral("no such file");
    else if (!info.isFile())
        problem = QStringLiteral("not a file");
    else if (!file.open(QIODevice::ReadOnly))
        problem = file.errorString();
    const QByteArray bytes = problem.isEmpty() ? file.readAll() : QByteArray();
    if (problem.isEmpty() && file.error() != QFileDevice::NoError)
        problem = file.errorString();
    if (!problem.isEmpty())
        throw CliFailure(QStringLiteral("cannot read %1: %2").arg(shown(path), problem));
    return bytes;
}

DocumentImporter::Kind DocumentImporter::kindOf(const QString& path, const QByteArray& bytes) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("fdoc") || bytes.startsWith(DocumentStream::Magic))
        return Kind::Stream;
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html") || startsLikeHtml(bytes))
        return Kind::Html;
    if (IsPlainTextFile(path))
        return Kind::Text;
    throw CliFailure(
        QStringLiteral("%1 is neither text, HTML nor a document file (.fdoc)").arg(shown(path)));
}

void DocumentImporter::loadStream(const QString& path, const QByteArray& bytes,
                                  QTextDocument& document) {
    try {
        DocumentStream::Load(bytes, document);
    } catch (const BodyError& e) {
        throw CliFailure(QStringLiteral("%1 is not a readable document: %2")
                             .arg(shown(path), QString::fromUtf8(e.what())));
    }
}

QString DocumentImporter::decodeText(const QByteArray& bytes) {
    // A byte order mark names the encoding; the decoder drops the mark itself.
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        return decoder(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? Windows1252::Decode(bytes) : text;
}
