/*
 * Gives a file a second name in the same folder, so that name shows the whole file or nothing.
 * Replace and CreateNew first try a hard link. Otherwise they fall back on WriteTemporaryCopy,
 * which writes and syncs a full copy under the target's name plus six random characters. Replace
 * then renames that copy onto the target, while CreateNew links it so an existing name is never
 * overwritten. SyncFolder and SyncFile only fsync.
 */
#include "maintenance/FileCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

std::runtime_error failure(const QString& reason) {
    return std::runtime_error(reason.toStdString());
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString shownName(const QString& path) {
    return QFileInfo(path).fileName();
}

}  // namespace

void FileCopy::Replace(const QString& source, const QString& target) {
    const QByteArray targetName = QFile::encodeName(target);
    // The link takes a temporary name first: rename then replaces the target in one step.
    QTemporaryFile slot(target + QStringLiteral(".XXXXXX"));
    if (!slot.open())
        throw failure(
            QStringLiteral("%1 cannot be made (%2)").arg(shownName(target), slot.errorString()));
    const QString slotPath = slot.fileName();
    slot.close();
    // The temporary file only reserved a unique name; it is removed because link() will not take a
    // name that exists.
    QFile::remove(slotPath);
    QString made = slotPath;
    // Any link failure, such as a file system without hard links, falls back on a full synced
    // copy.
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(slotPath).constData()) != 0)
        made = WriteTemporaryCopy(source, target);
    if (::rename(QFile::encodeName(made).constData(), targetName.constData()) != 0) {
        // errno is saved before QFile::remove can change it. Whatever was made under the temporary
        // name is removed, and source is untouched.
        const int error = errno;
        QFile::remove(made);
        throw failure(
            QStringLiteral("%1 cannot be made (%2)").arg(shownName(target), systemError(error)));
    }
}

bool FileCopy::CreateNew(const QString& source, const QString& target) {
    const QByteArray targetName = QFile::encodeName(target);
    if (::link(QFile::encodeName(source).constData(), targetName.constData()) == 0)
        return true;
    // EEXIST here means the target is taken: the result is false, and nothing has been copied.
    if (errno == EEXIST)
        return false;
    const QString copy = WriteTemporaryCopy(source, target);
    // link() never replaces: of two backups that chose the same name, one takes another.
    const bool made = ::link(QFile::encodeName(copy).constData(), targetName.constData()) == 0;
    const int error = errno;
    // The temporary copy goes either way: after a successful link the target name holds the same
    // bytes.
    QFile::remove(copy);
    if (made)
        return true;
    if (error == EEXIST)
        return false;
    throw failure(
        QStringLiteral("%1 cannot be made (%2)").arg(shownName(target), systemError(error)));
}

QString FileCopy::WriteTemporaryCopy(const QString& source, const QString& target) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        throw failure(
            QStringLiteral("%1 cannot be read (%2)").arg(shownName(source), input.errorString()));
    QTemporaryFile output(target + QStringLiteral(".XXXXXX"));
    if (!output.open())
        throw failure(
            QStringLiteral("%1 cannot be made (%2)").arg(shownName(target), output.errorString()));
    constexpr qint64 kChunk = 1 << 20;
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(kChunk);
        // An empty read counts as a failure only when the device reports an error.
        if (chunk.isEmpty() && input.error() != QFileDevice::NoError)
            throw failure(QStringLiteral("%1 cannot be read (%2)")
                              .arg(shownName(source), input.errorString()));
        if (output.write(chunk) != chunk.size())
            throw failure(QStringLiteral("%1 cannot be written (%2)")
                              .arg(shownName(target), output.errorString()));
    }
    // Flushed and synced before the caller can show the copy by a rename or link.
    if (!output.flush() || ::fsync(output.handle()) != 0)
        throw failure(
            QStringLiteral("%1 cannot be written (%2)").arg(shownName(target), systemError(errno)));
    output.setPermissions(input.permissions());
    // Until here, auto-removal deletes a partial copy on any throw; from now on the caller renames
    // or removes the file.
    output.setAutoRemove(false);
    return output.fileName();
}

void FileCopy::SyncFolder(const QString& folder) {
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    // Failures to open or fsync are ignored here; nothing is reported.
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
}

bool FileCopy::SyncFile(const QString& path) {
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (handle < 0)
        return false;
    const bool synced = ::fsync(handle) == 0;
    ::close(handle);
    return synced;
}
