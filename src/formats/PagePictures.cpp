/*
 * Places the pictures of one exported page and returns the address the page uses for each. A
 * PagePictures from InsidePage has an empty folder, so place base64-encodes the bytes into a data:
 * address and touches no file. One from BesidePage holds a folder path: place makes that folder
 * once through makeFolder, then walks numbered names from m_next and asks tryName to create each
 * name exclusively. A name whose file already holds the same bytes is reused, and any other taken
 * name is passed by. m_next persists between calls, so each picture starts after the last number
 * used.
 */
#include "formats/PagePictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

constexpr char kPicturePrefix[] = "bullet";

QString shown(const QString& path) {
    // Error messages show the path in the platform's separators, such as backslashes on Windows.
    return QDir::toNativeSeparators(path);
}

// Sets error only when a pointer is given, and returns false so that callers can return its result
// directly.
bool fail(QString* error, const QString& path, const QString& reason) {
    if (error)
        *error = QStringLiteral("cannot write %1: %2").arg(shown(path), reason);
    return false;
}

QString mediaTypeOf(const QString& extension) {
    // Only "jpg" is renamed: "png" gives "image/png", "gif" gives "image/gif", and any other
    // extension is passed through unchanged.
    return extension == QLatin1String("jpg") ? QStringLiteral("image/jpeg")
                                             : QStringLiteral("image/") + extension;
}

// A plain file (not a link) that holds exactly these bytes.
bool holdsExactly(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    // A link is refused even when its target holds the same bytes, so a reused name never points
    // somewhere else; a size mismatch rules the file out without reading it.
    if (info.isSymLink() || !info.isFile() || info.size() != bytes.size())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

}  // namespace

PagePictures PagePictures::BesidePage(const QString& pagePath) {
    const QFileInfo page(pagePath);
    // "C:/docs/Minutes.htm" gives "C:/docs/Minutes_files"; completeBaseName drops only the last
    // suffix, so "a.b.htm" gives "a.b_files".
    return PagePictures(
        page.absoluteDir().filePath(page.completeBaseName() + QStringLiteral("_files")));
}

PagePictures PagePictures::InsidePage() {
    return PagePictures(QString());
}

PagePictures::PagePictures(const QString& folder) : m_folder(folder) {}

bool PagePictures::place(const QByteArray& bytes, const QString& extension, QString& address,
                         QString* error) {
    // An empty folder means InsidePage.
    if (m_folder.isEmpty()) {
        address = QStringLiteral("data:%1;base64,%2")
                      .arg(mediaTypeOf(extension), QString::fromLatin1(bytes.toBase64()));
        return true;
    }
    // When the folder cannot be made, no name is tried.
    if (!makeFolder(error))
        return false;
    // The page names its folder relative to itself, as an address: blanks, '#', '%' and the
    // like are percent-encoded so a browser finds the folder.
    const QString folderAddress =
        QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(m_folder).fileName()));
    // Only Written, Reused or Failed leave the loop; on Taken the switch breaks and the for's
    // increment moves on, so with bullet1.png held by another file, bullet2.png is written, the
    // address is "Minutes_files/bullet2.png" and m_next becomes 3.
    for (;; ++m_next) {
        const QString name =
            QStringLiteral("%1%2.%3").arg(QLatin1String(kPicturePrefix)).arg(m_next).arg(extension);
        switch (tryName(QDir(m_folder).filePath(name), bytes, error)) {
            case Candidate::Written:
            case Candidate::Reused:
                // The return skips the for's increment, so the next picture is advanced past the
                // name used here.
                ++m_next;
                address = folderAddress + QLatin1Char('/') + name;
                return true;
            case Candidate::Taken:
                break;
            case Candidate::Failed:
                return false;
        }
    }
}

bool PagePictures::makeFolder(QString* error) {
    // Only success is remembered, so a failed attempt is tried again by the next picture.
    if (m_folderMade)
        return true;
    const QFileInfo folder(m_folder);
    if (folder.exists() && !folder.isDir())
        return fail(error, m_folder, QStringLiteral("a file of that name is in the way"));
    // mkdir makes only the last level, so the folder holding the page must already exist.
    if (!folder.exists() && !QDir().mkdir(m_folder))
        return fail(error, m_folder, QStringLiteral("the folder cannot be made"));
    m_folderMade = true;
    return true;
}

PagePictures::Candidate PagePictures::tryName(const QString& path, const QByteArray& bytes,
                                              QString* error) const {
    QFile file(path);
    // Made new or not at all: whatever has the name (a file, a link, a link to nothing) stays.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const QFileInfo taken(path);
        // With nothing at the name, the open failed for another reason, such as permission or a
        // bad path; isSymLink catches a link to nothing, which exists() reports as absent.
        if (!taken.exists() && !taken.isSymLink()) {
            fail(error, path, file.errorString());
            return Candidate::Failed;
        }
        return holdsExactly(path, bytes) ? Candidate::Reused : Candidate::Taken;
    }
    // A short write, a failed flush or an error reported on close all count as a failure.
    if (file.write(bytes) == bytes.size() && file.flush()) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return Candidate::Written;
    }
    fail(error, path, file.errorString());
    // NewOnly guarantees that this call created the file, so removing it never deletes a file that
    // was already there.
    file.remove();  // made by this export, and incomplete
    return Candidate::Failed;
}
