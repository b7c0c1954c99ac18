#include "config/Settings.h"

#include "config/AppPaths.h"
#include "config/FileUtils.h"
#include "config/IniFile.h"

namespace {
const QString kOption = QStringLiteral("Option");
}

Settings Settings::StartupRead(const AppPaths& paths, const QDate& today) {
    IniFile ini(paths.configIni());
    Settings s;
    s.showTableToolBar = ini.readBool(kOption, QStringLiteral("ShowTableToolBar"), false);
    s.showDragWindow = ini.readBool(kOption, QStringLiteral("ShowDragWindow"), true);
    s.showAccessWindow = ini.readBool(kOption, QStringLiteral("ShowAccessWindow"), true);
    s.allowBalloonHints = ini.readBool(kOption, QStringLiteral("AllowBHt"), true);
    s.maximize = ini.readBool(kOption, QStringLiteral("Maximize"), true);
    s.minimizeToTray = ini.readBool(kOption, QStringLiteral("MinimizeToTray"), true);
    s.optimize = ini.readBool(kOption, QStringLiteral("Optimize"), true);
    s.useUnicode = ini.readBool(kOption, QStringLiteral("UseUnicode"), true);
    s.autoBack = ini.readBool(kOption, QStringLiteral("AutoBack"), true);
    s.language = ini.readString(kOption, QStringLiteral("language"), QStringLiteral("English(US)"));
    s.backDir = ini.readString(kOption, QStringLiteral("BackDir"), DefaultBackupFolder());
    s.compressLevel = ini.readInt(kOption, QStringLiteral("CompressLevel"), 2);
    s.hintTimeMs = ini.readInt(kOption, QStringLiteral("HintTime"), 2) * 1000;
    s.showTip = ini.readBool(kOption, QStringLiteral("showtip"), true);
    s.clearTempDir = ini.readBool(kOption, QStringLiteral("ClearTempDir"), true);
    s.maxAccessMB = ini.readInt(kOption, QStringLiteral("MaxAccess"), 5);
    s.accessTempDir =
        ini.readString(kOption, QStringLiteral("AccessTempDir"), paths.defaultTempDir());
    s.backTimeDays = ini.readInt(kOption, QStringLiteral("BackTime"), 0);
    if (s.backTimeDays == 0) {
        ini.writeInt(kOption, QStringLiteral("BackTime"), 10);
        ini.writeDate(kOption, QStringLiteral("LastBackTime"), today);
        s.backTimeDays = 10;
    }
    s.languageFile = paths.languageFile(s.language);
    s.scrambleKey = ini.readString(kOption, QStringLiteral("ScrambleKey"), s.scrambleKey);
    return s;
}
