/*
 * Starts the main window in a shipped language pack through WindowInPack and compares the texts
 * its parts and some separate dialogs show with the pack's Translation section. A part is found by
 * its object name, and its key is that name plus ".caption" or a hint suffix. shownCaption and
 * shownHint turn a name into the text that an action, menu, tab page, button, label or group box
 * shows. One test checks fixed lists of parts, another walks every named child of the window, one
 * checks dialogs in German, and one checks that Qt's own button texts follow the pack when Qt's
 * German catalogue is installed.
 */
#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "app/MainWindow.h"
#include "config/IniFile.h"
#include "config/ui/OptionsDialog.h"
#include "config/ui/QtOwnTranslations.h"
#include "documents/ui/PasswordPromptDialog.h"
#include "documents/ui/SetPasswordDialog.h"
#include "help/AboutDialog.h"
#include "snapshots/SnapshotPreview.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

// The parts of the main window whose texts come from the language packs, by the object name
// the packs key them by, and the key's suffix.
const char* const kCaptioned[] = {
    "ActNew",
    "ActSave",
    "ActDeleteFile",
    "Rename1",
    "Cut1",
    "Paste1",
    "Exp1",
    "s1",
    "Stroe1",
    "Lock1",
    "RemovePassWord1",
    "Lock2",
    "X1",
    "N26",
    "N53",
    "N49",
    "N27",
    "N29",
    "N56",
    "N57",
    "Backup1",
    "H1",
    "Show1",
    "About1",
    "Exit1",
    "N1",
    "V1",
    "tool",
    "O2",
    "L2",
    "N5",
    "btn3",
    "btnSortA",
    "tstree",
    "tsSearch",
    "lblKeyword",
    "chkboxFulltxt",
    "btnsearch",
    "gbaccess",
};
// Parts checked for a hint. Buttons use a ".Hint" key and the other parts ".hint";
// partsShowTheirPackTexts chooses which.
const char* const kHinted[] = {"ActNew",   "ActSave",   "ActDeleteFile", "btn3",
                               "btnSortA", "btnsearch", "stspn1",        "spn1",
                               "spn2",     "spn3",      "mqst1"};

// For example, "Deutsch" gives the Language/Deutsch.ini file under the source folder.
QString packFile(const QString& pack) {
    return QStringLiteral(FOLIONEST_SOURCE_DIR "/Language/") + pack + QStringLiteral(".ini");
}

// Tries the kinds in order: action, menu, tab page, then widget. Each loop returns at its first
// match, so an action that shares a name with a widget hides the widget's text.
QString shownCaption(QWidget* window, const QString& name) {
    for (QAction* action : window->findChildren<QAction*>(name)) return action->text();
    for (QMenu* menu : window->findChildren<QMenu*>(name)) return menu->title();
    // A tab page is matched by the page widget's object name, and the tab's text is returned
    // rather than the page's own.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->objectName() == name)
                return tabs->tabText(i);
    QWidget* widget = window->findChild<QWidget*>(name);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    // An unknown name yields a marker that no pack text equals, so the mismatch is reported with
    // the name in it.
    return QStringLiteral("<no part named %1>").arg(name);
}

QString shownHint(QWidget* window, const QString& name) {
    // An action wins over a widget with the same name; the widget is consulted only when no action
    // matches.
    for (QAction* action : window->findChildren<QAction*>(name)) return action->toolTip();
    if (QWidget* widget = window->findChild<QWidget*>(name))
        return widget->toolTip();
    return QStringLiteral("<no part named %1>").arg(name);
}

// An action users meet: an item of a menu or a toolbar's button. Others only carry a
// command for a button of their own, which has its own text.
bool shownToUsers(QAction* action) {
    // associatedObjects lists the menus, toolbars and widgets the action has been added to.
    const QList<QObject*> holders = action->associatedObjects();
    return std::any_of(holders.begin(), holders.end(), [](QObject* holder) {
        return qobject_cast<QMenu*>(holder) || qobject_cast<QToolBar*>(holder) ||
               qobject_cast<QToolButton*>(holder);
    });
}

// The main window over a one-node collection, in the given pack.
struct WindowInPack {
    // prepared runs while window is being initialised. folder and prompter are declared before
    // window, so they are already constructed when it runs.
    explicit WindowInPack(const QString& pack) : window(prepared(folder, pack), prompter) {}
    // The folder's paths once it holds the node and the settings choosing the pack.
    static AppPaths prepared(TempProgramFolder& folder, const QString& pack) {
        InsertRowWithId(folder.dataFile(), 1, 0, QStringLiteral("node"));
        // Also switches off maximizing, the startup tip, automatic backup and optimizing for the
        // run.
        folder.writeFile("config.ini", "[Option]\nLanguage=" + pack.toUtf8() +
                                           "\nMaximize=0\nshowtip=0\nAutoBack=0\nOptimize=0\n");
        return folder.paths();
    }
    // Shows the window only after a successful start and returns false when start fails.
    bool start() {
        if (!window.start())
            return false;
        window.show();
        return true;
    }

    TempProgramFolder folder;
    ScriptedPrompter prompter;
    // Declared last, so it is destroyed first, while the folder and prompter it was built with
    // still exist.
    MainWindow window;
};

}  // namespace

// Every part of the main window that the packs give a text finds it under its object name, in
// every shipped pack: the names are the packs' keys, and users' own packs rely on them.
class TestWindowTexts : public QObject {
    Q_OBJECT
private slots:
    void dialogsShowTheGermanPack_data();
    void dialogsShowTheGermanPack();
    void qtTextsFollowThePack_data();
    void qtTextsFollowThePack();
    void partsShowTheirPackTexts_data();
    void partsShowTheirPackTexts();
    void everyNamedPartShowsItsPackText();
};

void TestWindowTexts::partsShowTheirPackTexts_data() {
    QTest::addColumn<QString>("pack");
    for (const char* pack : {"English(US)", "Deutsch"})
        QTest::newRow(pack) << QString::fromLatin1(pack);
}

void TestWindowTexts::partsShowTheirPackTexts() {
    QFETCH(QString, pack);
    const IniFile texts(packFile(pack));
    QVERIFY(texts.exists());
    WindowInPack shown(pack);
    QVERIFY(shown.start());
    MainWindow& window = shown.window;

    const QString section = QStringLiteral("Translation");
    QStringList wrong;
    for (const char* part : kCaptioned) {
        const QString name = QLatin1String(part);
        // Caption keys are the object name plus ".caption", such as "ActNew.caption".
        const QString expected = texts.readString(section, name + QStringLiteral(".caption"));
        // A missing key reads as empty and fails the row at once, rather than being added to the
        // list of wrong texts.
        QVERIFY2(!expected.isEmpty(),
                 qPrintable(pack + QStringLiteral(": no caption for ") + name));
        if (shownCaption(&window, name) != expected)
            wrong << name + QStringLiteral(": ") + shownCaption(&window, name);
    }
    for (const char* part : kHinted) {
        const QString name = QLatin1String(part);
        // Buttons look up "<name>.Hint" and other parts "<name>.hint", so btn3 uses btn3.Hint but
        // spn1 uses spn1.hint.
        const QString expected = texts.readString(
            section, name + (window.findChild<QAbstractButton*>(name) ? QStringLiteral(".Hint")
                                                                      : QStringLiteral(".hint")));
        QVERIFY2(!expected.isEmpty(), qPrintable(pack + QStringLiteral(": no hint for ") + name));
        if (shownHint(&window, name) != expected)
            wrong << name + QStringLiteral(" hint: ") + shownHint(&window, name);
    }
    // Mismatches are collected first, so one run reports all of them together.
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

// Walks every named action, menu, button, label, group and page of the window, hidden ones
// included: the German pack must give each a caption and the window must show it; where the
// English pack has one, that shows too. A part built later without its pack text fails here.
void TestWindowTexts::everyNamedPartShowsItsPackText() {
    // Both packs are loaded once; the German pack also supplies the expected tool button hints.
    const IniFile english(packFile(QStringLiteral("English(US)")));
    const IniFile german(packFile(QStringLiteral("Deutsch")));
    const QString section = QStringLiteral("Translation");
    QStringList wrong;
    for (const QString& pack : {QStringLiteral("English(US)"), QStringLiteral("Deutsch")}) {
        const bool isGerman = pack == QStringLiteral("Deutsch");
        WindowInPack shown(pack);
        QVERIFY(shown.start());
        MainWindow& window = shown.window;
        QSet<QString> seen;
        // findChildren searches recursively, so nested and hidden parts are included.
        for (QObject* part : window.findChildren<QObject*>()) {
            const QString name = part->objectName();
            // Skips unnamed objects, names already checked, Qt's internal "qt_" children, and
            // parts flagged with the statusPane or fixedText property.
            if (name.isEmpty() || seen.contains(name) || name.startsWith(QLatin1String("qt_")) ||
                part->property("statusPane").toBool() || part->property("fixedText").toBool())
                continue;  // the status panes show data; their hints are checked above
            // Actions that only back a button of their own are skipped; that button is checked
            // under its own name.
            if (auto* action = qobject_cast<QAction*>(part); action && !shownToUsers(action))
                continue;
            // Only objects that can carry a caption are checked; layouts and plain widgets are
            // passed over.
            const bool captioned = qobject_cast<QAction*>(part) || qobject_cast<QMenu*>(part) ||
                                   qobject_cast<QAbstractButton*>(part) ||
                                   qobject_cast<QLabel*>(part) || qobject_cast<QGroupBox*>(part);
            if (!captioned)
                continue;
            // Recorded before the empty-caption check, so picture-only parts and separators still
            // count toward the total below.
            seen.insert(name);
            const QString caption = shownCaption(&window, name);
            if (caption.isEmpty())
                continue;  // a picture-only part or a separator
            const QString key = name + QStringLiteral(".caption");
            const QString expected = (isGerman ? german : english).readString(section, key);
            // In English a missing key is tolerated. In German the empty expected text makes any
            // shown caption a reported mismatch.
            if (expected.isEmpty() && !isGerman)
                continue;
            if (caption != expected)
                wrong << pack + QStringLiteral(" ") + name + QStringLiteral(": \"") + caption +
                             QStringLiteral("\" for \"") + expected + QStringLiteral("\"");
            auto* tool = qobject_cast<QToolButton*>(part);
            // Read from the German pack in both passes but compared only in the German pass.
            const QString hint = german.readString(section, name + QStringLiteral(".Hint"));
            if (isGerman && tool && tool->toolTip() != hint)
                wrong << pack + QStringLiteral(" hint of ") + name + QStringLiteral(": \"") +
                             tool->toolTip() + QStringLiteral("\"");
        }
        // More than 150 distinct names must be checked per pack, which guards against a walk that
        // finds too few parts.
        QVERIFY2(seen.size() > 150, qPrintable(QString::number(seen.size())));
    }
    // Mismatches from both packs are reported together, one per line.
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// The dialogs made apart from the main window take the texts the packs give them.
void TestWindowTexts::dialogsShowTheGermanPack_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("part");  // object name; empty: the window title
    QTest::addColumn<QString>("text");
    // Each row gives the dialog to build, the object name of the part, and the text expected from
    // the German pack.
    QTest::newRow("options Cancel") << "options"
                                    << "btn_Cancel"
                                    << "Abbrechen";
    QTest::newRow("snapshot title") << "snapshot"
                                    << ""
                                    << "Schnappschuss";
    QTest::newRow("snapshot zoom in") << "snapshot"
                                      << "btnZoomin"
                                      << "&Vergrößern";
    QTest::newRow("snapshot zoom out") << "snapshot"
                                       << "btnZoomout"
                                       << "Ver&kleinern";
    QTest::newRow("snapshot preview") << "snapshot"
                                      << "GroupBox1"
                                      << "Vorschau";
    QTest::newRow("snapshot save") << "snapshot"
                                   << "btnSave"
                                   << "&Speichern...";
    QTest::newRow("snapshot cancel") << "snapshot"
                                     << "btnCancel"
                                     << "Abbrechen";
    QTest::newRow("about link") << "about"
                                << "lblSuggest"
                                << "Vorschläge und Fehlerberichte";
    QTest::newRow("password prompt") << "password"
                                     << ""
                                     << "Kennwort eingeben";
    QTest::newRow("new password") << "new password"
                                  << ""
                                  << "Kennwort";
}

void TestWindowTexts::dialogsShowTheGermanPack() {
    QFETCH(QString, dialog);
    QFETCH(QString, part);
    QFETCH(QString, text);
    WindowInPack shown(QStringLiteral("Deutsch"));
    QVERIFY(shown.start());
    // Every kind of dialog built below derives from QDialog, so one owner holds any of them for
    // the rest of the test.
    std::unique_ptr<QDialog> made;
    // Any dialog name other than the four tested here builds the set-password dialog, as the "new
    // password" row relies on.
    if (dialog == QLatin1String("options"))
        made = std::make_unique<OptionsDialog>(shown.folder.paths(), shown.prompter);
    else if (dialog == QLatin1String("snapshot"))
        made =
            std::make_unique<SnapshotPreview>(QImage(4, 4, QImage::Format_RGB32), shown.prompter);
    else if (dialog == QLatin1String("about"))
        made = std::make_unique<AboutDialog>(Settings::Read(shown.folder.paths()),
                                             [](const QUrl&) { return true; });
    else if (dialog == QLatin1String("password"))
        made = std::make_unique<PasswordPromptDialog>(nullptr);
    else
        made = std::make_unique<SetPasswordDialog>(shown.prompter, nullptr);
    // An empty part name means the window title is compared instead.
    if (part.isEmpty()) {
        QCOMPARE(made->windowTitle(), text);
        return;
    }
    QWidget* widget = made->findChild<QWidget*>(part);
    QVERIFY(widget);
    // A label's text may hold markup, so it is reduced to plain text before comparing; other parts
    // go through shownCaption.
    if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(QTextDocumentFragment::fromHtml(label->text()).toPlainText(), text);
    else
        QCOMPARE(shownCaption(made.get(), part), text);
}

void TestWindowTexts::qtTextsFollowThePack_data() {
    QTest::addColumn<QString>("pack");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("English(US)") << "English(US)"
                                 << "Cancel";
    QTest::newRow("Deutsch") << "Deutsch"
                             << "Abbrechen";
}

// Qt's own standard buttons and dialogs speak the pack's language where Qt's catalogue for it
// is installed.
void TestWindowTexts::qtTextsFollowThePack() {
    QFETCH(QString, pack);
    QFETCH(QString, cancel);
    // Skipped rather than failed when Qt's German catalogue is absent. Only the German file is
    // looked for, even in the English row.
    if (!QFileInfo::exists(QtOwnTranslations::DefaultFolder() + QStringLiteral("/qtbase_de.qm")))
        QSKIP("Qt's translations are not installed");
    WindowInPack shown(pack);
    QVERIFY(shown.start());
    // Built after the window has started in the pack, so its Cancel text shows the language Qt's
    // standard buttons use at that point.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), cancel);
}

QTEST_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
