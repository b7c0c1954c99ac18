#pragma once

#include <QString>
#include <QtGlobal>

// The 52 named colours (fixed, special and system colours) with their 32-bit values in the
// byte order 00BBGGRR; system colours are 0xFF000000 plus the system-colour index. Names are
// matched without regard to letter case.
bool ColorToIdent(quint32 color, QString* ident);
bool IdentToColor(const QString& ident, quint32* color);
