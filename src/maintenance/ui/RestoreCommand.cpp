/*
 * Runs a restore from a backup archive in a fixed order: the window's save question, the archive
 * dialog, taking the archive's collection out into a RestoredCollection under a busy cursor, the
 * user's confirmation, then replacing the data file and reopening it through the window's Steps.
 * When the restored collection will not open, the kept one is put back and opened again.
 * collectionLost is emitted only when the window ends with no open collection. Every failure is
 * told in one error box naming the archive and the exception's text.
 */
#include "maintenance/ui/RestoreCommand.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "config/Translation.h"
#include "config/ui/BusyCursor.h"
#include "config/ui/Prompter.h"
#include "maintenance/CollectionRestore.h"
#include "maintenance/RestoredCollection.h"

namespace {

// Paths are shown absolute and with the platform's separators, so a relative path appears in full,
// written with backslashes on Windows.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

}  // namespace

RestoreCommand::RestoreCommand(const AppPaths& paths, Prompter& prompter, QWidget* owner,
                               Steps steps, QObject* parent)
    : QObject(parent),
      m_paths(paths),
      m_prompter(prompter),
      m_owner(owner),
      m_steps(std::move(steps)) {}

void RestoreCommand::run(const QString& startFolder) {
    // Nothing is touched when the user chooses to stay with the open document.
    if (!m_steps.offerToSave())
        return;
    const QString archive = chooseArchive(startFolder);
    // An empty name ends the command with no message.
    if (archive.isEmpty())
        return;
    const QString dataFile = m_paths.dataFile();
    std::unique_ptr<RestoredCollection> restored;
    {
        // The busy cursor covers only the extraction and check; the question below is asked with
        // the normal cursor.
        const BusyCursor busy;
        CollectionRestore::RemoveLeftovers(dataFile);
        try {
            // Any exception from taking out or checking the archive's collection ends the command
            // here, before the user is asked and before the data file is replaced.
            restored = std::make_unique<RestoredCollection>(archive, dataFile);
        } catch (const std::exception& error) {
            reportFailure(archive, QString::fromUtf8(error.what()));
            return;
        }
    }
    const QString kept = shown(CollectionRestore::KeptPath(dataFile));
    // The RestoreAsk text is filled in order with the archive path, the restored collection's node
    // count and the path where the current collection will be kept; declining leaves everything as
    // it was.
    if (!m_prompter.ask(
            m_owner, ReadTranslation("RestoreTitle"),
            FormatTranslation(ReadTranslation("RestoreAsk"),
                              {shown(archive), QString::number(restored->nodeCount()), kept}),
            Prompter::Icon::Question))
        return;
    bool opened = false;
    const QString failure = replaceAndReopen(*restored, opened);
    // Without a reopened collection the window has nothing to go on with, so collectionLost
    // follows the error box.
    if (!opened) {
        if (!failure.isEmpty())
            reportFailure(archive, failure);
        emit collectionLost();
        return;
    }
    // Opened but with a reason: either Replace failed and the unchanged collection was reopened,
    // or the restored one would not open and the earlier one came back.
    if (!failure.isEmpty()) {
        reportFailure(archive, failure);
        return;
    }
    m_prompter.message(m_owner, ReadTranslation("RestoreTitle"),
                       FormatTranslation(ReadTranslation("RestoreDone"), {shown(archive), kept}),
                       Prompter::Icon::Information);
}

QString RestoreCommand::chooseArchive(const QString& startFolder) {
    // The dialog starts in startFolder only when that is an existing folder, else in the home
    // folder; archives (*.zip) are offered first, all files second.
    return m_prompter.openFileName(m_owner, ReadTranslation("RestoreSel"),
                                   QFileInfo(startFolder).isDir() ? startFolder : QDir::homePath(),
                                   ReadTranslation("flt_Backup") + QStringLiteral(" (*.zip);;") +
                                       ReadTranslation("AllFile") + QStringLiteral(" (*)"));
}

QString RestoreCommand::replaceAndReopen(RestoredCollection& restored, bool& opened) {
    const QString dataFile = m_paths.dataFile();
    // The window lets go of the data file before Replace works on it; by the Steps, its lock stays
    // held.
    m_steps.closeCollection();
    QString failure;
    bool replaced = false;
    {
        const BusyCursor busy;
        try {
            CollectionRestore::Replace(dataFile, restored);
            replaced = true;
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
    }
    // Reopened whether Replace worked or not: after a failed Replace this gives the window its
    // unchanged collection back.
    opened = m_steps.openCollection();
    if (opened || !replaced)
        return failure;
    // Checked as it was, the restored collection should open; when it does not all the same,
    // the one it replaced comes back.
    try {
        // If putting the earlier collection back throws, opened stays false and the caller emits
        // collectionLost.
        CollectionRestore::PutBack(dataFile);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    opened = m_steps.openCollection();
    // The reason is returned even when this second open works, so the caller reports a failure
    // while the window goes on with the earlier collection.
    return ReadTranslation("RestoreNotOpened");
}

void RestoreCommand::reportFailure(const QString& archive, const QString& reason) {
    m_prompter.message(m_owner, ReadTranslation("err_Title"),
                       FormatTranslation(ReadTranslation("RestoreFail"), {shown(archive), reason}),
                       Prompter::Icon::Error);
}
