#pragma once

#include <QString>

// The font of the program's windows, from keys DCharSet, DFont and DFontSize of section Option.
// The main window hands its settings file path over at the start of its creation; until then
// (and whenever the file does not exist) the readers return their defaults.
void SetConfiguredFontConfigPath(const QString& configPath);
int ConfiguredCharset();       // default 1, DEFAULT_CHARSET
QString ConfiguredFontName();  // default "Arial"
int ConfiguredFontSize();      // default 8 points
