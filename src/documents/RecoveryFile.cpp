/*
 * Keeps one recovery copy per collection. The file is the raw magic, then a QDataStream of the
 * node id, caption, UTC time and body. The body is a compressed document stream, or that stream
 * sealed under the node's key. Read checks everything it can without a key and leaves a sealed
 * body for Unseal.
 */
#include "documents/RecoveryFile.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "documents/BodyCodec.h"
#include "documents/SealedContent.h"

namespace {

// Written as raw bytes before the QDataStream, and compared byte for byte by Read.
const QByteArray kMagic = QByteArrayLiteral("FNRECOV1");
constexpr int kCompressLevel = 1;  // written every few seconds while typing: fast beats small

}  // namespace

namespace RecoveryFile {

QString PathFor(const QString& dataFile) {
    return dataFile + QStringLiteral(".recovery");
}

bool Write(const QString& path, const Copy& copy, QString* error, const DataKey* key) {
    // QSaveFile writes to a temporary file and only replaces path on commit, so a failure before
    // commit leaves the previous copy in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Set before any content is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(kMagic);
    QDataStream out(&file);
    // Read sets the same version; the two must change together or old files decode wrongly.
    out.setVersion(QDataStream::Qt_6_4);
    // Compressed before sealing, so Unseal must unseal first and decompress second.
    const QByteArray body = BodyCodec::CompressStream(copy.stream, kCompressLevel);
    out << qint64(copy.nodeId) << copy.caption << copy.keptAt.toUTC()
        << (key ? SealedContent::Seal(body, *key) : body);
    if (out.status() != QDataStream::Ok || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<Copy> Read(const QString& path, bool* unreadable, qint64 expandedLimit) {
    if (unreadable)
        *unreadable = false;
    const QFileInfo info(path);
    // A dangling symlink does not exist but is a symlink: it goes on, fails isFile, and is
    // reported unreadable rather than absent.
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    const auto refuse = [unreadable]() -> std::optional<Copy> {
        if (unreadable)
            *unreadable = true;
        return std::nullopt;
    };
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly) || file.read(kMagic.size()) != kMagic)
        return refuse();
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    qint64 nodeId = 0;
    Copy copy;
    QByteArray body;
    in >> nodeId >> copy.caption >> copy.keptAt >> body;
    // Trailing bytes after the body, or a negative node id, also make the file unreadable.
    if (in.status() != QDataStream::Ok || !in.atEnd() || nodeId < 0)
        return refuse();
    try {
        if (SealedContent::LooksSealed(body)) {
            // Only the header and total size are checked here; decompression waits for Unseal,
            // since the key is not known yet.
            SealedContent::CheckStructure(body.left(SealedContent::kHeaderBytes), body.size());
            copy.sealed = body;
        } else {
            copy.stream = BodyCodec::DecompressStream(body, expandedLimit);
        }
    } catch (const std::exception&) {
        return refuse();
    }
    copy.nodeId = nodeId;
    return copy;
}

void Unseal(Copy& copy, const DataKey& key, qint64 expandedLimit) {
    // If unsealing or decompression throws, stream is not assigned and sealed is kept, so the copy
    // stays sealed.
    copy.stream =
        BodyCodec::DecompressStream(SealedContent::Unseal(copy.sealed, key), expandedLimit);
    copy.sealed.clear();
}

}  // namespace RecoveryFile
