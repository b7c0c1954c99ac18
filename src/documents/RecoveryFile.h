#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

#include "documents/BodyCodec.h"

// The copy of a document's unsaved changes kept beside the collection while it is edited, so
// that a program killed or crashed loses at most the last few seconds of typing. One file: the
// node it belongs to, that node's caption at the time, when it was kept, and the document as a
// compressed document stream.
namespace RecoveryFile {

struct Copy {
    qint64 nodeId = 0;  // the row of table Node
    QString caption;
    QDateTime keptAt;   // UTC
    QByteArray stream;  // the document stream
};

// The recovery file of the collection dataFile: beside it, "data.fnd.recovery".
QString PathFor(const QString& dataFile);

// Replaces the file with copy in one step (the old copy stays whole until the new one is
// complete); only its owner may read it. False, with the reason, when it cannot be written.
bool Write(const QString& path, const Copy& copy, QString* error = nullptr);

// The copy kept in the file; nullopt when there is none, or when it cannot be read (then
// *unreadable is set, when given). A document claiming more than expandedLimit bytes (the
// MaxBodyMB setting) cannot be read.
std::optional<Copy> Read(const QString& path, bool* unreadable = nullptr,
                         qint64 expandedLimit = BodyCodec::kDefaultExpandedLimit);

}  // namespace RecoveryFile
