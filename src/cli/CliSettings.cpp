/*
 * Reads the Option section of config.ini into CliSettings, keeping the default from Settings for
 * each key that is absent and bounding the numeric ones.
 */
#include "cli/CliSettings.h"

#include <algorithm>

#include "config/AppPaths.h"
#include "config/IniFile.h"
#include "config/Settings.h"

CliSettings CliSettings::Read(const AppPaths& paths) {
    const QString option = QStringLiteral("Option");
    const Settings defaults;
    CliSettings settings;
    const IniSnapshot ini = IniFile(paths.configIni()).snapshot(&settings.readFailure);
    const int level = ini.readInt(option, QStringLiteral("CompressLevel"), defaults.compressLevel);
    // An out-of-range level, e.g. 7, falls back to the default instead of being clamped to 3.
    settings.compressLevel = level >= 0 && level <= 3 ? level : defaults.compressLevel;
    settings.scrambleKey =
        ini.readString(option, QStringLiteral("ScrambleKey"), defaults.scrambleKey);
    // Clamped in megabytes, then shifted into bytes: 1024 MB gives 1073741824. The conversion to
    // qint64 comes before the shift so it cannot overflow int.
    settings.maxBodyBytes =
        qint64(std::clamp(ini.readInt(option, QStringLiteral("MaxBodyMB"), defaults.maxBodyMB),
                          Settings::kMinMaxBody, Settings::kMaxMaxBody))
        << 20;
    settings.useUnicode = ini.readBool(option, QStringLiteral("UseUnicode"), defaults.useUnicode);
    settings.maxAccessBytes =
        qint64(std::clamp(ini.readInt(option, QStringLiteral("MaxAccess"), defaults.maxAccessMB),
                          Settings::kMinMaxAccess, Settings::kMaxMaxAccess))
        << 20;
    settings.backKeep =
        std::clamp(ini.readInt(option, QStringLiteral("BackKeep"), defaults.backKeep),
                   Settings::kMinBackKeep, Settings::kMaxBackKeep);
    return settings;
}
