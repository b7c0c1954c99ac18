#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The command line split into the options shared by every command, the command word and the
// command's own arguments. Shared options may stand before or after the command word; "--" ends
// them, so a later argument may start with '-'.
struct CliOptions {
    QString folder;                   // --folder DIR; empty: the program folder of the executable
    std::optional<QString> password;  // --password TEXT: the password of a protected node
    std::optional<int> passwordFd;    // --password-fd N: read that password from descriptor N
    bool help = false;
    bool fullText = false;          // --full: the search reads the documents' texts too
    bool link = false;              // --link: attach only links the file
    std::optional<QString> types;   // --types: which files import takes
    std::optional<QString> under;   // --under ID: where import puts its branch
    std::optional<QString> format;  // --format: how export writes
    QString command;
    QStringList arguments;
    QString usageError;  // not empty: the command line cannot be understood

    // arguments without the program name
    static CliOptions parse(const QStringList& arguments);
};
