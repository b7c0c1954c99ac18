#pragma once

#include <QIcon>

// The program's icon, drawn once: a closed book.
QIcon AppIcon();
