#pragma once

#include <QDate>
#include <QString>

class AppPaths;

// The settings the main window holds for the run, as read from section Option of config.ini.
struct Settings {
    bool showTableToolBar = false;
    bool showDragWindow = true;
    bool showAccessWindow = true;
    bool allowBalloonHints = true;
    bool maximize = true;
    bool minimizeToTray = true;
    bool optimize = true;
    bool useUnicode = true;
    bool autoBack = true;
    bool showTip = true;
    bool clearTempDir = true;
    QString language = QStringLiteral("English(US)");
    QString backDir;
    int compressLevel = 2;
    int hintTimeMs = 2000;
    int maxAccessMB = 5;
    QString accessTempDir;
    int backTimeDays = 10;
    QString languageFile;
    // The key that older, scrambled node passwords were made with. Read only: never written back.
    QString scrambleKey = QStringLiteral("Copper Lattice");

    // The start-up read, in its fixed order. A BackTime of 0 (or none) is replaced by a ten-day
    // interval counted from today, written back together with LastBackTime.
    static Settings StartupRead(const AppPaths& paths, const QDate& today = QDate::currentDate());
};
