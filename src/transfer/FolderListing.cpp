/*
 * Lists one folder through the system calls, so that entries whose names are not valid UTF-8 are
 * seen at all. Read splits the entries into decodable names and undecodable ones, whose shown form
 * ShownName builds.
 */
#include "transfer/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <memory>

FolderListing FolderListing::Read(const QString& folder) {
    FolderListing listing;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(QFile::encodeName(folder).constData()),
                                                  &::closedir);
    if (!dir) {
        listing.error = qt_error_string(errno);
        return listing;
    }
    listing.listed = true;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        const QString name = QFile::decodeName(raw);
        // Kept as a name only when decoding and encoding again gives back the very same bytes.
        if (QFile::encodeName(name) == raw) {
            listing.names << name;
            continue;
        }
        // Flag 0 follows links, so a link to a folder counts as a folder; a failed stat counts as
        // a file.
        struct stat status {};
        const bool isFolder = ::fstatat(::dirfd(dir.get()), entry->d_name, &status, 0) == 0 &&
                              S_ISDIR(status.st_mode);
        listing.undecodable.push_back({ShownName(raw), name, isFolder});
    }
    return listing;
}

QString FolderListing::ShownName(const QByteArray& name) {
    QString shown;
    for (qsizetype at = 0; at < name.size();) {
        // The shortest run from here that is one whole UTF-8 character, if any.
        qsizetype length = 1;
        // E.g. "a\xffb" at index 1: neither "\xff" nor "\xffb" round-trips and length 3 runs past
        // the end, so the byte is written as \xff and the walk moves on by one.
        for (; length <= 4 && at + length <= name.size(); ++length) {
            const QByteArray piece = name.mid(at, length);
            if (QString::fromUtf8(piece).toUtf8() == piece)
                break;
        }
        if (length <= 4 && at + length <= name.size()) {
            shown += QString::fromUtf8(name.mid(at, length));
            at += length;
        } else {
            shown += QStringLiteral("\\x") +
                     QString::number(quint8(name[at]), 16).rightJustified(2, u'0');
            ++at;
        }
    }
    return shown;
}
