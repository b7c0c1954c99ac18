#pragma once

#include <QIcon>

// The program's icon, as the main window, the tray and every other window show it.
QIcon AppIcon();
