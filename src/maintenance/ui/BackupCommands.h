#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include "config/AppPaths.h"

class Prompter;
class QWidget;
class SettingsStore;

// The backup on demand and the automatic backup at activation, with their busy cursor and
// closing messages; the progress is reported by signal. BackDir, BackKeep, AutoBack and BackTime
// are taken from the settings as they stand at each backup.
class BackupCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackupCommands)
public:
    BackupCommands(const AppPaths& paths, const SettingsStore& settings, Prompter& prompter,
                   QWidget* owner, QObject* parent = nullptr);

    // Into a folder the user chooses; the settings say how many earlier archives stay there.
    void backUpNow();
    // True while an archive is being written (the window stays open until it is done).
    bool running() const { return m_running; }
    // Writes the archive into BackDir when the interval has passed; LastBackTime moves only
    // after an archive was written.
    void backUpIfDue(const QDate& today = QDate::currentDate());

signals:
    // An archive is being written (true) or the writing ended, well or not (false).
    void runningChanged(bool running);
    void progress(int percent);
    // An automatic backup was written but its date could not be stored in config.ini (the
    // reason as the system gives it).
    void settingsWriteFailed(const QString& reason);

private:
    bool runBackup(const QString& folder, int earlierKept);
    void showProgress(int percent);

    AppPaths m_paths;
    const SettingsStore& m_settings;
    Prompter& m_prompter;
    QWidget* m_owner;
    bool m_running = false;
    // A failed automatic backup is not tried again the same day in this run: every activation,
    // also the one after its own error box, would otherwise ask again at once. Nor is one whose
    // date could not be stored: it would otherwise be written again at every activation.
    QDate m_autoFailedOn;
};
