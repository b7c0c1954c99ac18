/*
 * Maps the export dialog's 1-based entry numbers to an extension and a DocumentFile kind through
 * one table. Each function that indexes the table first checks the number with valid().
 */
#include "transfer/ExportFormats.h"

#include "formats/DocumentFile.h"

namespace {

struct Entry {
    const char* extension;
    FileKind kind;
};

// Order matters: entry n is kEntries[n - 1].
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

// "html" is matched first, as the web page. The other names are compared with the table's
// extensions past their dots, so "TXT" gives 2.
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
    if (!valid(index))
        return chosenName;
    const QString extension = ExtensionOf(index);
    // Only the web page also accepts ".html": "page.HTML" stays as it is, while "notes.htm"
    // written as text gets ".txt" appended.
    const bool typed = chosenName.endsWith(extension, Qt::CaseInsensitive) ||
                       (kEntries[index - 1].kind == FileKind::Html &&
                        chosenName.endsWith(QLatin1String(".html"), Qt::CaseInsensitive));
    return typed ? chosenName : chosenName + extension;
}

bool Write(const QTextDocument& doc, const QString& path, int index, const Options& options,
           QString* error) {
    if (!valid(index)) {
        if (error)
            *error = QStringLiteral("no such export format");
        return false;
    }
    // Only the two options DocumentFile takes are passed on; the entry's kind picks the writer.
    DocumentFile::WriteOptions written;
    written.useUnicode = options.useUnicode;
    written.title = options.title;
    return DocumentFile::Write(doc, path, kEntries[index - 1].kind, written, error);
}

}  // namespace ExportFormats
