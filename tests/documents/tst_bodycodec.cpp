#include <QtEndian>
#include <QtTest>

#include "documents/BodyCodec.h"

class TestBodyCodec : public QObject {
    Q_OBJECT
private slots:
    void roundTripAtEveryLevel_data();
    void roundTripAtEveryLevel();
    void damagedBodiesAreErrors_data();
    void damagedBodiesAreErrors();
    void trailerIsNotRequired();
};

void TestBodyCodec::roundTripAtEveryLevel_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("content");
    const QByteArray big = QByteArray("Folionest keeps documents. ").repeated(20000);
    for (int level : {0, 1, 2, 3, 7}) {
        QTest::addRow("level %d empty", level) << level << QByteArray();
        QTest::addRow("level %d large", level) << level << big;
    }
}

void TestBodyCodec::roundTripAtEveryLevel() {
    QFETCH(int, level);
    QFETCH(QByteArray, content);
    const QByteArray body = BodyCodec::CompressStream(content, level);
    QCOMPARE(qFromLittleEndian<qint32>(body.constData()), qint32(content.size()));
    QCOMPARE(quint8(body[4]), quint8(0x78));  // a zlib header, 32 KiB window
    QCOMPARE(BodyCodec::DecompressStream(body), content);
    QCOMPARE(BodyCodec::DecompressStream(QByteArray("xyz") + body, 3), content);
}

void TestBodyCodec::damagedBodiesAreErrors_data() {
    QTest::addColumn<QByteArray>("body");
    const QByteArray good = BodyCodec::CompressStream(QByteArray(5000, 'a'), 2);
    QByteArray negative = good;
    qToLittleEndian<qint32>(-5, negative.data());
    QByteArray oversized = good;
    qToLittleEndian<qint32>(0x7FFFFFFF, oversized.data());
    QByteArray garbage = good;
    garbage.replace(6, 8, "\xff\xff\xff\xff\xff\xff\xff\xff");
    QTest::newRow("too short for a header") << QByteArray("\x01\x00", 2);
    QTest::newRow("negative length") << negative;
    QTest::newRow("length far beyond the data") << oversized;
    QTest::newRow("cut off") << good.left(good.size() / 2);
    QTest::newRow("not zlib") << (QByteArray("\x10\x00\x00\x00", 4) + QByteArray(16, 'z'));
    QTest::newRow("damaged deflate data") << garbage;
}

void TestBodyCodec::damagedBodiesAreErrors() {
    QFETCH(QByteArray, body);
    QVERIFY_THROWS_EXCEPTION(BodyError, BodyCodec::DecompressStream(body));
}

void TestBodyCodec::trailerIsNotRequired() {
    const QByteArray content(3000, 'q');
    const QByteArray body = BodyCodec::CompressStream(content, 2);
    QCOMPARE(BodyCodec::DecompressStream(body.left(body.size() - 4)), content);
}

QTEST_GUILESS_MAIN(TestBodyCodec)
#include "tst_bodycodec.moc"
