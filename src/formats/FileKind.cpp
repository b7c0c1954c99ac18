/*
 * Maps a path's last extension to its FileKind through a fixed table, ignoring letter case. An
 * extension not in the table, or no extension, gives Unknown.
 */
#include "formats/FileKind.h"

#include <QFileInfo>

FileKind FileKindOfPath(const QString& path) {
    static const struct {
        const char* suffix;
        FileKind kind;
    } kSuffixes[] = {
        {"rtf", FileKind::Rtf},      {"txt", FileKind::Text},         {"htm", FileKind::Html},
        {"html", FileKind::Html},    {"doc", FileKind::Word},         {"fdoc", FileKind::Document},
        {"docx", FileKind::WordXml}, {"odt", FileKind::OpenDocument}, {"md", FileKind::Markdown},
    };
    // suffix() is the text after the last dot, so "a.tar.rtf" gives "rtf".
    const QString suffix = QFileInfo(path).suffix();
    for (const auto& entry : kSuffixes)
        if (suffix.compare(QLatin1String(entry.suffix), Qt::CaseInsensitive) == 0)
            return entry.kind;
    return FileKind::Unknown;
}
