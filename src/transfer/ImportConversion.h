#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reads one file of a folder import into the document stream its node stores. Needs no widget,
// so it runs on the import's worker thread.
namespace ImportConversion {

// Larger files are skipped: the editor could not hold their documents anyway.
inline constexpr qint64 kMaxFileBytes = qint64(64) << 20;

struct Options {
    bool useUnicode = true;  // RTF: \u escapes, else their fallback characters
    int converterTimeLimitMs = 60'000;
    qint64 maxFileBytes = kMaxFileBytes;
};

// mask: the import mask that matched the file; it decides how the file is read, whatever its
// content says. "*.txt": the encoding TextEncoding tells (UTF-16 by the classic Unicode test or
// its mark, else UTF-8 when the bytes are valid UTF-8, else Windows-1252); a binary file
// (TextEncoding::HoldsText) is not read. "*.rtf": RTF. "*.htm", "*.html": HTML, pictures only
// from the page's own folder. "*.doc": through the installed converters when it is a Word file.
// nullopt, with the reason in error when given, for a file that cannot be read or converted.
// Throws DocumentLimitError, naming the file, for one that holds more than any document does.
std::optional<QByteArray> StreamOfFile(const QString& path, const QString& mask,
                                       const Options& options, QString* error = nullptr);

}  // namespace ImportConversion
