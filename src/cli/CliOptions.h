#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The options that belong to commands rather than to the command line as a whole: a command's
// entry names those it takes, and one check refuses any other.
enum class CliOption { Password, PasswordFd, Full, Link, Types, Under, Format };

struct CliOptionName {
    CliOption option;
    const char* name;
    bool takesValue;
};

// In the order a refusal names them when a command is given several it does not take.
inline constexpr CliOptionName kCliOptionNames[] = {
    {CliOption::Password, "--password", true}, {CliOption::PasswordFd, "--password-fd", true},
    {CliOption::Full, "--full", false},        {CliOption::Link, "--link", false},
    {CliOption::Types, "--types", true},       {CliOption::Under, "--under", true},
    {CliOption::Format, "--format", true},
};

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

    // Whether the command line gives option.
    bool gives(CliOption option) const;

    // arguments without the program name
    static CliOptions Parse(const QStringList& arguments);
};
