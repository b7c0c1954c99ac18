/*
 * Tests BodyCodec, which stores a body as a 4-byte little-endian signed length of the expanded
 * content followed by zlib data. CompressStream writes that layout and DecompressStream reads it
 * back. The tests check that damaged input throws BodyError and that the Adler-32 trailer is
 * neither required nor checked. They check that bodies made with other zlib settings are read, and
 * that DecompressPrefix inflates only as far as the wanted count. They also check that claimed
 * lengths beyond a limit, or beyond kMaxInflateRatio times the compressed size, are refused before
 * any inflating. Each data-driven slot pairs with a _data slot whose rows it fetches.
 */
#include <zlib.h>

#include <QFile>
#include <QtEndian>
#include <QtTest>

#include "documents/BodyCodec.h"

// Qt Test runs each private slot as a test function; a slot named X_data supplies the rows for
// slot X.
class TestBodyCodec : public QObject {
    Q_OBJECT
private slots:
    void roundTripAtEveryLevel_data();
    void roundTripAtEveryLevel();
    void damagedBodiesAreErrors_data();
    void damagedBodiesAreErrors();
    void trailerIsNotRequired();
    void anyConformingZlibIsRead_data();
    void anyConformingZlibIsRead();
    void otherDeflateImplementationIsRead();
    void extraBytesAfterTheStreamAreIgnored();
    void shorterPrefixGivesThatManyBytes();
    void prefixReadsOnlyWhatIsWanted_data();
    void prefixReadsOnlyWhatIsWanted();
    void damagedPrefixesAreErrors_data();
    void damagedPrefixesAreErrors();
    void implausibleLengthsAreRefusedUnread_data();
    void implausibleLengthsAreRefusedUnread();
};

namespace {

// One thousand numbered, highly repetitive lines, so deflate packs them well. The same text is
// rebuilt wherever a test needs it, including to match the stored fixture file.
QByteArray sampleContent() {
    QByteArray content;
    for (int i = 0; i < 1000; ++i)
        content += QByteArray("Folionest fixture line ") + QByteArray::number(i) +
                   ": the quick brown fox jumps over the lazy dog.\n";
    return content;
}

// A body made by zlib with any settings: prefix, then deflateInit2/deflate output.
QByteArray foreignBody(const QByteArray& content, int level, int windowBits, int memLevel,
                       int strategy) {
    // Zero-initialising the stream leaves zalloc, zfree and opaque null, so zlib uses its own
    // allocator.
    z_stream zs{};
    // An empty result marks a failed setup; anyConformingZlibIsRead rejects empty rows, so a bad
    // setting fails a test instead of passing silently.
    if (deflateInit2(&zs, level, Z_DEFLATED, windowBits, memLevel, strategy) != Z_OK)
        return {};
    // deflateBound is zlib's worst case for the whole input in one call, so the single Z_FINISH
    // call below has room to finish; the extra 16 bytes are slack.
    QByteArray out(int(deflateBound(&zs, uLong(content.size()))) + 16, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.constData()));
    zs.avail_in = uInt(content.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    // With Z_FINISH and enough output room, one call compresses everything and writes the trailer;
    // any other return means the buffer was too small.
    const int rc = deflate(&zs, Z_FINISH);
    // The buffer was sized for the worst case, so it is cut down to the bytes deflate actually
    // wrote.
    out.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return {};
    // The 4-byte length prefix that BodyCodec expects, holding the uncompressed size, goes before
    // the raw zlib output.
    QByteArray body(4, '\0');
    qToLittleEndian<qint32>(qint32(content.size()), body.data());
    return body + out;
}

}  // namespace

// Levels 0, 1, 2, 3 and 7, each with an empty input and a 540000-byte input (27 bytes repeated
// 20000 times).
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
    // The first four bytes hold the uncompressed size, so the empty row stores 0 and the large row
    // stores 540000.
    QCOMPARE(qFromLittleEndian<qint32>(body.constData()), qint32(content.size()));
    QCOMPARE(quint8(body[4]), quint8(0x78));  // a zlib header, 32 KiB window
    QCOMPARE(BodyCodec::DecompressStream(body), content);
    // The third argument gives where the body starts in the buffer: 3, past the "xyz" bytes. The
    // limit must be passed explicitly to reach that argument.
    QCOMPARE(
        BodyCodec::DecompressStream(QByteArray("xyz") + body, BodyCodec::kDefaultExpandedLimit, 3),
        content);
}

// Each row is a body that DecompressStream has to reject with BodyError rather than return partial
// or garbled content.
void TestBodyCodec::damagedBodiesAreErrors_data() {
    QTest::addColumn<QByteArray>("body");
    // A valid level-2 body of 5000 'a' bytes, from which the damaged variants below are made.
    const QByteArray good = BodyCodec::CompressStream(QByteArray(5000, 'a'), 2);
    QByteArray negative = good;
    qToLittleEndian<qint32>(-5, negative.data());
    QByteArray oversized = good;
    qToLittleEndian<qint32>(0x7FFFFFFF, oversized.data());
    QByteArray garbage = good;
    // Bytes 4 and 5 are the zlib header, so overwriting the 8 bytes from offset 6 damages the
    // deflate data itself.
    garbage.replace(6, 8, "\xff\xff\xff\xff\xff\xff\xff\xff");
    // Two bytes are too few for the 4-byte length.
    QTest::newRow("too short for a header") << QByteArray("\x01\x00", 2);
    QTest::newRow("negative length") << negative;
    QTest::newRow("length far beyond the data") << oversized;
    QTest::newRow("cut off") << good.left(good.size() / 2);
    // The length says 16 bytes, but the 'z' bytes that follow do not form a zlib header.
    QTest::newRow("not zlib") << (QByteArray("\x10\x00\x00\x00", 4) + QByteArray(16, 'z'));
    QTest::newRow("damaged deflate data") << garbage;
    QByteArray oneShort = good;
    // The data expands to 5000 bytes while the prefix claims 5001, so the stream ends one byte
    // early. That must be an error, not a short result.
    qToLittleEndian<qint32>(5001, oneShort.data());
    QTest::newRow("data one byte shorter than the length") << oneShort;
    QTest::newRow("empty") << QByteArray();
}

void TestBodyCodec::damagedBodiesAreErrors() {
    QFETCH(QByteArray, body);
    QVERIFY_THROWS_EXCEPTION(BodyError, BodyCodec::DecompressStream(body));
}

void TestBodyCodec::trailerIsNotRequired() {
    const QByteArray content(3000, 'q');
    const QByteArray body = BodyCodec::CompressStream(content, 2);
    // Removing the last 4 bytes drops the Adler-32 trailer; the content is still fully recovered
    // because inflating stops once the claimed length is reached.
    QCOMPARE(BodyCodec::DecompressStream(body.left(body.size() - 4)), content);
    // Nor checked: a wrong Adler-32 sum is not looked at.
    QByteArray wrongSum = body;
    wrongSum[wrongSum.size() - 1] = char(wrongSum[wrongSum.size() - 1] ^ 0x5A);
    QCOMPARE(BodyCodec::DecompressStream(wrongSum), content);
}

void TestBodyCodec::anyConformingZlibIsRead_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("content");
    const QByteArray content = sampleContent();
    // 100000 random bytes, seeded with 7 so every run builds the same rows. Such data barely
    // compresses and exercises stored and literal-heavy blocks.
    QByteArray random(100000, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& c : random) c = char(generator.bounded(256));
    // Each level 0 to 9 yields two rows: sampleContent packed by compress2, and random data packed
    // by deflateInit2.
    for (int level = 0; level <= 9; ++level) {
        // compress2 is zlib's one-call form.
        QByteArray out(int(compressBound(uLong(content.size()))), '\0');
        uLongf size = uLongf(out.size());
        QCOMPARE(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                           reinterpret_cast<const Bytef*>(content.constData()),
                           uLong(content.size()), level),
                 Z_OK);
        out.resize(qsizetype(size));
        QByteArray body(4, '\0');
        qToLittleEndian<qint32>(qint32(content.size()), body.data());
        // The codec's 4-byte length prefix is prepended by hand, because compress2 writes only the
        // zlib stream.
        QTest::addRow("compress2 level %d", level) << body + out << content;
        QTest::addRow("level %d, random data", level)
            << foreignBody(random, level, 15, 8, Z_DEFAULT_STRATEGY) << random;
    }
    // Smaller windows and both extremes of memLevel change how deflate searches for matches; a
    // conforming reader has to handle every result.
    for (int windowBits : {9, 12, 15})
        for (int memLevel : {1, 9})
            QTest::addRow("window %d memory %d", windowBits, memLevel)
                << foreignBody(content, 6, windowBits, memLevel, Z_DEFAULT_STRATEGY) << content;
    // Each deflate strategy produces a different mix of block types.
    for (int strategy : {Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED})
        QTest::addRow("strategy %d", strategy)
            << foreignBody(content, 6, 15, 8, strategy) << content;
}

void TestBodyCodec::anyConformingZlibIsRead() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, content);
    // foreignBody returns an empty array when zlib rejects its settings, so this makes such a row
    // fail instead of passing silently.
    QVERIFY(!body.isEmpty());
    QCOMPARE(BodyCodec::DecompressStream(body), content);
}

// Made with GNU gzip -9 (a deflate of its own, not zlib's), its deflate data wrapped in a zlib
// header and Adler-32 trailer.
void TestBodyCodec::otherDeflateImplementationIsRead() {
    // The fixture directory comes from a compile-time macro.
    QFile file(QStringLiteral(FOLIONEST_FIXTURES_DIR "/body-gnu-gzip-deflate.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(BodyCodec::DecompressStream(file.readAll()), sampleContent());
}

void TestBodyCodec::extraBytesAfterTheStreamAreIgnored() {
    const QByteArray content = sampleContent();
    const QByteArray body = BodyCodec::CompressStream(content, 2);
    // The 1000 trailing 0xff bytes are never read, because inflating stops at the claimed length.
    QCOMPARE(BodyCodec::DecompressStream(body + QByteArray(1000, '\xff')), content);
    // Two bodies back to back decode as the first: the second one's length prefix and zlib data
    // are just ignored trailing bytes.
    QCOMPARE(BodyCodec::DecompressStream(body + body), content);
}

// The inflater stops after N bytes; what follows in the zlib data is not looked at.
void TestBodyCodec::shorterPrefixGivesThatManyBytes() {
    const QByteArray content = sampleContent();
    QByteArray body = BodyCodec::CompressStream(content, 2);
    qToLittleEndian<qint32>(100, body.data());
    QCOMPARE(BodyCodec::DecompressStream(body), content.left(100));
    // A zero length yields an empty result without error, although valid zlib data follows.
    qToLittleEndian<qint32>(0, body.data());
    QCOMPARE(BodyCodec::DecompressStream(body), QByteArray());
}

// The wanted count and the bytes expected back: a negative request gives nothing, and a request
// past the end is clamped to the content size.
void TestBodyCodec::prefixReadsOnlyWhatIsWanted_data() {
    QTest::addColumn<qsizetype>("wanted");
    QTest::addColumn<qsizetype>("expected");
    const qsizetype n = sampleContent().size();
    QTest::newRow("nothing") << qsizetype(0) << qsizetype(0);
    QTest::newRow("negative") << qsizetype(-5) << qsizetype(0);
    QTest::newRow("a few bytes") << qsizetype(20) << qsizetype(20);
    QTest::newRow("more than a chunk") << qsizetype(70000) << qsizetype(70000);
    QTest::newRow("all") << n << n;
    QTest::newRow("more than there is") << n + 100 << n;
}

void TestBodyCodec::prefixReadsOnlyWhatIsWanted() {
    QFETCH(qsizetype, wanted);
    QFETCH(qsizetype, expected);
    const QByteArray content = sampleContent();
    const QByteArray body = BodyCodec::CompressStream(content, 2);
    QCOMPARE(BodyCodec::DecompressPrefix(body, wanted), content.left(expected));
    // The body begins 2 bytes into the buffer, after "ab", and the third argument gives that
    // offset.
    QCOMPARE(BodyCodec::DecompressPrefix(QByteArray("ab") + body, wanted, 2),
             content.left(expected));
    // Damage after the wanted part is never reached.
    if (expected < content.size()) {
        // Level 0 makes stored blocks of exactly expected + 1 bytes of content. For the "a few
        // bytes" row that is 21 bytes.
        const QByteArray cut = BodyCodec::CompressStream(content.left(expected + 1), 0);
        QByteArray longer = cut.left(cut.size() - 4);  // stored blocks, no trailer
        // The prefix now claims the whole sampleContent, while the data holds only expected + 1
        // bytes. A full expansion runs out of data, but a prefix of at most expected bytes never
        // reaches the end.
        qToLittleEndian<qint32>(qint32(content.size()), longer.data());
        QVERIFY_THROWS_EXCEPTION(BodyError, BodyCodec::DecompressStream(longer));
        QCOMPARE(BodyCodec::DecompressPrefix(longer, wanted), content.left(expected));
    }
}

// Each row is a body and a wanted count for which DecompressPrefix must throw BodyError.
void TestBodyCodec::damagedPrefixesAreErrors_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qsizetype>("wanted");
    const QByteArray good = BodyCodec::CompressStream(sampleContent(), 2);
    QByteArray negative = good;
    qToLittleEndian<qint32>(-1, negative.data());
    QByteArray oversized = good;
    qToLittleEndian<qint32>(0x7FFFFFFF, oversized.data());
    QTest::newRow("too short for a header") << QByteArray("\x01", 1) << qsizetype(10);
    QTest::newRow("negative length") << negative << qsizetype(10);
    // The first 40 bytes of a body cannot inflate to the 5000 bytes wanted, so the data ends
    // before the request is met.
    QTest::newRow("cut off before the wanted bytes") << good.left(40) << qsizetype(5000);
    // The huge claim is not refused by itself here, but 200000 bytes are wanted, more than the
    // data holds, so inflating runs out of input.
    QTest::newRow("length beyond the data, more wanted than there is")
        << oversized << qsizetype(200000);
    QTest::newRow("not zlib") << (QByteArray("\x10\x00\x00\x00", 4) + QByteArray(16, 'z'))
                              << qsizetype(4);
}

void TestBodyCodec::damagedPrefixesAreErrors() {
    QFETCH(QByteArray, body);
    QFETCH(qsizetype, wanted);
    QVERIFY_THROWS_EXCEPTION(BodyError, BodyCodec::DecompressPrefix(body, wanted));
}

// Each row has a body, an expansion limit, and either an empty string (the body must expand) or
// the exact message of the BodyError it must raise.
void TestBodyCodec::implausibleLengthsAreRefusedUnread_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("refusal");  // empty: expands
    // Four mebibytes (4194304 bytes) of zeros compress very highly, which makes a large but
    // truthful claim.
    const QByteArray zeros(4 * 1024 * 1024, '\0');
    const QByteArray packedZeros = BodyCodec::CompressStream(zeros, 3);
    QByteArray claimsTwoGiB = packedZeros;
    qToLittleEndian<qint32>(0x7fffffff, claimsTwoGiB.data());
    QByteArray claimsTooMuch = BodyCodec::CompressStream(sampleContent(), 2);
    // The largest claim the compressed bytes (without the 4-byte prefix) could hold under
    // kMaxInflateRatio, plus 65, so the claim fails the ratio check without touching the limit.
    const qint64 tooMuch = (claimsTooMuch.size() - 4) * BodyCodec::kMaxInflateRatio + 65;
    qToLittleEndian<qint32>(qint32(tooMuch), claimsTooMuch.data());
    // One gibibyte, 1073741824 bytes, is used as the limit for most rows.
    const qint64 gib = qint64(1) << 30;
    QTest::newRow("highly compressed zeros, honest") << packedZeros << gib << QString();
    QTest::newRow("zeros claiming 2 GiB")
        << claimsTwoGiB << gib
        << "the body would expand to 2147483647 bytes, beyond the limit of 1073741824";
    // The same honest 4194304-byte body fails against a limit of 1048576 bytes.
    QTest::newRow("beyond a lowered limit")
        << packedZeros << qint64(1024 * 1024)
        << "the body would expand to 4194304 bytes, beyond the limit of 1048576";
    QTest::newRow("more than deflate can pack")
        << claimsTooMuch << gib
        << QStringLiteral("the body claims %1 bytes, more than its %2 compressed bytes can hold")
               .arg(tooMuch)
               .arg(claimsTooMuch.size() - 4);
}

void TestBodyCodec::implausibleLengthsAreRefusedUnread() {
    QFETCH(QByteArray, body);
    QFETCH(qint64, limit);
    QFETCH(QString, refusal);
    // A row that expands must have an empty refusal and exactly the claimed size; a row that
    // throws must produce exactly the expected message.
    try {
        const QByteArray content = BodyCodec::DecompressStream(body, limit);
        QVERIFY2(refusal.isEmpty(), "expanded a body it should refuse");
        QCOMPARE(content.size(), qFromLittleEndian<qint32>(body.constData()));
    } catch (const BodyError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), refusal);
    }
    // Reading the start of a document is bounded by what is wanted, not by the claim.
    QCOMPARE(BodyCodec::DecompressPrefix(body, 100).size(), 100);
}

// The codec needs no GUI, so a core application is enough to run these tests.
QTEST_GUILESS_MAIN(TestBodyCodec)
#include "tst_bodycodec.moc"
