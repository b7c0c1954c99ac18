/*
 * Finds a file's kind from its name and reads it into a document stream, either through
 * DocumentFile into a throwaway document or through the text import conversion. Failures on the
 * document path come back in Content rather than as exceptions. Limit violations are flagged apart
 * so that callers can show LimitFigures.
 */
#include "transfer/FileOpening.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextDocument>
#include <exception>

#include "config/FileUtils.h"
#include "config/RegularFile.h"
#include "documents/DocumentStream.h"
#include "documents/SelfContainedDocument.h"
#include "formats/DocumentFile.h"
#include "formats/DocumentLimitError.h"
#include "formats/DocumentLimits.h"
#include "transfer/ImportConversion.h"

namespace {

// Opens the file through RegularFile and asks QImageReader whether it knows the content; a file
// that cannot be opened is not a picture.
bool isPicture(const QString& path) {
    QFile file;
    if (!RegularFile::Open(path, file))
        return false;
    QImageReader reader(&file);
    return reader.canRead();
}

// The document is loaded with undo off and saved as a stream only when reading succeeded. A limit
// error marks beyondLimits, and any other exception leaves only its message; the stream stays
// nullopt in both cases.
FileOpening::Content readDocument(const QString& path, const FileOpening::Options& options) {
    FileOpening::Content content;
    try {
        SelfContainedDocument doc;
        doc.setUndoRedoEnabled(false);
        DocumentFile::ReadOptions read;
        read.useUnicode = options.useUnicode;
        read.converterTimeLimitMs = options.converterTimeLimitMs;
        if (DocumentFile::Read(path, doc, read, &content.problem))
            content.stream = DocumentStream::Save(doc);
    } catch (const DocumentLimitError& e) {
        content.beyondLimits = true;
        content.problem = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        content.problem = QString::fromUtf8(e.what());
    }
    return content;
}

// Text goes through the import conversion as if matched by "*.txt"; only a limit error is caught
// here.
FileOpening::Content readText(const QString& path, const FileOpening::Options& options) {
    FileOpening::Content content;
    ImportConversion::Options conversion;
    conversion.useUnicode = options.useUnicode;
    try {
        content.stream = ImportConversion::StreamOfFile(path, QStringLiteral("*.txt"), conversion,
                                                        &content.problem);
    } catch (const DocumentLimitError& e) {
        content.beyondLimits = true;
        content.problem = QString::fromUtf8(e.what());
    }
    return content;
}

}  // namespace

namespace FileOpening {

// For example, "notes.Txt " trims to "TXT" and gives 2. "README" has no dot, so the whole path is
// tested, giving 5. "v1.0/readme" also gives 5, because its extension is "0/readme".
int KindOf(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString extension = (dot < 0 ? path : path.mid(dot + 1)).trimmed().toUpper();
    if (extension == QLatin1String("RTF"))
        return 1;
    if (extension == QLatin1String("TXT"))
        return 2;
    if (extension == QLatin1String("HTM") || extension == QLatin1String("HTML"))
        return 3;
    if (extension == QLatin1String("DOC"))
        return 4;
    return 5;
}

Content Read(const QString& path, int kind, const Options& options) {
    if (kind == 2)
        return readText(path, options);
    Content content = readDocument(path, options);
    // The picture flag is set only for kind 5, and only after the document reader produced a
    // stream.
    content.picture = kind == 5 && content.stream && isPicture(path);
    return content;
}

QStringList LimitFigures() {
    return {QString::number(DocumentLimits::kMaxParagraphs),
            QString::number(DocumentLimits::kMaxNesting)};
}

// Pictures and the four known suffixes go through the document reader, and their problems are
// dropped. Any other file is read only when IsPlainTextFile accepts it.
std::optional<QByteArray> ReadDropped(const QString& path, const Options& options) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool known = suffix == QLatin1String("fdoc") || suffix == QLatin1String("txt") ||
                       suffix == QLatin1String("doc") || suffix == QLatin1String("rtf");
    if (isPicture(path) || known)
        return readDocument(path, options).stream;
    if (IsPlainTextFile(path))
        return readText(path, options).stream;
    return std::nullopt;
}

}  // namespace FileOpening
