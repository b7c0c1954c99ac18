#include "maintenance/CollectionSnapshot.h"

#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <memory>
#include <stdexcept>

#include "store/DbError.h"
#include "store/SqliteDb.h"

namespace {

// 1 MiB at the usual page size per step: progress often enough, no measurable overhead.
constexpr int kPagesPerStep = 256;
// How long a lock held by another connection may keep the snapshot waiting.
constexpr int kLockedLimitMs = 10000;
constexpr int kLockedSleepMs = 20;

std::runtime_error failure(const QString& reason) {
    return std::runtime_error(reason.toStdString());
}

bool isLockedOut(int rc) {
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

}  // namespace

CollectionSnapshot::CollectionSnapshot(const QString& dataFile, const Progress& progress)
    : m_dir(QDir::temp().filePath(QStringLiteral("folionest-backup-XXXXXX"))) {
    if (!m_dir.isValid())
        throw failure(QStringLiteral("no room for a temporary copy of the collection (%1)")
                          .arg(m_dir.errorString()));
    if (!QFileInfo(dataFile).isFile())
        throw failure(QStringLiteral("there is no collection file %1")
                          .arg(QDir::toNativeSeparators(dataFile)));
    m_path = m_dir.filePath(QStringLiteral("data.fnd"));
    try {
        SqliteDb source(dataFile, SqliteDb::Mode::ReadOnly);
        SqliteDb target(m_path, SqliteDb::Mode::Create);
        // The copy is thrown away on any failure, so it needs neither journal nor syncing.
        target.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
        BeginRead(source);
        copy(source, target, progress);
        source.exec("COMMIT");
        Check(target);
    } catch (const DbError& e) {
        throw failure(QStringLiteral("the collection could not be copied (%1)")
                          .arg(QString::fromUtf8(e.what())));
    }
}

// One read transaction for the whole copy: no writer can commit in between, so every page comes
// from the same state of the collection and the copy never has to start over.
void CollectionSnapshot::BeginRead(SqliteDb& source) {
    sqlite3_busy_timeout(source.handle(), kLockedLimitMs);
    source.exec("BEGIN; SELECT count(*) FROM sqlite_master;");
}

void CollectionSnapshot::copy(SqliteDb& source, SqliteDb& target, const Progress& progress) {
    // Finished on every way out, also when progress throws: an unfinished backup keeps both
    // connections from closing.
    const std::unique_ptr<sqlite3_backup, int (*)(sqlite3_backup*)> backup(
        sqlite3_backup_init(target.handle(), "main", source.handle(), "main"),
        sqlite3_backup_finish);
    if (!backup)
        throw DbError(sqlite3_errmsg(target.handle()), sqlite3_errcode(target.handle()));
    QElapsedTimer lockedFor;
    lockedFor.start();
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK || isLockedOut(rc)) {
        rc = sqlite3_backup_step(backup.get(), kPagesPerStep);
        if (isLockedOut(rc)) {
            if (lockedFor.hasExpired(kLockedLimitMs))
                break;
            sqlite3_sleep(kLockedSleepMs);
            continue;
        }
        lockedFor.restart();
        const int pages = sqlite3_backup_pagecount(backup.get());
        if (progress && pages > 0)
            progress(1.0 - double(sqlite3_backup_remaining(backup.get())) / pages);
    }
    if (rc != SQLITE_DONE)
        throw DbError(sqlite3_errstr(rc), rc);
}

void CollectionSnapshot::Check(SqliteDb& target) {
    Statement result = target.prepare("PRAGMA integrity_check");
    if (!result.step())
        throw failure(QStringLiteral("the engine's check of the copy gave no answer"));
    const QString first = result.columnText(0);
    if (first != QLatin1String("ok"))
        throw failure(QStringLiteral("the collection is damaged (%1)").arg(first));
}
