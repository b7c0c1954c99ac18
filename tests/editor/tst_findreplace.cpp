/*
 * Drives the find and replace dialogs on the sample document and checks what ends up selected,
 * asked, told and changed. Each test builds an EditorSample, queues scripted dialog handlers and
 * answers on its ScriptedPrompter, and triggers a Find, Find Next or Replace action. It then
 * inspects the editor's cursor, the prompter's record and the document's stream. A queued handler
 * receives the dialog, fills it through fill(), presses buttons through click() and returns
 * Rejected as the dialog's result. Expected positions are given as text from the sample and turned
 * into offsets by startOf(), so rows name places rather than numbers.
 */
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

#include "config/Translation.h"
#include "support/EditorSample.h"

namespace {

// One search as typed into the dialog. Brace initialisation fills the fields in this order, so
// {text} alone searches downward, ignoring case, matching parts of words, with an empty
// replacement.
struct Search {
    QString text;
    bool caseSensitive = false;
    bool wholeWords = false;
    bool backward = false;
    // Only the replace dialog has a field for this; fill() skips it for the find dialog.
    QString replacement = {};
};

// Fills the find or replace dialog as the user would.
void fill(QDialog& dialog, const Search& search) {
    // Widgets are found by object name. The direction is set by checking the matching radio
    // button: rbUp for backward, rbDown otherwise.
    dialog.findChild<QLineEdit*>(QStringLiteral("edFindWhat"))->setText(search.text);
    dialog.findChild<QCheckBox*>(QStringLiteral("cbMatchCase"))->setChecked(search.caseSensitive);
    dialog.findChild<QCheckBox*>(QStringLiteral("cbWholeWord"))->setChecked(search.wholeWords);
    dialog
        .findChild<QRadioButton*>(search.backward ? QStringLiteral("rbUp")
                                                  : QStringLiteral("rbDown"))
        ->setChecked(true);
    // findChild returns null when the dialog has no such field, which lets one function serve both
    // the find and the replace dialog.
    if (auto* replacement = dialog.findChild<QLineEdit*>(QStringLiteral("edReplaceWith")))
        replacement->setText(search.replacement);
}

// Presses the push button with the given object name, as the user would.
void click(QDialog& dialog, const char* button) {
    dialog.findChild<QPushButton*>(QLatin1String(button))->click();
}

// Where the first occurrence of text starts in the sample.
int startOf(const EditorSample& sample, const QString& text) {
    // QTextDocument::find with no flags searches from the start and ignores case, so this is where
    // the first occurrence in any letter case begins.
    return sample.editor().document()->find(text).selectionStart();
}

// Texts of everything the prompter recorded with the given kind, in recorded order.
QStringList shownOf(const ScriptedPrompter& prompter, const QString& kind) {
    QStringList texts;
    for (const ScriptedPrompter::Shown& shown : prompter.shown)
        if (shown.kind == kind)
            texts << shown.text;
    return texts;
}

}  // namespace

// Find, Find Next and Replace on the sample document through their dialogs: what gets selected,
// what is asked at the end of the document, what is told, and one undo per replace all.
class TestFindReplace : public QObject {
    Q_OBJECT
private slots:
    void findNext_data();
    void findNext();
    void findNextRepeatsTheLastSearch();
    void findStartsWithTheSelection();
    void replaceAll_data();
    void replaceAll();
    void replaceReplacesTheFoundOccurrence();
    void dialogOpensTypingIntoFindWhat_data();
    void dialogOpensTypingIntoFindWhat();
};

// Each row searches for text from the caret placed at caretAt. answer is the reply queued for a
// question. An empty expectedAt means nothing is found and the caret must stay put.
void TestFindReplace::findNext_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QString>("caretAt");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("expectedAt");  // the found text starts where this text starts
    QTest::addColumn<QString>("asked");       // key of the question asked, if any
    QTest::addColumn<QString>("told");        // key of the message shown, if any

    // Downward from "holds", the next "paragraph" is the one in "paragraph follows". Upward from
    // "A second", it is the one in "paragraph holds".
    QTest::newRow("down") << "paragraph" << false << false << false << "holds" << false
                          << "paragraph follows"
                          << ""
                          << "";
    QTest::newRow("up") << "paragraph" << false << false << true << "A second" << false
                        << "paragraph holds"
                        << ""
                        << "";
    // From "first", ignoring case stops at "The last". Matching case with a lowercase "the" passes
    // it and stops at "the sample" further on.
    QTest::newRow("any case") << "THE" << false << false << false << "first" << false << "The last"
                              << ""
                              << "";
    QTest::newRow("match case") << "the" << true << false << false << "first" << false
                                << "the sample"
                                << ""
                                << "";
    // Without whole-word matching, "word" matches the start of "words". With it, the same search
    // from the same caret finds nothing and reports NotFound without asking to wrap.
    QTest::newRow("inside a longer word")
        << "word" << false << false << false << "The first" << false << "words of"
        << ""
        << "";
    QTest::newRow("whole word only")
        << "word" << false << true << false << "The first" << false << ""
        << ""
        << "NotFound";
    // Searching forward from "Pears" reaches the end and asks ContinueFromStart. A yes wraps round
    // and finds "Apples"; a no leaves nothing selected.
    QTest::newRow("wrap down, yes")
        << "Apples" << false << false << false << "Pears" << true << "Apples"
        << "ContinueFromStart"
        << "";
    QTest::newRow("wrap down, no") << "Apples" << false << false << false << "Pears" << false << ""
                                   << "ContinueFromStart"
                                   << "";
    // The upward twin: from "Apples" back to the start, then ContinueFromEnd is asked and "Pears"
    // is found after wrapping.
    QTest::newRow("wrap up, yes") << "Pears" << false << false << true << "Apples" << true
                                  << "Pears"
                                  << "ContinueFromEnd"
                                  << "";
    // The wrap is accepted, yet "zebra" is nowhere, so the question is followed by NotFound.
    QTest::newRow("absent after wrapping")
        << "zebra" << false << false << false << "Pears" << true << ""
        << "ContinueFromStart"
        << "NotFound";
}

void TestFindReplace::findNext() {
    QFETCH(QString, text);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeWords);
    QFETCH(bool, backward);
    QFETCH(QString, caretAt);
    QFETCH(bool, answer);
    QFETCH(QString, expectedAt);
    QFETCH(QString, asked);
    QFETCH(QString, told);
    EditorSample sample;
    QVERIFY(sample.started());
    ScriptedPrompter& prompter = sample.fixture().prompter;
    QVERIFY(sample.placeCaretAt(caretAt));
    const int caret = sample.editor().textCursor().position();
    // Saved before the search so the last check can show that finding changed nothing in the
    // document.
    const QByteArray before = sample.stream();
    // Each row queues its answer even when no question is expected; the asked column checks
    // whether one was put.
    prompter.answers.enqueue(answer);
    // The handler fills the dialog, presses Find Next once and closes it, so the result is
    // whatever that one Find Next left in the editor.
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        fill(dialog, {text, caseSensitive, wholeWords, backward});
        click(dialog, "btnFindNext");
        return int(QDialog::Rejected);
    });
    sample.action(Action::Find)->trigger();

    const QTextCursor selection = sample.editor().textCursor();
    // No match: no selection, and the caret still at its starting position.
    if (expectedAt.isEmpty()) {
        QVERIFY(!selection.hasSelection());
        QCOMPARE(selection.position(), caret);
    } else {
        // The match must start where expectedAt's first occurrence starts. The text is compared
        // ignoring case because the "any case" row finds "The" for "THE".
        QCOMPARE(selection.selectionStart(), startOf(sample, expectedAt));
        QCOMPARE(selection.selectedText().toLower(), text.toLower());
    }
    // Exactly one question with the translated text of the asked key, or none when the key is
    // empty.
    QCOMPARE(shownOf(prompter, "ask"),
             asked.isEmpty() ? QStringList() : QStringList{ReadTranslation(asked)});
    QCOMPARE(prompter.messageTexts(),
             told.isEmpty() ? QStringList() : QStringList{ReadTranslation(told)});
    QCOMPARE(sample.stream(), before);
}

// Find Next after one Find repeats that search from the last match, without a second dialog.
void TestFindReplace::findNextRepeatsTheLastSearch() {
    EditorSample sample;
    QVERIFY(sample.started());
    ScriptedPrompter& prompter = sample.fixture().prompter;
    // Read-only shows that searching works without editing rights.
    sample.editor().setReadOnly(true);  // searching needs no editing
    prompter.dialogs.enqueue([](QDialog& dialog) {
        fill(dialog, {QStringLiteral("paragraph")});
        click(dialog, "btnFindNext");
        return int(QDialog::Rejected);
    });
    sample.action(Action::Find)->trigger();
    QCOMPARE(sample.editor().textCursor().selectionStart(),
             startOf(sample, QStringLiteral("paragraph holds")));
    sample.action(Action::FindNext)->trigger();
    QCOMPARE(sample.editor().textCursor().selectionStart(),
             startOf(sample, QStringLiteral("paragraph follows")));
    // Only the first search opened a dialog; Find Next reused its settings.
    QCOMPARE(shownOf(prompter, "dialog").size(), 1);
}

void TestFindReplace::findStartsWithTheSelection() {
    EditorSample sample;
    QVERIFY(sample.started());
    QVERIFY(sample.select(QStringLiteral("more words")));
    QString offered;
    sample.fixture().prompter.dialogs.enqueue([&](QDialog& dialog) {
        // Read before anything is typed, so this is the text the dialog opened with.
        offered = dialog.findChild<QLineEdit*>(QStringLiteral("edFindWhat"))->text();
        return int(QDialog::Rejected);
    });
    sample.action(Action::Find)->trigger();
    QCOMPARE(offered, QStringLiteral("more words"));
}

// count is how many occurrences Replace All should replace, and told is the message key. NReplaced
// takes the count; 1Replaced and NotFound are read as they stand.
void TestFindReplace::replaceAll_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("told");

    QTest::newRow("several") << "paragraph"
                             << "section" << false << false << 3 << "NReplaced";
    QTest::newRow("in every table cell") << "cell"
                                         << "box" << false << false << 9 << "NReplaced";
    QTest::newRow("one") << "Apples"
                         << "Plums" << false << false << 1 << "1Replaced";
    QTest::newRow("match case") << "the"
                                << "a" << true << false << 1 << "1Replaced";
    // Replacing "words" with "words and words" gives 2 replacements, not more: text inserted by a
    // replacement is not searched again.
    QTest::newRow("replacement holds the text")
        << "words"
        << "words and words" << false << false << 2 << "NReplaced";
    // "word" never stands alone in the sample, so whole-word matching replaces nothing.
    QTest::newRow("whole word only") << "word"
                                     << "term" << false << true << 0 << "NotFound";
    QTest::newRow("absent") << "zebra"
                            << "horse" << false << false << 0 << "NotFound";
}

void TestFindReplace::replaceAll() {
    QFETCH(QString, text);
    QFETCH(QString, replacement);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeWords);
    QFETCH(int, count);
    QFETCH(QString, told);
    EditorSample sample;
    QVERIFY(sample.started());
    ScriptedPrompter& prompter = sample.fixture().prompter;
    // Both forms are saved: the stream for the undo check, the plain text for the length check.
    const QByteArray before = sample.stream();
    const QString plainBefore = sample.editor().toPlainText();
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        fill(dialog, {text, caseSensitive, wholeWords, false, replacement});
        click(dialog, "btnReplaceAll");
        return int(QDialog::Rejected);
    });
    sample.action(Action::Replace)->trigger();

    const QString plain = sample.editor().toPlainText();
    // Each replacement changes the length by the difference of the two texts. "paragraph" (9) to
    // "section" (7) three times is 3 × (7 − 9) = 6 characters shorter; "words" (5) to "words and
    // words" (15) twice is 20 longer.
    QCOMPARE(plain.size() - plainBefore.size(), count * (replacement.size() - text.size()));
    // The count-zero rows rely on their replacement being absent from the sample, so it appears
    // only if something was replaced.
    QCOMPARE(plain.contains(replacement), count > 0);
    // The NReplaced text has a slot for the count, filled here, for example with 3 in the
    // "several" row.
    const QString message = told == QLatin1String("NReplaced")
                                ? FormatTranslation(ReadTranslation(told), {QString::number(count)})
                                : ReadTranslation(told);
    QCOMPARE(prompter.messageTexts(), QStringList{message});
    // Nothing replaced means nothing to undo, and the document must be as it was.
    if (count == 0) {
        QCOMPARE(sample.stream(), before);
        return;
    }
    // One undo restoring the stream shows that Replace All is a single undo step, however many
    // occurrences it replaced.
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

// Replace in steps. The first press only finds; the second replaces what was found and moves on to
// the next occurrence.
void TestFindReplace::replaceReplacesTheFoundOccurrence() {
    EditorSample sample;
    QVERIFY(sample.started());
    ScriptedPrompter& prompter = sample.fixture().prompter;
    const QByteArray before = sample.stream();
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        fill(dialog, {QStringLiteral("words"), false, false, false, QStringLiteral("terms")});
        click(dialog, "btnReplace");  // finds the first occurrence
        click(dialog, "btnReplace");  // replaces it and finds the next
        return int(QDialog::Rejected);
    });
    sample.action(Action::Replace)->trigger();
    // The first "words" in the sample stands in "several words of", which now reads "several terms
    // of".
    QVERIFY(sample.editor().toPlainText().contains(QStringLiteral("several terms of")));
    // After replacing, the next occurrence is selected: the one in "words.".
    QCOMPARE(sample.editor().textCursor().selectionStart(),
             startOf(sample, QStringLiteral("words.")));
    QVERIFY(prompter.messageTexts().isEmpty());
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

// command holds an Action stored as an int; selected is the text selected before the dialog opens,
// empty for none.
void TestFindReplace::dialogOpensTypingIntoFindWhat_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("selected");  // in the document when the dialog opens
    QTest::newRow("find") << int(Action::Find) << "several";
    QTest::newRow("find, nothing selected") << int(Action::Find) << "";
    QTest::newRow("replace") << int(Action::Replace) << "several";
}

// The caret stands in "Find what" with its text selected: what is typed replaces it.
void TestFindReplace::dialogOpensTypingIntoFindWhat() {
    QFETCH(int, command);
    QFETCH(QString, selected);
    EditorSample sample;
    QVERIFY(sample.started());
    if (!selected.isEmpty())
        QVERIFY(sample.select(selected));
    QString focused;
    QString typedOver;
    sample.fixture().prompter.dialogs.enqueue([&](QDialog& dialog) {
        // Shown and activated here so that the application's focus widget belongs to this dialog.
        dialog.show();
        dialog.activateWindow();
        // If the window never becomes active, the handler gives up and focused stays empty, so the
        // comparison below fails instead of the test hanging.
        if (!QTest::qWaitFor([&dialog] { return dialog.isActiveWindow(); }))
            return int(QDialog::Rejected);
        QWidget* focus = QApplication::focusWidget();
        focused = focus ? focus->objectName() : QString();
        // Typed into whatever has focus. With the field's text selected, the typing replaces it,
        // giving exactly "typed" whether or not the document had a selection.
        QTest::keyClicks(focus, QStringLiteral("typed"));
        auto* findWhat = dialog.findChild<QLineEdit*>(QStringLiteral("edFindWhat"));
        typedOver = findWhat->text();
        return int(QDialog::Rejected);
    });
    // Converted back from the int stored in the data column.
    sample.action(Action(command))->trigger();
    QCOMPARE(focused, QStringLiteral("edFindWhat"));
    QCOMPARE(typedOver, QStringLiteral("typed"));
}

// QTEST_MAIN runs each private slot as a test. The moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
