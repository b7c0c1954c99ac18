#pragma once

#include <QString>

// True when the file exists, can be read and its bytes are text by PlainTextCheck: no NUL, and
// control characters other than those of terminals and printers (tab, line breaks, form feed,
// backspace, bell, escape, the end-of-file mark 26) at most one in 128 bytes. UTF-16 text of
// Latin letters is not plain text here (its zero bytes). An empty file is plain text.
bool IsPlainTextFile(const QString& path);
// The user's home folder + "/Folionest_BackFile", without a trailing separator.
QString DefaultBackupFolder();
// Deletes the folder with everything in it, permanently and without asking. False when the
// folder does not exist or something in it could not be removed.
bool DeleteFolder(const QString& path);
bool IsDotEntry(const QString& name);
// The path with a trailing '/'; the path itself when it ends with one.
QString WithTrailingBackslash(const QString& path);
// Drops one trailing '/', then everything up to the last '/': "/home/a/Notes/" gives "Notes".
QString LastPathComponent(const QString& path);
// Entries in the folder and all its sub-folders whose names match the wildcard mask ("*.txt"),
// hidden ones and matching sub-folders included. Names match without regard to case. Linked
// folders are counted but not entered, so a link loop cannot recurse forever.
int CountMatchingFiles(const QString& folder, const QString& mask);
