#include "transfer/ImportConversion.h"

#include <QFileInfo>
#include <QTextDocument>
#include <exception>

#include "config/RegularFile.h"
#include "documents/DocumentStream.h"
#include "documents/SelfContainedDocument.h"
#include "formats/DocumentFile.h"
#include "formats/DocumentLimitError.h"
#include "formats/PlainTextFormat.h"
#include "formats/TextEncoding.h"

namespace {

std::nullopt_t fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return std::nullopt;
}

bool readText(const QString& path, qint64 maxBytes, QTextDocument& doc, QString* error) {
    const std::optional<QByteArray> bytes = RegularFile::Read(path, maxBytes, error);
    if (!bytes)
        return false;
    if (!TextEncoding::HoldsText(*bytes)) {
        fail(error, QStringLiteral("not a text file"));
        return false;
    }
    PlainTextFormat::Read(*bytes, doc);
    return true;
}

// A text of too many lines is refused naming the file, as DocumentFile refuses the others.
bool readTextNamed(const QString& path, qint64 maxBytes, QTextDocument& doc, QString* error) {
    try {
        return readText(path, maxBytes, doc, error);
    } catch (const DocumentLimitError& e) {
        throw DocumentLimitError(path, e);
    }
}

}  // namespace

namespace ImportConversion {

std::optional<QByteArray> StreamOfFile(const QString& path, const QString& mask,
                                       const Options& options, QString* error) {
    // A FIFO or a device is refused here already, before a converter could be given it.
    if (const QString why = RegularFile::Problem(path); !why.isEmpty())
        return fail(error, why);
    if (QFileInfo(path).size() > options.maxFileBytes)
        return fail(error, RegularFile::TooLarge());
    try {
        SelfContainedDocument doc;
        doc.setUndoRedoEnabled(false);
        if (mask.compare(QLatin1String("*.txt"), Qt::CaseInsensitive) == 0) {
            if (!readTextNamed(path, options.maxFileBytes, doc, error))
                return std::nullopt;
        } else {
            DocumentFile::ReadOptions read;
            read.useUnicode = options.useUnicode;
            read.converterTimeLimitMs = options.converterTimeLimitMs;
            if (!DocumentFile::Read(path, doc, read, error))
                return std::nullopt;
        }
        return DocumentStream::Save(doc);
    } catch (const DocumentLimitError&) {
        throw;
    } catch (const std::exception& e) {
        // A document beyond what a stream may hold, or memory running out on a huge one.
        return fail(error, QString::fromUtf8(e.what()));
    }
}

}  // namespace ImportConversion
