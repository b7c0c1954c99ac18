#pragma once

#include <QIcon>

// The program's icon (resources/folionest.svg, rendered), built into the executable so that
// windows, the tray and the About box show it wherever the program folder is. Loaded once.
QIcon ProgramIcon();
