#pragma once

#include <QString>

class AppPaths;

// The settings the options dialog shows and stores, as they stand in section Option of
// config.ini. Read takes each key with the dialog's own default; write stores every key, one
// after the other in a fixed order, and throws IniWriteError at the first that fails (the keys
// before it stay written).
struct OptionValues {
    bool allowBalloonHints = true;  // AllowBHt
    bool clearTempDir = true;
    bool maximize = true;
    bool minimizeToTray = true;
    bool optimize = true;
    bool useUnicode = true;
    bool autoBack = true;
    int backTimeDays = 0;
    QString accessTempDir;
    QString language = QStringLiteral("English(US)");
    QString fontName = QStringLiteral("Arial");  // DFont
    QString backDir;
    int compressLevel = 2;
    int charset = -1;  // DCharSet; -1 is DEFAULT_CHARSET here
    int hintTimeSeconds = 2;
    int fontSize = 8;  // DFontSize, points
    int maxAccessMB = 5;
    int backKeep = 5;  // earlier backup archives kept

    static OptionValues Read(const AppPaths& paths);
    void write(const QString& configIni) const;
};
