/*
 * Tests the folder import end to end on real files. Each test builds a folder tree in a temporary
 * directory and runs FolderImport into a fresh collection through importInto. It then reloads the
 * collection and compares its top level, written as a captions string, along with the node count
 * and the outcome's counts. Helpers make trees from "path=content" entries, make files with raw
 * names that are not UTF-8, and describe the entries left out. Some tests call FolderScan directly
 * to check the plan that the import walks.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/NodeTable.h"
#include "store/TreeNode.h"
#include "support/FormatFixtures.h"
#include "support/PermissionsEnforced.h"
#include "support/TempProgramFolder.h"
#include "support/TestFiles.h"
#include "support/WordSequence.h"
#include "transfer/CollectionImportTarget.h"
#include "transfer/FolderImport.h"
#include "transfer/FolderScan.h"
#include "transfer/ImportTypes.h"

namespace {

// Valid RTF, written into .rtf files listed without content, so they import.
const QByteArray kRtf = "{\\rtf1\\ansi rich words}";

// Writes each "relative/path=content" entry; a path ending in '/' makes a folder.
void makeTree(const QString& root, const QStringList& entries) {
    for (const QString& entry : entries) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        const QString relative = eq < 0 ? entry : entry.left(eq);
        const QString path = root + '/' + relative;
        // Checked on the relative part, so "sub/" makes an empty folder and writes nothing.
        if (relative.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        // A failed QVERIFY here returns from makeTree only, and the calling test goes on.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Without '=', a file holds "text of " plus its path, and an .rtf file holds kRtf instead;
        // "a/b.txt=" gives an empty file.
        const QString content = eq < 0 ? QStringLiteral("text of ") + relative : entry.mid(eq + 1);
        file.write(relative.endsWith(QLatin1String(".rtf")) && eq < 0 ? kRtf : content.toUtf8());
    }
}

// The branch as captions in shown order: "caption(children ...)".
QString captions(const TreeNode* node) {
    // A leaf is its caption alone; a root holding leaf a and folder f with x gives "root(a f(x))".
    QString text = node->caption;
    if (node->children.empty())
        return text;
    QStringList children;
    for (const TreeNode* child : node->children) children << captions(child);
    return text + '(' + children.join(' ') + ')';
}

struct Imported {
    FolderImport::Outcome outcome;
    QString shape;  // the whole collection's top level, as captions
    int rows = 0;
};

Imported importInto(const TempProgramFolder& program, const QString& folder, int choice,
                    NodeId under = 0) {
    // Each call opens its own CollectionDb on the data file, so successive imports into one
    // program folder add to the same collection.
    CollectionDb db(program.dataFile());
    CollectionImportTarget target(db);
    FolderImport import(target);
    FolderImport::Options options;
    // The choice picks the masks through ImportTypes::MasksOf, and under 0 puts the new branch at
    // the top level.
    options.masks = ImportTypes::MasksOf(choice);
    Imported imported;
    imported.outcome = import.run(folder, under, options);
    // The shape is read back from the stored rows through a newly loaded model, not from the
    // import's own state.
    CollectionModel model;
    NodeTable(db, model).load();
    QStringList top;
    for (const TreeNode* node : model.root()->children) top << captions(node);
    imported.shape = top.join(' ');
    // Counts every node in the collection, including any made before this import.
    imported.rows = db.nodeCount();
    return imported;
}

// Makes a file (holding a text) or a folder (holding a text file) whose name is the raw bytes
// given, which may not be UTF-8, in the folder.
bool makeRawNamed(const QString& folder, const QByteArray& name, bool asFolder) {
    // The name is appended as raw bytes and used with POSIX calls directly, so it reaches the file
    // system unchanged.
    QByteArray path = QFile::encodeName(folder) + '/' + name;
    if (asFolder) {
        if (::mkdir(path.constData(), 0755) != 0)
            return false;
        path += "/inside.txt";
    }
    // O_EXCL makes the call fail when the name already exists.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    const bool written = fd >= 0 && ::write(fd, "text", 4) == 4;
    // True only if the open succeeded, all four bytes were written and the close succeeded; close
    // runs whenever open did.
    return fd >= 0 && ::close(fd) == 0 && written;
}

// Each entry left out as "path: why".
QStringList described(const QList<ImportPlan::LeftOut>& leftOut) {
    QStringList lines;
    for (const ImportPlan::LeftOut& entry : leftOut) lines << entry.describe();
    return lines;
}

QString storedText(const TempProgramFolder& program, NodeId id) {
    CollectionDb db(program.dataFile());
    const auto body = db.readBody(id);
    return body ? DocumentStream::PlainTextOfBody(*body) : QStringLiteral("<none>");
}

}  // namespace

// The folder import without a window: the walk, the reading of each kind, the order of the
// nodes, the removal of empty folders, and what is skipped.
class TestFolderImport : public QObject {
    Q_OBJECT
private slots:
    void masksOfEachChoice_data();
    void masksOfEachChoice();
    void namesAndTitles_data();
    void namesAndTitles();
    void branchShape_data();
    void branchShape();
    void branchGoesUnderTheGivenNode();
    void textEncodingFollowsTheSizeParity_data();
    void textEncodingFollowsTheSizeParity();
    void unreadableFilesAreSkipped();
    void linkLoopsEnd();
    void entriesLeftOutAreListedWithWhy_data();
    void entriesLeftOutAreListedWithWhy();
    void everyNodeLeftHoldsADocumentOrChildren();
    void reportFinalDoc();
    void pagePicturesOnlyFromTheirOwnFolder();
    void fixturesKeepTheirWords();
};

// Each row pairs a choice number with a type name and the masks it selects; -1 is both an unknown
// name's choice and a choice with no masks.
void TestFolderImport::masksOfEachChoice_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("masks");
    QTest::newRow("all") << 0 << "all" << QStringList{"*.txt", "*.rtf",  "*.htm", "*.html",
                                                      "*.doc", "*.docx", "*.odt", "*.md"};
    QTest::newRow("text") << 1 << "txt" << QStringList{"*.txt"};
    QTest::newRow("rtf") << 2 << "RTF" << QStringList{"*.rtf"};
    QTest::newRow("web pages") << 3 << "html" << QStringList{"*.htm", "*.html"};
    QTest::newRow("word") << 4 << "doc" << QStringList{"*.doc", "*.docx"};
    QTest::newRow("unknown") << -1 << "pdf" << QStringList{};
}

void TestFolderImport::masksOfEachChoice() {
    QFETCH(int, choice);
    QFETCH(QString, name);
    QFETCH(QStringList, masks);
    // Both directions are checked: the masks of the choice, and the choice that the name maps back
    // to; the "rtf" row passes an upper-case name.
    QCOMPARE(ImportTypes::MasksOf(choice), masks);
    QCOMPARE(ImportTypes::ChoiceOfName(name), choice);
}

// Matches compares the whole extension, in any case, so *.htm does not take a.html; TitleOf drops
// only the last extension, so "Report.final.doc" keeps "Report.final" and ".txt" gives an empty
// title.
void TestFolderImport::namesAndTitles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<QString>("title");
    QTest::newRow("two dots") << "Report.final.doc"
                              << "*.doc" << true << "Report.final";
    QTest::newRow("upper case") << "NOTES.TXT"
                                << "*.txt" << true << "NOTES";
    QTest::newRow("html is no htm") << "a.html"
                                    << "*.htm" << false << "a";
    QTest::newRow("htm") << "a.htm"
                         << "*.htm" << true << "a";
    QTest::newRow("docx is no doc") << "a.docx"
                                    << "*.doc" << false << "a";
    QTest::newRow("the extension alone") << ".txt"
                                         << "*.txt" << false << "";
    QTest::newRow("no extension") << "README"
                                  << "*.txt" << false << "README";
}

void TestFolderImport::namesAndTitles() {
    QFETCH(QString, name);
    QFETCH(QString, mask);
    QFETCH(bool, matches);
    QFETCH(QString, title);
    QCOMPARE(ImportTypes::Matches(name, mask), matches);
    QCOMPARE(ImportTypes::TitleOf(name), title);
}

// Each row gives the entries under root, a choice, the expected top-level shape and the number of
// files imported; an empty shape means that no node was made, not even for root.
void TestFolderImport::branchShape_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("imported");
    // Neither .pdf nor .odp matches any mask, and c/ holds nothing, so the import makes nothing.
    QTest::newRow("no match anywhere") << QStringList{"a/b.pdf", "c/", "d.odp"} << 0 << "" << 0;
    QTest::newRow("an empty folder") << QStringList{"sub/"} << 0 << "" << 0;
    // Folders that hold no matching file at any depth get no node, so only sub and deep stay
    // around x.
    QTest::newRow("matches only two levels down")
        << QStringList{"sub/deep/x.txt", "sibling/other.pdf", "empty/", "sub/also-empty/"} << 0
        << "root(sub(deep(x)))" << 1;
    // Two files may end with the same caption, and both are kept.
    QTest::newRow("a.htm and a.html")
        << QStringList{"a.htm=<p>one</p>", "a.html=<p>two</p>"} << 0 << "root(a a)" << 2;
    // File nodes are made after the folder nodes and each new node goes first: files stand
    // first, the last mask's files first among them.
    QTest::newRow("files before folders, last mask first")
        << QStringList{"f/x.txt", "b.txt", "c.rtf", "d.htm=<p>d</p>", "a.txt"} << 0
        << "root(d c b a f(x))" << 5;
    // *.md takes m.md but not w.mdx.
    QTest::newRow("markdown among all files")
        << QStringList{"n.txt", "m.md=# Plan", "w.mdx"} << 0 << "root(m n)" << 2;
    // Choice 2 takes only .rtf, so f, which holds only a text file, gets no node.
    QTest::newRow("only the chosen kind")
        << QStringList{"f/x.txt", "b.txt", "c.rtf"} << 2 << "root(c)" << 1;
    // A folder whose name starts with a dot is walked and imported like any other.
    QTest::newRow("sub-folders by name, hidden ones too")
        << QStringList{"B/x.txt", "a/y.txt", ".hidden/z.txt"} << 1 << "root(B(x) a(y) .hidden(z))"
        << 3;
}

void TestFolderImport::branchShape() {
    QFETCH(QStringList, entries);
    QFETCH(int, choice);
    QFETCH(QString, shape);
    QFETCH(int, imported);
    TempProgramFolder program;
    QTemporaryDir dir;
    // The files go into a folder named root, so the shape starts with that caption.
    const QString root = dir.filePath(QStringLiteral("root"));
    QVERIFY(QDir().mkpath(root));
    makeTree(root, entries);
    const Imported result = importInto(program, root, choice);
    QCOMPARE(result.shape, shape);
    QCOMPARE(result.outcome.imported, imported);
    // Nothing is skipped in these rows, so total equals imported.
    QCOMPARE(result.outcome.total, imported);
    // outcome.root is 0 exactly when nothing was imported.
    QCOMPARE(result.outcome.root == 0, imported == 0);
    QVERIFY(result.outcome.skipped.isEmpty());
}

void TestFolderImport::branchGoesUnderTheGivenNode() {
    TempProgramFolder program;
    NodeId parent = 0;
    {
        CollectionDb db(program.dataFile());
        parent = db.insertNode(0, QStringLiteral("Archive"));
        db.insertNode(parent, QStringLiteral("older"));
    }
    QTemporaryDir dir;
    makeTree(dir.filePath("Notes"), {"n.txt"});
    // The new branch goes first under Archive, ahead of its older child.
    QCOMPARE(importInto(program, dir.filePath("Notes"), 0, parent).shape,
             QStringLiteral("Archive(Notes(n) older)"));
    // Nothing found: the collection is as before.
    makeTree(dir.filePath("Empty"), {"x.pdf"});
    const Imported none = importInto(program, dir.filePath("Empty"), 0, parent);
    QCOMPARE(none.shape, QStringLiteral("Archive(Notes(n) older)"));
    // Four rows: Archive, older, Notes and n; the import that finds nothing adds none.
    QCOMPARE(none.rows, 4);
}

// Each row's bytes go into t.txt. For example, FF FE h 00 i 00 (six bytes) reads as "hi" with the
// mark dropped, while FF FE h i ! (five bytes, no zero byte) reads each byte as one character,
// giving ÿþhi!.
void TestFolderImport::textEncodingFollowsTheSizeParity_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("even with FF FE: UTF-16") << QByteArray("\xFF\xFEh\0i\0", 6) << "hi";
    QTest::newRow("a zero byte after the first two: UTF-16") << QByteArray("h\0i\0", 4) << "hi";
    QTest::newRow("even, mark and no zero byte: UTF-16")
        << QByteArray("\xFF\xFE\x41\x00\x42\x00", 6) << "AB";
    QTest::newRow("one byte more: single bytes")
        << QByteArray("\xFF\xFEhi!", 5) << QString::fromUtf8("ÿþhi!");
    // Seven bytes with the mark and zero bytes still read as UTF-16, and the trailing newline byte
    // that makes the size odd is dropped.
    QTest::newRow("UTF-16 mark, odd size: UTF-16, the odd byte dropped")
        << QByteArray("\xFF\xFEh\0i\0\n", 7) << "hi";
    // Escape, tab and form feed are kept as they are; such control characters do not make the file
    // count as binary.
    QTest::newRow("colour codes of a log")
        << QByteArray("\x1b[1mbold\x1b[0m\tplain\f") << "\x1b[1mbold\x1b[0m\tplain\f";
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9") << QString::fromUtf8("café");
    // Bytes that are not valid UTF-8 decode as Windows-1252, so E9 becomes é and 80 becomes €.
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x80") << QString::fromUtf8("café €");
}

void TestFolderImport::textEncodingFollowsTheSizeParity() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    TempProgramFolder program;
    QTemporaryDir dir;
    QFile file(dir.filePath("t.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Choice 1 takes .txt only, and the folder holds just t.txt, so lastImported is its node.
    const Imported result = importInto(program, dir.path(), 1);
    QCOMPARE(result.outcome.imported, 1);
    QCOMPARE(storedText(program, result.outcome.lastImported), text);
}

// Binary content under a text name, a file larger than the limit, a link whose file is gone
// (as a file vanishing during the walk), a Word file whose converter crashes and files beyond
// what a document may hold: each is skipped without a node; the rest is imported.
void TestFolderImport::unreadableFilesAreSkipped() {
    TempProgramFolder program;
    QTemporaryDir dir;
    const QString root = dir.filePath("root");
    // bad.rtf holds text that is not RTF, and only/gone/ will hold nothing but a broken link, so
    // that folder gets no node.
    makeTree(root, {"good.txt", "sub/fine.rtf", "sub/bad.rtf=not rtf at all", "only/gone/"});
    QFile binary(root + "/binary.txt");
    QVERIFY(binary.open(QIODevice::WriteOnly));
    // Binary bytes, zero bytes among them, under a .txt name.
    binary.write(
        QByteArray("\x7F"
                   "ELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03",
                   17));
    binary.close();
    // More lines than any document has, and a page nested deeper than any.
    makeTree(root, {"lines.txt", "sub/deep.htm"});
    QFile lines(root + "/lines.txt");
    QVERIFY(lines.open(QIODevice::WriteOnly));
    // A million newlines: small on disk, but more lines than a document may hold.
    lines.write(QByteArray(1'000'000, '\n'));
    lines.close();
    QFile deep(root + "/sub/deep.htm");
    QVERIFY(deep.open(QIODevice::WriteOnly));
    // 513 nested div elements, none of them closed.
    deep.write(QByteArray("<div>").repeated(513));
    deep.close();
    QFile huge(root + "/huge.txt");
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.resize(qint64(500) << 20));  // sparse: takes no room on the disk
    huge.close();
    QVERIFY(QFile::link(root + "/vanished.txt", root + "/only/gone/link.txt"));
    // Converters that crash on every file.
    makeTree(root, {"sub/broken.doc"});
    QTemporaryDir bin;
    // Both converter names on PATH are scripts that kill themselves with SIGSEGV, so broken.doc
    // fails whichever converter is tried.
    for (const char* name : {"soffice", "antiword"}) {
        QFile script(bin.filePath(QLatin1String(name)));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nkill -SEGV $$\n");
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    // PATH holds only the crashing scripts during the import and is restored before any check, so
    // a failing comparison below cannot leave it changed.
    qputenv("PATH", bin.path().toLocal8Bit());
    const Imported result = importInto(program, root, 0);
    qputenv("PATH", path);
    QCOMPARE(result.shape, QStringLiteral("root(good sub(fine))"));
    // Nine files match: good, fine, bad, binary, lines, deep, huge, link and broken; two are
    // imported and seven are skipped.
    QCOMPARE(result.outcome.total, 9);
    QCOMPARE(result.outcome.imported, 2);
    QCOMPARE(result.outcome.skipped.size(), 7);
    // Four rows: root, good, sub and fine; no skipped file leaves a node.
    QCOMPARE(result.rows, 4);
    const QString beyond = QStringLiteral(" holds more than any document does: ");
    // lines.txt and deep.htm are the two entries described as holding more than any document does.
    QCOMPARE(described(result.outcome.skipped).filter(beyond).size(), 2);
}

void TestFolderImport::linkLoopsEnd() {
    TempProgramFolder program;
    QTemporaryDir dir;
    const QString root = dir.filePath("root");
    makeTree(root, {"a/x.txt", "b/y.txt"});
    QVERIFY(QFile::link(root, root + "/a/up"));              // a loop back to the root
    QVERIFY(QFile::link(root + "/b", root + "/link-to-b"));  // b a second time
    QVERIFY(QFile::link(root + "/a", root + "/a/self"));
    // The plan holds three folders and two files, x and y, however many links lead back into them.
    const ImportPlan plan = FolderScan::Scan(root, ImportTypes::MasksOf(0));
    QCOMPARE(plan.folders.size(), size_t(3));
    QCOMPARE(plan.files.size(), size_t(2));
    // The walk ends despite the loops, and each folder appears once in the shape.
    QCOMPARE(importInto(program, root, 0).shape, QStringLiteral("root(b(y) a(x))"));
}

void TestFolderImport::entriesLeftOutAreListedWithWhy_data() {
    QTest::addColumn<QString>("entry");  // made beside good.txt in the chosen folder
    QTest::addColumn<QString>("shown");  // its path as listed, after the chosen folder's
    QTest::addColumn<int>("reason");     // -1: nothing is left out
    QTest::addColumn<bool>("folder");
    using Reason = ImportPlan::LeftOut::Reason;
    // Qt's own listing passes over such names without a word.
    QTest::newRow("a name that is not UTF-8")
        << "latin1 file"
        << "caf\\xe9.txt" << int(Reason::NameNotUtf8) << false;
    // A listed path writes a byte that is not UTF-8 as a \xNN escape, for example byte E9 as \xe9
    // and FF as \xff.
    QTest::newRow("a folder named so, with all it holds")
        << "latin1 folder"
        << "d\\xff/" << int(Reason::NameNotUtf8) << true;
    QTest::newRow("a folder that cannot be read")
        << "unreadable folder"
        << "locked/" << int(Reason::FolderUnreadable) << true;
    // A FIFO, or a link to a device, matches by its .txt name but is not a regular file.
    QTest::newRow("a FIFO") << "fifo"
                            << "pipe.txt" << int(Reason::NotRegularFile) << false;
    QTest::newRow("a link to /dev/zero") << "device link"
                                         << "zero.txt" << int(Reason::NotRegularFile) << false;
    // The real path decides, as for a page's pictures: nothing from outside comes in.
    QTest::newRow("a link to a file outside") << "file link out"
                                              << "secret.txt" << int(Reason::LinkOutside) << false;
    QTest::newRow("a link to a folder outside") << "folder link out"
                                                << "etc/" << int(Reason::LinkOutside) << true;
    QTest::newRow("a link to nothing") << "dangling"
                                       << "gone.txt" << int(Reason::LinkBroken) << false;
    // Links inside stay as they were: a linked file is imported again, a linked folder
    // walked once.
    QTest::newRow("a link to a file inside") << "file link in"
                                             << "" << -1 << false;
    // Only files of the chosen kinds are looked at.
    QTest::newRow("a FIFO of another kind") << "other fifo"
                                            << "" << -1 << false;
}

// Each file or folder the import leaves out is counted (a file among the files found) and
// listed with why; the rest is imported.
void TestFolderImport::entriesLeftOutAreListedWithWhy() {
    QFETCH(QString, entry);
    QFETCH(QString, shown);
    QFETCH(int, reason);
    QFETCH(bool, folder);
    TempProgramFolder program;
    QTemporaryDir dir;
    QTemporaryDir outside;
    // secret.txt lies outside root and is the target of the links that point out of it.
    WriteTestFile(outside.filePath("secret.txt"), "not to be imported");
    const QString root = dir.filePath("root");
    makeTree(root, {"good.txt=good words"});
    const QByteArray rootPath = QFile::encodeName(root);
    // Qt's removal passes over names it cannot hold: they go first.
    const auto removeRawNamed = qScopeGuard([&rootPath] {
        ::unlink(QByteArray(rootPath + "/caf\xe9.txt").constData());
        ::unlink(QByteArray(rootPath + "/d\xff/inside.txt").constData());
        ::rmdir(QByteArray(rootPath + "/d\xff").constData());
    });
    // Exactly one branch runs for each row; rows whose entry matches none add nothing beside
    // good.txt.
    if (entry == "latin1 file")
        QVERIFY(makeRawNamed(root, "caf\xe9.txt", false));
    else if (entry == "latin1 folder")
        QVERIFY(makeRawNamed(root, "d\xff", true));
    else if (entry == "unreadable folder")
        makeTree(root, {"locked/hidden.txt"});
    else if (entry == "fifo")
        QCOMPARE(::mkfifo(QByteArray(rootPath + "/pipe.txt").constData(), 0644), 0);
    else if (entry == "other fifo")
        QCOMPARE(::mkfifo(QByteArray(rootPath + "/pipe.pdf").constData(), 0644), 0);
    else if (entry == "device link")
        QVERIFY(QFile::link("/dev/zero", root + "/zero.txt"));
    else if (entry == "file link out")
        QVERIFY(QFile::link(outside.filePath("secret.txt"), root + "/secret.txt"));
    else if (entry == "folder link out")
        QVERIFY(QFile::link(outside.path(), root + "/etc"));
    else if (entry == "dangling")
        QVERIFY(QFile::link(root + "/vanished.txt", root + "/gone.txt"));
    else if (entry == "file link in")
        QVERIFY(QFile::link(root + "/good.txt", root + "/again.txt"));
    // Permissions are dropped only after makeTree has written hidden.txt, which it could not do in
    // a folder with none.
    if (entry == "unreadable folder")
        QVERIFY(QFile::setPermissions(root + "/locked", QFileDevice::Permissions()));
    const PermissionsEnforced permissions;
    // A failing holds() fails every row, not only the unreadable folder row.
    QVERIFY(permissions.holds());

    // The plan is taken before the import, and its leftOut list is compared below with what the
    // import reports as skipped.
    const ImportPlan plan = FolderScan::Scan(root, ImportTypes::MasksOf(0));
    const Imported result = importInto(program, root, 0);
    // Owner rights are given back so that QTemporaryDir can remove the folder; in rows without
    // locked the call has nothing to act on.
    QFile::setPermissions(root + "/locked",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const bool leftOut = reason >= 0;
    QCOMPARE(int(plan.leftOut.size()), leftOut ? 1 : 0);
    if (leftOut) {
        const ImportPlan::LeftOut& found = plan.leftOut.front();
        QCOMPARE(found.path, root + '/' + shown);
        QCOMPARE(int(found.reason), reason);
        QCOMPARE(found.folder, folder);
        if (found.reason == ImportPlan::LeftOut::Reason::LinkOutside)
            QVERIFY2(found.describe().contains(QFileInfo(outside.path()).canonicalFilePath()),
                     qPrintable(found.describe()));
    }
    // The link inside to good.txt is imported again as "again", so this row makes two nodes.
    const int copies = entry == "file link in" ? 2 : 1;
    QCOMPARE(result.outcome.imported, copies);
    // A left-out file counts in total but a left-out folder does not: the FIFO row gives a total
    // of 2, the unreadable folder row a total of 1.
    QCOMPARE(result.outcome.total, copies + (leftOut && !folder ? 1 : 0));
    QCOMPARE(described(result.outcome.skipped),
             described({plan.leftOut.begin(), plan.leftOut.end()}));
    QCOMPARE(result.shape,
             copies == 2 ? QStringLiteral("root(good again)") : QStringLiteral("root(good)"));
}

// One transaction per file: no node without a document stays, unless it holds others.
void TestFolderImport::everyNodeLeftHoldsADocumentOrChildren() {
    TempProgramFolder program;
    QTemporaryDir dir;
    const QString root = dir.filePath("root");
    // a/b/e.txt= is an empty file and is still imported; a/x.pdf does not match, f/g/ holds
    // nothing and h.rtf is not RTF, so f and h leave no node.
    makeTree(root, {"a/b/c/d.txt", "a/b/e.txt=", "a/x.pdf", "f/g/", "h.rtf=broken"});
    const Imported result = importInto(program, root, 0);
    QCOMPARE(result.shape, QStringLiteral("root(a(b(e c(d))))"));
    SqliteDb db(program.dataFile(), SqliteDb::Mode::ReadOnly);
    // A node with a null OLE column and no child would be a node the import left empty, and there
    // must be none.
    Statement st = db.prepare(
        "SELECT COUNT(*) FROM Node n WHERE OLE IS NULL "
        "AND NOT EXISTS (SELECT 1 FROM Node c WHERE c.PID = n.ID)");
    QVERIFY(st.step());
    QCOMPARE(st.columnInt(0), 0);
}

void TestFolderImport::reportFinalDoc() {
    // Skipped unless soffice or antiword is found on PATH.
    if (QStandardPaths::findExecutable("soffice").isEmpty() &&
        QStandardPaths::findExecutable("antiword").isEmpty())
        QSKIP("no Word converter is installed");
    // Runs for choice 0 (all kinds) and choice 4 (Word), each time in a fresh program folder.
    for (const int choice : {0, 4}) {
        TempProgramFolder program;
        QTemporaryDir dir;
        QVERIFY(QFile::copy(FormatFixturePath("doc/basic.doc"), dir.filePath("Report.final.doc")));
        const Imported result = importInto(program, dir.path(), choice);
        QCOMPARE(result.outcome.imported, 1);
        // The title keeps the inner dot: Report.final.doc becomes Report.final, under the
        // temporary folder's own name.
        QCOMPARE(result.shape, QFileInfo(dir.path()).fileName() + "(Report.final)");
    }
}

// A page names a picture beside it and one outside its folder: only the first is loaded.
void TestFolderImport::pagePicturesOnlyFromTheirOwnFolder() {
    TempProgramFolder program;
    QTemporaryDir dir;
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(dir.filePath("outside.png")));
    QVERIFY(QDir().mkpath(dir.filePath("site")));
    QVERIFY(picture.save(dir.filePath("site/inside.png")));
    // inside.png lies beside page.html, and ../outside.png points to the folder above site.
    makeTree(dir.filePath("site"),
             {"page.html=<p>a <img src=\"inside.png\"> b <img src=\"../outside.png\"></p>"});
    // Choice 3 takes web pages only.
    const Imported result = importInto(program, dir.filePath("site"), 3);
    QCOMPARE(result.outcome.imported, 1);
    CollectionDb db(program.dataFile());
    QTextDocument doc;
    // The body is decompressed and loaded, so that the images it refers to can be listed.
    DocumentStream::Load(BodyCodec::DecompressStream(*db.readBody(result.outcome.lastImported)),
                         doc);
    QStringList loaded;
    QStringList named;
    // Every image fragment's name is collected, and a name counts as loaded only when the document
    // holds bytes for it.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            named << name;
            if (!DocumentStream::PictureBytes(doc, name).isEmpty())
                loaded << name;
        }
    // Both images stay named in the document, but only the inside one has bytes.
    QCOMPARE(named.size(), 2);
    QCOMPARE(loaded.size(), 1);
    QVERIFY2(loaded.first().contains(QLatin1String("inside")), qPrintable(loaded.first()));
}

// Every document of the shared fixtures that an import takes keeps its words: RTF, web pages,
// Word files and the reference texts themselves.
void TestFolderImport::fixturesKeepTheirWords() {
    TempProgramFolder program;
    // Imports the whole shared fixture folder with every kind chosen.
    const Imported result = importInto(program, FormatFixturePath(), 0);
    const bool wordReadable = !QStandardPaths::findExecutable("soffice").isEmpty();
    QVERIFY(result.outcome.imported > 0);
    // Nothing may be skipped only when soffice is found; without it, Word files may be left out
    // and this check is not made.
    if (wordReadable)
        QCOMPARE(described(result.outcome.skipped), QStringList());
    CollectionDb db(program.dataFile());
    CollectionModel model;
    NodeTable(db, model).load();
    int compared = 0;
    int descriptions = 0;
    for (const auto& node : model.nodes()) {
        const auto body = db.readBody(node->id);
        // Nodes without a body are passed over.
        if (!body)
            continue;
        // The folder's README (read as Markdown) says where the fixtures come from.
        if (node->caption == QLatin1String("README")) {
            ++descriptions;
            continue;
        }
        QString name = node->caption;
        // A caption such as "basic.pandoc" is compared with the reference named "basic".
        name.remove(QStringLiteral(".pandoc"));
        QStringList expected = ReferenceWords(name);
        // pandoc writes the page's title as the first paragraph; the reference has none.
        if (node->caption == QLatin1String("basic.pandoc"))
            expected =
                QStringList{QStringLiteral("Basic"), QStringLiteral("formatting")} + expected;
        const QStringList words = WordSequence(DocumentStream::PlainTextOfBody(*body));
        QVERIFY2(words == expected,
                 qPrintable(node->parent->caption + '/' + node->caption + ": " + words.join(' ')));
        ++compared;
    }
    // Every imported document is either compared or is the README, so none escapes the check.
    QCOMPARE(compared + descriptions, result.outcome.imported);
    // At least 30 documents must be compared, so a fixture folder that has lost most of its files
    // fails.
    QVERIFY(compared >= 30);
}

// Runs the test class inside its own application object.
QTEST_MAIN(TestFolderImport)
#include "tst_folderimport.moc"
