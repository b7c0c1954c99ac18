#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Reading one file for Open, Insert File and drops: the file's kind by its extension and its
// content as a document stream. Needs no widget, so it runs on a worker thread.
namespace FileOpening {

// 1 RTF, 2 text, 3 web page, 4 Word document, 5 anything else (a picture, else text). The
// extension is what follows the last '.' of the whole path (the whole path without one),
// blanks trimmed, letter case ignored.
int KindOf(const QString& path);

struct Content {
    std::optional<QByteArray> stream;  // nullopt: the file could not be read
    bool picture = false;              // kind 5 read as a picture
    bool beyondLimits = false;         // not read: it holds more than any document does
    QString problem;
};

struct Options {
    bool useUnicode = true;
    int converterTimeLimitMs = 60'000;
};

// Kind 2: UTF-16 by the classic Unicode test, else UTF-8 or Windows-1252; a binary file is not
// read. Kinds 1, 3, 4 through their readers and converters. Kind 5: a picture when the file is
// one, else any document kind the readers know by its content or name, else text when it
// holds text only.
Content Read(const QString& path, int kind, const Options& options);

// The limits a file beyond them passed, for the message that refuses it: the paragraphs (and
// page tags) and the nesting depth of page elements a document may hold.
QStringList LimitFigures();

// A file dropped into the editor, read as the editor takes drops: a picture; ".fdoc" as a
// document stream; ".txt" as text; ".doc" through the converters; any other file when it is
// plain text (the Unicode test decides UTF-16). nullopt for a file of none of these kinds or
// one that cannot be read.
std::optional<QByteArray> ReadDropped(const QString& path, const Options& options);

}  // namespace FileOpening
