/*
 * Moves the options dialog's settings between section Option of config.ini and an OptionValues.
 * Read takes one snapshot of the file and reads every key from it, each falling back to its
 * field's default and the two folders to the defaults AppPaths gives. write sends each field
 * through one IniFile as a write of its own. Values go through as they stand, with no range
 * checks.
 */
#include "config/OptionValues.h"

#include "config/AppPaths.h"
#include "config/FileUtils.h"
#include "config/IniFile.h"

namespace {
// The one section every key here lives in. Names match without regard to case, so "language" as
// read and "Language" as written address the same key.
const QString kOption = QStringLiteral("Option");
}  // namespace

OptionValues OptionValues::Read(const AppPaths& paths) {
    const IniSnapshot ini = IniFile(paths.configIni()).snapshot();
    const auto flag = [&ini](const char* key, bool fallback) {
        return ini.readBool(kOption, QLatin1String(key), fallback);
    };
    const auto number = [&ini](const char* key, int fallback) {
        return ini.readInt(kOption, QLatin1String(key), fallback);
    };
    // Starting from a default-made value lets each field's initializer be its own fallback, so a
    // key missing from the file leaves compressLevel at 2.
    OptionValues v;
    v.backTimeDays = number("BackTime", v.backTimeDays);
    v.clearTempDir = flag("ClearTempDir", v.clearTempDir);
    v.maximize = flag("Maximize", v.maximize);
    v.minimizeToTray = flag("MinimizeToTray", v.minimizeToTray);
    v.optimize = flag("Optimize", v.optimize);
    v.useUnicode = flag("UseUnicode", v.useUnicode);
    v.autoBack = flag("AutoBack", v.autoBack);
    v.language = ini.readString(kOption, QStringLiteral("language"), v.language);
    v.fontName = ini.readString(kOption, QStringLiteral("DFont"), v.fontName);
    // The folder defaults depend on where the program lives, so they come from AppPaths rather
    // than from the field initializers, which are empty.
    v.backDir = ini.readString(kOption, QStringLiteral("BackDir"), paths.defaultBackupDir());
    v.accessTempDir =
        ini.readString(kOption, QStringLiteral("AccessTempDir"), paths.defaultTempDir());
    v.compressLevel = number("CompressLevel", v.compressLevel);
    v.maxAccessMB = number("MaxAccess", v.maxAccessMB);
    v.charset = number("DCharSet", v.charset);
    v.hintTimeSeconds = number("HintTime", v.hintTimeSeconds);
    v.fontSize = number("DFontSize", v.fontSize);
    v.allowBalloonHints = flag("AllowBHt", v.allowBalloonHints);
    v.backKeep = number("BackKeep", v.backKeep);
    return v;
}

// All writes go through the same IniFile object. An IniWriteError from any of them leaves this
// function at once, and the keys written before it stay in the file.
void OptionValues::write(const QString& configIni) const {
    IniFile ini(configIni);
    const auto flag = [&ini](const char* key, bool value) {
        ini.writeBool(kOption, QLatin1String(key), value);
    };
    const auto number = [&ini](const char* key, int value) {
        ini.writeInt(kOption, QLatin1String(key), value);
    };
    const auto text = [&ini](const char* key, const QString& value) {
        ini.writeString(kOption, QLatin1String(key), value);
    };
    flag("AllowBHt", allowBalloonHints);
    flag("ClearTempDir", clearTempDir);
    flag("Maximize", maximize);
    flag("MinimizeToTray", minimizeToTray);
    flag("Optimize", optimize);
    flag("UseUnicode", useUnicode);
    flag("AutoBack", autoBack);
    number("BackTime", backTimeDays);
    text("AccessTempDir", accessTempDir);
    // Read looks this key up as "language"; since names match without regard to case, both refer
    // to the same key.
    text("Language", language);
    text("DFont", fontName);
    text("BackDir", backDir);
    number("CompressLevel", compressLevel);
    number("DCharSet", charset);
    number("HintTime", hintTimeSeconds);
    number("DFontSize", fontSize);
    number("MaxAccess", maxAccessMB);
    number("BackKeep", backKeep);
}
