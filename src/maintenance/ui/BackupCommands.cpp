/*
 * Runs collection backups from the user interface: on request after the user picks a folder, or
 * automatically when AutoBackup says one is due. Both go through runBackup, which flags m_running,
 * shows a wait cursor, forwards the progress of CollectionBackup::Write as a signal and reports
 * the outcome through the Prompter. m_running stops overlapping runs. m_autoFailedOn stops a
 * failed automatic backup from being repeated on the same day.
 */
#include "maintenance/ui/BackupCommands.h"

#include <QApplication>
#include <QDir>

#include "config/IniFile.h"
#include "config/SettingsStore.h"
#include "config/Translation.h"
#include "config/ui/BrowseForFolder.h"
#include "config/ui/Prompter.h"
#include "maintenance/AutoBackup.h"
#include "maintenance/CollectionBackup.h"

BackupCommands::BackupCommands(const AppPaths& paths, const SettingsStore& settings,
                               Prompter& prompter, QWidget* owner, QObject* parent)
    : QObject(parent), m_paths(paths), m_settings(settings), m_prompter(prompter), m_owner(owner) {}

void BackupCommands::backUpNow() {
    // showProgress processes events while a backup runs, so another call can arrive then; it is
    // ignored.
    if (m_running)
        return;
    const auto [chosen, folder] = BrowseForFolder(
        m_prompter, m_owner, ReadTranslation("Back1.caption"), QStringLiteral("desktop"));
    if (chosen)
        runBackup(folder, m_settings.current().backKeep);
}

void BackupCommands::backUpIfDue(const QDate& today) {
    // After a failed automatic backup, the same day is not tried again; the next date tries anew.
    if (m_running || m_autoFailedOn == today)
        return;
    const Settings settings = m_settings.current();
    const QDate last = AutoBackup::LastBackTime(m_paths, today);
    if (!AutoBackup::IsDue(settings.autoBack, settings.backTimeDays, last, today))
        return;
    QDir().mkpath(settings.backDir);  // a failure shows as the backup's own error
    if (!runBackup(settings.backDir, settings.backKeep)) {
        m_autoFailedOn = today;
        return;
    }
    // The date is stored only after a backup succeeded; a failure to store it still stops retries
    // today.
    try {
        AutoBackup::StoreLastBackTime(m_paths, today);
    } catch (const IniWriteError& error) {
        m_autoFailedOn = today;
        emit settingsWriteFailed(QString::fromUtf8(error.what()));
    }
}

bool BackupCommands::runBackup(const QString& folder, int earlierKept) {
    m_running = true;
    emit runningChanged(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    try {
        CollectionBackup::Write(m_paths.dataFile(), folder, earlierKept,
                                [this](int percent) { showProgress(percent); });
    } catch (const BackupError& error) {
        failure = FormatTranslation(ReadTranslation("BackFail"), {error.folder(), error.reason()});
    } catch (const std::exception& error) {
        // Errors other than BackupError name the folder that was asked for.
        failure = FormatTranslation(ReadTranslation("BackFail"), {QDir::toNativeSeparators(folder),
                                                                  QString::fromUtf8(error.what())});
    }
    // Reached on both outcomes, so the cursor and m_running are restored before any message is
    // shown.
    QApplication::restoreOverrideCursor();
    m_running = false;
    emit runningChanged(false);
    if (!failure.isEmpty()) {
        m_prompter.message(m_owner, ReadTranslation("err_Title"), failure, Prompter::Icon::Error);
        return false;
    }
    m_prompter.message(m_owner, ReadTranslation("Hint"), ReadTranslation("BackFinsh"),
                       Prompter::Icon::Information);
    return true;
}

void BackupCommands::showProgress(int percent) {
    emit progress(percent);
    // The window keeps repainting while the archive is written; input waits until it is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
