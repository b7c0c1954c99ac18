/*
 * Tests spell checking both through the running main window and through SpellChecker on its own.
 * Window cases use WindowEditorSample or MainWindowFixture, add paragraphs as if loaded, and wait
 * on a probe word's mark to know a check has run. A mark is read from the block layout's extra
 * format ranges and from red pixels grabbed under the word, and the document's bytes, undo history
 * and modified flag are compared to show the marks never enter the document. Context-menu cases
 * build the editor's menu at a word's point and check the order of its entries. The last cases
 * build checkers over temporary dictionary folders to cover discovery, default choice, encodings,
 * the personal word list and a missing dictionary.
 */
#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "config/Translation.h"
#include "editor/SpellChecker.h"
#include "editor/SpellHighlighter.h"
#include "editor/actions/EditorContextMenu.h"
#include "support/WindowEditorSample.h"

// Spell checking in the real window with the installed dictionaries: unknown words in view get
// a wavy underline that never enters the document, and the right-click menu offers the
// dictionary's suggestions, Ignore All and Add to Dictionary over them.
class TestSpelling : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void marksUnknownWordsOnly_data();
    void marksUnknownWordsOnly();
    void marksFollowTyping();
    void checksOnlyWhatIsInView();
    void longParagraphIsCheckedAroundTheView();
    void settingsChooseDictionary_data();
    void settingsChooseDictionary();
    void spellingMenuChoosesTheDictionary();
    void installedDictionariesAndTheDefault_data();
    void installedDictionariesAndTheDefault();
    void menuEntries_data();
    void menuEntries();
    void rightClickMovesCaretOutsideSelection();
    void suggestionReplacesInOneUndoStep();
    void ignoreAllClearsEveryOccurrence();
    void addToDictionaryPersists();
    void dictionaryInItsOwnEncoding();
    void noDictionaryChecksNothing();
};

namespace {

// A word no dictionary holds: once it is marked, the paragraph has been checked.
const QString kProbe = QStringLiteral("xqzvwk");

QTextCursor Find(const QTextEdit& editor, const QString& word) {
    // Case-sensitive search from the start of the document; this returns the first occurrence
    // only, and a null cursor when the word is absent.
    return editor.document()->find(word, 0, QTextDocument::FindCaseSensitively);
}

bool IsMarkedAt(const QTextCursor& word) {
    // A mark counts only when an underline range starts and ends exactly at the word, measured
    // from the block's start. A range that just overlaps the word, or has another underline style,
    // is not a mark.
    const QTextBlock block = word.block();
    const int start = word.selectionStart() - block.position();
    // These are the layout's additional formats, not character formats stored in the document,
    // which is why marks leave the saved stream unchanged.
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline &&
            range.start == start && range.length == word.selectionEnd() - word.selectionStart())
            return true;
    return false;
}

bool IsMarked(const QTextEdit& editor, const QString& word) {
    // Checks only the word's first occurrence; a word not present yields a null cursor and so
    // counts as unmarked.
    return IsMarkedAt(Find(editor, word));
}

// Red underline pixels as the editor draws the word now.
int RedPixelsUnder(QTextEdit& editor, const QString& word) {
    // The grabbed area runs from the word's first caret rectangle to the left edge of the caret
    // after it, and 4 pixels below the line's bottom so that the underline drawn under the text is
    // included.
    const QTextCursor found = Find(editor, word);
    QTextCursor start = found;
    start.setPosition(found.selectionStart());
    QTextCursor end = found;
    end.setPosition(found.selectionEnd());
    const QRect first = editor.cursorRect(start);
    const QRect area(first.topLeft(), QPoint(editor.cursorRect(end).left(), first.bottom() + 4));
    const QImage image = editor.viewport()->grab(area).toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Strongly red pixels count: red above 160 with green and blue below 110. A word with
            // no underline drawn gives 0.
            red += c.red() > 160 && c.green() < 110 && c.blue() < 110;
        }
    return red;
}

bool HasAnyMark(const QTextEdit& editor) {
    // Any extra format range on any block counts, whatever its style, so this proves no marks at
    // all are left.
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
        if (!block.layout()->formats().isEmpty())
            return true;
    return false;
}

// Puts a paragraph before the document's first one, as loaded: unmodified, no undo history.
void PutFirstParagraph(QTextEdit& editor, const QString& text,
                       const QTextCharFormat& format = QTextCharFormat()) {
    QTextCursor cursor(editor.document());
    // Inserting at position 0 and then a new block pushes the existing first paragraph down. The
    // new block takes default block and character formats, so a link or bold format passed in
    // stays on the inserted text only.
    cursor.insertText(text, format);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    // Clearing the history and the modified flag makes the paragraph look loaded, so later checks
    // can require zero undo steps and an unmodified document.
    editor.document()->clearUndoRedoStacks();
    editor.document()->setModified(false);
}

// The dictionary is read in the background after the window starts.
bool DictionaryLoaded(const QTextEdit& editor) {
    return SpellHighlighter::Of(editor)->checker().hasDictionary();
}

EditorContextMenu& ContextMenu(WindowEditorSample& sample) {
    // Dereferences the first EditorContextMenu child of the window, so the window must have one.
    return *sample.fixture().window().findChild<EditorContextMenu*>();
}

// The menu of a right click into the middle of the first occurrence of text.
std::unique_ptr<QMenu> MenuOver(WindowEditorSample& sample, const QString& text) {
    QTextCursor inside = Find(sample.editor(), text);
    // One character into the word, so the click lands inside it rather than on its boundary.
    inside.setPosition(inside.selectionStart() + 1);
    const QPoint point = sample.editor().cursorRect(inside).center();
    // The caller owns the returned menu; the unique pointer deletes it when the test ends.
    return std::unique_ptr<QMenu>(ContextMenu(sample).menuAt(point));
}

QAction* EntryNamed(const QMenu& menu, const QString& text) {
    // Returns the first entry whose text matches exactly, or nullptr; callers that trigger the
    // result must be sure it exists.
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

}  // namespace

void TestSpelling::initTestCase() {
    // Both dictionaries must exist in the default folder, since later cases switch between en_US
    // and de_DE.
    for (const char* name : {"en_US", "de_DE"})
        QVERIFY2(QFile::exists(SpellChecker::DefaultDictionaryFolder() + name + ".dic"),
                 "the Hunspell dictionaries come with scripts/bootstrap");
}

void TestSpelling::marksUnknownWordsOnly_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("marked");
    // Each row gives a paragraph, the word to look at, whether the paragraph is a hyperlink, and
    // whether the word must be marked. Words with digits, all capitals, parts of web or mail
    // addresses, a word of 72 letters and link text are skipped. In "dont'" the trailing
    // apostrophe is not part of the word, so "dont" is judged and marked.
    QTest::newRow("misspelt") << "We saw sevral birds"
                              << "sevral" << false << true;
    QTest::newRow("correct") << "We saw several birds"
                             << "several" << false << false;
    QTest::newRow("capitalized misspelt") << "Sevral birds"
                                          << "Sevral" << false << true;
    QTest::newRow("with digits") << "Room sevral2 is free"
                                 << "sevral2" << false << false;
    QTest::newRow("capitals") << "The SEVRAL rule"
                              << "SEVRAL" << false << false;
    QTest::newRow("web address") << "See www.sevral.org now"
                                 << "sevral" << false << false;
    QTest::newRow("mail address") << "Write to sevral@mail.org"
                                  << "sevral" << false << false;
    QTest::newRow("overlong word") << QStringLiteral("sevral").repeated(12)
                                   << QStringLiteral("sevral").repeated(12) << false << false;
    QTest::newRow("hyperlink text") << "sevral"
                                    << "sevral" << true << false;
    QTest::newRow("apostrophe") << "We don't know"
                                << "don't" << false << false;
    QTest::newRow("typographic apostrophe") << QString::fromUtf8("We don\u2019t know")
                                            << QString::fromUtf8("don\u2019t") << false << false;
    QTest::newRow("misspelt with apostrophe") << "We dont' know"
                                              << "dont" << false << true;
}

void TestSpelling::marksUnknownWordsOnly() {
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(bool, link);
    QFETCH(bool, marked);
    WindowEditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    QTextCharFormat format;
    if (link) {
        format.setAnchor(true);
        format.setAnchorHref(QStringLiteral("https://example.org"));
    }
    PutFirstParagraph(editor, text, format);
    // The probe starts the second paragraph, which held the sample's first one before the insert.
    // The history and modified flag are cleared again so that only the spell checker could change
    // them.
    QTextCursor(editor.document()->findBlockByNumber(1)).insertText(kProbe + ' ');
    editor.document()->clearUndoRedoStacks();
    editor.document()->setModified(false);
    const QByteArray before = sample.stream();
    // Waiting for the probe's mark means checking has run, so reading the word's mark right after
    // is not a race.
    QTRY_VERIFY(IsMarked(editor, kProbe));
    QCOMPARE(IsMarked(editor, word), marked);
    // The marks are drawn only: the document, its history and its state stay as they were.
    QCOMPARE(sample.stream(), before);
    QVERIFY(!editor.document()->isModified());
    QCOMPARE(editor.document()->availableUndoSteps(), 0);
}

void TestSpelling::marksFollowTyping() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    QVERIFY(sample.placeCaretAt(QStringLiteral("plain text.")));
    editor.moveCursor(QTextCursor::EndOfBlock);
    // The typed text ends with "sevral", so the caret stays right after it.
    QTest::keyClicks(editor.viewport(), QLatin1Char(' ') + kProbe + QStringLiteral(" sevral"));
    QTRY_VERIFY(IsMarked(editor, kProbe));
    // The word being typed is left alone until the caret leaves it.
    QVERIFY(!IsMarked(editor, QStringLiteral("sevral")));
    QVERIFY(RedPixelsUnder(editor, kProbe) > 0);
    QCOMPARE(RedPixelsUnder(editor, QStringLiteral("sevral")), 0);
    // One step left is enough for the word to be judged.
    QTest::keyClick(editor.viewport(), Qt::Key_Left);
    QTRY_VERIFY(IsMarked(editor, QStringLiteral("sevral")));
    QVERIFY(RedPixelsUnder(editor, QStringLiteral("sevral")) > 0);
    // Asked about, the word being typed is judged all the same.
    editor.moveCursor(QTextCursor::EndOfBlock);
    QTest::keyClicks(editor.viewport(), QStringLiteral(" wrngly"));
    // Typing " wrngly" leaves the caret at its end, so the word is still unmarked.
    QVERIFY(!IsMarked(editor, QStringLiteral("wrngly")));
    const int typedEnd = editor.textCursor().position();
    // Asking at the caret's position still reports the word, so the context menu can offer fixes
    // for a word not yet marked.
    QCOMPARE(SpellHighlighter::Of(editor)->misspeltWordAt(typedEnd).selectedText(),
             QStringLiteral("wrngly"));
    // Marks behind an edit move with their words.
    QVERIFY(sample.placeCaretAt(QStringLiteral("first")));
    // Text typed before the marked word shifts it. The mark is checked at once without waiting, so
    // existing ranges must move with the edit rather than wait for a recheck.
    QTest::keyClicks(editor.viewport(), QStringLiteral("very "));
    QVERIFY(IsMarked(editor, QStringLiteral("sevral")));
    QVERIFY(RedPixelsUnder(editor, QStringLiteral("sevral")) > 0);
    // Mending the word takes its mark away.
    editor.setTextCursor(Find(editor, QStringLiteral("sevral")));
    QTest::keyClicks(editor.viewport(), QStringLiteral("several "));
    QTRY_VERIFY(!IsMarked(editor, QStringLiteral("several")) && IsMarked(editor, kProbe) &&
                Find(editor, QStringLiteral("sevral")).isNull());
}

void TestSpelling::checksOnlyWhatIsInView() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    QTextCursor cursor(editor.document());
    cursor.movePosition(QTextCursor::End);
    // One edit block turns the 3000 inserted lines into a single change.
    cursor.beginEditBlock();
    for (int i = 0; i < 3000; ++i) {
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("Line %1 has sevral words").arg(i));
    }
    cursor.endEditBlock();
    // Some occurrence near the top, the part in view, gets marked.
    QTRY_VERIFY(IsMarked(editor, QStringLiteral("sevral")));
    const QTextBlock last = editor.document()->lastBlock();
    QTextCursor lastWord(last);
    lastWord.setPosition(last.position() + int(last.text().indexOf(QLatin1String("sevral"))));
    // Selects the six letters of "sevral" in the last line; this spot is far outside the view and
    // must still be unmarked.
    lastWord.setPosition(lastWord.position() + 6, QTextCursor::KeepAnchor);
    QVERIFY(!IsMarkedAt(lastWord));
    // The long document is laid out bit by bit: the view follows the caret until it shows it.
    editor.moveCursor(QTextCursor::End);
    const auto shownAndMarked = [&editor, &lastWord] {
        // ensureCursorVisible is called again on every retry because the layout of the long
        // document can still move the caret after the first call.
        editor.ensureCursorVisible();
        return IsMarkedAt(lastWord);
    };
    QTRY_VERIFY(shownAndMarked());
}

void TestSpelling::longParagraphIsCheckedAroundTheView() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    const QString filler =
        QStringLiteral("plain words ").repeated(SpellHighlighter::kMaxWholeBlock);
    PutFirstParagraph(editor, QStringLiteral("sevral ") + filler + QStringLiteral("wrongg"));
    QTRY_VERIFY(IsMarked(editor, QStringLiteral("sevral")));
    // Only the start of the paragraph near the view is checked; the last word, far away, is not.
    QVERIFY(!IsMarked(editor, QStringLiteral("wrongg")));
    // Typing far out in the paragraph is checked where it happens.
    QTextCursor end = Find(editor, QStringLiteral("wrongg"));
    end.clearSelection();
    editor.setTextCursor(end);
    QTest::keyClicks(editor.viewport(), QStringLiteral(" mistyke "));
    // Marks for the typed word show without waiting, and the nearby "wrongg" is now checked as
    // well, so checking follows the edit's place in the paragraph.
    QVERIFY(IsMarked(editor, QStringLiteral("mistyke")));
    QVERIFY(RedPixelsUnder(editor, QStringLiteral("mistyke")) > 0);
    QVERIFY(IsMarked(editor, QStringLiteral("wrongg")));
}

void TestSpelling::settingsChooseDictionary_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("marked");
    // The tests run in the C locale: the default is American English.
    QTest::newRow("default") << QByteArray() << "sevral" << true;
    QTest::newRow("default, a German word") << QByteArray() << QString::fromUtf8("Straße") << true;
    QTest::newRow("German chosen, a German word")
        << QByteArray("SpellLanguage=de_DE\n") << QString::fromUtf8("Straße") << false;
    QTest::newRow("German chosen, an English word")
        << QByteArray("SpellLanguage=de_DE\n") << "several" << true;
    QTest::newRow("the German pack keeps English spelling")
        << QByteArray("language=Deutsch\n") << "several" << false;
    QTest::newRow("the German pack, German chosen")
        << QByteArray("language=Deutsch\nSpellLanguage=de_DE\n") << "several" << true;
    QTest::newRow("not installed: the default")
        << QByteArray("SpellLanguage=tlh_QO\n") << "several" << false;
    QTest::newRow("a path is no dictionary")
        << QByteArray("SpellLanguage=../hunspell/de_DE\n") << "several" << false;
    QTest::newRow("switched off") << QByteArray("SpellCheck=0\n") << "sevral" << false;
}

void TestSpelling::settingsChooseDictionary() {
    QFETCH(QByteArray, config);
    QFETCH(QString, word);
    QFETCH(bool, marked);
    MainWindowFixture fixture({QStringLiteral("1:0:Words")});
    // The config bytes are handed to the fixture before the window starts, so they work like
    // settings found at startup.
    QVERIFY(fixture.start(config));
    fixture.click(1);
    QTextEdit& editor = *fixture.editor();
    PutFirstParagraph(editor, word + ' ' + kProbe);
    SpellHighlighter* spelling = SpellHighlighter::Of(editor);
    QVERIFY(spelling);
    // When checking is off nothing is waited for. Pending events are processed once, and then
    // there must be no marks and no misspelt word even at position 0; only a row expecting no mark
    // may end here.
    if (!spelling->isEnabled()) {
        QCoreApplication::processEvents();
        QVERIFY(!HasAnyMark(editor));
        QVERIFY(!spelling->misspeltWordAt(0).hasSelection());
        QVERIFY(!marked);
        return;
    }
    QTRY_VERIFY(IsMarked(editor, kProbe));
    QCOMPARE(IsMarked(editor, word), marked);
}

void TestSpelling::spellingMenuChoosesTheDictionary() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    const QString street = QString::fromUtf8("Straße");
    PutFirstParagraph(editor, street);
    QTRY_VERIFY(IsMarked(editor, street));
    // Switching the program to German leaves the spelling as it was.
    auto* packs = editor.window()->findChild<QMenu*>(QStringLiteral("L2"));
    QVERIFY(packs);
    for (QAction* item : packs->actions())
        if (item->text().remove(QLatin1Char('&')) == QLatin1String("Deutsch"))
            item->trigger();
    QCoreApplication::processEvents();
    // With the German program language the German word is still marked and the English one still
    // passes, so the dictionary did not change.
    QVERIFY(IsMarked(editor, street));
    QVERIFY(!IsMarked(editor, QStringLiteral("several")));
    // Tools › Spelling Language lists the installed dictionaries, the one in use ticked.
    auto* dictionaries = editor.window()->findChild<QMenu*>(QStringLiteral("SpellLang"));
    QVERIFY(dictionaries);
    // The menu is filled when it is about to show, so the signal is emitted by hand. Each entry's
    // tooltip is a dictionary name, and '*' marks the checked one.
    emit dictionaries->aboutToShow();
    QStringList listed;
    QAction* german = nullptr;
    for (QAction* item : dictionaries->actions()) {
        listed << item->toolTip() + (item->isChecked() ? QStringLiteral("*") : QString());
        if (item->toolTip() == QLatin1String("de_DE"))
            german = item;
    }
    QCOMPARE(listed, (QStringList{"de_DE", "en_US*"}));
    QCOMPARE(german->text(), QStringLiteral("Deutsch (Deutschland)"));
    german->trigger();
    QTRY_VERIFY(IsMarked(editor, QStringLiteral("several")));
    QVERIFY(!IsMarked(editor, street));
    // Choosing a dictionary from the menu is written to config.ini.
    QVERIFY(sample.fixture().folder.readFile("config.ini").contains("SpellLanguage=de_DE"));
    SpellHighlighter::Of(editor)->setEnabled(false);
    // Turning the highlighter off removes every mark at once, with no wait.
    QVERIFY(!HasAnyMark(editor));
}

void TestSpelling::installedDictionariesAndTheDefault_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("chosen");
    const QStringList both{"de_DE", "en_US"};
    // Each row gives the installed names, the locale and the expected default. The default is the
    // locale's own dictionary, else the first with the same language (de_CH gets de_AT), else
    // en_US, else the first installed, else an empty name.
    QTest::newRow("the locale's own") << both << "de_DE"
                                      << "de_DE";
    QTest::newRow("another of its language") << QStringList{"de_AT", "de_DE", "en_US"} << "de_CH"
                                             << "de_AT";
    QTest::newRow("none of its language: English") << both << "fr_FR"
                                                   << "en_US";
    QTest::newRow("the C locale: English") << both << "C"
                                           << "en_US";
    QTest::newRow("no English: the first") << QStringList{"de_DE", "fr_FR"} << "C"
                                           << "de_DE";
    QTest::newRow("none installed") << QStringList{} << "de_DE"
                                    << "";
}

void TestSpelling::installedDictionariesAndTheDefault() {
    QFETCH(QStringList, installed);
    QFETCH(QString, locale);
    QFETCH(QString, chosen);
    QTemporaryDir folder;
    for (const QString& name : installed) {
        // Empty files are enough: only the presence of a name's .aff and .dic pair is tested here.
        QFile(folder.filePath(name + ".aff")).open(QIODevice::WriteOnly);
        QFile(folder.filePath(name + ".dic")).open(QIODevice::WriteOnly);
    }
    // A dictionary without its affix file is none; a link to another's files is that one.
    QFile(folder.filePath("xx_XX.dic")).open(QIODevice::WriteOnly);
    if (installed.contains(QStringLiteral("de_DE")))
        for (const char* suffix : {".aff", ".dic"})
            QVERIFY(QFile::link(folder.filePath(QStringLiteral("de_DE") + suffix),
                                folder.filePath(QStringLiteral("de_BE") + suffix)));
    // The expected list equals the installed names, so xx_XX, which has no affix file, and the
    // de_BE links are left out.
    QCOMPARE(SpellChecker::InstalledDictionaries(folder.path()), installed);
    QCOMPARE(SpellChecker::DefaultDictionary(installed, QLocale(locale)), chosen);
}

void TestSpelling::menuEntries_data() {
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("misspelt");
    QTest::addColumn<bool>("table");
    QTest::newRow("correct word") << "several" << false << false;
    QTest::newRow("table cell") << "cell 11" << false << true;
    QTest::newRow("misspelt word") << "sevral" << true << false;
}

void TestSpelling::menuEntries() {
    QFETCH(QString, clicked);
    QFETCH(bool, misspelt);
    QFETCH(bool, table);
    WindowEditorSample sample;
    QVERIFY(sample.started());
    PutFirstParagraph(sample.editor(), QStringLiteral("Just sevral"));
    QTRY_VERIFY(DictionaryLoaded(sample.editor()));
    const std::unique_ptr<QMenu> menu = MenuOver(sample, clicked);
    // The menu is expected to carry this object name.
    QCOMPARE(menu->objectName(), QStringLiteral("RVAPopupMenu1"));
    const QList<QAction*> entries = menu->actions();
    // Over a misspelt word: the suggestions, Ignore All, Add to Dictionary, a separator, then
    // the commands.
    QAction* ignore = EntryNamed(*menu, ReadTranslation(QStringLiteral("IgnoreAll")));
    QCOMPARE(ignore != nullptr, misspelt);
    // Over a misspelt word, Cut comes three entries after Ignore All (Add to Dictionary, then a
    // separator). For example, with two suggestions Ignore All sits at 2 and Cut at 5; over a
    // correct word Cut is the first entry.
    const qsizetype commands = misspelt ? entries.indexOf(ignore) + 3 : 0;
    QCOMPARE(entries.at(commands), sample.action(Action::Cut));
    if (misspelt) {
        // Suggestions are everything before Ignore All, which is why the count is at most
        // kMaxSuggestions.
        const QList<QAction*> suggestions = entries.mid(0, commands - 3);
        QVERIFY(suggestions.contains(EntryNamed(*menu, QStringLiteral("several"))));
        QVERIFY(suggestions.size() <= SpellChecker::kMaxSuggestions);
        QCOMPARE(entries.at(commands - 2)->text(),
                 ReadTranslation(QStringLiteral("AddToDictionary")));
        QVERIFY(entries.at(commands - 1)->isSeparator());
    }
    for (Action id :
         {Action::Cut, Action::Copy, Action::Paste, Action::FontDialog, Action::ParagraphDialog,
          Action::ListDialog, Action::InsertHyperlink, Action::ItemProperties})
        QVERIFY(entries.contains(sample.action(id)));
    QMenu* tableMenu = menu->findChild<QMenu*>(QStringLiteral("RVAPopupTable"));
    // The table submenu appears only when the click is inside a table cell.
    QCOMPARE(tableMenu != nullptr, table);
    if (table)
        QVERIFY(tableMenu->actions().contains(sample.action(Action::TableMergeCells)));
}

void TestSpelling::rightClickMovesCaretOutsideSelection() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    QVERIFY(sample.select(QStringLiteral("several words")));
    // Right-clicking inside the selection keeps it whole.
    MenuOver(sample, QStringLiteral("words of"));
    QCOMPARE(sample.editor().textCursor().selectedText(), QStringLiteral("several words"));
    MenuOver(sample, QStringLiteral("plain"));
    const QTextCursor caret = sample.editor().textCursor();
    QVERIFY(!caret.hasSelection());
    // Right-clicking outside the selection drops it and puts the caret where the click was, one
    // character into "plain".
    QCOMPARE(caret.position(), Find(sample.editor(), QStringLiteral("plain")).selectionStart() + 1);
}

void TestSpelling::suggestionReplacesInOneUndoStep() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    PutFirstParagraph(sample.editor(), QStringLiteral("sevral"), bold);
    QTRY_VERIFY(DictionaryLoaded(sample.editor()));
    const QByteArray before = sample.stream();
    const std::unique_ptr<QMenu> menu = MenuOver(sample, QStringLiteral("sevral"));
    QAction* several = EntryNamed(*menu, QStringLiteral("several"));
    QVERIFY(several);
    several->trigger();
    const QTextCursor replaced = Find(sample.editor(), QStringLiteral("several"));
    QCOMPARE(replaced.block().text(), QStringLiteral("several"));
    // The replacement keeps the bold character format of the word it replaces.
    QCOMPARE(replaced.charFormat().fontWeight(), int(QFont::Bold));
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
    // One undo restores the document and leaves no further step, so the replacement is a single
    // undo step.
    QVERIFY(!sample.editor().document()->isUndoAvailable());
}

void TestSpelling::ignoreAllClearsEveryOccurrence() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    PutFirstParagraph(editor, QStringLiteral("sevral and sevral"));
    // The second call inserts before the first, so "sevral" followed by the probe becomes
    // paragraph 0 and "sevral and sevral" paragraph 1.
    PutFirstParagraph(editor, QStringLiteral("sevral ") + kProbe);
    QTRY_VERIFY(IsMarked(editor, QStringLiteral("sevral")));
    const std::unique_ptr<QMenu> menu = MenuOver(sample, QStringLiteral("sevral"));
    EntryNamed(*menu, ReadTranslation(QStringLiteral("IgnoreAll")))->trigger();
    QTRY_VERIFY(!IsMarked(editor, QStringLiteral("sevral")));
    // Walks every occurrence in both paragraphs, each search continuing after the previous match,
    // until find returns a null cursor.
    for (QTextCursor found = Find(editor, QStringLiteral("sevral")); !found.isNull();
         found = editor.document()->find(QStringLiteral("sevral"), found))
        QVERIFY(!IsMarkedAt(found));
    // The probe stays marked, so Ignore All covered only the chosen word and checking is still on.
    QVERIFY(IsMarked(editor, kProbe));
    // Only for this run: nothing is written, and a later checker knows nothing of it.
    QVERIFY(!QFile::exists(sample.fixture().folder.path("words.dic")));
    SpellChecker later(SpellChecker::DefaultDictionaryFolder(),
                       sample.fixture().folder.path("words.dic"));
    QVERIFY(later.setDictionary(QStringLiteral("en_US")));
    QTRY_VERIFY(later.hasDictionary());
    QVERIFY(!later.isCorrect(QStringLiteral("sevral")));
}

void TestSpelling::addToDictionaryPersists() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    PutFirstParagraph(editor, QStringLiteral("Folionestish ") + kProbe);
    QTRY_VERIFY(IsMarked(editor, QStringLiteral("Folionestish")));
    const std::unique_ptr<QMenu> menu = MenuOver(sample, QStringLiteral("Folionestish"));
    EntryNamed(*menu, ReadTranslation(QStringLiteral("AddToDictionary")))->trigger();
    QTRY_VERIFY(!IsMarked(editor, QStringLiteral("Folionestish")));
    QVERIFY(IsMarked(editor, kProbe));
    // The word goes to the personal list as one line ending in a newline.
    QCOMPARE(sample.fixture().folder.readFile("words.dic"), QByteArray("Folionestish\n"));
    // A checker made later, as at the next start, knows the word.
    SpellChecker later(SpellChecker::DefaultDictionaryFolder(),
                       sample.fixture().folder.path("words.dic"));
    QVERIFY(later.setDictionary(QStringLiteral("en_US")));
    QTRY_VERIFY(later.hasDictionary());
    QVERIFY(later.isCorrect(QStringLiteral("Folionestish")));
    // The later checker still rejects the probe, so it did not simply accept every word.
    QVERIFY(!later.isCorrect(kProbe));
}

void TestSpelling::dictionaryInItsOwnEncoding() {
    QTemporaryDir folder;
    const auto write = [&folder](const char* name, const QByteArray& latin1) {
        QFile file(folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(latin1);
    };
    // The affix file declares the ISO8859-1 code page with its SET line, and the entries in both
    // files are written as raw bytes in that code page, not UTF-8. The first line of the .dic file
    // is its count of entries.
    write("de_DE.aff", "SET ISO8859-1\nTRY \xdf\xfc\n");
    write("de_DE.dic",
          "2\nStra\xdf"
          "e\nGr\xfc\xdf"
          "e\n");
    SpellChecker checker(folder.path(), folder.filePath(QStringLiteral("words.dic")));
    QVERIFY(checker.setDictionary(QStringLiteral("de_DE")));
    // Loading happens in the background, so the test waits for it before asking about words.
    QTRY_VERIFY(checker.hasDictionary());
    QCOMPARE(checker.dictionaryName(), QStringLiteral("de_DE"));
    QVERIFY(checker.isCorrect(QString::fromUtf8("Straße")));
    // Words are converted to the dictionary's code page before lookup and suggestions are
    // converted back, which is why the UTF-8 spellings match.
    QVERIFY(!checker.isCorrect(QStringLiteral("Strasse")));
    QVERIFY(checker.suggestions(QStringLiteral("Grüxe")).contains(QString::fromUtf8("Grüße")));
    // A word the dictionary's code page cannot hold is not judged.
    QVERIFY(checker.isCorrect(QString::fromUtf8("Улица")));
    // Adding a word whose letters fit the code page succeeds, and the word is correct at once.
    QVERIFY(checker.addToDictionary(QString::fromUtf8("Gäßchen")));
    QVERIFY(checker.isCorrect(QString::fromUtf8("Gäßchen")));
}

void TestSpelling::noDictionaryChecksNothing() {
    QTemporaryDir empty;
    SpellChecker checker(empty.path(), empty.filePath(QStringLiteral("words.dic")));
    // With no dictionary files, choosing one fails, every word passes and no suggestions are
    // offered, so nothing is ever marked.
    QVERIFY(!checker.setDictionary(QStringLiteral("en_US")));
    QVERIFY(!checker.hasDictionary());
    QVERIFY(checker.isCorrect(QStringLiteral("sevral")));
    QVERIFY(checker.suggestions(QStringLiteral("sevral")).isEmpty());
}

QTEST_MAIN(TestSpelling)
#include "tst_spelling.moc"
