/*
 * Tests the FileUtils path and file helpers against real files in temporary folders. Each case
 * builds its own tree with writeFile, calls one helper and compares the result, so no state is
 * shared between cases. IsPlainTextFile is probed with NUL bytes at block edges and with counts of
 * stray control bytes. CountMatchingFiles and DeleteFolder run on trees that hold symbolic links,
 * to check that a linked folder is counted but not entered, and that deleting a link leaves its
 * target intact.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "config/FileUtils.h"

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Succeeds only when the file opens and every byte is written; a short write counts as
    // failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Returns size bytes of 'a' with the byte at index at replaced, so at must be below size. For
// example, (3000, 10, '\0') puts one NUL at index 10.
QByteArray textWithByteAt(qsizetype size, qsizetype at, char byte) {
    QByteArray bytes(size, 'a');
    bytes[at] = byte;
    return bytes;
}

QByteArray allowedBytes() {
    // Tab, line feed, carriage return and 0x1a, followed by every byte from 32 to 255. The
    // "allowed bytes" row expects this whole set to read as plain.
    QByteArray bytes("\t\n\r\x1a");
    for (int c = 32; c < 256; ++c) bytes.append(char(c));
    return bytes;
}

}  // namespace

class TestFileUtils : public QObject {
    Q_OBJECT

private slots:
    void isPlainTextFile_data();
    void isPlainTextFile();
    void isPlainTextFileNeedsAReadableFile();
    void lastPathComponent_data();
    void lastPathComponent();
    void smallPathHelpers();
    void countMatchingFiles_data();
    void countMatchingFiles();
    void deleteFolderRemovesEverythingButFollowsNoLink();
    void deleteFolderFailsWithoutAFolder();
};

void TestFileUtils::isPlainTextFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("plain");
    QTest::newRow("empty") << QByteArray("") << true;
    QTest::newRow("allowed bytes, 128..255 included") << allowedBytes() << true;
    QTest::newRow("UTF-8") << QByteArray(
                                  "Gr\xc3\xbc\xc3\x9f"
                                  "e\r\n")
                           << true;
    // The length 6 is given explicitly because the literal contains NUL bytes, which would
    // otherwise end the array at the first zero.
    QTest::newRow("UTF-16") << QByteArray("\xff\xfeH\0i\0", 6) << false;
    QTest::newRow("NUL at 10 of 3000") << textWithByteAt(3000, 10, '\0') << false;
    QTest::newRow("NUL at 2100 of 3000") << textWithByteAt(3000, 2100, '\0') << false;
    // The row names treat blocks as 2048 bytes. Index 2047 is the last byte of the first block,
    // and in the 4097-byte row index 4096 is the only byte of the third block.
    QTest::newRow("NUL as the last byte of the first block")
        << textWithByteAt(3000, 2047, '\0') << false;
    QTest::newRow("NUL in the third block") << textWithByteAt(4097, 4096, '\0') << false;
    QTest::newRow("DEL and 31") << QByteArray("a\x7f\x1f") << false;
    // Control characters of terminals and printers are text; others only a few.
    QTest::newRow("colour codes of a log")
        << QByteArray("\x1b[31mERROR\x1b[0m disk full\r\n\x1b[32mok\x1b[0m\n") << true;
    QTest::newRow("form feed, vertical tab, backspace, bell")
        << QByteArray("a\fb\vc\bd\x07") << true;
    QTest::newRow("one stray control character in 128 bytes")
        << textWithByteAt(128, 60, '\x01') << true;
    // replace puts a 0x02 at index 61, next to the 0x01 at 60. One stray byte in 128 is accepted;
    // two in 128 turn the verdict to false.
    QTest::newRow("two in 128 bytes")
        << textWithByteAt(128, 60, '\x01').replace(61, 1, "\x02") << false;
    // 4100 plain bytes followed by 40 bytes of 0x01, all past offset 4096, so stray bytes late in
    // a file must still be counted.
    QTest::newRow("stray control characters in the third block")
        << QByteArray(4100, 'a') + QByteArray(40, '\x01') << false;
}

void TestFileUtils::isPlainTextFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, plain);
    QTemporaryDir dir;
    const QString path = dir.filePath("file.txt");
    QVERIFY(writeFile(path, bytes));
    QCOMPARE(IsPlainTextFile(path), plain);
}

void TestFileUtils::isPlainTextFileNeedsAReadableFile() {
    QTemporaryDir dir;
    // A missing path and a folder both read as not plain text.
    QVERIFY(!IsPlainTextFile(dir.filePath("missing.txt")));
    QVERIFY(!IsPlainTextFile(dir.path()));
    const QString locked = dir.filePath("locked.txt");
    QVERIFY(writeFile(locked, "text"));
    // Clearing every permission makes the file unreadable for an ordinary user. If it can still be
    // opened, no read failure can be produced here, so the case is skipped.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    if (QFile(locked).open(QIODevice::ReadOnly))
        QSKIP("running with rights to read any file");
    QVERIFY(!IsPlainTextFile(locked));
}

void TestFileUtils::lastPathComponent_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("trailing separator") << "/home/a/Notes/"
                                        << "Notes";
    QTest::newRow("no trailing separator") << "/home/a/Notes"
                                           << "Notes";
    // Only one trailing separator is dropped, so "Notes//" leaves an empty last component, just as
    // "/" does.
    QTest::newRow("only one trailing separator dropped") << "/home/a/Notes//"
                                                         << "";
    QTest::newRow("drive-like root") << "C:/"
                                     << "C:";
    QTest::newRow("root") << "/"
                          << "";
    QTest::newRow("bare name") << "Notes"
                               << "Notes";
}

void TestFileUtils::lastPathComponent() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(LastPathComponent(path), name);
}

void TestFileUtils::smallPathHelpers() {
    QCOMPARE(WithTrailingBackslash("/home/a"), "/home/a/");
    QCOMPARE(WithTrailingBackslash("/home/a/"), "/home/a/");
    QVERIFY(IsDotEntry("."));
    QVERIFY(IsDotEntry(".."));
    QVERIFY(!IsDotEntry("..."));
    QVERIFY(!IsDotEntry(".hidden"));
}

void TestFileUtils::countMatchingFiles_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("count");
    // The tree of countMatchingFiles(): 12 entries in all.
    QTest::newRow("extension, any case, hidden and folder included") << "*.txt" << 6;
    // "?" stands for exactly one character: a.txt, B.TXT, c.txt and d.Txt match, while .hidden.txt
    // and sub.txt do not.
    QTest::newRow("single-character wildcard") << "?.txt" << 4;
    // All 12 entries match, including README and the folders sub, deep and loop, which have no
    // dot.
    QTest::newRow("star dot star matches names without a dot") << "*.*" << 12;
    QTest::newRow("star") << "*" << 12;
    QTest::newRow("name with dot star") << "readme.*" << 1;
    // loop links back to the root. A count of 1 means the link itself matches but the walk does
    // not descend through it.
    QTest::newRow("linked folder counted once, not entered") << "loop" << 1;
    QTest::newRow("nested only") << "*.DOC" << 1;
    QTest::newRow("no match") << "nothing*" << 0;
}

void TestFileUtils::countMatchingFiles() {
    QFETCH(QString, mask);
    QFETCH(int, count);
    QTemporaryDir dir;
    const QDir root(dir.path());
    QVERIFY(root.mkpath("sub.txt") && root.mkpath("sub/deep"));
    for (const char* file : {"a.txt", "B.TXT", ".hidden.txt", "notes.md", "README", "sub.txt/c.txt",
                             "sub/deep/d.Txt", "sub/deep/e.doc"})
        QVERIFY(writeFile(root.filePath(file), "x"));
    // Links sub/loop to the root, forming a cycle in the tree.
    QVERIFY(QFile::link(root.path(), root.filePath("sub/loop")));
    QCOMPARE(CountMatchingFiles(root.path(), mask), count);
}

void TestFileUtils::deleteFolderRemovesEverythingButFollowsNoLink() {
    QTemporaryDir dir;
    const QDir root(dir.path());
    QVERIFY(root.mkpath("victim/sub/deep") && root.mkpath("outside"));
    QVERIFY(writeFile(root.filePath("outside/keep.txt"), "keep"));
    QVERIFY(writeFile(root.filePath("victim/.hidden"), "x"));
    QVERIFY(writeFile(root.filePath("victim/sub/deep/readonly.txt"), "x"));
    // The read-only file checks that a permission set only for reading does not stop the deletion.
    QVERIFY(QFile::setPermissions(root.filePath("victim/sub/deep/readonly.txt"),
                                  QFileDevice::ReadOwner));
    // One link to outside sits inside victim and another at the top. Both must go without emptying
    // outside.
    QVERIFY(QFile::link(root.filePath("outside"), root.filePath("victim/sub/link")));
    QVERIFY(QFile::link(root.filePath("outside"), root.filePath("alias")));

    QVERIFY(DeleteFolder(root.filePath("victim")));
    QVERIFY(!root.exists("victim"));
    // Called on a link to a folder, DeleteFolder succeeds and removes the link, while
    // outside/keep.txt survives both calls.
    QVERIFY(DeleteFolder(root.filePath("alias")));
    QVERIFY(!QFileInfo(root.filePath("alias")).isSymLink());
    QVERIFY(QFile::exists(root.filePath("outside/keep.txt")));
}

void TestFileUtils::deleteFolderFailsWithoutAFolder() {
    QTemporaryDir dir;
    QVERIFY(!DeleteFolder(dir.filePath("missing")));
    const QString file = dir.filePath("file.txt");
    QVERIFY(writeFile(file, "x"));
    // A regular file is refused, and it is left in place.
    QVERIFY(!DeleteFolder(file));
    QVERIFY(QFile::exists(file));
}

QTEST_MAIN(TestFileUtils)
#include "tst_fileutils.moc"
