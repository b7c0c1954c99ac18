/*
 * Writes a copy chosen by the user through QSaveFile, which writes to a temporary file and
 * replaces the target only on commit. The helpers turn a failed open, write or commit into a
 * runtime_error that names the file and gives the reason.
 */
#include "attachments/AttachmentSaveCopy.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <stdexcept>

#include "config/RegularFile.h"

namespace {

constexpr qint64 kChunkBytes = 1 << 20;

std::runtime_error failure(const QString& path, const QString& reason) {
    return std::runtime_error(
        QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason).toStdString());
}

QSaveFile& openTarget(QSaveFile& file) {
    if (!file.open(QIODevice::WriteOnly))
        throw failure(file.fileName(), file.errorString());
    return file;
}

void put(QSaveFile& file, const char* data, qint64 size) {
    if (file.write(data, size) != size)
        throw failure(file.fileName(), file.errorString());
}

void finish(QSaveFile& file) {
    if (!file.commit())
        throw failure(file.fileName(), file.errorString());
}

}  // namespace

void AttachmentSaveCopy::WriteBytes(const QString& target, const QByteArray& bytes) {
    QSaveFile file(target);
    put(openTarget(file), bytes.constData(), bytes.size());
    finish(file);
}

void AttachmentSaveCopy::CopyFile(const QString& source, const QString& target) {
    QFile input;
    QString problem;
    if (!RegularFile::Open(source, input, &problem))
        throw failure(source, problem);
    QSaveFile file(target);
    openTarget(file);
    // In pieces: a linked file may be far larger than memory should hold.
    QByteArray chunk;
    while (!(chunk = input.read(kChunkBytes)).isEmpty()) put(file, chunk.constData(), chunk.size());
    // An empty read ends the loop at end of file and also on an error, so the error is checked
    // here; throwing before finish leaves the save uncommitted, and QSaveFile then discards its
    // temporary file.
    if (input.error() != QFileDevice::NoError)
        throw failure(source, input.errorString());
    finish(file);
}
