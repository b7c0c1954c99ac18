#pragma once

#include <QString>

class QTextDocument;

// The four entries of the export dialog, in their order: RTF, text, Word (RTF content under
// the Word name), web page. Needs no widget.
namespace ExportFormats {

inline constexpr int kCount = 4;

// The extension the entry appends, with its dot (".rtf", ".txt", ".doc", ".htm"); empty for an
// index outside 1 to 4.
QString ExtensionOf(int index);
// The entry a command line names: "rtf", "txt", "doc" or "htm" (also "html"), letter case
// ignored; 0 for any other word.
int IndexOfName(const QString& name);
// The path written: the name with the entry's extension appended, always ("report.rtf" gives
// "report.rtf.rtf", "Plan 1.2" gives "Plan 1.2.rtf").
QString OutputPath(const QString& chosenName, int index);

// Writes doc as entry index at path, replacing a file there. Text: UTF-16 when useUnicode,
// else Windows-1252. Web page: titled with the file's name without folder and extension, its
// pictures in files beside it named "bullet" + a number. False, with the reason in error when
// given, when writing failed or index is outside 1 to 4.
bool Write(const QTextDocument& doc, const QString& path, int index, bool useUnicode,
           QString* error = nullptr);

}  // namespace ExportFormats
