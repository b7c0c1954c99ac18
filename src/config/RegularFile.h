#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QFile;

// Opening a file that a user, a document or a setting names. Only a regular file is opened: a
// FIFO, a device such as /dev/zero, a socket or a folder, also behind a symbolic link, is
// refused before a byte is read, so naming one can neither block the program for ever nor fill
// its memory. The check is made on the opened file itself (opened without waiting for a
// writer, then examined), so a file swapped for a FIFO after a first look is refused too.
namespace RegularFile {

// The reasons given, as they are shown to the user.
inline QString NoSuchFile() {
    return QStringLiteral("no such file");
}
inline QString NotRegular() {
    return QStringLiteral("not a regular file");
}
inline QString NotAFile() {
    return QStringLiteral("not a file");
}
inline QString TooLarge() {
    return QStringLiteral("too large");
}

// Opens path for reading into file (which must not be open). False with the reason in problem
// (when given) when there is no such file, it is not a regular file or it cannot be opened.
bool Open(const QString& path, QFile& file, QString* problem = nullptr);

// The whole content of a regular file of at most maxBytes; nullopt with the reason in problem
// (when given) otherwise, or when reading fails.
std::optional<QByteArray> Read(const QString& path, qint64 maxBytes, QString* problem = nullptr);

// True when path names a regular file (after following links); nothing is opened.
bool IsRegular(const QString& path);

// Why path cannot be read as a file (no such file, a folder, a FIFO or device), as shown to
// the user; empty for a regular file, also behind a link. Nothing is opened.
QString Problem(const QString& path);

}  // namespace RegularFile
