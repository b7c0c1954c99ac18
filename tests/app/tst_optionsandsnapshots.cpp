#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "config/ui/BalloonHints.h"
#include "config/ui/BalloonTip.h"
#include "snapshots/DocumentSnapshot.h"
#include "snapshots/SnapshotPreview.h"
#include "snapshots/TreeSnapshot.h"
#include "support/MainWindowFixture.h"
#include "tree/ui/CollectionTreeView.h"

namespace {

// A menu bar item by its designed name, whether it is a command's action or an item of its own.
QAction* menuItem(MainWindow& window, const char* name) {
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
        for (QAction* item : menu->actions())
            if (item->objectName() == QLatin1String(name) ||
                item->property("menuItem").toString() == QLatin1String(name))
                return item;
    qFatal("no menu item %s", name);
}

// The zlib header's level field of a stored body (after its 4-byte length): 0 for levels 0 and
// 1, 1 for 2 to 5, 2 for the default, 3 for the maximum.
int storedLevelField(const MainWindowFixture& f, NodeId id) {
    const QByteArray body = f.storedBody(id).value_or(QByteArray());
    return body.size() > 5 ? (quint8(body[5]) >> 6) : -1;
}

void editAndSave(MainWindowFixture& f, const QString& text) {
    f.editor()->textCursor().insertText(text);
    f.window().actions().get(Action::Save)->trigger();
}

// Answers the options dialog: sets what is given, then presses OK (or Cancel).
void answerOptions(MainWindowFixture& f, const QString& tempDir, bool ok,
                   std::function<void(QDialog&)> set) {
    f.prompter.dialogs.enqueue([tempDir, ok, set](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("edttmp")->setText(tempDir);
        set(dialog);
        dialog.findChild<QPushButton*>(ok ? "btn_OK" : "btn_Cancel")->click();
        return dialog.result();
    });
}

}  // namespace

class TestOptionsAndSnapshots : public QObject {
    Q_OBJECT
private slots:
    void commandsAreThere();
    void okAppliesTheSettingsAtOnce();
    void cancelChangesNothing();
    void viewItemsKeepShowingWhatIsShown();
    void snapshotsShowThePreview();
};

void TestOptionsAndSnapshots::commandsAreThere() {
    MainWindowFixture f({"1:0:one"});
    QVERIFY(f.start());
    for (const char* name : {"O3", "Shotd", "shotc"})
        QVERIFY2(menuItem(f.window(), name)->isEnabled(), name);
    auto* popup = f.window().findChild<QMenu*>("pm1");
    QVERIFY(popup);
    QCOMPARE(popup->actions().constLast(), f.window().actions().get(Action::SnapshotCollection));
    QCOMPARE(popup->actions().constLast()->text(), "Snapshot For Co&llection...");
}

void TestOptionsAndSnapshots::okAppliesTheSettingsAtOnce() {
    QTemporaryDir temp;
    MainWindowFixture f({"1:0:one"});
    QVERIFY(f.start("CompressLevel=3\nHintTime=2\nAllowBHt=1\n"));
    auto* hints = f.window().findChild<BalloonHints*>();
    auto* tip = f.window().findChild<BalloonTip*>();
    QVERIFY(hints && tip);
    QVERIFY(hints->isEnabled());
    f.click(1);
    editAndSave(f, "before");
    QCOMPARE(storedLevelField(f, 1), 3);

    answerOptions(f, temp.path(), true, [](QDialog& dialog) {
        dialog.findChild<QCheckBox*>("cbACD")->setChecked(false);
        dialog.findChild<QCheckBox*>("cbAHint")->setChecked(false);
        dialog.findChild<QSpinBox*>("edttime")->setValue(5);
    });
    menuItem(f.window(), "O3")->trigger();
    QCOMPARE(f.prompter.shown.constLast().title, "FrmOption");
    QVERIFY(!hints->isEnabled());
    QCOMPARE(tip->displayTime(), 5000);
    QCOMPARE(f.window().settings().compressLevel, 0);
    QCOMPARE(f.window().settings().accessTempDir, temp.path());
    editAndSave(f, " after");
    QCOMPARE(*f.storedText(1), "before after");
    QCOMPARE(storedLevelField(f, 1), 0);
}

void TestOptionsAndSnapshots::cancelChangesNothing() {
    QTemporaryDir temp;
    MainWindowFixture f({"1:0:one"});
    QVERIFY(f.start("CompressLevel=3\nHintTime=2\n"));
    answerOptions(f, temp.path(), false, [](QDialog& dialog) {
        dialog.findChild<QCheckBox*>("cbACD")->setChecked(false);
        dialog.findChild<QSpinBox*>("edttime")->setValue(7);
    });
    menuItem(f.window(), "O3")->trigger();
    QCOMPARE(f.window().findChild<BalloonTip*>()->displayTime(), 2000);
    f.click(1);
    editAndSave(f, "text");
    QCOMPARE(storedLevelField(f, 1), 3);
}

void TestOptionsAndSnapshots::viewItemsKeepShowingWhatIsShown() {
    QTemporaryDir temp;
    MainWindowFixture f({"1:0:one"});
    QVERIFY(f.start("ShowAccessWindow=1\nShowTableToolBar=0\n"));
    QAction* attachments = f.window().actions().get(Action::ShowAttachments);
    QAction* table = f.window().actions().get(Action::ShowTableToolbar);
    attachments->setChecked(false);
    table->setChecked(true);
    answerOptions(f, temp.path(), true, [](QDialog&) {});
    menuItem(f.window(), "O3")->trigger();
    QCOMPARE(f.window().settings().showAccessWindow, true);  // as the file says
    QVERIFY(!attachments->isChecked());
    QVERIFY(table->isChecked());
}

void TestOptionsAndSnapshots::snapshotsShowThePreview() {
    MainWindowFixture f({"1:0:one", "2:0:two", "3:1:three"});
    f.putText(1, "A document\nof two lines");
    QVERIFY(f.start());
    f.click(1);
    QList<QSize> shown;
    for (int i = 0; i < 2; ++i)
        f.prompter.dialogs.enqueue([&shown](QDialog& dialog) {
            auto* preview = qobject_cast<SnapshotPreview*>(&dialog);
            shown << (preview ? preview->shownSize() : QSize());
            return int(QDialog::Rejected);
        });
    f.window().actions().get(Action::SnapshotDocument)->trigger();
    f.window().actions().get(Action::SnapshotCollection)->trigger();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0], TakeDocumentSnapshot(*f.editor()).size());
    QCOMPARE(shown[1], TakeTreeSnapshot(*f.treeView()).size());
    QCOMPARE(shown[1], f.treeView()->viewport()->size());  // three rows need no scrolling
    QVERIFY(shown[0].height() > 10 && shown[0].width() > 10);
}

QTEST_MAIN(TestOptionsAndSnapshots)
#include "tst_optionsandsnapshots.moc"
