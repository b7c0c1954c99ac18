#include "transfer/ImportConversion.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <exception>

#include "config/FileUtils.h"
#include "documents/DocumentStream.h"
#include "formats/DocumentFile.h"
#include "formats/PlainTextFormat.h"
#include "formats/TextEncoding.h"

namespace {

std::nullopt_t fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return std::nullopt;
}

// Control characters other than tab, line and page breaks and the end-of-file mark 26 do not
// occur in text: such a file is binary whatever its name.
bool holdsTextOnly(const QString& text) {
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 32 && code != '\t' && code != '\n' && code != '\r' && code != '\f' && code != 26)
            return false;
    }
    return true;
}

bool readText(const QString& path, QTextDocument& doc, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fail(error, file.errorString());
        return false;
    }
    if (!holdsTextOnly(TextEncoding::Decode(bytes))) {
        fail(error, QStringLiteral("not a text file"));
        return false;
    }
    PlainTextFormat::Read(bytes, doc);
    return true;
}

}  // namespace

namespace ImportConversion {

std::optional<QByteArray> StreamOfFile(const QString& path, const QString& mask,
                                       const Options& options, QString* error) {
    const QFileInfo info(path);
    if (const QString why = WhyNotARegularFile(info); !why.isEmpty())
        return fail(error, why);
    if (info.size() > options.maxFileBytes)
        return fail(error, QStringLiteral("too large"));
    try {
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        if (mask.compare(QLatin1String("*.txt"), Qt::CaseInsensitive) == 0) {
            if (!readText(path, doc, error))
                return std::nullopt;
        } else {
            DocumentFile::ReadOptions read;
            read.useUnicode = options.useUnicode;
            read.converterTimeLimitMs = options.converterTimeLimitMs;
            if (!DocumentFile::Read(path, doc, read, error))
                return std::nullopt;
        }
        return DocumentStream::Save(doc);
    } catch (const std::exception& e) {
        // A document beyond what a stream may hold, or memory running out on a huge one.
        return fail(error, QString::fromUtf8(e.what()));
    }
}

}  // namespace ImportConversion
