/*
 * Readies the collection file in two steps that callers run in order. lock() takes the file lock,
 * waiting a while for a holder to finish. open() then opens the database, checks it can be written
 * and loads its node table into the window's model. Each failure is shown through the prompter
 * with a translated text and yields null. The lock moves into the OpenCollection only on success,
 * so after a failed open() the caller still holds it.
 */
#include "app/CollectionOpener.h"

#include <exception>

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "store/CollectionDb.h"
#include "store/CollectionLock.h"
#include "store/NodeTable.h"

CollectionOpener::CollectionOpener(const QString& dataFile, Prompter& prompter)
    : m_file(dataFile), m_prompter(prompter) {}

std::unique_ptr<CollectionLock> CollectionOpener::lock() const {
    auto lock = std::make_unique<CollectionLock>(m_file);
    // A folionest-cli command that changes the collection is done within moments: waited for.
    const CollectionLock::Outcome outcome = lock->take(CollectionLock::kWait);
    if (outcome == CollectionLock::Outcome::Taken)
        return lock;
    // Held means another process has the lock; its holder is named in the warning.
    if (outcome == CollectionLock::Outcome::Held) {
        const std::optional<CollectionLock::Holder> holder = lock->holder();
        // When the holder cannot be read, both the name slot and the process id slot of the text
        // get "?".
        const QString unknown = QStringLiteral("?");
        m_prompter.message(nullptr, ReadTranslation(QStringLiteral("err_Title")),
                           FormatTranslation(ReadTranslation(QStringLiteral("DataBaseInUse")),
                                             {m_file, holder ? holder->name() : unknown,
                                              holder ? QString::number(holder->pid) : unknown}),
                           Prompter::Icon::Warning);
    } else {
        // Any outcome other than Taken or Held is reported as damage, with the lock's own failure
        // text.
        reportDamage(lock->failure());
    }
    return nullptr;
}

std::unique_ptr<OpenCollection> CollectionOpener::open(
    std::unique_ptr<CollectionLock>& lock, const OpenCollection::WindowParts& window) const {
    // Declared outside the try so the parts outlive it; if a step throws, whatever was already
    // made is destroyed on return and the lock is not touched.
    std::unique_ptr<CollectionDb> db;
    std::unique_ptr<NodeTable> rows;
    try {
        db = std::make_unique<CollectionDb>(m_file);
        // Runs before the table is loaded, so a file that cannot be written is refused without
        // loading the tree.
        CollectionDb::RequireWritable(m_file);
        rows = std::make_unique<NodeTable>(*db, window.model);
        // A damaged table fails here, before anything is shown.
        rows->load();
    } catch (const std::exception& e) {
        reportDamage(QString::fromUtf8(e.what()));
        return nullptr;
    }
    // Only here does the lock leave the caller's pointer, which is null from then on.
    return std::make_unique<OpenCollection>(std::move(lock), std::move(db), std::move(rows),
                                            window);
}

void CollectionOpener::reportDamage(const QString& why) const {
    m_prompter.message(
        nullptr, ReadTranslation(QStringLiteral("err_Title")),
        FormatTranslation(ReadTranslation(QStringLiteral("DataBaseDamaged")), {m_file, why}),
        Prompter::Icon::Error);
}
