#include "formats/WordConversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <optional>

#include "config/RegularFile.h"
#include "formats/DocumentLimits.h"
#include "formats/ExternalConverter.h"
#include "formats/PackageLinks.h"
#include "formats/RtfReader.h"
#include "formats/TextEncoding.h"

namespace {

bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

// Files larger than this are not converted.
constexpr qint64 kMaxDocumentBytes = qint64(512) << 20;

QString suffixOf(FileKind kind) {
    switch (kind) {
        case FileKind::WordXml:
            return QStringLiteral("docx");
        case FileKind::OpenDocument:
            return QStringLiteral("odt");
        default:
            return QStringLiteral("doc");
    }
}

// The converters never see the user's file: they get a copy in a folder of their own (a
// link in the document that names a file beside it then finds nothing), taken from the bytes
// read once as a regular file, with the links to outside files taken out of a package (a Word
// 97 file keeps its own: only the folder of its copy is there to be found).
std::optional<QString> privateCopy(const QTemporaryDir& work, const QString& path, FileKind kind,
                                   QString& error) {
    const std::optional<QByteArray> bytes = RegularFile::Read(path, kMaxDocumentBytes, &error);
    if (!bytes)
        return std::nullopt;
    const QString folder = work.filePath(QStringLiteral("in"));
    const QString copy = folder + QStringLiteral("/document.") + suffixOf(kind);
    QFile file(copy);
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
        file.write(*bytes) != bytes->size() || !file.flush()) {
        error = QStringLiteral("the copy for the conversion cannot be written: %1")
                    .arg(file.errorString());
        return std::nullopt;
    }
    file.close();
    if (!PackageLinks::StripExternal(copy, &error))
        return std::nullopt;
    return copy;
}

// soffice --convert-to rtf in a fresh folder, with a profile of its own there, so that it
// neither meets a running LibreOffice of the user nor leaves settings behind.
bool readThroughLibreOffice(const QString& soffice, const QTemporaryDir& work, const QString& path,
                            QTextDocument& doc, const WordConversion::Options& options,
                            QString& error) {
    const QString outFolder = work.filePath(QStringLiteral("out"));
    const QStringList arguments = {
        QStringLiteral("-env:UserInstallation=") +
            QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
        QStringLiteral("--headless"),
        QStringLiteral("--norestore"),
        QStringLiteral("--convert-to"),
        QStringLiteral("rtf"),
        QStringLiteral("--outdir"),
        outFolder,
        // The private copy: absolute, so it is never taken for an option.
        path,
    };
    const ExternalConverter::Result run =
        ExternalConverter::Run(soffice, arguments, options.timeLimitMs, work.path());
    if (!run.ok) {
        error = run.error;
        return false;
    }
    const QFileInfoList written =
        QDir(outFolder).entryInfoList({QStringLiteral("*.rtf")}, QDir::Files);
    QFile rtf(written.isEmpty() ? QString() : written.first().absoluteFilePath());
    if (written.isEmpty() || !rtf.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("soffice wrote no RTF file");
        return false;
    }
    RtfReader::Options rtfOptions;
    rtfOptions.useUnicode = options.useUnicode;
    return RtfReader::Read(rtf.readAll(), doc, rtfOptions, &error);
}

// antiword's text: one paragraph per line (-w 0), blank lines between paragraphs kept.
bool readThroughAntiword(const QString& antiword, const QString& path, QTextDocument& doc,
                         const WordConversion::Options& options, QString& error) {
    const QStringList arguments = {QStringLiteral("-m"), QStringLiteral("UTF-8.txt"),
                                   QStringLiteral("-w"), QStringLiteral("0"), path};
    const ExternalConverter::Result run =
        ExternalConverter::Run(antiword, arguments, options.timeLimitMs);
    if (!run.ok) {
        error = run.error;
        return false;
    }
    QString text = TextEncoding::DecodeCesu8(run.output);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // antiword starts with blank lines and ends every paragraph with one.
    while (text.startsWith(QLatin1Char('\n'))) text.remove(0, 1);
    while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    DocumentLimits::CheckText(text);
    doc.setPlainText(text);
    return true;
}

}  // namespace

namespace WordConversion {

bool Read(const QString& path, FileKind kind, QTextDocument& doc, const Options& options,
          QString* error) {
    const QString soffice = ExternalConverter::Find(QStringLiteral("soffice"));
    const QString antiword =
        kind == FileKind::Word ? ExternalConverter::Find(QStringLiteral("antiword")) : QString();
    if (soffice.isEmpty() && antiword.isEmpty())
        return fail(
            error,
            kind == FileKind::Word
                ? QStringLiteral("reading Word files needs LibreOffice (soffice) or antiword")
                : QStringLiteral("reading this kind of file needs LibreOffice (soffice)"));
    const QTemporaryDir work;
    if (!work.isValid())
        return fail(
            error,
            QStringLiteral("no temporary folder for the conversion: %1").arg(work.errorString()));
    QString reason;
    const std::optional<QString> copy = privateCopy(work, path, kind, reason);
    if (!copy)
        return fail(error, reason);
    if (!soffice.isEmpty() && readThroughLibreOffice(soffice, work, *copy, doc, options, reason))
        return true;
    if (!antiword.isEmpty()) {
        QString antiwordReason;
        if (readThroughAntiword(antiword, *copy, doc, options, antiwordReason))
            return true;
        reason = reason.isEmpty() ? antiwordReason : reason + QStringLiteral("; ") + antiwordReason;
    }
    return fail(error, reason);
}

}  // namespace WordConversion
