/*
 * Drives the main window through MainWindowFixture to check how files attached to a node are
 * added, listed, opened, saved elsewhere, deleted and cleaned up. Each test builds an
 * AttachmentFixture and starts the window with a config text. It then clicks node rows to show a
 * node, calls AttachmentCommands directly, and checks three views of the result: the list widget's
 * entries, the rows read back through a fresh AttachmentStore, and the messages and dialogs the
 * fixture's prompter recorded. Stored files appear as temporary copies only after their node is
 * shown again, so many tests click 2 and then 1 before checking. The opener is replaced, so no
 * real program starts, and opened paths are collected instead.
 */
#include <sys/stat.h>

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "app/OpenCollection.h"
#include "attachments/AttachmentStore.h"
#include "attachments/MemoryBackedFolder.h"
#include "attachments/ui/AttachmentCommands.h"
#include "attachments/ui/AttachmentListView.h"
#include "config/Translation.h"
#include "documents/PasswordHash.h"
#include "documents/ui/DocumentManager.h"
#include "documents/ui/NodeProtection.h"
#include "store/CollectionDb.h"
#include "support/DialogAnswers.h"
#include "support/MainWindowFixture.h"
#include "support/PrivateRuntimeFolder.h"
#include "support/TestFiles.h"

namespace {

// Two nodes that the tests address as 1 and 2, both without attachments at the start.
const QStringList kRows{"1:0:Letters", "2:0:Invoices"};

// Creates the parent folders first, so nested names such as "one/notes.txt" need no setup. It
// returns the same path, so one expression can both create a file and keep its name.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Bundles what the attachment tests touch: the window fixture, a folder for source files outside
// the collection, the commands object, the list widget named "lv1", and the local paths the
// replaced opener received.
struct AttachmentFixture {
    AttachmentFixture() : f(kRows) {}
    // Each config gets AccessTempDir pointed at the fixture folder's "temp", so tests can inspect
    // temporary copies at known paths. The default MaxAccess=1 stores files of up to 1 MB.
    bool start(const QByteArray& config = "MaxAccess=1\n") {
        if (!f.start(config + "AccessTempDir=" + f.folder.path("temp").toUtf8() + '\n'))
            return false;
        commands = &f.window().collection().attachments();
        list = f.window().findChild<AttachmentListView*>(QStringLiteral("lv1"));
        // Opening records the local path and reports success, so no other program starts;
        // noProgramToOpenIsReported swaps in an opener that fails.
        commands->setOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
        // False when the list named "lv1" was not found; the QVERIFY around start then fails the
        // test.
        return commands && list;
    }
    // A source file in the fixture's own temporary folder, standing for a file the user picked
    // from elsewhere.
    QString source(const QString& name, const QByteArray& bytes) {
        return writeFile(files.filePath(name), bytes);
    }
    // Joins column 1 (the folder) and column 0 (the name) into one full path for comparison, e.g.
    // "/" and "x.txt" give "/x.txt".
    QStringList entries() const {
        QStringList shown;
        for (int row = 0; row < list->entryCount(); ++row)
            shown << list->entryText(row, 1) + list->entryText(row, 0);
        return shown;
    }
    // A new store over the collection's content on each call, so the checks read what reached the
    // database rather than what the list shows.
    AttachmentStore store() {
        return AttachmentStore(f.window().collection().content(),
                               f.window().settings().maxBodyBytes());
    }
    // Rows come back in the order they were added, which the drop test relies on.
    std::vector<AttachmentRow> rows(NodeId id) { return store().listFor(id); }

    MainWindowFixture f;
    QTemporaryDir files;
    AttachmentCommands* commands = nullptr;
    AttachmentListView* list = nullptr;
    QStringList opened;
};

}  // namespace

// Lets data rows carry an optional password: no value means no node is shown, and an empty string
// means the prompt is cancelled.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestAttachments : public QObject {
    Q_OBJECT
private slots:
    // Stops the run before any test when the private runtime folder cannot be used, since the
    // protected-node tests check files under XDG_RUNTIME_DIR.
    void initTestCase() { QVERIFY(m_runtime.use()); }
    void sizeLimitDecidesStoredOrLinked_data();
    void sizeLimitDecidesStoredOrLinked();
    void entryShowsTheSourceUntilTheNodeIsShownAgain();
    void sameNamesOpenTheirOwnBytes();
    void changedCopyIsWrittenAgain();
    void movedLinkedFileComesAndGoes();
    void deleteAsksAndKeepsTheCopyUntilTheEnd();
    void cleanUpRemovesOnlyWhatTheProgramWrote();
    void plantedLinksAreNeverFollowed_data();
    void plantedLinksAreNeverFollowed();
    void filesDroppedOnTheListAreAttached();
    void addingNeedsAnOpenedNode_data();
    void addingNeedsAnOpenedNode();
    void newNodeShowsItsOwnAttachments();
    void onlyRegularFilesAreStored();
    void hintOncePerNodeShown();
    void sizeText_data();
    void sizeText();
    void saveCopyWritesTheAttachment_data();
    void saveCopyWritesTheAttachment();
    void saveCopyFailureIsReported();
    void noProgramToOpenIsReported();
    void fileInTheRootFolderOpens();
    void everyKindShowsAnIcon_data();
    void everyKindShowsAnIcon();
    void protectedCopiesStayInMemoryWhileListed();
    void runtimeFolderOthersMayEnterIsNotUsed();

private:
    // Shared by all tests. runtimeFolderOthersMayEnterIsNotUsed points XDG_RUNTIME_DIR elsewhere
    // only under a scope guard that restores it.
    PrivateRuntimeFolder m_runtime;
};

// Sizes sit on both sides of 1 MB = 1048576 bytes. With MaxAccess=1, 1048576 bytes is stored and
// 1048577 is linked, so the limit is inclusive. A limit of 0 still stores an empty file, because 0
// bytes is not above 0 MB.
void TestAttachments::sizeLimitDecidesStoredOrLinked_data() {
    QTest::addColumn<int>("maxAccessMB");
    QTest::addColumn<int>("maxBodyMB");  // 0: not set
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("stored");
    QTest::newRow("exactly the limit") << 1 << 0 << 1048576 << true;
    QTest::newRow("one byte more") << 1 << 0 << 1048577 << false;
    QTest::newRow("limit 0, one byte") << 0 << 0 << 1 << false;
    QTest::newRow("limit 0, empty file") << 0 << 0 << 0 << true;
    // A stored file must expand within MaxBodyMB, or it could not be read back.
    QTest::newRow("exactly MaxBodyMB, within MaxAccess") << 3 << 1 << 1048576 << true;
    // MaxAccess=3 alone would store this file, but MaxBodyMB=1 lowers the bound to 1048576 bytes,
    // so the file is linked.
    QTest::newRow("beyond MaxBodyMB, within MaxAccess") << 3 << 1 << 1048577 << false;
}

void TestAttachments::sizeLimitDecidesStoredOrLinked() {
    QFETCH(int, maxAccessMB);
    QFETCH(int, maxBodyMB);
    QFETCH(int, size);
    QFETCH(bool, stored);
    AttachmentFixture a;
    // MaxBodyMB is written only when the row sets it, so 0 leaves the key absent rather than set
    // to zero.
    QVERIFY(
        a.start("MaxAccess=" + QByteArray::number(maxAccessMB) + '\n' +
                (maxBodyMB ? "MaxBodyMB=" + QByteArray::number(maxBodyMB) + '\n' : QByteArray())));
    a.f.click(1);
    const QString file = a.source(QStringLiteral("data.bin"), QByteArray(size, 'x'));
    a.commands->addFiles({file});

    const auto rows = a.rows(1);
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].stored, stored);
    // The row keeps the original path whether the file is stored or linked.
    QCOMPARE(rows[0].path, file);
    // The MoreThan message appears exactly when the file is linked instead of stored.
    QCOMPARE(a.f.prompter.messageTexts().contains(ReadTranslation(QStringLiteral("MoreThan"))),
             !stored);
    // Stored bytes must come back unchanged; for the empty file this compares two empty arrays.
    if (stored)
        QCOMPARE(a.store().storedBytes(rows[0].id), QByteArray(size, 'x'));
}

// Right after adding, the entry names the source file. Once the node is shown again, the entry is
// the copy written to temp/<row id>/<name>. The 9-byte text gives SizeText(9).
void TestAttachments::entryShowsTheSourceUntilTheNodeIsShownAgain() {
    AttachmentFixture a;
    QVERIFY(a.start());
    a.f.click(1);
    const QString file = a.source(QStringLiteral("letter.txt"), "Dear Anna");
    a.commands->addFiles({file});
    QCOMPARE(a.entries(), QStringList{file});
    QCOMPARE(a.list->entryText(0, 2), AttachmentListView::SizeText(9));

    a.f.click(2);
    // Node 2 has no attachments, so showing it empties the list.
    QCOMPARE(a.list->entryCount(), 0);
    a.f.click(1);
    // The copy's folder is named after the attachment row's id, so equal file names in one node do
    // not collide.
    const QString copy =
        a.f.folder.path("temp") + QStringLiteral("/%1/letter.txt").arg(a.rows(1)[0].id);
    QCOMPARE(a.entries(), QStringList{copy});
    QCOMPARE(ReadTestFile(copy), QByteArray("Dear Anna"));
}

// Both sources are named notes.txt in different folders. Each copy gets its own id folder, so
// entries 0 and 1 open "first" and "second" respectively.
void TestAttachments::sameNamesOpenTheirOwnBytes() {
    AttachmentFixture a;
    QVERIFY(a.start());
    a.f.click(1);
    a.commands->addFiles({a.source(QStringLiteral("one/notes.txt"), "first"),
                          a.source(QStringLiteral("two/notes.txt"), "second")});
    a.f.click(2);
    a.f.click(1);
    QCOMPARE(a.list->entryCount(), 2);
    a.commands->openEntry(0);
    a.commands->openEntry(1);
    QCOMPARE(a.opened.size(), 2);
    QCOMPARE(ReadTestFile(a.opened[0]), QByteArray("first"));
    QCOMPARE(ReadTestFile(a.opened[1]), QByteArray("second"));
}

// Writing into the temporary copy leaves the stored bytes alone. The next showing writes the copy
// again from the store, so the change is gone.
void TestAttachments::changedCopyIsWrittenAgain() {
    AttachmentFixture a;
    QVERIFY(a.start());
    a.f.click(1);
    a.commands->addFiles({a.source(QStringLiteral("plan.txt"), "the plan")});
    a.f.click(2);
    a.f.click(1);
    const QString copy = a.entries().value(0);
    writeFile(copy, "changed by the program that opened it");
    a.f.click(2);
    a.f.click(1);
    QCOMPARE(ReadTestFile(copy), QByteArray("the plan"));
}

// With MaxAccess=0 a non-empty file is linked. A linked file whose path no longer exists is left
// out of the list. Once the file is back at the same path, it is listed and opens from there.
void TestAttachments::movedLinkedFileComesAndGoes() {
    AttachmentFixture a;
    QVERIFY(a.start("MaxAccess=0\n"));  // every file linked
    a.f.click(1);
    const QString file = a.source(QStringLiteral("big.iso"), "image");
    a.commands->addFiles({file});
    QVERIFY(QFile::rename(file, file + ".moved"));
    a.f.click(2);
    a.f.click(1);
    QCOMPARE(a.list->entryCount(), 0);
    QVERIFY(QFile::rename(file + ".moved", file));
    a.f.click(2);
    a.f.click(1);
    QCOMPARE(a.entries(), QStringList{file});
    a.commands->openEntry(0);
    QCOMPARE(a.opened, QStringList{file});
}

// Deleting needs a selection and a confirmation. Answering false keeps both the row and the entry,
// and answering true removes both. The copy already written stays on disk until cleanUp.
void TestAttachments::deleteAsksAndKeepsTheCopyUntilTheEnd() {
    AttachmentFixture a;
    QVERIFY(a.start());
    a.f.click(1);
    a.commands->addFiles({a.source(QStringLiteral("keep.txt"), "keep")});
    a.f.click(2);
    a.f.click(1);
    const QString copy = a.entries().value(0);

    a.commands->deleteSelected();  // nothing selected: nothing asked
    QCOMPARE(a.f.prompter.shown.size(), 0);
    a.list->selectRow(0);
    // The queued answer stands for the user's reply to the delete confirmation.
    a.f.prompter.answers.enqueue(false);
    a.commands->deleteSelected();
    QCOMPARE(a.rows(1).size(), size_t(1));
    QCOMPARE(a.list->entryCount(), 1);

    a.f.prompter.answers.enqueue(true);
    a.commands->deleteSelected();
    QCOMPARE(a.rows(1).size(), size_t(0));
    QCOMPARE(a.list->entryCount(), 0);
    // Deleting the row leaves its temporary copy; only cleanUp removes it.
    QVERIFY(QFile::exists(copy));
    a.commands->cleanUp();
    QVERIFY(!QFile::exists(copy));
}

// A file placed in temp that the program did not write survives shutDown, while the program's copy
// and its id folder are removed.
void TestAttachments::cleanUpRemovesOnlyWhatTheProgramWrote() {
    AttachmentFixture a;
    QVERIFY(a.start());
    const QString foreign = writeFile(a.f.folder.path("temp/mine.txt"), "the user's own");
    a.f.click(1);
    a.commands->addFiles({a.source(QStringLiteral("report.txt"), "report")});
    a.f.click(2);
    a.f.click(1);
    const QString copy = a.entries().value(0);
    QVERIFY(QFile::exists(copy));
    a.f.window().shutDown();
    QVERIFY(!QFile::exists(copy));
    // The id folder goes too, not only the file inside it.
    QVERIFY(!QFileInfo::exists(QFileInfo(copy).path()));
    QCOMPARE(ReadTestFile(foreign), QByteArray("the user's own"));
}

void TestAttachments::plantedLinksAreNeverFollowed_data() {
    QTest::addColumn<QString>("planted");  // what someone else put in the temporary folder
    QTest::addColumn<bool>("listed");      // the copy is written and listed all the same
    // Only a planted link to the copy itself can be replaced by a real file. A link standing in
    // for the id folder, or a folder everyone can write to, leaves the copy unwritten.
    QTest::newRow("a link where the copy goes") << "link to the copy" << true;
    QTest::newRow("a link in place of the attachment's folder") << "link to the folder" << false;
    QTest::newRow("a folder everyone can write to") << "open folder" << false;
}

// With a temporary folder others can write to, what they put there beforehand is never
// followed: the copy is made in a folder of the user's own, or not at all.
void TestAttachments::plantedLinksAreNeverFollowed() {
    QFETCH(QString, planted);
    QFETCH(bool, listed);
    AttachmentFixture a;
    QVERIFY(a.start());
    a.f.click(1);
    a.commands->addFiles({a.source(QStringLiteral("report.txt"), "the report")});
    // The row id is known as soon as the file is added, before the node is shown again, so the
    // plant can be set up before any copy is written.
    const QString folder = a.f.folder.path("temp") + QStringLiteral("/%1").arg(a.rows(1)[0].id);
    // The file the planted links point at; afterwards its content and its folder's listing must be
    // unchanged.
    const QString victim = writeFile(a.files.filePath(QStringLiteral("victim/.bashrc")), "mine");
    const QString elsewhere = QFileInfo(victim).path();
    if (planted == QLatin1String("link to the copy")) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(victim, folder + QStringLiteral("/report.txt")));
    } else if (planted == QLatin1String("link to the folder")) {
        QVERIFY(QDir().mkpath(a.f.folder.path("temp")));
        QVERIFY(QFile::link(elsewhere, folder));
    } else {
        QVERIFY(QDir().mkpath(folder));
        // In Qt's permission flags 0x7777 grants read, write and execute to owner, user, group and
        // others.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    }
    // Showing node 1 again is the point where the copy would be written into the planted layout.
    a.f.click(2);
    a.f.click(1);
    QCOMPARE(ReadTestFile(victim), QByteArray("mine"));
    QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList{".bashrc"});
    // When the id folder is itself the planted link, listing it would list the other folder, which
    // is checked just above. So it is listed only when it is a real folder.
    if (!QFileInfo(folder).isSymLink())
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 listed ? QStringList{"report.txt"} : QStringList());
    // In the link-to-copy case, the link has been replaced by a real file that holds the report.
    if (listed) {
        const QString copy = folder + QStringLiteral("/report.txt");
        QCOMPARE(a.entries(), QStringList{copy});
        QVERIFY(!QFileInfo(copy).isSymLink());
        QCOMPARE(ReadTestFile(copy), QByteArray("the report"));
        return;
    }
    // Otherwise nothing is listed and a message gives the reason; the message texts are printed if
    // the check fails.
    QCOMPARE(a.list->entryCount(), 0);
    QVERIFY2(a.f.prompter.messageTexts().join('\n').contains(
                 QLatin1String("not a folder of this user's own")),
             qPrintable(a.f.prompter.messageTexts().join('\n')));
}

// Files dropped on node 2's list are attached in the order of the URLs, b.txt before a.txt, not
// sorted by name.
void TestAttachments::filesDroppedOnTheListAreAttached() {
    AttachmentFixture a;
    QVERIFY(a.start());
    a.f.click(2);
    const QStringList files{a.source(QStringLiteral("b.txt"), "b"),
                            a.source(QStringLiteral("a.txt"), "a")};
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(files[0]), QUrl::fromLocalFile(files[1])});
    // The desktop enters the list with the drag before dropping on it.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(a.list, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(a.list, &drop);
    // The list must accept the drop. Rows and entries then follow the URL order.
    QVERIFY(drop.isAccepted());
    const auto rows = a.rows(2);
    QCOMPARE(rows.size(), size_t(2));
    QCOMPARE(rows[0].path, files[0]);
    QCOMPARE(rows[1].path, files[1]);
    QCOMPARE(a.entries(), files);
}

void TestAttachments::addingNeedsAnOpenedNode_data() {
    QTest::addColumn<std::optional<QString>>("password");  // typed at node 2's prompt
    QTest::addColumn<bool>("added");
    // Without a password the test shows no node at all. The other rows click node 2, which is
    // protected with the hash of "pw".
    QTest::newRow("no current node") << std::optional<QString>() << false;
    QTest::newRow("password cancelled") << std::optional<QString>(QString()) << false;
    QTest::newRow("wrong password") << std::optional<QString>("wrong") << false;
    QTest::newRow("right password") << std::optional<QString>("pw") << true;
}

// A node whose password was refused keeps its attachments closed: nothing is added to it.
void TestAttachments::addingNeedsAnOpenedNode() {
    QFETCH(std::optional<QString>, password);
    QFETCH(bool, added);
    AttachmentFixture a;
    // The password is set before start, so node 2 is protected from its first showing.
    a.f.setPassword(2, HashPassword(QStringLiteral("pw")));
    QVERIFY(a.start());
    if (password) {
        a.f.answerPassword(password->isEmpty() ? std::nullopt : password);
        a.f.click(2);
        // Node 2 becomes current even when its password is refused or cancelled, so the outcome
        // depends on whether the node was opened, not on which node is current.
        QCOMPARE(a.f.window().collection().documents().currentId(), 2);
    }
    // Drops the password prompt, so only the messages from adding are compared.
    a.f.prompter.shown.clear();
    a.commands->addFiles({a.source(QStringLiteral("x.txt"), "x")});
    // Only the right password lets the file in; every other row gets exactly one NoNode message
    // and no row.
    QCOMPARE(a.rows(2).size(), size_t(added ? 1 : 0));
    QCOMPARE(a.f.prompter.messageTexts(),
             added ? QStringList() : QStringList{ReadTranslation(QStringLiteral("NoNode"))});
}

// A node made just now shows its own (empty) list, and what is added goes to it and shows.
void TestAttachments::newNodeShowsItsOwnAttachments() {
    AttachmentFixture a;
    QVERIFY(a.start());
    a.f.click(1);
    a.commands->addFiles({a.source(QStringLiteral("old.txt"), "o")});
    QCOMPARE(a.list->entryCount(), 1);
    // Queues the answers for the new-node dialog before the action opens it.
    a.f.answerNewNode(QStringLiteral("fresh"), false);
    a.f.window().actions().get(Action::NewNode)->trigger();
    const NodeId fresh = a.f.window().collection().documents().currentId();
    // The new node gets an id above the two fixed ones and becomes the current node.
    QVERIFY(fresh > 2);
    QCOMPARE(a.list->entryCount(), 0);
    const QString file = a.source(QStringLiteral("new.txt"), "n");
    a.commands->addFiles({file});
    QCOMPARE(a.rows(fresh).size(), size_t(1));
    // Node 1 keeps its single attachment; the new file goes only to the new node.
    QCOMPARE(a.rows(1).size(), size_t(1));
    QCOMPARE(a.list->entryCount(), 1);
}

// A FIFO would block the window for good, /dev/zero fill its memory: refused with why.
void TestAttachments::onlyRegularFilesAreStored() {
    AttachmentFixture a;
    QVERIFY(a.start());
    a.f.click(1);
    const QString fifo = a.files.filePath(QStringLiteral("pipe"));
    // mkfifo returns 0 on success. Reading a FIFO waits for a writer, which is why it is refused.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString zero = a.files.filePath(QStringLiteral("zero"));
    // The path itself is a symbolic link and what it names is a device; neither is a regular file.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString& file : {fifo, zero}) {
        a.f.prompter.shown.clear();
        a.commands->addFiles({file});
        const QStringList texts = a.f.prompter.messageTexts();
        QCOMPARE(texts.size(), 1);
        // The message is the SaveFail text with the path filled in, followed by the reason.
        QVERIFY2(texts[0].startsWith(
                     FormatTranslation(ReadTranslation(QStringLiteral("SaveFail")), {file})) &&
                     texts[0].endsWith(QStringLiteral(": not a regular file")),
                 qPrintable(texts[0]));
    }
    QCOMPARE(a.rows(1).size(), size_t(0));
}

// hintWanted is emitted at most once per showing of a node, and only when the list has entries.
// Two enters after adding give one hint, and showing node 2 again allows one more.
void TestAttachments::hintOncePerNodeShown() {
    AttachmentFixture a;
    QVERIFY(a.start());
    QSignalSpy hints(a.commands, &AttachmentCommands::hintWanted);
    a.f.click(2);
    emit a.list->entered();  // no entries: no hint
    QCOMPARE(hints.size(), 0);
    a.commands->addFiles({a.source(QStringLiteral("y.txt"), "y")});
    emit a.list->entered();
    emit a.list->entered();
    QCOMPARE(hints.size(), 1);
    a.f.click(1);
    a.f.click(2);
    emit a.list->entered();
    QCOMPARE(hints.size(), 2);
}

void TestAttachments::sizeText_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("shown");
    // Sizes are shown in KB with two decimals: 1536 / 1024 gives 1.50, and 5 << 20 = 5242880 bytes
    // gives 5120.00 with no thousands separator.
    QTest::newRow("empty") << qint64(0) << QStringLiteral("0.00 KB");
    QTest::newRow("1536 bytes") << qint64(1536) << QStringLiteral("1.50 KB");
    QTest::newRow("no group separator") << qint64(5 << 20) << QStringLiteral("5120.00 KB");
}

void TestAttachments::sizeText() {
    QFETCH(qint64, bytes);
    QFETCH(QString, shown);
    // The system's decimal separator; "." in the C and English locales.
    QCOMPARE(AttachmentListView::SizeText(bytes),
             shown.replace(u'.', QLocale::system().decimalPoint()));
}

// Covers a stored file both fresh and as its copy, and a linked file, each with or without an
// existing target. Every row must leave the target holding exactly the source bytes.
void TestAttachments::saveCopyWritesTheAttachment_data() {
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("shownAgain");    // the node was shown again: the entry is the copy
    QTest::addColumn<bool>("targetExists");  // the user agreed to replace it in the dialog
    QTest::newRow("stored, right after adding") << false << false << false;
    QTest::newRow("stored, from its temporary copy") << false << true << false;
    QTest::newRow("stored, replacing a file") << false << true << true;
    QTest::newRow("linked") << true << true << false;
    QTest::newRow("linked, replacing a file") << true << false << true;
}

void TestAttachments::saveCopyWritesTheAttachment() {
    QFETCH(bool, linked);
    QFETCH(bool, shownAgain);
    QFETCH(bool, targetExists);
    AttachmentFixture a;
    QVERIFY(a.start(linked ? "MaxAccess=0\n" : "MaxAccess=1\n"));
    a.f.click(1);
    const QString file = a.source(QStringLiteral("minutes.txt"), "the minutes");
    a.commands->addFiles({file});
    if (shownAgain) {
        a.f.click(2);
        a.f.click(1);
    }
    // The copy written holds the stored bytes, not what the temporary copy holds now.
    if (!linked && shownAgain)
        writeFile(a.entries().value(0), "changed since");
    const QString target = a.files.filePath(QStringLiteral("saved/kept.txt"));
    QDir().mkpath(QFileInfo(target).path());
    if (targetExists)
        writeFile(target, "an older file of that name, longer than the copy");
    a.f.prompter.shown.clear();  // the linked file's MoreThan

    a.commands->saveCopyOfSelected();  // nothing selected: nothing asked
    QCOMPARE(a.f.prompter.shown.size(), 0);
    a.list->selectRow(0);
    // An empty name from the file dialog means cancelled, and the target is left as it was.
    a.f.prompter.files.enqueue(QString());  // cancelled
    a.commands->saveCopyOfSelected();
    QVERIFY(targetExists || !QFile::exists(target));
    a.f.prompter.files.enqueue(target);
    a.commands->saveCopyOfSelected();

    // Two dialogs are recorded: the cancelled one and the one that saved.
    QCOMPARE(a.f.prompter.shown.size(), 2);
    // The dialog is the one that asks before a file is replaced.
    QCOMPARE(a.f.prompter.shown[1].kind, QStringLiteral("save"));
    QCOMPARE(a.f.prompter.shown[1].title, ReadTranslation(QStringLiteral("SaveAccessAs.title")));
    QCOMPARE(ReadTestFile(target), QByteArray("the minutes"));
    // Saving a copy leaves the source file untouched.
    QCOMPARE(ReadTestFile(file), QByteArray("the minutes"));
}

// The linked file is removed after it was listed, so it cannot be read. Nothing appears at the
// target, and one message names the target path under SaveCopyFail.
void TestAttachments::saveCopyFailureIsReported() {
    AttachmentFixture a;
    QVERIFY(a.start("MaxAccess=0\n"));
    a.f.click(1);
    const QString file = a.source(QStringLiteral("gone.txt"), "soon gone");
    a.commands->addFiles({file});
    QVERIFY(QFile::remove(file));  // the linked file moved away after it was listed
    a.f.prompter.shown.clear();
    const QString target = a.files.filePath(QStringLiteral("copy.txt"));
    a.list->selectRow(0);
    a.f.prompter.files.enqueue(target);
    a.commands->saveCopyOfSelected();
    QVERIFY(!QFile::exists(target));
    const QStringList texts = a.f.prompter.messageTexts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts[0].startsWith(
                 FormatTranslation(ReadTranslation(QStringLiteral("SaveCopyFail")), {target})),
             qPrintable(texts[0]));
}

void TestAttachments::noProgramToOpenIsReported() {
    AttachmentFixture a;
    QVERIFY(a.start());
    a.f.click(1);
    const QString file = a.source(QStringLiteral("drawing.xyzzy"), "no program for this");
    a.commands->addFiles({file});
    // An opener returning false stands for a system with no program for this kind of file. The
    // node was not shown again, so the entry is still the source path named in NoProgram.
    a.commands->setOpener([](const QUrl&) { return false; });
    a.commands->openEntry(0);
    QCOMPARE(a.f.prompter.messageTexts(),
             QStringList{FormatTranslation(ReadTranslation(QStringLiteral("NoProgram")), {file})});
}

// A file right in the root folder: "/" and the name, never "//name" (which names a host).
void TestAttachments::fileInTheRootFolderOpens() {
    AttachmentFixture a;
    QVERIFY(a.start());
    QList<QUrl> urls;
    a.commands->setOpener([&urls](const QUrl& url) {
        urls << url;
        return true;
    });
    // Adds an entry straight to the view, bypassing the store, to test path splitting and URL
    // building on their own.
    a.list->addEntry(QStringLiteral("/x.txt"), 7);
    QCOMPARE(a.list->entryText(0, 1), QStringLiteral("/"));
    a.commands->openEntry(0);
    QCOMPARE(urls, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/x.txt"))});
    // A URL spelled "//x.txt" would carry a host; fromLocalFile gives an empty host and the path
    // back.
    QCOMPARE(urls.value(0).host(), QString());
    QCOMPARE(urls.value(0).toLocalFile(), QStringLiteral("/x.txt"));
}

void TestAttachments::everyKindShowsAnIcon_data() {
    QTest::addColumn<QString>("name");
    // Several common kinds, an unknown extension and a name without any extension.
    for (const char* name :
         {"letter.txt", "photo.png", "song.mp3", "film.mkv", "paper.pdf", "sheet.ods", "talk.odp",
          "text.odt", "archive.zip", "page.html", "tool.exe", "data.xyzzy", "README"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The program carries the icons it shows: without an icon theme on the machine every entry
// still has one, in each view style.
void TestAttachments::everyKindShowsAnIcon() {
    QFETCH(QString, name);
    AttachmentFixture a;
    QVERIFY(a.start());
    a.f.click(1);
    a.commands->addFiles({a.source(name, "x")});
    for (const AttachmentListView::Style style :
         {AttachmentListView::Style::Report, AttachmentListView::Style::List,
          AttachmentListView::Style::Icons}) {
        a.list->setStyle(style);
        const QIcon icon = a.list->entryIcon(0);
        QVERIFY(!icon.isNull());
        // The Icons style draws 32-pixel icons and the other styles 16-pixel ones, so each style
        // is checked at its own size.
        QVERIFY(!icon.pixmap(style == AttachmentListView::Style::Icons ? 32 : 16).isNull());
    }
}

// A protected node's stored files are opened through copies in a folder of this run's own in
// the user's runtime folder, never the temporary folder; they go when another node is listed
// and at the end, whatever ClearTempDir says. A copy made before the password goes with it.
void TestAttachments::protectedCopiesStayInMemoryWhileListed() {
    AttachmentFixture a;
    // ClearTempDir=0 keeps the general clean-up from taking credit for removing protected copies.
    QVERIFY(a.start("MaxAccess=1\nClearTempDir=0\n"));
    a.f.click(1);
    a.commands->addFiles({a.source(QStringLiteral("secret.txt"), "the secret")});
    a.f.click(2);
    a.f.click(1);
    const QString plainCopy = a.list->entryPath(0);
    // Before any password is set, the copy is an ordinary one under temp.
    QVERIFY(plainCopy.startsWith(a.f.folder.path("temp")));

    AnswerNewPassword(a.f.prompter, QStringLiteral("pw"));
    // Setting the password moves the copy at once: the plain one is deleted, and the list now
    // points into the runtime folder.
    a.f.window().collection().nodeProtection().setPassword(1);
    QVERIFY(!QFile::exists(plainCopy));
    const QString copy = a.list->entryPath(0);
    // The copy path is run folder / id folder / name, so going up two levels gives this run's own
    // folder.
    const QString runFolder = QFileInfo(QFileInfo(copy).path()).path();
    QCOMPARE(QFileInfo(runFolder).path(), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    QVERIFY(QFileInfo(runFolder).fileName().startsWith(QLatin1String("folionest-")));
    // 0x0077 selects the group and others bits of Qt's permission flags, and none of them may be
    // set.
    QCOMPARE(QFileInfo(runFolder).permissions() & 0x0077, QFileDevice::Permissions());
    QCOMPARE(ReadTestFile(copy), QByteArray("the secret"));

    a.f.click(2);
    // Listing another node removes the whole run folder, not just the copy.
    QVERIFY(!QFileInfo::exists(runFolder));
    // Node 1 is protected now, so showing it again asks for the password.
    a.f.answerPassword(QStringLiteral("pw"));
    a.f.click(1);
    const QString again = a.list->entryPath(0);
    QCOMPARE(ReadTestFile(again), QByteArray("the secret"));
    a.commands->openEntry(0);
    QCOMPARE(a.opened, QStringList{again});
    a.f.window().shutDown();
    // After shutDown, the run folder of the second showing is gone as well.
    QVERIFY(!QFileInfo::exists(QFileInfo(QFileInfo(again).path()).path()));
    QVERIFY(!QFile::exists(plainCopy));
}

// A runtime folder others may enter is no place for a protected node's files: the copies go to
// /dev/shm when that is a memory file system, and are not written at all otherwise (the node's
// stored files are then left out of the list, and the user is told why).
void TestAttachments::runtimeFolderOthersMayEnterIsNotUsed() {
    const QByteArray ownRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir shared;
    // Qt flags 0x7755 let group and others read and enter the folder, which disqualifies it.
    QVERIFY(QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7755)));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(shared.path()));
    // Restores the real runtime folder however the test ends, so later tests see it again.
    const auto restore = qScopeGuard([&ownRuntime] { qputenv("XDG_RUNTIME_DIR", ownRuntime); });
    // Parent() is empty when no memory-backed folder is available. The test accepts either outcome
    // and then checks the one that applies.
    const QString parent = MemoryBackedFolder::Parent();
    QVERIFY(parent.isEmpty() || parent == QLatin1String("/dev/shm"));

    AttachmentFixture a;
    a.f.setPassword(1, HashPassword(QStringLiteral("pw")));
    QVERIFY(a.start());
    a.f.answerPassword(QStringLiteral("pw"));
    a.f.click(1);
    a.commands->addFiles({a.source(QStringLiteral("secret.txt"), "the secret")});
    a.f.click(2);
    a.f.answerPassword(QStringLiteral("pw"));
    a.f.click(1);
    // Nothing is written in the shared runtime folder, and no id folder appears under temp.
    QVERIFY(QDir(shared.path()).isEmpty());
    QVERIFY(
        !QFileInfo::exists(a.f.folder.path("temp") + QStringLiteral("/%1").arg(a.rows(1)[0].id)));
    // Without a memory-backed folder, the stored file is left out of the list and
    // AccessNoPrivateTemp tells why.
    if (parent.isEmpty()) {
        QCOMPARE(a.list->entryCount(), 0);
        QVERIFY(a.f.prompter.messageTexts().contains(
            ReadTranslation(QStringLiteral("AccessNoPrivateTemp"))));
        return;
    }
    const QString copy = a.list->entryPath(0);
    QVERIFY(copy.startsWith(QLatin1String("/dev/shm/folionest-")));
    QCOMPARE(ReadTestFile(copy), QByteArray("the secret"));
    a.f.window().shutDown();
    // Copies under /dev/shm are removed at shutDown, like those in the runtime folder.
    QVERIFY(!QFile::exists(copy));
}

// Expands to a main() that creates the application object and runs every private slot in
// declaration order.
QTEST_MAIN(TestAttachments)
#include "tst_attachments.moc"
