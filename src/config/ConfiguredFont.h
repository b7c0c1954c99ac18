#pragma once

#include <QString>

// The font of the program's windows, from keys DCharSet, DFont and DFontSize of section Option.
// The main window hands its settings file path over at the start of its creation; until then
// (and whenever the file does not exist) the readers return their defaults.
struct ConfiguredFont {
    // A size outside is brought to the nearest end: a huge one would leave every text an empty
    // box. A character set outside (-1 standing for the system's default set) reads as the
    // default.
    static constexpr int kMinSize = 6, kMaxSize = 72;  // points
    static constexpr int kMinCharset = -1, kMaxCharset = 255;

    int charset = 1;  // DEFAULT_CHARSET: the stock font's set is not known here
    QString name = QStringLiteral("Arial");
    int size = 8;  // points

    // All three from one read of the file.
    static ConfiguredFont Read();
};

void SetConfiguredFontConfigPath(const QString& configPath);
int ConfiguredCharset();       // default 1, DEFAULT_CHARSET
QString ConfiguredFontName();  // default "Arial"
int ConfiguredFontSize();      // default 8 points
