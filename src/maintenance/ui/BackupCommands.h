#pragma once

#include <QDate>
#include <QString>

#include "config/AppPaths.h"

class Prompter;
class QProgressBar;
class QWidget;
struct Settings;

// The backup on demand and the automatic backup at activation, with their progress bar, busy
// cursor and closing messages.
class BackupCommands {
public:
    BackupCommands(const AppPaths& paths, Prompter& prompter, QWidget* owner, QProgressBar* pgsbr1);

    void Backup1Click();
    // True while an archive is being written (the window stays open until it is done).
    bool running() const { return m_running; }
    // Writes the archive into BackDir when the interval has passed; LastBackTime moves only
    // after an archive was written.
    void AutoBackupCheck(const Settings& settings, const QDate& today = QDate::currentDate());

private:
    bool runBackup(const QString& folder);
    void showProgress(int percent);

    AppPaths m_paths;
    Prompter& m_prompter;
    QWidget* m_owner;
    QProgressBar* m_pgsbr1;
    bool m_running = false;
    // A failed automatic backup is not tried again the same day in this run: every activation,
    // also the one after its own error box, would otherwise ask again at once.
    QDate m_autoFailedOn;
};
