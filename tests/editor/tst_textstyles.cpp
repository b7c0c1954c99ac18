/*
 * Tests the named text styles against a temporary program folder whose config.ini is rewritten
 * from kConfig by init() before every test. A [Style] section lists the names, and each name has
 * its own section holding a font line. runDialog builds a TextStyleDialog on the member
 * ScriptedPrompter, which stands in for the user: queued input texts, dialog callbacks and yes/no
 * answers are consumed in order, and shown records every prompt. Results are read back through
 * TextStyleStore and IniFile. The later tests drive StyleList over a combo box and editor and
 * check each document's style table through DocumentTextStyles and DocumentStream.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "config/IniFile.h"
#include "config/LanguagePackInUse.h"
#include "config/Translation.h"
#include "documents/DocumentStream.h"
#include "editor/DocumentTextStyles.h"
#include "editor/styles/StyleList.h"
#include "editor/styles/TextStyleDialog.h"
#include "editor/styles/TextStyleStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/WindowEditorSample.h"

// The named text styles: the dialog that keeps them in config.ini, the names it refuses, and
// the toolbar's style list that applies them and finds them again at the caret.
class TestTextStyles : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before every test function, so each one starts from the same file and an
    // empty prompter.
    void init();
    void addWritesNameAndFont();
    void addCancelledWritesNothing_data();
    void addCancelledWritesNothing();
    void refusedNamesWriteNothing_data();
    void refusedNamesWriteNothing();
    void editChangesTheFont();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deletingNeverErasesOtherSettings();
    void styleListFromTheFile();
    void pickedStyleFoundAgainAtTheCaret();
    void normalEntryGivesTheNormalStyle();
    void rememberedNumbersStayByPosition();
    void styleTableTravelsWithTheDocument();

private:
    QString configIni() const { return m_folder->path(QStringLiteral("config.ini")); }
    QByteArray config() const { return m_folder->readFile(QStringLiteral("config.ini")); }
    // Runs the dialog with the steps the user takes in it.
    void runDialog(const std::function<void(TextStyleDialog&)>& steps);

    // It is held by pointer so that init can replace the folder for every test, which destroys the
    // previous one.
    std::unique_ptr<TempProgramFolder> m_folder;
    LanguagePackInUse m_languagePack;
    // init resets it, which drops answers a previous test left queued and its record of shown
    // prompts.
    ScriptedPrompter m_prompter;
};

namespace {

// Besides the two styles, the file holds [Option] and [Misc], which the tests use to check refused
// names and that other settings survive.
const QByteArray kConfig =
    "[Option]\nLanguage=English(US)\n[Style]\nHeading=Style\nQuote=Style\n"
    "[Heading]\nfont=Arial,14,B,0,clBlue,1\n[Quote]\nfont=Times New Roman,10,I,0,clGreen,0\n"
    "[Misc]\nkept=1\n";

// Answers a font dialog with a size and bold on; any other dialog is cancelled.
std::function<int(QDialog&)> fontAnswer(const QString& size, bool bold) {
    // Returns Rejected when the dialog lacks either control. Bold is clicked only when its state
    // differs, so the answer sets bold rather than toggling it.
    return [size, bold](QDialog& dialog) {
        auto* sizes = dialog.findChild<QComboBox*>(QStringLiteral("cmbFontSize"));
        auto* boldBox = dialog.findChild<QCheckBox*>(QStringLiteral("cbBold"));
        if (!sizes || !boldBox)
            return int(QDialog::Rejected);
        sizes->setEditText(size);
        if (boldBox->isChecked() != bold)
            boldBox->click();
        return int(QDialog::Accepted);
    };
}

// Gives the names in the dialog list's own order.
QStringList listed(TextStyleDialog& dialog) {
    QStringList names;
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstStyle"));
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

void choose(TextStyleDialog& dialog, const QString& name) {
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstStyle"));
    // The first exact match becomes the current entry that the Edit and Delete buttons act on.
    list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
}

}  // namespace

void TestTextStyles::init() {
    m_folder = std::make_unique<TempProgramFolder>(TempProgramFolder::WithLanguages);
    m_folder->writeFile(QStringLiteral("config.ini"), kConfig);
    m_languagePack.setFile(m_folder->path(QStringLiteral("Language/English(US).ini")));
    m_prompter = ScriptedPrompter();
}

void TestTextStyles::runDialog(const std::function<void(TextStyleDialog&)>& steps) {
    // The dialog is not executed. The steps click its buttons directly, and it is destroyed when
    // they return.
    TextStyleDialog dialog(nullptr, m_prompter, configIni());
    steps(dialog);
}

void TestTextStyles::addWritesNameAndFont() {
    // The surrounding blanks must be trimmed, so the style is stored as "Note".
    m_prompter.inputs.enqueue(QStringLiteral("  Note  "));
    m_prompter.dialogs.enqueue(fontAnswer(QStringLiteral("12"), true));
    runDialog([this](TextStyleDialog& dialog) {
        QCOMPARE(listed(dialog), (QStringList{"Heading", "Quote"}));
        dialog.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
        QCOMPARE(listed(dialog), (QStringList{"Heading", "Quote", "Note"}));
    });
    // The first prompt shown is the input box that asks for the name.
    QCOMPARE(m_prompter.shown[0].title, QStringLiteral("Add Style"));
    QCOMPARE(m_prompter.shown[0].text, QStringLiteral("Style name:"));
    const TextStyleStore store(configIni());
    QCOMPARE(store.names(), (QStringList{"Heading", "Quote", "Note"}));
    // The font dialog starts from its own first font, MS Sans Serif 8.
    QCOMPARE(store.fontText(QStringLiteral("Note")),
             QStringLiteral("MS Sans Serif,12,B,0,clWindowText,DEFAULT_CHARSET"));
    // Writing the new style must leave the unrelated [Misc] section intact.
    QCOMPARE(IniFile(configIni()).readString(QStringLiteral("Misc"), QStringLiteral("kept")),
             QStringLiteral("1"));
    // A second opening lists the file's styles again.
    runDialog([](TextStyleDialog& dialog) {
        QCOMPARE(listed(dialog), (QStringList{"Heading", "Quote", "Note"}));
    });
}

void TestTextStyles::addCancelledWritesNothing_data() {
    QTest::addColumn<bool>("nameGiven");
    QTest::newRow("input box cancelled") << false;
    QTest::newRow("font dialog cancelled") << true;
}

void TestTextStyles::addCancelledWritesNothing() {
    QFETCH(bool, nameGiven);
    // An empty optional stands for a cancelled input box. With a name given, no font answer is
    // queued, and this row counts that as the font dialog being cancelled.
    m_prompter.inputs.enqueue(nameGiven ? std::optional<QString>(QStringLiteral("Note"))
                                        : std::nullopt);
    const QByteArray before = config();
    runDialog([](TextStyleDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
        QCOMPARE(listed(dialog).size(), 2);
    });
    QCOMPARE(config(), before);
    // Cancelling is silent: no message is shown.
    QCOMPARE(m_prompter.messageTexts(), QStringList());
}

// key names the translation whose text must appear in the warning. The rows show that names are
// trimmed, that any existing section name matches regardless of case, and that "=", brackets, line
// breaks and a leading ";" are refused.
void TestTextStyles::refusedNamesWriteNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("blanks") << "   "
                            << "StyleNameBlank";
    QTest::newRow("Option") << "Option"
                            << "StyleNameTaken";
    QTest::newRow("style in other case") << " sTyLe "
                                         << "StyleNameTaken";
    QTest::newRow("other settings' section") << "MISC"
                                             << "StyleNameTaken";
    QTest::newRow("equals sign") << "a=b"
                                 << "StyleNameLetters";
    QTest::newRow("closing bracket") << "a]b"
                                     << "StyleNameLetters";
    QTest::newRow("opening bracket") << "[a"
                                     << "StyleNameLetters";
    QTest::newRow("line feed") << "a\nb"
                               << "StyleNameLetters";
    QTest::newRow("carriage return") << "a\rb"
                                     << "StyleNameLetters";
    QTest::newRow("comment mark first") << ";a"
                                        << "StyleNameLetters";
}

void TestTextStyles::refusedNamesWriteNothing() {
    QFETCH(QString, name);
    QFETCH(QString, key);
    m_prompter.inputs.enqueue(name);
    m_prompter.dialogs.enqueue(fontAnswer(QStringLiteral("12"), true));
    const QByteArray before = config();
    runDialog([](TextStyleDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
        QCOMPARE(listed(dialog).size(), 2);
    });
    QCOMPARE(config(), before);
    // The font answer is still queued, which proves the name was refused before any font dialog
    // opened.
    QCOMPARE(m_prompter.dialogs.size(), 1);  // no font dialog was shown
    QCOMPARE(m_prompter.shown.last().kind, QStringLiteral("message"));
    QCOMPARE(m_prompter.shown.last().icon, Prompter::Icon::Warning);
    // The expected warning is the translated text filled in with the trimmed name.
    QCOMPARE(m_prompter.shown.last().text,
             FormatTranslation(ReadTranslation(key), {name.trimmed()}));
    // A non-empty text keeps the comparison above from passing on two empty strings.
    QVERIFY(!m_prompter.shown.last().text.isEmpty());
}

void TestTextStyles::editChangesTheFont() {
    m_prompter.dialogs.enqueue(fontAnswer(QStringLiteral("20"), false));
    runDialog([](TextStyleDialog& dialog) {
        choose(dialog, QStringLiteral("Heading"));
        dialog.findChild<QPushButton*>(QStringLiteral("btnEdit"))->click();
    });
    // Bold is off, so the style letters field is empty. The colour from the file is kept.
    QCOMPARE(TextStyleStore(configIni()).fontText(QStringLiteral("Heading")),
             QStringLiteral("Arial,20,,0,clBlue,DEFAULT_CHARSET"));
    // Without a chosen entry, nothing is asked.
    runDialog([](TextStyleDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("btnEdit"))->click();
    });
    // Only the font dialog of the first run was shown, so clicking Edit with no entry chosen asked
    // nothing.
    QCOMPARE(m_prompter.shown.size(), 1);
}

void TestTextStyles::deleteAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps everything") << false;
    QTest::newRow("Yes deletes") << true;
}

void TestTextStyles::deleteAsksFirst() {
    QFETCH(bool, yes);
    // The queued answer replies to the confirmation that the Delete click asks for.
    m_prompter.answers.enqueue(yes);
    const QByteArray before = config();
    runDialog([yes](TextStyleDialog& dialog) {
        choose(dialog, QStringLiteral("Heading"));
        dialog.findChild<QPushButton*>(QStringLiteral("btnDelete"))->click();
        const QStringList expected = yes ? QStringList{"Quote"} : QStringList{"Heading", "Quote"};
        QCOMPARE(listed(dialog), expected);
    });
    QCOMPARE(m_prompter.shown[0].title, QStringLiteral("Confirm"));
    QCOMPARE(m_prompter.shown[0].text,
             QStringLiteral("Do you really want to delete the style \"Heading\"?"));
    // Answering No must leave the file byte for byte unchanged.
    if (!yes) {
        QCOMPARE(config(), before);
        return;
    }
    const IniFile file(configIni());
    QCOMPARE(TextStyleStore(configIni()).names(), QStringList{"Quote"});
    // Yes removes both the list entry and the style's own section, while other styles' sections
    // stay.
    QVERIFY(!file.hasSection(QStringLiteral("Heading")));
    QVERIFY(file.hasSection(QStringLiteral("Quote")));
    // The last style: the list section is empty, the list holds only the normal entry.
    m_prompter.answers.enqueue(true);
    runDialog([](TextStyleDialog& dialog) {
        choose(dialog, QStringLiteral("Quote"));
        dialog.findChild<QPushButton*>(QStringLiteral("btnDelete"))->click();
    });
    // The [Style] section keeps no keys once its last entry is deleted.
    QCOMPARE(file.sectionKeys(QStringLiteral("Style")), QStringList());
    QComboBox box;
    QTextEdit editor;
    // A StyleList rebuilt from that file holds only the "Normal" entry.
    StyleList list(box, editor, configIni(), nullptr);
    list.rebuild();
    QCOMPARE(box.count(), 1);
    QCOMPARE(box.itemText(0), QStringLiteral("Normal"));
}

// A hand-made entry naming another section is taken off the list, its section left alone.
void TestTextStyles::deletingNeverErasesOtherSettings() {
    m_folder->writeFile(QStringLiteral("config.ini"),
                        "[Option]\nLanguage=English(US)\n[Style]\nOption=Style\n");
    m_prompter.answers.enqueue(true);
    runDialog([](TextStyleDialog& dialog) {
        choose(dialog, QStringLiteral("Option"));
        dialog.findChild<QPushButton*>(QStringLiteral("btnDelete"))->click();
    });
    const IniFile file(configIni());
    QCOMPARE(file.readString(QStringLiteral("Option"), QStringLiteral("Language")),
             QStringLiteral("English(US)"));
    QCOMPARE(file.sectionKeys(QStringLiteral("Style")), QStringList());
}

void TestTextStyles::styleListFromTheFile() {
    MainWindowFixture fixture({QStringLiteral("1:0:Doc")});
    // The file passed here defines only the Heading section, yet the Quote entry is listed too.
    QVERIFY(fixture.start("[Style]\nHeading=Style\nQuote=Style\n[Heading]\nfont=Arial,14,B\n"));
    auto* box = fixture.window().findChild<QComboBox*>(QStringLiteral("cbbstyle"));
    QVERIFY(box && box->isEnabled());
    QStringList entries;
    for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
    // The file's styles come first in list order, and "Normal" is last and current.
    QCOMPARE(entries, (QStringList{"Heading", "Quote", "Normal"}));
    QCOMPARE(box->currentIndex(), 2);
    // The dialog's changes show once it closes.
    fixture.prompter.dialogs.enqueue([&fixture](QDialog& dialog) {
        fixture.prompter.answers.enqueue(true);
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstStyle"));
        list->setCurrentRow(0);
        dialog.findChild<QPushButton*>(QStringLiteral("btnDelete"))->click();
        return int(QDialog::Accepted);
    });
    // After the dialog returns, the combo box is rebuilt from the file, so the deleted first style
    // is gone.
    fixture.window().actions().get(Action::TextStyles)->trigger();
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QStringLiteral("Quote"));
}

void TestTextStyles::pickedStyleFoundAgainAtTheCaret() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    auto& window = sample.fixture().window();
    // The style is written straight into the window's config.ini, which the box does not show
    // until it is rebuilt.
    TextStyleStore(sample.fixture().folder.path(QStringLiteral("config.ini")))
        .add(QStringLiteral("Heading"), [] {
            FontDesc font;
            StringToFont(QStringLiteral("Arial,14,BU,0,clBlue,1"), font);
            return font;
        }());
    sample.fixture().prompter.dialogs.enqueue([](QDialog&) { return int(QDialog::Accepted); });
    window.actions().get(Action::TextStyles)->trigger();  // rebuilds the list
    auto* box = window.findChild<QComboBox*>(QStringLiteral("cbbstyle"));
    QTextEdit& editor = sample.editor();
    QVERIFY(sample.select(QStringLiteral("several")));
    // Emitting activated stands in for the user picking entry 0, the new style, for the selected
    // word.
    box->activated(0);
    QTextCursor inside(editor.document());
    // Reading one past the start gives the format of the first character of "several".
    inside.setPosition(editor.document()->find(QStringLiteral("several")).selectionStart() + 1);
    const QTextCharFormat picked = inside.charFormat();
    QCOMPARE(picked.fontPointSize(), 14.0);
    QCOMPARE(picked.fontWeight(), int(QFont::Bold));
    QVERIFY(picked.fontUnderline());
    QCOMPARE(picked.foreground().color(), QColor(Qt::blue));
    // Away into normal text and back.
    QVERIFY(sample.placeCaretAt(QStringLiteral("plain")));
    // In unstyled text the box shows the last entry, "Normal".
    QCOMPARE(box->currentIndex(), box->count() - 1);
    editor.setTextCursor(inside);
    // Returning the caret into the styled word finds entry 0 again from its format.
    QCOMPARE(box->currentIndex(), 0);
}

void TestTextStyles::normalEntryGivesTheNormalStyle() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    editor.document()->find(QStringLiteral("several")).mergeCharFormat(bold);
    QTextCharFormat large;
    large.setFontPointSize(20);
    editor.document()->find(QStringLiteral("plain")).mergeCharFormat(large);
    auto* box = sample.fixture().window().findChild<QComboBox*>(QStringLiteral("cbbstyle"));
    editor.selectAll();
    // The last entry is "Normal"; applying it to the whole document must clear the earlier bold
    // and 20-point runs.
    box->activated(box->count() - 1);
    for (const char* word : {"several", "words", "plain", "second", "last"}) {
        QTextCursor inside(editor.document());
        inside.setPosition(editor.document()->find(QLatin1String(word)).selectionStart() + 1);
        // Number 0 is the normal style for every word checked.
        QCOMPARE(DocumentTextStyles::NumberOf(*editor.document(), inside.charFormat()), 0);
    }
}

void TestTextStyles::rememberedNumbersStayByPosition() {
    // Adding "Third" gives three named entries, Heading, Quote and Third, before "Normal".
    IniFile(configIni())
        .writeString(QStringLiteral("Style"), QStringLiteral("Third"), QStringLiteral("Style"));
    QComboBox box;
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("one two three"));
    StyleList list(box, editor, configIni(), nullptr);
    list.rebuild();
    // Each of the three words gets the entry at the same index.
    for (int entry : {0, 1, 2}) {
        QTextCursor word = editor.document()->find(QStringList{"one", "two", "three"}[entry]);
        editor.setTextCursor(word);
        list.pick(entry);
    }
    const QList<int> numbers = list.rememberedNumbers();
    QCOMPARE(numbers.size(), 3);
    QVERIFY(numbers[0] != numbers[1]);
    // The middle style goes: its number stays with the second position.
    TextStyleStore(configIni()).remove(QStringLiteral("Quote"));
    list.rebuild();
    QCOMPARE(list.rememberedNumbers(), (QList<int>{numbers[0], numbers[1]}));
    // The box now holds Heading, Third and Normal.
    QCOMPARE(box.count(), 3);
}

void TestTextStyles::styleTableTravelsWithTheDocument() {
    QComboBox box;
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("one two"));
    StyleList list(box, editor, configIni(), nullptr);
    list.rebuild();
    editor.setTextCursor(editor.document()->find(QStringLiteral("two")));
    // Picking Heading adds a fourth format to the document's table after the three every document
    // has.
    list.pick(0);
    const QList<QTextCharFormat> table = DocumentTextStyles::Table(*editor.document());
    QCOMPARE(table.size(), 4);  // the three of every document, and the heading's
    const QByteArray stream = DocumentStream::Save(*editor.document());
    QTextDocument loaded;
    // Saving and loading must carry the table across with the same properties, and saving again
    // must give the same bytes.
    DocumentStream::Load(stream, loaded);
    QCOMPARE(DocumentTextStyles::Table(loaded).size(), 4);
    QCOMPARE(DocumentTextStyles::Table(loaded)[3].properties(), table[3].properties());
    QCOMPARE(DocumentStream::Save(loaded), stream);
    // A document with no table of its own replaces the one before and uses the default.
    QTextDocument plain;
    plain.setPlainText(QStringLiteral("plain"));
    // Loading a document without its own table resets the loaded one to the default three.
    DocumentStream::Load(DocumentStream::Save(plain), loaded);
    QCOMPARE(DocumentTextStyles::Table(loaded).size(), 3);
}

// QTEST_MAIN supplies main, and the moc include is needed for the Q_OBJECT class declared in this
// source file.
QTEST_MAIN(TestTextStyles)
#include "tst_textstyles.moc"
