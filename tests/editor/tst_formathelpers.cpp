/*
 * Exercises the editor's formatting helpers, either directly on a RichTextEditor or through the
 * main window's toolbars on a WindowEditorSample. Covered are the format brush, the raise and
 * lower toggles, the style, face and size boxes, dropped and followed links, and date insertion.
 * Window tests find toolbar widgets by object name with part<T>(), select text or place the caret
 * with the small helpers, then compare the character format under the text, the toggles' checked
 * state and the document's stream. Many tests save the stream first, to show that refused input,
 * read-only text or mere caret movement leaves the document as it was.
 */
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include "app/EditorToolBars.h"
#include "app/MainWindow.h"
#include "config/LanguagePackInUse.h"
#include "config/Translation.h"
#include "editor/DocumentTextStyles.h"
#include "editor/EditorStyleTable.h"
#include "editor/FormatBrush.h"
#include "editor/LinkFollower.h"
#include "editor/RichTextEditor.h"
#include "support/ScriptedPrompter.h"
#include "support/WindowEditorSample.h"

// The editor's own formatting helpers around the text styles: the format brush, the shift
// toggles, the toolbar following the caret, the font boxes, links dropped and followed, the
// date.
class TestFormatHelpers : public QObject {
    Q_OBJECT
private slots:
    void brushAppliesTheStylePickedUp_data();
    void brushAppliesTheStylePickedUp();
    void brushWithoutSelectionDoesNothing();
    void shiftTogglesOnlyRaiseOrLower_data();
    void shiftTogglesOnlyRaiseOrLower();
    void readOnlyTextKeepsItsFormat();
    void documentFontIsTheNormalStyles_data();
    void documentFontIsTheNormalStyles();
    void toolbarFollowsTheCaret();
    void fontNameTypedInAnyCase();
    void unknownFontNameBeepsWithoutChange();
    void fontSize_data();
    void fontSize();
    void droppedUrlBecomesALinkWithoutLineBreaks();
    void followingALink_data();
    void followingALink();
    void dateInShortSystemFormat();
};

namespace {

// QTextCursor::charFormat gives the format of the character before the cursor. Placing the cursor
// one past the start of the first occurrence therefore reads the text's own first character.
QTextCharFormat formatOf(QTextEdit& editor, const QString& text) {
    QTextCursor found = editor.document()->find(text);
    QTextCursor inside(editor.document());
    inside.setPosition(found.selectionStart() + 1);
    return inside.charFormat();
}

// Selects the first occurrence; whatever watches the editor's cursor sees it as the user's
// selection.
void select(QTextEdit& editor, const QString& text) {
    editor.setTextCursor(editor.document()->find(text));
}

// Places the caret one character into the first occurrence, with no selection, so what the caret
// shows is the text's own format and not the preceding character's.
void placeCaretIn(QTextEdit& editor, const QString& text) {
    QTextCursor cursor(editor.document());
    cursor.setPosition(editor.document()->find(text).selectionStart() + 1);
    editor.setTextCursor(cursor);
}

// Two properties that are easy to check and that the shift toggles must leave as they are.
QTextCharFormat boldRed() {
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setForeground(Qt::red);
    return format;
}

// Finds a window widget by object name. A missing one stops the whole run with qFatal, so no test
// goes on with a null pointer.
template <typename T>
T* part(WindowEditorSample& sample, const char* name) {
    T* found = sample.fixture().window().findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

}  // namespace

// control is whether Control is held when the brush is first used.
void TestFormatHelpers::brushAppliesTheStylePickedUp_data() {
    QTest::addColumn<bool>("control");
    QTest::newRow("without Control: once") << false;
    QTest::newRow("with Control: stays loaded") << true;
}

void TestFormatHelpers::brushAppliesTheStylePickedUp() {
    QFETCH(bool, control);
    RichTextEditor editor;
    editor.setPlainText(QStringLiteral("alpha beta gamma delta"));
    QTextCursor alpha = editor.document()->find(QStringLiteral("alpha"));
    alpha.mergeCharFormat(boldRed());
    // Captured by reference, so the brush sees the change made further down.
    bool controlDown = control;
    FormatBrush brush(editor, [&controlDown] { return controlDown; });
    select(editor, QStringLiteral("alpha"));
    // Loading picks up the selection's format. While the brush is loaded, the viewport cursor is
    // no longer the I-beam.
    QVERIFY(brush.load());
    QVERIFY(editor.viewport()->cursor().shape() != Qt::IBeamCursor);

    // Selecting beta is the brush's first use, and beta gets alpha's bold red. With Control down
    // the brush stays loaded; without it, one use unloads it.
    select(editor, QStringLiteral("beta"));
    QCOMPARE(formatOf(editor, QStringLiteral("beta")).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatOf(editor, QStringLiteral("beta")).foreground().color(), QColor(Qt::red));
    QCOMPARE(brush.loaded(), control);
    // A further selection: brushed only while the brush stayed loaded; Control is let go now.
    controlDown = false;
    select(editor, QStringLiteral("gamma"));
    // Gamma turns bold only in the Control row, where the brush was still loaded. In both rows the
    // brush ends up unloaded and the I-beam comes back.
    QCOMPARE(formatOf(editor, QStringLiteral("gamma")).fontWeight() == QFont::Bold, control);
    QVERIFY(!brush.loaded());
    QCOMPARE(editor.viewport()->cursor().shape(), Qt::IBeamCursor);
    select(editor, QStringLiteral("delta"));
    // Once unloaded, the brush leaves further selections alone.
    QVERIFY(formatOf(editor, QStringLiteral("delta")).fontWeight() != QFont::Bold);
}

// A caret without a selection gives the brush nothing to load: the button stays unchecked and the
// cursor shape is unchanged.
void TestFormatHelpers::brushWithoutSelectionDoesNothing() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    auto* button = part<QToolButton>(sample, "btnBrush");
    placeCaretIn(sample.editor(), QStringLiteral("several"));
    const Qt::CursorShape before = sample.editor().viewport()->cursor().shape();
    button->click();
    QVERIFY(!button->isChecked());
    QCOMPARE(sample.editor().viewport()->cursor().shape(), before);
    // With a selection the button shows the brush loaded until it was used.
    select(sample.editor(), QStringLiteral("several"));
    button->click();
    QVERIFY(button->isChecked());
    select(sample.editor(), QStringLiteral("words"));
    // The button is unchecked again once the brush has been used on a selection.
    QVERIFY(!button->isChecked());
}

// Each row names the toggle to press, the opposite toggle, and the vertical alignment the press
// should give.
void TestFormatHelpers::shiftTogglesOnlyRaiseOrLower_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("shift");
    QTest::newRow("superscript") << "btnUpSp"
                                 << "btnDownSP" << int(QTextCharFormat::AlignSuperScript);
    QTest::newRow("subscript") << "btnDownSP"
                               << "btnUpSp" << int(QTextCharFormat::AlignSubScript);
}

void TestFormatHelpers::shiftTogglesOnlyRaiseOrLower() {
    QFETCH(QString, button);
    QFETCH(QString, other);
    QFETCH(int, shift);
    WindowEditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    // A 20 point bold red look, so a toggle that reset the whole format would show in the size,
    // weight or colour.
    QTextCharFormat big = boldRed();
    big.setFontPointSize(20);
    editor.document()->find(QStringLiteral("several")).mergeCharFormat(big);
    select(editor, QStringLiteral("several"));
    auto* toggle = part<QToolButton>(sample, qPrintable(button));
    QVERIFY(toggle->isEnabled());
    toggle->click();
    QVERIFY(toggle->isChecked());
    // Raised or lowered, and nothing else: size setting, colour and weight stay.
    const auto keepsItsLook = [&](int expected) {
        const QTextCharFormat format = formatOf(editor, QStringLiteral("several"));
        QCOMPARE(int(format.verticalAlignment()), expected);
        QCOMPARE(format.fontPointSize(), 20.0);
        QCOMPARE(format.fontWeight(), int(QFont::Bold));
        QCOMPARE(format.foreground().color(), QColor(Qt::red));
    };
    keepsItsLook(shift);
    if (QTest::currentTestFailed())
        return;
    // With the caret inside the shifted text, the pressed toggle shows checked and the opposite
    // one does not.
    placeCaretIn(editor, QStringLiteral("several"));
    QVERIFY(toggle->isChecked());
    QVERIFY(!part<QToolButton>(sample, qPrintable(other))->isChecked());
    // Released: back on the line, the look still its own.
    select(editor, QStringLiteral("several"));
    // Pressing again on the selection releases it back to AlignNormal.
    toggle->click();
    QVERIFY(!toggle->isChecked());
    keepsItsLook(QTextCharFormat::AlignNormal);
    if (QTest::currentTestFailed())
        return;
    // One undo step each.
    editor.document()->undo();
    keepsItsLook(shift);
}

// An empty config takes the defaults; the other row sets a different window font in the [Option]
// section.
void TestFormatHelpers::documentFontIsTheNormalStyles_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::newRow("the packs' window font") << QByteArray();
    QTest::newRow("another window font")
        << QByteArray("[Option]\nDFont=DejaVu Serif\nDFontSize=14\n");
}

void TestFormatHelpers::documentFontIsTheNormalStyles() {
    QFETCH(QByteArray, config);
    MainWindowFixture f({QStringLiteral("1:0:one")});
    QVERIFY(f.start(config));
    f.click(1);
    QTextEdit& editor = *f.editor();
    QVERIFY(!editor.isReadOnly());
    auto* styles = f.window().findChild<QComboBox*>(QStringLiteral("cbbstyle"));
    // The document's default font must match the normal style's font in family and point size,
    // whatever the window font is.
    const auto showsTheNormalStyle = [&] {
        const QFont font = editor.document()->defaultFont();
        QCOMPARE(font.family(), EditorStyleTable::DefaultFont().family());
        QCOMPARE(font.pointSizeF(), EditorStyleTable::DefaultFont().pointSizeF());
        // Text typed without a font of its own is in the normal style, and the list says so.
        editor.clear();
        // An empty character format means the typed text carries no font of its own.
        editor.setCurrentCharFormat(QTextCharFormat());
        QTest::keyClicks(&editor, QStringLiteral("typed"));
        QCOMPARE(DocumentTextStyles::AtCaret(editor), int(EditorStyleTable::Normal));
        // The style box's last entry stands for the normal style.
        QCOMPARE(styles->currentIndex(), styles->count() - 1);
    };
    showsTheNormalStyle();
    if (QTest::currentTestFailed())
        return;
    // Another window font later (a language switch) changes nothing in the document either.
    QFont windowFont = f.window().font();
    windowFont.setPointSize(11);
    f.window().setFont(windowFont);
    showsTheNormalStyle();
    if (QTest::currentTestFailed())
        return;
    // Where the face is missing, one of the same metrics shows it; the name stays.
    QVERIFY(QFont::substitutes(EditorStyleTable::DefaultFont().family())
                .contains(QStringLiteral("Liberation Sans"), Qt::CaseInsensitive));
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains(QStringLiteral("Arial")) &&
        installed.contains(QStringLiteral("Liberation Sans")))
        QCOMPARE(QFontInfo(editor.document()->defaultFont()).family(),
                 QStringLiteral("Liberation Sans"));
}

// On read-only text, the shift toggle, the brush and the style box each leave the stream
// untouched, and the toggle does not even stay checked.
void TestFormatHelpers::readOnlyTextKeepsItsFormat() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    select(editor, QStringLiteral("several"));
    editor.setReadOnly(true);
    const QByteArray before = sample.stream();
    auto* up = part<QToolButton>(sample, "btnUpSp");
    up->click();
    QVERIFY(!up->isChecked());
    QCOMPARE(sample.stream(), before);
    auto* brush = part<QToolButton>(sample, "btnBrush");
    brush->click();
    select(editor, QStringLiteral("words"));
    QCOMPARE(sample.stream(), before);
    auto* styles = part<QComboBox>(sample, "cbbstyle");
    // The signal is emitted directly, as if the user picked the last entry, so the box's handler
    // runs without the index changing.
    styles->activated(styles->count() - 1);
    QCOMPARE(sample.stream(), before);
}

// The toggles and boxes show the format under the caret, and moving the caret never writes to the
// document.
void TestFormatHelpers::toolbarFollowsTheCaret() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    editor.selectAll();
    // Normal everywhere first, so only "several" differs once it is up-shifted.
    DocumentTextStyles::Apply(editor, EditorStyleTable::Normal);
    select(editor, QStringLiteral("several"));
    DocumentTextStyles::Apply(editor, EditorStyleTable::UpShifted);
    auto* up = part<QToolButton>(sample, "btnUpSp");
    auto* down = part<QToolButton>(sample, "btnDownSP");
    auto* styles = part<QComboBox>(sample, "cbbstyle");
    auto* face = part<QComboBox>(sample, "cmbfont");
    auto* size = part<QComboBox>(sample, "cmbFontSize");
    const QByteArray styled = sample.stream();
    placeCaretIn(editor, QStringLiteral("several"));
    QVERIFY(up->isChecked());
    QVERIFY(!down->isChecked());
    // Arial and 9 are what the face and size boxes show inside the up-shifted text.
    QCOMPARE(face->currentText(), QStringLiteral("Arial"));
    QCOMPARE(size->currentText(), QStringLiteral("9"));
    // setCurrentIndex does not emit activated, so this changes the box only. Moving the caret into
    // "plain" must set it back to the last entry.
    styles->setCurrentIndex(0);
    placeCaretIn(editor, QStringLiteral("plain"));
    QVERIFY(!up->isChecked());
    QVERIFY(!down->isChecked());
    QCOMPARE(styles->currentIndex(), styles->count() - 1);
    // Following the caret changed nothing in the document.
    QCOMPARE(sample.stream(), styled);
}

void TestFormatHelpers::fontNameTypedInAnyCase() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    auto* face = part<QComboBox>(sample, "cmbfont");
    // A family whose name changes with the letter case, other than the sample's.
    QString family;
    // Takes a family that the box lists, that upper-casing changes, and that is not Arial. The
    // last one found wins; if there is none, the test is skipped.
    for (const QString& each : QFontDatabase::families())
        if (each.toUpper() != each && each != QLatin1String("Arial") && face->findText(each) >= 0)
            family = each;
    if (family.isEmpty())
        QSKIP("no installed font family with letters");
    select(sample.editor(), QStringLiteral("several"));
    const int entries = face->count();
    face->lineEdit()->selectAll();
    // The name is typed in upper case. After Enter, the box shows the family's own spelling and
    // the selection gets exactly that family.
    QTest::keyClicks(face->lineEdit(), family.toUpper());
    QTest::keyClick(face->lineEdit(), Qt::Key_Return);
    QCOMPARE(face->currentText(), family);
    QCOMPARE(formatOf(sample.editor(), QStringLiteral("several")).fontFamilies().toStringList(),
             QStringList{family});
    QCOMPARE(face->count(), entries);  // nothing typed is added
}

void TestFormatHelpers::unknownFontNameBeepsWithoutChange() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    auto* face = part<QComboBox>(sample, "cmbfont");
    auto* bars = sample.fixture().window().findChild<EditorToolBars*>();
    QVERIFY(bars);
    // An unknown face is refused with exactly one beeped signal, no change to the document and no
    // new box entry.
    QSignalSpy beeps(bars, &EditorToolBars::beeped);
    select(sample.editor(), QStringLiteral("several"));
    const QByteArray before = sample.stream();
    const int entries = face->count();
    face->lineEdit()->selectAll();
    QTest::keyClicks(face->lineEdit(), QStringLiteral("No Such Face Anywhere"));
    QTest::keyClick(face->lineEdit(), Qt::Key_Return);
    QCOMPARE(beeps.size(), 1);
    QCOMPARE(sample.stream(), before);
    QCOMPARE(face->count(), entries);
}

// applied is the point size the selection should get. 13 is accepted though not in the list;
// letters, units, fractions and zero are refused.
void TestFormatHelpers::fontSize_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<double>("applied");  // 0: a beep, no change
    QTest::newRow("13 by Enter, not in the list") << "13" << true << 13.0;
    QTest::newRow("13 by leaving the box") << "13" << false << 13.0;
    QTest::newRow("letters by leaving the box") << "ab" << false << 0.0;
    QTest::newRow("letters by Enter") << "12pt" << true << 0.0;
    QTest::newRow("a fraction") << "10.5" << true << 0.0;
    QTest::newRow("zero") << "0" << true << 0.0;
}

void TestFormatHelpers::fontSize() {
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(double, applied);
    WindowEditorSample sample;
    QVERIFY(sample.started());
    auto* size = part<QComboBox>(sample, "cmbFontSize");
    QSignalSpy beeps(sample.fixture().window().findChild<EditorToolBars*>(),
                     &EditorToolBars::beeped);
    select(sample.editor(), QStringLiteral("several"));
    const QByteArray before = sample.stream();
    const int entries = size->count();
    size->lineEdit()->selectAll();
    QTest::keyClicks(size->lineEdit(), typed);
    if (byEnter) {
        QTest::keyClick(size->lineEdit(), Qt::Key_Return);
    } else {
        // A FocusOut event sent straight to the line edit stands for leaving the box, without
        // moving real focus.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(size->lineEdit(), &leave);
    }
    // No typed size, accepted or not, is added to the list.
    QCOMPARE(size->count(), entries);
    if (applied == 0) {
        QCOMPARE(beeps.size(), 1);
        QCOMPARE(sample.stream(), before);
        return;
    }
    QCOMPARE(beeps.size(), 0);
    QCOMPARE(formatOf(sample.editor(), QStringLiteral("several")).fontPointSize(), applied);
    // Only the selection takes the size; "plain" keeps a different one.
    QVERIFY(formatOf(sample.editor(), QStringLiteral("plain")).fontPointSize() != applied);
}

void TestFormatHelpers::droppedUrlBecomesALinkWithoutLineBreaks() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    QMimeData data;
    // The path carries an encoded carriage return and line feed; the trailing CRLF ends the list
    // entry.
    data.setData(QStringLiteral("text/uri-list"), "https://example.org/long%0D%0Apath?q=1\r\n");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor.viewport(), &enter);
    // The drop only reaches the editor when the drag enter is accepted.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor.viewport(), &drop);
    const QTextCursor link = editor.document()->find(QStringLiteral("https://example.org/"));
    QVERIFY(!link.isNull());
    QTextCursor inside(editor.document());
    inside.setPosition(link.selectionStart() + 1);
    QVERIFY(inside.charFormat().isAnchor());
    // The link's target has the encoded line break removed from its path, and none of it shows in
    // the visible text either.
    QCOMPARE(inside.charFormat().anchorHref(), QStringLiteral("https://example.org/longpath?q=1"));
    QVERIFY(!editor.toPlainText().contains(QStringLiteral("%0D")));
}

void TestFormatHelpers::followingALink_data() {
    QTest::addColumn<bool>("opens");
    QTest::newRow("opened") << true;
    QTest::newRow("cannot be opened") << false;
}

void TestFormatHelpers::followingALink() {
    QFETCH(bool, opens);
    // The English pack supplies the warning's expected English text and the translated title
    // compared below.
    const LanguagePackInUse english(
        QStringLiteral(FOLIONEST_SOURCE_DIR "/Language/English(US).ini"));
    RichTextEditor editor;
    editor.resize(400, 200);
    editor.setPlainText(QStringLiteral("Some words hold a link here."));
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("nowhere:target"));
    editor.document()->find(QStringLiteral("link")).mergeCharFormat(link);
    editor.show();
    // Clicks need an exposed window with laid-out text so a point maps to a character.
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    ScriptedPrompter prompter;
    QList<QUrl> opened;
    // The opener records each URL and reports success or failure as the row says, so the target is
    // never opened for real.
    LinkFollower follower(editor, prompter, [&](const QUrl& url) {
        opened.append(url);
        return opens;
    });
    QTextCursor inside(editor.document());
    // Two characters into "link", so the centre of the cursor rectangle lies well inside the link
    // rather than on its edge.
    inside.setPosition(editor.document()->find(QStringLiteral("link")).selectionStart() + 2);
    const QPoint at = editor.cursorRect(inside).center();
    // A plain click edits; Control and click follows.
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, at);
    QVERIFY(opened.isEmpty());
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    // The Control click passes the link's href to the opener, and only once.
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("nowhere:target"))});
    if (opens) {
        QVERIFY(prompter.shown.isEmpty());
        return;
    }
    // A failed open shows exactly one warning, titled with err_Title and naming the target.
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Warning);
    QCOMPARE(prompter.shown[0].title, ReadTranslation(QStringLiteral("err_Title")));
    QCOMPARE(prompter.shown[0].text,
             QStringLiteral("Cannot open the link target \"nowhere:target\"."));
}

// The date goes in at the caret in the system locale's short format, and one undo takes it out
// again.
void TestFormatHelpers::dateInShortSystemFormat() {
    WindowEditorSample sample;
    QVERIFY(sample.started());
    placeCaretIn(sample.editor(), QStringLiteral("several"));
    QTextCursor start = sample.editor().textCursor();
    // Moved to the start of "several" with no selection, so the date lands right before the word.
    start.setPosition(sample.editor().document()->find(QStringLiteral("several")).selectionStart());
    sample.editor().setTextCursor(start);
    QAction* date = sample.action(Action::InsertDate);
    QVERIFY(date->isEnabled());
    date->trigger();
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    QVERIFY(sample.editor().toPlainText().contains(today + QStringLiteral("several")));
    sample.editor().document()->undo();
    QVERIFY(!sample.editor().toPlainText().contains(today));
}

QTEST_MAIN(TestFormatHelpers)
#include "tst_formathelpers.moc"
