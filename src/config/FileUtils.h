#pragma once

#include <QString>

class QFileInfo;

// True when the file exists, can be read and holds only tab, line feed, carriage return, the
// end-of-file mark 26 and bytes from 32 up. An empty file is plain text.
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
