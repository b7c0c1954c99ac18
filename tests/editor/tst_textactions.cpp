/*
 * Tests the editor's character and paragraph commands through an EditorSample. Each test starts a
 * sample and may first pre-format words with formatText. It then snapshots the document with
 * stream(), selects text or places the caret, triggers an Action, and reads formats back through
 * formatAt and positionOf. Most tests then undo once and compare the stream with the snapshot.
 * Commands that open dialogs are answered by callbacks queued on the fixture's ScriptedPrompter,
 * and the tests check that the queue is empty afterwards, which proves each queued callback was
 * used.
 */
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

#include "support/EditorSample.h"

// Character commands on a selection of the sample document: each changes the selected text as
// it must, and one undo gives back the document exactly.
class TestTextActions : public QObject {
    Q_OBJECT
private slots:
    // Each _data slot fills the QTest rows that the slot of the same name reads with QFETCH.
    // Action values are stored as int and turned back with Action(action).
    void toggleOnSelectionAndUndo_data();
    void toggleOnSelectionAndUndo();
    void fontSizeStepsEachRunAndUndo_data();
    void fontSizeStepsEachRunAndUndo();
    void fontGrowsWordAtCaretAndTypedNext();
    void fontDialogMergesOnlyChangesAndUndo_data();
    void fontDialogMergesOnlyChangesAndUndo();
    void colourOnSelectionAndUndo_data();
    void colourOnSelectionAndUndo();
    void changeCaseCyclesKeepingFormatsAndUndo_data();
    void changeCaseCyclesKeepingFormatsAndUndo();
    void textDirectionAndUndo_data();
    void textDirectionAndUndo();
    void textDirectionPerParagraphAndUndo();
    void paragraphDirectionAndUndo_data();
    void paragraphDirectionAndUndo();
    void commandsDisabledWhileReadOnly();
};

namespace {
// These are the two words of the "several words" run in the sample's first paragraph, which most
// tests select or pre-format separately.
const QString kSeveral = QStringLiteral("several");
const QString kWords = QStringLiteral("words");

// The format of the character at position.
QTextCharFormat formatAt(const QTextEdit& editor, int position) {
    // QTextCursor::charFormat gives the format of the character before the cursor, so the cursor
    // goes one past position. For example, position 0 is read with the cursor at 1.
    QTextCursor cursor(editor.document());
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// Merges format into the first occurrence of text, as a prepared starting point.
void formatText(EditorSample& sample, const QString& text, const QTextCharFormat& format) {
    // find matches the first occurrence from the document start, and the returned cursor selects
    // just those characters, so only they get the format. Tests call this before taking their
    // snapshot, so the one undo they check never reaches it.
    QTextCursor found = sample.editor().document()->find(text);
    found.mergeCharFormat(format);
}

// Gives the start of the first occurrence, which formatAt then reads one character into.
int positionOf(const EditorSample& sample, const QString& text) {
    return sample.editor().document()->find(text).selectionStart();
}

// Answers a colour dialog with the colour; any other dialog is cancelled.
int acceptColour(QDialog& dialog, const QColor& colour) {
    // qobject_cast yields null for any dialog that is not a QColorDialog, so such a dialog is
    // answered Rejected. For a colour dialog, the colour is set before accepting so the command
    // reads it as the current colour.
    auto* colours = qobject_cast<QColorDialog*>(&dialog);
    if (!colours)
        return QDialog::Rejected;
    colours->setCurrentColor(colour);
    return QDialog::Accepted;
}

// Sets one control of a dialog the way a user would: buttons are clicked, boxes take the value.
void setControl(QDialog& dialog, ScriptedPrompter& prompter, const QString& name,
                const QString& value) {
    // QVERIFY2 records a failure naming the control and leaves this helper when the dialog has no
    // child with that object name.
    QObject* control = dialog.findChild<QObject*>(name);
    QVERIFY2(control, qPrintable(name));
    // The colour answer is queued before the click below so that it is already waiting when the
    // click asks the prompter for a colour.
    if (name == QLatin1String("btnColor")) {
        prompter.dialogs.enqueue(
            [value](QDialog& colors) { return acceptColour(colors, QColor(value)); });
    }
    // The cast order matters: a QFontComboBox is also a QComboBox, so it must be caught before the
    // generic combo branch. Check boxes and radio buttons are QAbstractButtons and are only
    // clicked, so their rows pass an empty value. Editable combos such as the size box take the
    // text, and other combos select the item whose data equals the value as an integer, for
    // example the underline style number.
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->click();
    else if (auto* faces = qobject_cast<QFontComboBox*>(control))
        faces->setCurrentFont(QFont(value));
    else if (auto* box = qobject_cast<QComboBox*>(control); box && box->isEditable())
        box->setEditText(value);
    else if (box)
        box->setCurrentIndex(box->findData(value.toInt()));
    else if (auto* decimals = qobject_cast<QDoubleSpinBox*>(control))
        decimals->setValue(value.toDouble());
    else if (auto* numbers = qobject_cast<QSpinBox*>(control))
        numbers->setValue(value.toInt());
}

// A face the sample text does not use yet.
QString otherFace() {
    // Returns the first installed family whose name does not begin with "Arial". If every family
    // does, it returns an empty string.
    for (const QString& family : QFontDatabase::families())
        if (!family.startsWith(QLatin1String("Arial")))
            return family;
    return {};
}
}  // namespace

// Each row pairs a checkable command with the character property it sets and the value expected
// inside the selection.
void TestTextActions::toggleOnSelectionAndUndo_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("bold") << int(Action::Bold) << int(QTextFormat::FontWeight)
                          << QVariant(int(QFont::Bold));
    QTest::newRow("italic") << int(Action::Italic) << int(QTextFormat::FontItalic)
                            << QVariant(true);
    QTest::newRow("underline") << int(Action::Underline) << int(QTextFormat::TextUnderlineStyle)
                               << QVariant(int(QTextCharFormat::SingleUnderline));
    QTest::newRow("strikeout") << int(Action::Strikeout) << int(QTextFormat::FontStrikeOut)
                               << QVariant(true);
    QTest::newRow("overline") << int(Action::Overline) << int(QTextFormat::FontOverline)
                              << QVariant(true);
    QTest::newRow("all caps") << int(Action::AllCaps) << int(QTextFormat::FontCapitalization)
                              << QVariant(int(QFont::AllUppercase));
}

void TestTextActions::toggleOnSelectionAndUndo() {
    QFETCH(int, action);
    QFETCH(int, property);
    QFETCH(QVariant, expected);
    EditorSample sample;
    QVERIFY(sample.started());
    // The snapshot is taken before selecting, so the final comparison also requires that selecting
    // alone leaves the stream unchanged.
    const QByteArray before = sample.stream();
    QVERIFY(sample.select(QStringLiteral("several words")));
    sample.action(Action(action))->trigger();
    QTextCursor inside = sample.editor().textCursor();
    // Moving to one past the selection start makes charFormat read the first selected character
    // rather than the one before the selection.
    inside.setPosition(inside.selectionStart() + 1);
    QCOMPARE(inside.charFormat().property(property), expected);
    // After the trigger, the action's checked state must follow the format now under the
    // selection.
    QVERIFY(sample.action(Action(action))->isChecked());
    // This proves the command really changed the saved stream, so the undo comparison below is not
    // trivially true.
    QVERIFY(sample.stream() != before);
    // A single undo must revert the whole command, so the command's edits have to form one undo
    // step.
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

// The rows show that grow and shrink move each run to a neighbouring step rather than adding a
// fixed amount: 9 goes to 10, 12 to 14, and 72 to 82. Sizes between steps snap to the next step,
// so 10.5 grows to 11 and 76 shrinks to 72. A size of 1 does not shrink, and 1638 does not grow by
// one point.
void TestTextActions::fontSizeStepsEachRunAndUndo_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<double>("severalSize");
    QTest::addColumn<double>("wordsSize");
    QTest::addColumn<double>("severalExpected");
    QTest::addColumn<double>("wordsExpected");
    QTest::newRow("grow 9 and 12") << int(Action::FontGrow) << 9.0 << 12.0 << 10.0 << 14.0;
    QTest::newRow("grow 72 and 7") << int(Action::FontGrow) << 72.0 << 7.0 << 82.0 << 8.0;
    QTest::newRow("grow 28 and 10.5") << int(Action::FontGrow) << 28.0 << 10.5 << 36.0 << 11.0;
    QTest::newRow("shrink 8 and 14") << int(Action::FontShrink) << 8.0 << 14.0 << 7.0 << 12.0;
    QTest::newRow("shrink 82 and 1") << int(Action::FontShrink) << 82.0 << 1.0 << 72.0 << 1.0;
    QTest::newRow("shrink 76 and 9") << int(Action::FontShrink) << 76.0 << 9.0 << 72.0 << 8.0;
    QTest::newRow("one point up") << int(Action::FontGrowOnePoint) << 12.0 << 1638.0 << 13.0
                                  << 1638.0;
    QTest::newRow("one point down")
        << int(Action::FontShrinkOnePoint) << 12.0 << 1.0 << 11.0 << 1.0;
}

void TestTextActions::fontSizeStepsEachRunAndUndo() {
    QFETCH(int, action);
    QFETCH(double, severalSize);
    QFETCH(double, wordsSize);
    QFETCH(double, severalExpected);
    QFETCH(double, wordsExpected);
    EditorSample sample;
    QVERIFY(sample.started());
    QTextCharFormat size;
    size.setFontPointSize(severalSize);
    // The two words get different sizes before the snapshot, so one trigger over both must step
    // each run from its own size.
    formatText(sample, kSeveral, size);
    size.setFontPointSize(wordsSize);
    formatText(sample, kWords, size);
    const QByteArray before = sample.stream();
    QVERIFY(sample.select(QStringLiteral("several words")));
    sample.action(Action(action))->trigger();
    QCOMPARE(formatAt(sample.editor(), positionOf(sample, kSeveral)).fontPointSize(),
             severalExpected);
    QCOMPARE(formatAt(sample.editor(), positionOf(sample, kWords)).fontPointSize(), wordsExpected);
    // The selection must survive the command so that further steps can follow without selecting
    // again.
    QCOMPARE(sample.editor().textCursor().selectedText(), QStringLiteral("several words"));
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

// Without a selection the word at the caret and the text typed next take one step each.
void TestTextActions::fontGrowsWordAtCaretAndTypedNext() {
    EditorSample sample;
    QVERIFY(sample.started());
    QTextCharFormat size;
    size.setFontPointSize(12);
    // "holds" gets an explicit 12 points so that the step from it has a known result, 12 to 14.
    formatText(sample, QStringLiteral("holds"), size);
    const QByteArray before = sample.stream();
    QTextCursor caret = sample.editor().textCursor();
    // The caret stands two characters into "holds", inside the word, with nothing selected.
    caret.setPosition(positionOf(sample, QStringLiteral("holds")) + 2);
    sample.editor().setTextCursor(caret);
    sample.action(Action::FontGrow)->trigger();
    QVERIFY(!sample.editor().textCursor().hasSelection());
    QCOMPARE(formatAt(sample.editor(), positionOf(sample, QStringLiteral("holds"))).fontPointSize(),
             14.0);
    // currentCharFormat is the format that the next typed text takes, so it must carry the same
    // new size.
    QCOMPARE(sample.editor().currentCharFormat().fontPointSize(), 14.0);
    // fontPointSize reads 0.0 when no size property is set, so this proves "several" was left
    // untouched.
    QCOMPARE(
        formatAt(sample.editor(), positionOf(sample, QStringLiteral("several"))).fontPointSize(),
        0.0);
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

// controls is a flat list of object name and value pairs, consumed two at a time by setControl.
void TestTextActions::fontDialogMergesOnlyChangesAndUndo_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("controls");  // object name, value, object name, value, ...
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("expected");
    const int font = int(Action::FontDialog);
    const QString face = otherFace();
    QTest::newRow("face") << font << QStringList{"cmbFontName", face}
                          << int(QTextFormat::FontFamilies) << QVariant(QStringList{face});
    QTest::newRow("size") << font << QStringList{"cmbFontSize", "20"}
                          << int(QTextFormat::FontPointSize) << QVariant(20.0);
    QTest::newRow("wave underline")
        << font
        << QStringList{"cbUnderline", "", "cmbUnderline",
                       QString::number(int(QTextCharFormat::WaveUnderline))}
        << int(QTextFormat::TextUnderlineStyle) << QVariant(int(QTextCharFormat::WaveUnderline));
    QTest::newRow("strikeout") << font << QStringList{"cbStrikeout", ""}
                               << int(QTextFormat::FontStrikeOut) << QVariant(true);
    // setControl queues the colour answer for btnColor. The expected brush is a solid brush of
    // that colour.
    QTest::newRow("colour") << font << QStringList{"btnColor", "#2a6b3c"}
                            << int(QTextFormat::ForegroundBrush)
                            << QVariant(QBrush(QColor(0x2a, 0x6b, 0x3c)));
    QTest::newRow("expanded") << font << QStringList{"seSpacing", "2.5"}
                              << int(QTextFormat::FontLetterSpacing) << QVariant(2.5);
    // rbCondensed makes the spacing negative, so 1.5 is stored as -1.5.
    QTest::newRow("condensed") << font << QStringList{"rbCondensed", "", "seSpacing", "1.5"}
                               << int(QTextFormat::FontLetterSpacing) << QVariant(-1.5);
    // The text is 12 points: 3 points are a quarter of it.
    QTest::newRow("offset up") << font << QStringList{"seOffset", "3"}
                               << int(QTextFormat::TextBaselineOffset) << QVariant(25.0);
    // Moving 6 points down on 12-point text is half the size downwards, giving -50.
    QTest::newRow("offset down") << font << QStringList{"rbDown", "", "seOffset", "6"}
                                 << int(QTextFormat::TextBaselineOffset) << QVariant(-50.0);
    // The offset is taken against the size chosen in the same dialog: 6 of 24 points is 25, not
    // the 50 that 6 of the old 12 would give.
    QTest::newRow("offset in a new size")
        << font << QStringList{"cmbFontSize", "24", "seOffset", "6"}
        << int(QTextFormat::TextBaselineOffset) << QVariant(25.0);
    // The Fonts command opens the same dialog with the same controls.
    QTest::newRow("size through Fonts") << int(Action::Fonts) << QStringList{"cmbFontSize", "16"}
                                        << int(QTextFormat::FontPointSize) << QVariant(16.0);
    QTest::newRow("scaling") << font << QStringList{"seScaling", "150"}
                             << int(QTextFormat::FontStretch) << QVariant(150);
}

// "several" is bold and "words" italic, both 12 points: the dialog shows both undecided, and
// whatever it changes, each word keeps its own style.
void TestTextActions::fontDialogMergesOnlyChangesAndUndo() {
    QFETCH(int, action);
    QFETCH(QStringList, controls);
    QFETCH(int, property);
    QFETCH(QVariant, expected);
    EditorSample sample;
    QVERIFY(sample.started());
    QTextCharFormat size;
    size.setFontPointSize(12);
    // The whole run is set to 12 points first, then bold and italic are added to one word each, so
    // the two words differ in style only.
    formatText(sample, QStringLiteral("several words"), size);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    formatText(sample, kSeveral, bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    formatText(sample, kWords, italic);
    const QByteArray before = sample.stream();
    QVERIFY(sample.select(QStringLiteral("several words")));
    // The prompter belongs to the sample's fixture, and its dialogs queue is consumed in order,
    // one callback per dialog shown.
    ScriptedPrompter& prompter = sample.fixture().prompter;
    Qt::CheckState boldShown = Qt::Unchecked;
    // The callback captures by reference. It records the bold box as the dialog opened it, before
    // any control is changed, and then applies the row's pairs.
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        boldShown = dialog.findChild<QCheckBox*>(QStringLiteral("cbBold"))->checkState();
        // The i + 1 bound keeps a trailing name without a value from being read past the end.
        for (qsizetype i = 0; i + 1 < controls.size(); i += 2)
            setControl(dialog, prompter, controls[i], controls[i + 1]);
        return int(QDialog::Accepted);
    });
    sample.action(Action(action))->trigger();
    // An empty queue proves the dialog was shown and, in the colour row, that the nested colour
    // answer was used too.
    QVERIFY(prompter.dialogs.isEmpty());
    // The bold box opens partially checked because the selection mixes bold and normal text.
    QCOMPARE(boldShown, Qt::PartiallyChecked);
    const QTextCharFormat several = formatAt(sample.editor(), positionOf(sample, kSeveral));
    const QTextCharFormat words = formatAt(sample.editor(), positionOf(sample, kWords));
    // Double properties are compared through doubleProperty and QCOMPARE's fuzzy double comparison
    // instead of exact QVariant equality.
    if (expected.typeId() == QMetaType::Double) {
        QCOMPARE(several.doubleProperty(property), expected.toDouble());
        QCOMPARE(words.doubleProperty(property), expected.toDouble());
    } else {
        QCOMPARE(several.property(property), expected);
        QCOMPARE(words.property(property), expected);
    }
    // The letter spacing value holds in points only when the spacing type is absolute rather than
    // a percentage.
    if (property == QTextFormat::FontLetterSpacing)
        QCOMPARE(words.fontLetterSpacingType(), QFont::AbsoluteSpacing);
    // Each word keeps its own weight and slant, so the dialog must merge only the properties it
    // changed, not the whole format.
    QCOMPARE(several.fontWeight(), int(QFont::Bold));
    QVERIFY(!several.fontItalic());
    QCOMPARE(words.fontWeight(), int(QFont::Normal));
    QVERIFY(words.fontItalic());
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

void TestTextActions::colourOnSelectionAndUndo_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("property");
    QTest::newRow("text") << int(Action::TextColor) << int(QTextFormat::ForegroundBrush);
    QTest::newRow("background") << int(Action::TextBackColor) << int(QTextFormat::BackgroundBrush);
}

void TestTextActions::colourOnSelectionAndUndo() {
    QFETCH(int, action);
    QFETCH(int, property);
    EditorSample sample;
    QVERIFY(sample.started());
    const QByteArray before = sample.stream();
    QVERIFY(sample.select(QStringLiteral("several words")));
    // The colour is answered through acceptColour, queued before the trigger so it waits for the
    // dialog the command opens.
    const QColor colour(0xc0, 0x30, 0x60);
    sample.fixture().prompter.dialogs.enqueue(
        [colour](QDialog& dialog) { return acceptColour(dialog, colour); });
    sample.action(Action(action))->trigger();
    QVERIFY(sample.fixture().prompter.dialogs.isEmpty());
    // Both words must carry the new brush colour in the property the row names.
    for (const QString& word : {kSeveral, kWords})
        QCOMPARE(
            formatAt(sample.editor(), positionOf(sample, word)).brushProperty(property).color(),
            colour);
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

// Each press moves the case one step around lower, upper and title, as the three "several words"
// rows show.
void TestTextActions::changeCaseCyclesKeepingFormatsAndUndo_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selected");  // else the caret stands in the text's first word
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lower to upper") << "several words" << true << 1 << "SEVERAL WORDS";
    QTest::newRow("upper to title") << "several words" << true << 2 << "Several Words";
    QTest::newRow("title to lower") << "several words" << true << 3 << "several words";
    QTest::newRow("word at the caret") << "holds" << false << 1 << "HOLDS";
    QTest::newRow("mixed to upper") << "The first" << true << 1 << "THE FIRST";
}

// A bold run inside the text ("ral wo") stays bold while the letters change.
void TestTextActions::changeCaseCyclesKeepingFormatsAndUndo() {
    QFETCH(QString, text);
    QFETCH(bool, selected);
    QFETCH(int, presses);
    QFETCH(QString, expected);
    EditorSample sample;
    QVERIFY(sample.started());
    // Offsets below are relative to this start. For "several words", characters 4 to 7 are "ral "
    // and get bold.
    const int start = positionOf(sample, text);
    QTextCursor bold(sample.editor().document());
    bold.setPosition(start + 4);
    bold.setPosition(start + 8, QTextCursor::KeepAnchor);
    QTextCharFormat boldFormat;
    boldFormat.setFontWeight(QFont::Bold);
    bold.mergeCharFormat(boldFormat);
    if (selected)
        QVERIFY(sample.select(text));
    else
        QVERIFY(sample.placeCaretAt(text));
    // The snapshot is retaken before every press, so the one undo at the end must revert only the
    // last press.
    QByteArray before;
    for (int press = 0; press < presses; ++press) {
        before = sample.stream();
        sample.action(Action::CharCase)->trigger();
    }
    QTextCursor changed(sample.editor().document());
    changed.setPosition(start);
    // The original range is read back by length, which works because a case change keeps the text
    // the same length.
    changed.setPosition(start + int(text.size()), QTextCursor::KeepAnchor);
    QCOMPARE(changed.selectedText(), expected);
    if (selected)
        QCOMPARE(sample.editor().textCursor().selectedText(), expected);
    for (int i = 0; i < text.size(); ++i)
        QCOMPARE(formatAt(sample.editor(), start + i).fontWeight() == QFont::Bold, i >= 4 && i < 8);
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

// expected is the whole first paragraph after the commands, direction marks included.
void TestTextActions::textDirectionAndUndo_data() {
    QTest::addColumn<QList<int>>("actions");
    QTest::addColumn<QString>("expected");  // the first paragraph afterwards
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("leftToRight");
    // These are U+202B right-to-left embedding, U+202A left-to-right embedding and U+202C pop
    // directional formatting, which the commands place around the selection.
    const QString rtl(QChar(0x202B));
    const QString ltr(QChar(0x202A));
    const QString close(QChar(0x202C));
    const QString head = QStringLiteral("The first paragraph holds ");
    const QString tail = QStringLiteral(" of plain text.");
    const QList<int> toRight{int(Action::TextRightToLeft)};
    const QList<int> toLeft{int(Action::TextLeftToRight)};
    QTest::newRow("right to left")
        << toRight << head + rtl + "several words" + close + tail << true << false;
    QTest::newRow("left to right")
        << toLeft << head + ltr + "several words" + close + tail << false << true;
    // Turning an embedded run to the other direction replaces its marks instead of nesting new
    // ones.
    QTest::newRow("turned") << toRight + toLeft << head + ltr + "several words" + close + tail
                            << false << true;
    // Triggering the same direction again removes the marks, and neither action stays checked.
    QTest::newRow("toggled off") << toRight + toRight << head + "several words" + tail << false
                                 << false;
}

void TestTextActions::textDirectionAndUndo() {
    QFETCH(QList<int>, actions);
    QFETCH(QString, expected);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, leftToRight);
    EditorSample sample;
    QVERIFY(sample.started());
    QVERIFY(sample.select(QStringLiteral("several words")));
    QByteArray before;
    // The snapshot is retaken before every action, so the final undo reverts only the last one.
    for (int action : actions) {
        before = sample.stream();
        sample.action(Action(action))->trigger();
        // The selection stays on the words themselves, with the inserted marks outside it.
        QCOMPARE(sample.editor().textCursor().selectedText(), QStringLiteral("several words"));
    }
    QCOMPARE(sample.editor().document()->firstBlock().text(), expected);
    QCOMPARE(sample.action(Action::TextRightToLeft)->isChecked(), rightToLeft);
    QCOMPARE(sample.action(Action::TextLeftToRight)->isChecked(), leftToRight);
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

// Embeddings end with their paragraph: a selection over two gets marks in each.
void TestTextActions::textDirectionPerParagraphAndUndo() {
    EditorSample sample;
    QVERIFY(sample.started());
    const QByteArray before = sample.stream();
    // The selection is anchored at the start of "plain text." in the first paragraph and ends
    // after "A second" in the second.
    QTextCursor selection = sample.editor().document()->find(QStringLiteral("plain text."));
    selection.setPosition(selection.selectionStart());
    const QTextCursor second = sample.editor().document()->find(QStringLiteral("A second"));
    selection.setPosition(second.selectionEnd(), QTextCursor::KeepAnchor);
    sample.editor().setTextCursor(selection);
    sample.action(Action::TextRightToLeft)->trigger();
    const QTextBlock first = sample.editor().document()->firstBlock();
    const QString rtl(QChar(0x202B));
    const QString close(QChar(0x202C));
    // Each paragraph gets its own opening and closing mark around its part of the selection.
    QCOMPARE(first.text(),
             "The first paragraph holds several words of " + rtl + "plain text." + close);
    QCOMPARE(first.next().text(), rtl + "A second" + close + " paragraph follows with more words.");
    // The selection still begins at the text, not at the mark before it.
    QVERIFY(sample.editor().textCursor().selectedText().startsWith(QStringLiteral("plain")));
    QVERIFY(sample.editor().textCursor().selectedText().endsWith(QStringLiteral("second")));
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

void TestTextActions::paragraphDirectionAndUndo_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("direction");
    QTest::newRow("right to left") << int(Action::ParagraphRightToLeft) << int(Qt::RightToLeft);
    QTest::newRow("left to right") << int(Action::ParagraphLeftToRight) << int(Qt::LeftToRight);
}

// The selection reaches from the first paragraph into the second: both change, the third not.
void TestTextActions::paragraphDirectionAndUndo() {
    QFETCH(int, action);
    QFETCH(int, direction);
    EditorSample sample;
    QVERIFY(sample.started());
    const QByteArray before = sample.stream();
    // find leaves the anchor at the start of "plain", so KeepAnchor extends the selection from
    // there to "follows" in the second paragraph.
    QTextCursor selection = sample.editor().document()->find(QStringLiteral("plain"));
    selection.setPosition(positionOf(sample, QStringLiteral("follows")), QTextCursor::KeepAnchor);
    sample.editor().setTextCursor(selection);
    sample.action(Action(action))->trigger();
    const QTextBlock first = sample.editor().document()->firstBlock();
    QCOMPARE(int(first.blockFormat().layoutDirection()), direction);
    QCOMPARE(int(first.next().blockFormat().layoutDirection()), direction);
    // The third paragraph keeps the default automatic direction.
    QCOMPARE(first.next().next().blockFormat().layoutDirection(), Qt::LayoutDirectionAuto);
    QVERIFY(sample.action(Action(action))->isChecked());
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

void TestTextActions::commandsDisabledWhileReadOnly() {
    EditorSample sample;
    QVERIFY(sample.started());
    const QList<Action> commands{Action::Fonts,
                                 Action::FontDialog,
                                 Action::FontGrow,
                                 Action::FontShrink,
                                 Action::FontGrowOnePoint,
                                 Action::FontShrinkOnePoint,
                                 Action::TextColor,
                                 Action::TextBackColor,
                                 Action::CharCase,
                                 Action::TextRightToLeft,
                                 Action::TextLeftToRight,
                                 Action::ParagraphRightToLeft,
                                 Action::ParagraphLeftToRight};
    // Each command is first checked as enabled, so the check after setReadOnly shows that
    // read-only mode is what disables them.
    for (Action command : commands) QVERIFY(sample.action(command)->isEnabled());
    sample.editor().setReadOnly(true);
    for (Action command : commands) QVERIFY(!sample.action(command)->isEnabled());
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(TestTextActions)
#include "tst_textactions.moc"
