#pragma once

#include <QString>
#include <QTemporaryFile>

// The collection file inside a backup archive, copied out to a temporary file that lives as
// long as this object, so a test can open it as a database.
class ArchivedCollection {
public:
    explicit ArchivedCollection(const QString& archive);

    // False when the archive cannot be read or holds no data.fnd.
    bool isReadable() const { return m_readable; }
    QString path() const { return m_copy.fileName(); }

private:
    QTemporaryFile m_copy;
    bool m_readable = false;
};
