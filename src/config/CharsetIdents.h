#pragma once

#include <QString>

// The GDI character set constants by name (ANSI_CHARSET 0 ... OEM_CHARSET 255), as the font
// description string stores them. Names are matched without regard to letter case.
bool CharsetToIdent(int charset, QString* ident);
bool IdentToCharset(const QString& ident, int* charset);
