/*
 * Drives the main window over a small collection through MainWindowFixture and checks how its
 * parts behave together. It covers collapsing the tree and attachments panels from the View
 * actions and from a panel's hot spot, the F6 focus cycle, the ruler's place above the editor, the
 * status panes after a language switch, and the tip and About dialogs as recorded by the scripted
 * prompter. Widgets are found by object name, so renaming one in the window breaks these lookups.
 */
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include "actions/ActionRegistry.h"
#include "app/AttachmentPanel.h"
#include "app/MainWindow.h"
#include "support/MainWindowFixture.h"
#include "widgets/CollapsibleSizePanel.h"

// The window's parts working together: the View toggles and the size panels, the ruler over
// the editor, the status panes after a language switch, the tip of the day and the Help menu.
class TestWindowParts : public QObject {
    Q_OBJECT
private slots:
    void viewTogglesCollapseThePanels();
    void f6GoesRoundTreeEditorAndSearch();
    void rulerStandsAboveTheEditor();
    void statusPanesFollowALanguageSwitch();
    void tipAtStartupAndAboutFromHelp();
};

namespace {

// Returns null when no panel has the name; callers verify the result before using it.
CollapsibleSizePanel* panel(MainWindowFixture& f, const char* name) {
    return f.window().findChild<CollapsibleSizePanel*>(QLatin1String(name));
}

// Whether the panel and its neighbour in the splitter fill the splitter without a gap.
bool fillsTheSplitter(const CollapsibleSizePanel* panel) {
    // Only a splitter with exactly two widgets is judged; any other parent gives false.
    const auto* splitter = qobject_cast<const QSplitter*>(panel->parentWidget());
    if (!splitter || splitter->count() != 2)
        return false;
    const bool across = splitter->orientation() == Qt::Horizontal;
    int used = 0;
    for (int i = 0; i < splitter->count(); ++i)
        used += across ? splitter->widget(i)->width() : splitter->widget(i)->height();
    // Sums widths for a horizontal splitter and heights for a vertical one. In a splitter 800
    // wide, widths 40 and 760 give true, while 40 and 700 give false.
    return used == (across ? splitter->width() : splitter->height());
}

}  // namespace

void TestWindowParts::viewTogglesCollapseThePanels() {
    MainWindowFixture f({QStringLiteral("1:0:One")});
    QVERIFY(f.start());
    CollapsibleSizePanel* tree = panel(f, "szpnltree");
    CollapsibleSizePanel* attachments = panel(f, "szpnlaccess");
    QVERIFY(tree && attachments);
    QAction* collection = f.window().actions().get(Action::ShowCollection);
    QAction* accessories = f.window().actions().get(Action::ShowAttachments);
    const int openWidth = tree->width();
    // The open width must exceed the collapsed bar; otherwise the collapse check below would prove
    // nothing.
    QVERIFY(openWidth > CollapsibleSizePanel::kBarThickness);
    const auto settingsBytes = [&f] {
        QFile settings(f.folder.paths().configIni());
        return settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray();
    };
    // Captured before any toggle, so the last check can show that the config file is unchanged.
    const QByteArray settingsBefore = settingsBytes();

    collection->trigger();
    QVERIFY(!collection->isChecked());
    QVERIFY(tree->isCollapsed());
    // Waits, because the width may settle only after pending events are processed.
    QTRY_COMPARE(tree->width(), CollapsibleSizePanel::kBarThickness);
    QVERIFY(!attachments->isCollapsed());
    // The editor takes the room the panel gave up.
    QTRY_VERIFY(fillsTheSplitter(tree));

    accessories->trigger();
    QVERIFY(attachments->isCollapsed());
    QVERIFY(tree->isCollapsed());
    // The attachments panel collapses by height, so fillsTheSplitter sums heights for it.
    QTRY_COMPARE(attachments->height(), CollapsibleSizePanel::kBarThickness);
    QTRY_VERIFY(fillsTheSplitter(attachments));

    collection->trigger();
    QVERIFY(!tree->isCollapsed());
    // Reopening restores the width seen before the collapse.
    QTRY_COMPARE(tree->width(), openWidth);
    QTRY_VERIFY(fillsTheSplitter(tree));
    accessories->trigger();
    // The attachments panel reopens at AttachmentPanel::kHeight.
    QTRY_COMPARE(attachments->height(), AttachmentPanel::kHeight);
    QTRY_VERIFY(fillsTheSplitter(attachments));

    // The hot spot collapses the panel, and the View item follows.
    QTest::mouseClick(tree, Qt::LeftButton, {}, tree->hotSpotRect().center());
    QVERIFY(tree->isCollapsed());
    QVERIFY(!collection->isChecked());
    // The toggles are for this run only.
    QCOMPARE(settingsBytes(), settingsBefore);
}

void TestWindowParts::f6GoesRoundTreeEditorAndSearch() {
    MainWindowFixture f({QStringLiteral("1:0:One")});
    QVERIFY(f.start());
    f.window().activateWindow();
    // Focus checks need an active window before key presses can move focus.
    QVERIFY(QTest::qWaitFor([&f] { return f.window().isActiveWindow(); }));
    auto* tabs = f.window().findChild<QTabWidget*>(QStringLiteral("pagetree"));
    QWidget* searchKey = f.window().findChild<QWidget*>(QStringLiteral("edtkey"));
    QWidget* tree = f.window().findChild<QWidget*>(QStringLiteral("tv1"));
    QWidget* editor = f.editor();
    QVERIFY(tabs && searchKey);
    editor->setFocus();
    // Where each press leaves the focus, and the page the collection's tabs show.
    const auto press = [&f](bool back) {
        QTest::keyClick(f.window().focusWidget(), Qt::Key_F6,
                        back ? Qt::ShiftModifier : Qt::NoModifier);
        return f.window().focusWidget();
    };
    // Forward order is editor, search key, tree, then back to the editor, and Shift+F6 reverses
    // it. The collection's tab page switches to match the focused widget.
    QCOMPARE(press(false), searchKey);
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("tsSearch"));
    QCOMPARE(press(false), tree);
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("tstree"));
    QCOMPARE(press(false), editor);
    QCOMPARE(press(true), tree);
    QCOMPARE(press(true), searchKey);
    QCOMPARE(press(true), editor);
    // A collapsed collection panel is passed by.
    f.window().actions().get(Action::ShowCollection)->trigger();
    // With the collection panel collapsed, both the search key and the tree are passed over, so a
    // forward press from the editor lands on the editor again.
    QCOMPARE(press(false), editor);
    // Tab from the tree goes on to the tree's own toolbar no more.
    f.window().actions().get(Action::ShowCollection)->trigger();
    // Each toolbar child must either refuse focus or be hidden, so Tab from the tree cannot land
    // on it.
    for (auto* button :
         f.window().findChild<QWidget*>(QStringLiteral("tb1"))->findChildren<QWidget*>())
        QVERIFY2(button->focusPolicy() == Qt::NoFocus || !button->isVisible(),
                 qPrintable(button->objectName()));
}

void TestWindowParts::rulerStandsAboveTheEditor() {
    MainWindowFixture f({QStringLiteral("1:0:One")});
    QVERIFY(f.start());
    auto* ruler = f.window().findChild<QWidget*>(QStringLiteral("Ruler1"));
    QVERIFY(ruler && ruler->isVisible());
    QTextEdit* editor = f.editor();
    // Both points are mapped into window coordinates, so widgets with different parents can be
    // compared.
    const QPoint rulerBottom = ruler->mapTo(&f.window(), QPoint(0, ruler->height()));
    const QPoint editorTop = editor->mapTo(&f.window(), QPoint(0, 0));
    QVERIFY(rulerBottom.y() <= editorTop.y());
    // The widths may differ by up to two pixels.
    QVERIFY(qAbs(ruler->width() - editor->width()) <= 2);
}

void TestWindowParts::statusPanesFollowALanguageSwitch() {
    MainWindowFixture f({QStringLiteral("1:0:One"), QStringLiteral("2:1:Two")});
    QVERIFY(f.start());
    auto* language = f.window().findChild<QLabel*>(QStringLiteral("spn2"));
    auto* count = f.window().findChild<QLabel*>(QStringLiteral("spn3"));
    QVERIFY(language && count);
    QVERIFY(language->text().endsWith(QStringLiteral("English(US)")));
    const QString englishCount = count->text();
    // The count pane ends with the collection's node count, which is 2 here.
    QVERIFY(englishCount.endsWith(QLatin1Char('2')));

    auto* languages = f.window().findChild<QMenu*>(QStringLiteral("L2"));
    QVERIFY(languages);
    // Menu items are matched after their & accelerator marks are removed.
    for (QAction* item : languages->actions())
        if (item->text().remove(QLatin1Char('&')) == QLatin1String("Deutsch"))
            item->trigger();
    QVERIFY(language->text().endsWith(QStringLiteral("Deutsch")));
    QVERIFY(count->text().endsWith(QLatin1Char('2')));
    // The number stays the same while the text around it changes with the pack.
    QVERIFY(count->text() != englishCount);
}

void TestWindowParts::tipAtStartupAndAboutFromHelp() {
    MainWindowFixture f({QStringLiteral("1:0:One")});
    // The extra settings text turns the tip on at startup. QTRY allows the tip to appear after
    // start returns.
    QVERIFY(f.start("showtip=1\n"));
    QTRY_VERIFY(!f.prompter.shown.isEmpty());
    QCOMPARE(f.prompter.shown.first().title, QStringLiteral("FrmTip"));

    // Cleared so that the count below covers only the About dialog.
    f.prompter.shown.clear();
    QAction* about = f.window().actions().get(Action::About);
    QVERIFY(about && about->isEnabled());
    about->trigger();
    QCOMPARE(f.prompter.shown.size(), 1);
    QCOMPARE(f.prompter.shown.first().title, QStringLiteral("FrmAbout"));
}

QTEST_MAIN(TestWindowParts)
#include "tst_windowparts.moc"
