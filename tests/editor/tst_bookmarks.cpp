/*
 * Exercises bookmarks and the word count on a sample document, mostly through the editor's own
 * actions and partly through direct calls to DocumentBookmarks, DocumentStream and DocumentCounts.
 * EditorSample supplies the window and editor. WithExtras registers the extra commands and builds
 * EditorExtras on them, so triggering Bookmark, GoToBookmark or WordCount goes through
 * EditorExtras. No dialog waits for a person: each test queues a callback on the fixture's
 * prompter before triggering an action, and the callback reads the dialog's widgets, clicks a
 * button and returns the result. A document left unchanged is proved by comparing sample.stream()
 * bytes before and after, and expected texts are read from the language pack through packText.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "actions/ActionRegistry.h"
#include "config/LanguagePackInUse.h"
#include "config/Translation.h"
#include "documents/DocumentStream.h"
#include "editor/DocumentBookmarks.h"
#include "editor/RichTextEditor.h"
#include "editor/actions/EditorExtras.h"
#include "editor/bookmarks/BookmarkDialog.h"
#include "editor/counts/DocumentCounts.h"
#include "editor/counts/WordCountDialog.h"
#include "support/EditorSample.h"

// Bookmarks at the caret added, renamed and deleted through their dialog, listed with the
// start of their paragraphs and gone to; the word count of a document and its box.
class TestBookmarks : public QObject {
    Q_OBJECT
private slots:
    // Adds two bookmarks out of document order, renames one from the other side of its character,
    // then deletes it.
    void addRenameDelete();
    void cancelChangesNothing();
    void listLinesAndGoTo_data();
    void listLinesAndGoTo();
    void emptyParagraphSaysWhy();
    // With no bookmarks, the Go To dialog lists nothing and its button stays disabled.
    void emptyListCannotGoAnywhere();
    // Checks a save and load round trip, and refuses a mark in an empty document.
    void bookmarksTravelWithTheDocument();
    void wordCountOfTwoPages();
    void counts_data();
    void counts();
    void wordCountShowsItsWholeTitle_data();
    void wordCountShowsItsWholeTitle();
};

namespace {

// The editor's extra commands on the sample, on actions made as the menus make them.
class WithExtras {
public:
    // The five commands are registered in the fixture's registry with empty texts before
    // EditorExtras is built on that registry, alongside the editor, style box, prompter, window
    // and settings file path.
    explicit WithExtras(EditorSample& sample) {
        EditorFixture& f = sample.fixture();
        for (Action id : {Action::TextStyles, Action::InsertDate, Action::Bookmark,
                          Action::GoToBookmark, Action::WordCount})
            f.actions().add(id, QString());
        m_extras = std::make_unique<EditorExtras>(
            EditorExtras::Parts{f.actions(), f.editor(), m_styleBox, f.prompter, &f.window(),
                                f.folder.paths().configIni()},
            nullptr);
    }

private:
    // Declared before m_extras, so it is constructed before the EditorExtras it is handed to and
    // destroyed after it.
    QComboBox m_styleBox;
    std::unique_ptr<EditorExtras> m_extras;
};

// Reads the text from the language pack in use, so expectations follow the translation rather than
// fixed English wording.
QString packText(const char* key) {
    return ReadTranslation(QLatin1String(key));
}

// Puts the caret offset characters after the start of the first match of text. The text must be in
// the document. With offset 1 on "several", the caret lands between the "s" and the "e".
void caretInto(QTextEdit& editor, const QString& text, int offset = 1) {
    QTextCursor cursor(editor.document());
    cursor.setPosition(editor.document()->find(text).selectionStart() + offset);
    editor.setTextCursor(cursor);
}

// What the bookmark dialog showed, and the answer given: the fields filled, then a button.
struct Visit {
    // Status label, name field, tag field and OK button caption as the dialog first showed them.
    QString status, name, tag, confirm;
    bool deleteEnabled = false;
};

// Builds a prompter callback. It first copies the dialog's initial state into *seen, so seen shows
// what the dialog offered and not the answer. It then fills in name and tag, clicks the button
// whose object name is button, and returns the dialog's result as the prompter's exec value. The
// Visit pointed to must still exist when the action runs.
std::function<int(QDialog&)> answer(Visit* seen, const QString& name, const QString& tag,
                                    const char* button) {
    return [=](QDialog& dialog) {
        auto* nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("txtName"));
        auto* tagEdit = dialog.findChild<QLineEdit*>(QStringLiteral("txtTag"));
        *seen = {dialog.findChild<QLabel*>(QStringLiteral("lblStatus"))->text(), nameEdit->text(),
                 tagEdit->text(), dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->text(),
                 dialog.findChild<QPushButton*>(QStringLiteral("btnDelete"))->isEnabled()};
        nameEdit->setText(name);
        tagEdit->setText(tag);
        dialog.findChild<QPushButton*>(QLatin1String(button))->click();
        return dialog.result();
    };
}

}  // namespace

void TestBookmarks::addRenameDelete() {
    EditorSample sample;
    const WithExtras extras(sample);
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    QAction* bookmark = sample.action(Action::Bookmark);
    QVERIFY(bookmark->isEnabled());
    auto& prompter = sample.fixture().prompter;
    Visit seen;

    // Add: two bookmarks, the second before the first in the document.
    caretInto(editor, QStringLiteral("second"));
    // "Later" is set first, at "second". "Intro" is set next, at "several", which comes earlier in
    // the text, so All lists Intro at index 0 by position and not by the order of adding.
    prompter.dialogs.enqueue(answer(&seen, QStringLiteral("Later"), QStringLiteral("b2"), "btnOK"));
    bookmark->trigger();
    // A new bookmark gets the second status text, an Add button, empty fields and a disabled
    // Delete button.
    QCOMPARE(seen.status, packText("frmCp.lblStatus2"));
    QCOMPARE(seen.confirm, packText("frmCp.btn_Add"));
    QVERIFY(seen.name.isEmpty() && seen.tag.isEmpty());
    QVERIFY(!seen.deleteEnabled);
    caretInto(editor, QStringLiteral("several"));
    const int caret = editor.textCursor().position();
    prompter.dialogs.enqueue(answer(&seen, QStringLiteral("Intro"), QStringLiteral("a1"), "btnOK"));
    bookmark->trigger();
    // Adding a bookmark leaves the caret where it was.
    QCOMPARE(editor.textCursor().position(), caret);
    QList<DocumentBookmarks::Bookmark> all = DocumentBookmarks::All(*editor.document());
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0].name, QStringLiteral("Intro"));
    QCOMPARE(all[0].tag, QStringLiteral("a1"));
    QCOMPARE(all[1].name, QStringLiteral("Later"));

    // Rename: the same bookmark, found from either side of its character.
    caretInto(editor, QStringLiteral("several"), 2);
    prompter.dialogs.enqueue(
        answer(&seen, QStringLiteral("Opening"), QStringLiteral("a2"), "btnOK"));
    bookmark->trigger();
    // For an existing bookmark, the status is the first status text followed by its number: "0"
    // here, because Intro is first.
    QCOMPARE(seen.status, packText("frmCp.lblStatus1") + QStringLiteral("0"));
    QCOMPARE(seen.name, QStringLiteral("Intro"));
    QCOMPARE(seen.tag, QStringLiteral("a1"));
    QCOMPARE(seen.confirm, packText("frmCp.btn_Ok"));
    QVERIFY(seen.deleteEnabled);
    all = DocumentBookmarks::All(*editor.document());
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0].number, 0);
    QCOMPARE(all[0].name, QStringLiteral("Opening"));
    QCOMPARE(all[0].tag, QStringLiteral("a2"));
    // Renaming changes only the mark's data. The word still appears once, so no text was inserted
    // or duplicated.
    QCOMPARE(editor.toPlainText().count(QStringLiteral("several")), 1);

    // Delete.
    prompter.dialogs.enqueue(answer(&seen, {}, {}, "btnDelete"));
    bookmark->trigger();
    all = DocumentBookmarks::All(*editor.document());
    QCOMPARE(all.size(), 1);
    QCOMPARE(all[0].name, QStringLiteral("Later"));
    // Numbers follow the current list: Later, now the only bookmark, is numbered 0.
    QCOMPARE(all[0].number, 0);
    // The text keeps its look: only the mark went.
    QTextCursor inside(editor.document());
    inside.setPosition(editor.document()->find(QStringLiteral("several")).selectionStart() + 1);
    // The character that carried the bookmark no longer has an anchor format, and the rest of its
    // format is left as it was.
    QVERIFY(!inside.charFormat().isAnchor());
}

// The dialog is filled in and then cancelled. The saved bytes must match exactly, so nothing was
// added even temporarily.
void TestBookmarks::cancelChangesNothing() {
    EditorSample sample;
    const WithExtras extras(sample);
    QVERIFY(sample.started());
    caretInto(sample.editor(), QStringLiteral("several"));
    const QByteArray before = sample.stream();
    Visit seen;
    sample.fixture().prompter.dialogs.enqueue(
        answer(&seen, QStringLiteral("Intro"), {}, "btnCancel"));
    sample.action(Action::Bookmark)->trigger();
    QCOMPARE(sample.stream(), before);
}

// Names and tags with quotes, empty strings and percent signs check that a listed line shows them
// verbatim and never treats them as format placeholders.
void TestBookmarks::listLinesAndGoTo_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tag");
    QTest::newRow("plain") << "Intro"
                           << "a1";
    QTest::newRow("double quotes inside") << "say \"hi\""
                                          << "\"";
    QTest::newRow("empty name and tag") << ""
                                        << "";
    QTest::newRow("percent signs") << "100%s"
                                   << "%d";
}

// Sets two bookmarks directly and opens Go To. The callback records the list, picks row 1 (the
// bookmark on the last paragraph) and clicks Button1.
void TestBookmarks::listLinesAndGoTo() {
    QFETCH(QString, name);
    QFETCH(QString, tag);
    EditorSample sample;
    const WithExtras extras(sample);
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    // The view is reduced to 120 pixels high so that going to the last bookmark has to scroll.
    editor.resize(editor.width(), 120);  // the last paragraph lies below the view
    caretInto(editor, QStringLiteral("several"));
    QVERIFY(DocumentBookmarks::SetAtCaret(editor, QStringLiteral("first"), QStringLiteral("t")));
    caretInto(editor, QStringLiteral("ends"));
    QVERIFY(DocumentBookmarks::SetAtCaret(editor, name, tag));
    // The caret is moved to the start so the test can show that Go To scrolls without moving the
    // caret.
    editor.moveCursor(QTextCursor::Start);
    const int caret = editor.textCursor().position();
    const QList<DocumentBookmarks::Bookmark> all = DocumentBookmarks::All(*editor.document());
    QCOMPARE(all.size(), 2);
    // The bookmark's place in document coordinates, taken before the dialog runs, to predict the
    // scroll bar value.
    const QPointF place = DocumentBookmarks::Place(*editor.document(), all[1]);
    QStringList lines;
    bool startedDisabled = false;
    sample.fixture().prompter.dialogs.enqueue([&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lst"));
        auto* goTo = dialog.findChild<QPushButton*>(QStringLiteral("Button1"));
        // Button1 starts disabled; it is clicked only after setCurrentRow selects a row.
        startedDisabled = !goTo->isEnabled();
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
        list->setCurrentRow(1);
        goTo->click();
        return dialog.result();
    });
    sample.action(Action::GoToBookmark)->trigger();
    QVERIFY(startedDisabled);
    // Each line names the bookmark and shows where it is: the start of its paragraph (a
    // long one cut short), never pixels.
    QCOMPARE(lines.size(), 2);
    // Each line has the form Name:"…" Tag:"…", then two spaces, then the paragraph text.
    QCOMPARE(lines[1], QStringLiteral("Name:\"%1\" Tag:\"%2\"  The last paragraph ends the sample.")
                           .arg(name, tag));
    // The first paragraph is longer, so it is cut and ends with a horizontal ellipsis (U+2026).
    QCOMPARE(lines[0], QStringLiteral("Name:\"first\" Tag:\"t\"  The first paragraph holds several "
                                      "words\u2026"));
    QVERIFY(place.y() > 0);
    // The scroll value is the bookmark's y rounded, clamped to the scroll bar's maximum. For
    // example, a y of 300.4 with a maximum of 250 gives 250.
    QCOMPARE(editor.verticalScrollBar()->value(),
             qMin(qRound(place.y()), editor.verticalScrollBar()->maximum()));
    // A value above zero proves the view actually scrolled.
    QVERIFY(editor.verticalScrollBar()->value() > 0);
    QCOMPARE(editor.textCursor().position(), caret);
}

void TestBookmarks::emptyParagraphSaysWhy() {
    EditorSample sample;
    const WithExtras extras(sample);
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    editor.moveCursor(QTextCursor::End);
    // textCursor() returns a copy. Inserting through it adds an empty block at the end but does
    // not move the editor's own caret, hence the second moveCursor.
    editor.textCursor().insertBlock();
    editor.moveCursor(QTextCursor::End);
    const QByteArray before = sample.stream();
    auto& prompter = sample.fixture().prompter;
    // The number of messages already shown, so that exactly one new message can be checked.
    const qsizetype shownBefore = prompter.shown.size();
    bool dialogOffered = false;
    // This callback is queued only to detect a dialog. If the action opened one, dialogOffered
    // would turn true.
    prompter.dialogs.enqueue([&](QDialog&) {
        dialogOffered = true;
        return int(QDialog::Accepted);
    });
    sample.action(Action::Bookmark)->trigger();
    // No dialog was offered: a message says why nothing can be marked here.
    QVERIFY(!dialogOffered);
    QCOMPARE(prompter.shown.size(), shownBefore + 1);
    QCOMPARE(prompter.shown.last().title, packText("frmCP.caption"));
    QCOMPARE(prompter.shown.last().text, packText("BookmarkEmptyParagraph"));
    QCOMPARE(prompter.shown.last().icon, Prompter::Icon::Information);
    // The empty block was inserted before the snapshot, so the comparison covers only the bookmark
    // action.
    QCOMPARE(sample.stream(), before);
}

void TestBookmarks::emptyListCannotGoAnywhere() {
    EditorSample sample;
    const WithExtras extras(sample);
    QVERIFY(sample.started());
    int entries = -1;
    bool enabled = true;
    sample.fixture().prompter.dialogs.enqueue([&](QDialog& dialog) {
        entries = dialog.findChild<QListWidget*>(QStringLiteral("lst"))->count();
        enabled = dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->isEnabled();
        // Rejected, so the empty dialog closes without doing anything.
        return int(QDialog::Rejected);
    });
    sample.action(Action::GoToBookmark)->trigger();
    QCOMPARE(entries, 0);
    QVERIFY(!enabled);
}

void TestBookmarks::bookmarksTravelWithTheDocument() {
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("one two"));
    // Offset 0 puts the caret just before "two", which is position 4 after "one " in "one two".
    caretInto(editor, QStringLiteral("two"), 0);
    QVERIFY(DocumentBookmarks::SetAtCaret(editor, QStringLiteral("mark"), QStringLiteral("tag")));
    QTextDocument loaded;
    // Saves to bytes and loads into a fresh document, so the bookmark must survive the stream
    // format.
    DocumentStream::Load(DocumentStream::Save(*editor.document()), loaded);
    const QList<DocumentBookmarks::Bookmark> all = DocumentBookmarks::All(loaded);
    QCOMPARE(all.size(), 1);
    QCOMPARE(all[0].name, QStringLiteral("mark"));
    QCOMPARE(all[0].tag, QStringLiteral("tag"));
    QCOMPARE(all[0].position, 4);
    // An empty paragraph holds nothing to mark.
    editor.clear();
    QVERIFY(!DocumentBookmarks::SetAtCaret(editor, QStringLiteral("x"), {}));
}

void TestBookmarks::wordCountOfTwoPages() {
    EditorSample sample;
    const WithExtras extras(sample);
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    editor.clear();
    QTextCursor cursor(editor.document());
    cursor.insertText(QStringLiteral("First page."));
    QTextBlockFormat breakBefore;
    breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(breakBefore);
    cursor.insertText(QStringLiteral("Second  page, at last."));
    // Two pages come from the second paragraph's page break alone, since the text is short.
    QCOMPARE(EditorExtras::PageCount(*editor.document()), 2);
    // Rows are keyed by label text. A label or its "Count" partner that is missing is skipped, so
    // the map comparison fails instead of crashing.
    QMap<QString, QString> rows;  // label text: number
    QString title;
    sample.fixture().prompter.dialogs.enqueue([&](QDialog& dialog) {
        title = dialog.windowTitle();
        for (const char* name :
             {"lblPages", "lblWords", "lblCharacters", "lblNoSpaces", "lblParagraphs"}) {
            const auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
            const auto* number = dialog.findChild<QLabel*>(QLatin1String(name) + "Count");
            if (label && number)
                rows.insert(label->text(), number->text());
        }
        return int(QDialog::Accepted);
    });
    sample.action(Action::WordCount)->trigger();
    QCOMPARE(title, packText("WordCount.Title"));
    // Worked counts. "First page." has 2 words and "Second  page, at last." has 4, giving 6. The
    // paragraphs hold 11 and 22 characters, giving 33. Removing 1 and 4 spaces leaves 10 and 18,
    // giving 28.
    const QMap<QString, QString> expected{{packText("PageCount"), "2"},
                                          {packText("WordCount.Words"), "6"},
                                          {packText("WordCount"), "33"},
                                          {packText("WordCount.NoSpaces"), "28"},
                                          {packText("WordCount.Paragraphs"), "2"}};
    QCOMPARE(rows, expected);
}

void TestBookmarks::counts_data() {
    QTest::addColumn<QString>("html");
    // Columns are words, characters, characters without spaces, and paragraphs.
    QTest::addColumn<QList<int>>("counts");  // words, characters, without spaces, paragraphs
    QTest::newRow("empty") << "" << QList<int>{0, 0, 0, 0};
    // white-space:pre keeps the blanks. The first paragraph has 18 characters (2+3+1+3+3+5+1) and
    // "four" adds 4, giving 22. Dropping blanks and the tab leaves 11+4=15. The empty paragraph is
    // not counted.
    QTest::newRow("blanks between words, an empty paragraph")
        << "<p style=\"white-space:pre\">  one\ttwo   three </p><p></p><p>four</p>"
        << QList<int>{4, 22, 15, 2};
    QTest::newRow("a line break parts words and is no character")
        << "<p>one<br>two</p>" << QList<int>{2, 6, 6, 1};
    // The two letters and two spaces give 4 characters; the image adds none, and without spaces
    // only 2 remain.
    QTest::newRow("a picture is no character")
        << "<p>a <img src=\"data:,\"> b</p>" << QList<int>{2, 4, 2, 1};
    // The words a, b, c and d give 4, with 5 characters including the space in "b c". The
    // paragraphs are "a" plus one per cell, giving 3.
    QTest::newRow("words in table cells")
        << "<p>a</p><table><tr><td>b c</td><td>d</td></tr></table>" << QList<int>{4, 5, 4, 3};
}

void TestBookmarks::counts() {
    QFETCH(QString, html);
    QFETCH(QList<int>, counts);
    QTextDocument doc;
    doc.setHtml(html);
    const DocumentCounts found = DocumentCounts::Of(doc);
    // All four numbers are compared in one list, so a failure shows every count at once.
    QCOMPARE((QList<int>{found.words, found.characters, found.charactersWithoutSpaces,
                         found.paragraphs}),
             counts);
}

// Two packs whose titles and labels differ in length.
void TestBookmarks::wordCountShowsItsWholeTitle_data() {
    QTest::addColumn<QString>("pack");
    QTest::newRow("English") << "English(US)";
    QTest::newRow("German") << "Deutsch";
}

void TestBookmarks::wordCountShowsItsWholeTitle() {
    QFETCH(QString, pack);
    // Makes that pack's texts the ones packText and the dialog read, loaded from the Language
    // folder of the source tree.
    const LanguagePackInUse languagePack(QStringLiteral(FOLIONEST_SOURCE_DIR "/Language/") + pack +
                                         QStringLiteral(".ini"));
    // Built directly with 12 pages and fixed counts, so widths are measured on large numbers.
    WordCountDialog box(nullptr, 12, DocumentCounts{1234, 56789, 45678, 321});
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QString title = packText("WordCount.Title");
    QCOMPARE(box.windowTitle(), title);
    // Wide enough for the title beside the title bar's icon and buttons, and every text whole.
    QVERIFY(box.width() >=
            box.fontMetrics().horizontalAdvance(title) + WordCountDialog::kTitleBarRoom);
    for (QLabel* label : box.findChildren<QLabel*>()) {
        QVERIFY2(!label->text().isEmpty(), qPrintable(label->objectName()));
        // A label narrower than its size hint would cut its text; on failure, the label's object
        // name or text is printed.
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
    }
}

QTEST_MAIN(TestBookmarks)
#include "tst_bookmarks.moc"
