#include <QApplication>

#include "app/Program.h"
#include "config/AppPaths.h"
#include "config/BuildVersion.h"
#include "config/ui/WidgetPrompter.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Folionest"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(FOLIONEST_VERSION_MAJOR)
                                            .arg(FOLIONEST_VERSION_MINOR)
                                            .arg(FOLIONEST_VERSION_RELEASE));
    WidgetPrompter prompter;
    return RunProgram(app, AppPaths::fromExecutable(), prompter);
}
