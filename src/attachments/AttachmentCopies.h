#pragma once

#include <QHash>
#include <QString>
#include <functional>

#include "attachments/AttachmentStore.h"

// The temporary copies through which stored attachments are opened: one folder per attachment
// under the temporary folder, so two files of one name never share a copy. A copy that this
// run wrote or checked and nobody changed since is used again without expanding the stored
// bytes; any other copy (changed by the program that opened it, or left by an earlier run) is
// compared with the stored bytes and written again when it differs. At the end only the
// copies the program made, and the folders it made for them, are removed.
//
// The temporary folder may be one that others can write to as well (a folder under /tmp):
// the folder of an attachment is then one of this user's own that no one else can write to,
// or nothing is written (a folder or a link planted in its place is refused), and a copy is
// written as a new file and moved into place, so a link planted where the copy goes is
// replaced, never followed.
class AttachmentCopies {
public:
    explicit AttachmentCopies(QString folder = QString()) : m_folder(std::move(folder)) {}

    void setFolder(const QString& folder) { m_folder = folder; }
    const QString& folder() const { return m_folder; }

    // Where the attachment's copy lives: the folder, the attachment's number, the file name
    // of its path (a path stored on Windows may use backslashes).
    QString copyPath(AttachmentId id, const QString& sourcePath) const;
    // The copy, holding the stored bytes; bytes() is asked only when the copy must be checked
    // or written. Throws std::runtime_error when it cannot be written.
    QString ensureCopy(AttachmentId id, const QString& sourcePath,
                       const std::function<QByteArray()>& bytes);
    // Removes the copies made, then their folders and the temporary folder when left empty.
    void removeCopies();
    // Removes the attachment's copy, whoever made it, and its folder when left empty (its node
    // got a password: no copy of it may stay in the clear).
    void removeCopy(AttachmentId id, const QString& sourcePath);

    // The file name part of a stored path; a name that would leave its folder becomes
    // "attachment".
    static QString FileNameOf(const QString& sourcePath);

private:
    // The folder of one attachment's copy, opened without following a link, once it is known
    // to be a folder of this user's own that no one else can write to.
    class PrivateFolder {
    public:
        // Makes the folder when it is missing; throws std::runtime_error when it is not such
        // a folder or cannot be made.
        PrivateFolder(const QString& parent, const QString& name);
        ~PrivateFolder();
        PrivateFolder(const PrivateFolder&) = delete;
        PrivateFolder& operator=(const PrivateFolder&) = delete;

        // Whether the regular file name in it holds exactly content; a link, a FIFO or anything
        // else of that name does not.
        bool holds(const QByteArray& name, const QByteArray& content) const;
        // Writes content as the file name, replacing whatever has that name; throws
        // std::runtime_error when it cannot.
        void write(const QByteArray& name, const QByteArray& content) const;

    private:
        QString m_path;
        int m_fd = -1;
    };

    PrivateFolder openCopyFolder(AttachmentId id);

    struct Known {
        qint64 size;
        qint64 modifiedMs;
    };
    bool isUnchanged(const QString& copy) const;
    void remember(const QString& copy);

    QString m_folder;
    QHash<QString, Known> m_copies;  // copies made or checked in this run
    bool m_madeFolder = false;       // the temporary folder did not exist before
};
