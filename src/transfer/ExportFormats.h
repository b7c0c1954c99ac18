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
// The path written: the name with the entry's extension appended unless it ends with it
// already in any letter case (the web page's also with ".html"): "report" and "report.rtf" give
// "report.rtf", "REPORT.RTF" stays, "notes.txt" as RTF gives "notes.txt.rtf", "Plan 1.2" gives
// "Plan 1.2.rtf". The name as it is for an index outside 1 to 4.
QString OutputPath(const QString& chosenName, int index);

struct Options {
    // Text: UTF-16 when on, Windows-1252 when off.
    bool useUnicode = false;
    // Web page: the page title; empty: the file's name without folder and extension.
    QString title;
};

// Writes doc as entry index at path: a file is replaced atomically; a pipe, a terminal or
// standard output is written as a stream. A web page's pictures go into a folder named after
// the page, or inside a page written as a stream. False, with the reason in error when given,
// when not all was written or index is outside 1 to 4.
bool Write(const QTextDocument& doc, const QString& path, int index, const Options& options,
           QString* error = nullptr);

}  // namespace ExportFormats
