/*
 * Builds the icon once, on first call; later calls return that copy.
 */
#include "app/AppIcon.h"

#include "extras/ProgramIcon.h"

QIcon AppIcon() {
    static const QIcon icon = ProgramIcon();
    return icon;
}
