#pragma once

#include <QDate>

class AppPaths;
struct Settings;

// The automatic backup's schedule: due when it is on and at least the interval has passed since
// the last automatic backup (a date in the future is not yet due).
class AutoBackup {
public:
    static bool IsDue(bool autoBack, int backTimeDays, const QDate& lastBackTime,
                      const QDate& today);

    // LastBackTime from config.ini, today when missing or unreadable.
    static QDate LastBackTime(const AppPaths& paths, const QDate& today);
    static void StoreLastBackTime(const AppPaths& paths, const QDate& day);
};
