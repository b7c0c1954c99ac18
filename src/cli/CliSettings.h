#pragma once

#include <QString>

class AppPaths;

// The settings the commands follow, read from config.ini of the program folder. Read without
// the program's start-up steps, which write missing keys: a command never changes config.ini.
struct CliSettings {
    int compressLevel = 2;  // 0..3; any other value in the file reads as 2
    QString scrambleKey;
    qint64 maxBodyBytes = qint64(1024) << 20;  // how far one stored body may expand
    bool useUnicode = true;  // RTF read with its \u escapes; text exported as UTF-16
    qint64 maxAccessBytes = qint64(5) << 20;  // larger attachments are linked, not stored
    int backKeep = 5;                         // earlier backup archives kept beside the newest

    // Why a config.ini that is there could not be Read (not a regular file, unreadable): the
    // defaults are used then. Empty when it was read or is missing.
    QString readFailure;

    static CliSettings Read(const AppPaths& paths);
};
