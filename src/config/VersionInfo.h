#pragma once

#include <QString>
#include <QtGlobal>

// The eleven 32-bit fields of a fixed version record: signature, structure version, file
// version (most, least significant), product version (most, least significant), flags mask,
// flags, operating system, file type, file subtype.
struct FixedVersionRecord {
    enum Field {
        Signature,
        StrucVersion,
        FileVersionMS,
        FileVersionLS,
        ProductVersionMS,
        ProductVersionLS,
        FlagsMask,
        Flags,
        FileOS,
        FileType,
        FileSubtype,
        FieldCount
    };
    static constexpr quint32 kSignature = 0xFEEF04BDu;

    quint32 fields[FieldCount] = {};

    quint32 major() const { return fields[FileVersionMS] >> 16; }
    quint32 minor() const { return fields[FileVersionMS] & 0xFFFFu; }
    quint32 release() const { return fields[FileVersionLS] >> 16; }
    quint32 build() const { return fields[FileVersionLS] & 0xFFFFu; }
};

struct VersionTexts {
    QString version;  // "Version: 1.23" for 1.2.3
    QString build;    // "Build: 45"
};

// An executable carries its record as a marker: the 8 bytes "FNVERREC" and the eleven fields as
// little-endian 32-bit values. Copies the first marker found in the file into the record; a
// missing or unreadable file, or one without a marker, leaves the record as it was.
void ReadFileVersion(const QString& path, FixedVersionRecord& record);
// The record this program was built with.
FixedVersionRecord OwnVersionRecord();
VersionTexts FormatVersionText(const FixedVersionRecord& record);
// major "." minor, with the release appended directly: "1.54" for 1.5.4.
QString VersionCaptionSuffix(const FixedVersionRecord& record);
