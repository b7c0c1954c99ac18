#include "config/VersionInfo.h"

#include "config/BuildVersion.h"

#include <QByteArray>
#include <QFile>
#include <array>

namespace {

constexpr int kMagicSize = 8;
constexpr int kMarkerSize = kMagicSize + FixedVersionRecord::FieldCount * 4;
constexpr qint64 kChunkSize = 64 * 1024;

using Marker = std::array<unsigned char, kMarkerSize>;

constexpr void putField(Marker& marker, int field, quint32 value) {
    for (int i = 0; i < 4; ++i)
        marker[kMagicSize + field * 4 + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Built by the compiler, so the magic appears in the executable only here, right before the
// record: a reader of the executable cannot mistake another copy of the magic for the marker.
constexpr Marker makeMarker() {
    Marker marker{'F', 'N', 'V', 'E', 'R', 'R', 'E', 'C'};
    constexpr quint32 ms = (FOLIONEST_VERSION_MAJOR << 16) | FOLIONEST_VERSION_MINOR;
    constexpr quint32 ls = (FOLIONEST_VERSION_RELEASE << 16) | FOLIONEST_VERSION_BUILD;
    putField(marker, FixedVersionRecord::Signature, FixedVersionRecord::kSignature);
    putField(marker, FixedVersionRecord::FileVersionMS, ms);
    putField(marker, FixedVersionRecord::FileVersionLS, ls);
    putField(marker, FixedVersionRecord::ProductVersionMS, ms);
    putField(marker, FixedVersionRecord::ProductVersionLS, ls);
    return marker;
}

// "used": kept in the object file even though reads of it are folded away.
alignas(4) __attribute__((used)) const Marker kVersionMarker = makeMarker();

quint32 fieldAt(const char* record, int field) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(record) + field * 4;
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 |
           quint32(bytes[3]) << 24;
}

FixedVersionRecord decode(const char* record) {
    FixedVersionRecord result;
    for (int field = 0; field < FixedVersionRecord::FieldCount; ++field)
        result.fields[field] = fieldAt(record, field);
    return result;
}

// Looks for a whole marker, one whose record carries the signature, in the buffer. Returns true
// with the record when one is found; else drops what can no longer start a marker, keeping a
// partial one for the next chunk.
bool takeMarker(QByteArray& buffer, const QByteArray& magic, FixedVersionRecord* record) {
    qsizetype at = buffer.indexOf(magic);
    while (at >= 0 && buffer.size() - at >= kMarkerSize) {
        const char* fields = buffer.constData() + at + kMagicSize;
        if (fieldAt(fields, FixedVersionRecord::Signature) == FixedVersionRecord::kSignature) {
            *record = decode(fields);
            return true;
        }
        at = buffer.indexOf(magic, at + 1);
    }
    buffer.remove(0, at >= 0 ? at : qMax<qsizetype>(0, buffer.size() - (kMagicSize - 1)));
    return false;
}

QByteArray markerMagic() {
    return QByteArray(reinterpret_cast<const char*>(kVersionMarker.data()), kMagicSize);
}

}  // namespace

void ReadFileVersion(const QString& path, FixedVersionRecord& record) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray magic = markerMagic();
    QByteArray buffer;
    FixedVersionRecord found;
    while (!takeMarker(buffer, magic, &found)) {
        const QByteArray chunk = file.read(kChunkSize);
        if (chunk.isEmpty())
            return;  // end of file or read error: no marker
        buffer += chunk;
    }
    record = found;
}

FixedVersionRecord OwnVersionRecord() {
    return decode(reinterpret_cast<const char*>(kVersionMarker.data()) + kMagicSize);
}

VersionTexts FormatVersionText(const FixedVersionRecord& record) {
    return {QStringLiteral("Version: ") + VersionCaptionSuffix(record),
            QStringLiteral("Build: ") + QString::number(record.build())};
}

QString VersionCaptionSuffix(const FixedVersionRecord& record) {
    return QString::number(record.major()) + QLatin1Char('.') + QString::number(record.minor()) +
           QString::number(record.release());
}
