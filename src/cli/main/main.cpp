#include <unistd.h>

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "cli/CliCommands.h"
#include "config/RuntimeFolderWarning.h"

int main(int argc, char* argv[]) {
    // Taken before Qt starts: it would remove its own options (-platform, -reverse, ...) from
    // the command line, and a caption or file name may look like one.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // Documents need fonts and so a GUI application, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    SilenceMissingRuntimeFolderWarning();
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    CliCommands commands(out, err);
    commands.setInput(in, isatty(STDIN_FILENO) != 0);
    commands.setOutputTerminal(isatty(STDOUT_FILENO) != 0);
    commands.setErrorTerminal(isatty(STDERR_FILENO) != 0);
    return commands.run(arguments, QCoreApplication::applicationDirPath());
}
