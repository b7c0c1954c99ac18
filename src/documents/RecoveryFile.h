#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

#include "documents/BodyCodec.h"

class DataKey;

// The copy of a document's unsaved changes kept beside the collection while it is edited, so
// that a program killed or crashed loses at most the last few seconds of typing. One file: the
// node it belongs to, that node's caption at the time, when it was kept, and the document as a
// compressed document stream. The document of a protected node is kept sealed under the node's
// data key (SealedContent), so the copy holds nothing of it that its password does not open; the
// sealed value's magic tells it from a plain one.
namespace RecoveryFile {

struct Copy {
    qint64 nodeId = 0;  // the row of table Node
    QString caption;
    QDateTime keptAt;   // UTC
    QByteArray stream;  // the document stream; empty while the copy is sealed
    QByteArray sealed;  // a protected node's copy as read, until Unseal opens it
    bool isSealed() const { return !sealed.isEmpty(); }
};

// The recovery file of the collection dataFile: beside it, "data.fnd.recovery".
QString PathFor(const QString& dataFile);

// Replaces the file with copy in one step (the old copy stays whole until the new one is
// complete); only its owner may read it. With a key the document is sealed under it. False,
// with the reason, when it cannot be written.
bool Write(const QString& path, const Copy& copy, QString* error = nullptr,
           const DataKey* key = nullptr);

// The copy kept in the file; nullopt when there is none, or when it cannot be read (then
// *unreadable is set, when given). A document claiming more than expandedLimit bytes (the
// MaxBodyMB setting) cannot be read. A sealed copy is returned sealed (its structure checked).
std::optional<Copy> Read(const QString& path, bool* unreadable = nullptr,
                         qint64 expandedLimit = BodyCodec::kDefaultExpandedLimit);

// Opens a sealed copy with its node's key: afterwards it holds the stream. Throws
// SealedContent::SealError when the key does not open it, BodyError when what it opens is no
// document within expandedLimit.
void Unseal(Copy& copy, const DataKey& key,
            qint64 expandedLimit = BodyCodec::kDefaultExpandedLimit);

}  // namespace RecoveryFile
