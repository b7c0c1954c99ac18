#include "formats/WordConversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include "formats/DocumentLimits.h"
#include "formats/ExternalConverter.h"
#include "formats/RtfReader.h"
#include "formats/TextEncoding.h"

namespace {

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// soffice --convert-to rtf in a fresh folder, with a profile of its own there, so that it
// neither meets a running LibreOffice of the user nor leaves settings behind.
bool readThroughLibreOffice(const QString& soffice, const QString& path, QTextDocument& doc,
                            const WordConversion::Options& options, QString& error) {
    QTemporaryDir work;
    if (!work.isValid()) {
        error =
            QStringLiteral("no temporary folder for the conversion: %1").arg(work.errorString());
        return false;
    }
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
        // Absolute, so a name beginning with '-' is never taken for an option.
        absolute(path),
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
                                   QStringLiteral("-w"), QStringLiteral("0"), absolute(path)};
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
    QString reason;
    const QString soffice = ExternalConverter::Find(QStringLiteral("soffice"));
    if (!soffice.isEmpty() && readThroughLibreOffice(soffice, path, doc, options, reason))
        return true;
    const QString antiword =
        kind == FileKind::Word ? ExternalConverter::Find(QStringLiteral("antiword")) : QString();
    if (!antiword.isEmpty()) {
        QString antiwordReason;
        if (readThroughAntiword(antiword, path, doc, options, antiwordReason))
            return true;
        reason = reason.isEmpty() ? antiwordReason : reason + QStringLiteral("; ") + antiwordReason;
    }
    if (reason.isEmpty())
        reason = kind == FileKind::Word
                     ? QStringLiteral("reading Word files needs LibreOffice (soffice) or antiword")
                     : QStringLiteral("reading this kind of file needs LibreOffice (soffice)");
    if (error)
        *error = reason;
    return false;
}

}  // namespace WordConversion
