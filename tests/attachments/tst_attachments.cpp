#include <sys/stat.h>

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "app/MainWindow.h"
#include "attachments/AttachmentStore.h"
#include "attachments/ui/AttachmentCommands.h"
#include "attachments/ui/AttachmentListView.h"
#include "config/Translation.h"
#include "store/CollectionDb.h"
#include "support/MainWindowFixture.h"
#include "support/TestFiles.h"

namespace {

const QStringList kRows{"1:0:Letters", "2:0:Invoices"};

QString writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

struct AttachmentFixture {
    AttachmentFixture() : f(kRows) {}
    bool start(const QByteArray& config = "MaxAccess=1\n") {
        if (!f.start(config + "AccessTempDir=" + f.folder.path("temp").toUtf8() + '\n'))
            return false;
        commands = f.window().attachments();
        list = f.window().findChild<AttachmentListView*>(QStringLiteral("lv1"));
        commands->setOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
        return commands && list;
    }
    QString source(const QString& name, const QByteArray& bytes) {
        return writeFile(files.filePath(name), bytes);
    }
    QStringList entries() const {
        QStringList shown;
        for (int row = 0; row < list->entryCount(); ++row)
            shown << list->entryText(row, 1) + list->entryText(row, 0);
        return shown;
    }
    std::vector<AttachmentRow> rows(NodeId id) {
        return AttachmentStore(f.window().collectionDb()->db()).listFor(id);
    }

    MainWindowFixture f;
    QTemporaryDir files;
    AttachmentCommands* commands = nullptr;
    AttachmentListView* list = nullptr;
    QStringList opened;
};

}  // namespace

class TestAttachments : public QObject {
    Q_OBJECT
private slots:
    void sizeLimitDecidesStoredOrLinked_data();
    void sizeLimitDecidesStoredOrLinked();
    void entryShowsTheSourceUntilTheNodeIsShownAgain();
    void sameNamesOpenTheirOwnBytes();
    void changedCopyIsWrittenAgain();
    void movedLinkedFileComesAndGoes();
    void deleteAsksAndKeepsTheCopyUntilTheEnd();
    void cleanUpRemovesOnlyWhatTheProgramWrote();
    void filesDroppedOnTheListAreAttached();
    void noCurrentNodeRefusesAdding();
    void onlyRegularFilesAreStored();
    void hintOncePerNodeShown();
    void sizeText_data();
    void sizeText();
};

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
    QTest::newRow("beyond MaxBodyMB, within MaxAccess") << 3 << 1 << 1048577 << false;
}

void TestAttachments::sizeLimitDecidesStoredOrLinked() {
    QFETCH(int, maxAccessMB);
    QFETCH(int, maxBodyMB);
    QFETCH(int, size);
    QFETCH(bool, stored);
    AttachmentFixture a;
    QVERIFY(
        a.start("MaxAccess=" + QByteArray::number(maxAccessMB) + '\n' +
                (maxBodyMB ? "MaxBodyMB=" + QByteArray::number(maxBodyMB) + '\n' : QByteArray())));
    a.f.click(1);
    const QString file = a.source(QStringLiteral("data.bin"), QByteArray(size, 'x'));
    a.commands->addFiles({file});

    const auto rows = a.rows(1);
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].stored, stored);
    QCOMPARE(rows[0].path, file);
    QCOMPARE(a.f.prompter.messageTexts().contains(ReadTranslation(QStringLiteral("MoreThan"))),
             !stored);
    if (stored)
        QCOMPARE(AttachmentStore(a.f.window().collectionDb()->db()).storedBytes(rows[0].id),
                 QByteArray(size, 'x'));
}

void TestAttachments::entryShowsTheSourceUntilTheNodeIsShownAgain() {
    AttachmentFixture a;
    QVERIFY(a.start());
    a.f.click(1);
    const QString file = a.source(QStringLiteral("letter.txt"), "Dear Anna");
    a.commands->addFiles({file});
    QCOMPARE(a.entries(), QStringList{file});
    QCOMPARE(a.list->entryText(0, 2), AttachmentListView::SizeText(9));

    a.f.click(2);
    QCOMPARE(a.list->entryCount(), 0);
    a.f.click(1);
    const QString copy =
        a.f.folder.path("temp") + QStringLiteral("/%1/letter.txt").arg(a.rows(1)[0].id);
    QCOMPARE(a.entries(), QStringList{copy});
    QCOMPARE(ReadTestFile(copy), QByteArray("Dear Anna"));
}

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

void TestAttachments::movedLinkedFileComesAndGoes() {
    AttachmentFixture a;
    QVERIFY(a.start());
    a.commands->setOptions({0, a.f.folder.path("temp"), true});  // every file linked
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
    a.f.prompter.answers.enqueue(false);
    a.commands->deleteSelected();
    QCOMPARE(a.rows(1).size(), size_t(1));
    QCOMPARE(a.list->entryCount(), 1);

    a.f.prompter.answers.enqueue(true);
    a.commands->deleteSelected();
    QCOMPARE(a.rows(1).size(), size_t(0));
    QCOMPARE(a.list->entryCount(), 0);
    QVERIFY(QFile::exists(copy));
    a.commands->cleanUp();
    QVERIFY(!QFile::exists(copy));
}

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
    QVERIFY(!QFileInfo::exists(QFileInfo(copy).path()));
    QCOMPARE(ReadTestFile(foreign), QByteArray("the user's own"));
}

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
    QVERIFY(drop.isAccepted());
    const auto rows = a.rows(2);
    QCOMPARE(rows.size(), size_t(2));
    QCOMPARE(rows[0].path, files[0]);
    QCOMPARE(rows[1].path, files[1]);
    QCOMPARE(a.entries(), files);
}

void TestAttachments::noCurrentNodeRefusesAdding() {
    AttachmentFixture a;
    QVERIFY(a.start());
    a.commands->addFiles({a.source(QStringLiteral("x.txt"), "x")});
    QCOMPARE(a.f.prompter.messageTexts(), QStringList{ReadTranslation(QStringLiteral("NoNode"))});
    QCOMPARE(a.rows(1).size(), size_t(0));
}

// A FIFO would block the window for good, /dev/zero fill its memory: refused with why.
void TestAttachments::onlyRegularFilesAreStored() {
    AttachmentFixture a;
    QVERIFY(a.start());
    a.f.click(1);
    const QString fifo = a.files.filePath(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString zero = a.files.filePath(QStringLiteral("zero"));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString& file : {fifo, zero}) {
        a.f.prompter.shown.clear();
        a.commands->addFiles({file});
        const QStringList texts = a.f.prompter.messageTexts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith(
                     FormatTranslation(ReadTranslation(QStringLiteral("SaveFail")), {file})) &&
                     texts[0].endsWith(QStringLiteral(": not a regular file")),
                 qPrintable(texts[0]));
    }
    QCOMPARE(a.rows(1).size(), size_t(0));
}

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

QTEST_MAIN(TestAttachments)
#include "tst_attachments.moc"
