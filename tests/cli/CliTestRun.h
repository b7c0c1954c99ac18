#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <chrono>

#include "cli/CliCommands.h"
#include "support/TempProgramFolder.h"

// What one folionest-cli command run in this process gave.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the command on the program folder with input on standard input (typed: as if a person
// typed it) and no wait for the lock; terminal: as if standard output and standard error were
// a terminal.
inline CliRun runWithInput(const TempProgramFolder& folder, const QStringList& arguments,
                           QString input, bool typed, bool terminal = false) {
    CliRun run;
    QTextStream in(&input, QIODevice::ReadOnly);
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    CliCommands cli(out, err);
    cli.setInput(in, typed);
    cli.setOutputTerminal(terminal);
    cli.setErrorTerminal(terminal);
    cli.setLockWait(std::chrono::milliseconds(0));
    run.status =
        cli.run(QStringList{QStringLiteral("--folder"), folder.paths().programFolder()} + arguments,
                QStringLiteral("/nonexistent-program-folder"));
    return run;
}

// The same with no input to read.
inline CliRun runOn(const TempProgramFolder& folder, const QStringList& arguments,
                    bool terminal = false) {
    return runWithInput(folder, arguments, QString(), false, terminal);
}
