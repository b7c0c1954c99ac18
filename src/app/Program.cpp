#include "app/Program.h"

#include <QApplication>
#include <QLockFile>

#include "app/MainWindow.h"
#include "app/SplashClearingPrompter.h"
#include "app/TerminationSignals.h"
#include "config/AppPaths.h"
#include "config/ui/Prompter.h"
#include "help/SplashScreen.h"
#include "store/UnwrittenLockFile.h"

int RunProgram(QApplication& app, const AppPaths& paths, Prompter& prompter) {
    // The lock of a crashed instance is taken over: its process no longer exists, or it died
    // before it could name itself in the lock file.
    const QString instanceLockPath = paths.instanceLockPath();
    QLockFile instanceLock(instanceLockPath);
    instanceLock.setStaleLockTime(0);
    if (!instanceLock.tryLock(0) &&
        !(instanceLock.error() == QLockFile::LockFailedError &&
          RemoveUnwrittenLockFile(instanceLock, instanceLockPath, kUnwrittenLockStaleAfter) &&
          instanceLock.tryLock(0))) {
        prompter.message(nullptr, QStringLiteral("Folionest"),
                         QStringLiteral("Folionest already run!"), Prompter::Icon::Information);
        return 0;
    }
    auto splash = std::make_unique<SplashScreen>();
    splash->show();
    splash->repaint();
    app.processEvents();

    // A start-up message must not end up hidden under the splash.
    SplashClearingPrompter boxes(prompter, splash.get());
    MainWindow mainWindow(paths, boxes);
    // A termination signal ends the program as File > Exit would, without asking; leaving
    // every event loop also ends an open box or dialog.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &mainWindow,
                     [&mainWindow] {
                         mainWindow.endWithoutAsking();
                         QApplication::exit(0);
                     });
    // Exit ends the program also when the window was hidden in the tray, where no last window
    // closes.
    QObject::connect(&mainWindow, &MainWindow::exitAccepted, &app, [] { QApplication::exit(0); });
    if (!mainWindow.start())
        return 1;
    splash.reset();
    // Asked to end while starting: the main loop would not see it any more.
    if (mainWindow.endingWithoutAsking()) {
        mainWindow.shutDown();
        return 0;
    }
    mainWindow.show();
    const int status = app.exec();
    mainWindow.shutDown();
    return status;
}
