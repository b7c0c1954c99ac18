/*
 * Fills a fresh QTemporaryDir as a program folder, which disappears with the object along with
 * everything in it. Depending on the content bits, it copies the language .ini files from the
 * source tree into Language and creates an empty collection at the data file that AppPaths names
 * for the folder. The helpers read and write files by paths relative to the folder.
 */
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "store/CollectionDb.h"
#include "store/SqliteDb.h"

TempProgramFolder::TempProgramFolder(int content) {
    QDir root(m_dir.path());
    // Each part is made only when its bit is set; Everything is 3, so both parts are made.
    if (content & WithLanguages) {
        root.mkpath(QStringLiteral("Language"));
        // The packs are read from the source tree path the FOLIONEST_SOURCE_DIR macro gives, and
        // only *.ini files are copied.
        const QDir source(QStringLiteral(FOLIONEST_SOURCE_DIR "/Language"));
        for (const QString& name : source.entryList({QStringLiteral("*.ini")}, QDir::Files))
            QFile::copy(source.filePath(name), root.filePath(QStringLiteral("Language/") + name));
    }
    if (content & WithCollection) {
        root.mkpath(QStringLiteral("data"));
        CollectionDb::CreateEmpty(paths().dataFile());
    }
}

void TempProgramFolder::writeFile(const QString& relative, const QByteArray& bytes) const {
    const QString target = m_dir.filePath(relative);
    // The parent folders of the target are made first, so a nested relative path can be written.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    // A file that cannot be opened is simply not written; unlike WriteTestFile, the test does not
    // fail here.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray TempProgramFolder::readFile(const QString& relative) const {
    QFile file(m_dir.filePath(relative));
    // A missing or unreadable file reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void InsertRowWithId(const QString& dataFile, NodeId id, NodeId pid, const QString& caption) {
    // Opens the data file read-write for this one insert, with caller-chosen ID and PID, so a test
    // controls the parent links that a loader will see.
    SqliteDb db(dataFile, SqliteDb::Mode::ReadWrite);
    db.prepare("INSERT INTO Node (ID, PID, Caption) VALUES (?1, ?2, ?3)")
        .bind(1, id)
        .bind(2, pid)
        .bind(3, caption)
        .run();
}
