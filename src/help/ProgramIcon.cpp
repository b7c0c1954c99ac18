#include "help/ProgramIcon.h"

QIcon ProgramIcon() {
    static const QIcon icon = [] {
        // The resources of a static library are registered only when asked for by name.
        Q_INIT_RESOURCE(icons);
        return QIcon(QStringLiteral(":/folionest/folionest.png"));
    }();
    return icon;
}
