#pragma once

#include <QString>
#include <stdexcept>

class RestoredCollection;

// A restore that could not be done; the message names the archive. The collection is as it was.
class RestoreError : public std::runtime_error {
public:
    RestoreError(const QString& archive, const QString& reason)
        : std::runtime_error(QStringLiteral("The collection could not be restored from %1: %2; "
                                            "the collection is unchanged")
                                 .arg(archive, reason)
                                 .toStdString()),
          m_archive(archive),
          m_reason(reason) {}

    const QString& archive() const { return m_archive; }
    const QString& reason() const { return m_reason; }

private:
    QString m_archive;
    QString m_reason;
};

// Puts the collection of a backup archive in the place of the collection file. The current
// collection is kept beside it first as data.fnd.before-restore (one name: a later restore
// replaces it), then the checked collection takes the file's name in one step, so every reader
// sees either the whole old collection or the whole restored one. Whoever calls holds the
// collection's lock (data.fnd.lock) and has closed its own connections to the file.
class CollectionRestore {
public:
    static QString KeptPath(const QString& dataFile) {
        return dataFile + QStringLiteral(".before-restore");
    }

    // Throws std::runtime_error with the reason; the collection file is then as it was.
    static void Replace(const QString& dataFile, RestoredCollection& restored);
    // Puts the kept collection back in the collection's place (after the restored one could not
    // be opened); it stays kept as well. Throws std::runtime_error with the reason.
    static void PutBack(const QString& dataFile);
    // Removes what restores that were killed left beside the collection file.
    static void RemoveLeftovers(const QString& dataFile);
};
