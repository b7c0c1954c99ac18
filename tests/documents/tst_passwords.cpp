/*
 * Exercises three password pieces: Windows-1252 text conversion, a reversible legacy scrambling
 * stored as uppercase hex, and Argon2id hashing checked through VerifyPassword. Each slot with a
 * _data twin receives its rows through QFETCH. The scramble tests pin exact outputs worked by
 * hand, round trips over several start bytes, and the PasswordFormatError raised on bad hex.
 * VerifyPassword is fed current hashes, Argon2i hashes, legacy scrambles and broken strings, and
 * its verdict's check and needsRehash are compared per row. The anonymous-namespace helpers build
 * libsodium hash strings with chosen costs or spliced parameters, so refusal of hashes costlier
 * than HashPassword's own can be tested.
 */
#include <sodium.h>

#include <QtTest>

#include "config/Windows1252.h"
#include "documents/PasswordHash.h"
#include "documents/PasswordScrambler.h"

// Registering PasswordCheck lets it serve as a QTest column type and a QFETCH target; without it
// addColumn<PasswordCheck> would not compile.
Q_DECLARE_METATYPE(PasswordCheck)

namespace {

// The key for nearly every scramble and verify call; the "program key" vector is worked from its
// first letters 'C' and 'o'.
const QString kKey = QStringLiteral("Copper Lattice");

// An Argon2i hash string, the older variant libsodium also reads.
QString argon2iHash(const QByteArray& password) {
    char hash[crypto_pwhash_argon2i_STRBYTES];
    // A libsodium failure yields an empty QString rather than a hash.
    if (crypto_pwhash_argon2i_str(hash, password.constData(), password.size(),
                                  crypto_pwhash_argon2i_OPSLIMIT_INTERACTIVE,
                                  crypto_pwhash_argon2i_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(hash);
}

// A hash string made by libsodium with the given algorithm, passes and memory.
QString hashWith(int algorithm, const QByteArray& password, quint64 passes, size_t memoryKiB) {
    char hash[crypto_pwhash_STRBYTES];
    // libsodium takes its memory limit in bytes, so the KiB argument is scaled: 8192 KiB becomes 8
    // MiB and 65536 KiB becomes 64 MiB.
    if (crypto_pwhash_str_alg(hash, password.constData(), password.size(), passes, memoryKiB * 1024,
                              algorithm) != 0)
        return QString();
    return QString::fromLatin1(hash);
}

// The hash string with its parameter part "v=..$m=..,t=..,p=.." replaced.
QString withParameters(const QString& hash, const QString& version, const QString& costs) {
    // A libsodium string "$argon2id$v=19$m=..,t=..,p=..$salt$digest" splits with an empty first
    // part, so index 2 is the version and index 3 the cost list; salt and digest stay untouched.
    QStringList parts = hash.split(QLatin1Char('$'));
    parts[2] = version;
    parts[3] = costs;
    return parts.join(QLatin1Char('$'));
}

}  // namespace

class TestPasswords : public QObject {
    Q_OBJECT
private slots:
    void windows1252_data();
    void windows1252();
    void windows1252EveryByteRoundTrips();
    void charactersOutsideTheCodePage();
    void knownVectors_data();
    void knownVectors();
    void roundTrips_data();
    void roundTrips();
    void startValueMakesTheDifference();
    void randomStartStaysInRange();
    void malformedStoredValues_data();
    void malformedStoredValues();
    void verify_data();
    void verify();
    void costlierHashesAreDamaged_data();
    void costlierHashesAreDamaged();
    void hashesAreSaltedArgon2id();
};

// The rows cover plain ASCII, the 0x80–0x9F block where the code page places typographic letters,
// the undefined codes 0x81 and 0x9D that map to the same-numbered C1 controls, and the A0–FF half
// shared with Latin-1.
void TestPasswords::windows1252_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("Az09 ~") << QByteArray("Az09 ~");
    QTest::newRow("euro") << QStringLiteral("\u20AC") << QByteArray("\x80");
    QTest::newRow("quotes and dashes")
        << QStringLiteral("\u201C\u2014\u201D") << QByteArray("\x93\x97\x94");
    QTest::newRow("caron letters")
        << QStringLiteral("\u0160\u017E\u0178") << QByteArray("\x8A\x9E\x9F");
    QTest::newRow("undefined code") << QStringLiteral("\u0081\u009D") << QByteArray("\x81\x9D");
    QTest::newRow("latin-1 half") << QStringLiteral("\u00A0\u00E4\u00F6\u00FC\u00FF")
                                  << QByteArray("\xA0\xE4\xF6\xFC\xFF");
}

// Each row is checked in both directions, so the mapping must be one-to-one on these characters.
void TestPasswords::windows1252() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Windows1252::Encode(text), bytes);
    QCOMPARE(Windows1252::Decode(bytes), text);
}

// Every byte decodes to exactly one QChar, 256 in all, and encodes back unchanged, so even
// undefined codes survive a round trip.
void TestPasswords::windows1252EveryByteRoundTrips() {
    QByteArray all;
    for (int code = 0; code < 256; ++code) all.append(static_cast<char>(code));
    const QString text = Windows1252::Decode(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(Windows1252::Encode(text), all);
}

void TestPasswords::charactersOutsideTheCodePage() {
    // C1 controls the code page puts other characters on, other scripts, and one outside the BMP.
    QCOMPARE(Windows1252::Encode(QStringLiteral("a\u0080\u0082b\u0142\u4E2D\U0001F600c")),
             QByteArray("a??b???c"));
}

void TestPasswords::knownVectors_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("stored");
    // Worked by hand from the rule: v = ((prev + c) mod 255) xor key[k]; prev = v.
    // 0x10+0x41=0x51^'C'(0x43)=0x12; 0x12+0x62=0x74^'o'(0x6F)=0x1B.
    QTest::newRow("program key") << "Ab" << kKey << 0x10 << "10121B";
    // Empty key: "Red Kestrel". 240+233=473 mod 255=0xDA^'R'(0x52)=0x88;
    // 0x88+0x80('€')=264 mod 255=0x09^'e'(0x65)=0x6C.
    QTest::newRow("default key, codes above 127")
        << QStringLiteral("\u00E9\u20AC") << "" << 0xF0 << "F0886C";
    // Key "ab" wraps: 0x78^0x61=0x19; 0x19+0x79=0x92^0x62=0xF0; 0xF0+0x7A=362 mod 255=0x6B^0x61.
    QTest::newRow("key wraps") << "xyz"
                               << "ab" << 0x00 << "0019F00A";
    // (0+255) mod 255 = 0 ^ 'C' = 0x43: code 255 comes back because 0 is not above prev 0.
    QTest::newRow("highest code") << QStringLiteral("\u00FF") << kKey << 0x00 << "0043";
    // Empty text stores only the start byte; at two digits this is below the four that
    // unscrambling needs, so knownVectors skips the reverse check.
    QTest::newRow("empty text") << "" << kKey << 0xAB << "AB";
}

void TestPasswords::knownVectors() {
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(int, start);
    QFETCH(QString, stored);
    QCOMPARE(ScramblePassword(text, key, start), stored);
    // Reversal is checked only when at least one character pair follows the start pair; lower-case
    // digits and a trailing lone digit must still decode.
    if (stored.size() >= 4) {
        QCOMPARE(UnscramblePassword(stored, key), text);
        QCOMPARE(UnscramblePassword(stored.toLower(), key), text);
        QCOMPARE(UnscramblePassword(stored + QLatin1Char('7'), key), text);  // odd digit ignored
    }
}

void TestPasswords::roundTrips_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    // Sixteen characters should give 2 + 32 = 34 hex digits.
    QTest::newRow("16 characters") << "Sixteen-chars-OK" << kKey;
    QTest::newRow("codes above 127") << QStringLiteral("\u00E4\u00F6\u00FC\u20AC") << kKey;
    QTest::newRow("default key") << "p@ss w0rd"
                                 << "";
}

void TestPasswords::roundTrips() {
    QFETCH(QString, text);
    QFETCH(QString, key);
    // The starts include both ends of the byte range; every output must be uppercase, two digits
    // for the start plus two per character.
    for (int start : {0, 1, 127, 254, 255}) {
        const QString stored = ScramblePassword(text, key, start);
        QCOMPARE(stored.size(), 2 + 2 * text.size());
        QCOMPARE(stored, stored.toUpper());
        QCOMPARE(UnscramblePassword(stored, key), text);
    }
    // The two-argument overload picks its own start and must still reverse.
    QCOMPARE(UnscramblePassword(ScramblePassword(text, key), key), text);
}

void TestPasswords::startValueMakesTheDifference() {
    const QString text = QStringLiteral("Sixteen-chars-OK");
    QCOMPARE(ScramblePassword(text, kKey, 42), ScramblePassword(text, kKey, 42));
    QVERIFY(ScramblePassword(text, kKey, 42) != ScramblePassword(text, kKey, 43));
    // Random start values: any two scramblings differ exactly when their starts differ.
    for (int i = 0; i < 20; ++i) {
        // The first two digits are the start byte, so comparing left(2) compares starts.
        const QString a = ScramblePassword(text, kKey);
        const QString b = ScramblePassword(text, kKey);
        QCOMPARE(a == b, a.left(2) == b.left(2));
    }
}

void TestPasswords::randomStartStaysInRange() {
    QSet<QString> starts;
    // With empty text each stored string is just the start byte in hex.
    for (int i = 0; i < 2000; ++i) starts.insert(ScramblePassword(QString(), kKey));
    for (const QString& start : starts) QCOMPARE(start.size(), 2);
    QVERIFY(starts.size() > 200);  // drawn from all of 0..255, not a fixed value
}

// Every row should throw: too short, odd length, a non-hex pair first or later, a sign, a blank,
// or a non-ASCII letter among the digits.
void TestPasswords::malformedStoredValues_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << "";
    QTest::newRow("one pair") << "AB";
    QTest::newRow("three digits") << "ABC";
    QTest::newRow("first pair") << "ZZ12";
    QTest::newRow("later pair") << "1234G6";
    QTest::newRow("sign") << "12+4";
    QTest::newRow("blank") << "12 4";
    QTest::newRow("non-ascii digit") << QStringLiteral("12\u00E44");
}

void TestPasswords::malformedStoredValues() {
    QFETCH(QString, stored);
    QVERIFY_THROWS_EXCEPTION(PasswordFormatError, UnscramblePassword(stored, kKey));
}

// needsRehash is expected only for matches against older formats, the Argon2i hash and the legacy
// scramble; mismatches and malformed input never ask for one, and case matters in both formats.
void TestPasswords::verify_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<PasswordCheck>("check");
    QTest::addColumn<bool>("needsRehash");
    // The hash is made at run time because its salt is random, so it cannot be written as a
    // literal.
    const QString hash = HashPassword(QStringLiteral("Geheim\u20AC"));
    const QString legacy = ScramblePassword(QStringLiteral("Secret\u00E4"), kKey, 77);
    QTest::newRow("hash match") << hash << QStringLiteral("Geheim\u20AC") << PasswordCheck::Match
                                << false;
    QTest::newRow("hash mismatch") << hash << "Geheim" << PasswordCheck::Mismatch << false;
    QTest::newRow("hash other case")
        << hash << QStringLiteral("GEHEIM\u20AC") << PasswordCheck::Mismatch << false;
    QTest::newRow("argon2i match")
        << argon2iHash("older") << "older" << PasswordCheck::Match << true;
    QTest::newRow("legacy match") << legacy << QStringLiteral("Secret\u00E4")
                                  << PasswordCheck::Match << true;
    QTest::newRow("legacy lower-case digits")
        << legacy.toLower() << QStringLiteral("Secret\u00E4") << PasswordCheck::Match << true;
    QTest::newRow("legacy other case")
        << legacy << QStringLiteral("SECRET\u00C4") << PasswordCheck::Mismatch << false;
    QTest::newRow("legacy prefix") << legacy << "Secret" << PasswordCheck::Mismatch << false;
    // Scrambled with "Other" but verified with kKey, the hex is well formed, so the result is
    // Mismatch rather than Malformed.
    QTest::newRow("legacy, other key")
        << ScramblePassword("Secret", "Other", 77) << "Secret" << PasswordCheck::Mismatch << false;
    QTest::newRow("legacy too short") << "AB"
                                      << "" << PasswordCheck::Malformed << false;
    QTest::newRow("legacy not hex") << "ZZ12"
                                    << "x" << PasswordCheck::Malformed << false;
    QTest::newRow("hash garbage") << "$argon2id$garbage"
                                  << "x" << PasswordCheck::Malformed << false;
    // section(0, 3) keeps "$argon2id$v=..$m=..,t=..,p=.." plus a '$', dropping salt and digest.
    QTest::newRow("hash without salt")
        << hash.section(QLatin1Char('$'), 0, 3) + QLatin1Char('$') << QStringLiteral("Geheim\u20AC")
        << PasswordCheck::Malformed << false;
}

void TestPasswords::verify() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(PasswordCheck, check);
    QFETCH(bool, needsRehash);
    // kKey is the key used to unscramble legacy values.
    const PasswordVerdict verdict = VerifyPassword(stored, typed, kKey);
    QCOMPARE(verdict.check, check);
    QCOMPARE(verdict.needsRehash, needsRehash);
}

// The rows place the limit at 65536 KiB, 2 passes and one lane: 65537 KiB, three passes, two
// lanes, zero passes, a pass count overflowing 64 bits, Argon2d or version 16 all give Malformed,
// while 8192 KiB with one pass still matches.
void TestPasswords::costlierHashesAreDamaged_data() {
    QTest::addColumn<QString>("stored");  // made for the password "right"
    QTest::addColumn<PasswordCheck>("check");
    const QString own = HashPassword(QStringLiteral("right"));
    const QString v19 = QStringLiteral("v=19");
    QTest::newRow("own parameters") << own << PasswordCheck::Match;
    QTest::newRow("less memory and one pass, right password")
        << hashWith(crypto_pwhash_ALG_ARGON2ID13, "right", 1, 8192) << PasswordCheck::Match;
    QTest::newRow("one pass more, right password")
        << hashWith(crypto_pwhash_ALG_ARGON2ID13, "right", 3, 65536) << PasswordCheck::Malformed;
    QTest::newRow("Argon2i with more work, right password")
        << hashWith(crypto_pwhash_ALG_ARGON2I13, "right", 5, 32768) << PasswordCheck::Malformed;
    QTest::newRow("4 GiB and four billion passes")
        << withParameters(own, v19, "m=4194304,t=4000000000,p=1") << PasswordCheck::Malformed;
    QTest::newRow("64 GiB") << withParameters(own, v19, "m=67108864,t=1,p=1")
                            << PasswordCheck::Malformed;
    QTest::newRow("1 KiB more memory")
        << withParameters(own, v19, "m=65537,t=1,p=1") << PasswordCheck::Malformed;
    QTest::newRow("passes beyond 64 bits")
        << withParameters(own, v19, "m=8,t=18446744073709551617,p=1") << PasswordCheck::Malformed;
    QTest::newRow("two lanes") << withParameters(own, v19, "m=65536,t=2,p=2")
                               << PasswordCheck::Malformed;
    QTest::newRow("no passes") << withParameters(own, v19, "m=65536,t=0,p=1")
                               << PasswordCheck::Malformed;
    QTest::newRow("older version")
        << withParameters(own, "v=16", "m=65536,t=2,p=1") << PasswordCheck::Malformed;
    // own is const, so it is copied before the in-place replace.
    QTest::newRow("Argon2d") << QString(own).replace("$argon2id$", "$argon2d$")
                             << PasswordCheck::Malformed;
}

void TestPasswords::costlierHashesAreDamaged() {
    QFETCH(QString, stored);
    QFETCH(PasswordCheck, check);
    // Without this check, a libsodium failure in hashWith could pass as an expected Malformed.
    QVERIFY(!stored.isEmpty());
    // A string that costs more than the program's own is refused before anything is computed.
    QCOMPARE(VerifyPassword(stored, QStringLiteral("right"), kKey).check, check);
}

// Random salts make two hashes of one password differ and keep the plain text out of the string,
// while either still verifies.
void TestPasswords::hashesAreSaltedArgon2id() {
    const QString first = HashPassword(QStringLiteral("same"));
    const QString second = HashPassword(QStringLiteral("same"));
    QVERIFY(first.startsWith(QLatin1String("$argon2id$")));
    QVERIFY(first != second);
    QVERIFY(!first.contains(QLatin1String("same")));
    QCOMPARE(VerifyPassword(second, QStringLiteral("same"), kKey).check, PasswordCheck::Match);
}

QTEST_GUILESS_MAIN(TestPasswords)
#include "tst_passwords.moc"
