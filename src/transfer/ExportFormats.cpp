#include "transfer/ExportFormats.h"

#include <QFileInfo>

#include "formats/DocumentFile.h"

namespace {

struct Entry {
    const char* extension;
    FileKind kind;
};

constexpr Entry kEntries[ExportFormats::kCount] = {
    {".rtf", FileKind::Rtf},
    {".txt", FileKind::Text},
    {".doc", FileKind::Word},
    {".htm", FileKind::Html},
};

bool valid(int index) {
    return index >= 1 && index <= ExportFormats::kCount;
}

}  // namespace

namespace ExportFormats {

QString ExtensionOf(int index) {
    return valid(index) ? QLatin1String(kEntries[index - 1].extension) : QString();
}

int IndexOfName(const QString& name) {
    if (name.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0)
        return 4;
    for (int index = 1; index <= kCount; ++index)
        if (name.compare(QLatin1String(kEntries[index - 1].extension + 1), Qt::CaseInsensitive) ==
            0)
            return index;
    return 0;
}

QString OutputPath(const QString& chosenName, int index) {
    return chosenName + ExtensionOf(index);
}

bool Write(const QTextDocument& doc, const QString& path, int index, bool useUnicode,
           QString* error) {
    if (!valid(index)) {
        if (error)
            *error = QStringLiteral("no such export format");
        return false;
    }
    DocumentFile::WriteOptions options;
    options.useUnicode = useUnicode;
    options.title = QFileInfo(path).completeBaseName();
    return DocumentFile::Write(doc, path, kEntries[index - 1].kind, options, error);
}

}  // namespace ExportFormats
