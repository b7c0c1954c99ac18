#pragma once

#include <QFileDevice>
#include <QString>

// Makes a folder read-only for as long as it lives: no entry can be made, renamed or removed in
// it. For root, whom permissions do not stop, the file system's immutable attribute is set too.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False when a file can still be made in the folder (root on a file system without the
    // attribute): the test has nothing to show then.
    bool holds() const;

private:
    QString m_path;
    QFileDevice::Permissions m_permissions;
    bool m_immutable = false;
};
