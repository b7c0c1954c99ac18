/*
 * Keeps the automatic backup's schedule, with the last date stored as LastBackTime in config.ini's
 * Option section.
 */
#include "maintenance/AutoBackup.h"

#include "config/AppPaths.h"
#include "config/IniFile.h"

namespace {
const QString kOption = QStringLiteral("Option");
const QString kLastBackTime = QStringLiteral("LastBackTime");
}  // namespace

bool AutoBackup::IsDue(bool autoBack, int backTimeDays, const QDate& lastBackTime,
                       const QDate& today) {
    // A future date gives a negative daysTo, so it is never due for an interval of 0 or more. With
    // a date 3 days back and an interval of 7 it is not yet due. With an interval of 0 it is due
    // whenever it is on.
    return autoBack && lastBackTime.daysTo(today) >= backTimeDays;
}

QDate AutoBackup::LastBackTime(const AppPaths& paths, const QDate& today) {
    return IniFile(paths.configIni()).readDate(kOption, kLastBackTime, today);
}

void AutoBackup::StoreLastBackTime(const AppPaths& paths, const QDate& day) {
    IniFile(paths.configIni()).writeDate(kOption, kLastBackTime, day);
}
