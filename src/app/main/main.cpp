/*
 * Starts the program. Information options are answered before any display is needed. Then it sets
 * the application's name, version and desktop file name, reads the chosen folder from the
 * arguments, builds the paths from it, and hands control to RunProgram together with a
 * widget-based prompter.
 */
#include <QApplication>
#include <cstdio>

#include "app/ChosenFolder.h"
#include "app/InformationOptions.h"
#include "app/Program.h"
#include "config/AppPaths.h"
#include "config/BuildVersion.h"
#include "config/RuntimeFolderWarning.h"
#include "config/ui/WidgetPrompter.h"
#include "help/ProgramIcon.h"

int main(int argc, char* argv[]) {
    // Before QApplication: they need no display.
    if (AnswerInformationOptions(argc, argv, stdout))
        return 0;
    SilenceMissingRuntimeFolderWarning();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Folionest"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(FOLIONEST_VERSION_MAJOR)
                                            .arg(FOLIONEST_VERSION_MINOR)
                                            .arg(FOLIONEST_VERSION_RELEASE));
    // Lets the desktop match the window with folionest.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("folionest"));
    const ChosenFolder chosen = ChosenFolder::FromArguments(QCoreApplication::arguments());
    // A bad folder argument ends the program with status 2 and a message on standard error, before
    // any window exists.
    if (!chosen.error.isEmpty()) {
        std::fprintf(stderr, "folionest: %s\n", qPrintable(chosen.error));
        return 2;
    }
    const AppPaths paths = AppPaths::FromExecutable(chosen.folder);
    QApplication::setWindowIcon(ProgramIcon());
    WidgetPrompter prompter;
    return RunProgram(app, paths, prompter);
}
