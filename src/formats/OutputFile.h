#pragma once

#include <QByteArray>
#include <QString>

// Where written bytes go. A regular file, or a name nothing has yet, is replaced whole and
// atomically (written beside it, then renamed over it), so a failed write leaves the old file
// as it was. A pipe, a terminal or another character device, and the names of this process's
// own open descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N), are written as a stream:
// opened as they are and appended to, never replaced by a file. Folders, sockets and block
// devices are refused. Needs no widget.
namespace OutputFile {

enum class Kind { File, Stream, Refused };

// What path is to a writer; why (when given) receives the reason for a refusal.
Kind KindOf(const QString& path, QString* why = nullptr);

// Writes bytes to path as its kind says. False, with "cannot write PATH: REASON" in error when
// given, when not all of them arrived.
bool Write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace OutputFile
