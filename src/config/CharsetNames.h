#pragma once

#include <QString>
#include <QStringList>

// The character sets the options dialog offers for the windows' font (DCharSet), by the names
// of the GDI constants. DEFAULT_CHARSET stands for no set of its own, stored as -1.

// The names in the order the list shows them, DEFAULT_CHARSET first.
QStringList CharsetNames();
// The number of a name, compared trimmed and with letter case counting; -1 for
// DEFAULT_CHARSET and for any name not in the table.
int NameToCharset(const QString& name);
// The name of a number; DEFAULT_CHARSET for -1 and for every number not in the table.
QString CharsetToName(int charset);
