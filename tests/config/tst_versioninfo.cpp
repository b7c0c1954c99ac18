/*
 * Checks that ReadFileVersion finds a version record embedded anywhere in a file, that the test
 * executable itself carries the record built from the version macros, and how FormatVersionText
 * and VersionCaptionSuffix turn a record into text. The helpers build the expected record and,
 * separately, the byte form it takes inside a file. A data row can then hide that marker among
 * other bytes, split it across a 64 KiB offset or cut it short. Each read starts from a record
 * filled with a fixed pattern, so a row that expects no match proves the reader wrote nothing.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "config/BuildVersion.h"
#include "config/VersionInfo.h"

namespace {

// Packs two 16-bit parts into each word, high part first: major 1 and minor 5 give 0x00010005.
// File and product versions get the same values.
FixedVersionRecord recordOf(quint32 major, quint32 minor, quint32 release, quint32 build) {
    FixedVersionRecord record;
    record.fields[FixedVersionRecord::Signature] = 0xFEEF04BDu;
    record.fields[FixedVersionRecord::FileVersionMS] = major << 16 | minor;
    record.fields[FixedVersionRecord::FileVersionLS] = release << 16 | build;
    record.fields[FixedVersionRecord::ProductVersionMS] = major << 16 | minor;
    record.fields[FixedVersionRecord::ProductVersionLS] = release << 16 | build;
    return record;
}

// Lowest byte first: 0x0A0B0C0D yields the bytes 0D 0C 0B 0A.
QByteArray littleEndian(quint32 value) {
    QByteArray bytes;
    for (int i = 0; i < 4; ++i) bytes.append(char(value >> (8 * i)));
    return bytes;
}

// The marker as an executable carries it, written here independently of the reader.
QByteArray marker(const FixedVersionRecord& record) {
    QByteArray bytes("FNVERREC");
    for (quint32 field : record.fields) bytes += littleEndian(field);
    return bytes;
}

QList<quint32> fieldsOf(const FixedVersionRecord& record) {
    return QList<quint32>(std::begin(record.fields), std::end(record.fields));
}

// The pattern differs from every field of the records built here, so any field the reader writes
// shows up in the comparison.
FixedVersionRecord untouched() {
    FixedVersionRecord record;
    std::fill(std::begin(record.fields), std::end(record.fields), 0x5A5A5A5Au);
    return record;
}

}  // namespace

Q_DECLARE_METATYPE(FixedVersionRecord)

class TestVersionInfo : public QObject {
    Q_OBJECT

private slots:
    void readFileVersion_data();
    void readFileVersion();
    void readFileVersionOfMissingFileLeavesRecord();
    void ownExecutableCarriesItsRecord();
    void formatVersionText_data();
    void formatVersionText();
};

void TestVersionInfo::readFileVersion_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<FixedVersionRecord>("expected");

    FixedVersionRecord v1 = recordOf(1, 5, 4, 97);
    v1.fields[FixedVersionRecord::StrucVersion] = 0x10000;
    v1.fields[FixedVersionRecord::FlagsMask] = 0x3F;
    v1.fields[FixedVersionRecord::FileOS] = 0x40004;
    v1.fields[FixedVersionRecord::FileType] = 1;
    v1.fields[FixedVersionRecord::FileSubtype] = 7;
    const FixedVersionRecord v2 = recordOf(2, 0, 10, 3);
    const QByteArray padding(100, '\x7f');

    QTest::newRow("1.5.4.97 amid other bytes") << padding + marker(v1) + padding << v1;
    QTest::newRow("2.0.10.3 at the start") << marker(v2) << v2;
    // Of two markers, the earlier one wins.
    QTest::newRow("first of two markers") << marker(v2) + marker(v1) << v2;
    // Zero bytes follow the magic where a signature belongs, so the reader must drop that match
    // and go on to the real marker behind it.
    QTest::newRow("magic without signature is skipped")
        << QByteArray("FNVERREC") + QByteArray(44, '\0') + marker(v1) << v1;
    // The 8-byte magic starts 4 bytes before offset 65536, so its halves lie on either side of
    // that offset.
    QTest::newRow("magic split over a 64 KiB boundary")
        << QByteArray(65536 - 4, 'x') + marker(v1) << v1;
    // The magic ends 12 bytes before offset 65536, so the field words straddle it.
    QTest::newRow("fields split over a 64 KiB boundary")
        << QByteArray(65536 - 20, 'x') + marker(v2) << v2;
    QTest::newRow("no marker") << QByteArray(70000, 'x') << untouched();
    QTest::newRow("empty file") << QByteArray("") << untouched();
    // One byte short of a full marker: the reader must leave the record as it was rather than fill
    // part of it.
    QTest::newRow("truncated marker") << padding + marker(v1).chopped(1) << untouched();
}

void TestVersionInfo::readFileVersion() {
    QFETCH(QByteArray, bytes);
    QFETCH(FixedVersionRecord, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("program");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    FixedVersionRecord record = untouched();
    ReadFileVersion(path, record);
    QCOMPARE(fieldsOf(record), fieldsOf(expected));
}

void TestVersionInfo::readFileVersionOfMissingFileLeavesRecord() {
    QTemporaryDir dir;
    FixedVersionRecord record = untouched();
    ReadFileVersion(dir.filePath("missing"), record);
    QCOMPARE(fieldsOf(record), fieldsOf(untouched()));
    // A folder path cannot be read as a file either, and the record must stay the same.
    ReadFileVersion(dir.path(), record);
    QCOMPARE(fieldsOf(record), fieldsOf(untouched()));
}

void TestVersionInfo::ownExecutableCarriesItsRecord() {
    const FixedVersionRecord expected =
        recordOf(FOLIONEST_VERSION_MAJOR, FOLIONEST_VERSION_MINOR, FOLIONEST_VERSION_RELEASE,
                 FOLIONEST_VERSION_BUILD);
    // OwnVersionRecord needs no file. The second check reads the running binary from disk, which
    // passes only if the build put the marker into it.
    QCOMPARE(fieldsOf(OwnVersionRecord()), fieldsOf(expected));
    FixedVersionRecord read = untouched();
    ReadFileVersion(QCoreApplication::applicationFilePath(), read);
    QCOMPARE(fieldsOf(read), fieldsOf(expected));
}

void TestVersionInfo::formatVersionText_data() {
    QTest::addColumn<FixedVersionRecord>("record");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("caption");
    QTest::newRow("1.2.3.45") << recordOf(1, 2, 3, 45) << "Version: 1.23"
                              << "Build: 45"
                              << "1.23";
    QTest::newRow("1.5.4.97") << recordOf(1, 5, 4, 97) << "Version: 1.54"
                              << "Build: 97"
                              << "1.54";
    QTest::newRow("2.0.10.3") << recordOf(2, 0, 10, 3) << "Version: 2.010"
                              << "Build: 3"
                              << "2.010";
    // The largest 16-bit parts, checking that none is cut short or shown as negative.
    QTest::newRow("all 16 bits") << recordOf(65535, 65534, 65533, 65532)
                                 << "Version: 65535.6553465533"
                                 << "Build: 65532"
                                 << "65535.6553465533";
}

void TestVersionInfo::formatVersionText() {
    QFETCH(FixedVersionRecord, record);
    QFETCH(QString, version);
    QFETCH(QString, build);
    QFETCH(QString, caption);
    const VersionTexts texts = FormatVersionText(record);
    QCOMPARE(texts.version, version);
    QCOMPARE(texts.build, build);
    QCOMPARE(VersionCaptionSuffix(record), caption);
}

QTEST_MAIN(TestVersionInfo)
#include "tst_versioninfo.moc"
