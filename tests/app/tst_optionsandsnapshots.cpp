/*
 * Checks the options dialog and the two snapshot commands of the main window, each test over a
 * MainWindowFixture started with its own settings text. The dialog is answered through handlers
 * queued on the fixture's prompter before the O3 menu item is triggered, so any handler must be
 * queued first. After OK, observe() looks at what one part of the program does now (the level
 * stored in a body, where an attachment goes, which folder a backup lands in, whether a large body
 * loads, how pasted RTF is read), and the result is compared with its value before the dialog. The
 * snapshot test captures the size each preview dialog shows.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "app/OpenCollection.h"
#include "attachments/AttachmentStore.h"
#include "attachments/ui/AttachmentCommands.h"
#include "config/IniFile.h"
#include "config/ui/BalloonHints.h"
#include "config/ui/BalloonTip.h"
#include "editor/RichTextEditor.h"
#include "maintenance/ui/BackupCommands.h"
#include "snapshots/DocumentSnapshot.h"
#include "snapshots/SnapshotPreview.h"
#include "snapshots/TreeSnapshot.h"
#include "store/CollectionDb.h"
#include "support/MainWindowFixture.h"
#include "tree/ui/CollectionTreeView.h"

namespace {

// A menu bar item by its object name, whether it is a command's action or an item of its own.
QAction* menuItem(MainWindow& window, const char* name) {
    // Every QMenu under the menu bar is searched in turn, matching either the item's object name
    // or its "menuItem" property, so the first match in that order wins.
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
        for (QAction* item : menu->actions())
            if (item->objectName() == QLatin1String(name) ||
                item->property("menuItem").toString() == QLatin1String(name))
                return item;
    // qFatal ends the test run, so callers can use the result without a null check.
    qFatal("no menu item %s", name);
}

// The zlib header's level field of a stored body (after its 4-byte length): 0 for levels 0 and
// 1, 1 for 2 to 5, 2 for the default, 3 for the maximum.
int storedLevelField(const MainWindowFixture& f, NodeId id) {
    // A node with no stored body gives an empty array and so the -1 below.
    const QByteArray body = f.storedBody(id).value_or(QByteArray());
    // Byte 5 is the second zlib header byte, whose top two bits hold FLEVEL; for the header 78 DA,
    // 0xDA >> 6 gives 3. Bodies of five bytes or fewer give -1.
    return body.size() > 5 ? (quint8(body[5]) >> 6) : -1;
}

void editAndSave(MainWindowFixture& f, const QString& text) {
    // Text goes in at the editor's current cursor, so a second call appends to what the first one
    // typed.
    f.editor()->textCursor().insertText(text);
    f.window().actions().get(Action::Save)->trigger();
}

// Answers the options dialog: sets what is given, then presses OK (or Cancel).
void answerOptions(MainWindowFixture& f, const QString& tempDir, bool ok,
                   std::function<void(QDialog&)> set) {
    // The handler runs when the window shows its next dialog, so it must be queued before the
    // command that opens the dialog.
    f.prompter.dialogs.enqueue([tempDir, ok, set](QDialog& dialog) {
        // The temporary folder is filled in on every answer, whatever else the caller changes.
        dialog.findChild<QLineEdit*>("edttmp")->setText(tempDir);
        set(dialog);
        // The caller's changes are made before the button is pressed, so OK applies them and
        // Cancel discards them.
        dialog.findChild<QPushButton*>(ok ? "btn_OK" : "btn_Cancel")->click();
        // The dialog's result is passed back to the prompter as the answer the window receives.
        return dialog.result();
    });
}

// A document whose stream is larger than 1 MB and smaller than 8 MB.
QString largeText() {
    QString text;
    // The numbers 0 to 249999, each followed by a space, add up to about 1.64 million characters
    // (20 + 270 + 3600 + 45000 + 540000 + 1050000).
    for (int n = 0; n < 250000; ++n) text += QString::number(n) + u' ';
    return text;
}

// What the part that follows a setting does with it now, as a short word. Each call leaves the
// next one free to show a change (a new file, a later day).
QString observe(MainWindowFixture& f, const QString& setting, const QTemporaryDir& work,
                int round) {
    // Each save appends " more" to node 1 and reads the level field of the body just stored.
    if (setting == QLatin1String("CompressLevel")) {
        // Node 1 is selected so that the save writes its body.
        f.click(1);
        editAndSave(f, QStringLiteral(" more"));
        return QString::number(storedLevelField(f, 1));
    }
    if (setting == QLatin1String("MaxAccess")) {
        f.click(1);
        // The round number keeps each call's file name new.
        const QString file = work.filePath(QStringLiteral("file%1.bin").arg(round));
        QFile out(file);
        // 1536 * 1024 bytes is 1.5 MB, between the limits 1 and 2 given to MaxAccess in the data
        // rows.
        if (!out.open(QIODevice::WriteOnly) || !out.write(QByteArray(1536 * 1024, 'x')))
            return QStringLiteral("no file");
        out.close();
        f.window().collection().attachments().addFiles({file});
        // A new AttachmentStore is built from the current content and body limit, and the last row
        // is taken as the attachment just added.
        const auto rows =
            AttachmentStore(f.window().collection().content(), f.window().settings().maxBodyBytes())
                .listFor(1);
        return rows.empty()         ? QStringLiteral("none")
               : rows.back().stored ? QStringLiteral("stored")
                                    : QStringLiteral("linked");
    }
    if (setting == QLatin1String("BackDir")) {
        const QString archive = QStringLiteral("/FLN_BkFile.zip");
        // Archives left by an earlier round are removed, so a found file can only come from this
        // call.
        QFile::remove(work.filePath("first") + archive);
        QFile::remove(work.filePath("second") + archive);
        // LastBackTime is set to today at start, so moving the date 10 days for round 1 and 20 for
        // round 2 makes a backup due on each call, with the second date later than the first.
        f.window().collection().backup().backUpIfDue(QDate::currentDate().addDays(10 * round));
        return QFile::exists(work.filePath("first") + archive)    ? QStringLiteral("first")
               : QFile::exists(work.filePath("second") + archive) ? QStringLiteral("second")
                                                                  : QStringLiteral("none");
    }
    if (setting == QLatin1String("MaxBodyMB")) {
        // Moving to node 1 first makes node 2 load afresh with whatever body limit holds now.
        f.click(1);
        f.click(2);
        // The large text of node 2 is far above 1000 characters, so a short or empty editor means
        // its body was not loaded.
        return f.editor()->toPlainText().size() > 1000 ? QStringLiteral("loaded")
                                                       : QStringLiteral("refused");
    }
    // UseUnicode: RTF pasted into the editor is read in the settings' mode.
    f.click(1);
    // Selecting everything makes the paste replace the whole text, so the result is only the
    // pasted character.
    f.editor()->selectAll();
    QMimeData rtf;
    rtf.setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1\\ansi \\u1055?}"));
    f.window().editor()->pasteAs(rtf, PasteFormat::Rtf);
    return f.editor()->toPlainText();
}

}  // namespace

// Each slot builds its own fixture, so no state carries from one test to the next.
class TestOptionsAndSnapshots : public QObject {
    Q_OBJECT
private slots:
    void commandsAreThere();
    void okAppliesTheSettingsAtOnce();
    void cancelChangesNothing();
    void everyPartFollowsTheOptions_data();
    void everyPartFollowsTheOptions();
    void viewItemsKeepShowingWhatIsShown();
    void snapshotsShowThePreview();
};

void TestOptionsAndSnapshots::commandsAreThere() {
    MainWindowFixture f({"1:0:one"});
    QVERIFY(f.start());
    // QVERIFY2 reports which of the three items failed by its name.
    for (const char* name : {"O3", "Shotd", "shotc"})
        QVERIFY2(menuItem(f.window(), name)->isEnabled(), name);
    // The last action of the pm1 popup must be the registry's own SnapshotCollection action, not a
    // copy with the same text.
    auto* popup = f.window().findChild<QMenu*>("pm1");
    QVERIFY(popup);
    QCOMPARE(popup->actions().constLast(), f.window().actions().get(Action::SnapshotCollection));
    QCOMPARE(popup->actions().constLast()->text(), "Snapshot For Co&llection...");
}

void TestOptionsAndSnapshots::okAppliesTheSettingsAtOnce() {
    QTemporaryDir temp;
    MainWindowFixture f({"1:0:one"});
    // HintTime=2 gives a tip display time of 2000 ms, as cancelChangesNothing checks.
    QVERIFY(f.start("CompressLevel=3\nHintTime=2\nAllowBHt=1\n"));
    auto* hints = f.window().findChild<BalloonHints*>();
    auto* tip = f.window().findChild<BalloonTip*>();
    QVERIFY(hints && tip);
    QVERIFY(hints->isEnabled());
    f.click(1);
    editAndSave(f, "before");
    // CompressLevel=3 shows as level field 3 in the stored body before the dialog.
    QCOMPARE(storedLevelField(f, 1), 3);

    // Unchecking cbACD leads to compressLevel 0, as the checks below show; edttime 5 gives 5000
    // ms.
    answerOptions(f, temp.path(), true, [](QDialog& dialog) {
        dialog.findChild<QCheckBox*>("cbACD")->setChecked(false);
        dialog.findChild<QCheckBox*>("cbAHint")->setChecked(false);
        dialog.findChild<QSpinBox*>("edttime")->setValue(5);
    });
    // The changes must show at once, with no restart between the dialog and the checks.
    menuItem(f.window(), "O3")->trigger();
    QCOMPARE(f.prompter.shown.constLast().title, "FrmOption");
    QVERIFY(!hints->isEnabled());
    QCOMPARE(tip->displayTime(), 5000);
    QCOMPARE(f.window().settings().compressLevel, 0);
    QCOMPARE(f.window().settings().accessTempDir, temp.path());
    editAndSave(f, " after");
    // The stored text holds both edits, so the second save went through after the options changed.
    QCOMPARE(*f.storedText(1), "before after");
    QCOMPARE(storedLevelField(f, 1), 0);
}

void TestOptionsAndSnapshots::cancelChangesNothing() {
    QTemporaryDir temp;
    MainWindowFixture f({"1:0:one"});
    // The settings are those of okAppliesTheSettingsAtOnce, so the unchanged values can be
    // compared with the same numbers.
    QVERIFY(f.start("CompressLevel=3\nHintTime=2\n"));
    answerOptions(f, temp.path(), false, [](QDialog& dialog) {
        dialog.findChild<QCheckBox*>("cbACD")->setChecked(false);
        dialog.findChild<QSpinBox*>("edttime")->setValue(7);
    });
    menuItem(f.window(), "O3")->trigger();
    // The 7 typed into edttime is not applied, so the display time is still 2000 ms.
    QCOMPARE(f.window().findChild<BalloonTip*>()->displayTime(), 2000);
    f.click(1);
    editAndSave(f, "text");
    QCOMPARE(storedLevelField(f, 1), 3);
}

void TestOptionsAndSnapshots::everyPartFollowsTheOptions_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Each row names the setting, what observe() gives at start, and what it gives after the
    // dialog.
    QTest::newRow("documents: compress level") << "CompressLevel"
                                               << "3"
                                               << "0";
    QTest::newRow("attachments: largest stored") << "MaxAccess"
                                                 << "linked"
                                                 << "stored";
    QTest::newRow("backup: folder") << "BackDir"
                                    << "first"
                                    << "second";
    QTest::newRow("body size limit") << "MaxBodyMB"
                                     << "loaded"
                                     << "refused";
    QTest::newRow("editor: RTF in Unicode") << "UseUnicode" << QStringLiteral("\u041F") << "?";
}

// The window hands nothing on after the dialog: each part follows the settings itself.
void TestOptionsAndSnapshots::everyPartFollowsTheOptions() {
    QFETCH(QString, setting);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QTemporaryDir work;
    const QString first = work.filePath("first");
    const QString second = work.filePath("second");
    // Both backup folders must exist before the run, since observe() looks for the archive in
    // each.
    QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));
    MainWindowFixture f({"1:0:one", "2:0:two"});
    f.putText(2, largeText());
    // Every setting a row needs is given at start, so that each row changes just one of them
    // through the dialog.
    QVERIFY(
        f.start("CompressLevel=3\nMaxAccess=1\nMaxBodyMB=8\nUseUnicode=1\nAutoBack=1\n"
                "BackTime=1\nLastBackTime=" +
                QDate::currentDate().toString(Qt::ISODate).toUtf8() +
                "\nBackDir=" + first.toUtf8() + '\n'));
    // Round 1 gives the first observation, before the dialog.
    QCOMPARE(observe(f, setting, work, 1), before);

    // The handler captures setting and f by reference, which holds because it runs within the
    // trigger below.
    answerOptions(f, work.path(), true, [&](QDialog& dialog) {
        if (setting == QLatin1String("CompressLevel"))
            dialog.findChild<QCheckBox*>("cbACD")->setChecked(false);
        else if (setting == QLatin1String("MaxAccess"))
            dialog.findChild<QSpinBox*>("edtmaxaccess")->setValue(2);
        else if (setting == QLatin1String("BackDir"))
            dialog.findChild<QLineEdit*>("edtlocation")->setText(second);
        else if (setting == QLatin1String("UseUnicode"))
            dialog.findChild<QCheckBox*>("cboxunicode")->setChecked(false);
        else  // not in the dialog: changed by hand meanwhile, read with the rest
            IniFile(f.folder.paths().configIni()).writeInt("Option", "MaxBodyMB", 1);
    });
    // The title check shows that the queued handler answered the options dialog and not some other
    // dialog.
    menuItem(f.window(), "O3")->trigger();
    QCOMPARE(f.prompter.shown.constLast().title, "FrmOption");
    // Round 2 gives a new file name and a later backup date than round 1.
    QCOMPARE(observe(f, setting, work, 2), after);
}

void TestOptionsAndSnapshots::viewItemsKeepShowingWhatIsShown() {
    QTemporaryDir temp;
    MainWindowFixture f({"1:0:one"});
    // The file says to show the attachment window and to hide the table toolbar, the opposite of
    // the states set by hand below.
    QVERIFY(f.start("ShowAccessWindow=1\nShowTableToolBar=0\n"));
    QAction* attachments = f.window().actions().get(Action::ShowAttachments);
    QAction* table = f.window().actions().get(Action::ShowTableToolbar);
    // These states are set by hand after start, so only the window's own state, and not the file,
    // holds them.
    attachments->setChecked(false);
    table->setChecked(true);
    answerOptions(f, temp.path(), true, [](QDialog&) {});
    menuItem(f.window(), "O3")->trigger();
    // The setting still follows the file while the action stays as it was, so OK does not push the
    // settings back onto the view items.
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
    // One handler is queued for each of the two snapshot commands, in the order they are
    // triggered.
    for (int i = 0; i < 2; ++i)
        f.prompter.dialogs.enqueue([&shown](QDialog& dialog) {
            auto* preview = qobject_cast<SnapshotPreview*>(&dialog);
            shown << (preview ? preview->shownSize() : QSize());
            // Rejecting closes each preview without further action.
            return int(QDialog::Rejected);
        });
    f.window().actions().get(Action::SnapshotDocument)->trigger();
    f.window().actions().get(Action::SnapshotCollection)->trigger();
    // Two sizes show that both commands opened a dialog.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0], TakeDocumentSnapshot(*f.editor()).size());
    QCOMPARE(shown[1], TakeTreeSnapshot(*f.treeView()).size());
    // Equal to the viewport, so the tree snapshot covers just the visible area of a tree of three
    // rows.
    QCOMPARE(shown[1], f.treeView()->viewport()->size());  // three rows need no scrolling
    QVERIFY(shown[0].height() > 10 && shown[0].width() > 10);
}

QTEST_MAIN(TestOptionsAndSnapshots)
#include "tst_optionsandsnapshots.moc"
