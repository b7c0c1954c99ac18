/*
 * Drives the editor's paragraph, border, colour and list commands on an EditorSample through its
 * actions, key presses and scripted dialogs, then checks the block, list, frame and table formats
 * they leave. Most tests record sample.stream() first and end by undoing and comparing the stream
 * again, so each command must be recorded as one undo step. Dialog answers are lambdas queued on
 * the fixture's prompter before the action is triggered; each lambda sets widgets found by object
 * name and returns the dialog result. The helpers below find text, build selections, reach dialog
 * children and recognise paragraph-border frames.
 */
#include <QAbstractButton>
#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

#include "documents/ParagraphProperties.h"
#include "support/EditorSample.h"

namespace {

// Selects from the start of the first occurrence of from to the end of the first of to.
bool selectSpan(const EditorSample& sample, const QString& from, const QString& to) {
    QTextDocument* doc = sample.editor().document();
    // find returns a cursor whose selection covers the match, or a null cursor when the text is
    // absent, which makes the helper return false.
    const QTextCursor start = doc->find(from);
    const QTextCursor end = doc->find(to);
    if (start.isNull() || end.isNull())
        return false;
    QTextCursor span(doc);
    // The anchor goes to the start of from and the position to the end of to, so every block the
    // span touches counts as selected.
    span.setPosition(start.selectionStart());
    span.setPosition(end.selectionEnd(), QTextCursor::KeepAnchor);
    // The caret ends at the end of to, which makes that block the current one for commands that
    // read a single block's format.
    sample.editor().setTextCursor(span);
    return true;
}

// When text is absent the cursor is null and the returned block is invalid.
QTextBlock blockOf(const EditorSample& sample, const QString& text) {
    return sample.editor().document()->find(text).block();
}

template <typename Widget>
Widget* child(QDialog& dialog, const char* name) {
    // When the dialog has no child of that type and name, this warns with the name and returns
    // null.
    auto* found = dialog.findChild<Widget*>(QLatin1String(name));
    if (!found)
        qWarning("the dialog has no %s", name);
    return found;
}

// click() goes through the button's signals so the dialog's own handlers run; a missing button is
// skipped after the warning.
void click(QDialog& dialog, const char* name) {
    if (auto* button = child<QAbstractButton>(dialog, name))
        button->click();
}

// Answers the next colour dialog with color.
void scriptColor(EditorSample& sample, const QColor& color) {
    // The answer is only queued, so it must be in place before the action or button that opens the
    // colour dialog.
    sample.fixture().prompter.dialogs.enqueue([color](QDialog& dialog) {
        auto* colors = qobject_cast<QColorDialog*>(&dialog);
        // Any other kind of dialog is rejected, so a script answering the wrong dialog sets no
        // colour.
        if (!colors)
            return int(QDialog::Rejected);
        colors->setCurrentColor(color);
        return int(QDialog::Accepted);
    });
}

QTextFrame* borderFrameOf(const QTextBlock& block) {
    // currentFrame is the innermost frame holding the block; frames without BorderType, such as
    // the root frame, give null.
    QTextFrame* frame = QTextCursor(block).currentFrame();
    return frame && frame->frameFormat().hasProperty(ParagraphProperties::BorderType) ? frame
                                                                                      : nullptr;
}

// A span from several to follows covers these two paragraphs, and the tests check both of them.
const QString kFirst = QStringLiteral("The first paragraph");
const QString kSecond = QStringLiteral("A second paragraph");

}  // namespace

// Paragraph and list commands on the sample document: each gives the paragraphs, lists, frames
// or cells the format it must, and one undo gives back the document exactly.
class TestParagraphActions : public QObject {
    Q_OBJECT
private slots:
    void tabChangesAListItemsLevel();
    void tabOutsideListsAndTables();
    // Each _data slot feeds its same-named test one row per newRow; the test reads the columns
    // back with QFETCH under the same names and types.
    void blockCommandOnSelectedParagraphs_data();
    void blockCommandOnSelectedParagraphs();
    void statesFollowCaret_data();
    void statesFollowCaret();
    void indentStopsAtZero();
    void listIndentChangesLevel();
    void paragraphDialogMergesOnlyChanges();
    void borderFrameMadeEditedAndRemoved();
    void borderAnywhereRemovesCleanly_data();
    void borderAnywhereRemovesCleanly();
    void paragraphColor();
    void fillColor_data();
    void fillColor();
    void bulletsOnAndOff();
    void listDialog_data();
    void listDialog();
};

void TestParagraphActions::blockCommandOnSelectedParagraphs_data() {
    // Each row gives an action, the block properties it sets and the expected values at the same
    // indices.
    QTest::addColumn<int>("action");
    QTest::addColumn<QList<int>>("properties");
    QTest::addColumn<QVariantList>("expected");
    QTest::newRow("center") << int(Action::AlignCenter) << QList<int>{QTextFormat::BlockAlignment}
                            << QVariantList{int(Qt::AlignHCenter)};
    // Right alignment is expected together with AlignAbsolute, so it stays on the right in
    // right-to-left text.
    QTest::newRow("right") << int(Action::AlignRight) << QList<int>{QTextFormat::BlockAlignment}
                           << QVariantList{int(Qt::AlignRight | Qt::AlignAbsolute)};
    QTest::newRow("justify") << int(Action::AlignJustify) << QList<int>{QTextFormat::BlockAlignment}
                             << QVariantList{int(Qt::AlignJustify)};
    // From no margin, one indent step gives a left margin of 36.
    QTest::newRow("indent") << int(Action::IndentIncrease)
                            << QList<int>{QTextFormat::BlockLeftMargin} << QVariantList{36.0};
    // Line spacing is proportional: 150 stands for one and a half lines.
    QTest::newRow("spacing 1.5") << int(Action::LineSpacing150)
                                 << QList<int>{QTextFormat::LineHeight, QTextFormat::LineHeightType}
                                 << QVariantList{150.0, int(QTextBlockFormat::ProportionalHeight)};
    QTest::newRow("spacing 1") << int(Action::LineSpacing100)
                               << QList<int>{QTextFormat::LineHeight, QTextFormat::LineHeightType}
                               << QVariantList{100.0, int(QTextBlockFormat::ProportionalHeight)};
    QTest::newRow("spacing 2") << int(Action::LineSpacing200)
                               << QList<int>{QTextFormat::LineHeight, QTextFormat::LineHeightType}
                               << QVariantList{200.0, int(QTextBlockFormat::ProportionalHeight)};
}

void TestParagraphActions::blockCommandOnSelectedParagraphs() {
    QFETCH(int, action);
    QFETCH(QList<int>, properties);
    QFETCH(QVariantList, expected);
    EditorSample sample;
    QVERIFY(sample.started());
    // The stream is taken before the selection is made, so the final comparison covers everything
    // the command changed.
    const QByteArray before = sample.stream();
    QVERIFY(selectSpan(sample, QStringLiteral("several"), QStringLiteral("follows")));
    sample.action(Action(action))->trigger();
    for (const QString& text : {kFirst, kSecond}) {
        const QTextBlockFormat format = blockOf(sample, text).blockFormat();
        for (int i = 0; i < properties.size(); ++i)
            QCOMPARE(format.property(properties[i]), expected[i]);
    }
    // The paragraph after the span must not receive the first property, so the command stays
    // inside the selection.
    QCOMPARE(blockOf(sample, QStringLiteral("The last")).blockFormat().hasProperty(properties[0]),
             false);
    QAction* triggered = sample.action(Action(action));
    // Actions that are not checkable pass; checkable ones must now show the applied state.
    QVERIFY(!triggered->isCheckable() || triggered->isChecked());
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

void TestParagraphActions::statesFollowCaret_data() {
    // Rows place the caret in a plain paragraph, in the second paragraph (restyled below as
    // centred, double-spaced and indented by 36), in the list item Pears or in the right-to-left
    // paragraph, and give one action's expected checked and enabled state there.
    QTest::addColumn<QString>("caret");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    const QString plain = QStringLiteral("several");
    const QString styled = QStringLiteral("follows");
    const QString item = QStringLiteral("Pears");
    QTest::newRow("plain: left") << plain << false << int(Action::AlignLeft) << true << true;
    QTest::newRow("plain: not centred")
        << plain << false << int(Action::AlignCenter) << false << true;
    QTest::newRow("plain: single") << plain << false << int(Action::LineSpacing100) << true << true;
    // With no left margin there is nothing to decrease, so the action is disabled; the styled
    // row's margin of 36 enables it.
    QTest::newRow("plain: no decrease")
        << plain << false << int(Action::IndentDecrease) << false << false;
    QTest::newRow("plain: no bullets") << plain << false << int(Action::Bullets) << false << true;
    QTest::newRow("styled: centred") << styled << false << int(Action::AlignCenter) << true << true;
    QTest::newRow("styled: not left") << styled << false << int(Action::AlignLeft) << false << true;
    QTest::newRow("styled: double")
        << styled << false << int(Action::LineSpacing200) << true << true;
    QTest::newRow("styled: not single")
        << styled << false << int(Action::LineSpacing100) << false << true;
    QTest::newRow("styled: decrease")
        << styled << false << int(Action::IndentDecrease) << false << true;
    QTest::newRow("item: bullets") << item << false << int(Action::Bullets) << true << true;
    QTest::newRow("item: no numbering") << item << false << int(Action::Numbering) << false << true;
    // A first-level item has no outer level to move to, so decrease is disabled.
    QTest::newRow("item: level 1, no decrease")
        << item << false << int(Action::IndentDecrease) << false << false;
    // That paragraph has no alignment of its own, only a right-to-left direction, and AlignRight
    // must still read as checked.
    QTest::newRow("right-to-left: right")
        << QStringLiteral("ends the") << false << int(Action::AlignRight) << true << true;
    // Read-only keeps the checked state following the caret but disables every command in these
    // rows.
    QTest::newRow("read-only: align")
        << styled << true << int(Action::AlignCenter) << true << false;
    QTest::newRow("read-only: bullets") << item << true << int(Action::Bullets) << true << false;
    QTest::newRow("read-only: dialog")
        << plain << true << int(Action::ParagraphDialog) << false << false;
}

void TestParagraphActions::statesFollowCaret() {
    QFETCH(QString, caret);
    QFETCH(bool, readOnly);
    QFETCH(int, action);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    EditorSample sample;
    QVERIFY(sample.started());
    QTextBlockFormat styled;
    styled.setAlignment(Qt::AlignHCenter);
    styled.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
    styled.setLeftMargin(36);
    // Formats are merged before the caret is placed, so the states are read as the caret arrives
    // at blocks that are already styled.
    QTextCursor(blockOf(sample, kSecond)).mergeBlockFormat(styled);
    QTextBlockFormat rightToLeft;
    rightToLeft.setLayoutDirection(Qt::RightToLeft);
    QTextCursor(blockOf(sample, QStringLiteral("ends the"))).mergeBlockFormat(rightToLeft);
    // Read-only is set before the caret moves, so the enabled states are read with it in force.
    sample.editor().setReadOnly(readOnly);
    QVERIFY(sample.placeCaretAt(caret));
    QCOMPARE(sample.action(Action(action))->isChecked(), checked);
    QCOMPARE(sample.action(Action(action))->isEnabled(), enabled);
}

void TestParagraphActions::indentStopsAtZero() {
    EditorSample sample;
    QVERIFY(sample.started());
    QVERIFY(sample.placeCaretAt(QStringLiteral("several")));
    QTextBlockFormat between;
    // Worked steps: a margin of 50 lies between multiples of 36, so increase goes to 72, and two
    // decreases go 72 to 36 to 0, not below.
    between.setLeftMargin(50);
    QTextCursor(blockOf(sample, kFirst)).mergeBlockFormat(between);
    sample.action(Action::IndentIncrease)->trigger();
    QCOMPARE(blockOf(sample, kFirst).blockFormat().leftMargin(), 72.0);
    sample.action(Action::IndentDecrease)->trigger();
    sample.action(Action::IndentDecrease)->trigger();
    QCOMPARE(blockOf(sample, kFirst).blockFormat().leftMargin(), 0.0);
    // At a margin of 0 the decrease action must turn off.
    QVERIFY(!sample.action(Action::IndentDecrease)->isEnabled());
}

void TestParagraphActions::listIndentChangesLevel() {
    EditorSample sample;
    QVERIFY(sample.started());
    const QByteArray before = sample.stream();
    // outer is the bulleted list that Pears shares with Apples at the start.
    QTextList* outer = blockOf(sample, QStringLiteral("Apples")).textList();
    QVERIFY(outer);
    QVERIFY(sample.placeCaretAt(QStringLiteral("Pears")));
    // In a list item, indent changes the list level, not the margin: Pears moves to a new list
    // with indent 2 and circle bullets while its block left margin stays 0.
    sample.action(Action::IndentIncrease)->trigger();
    const QTextList* nested = blockOf(sample, QStringLiteral("Pears")).textList();
    QVERIFY(nested && nested != outer);
    QCOMPARE(nested->format().indent(), 2);
    QCOMPARE(nested->format().style(), QTextListFormat::ListCircle);
    QCOMPARE(blockOf(sample, QStringLiteral("Pears")).blockFormat().leftMargin(), 0.0);
    QVERIFY(sample.action(Action::IndentDecrease)->isEnabled());
    // The nested stream is kept so each of the two commands can be checked as a separate undo
    // step.
    const QByteArray nestedStream = sample.stream();
    sample.action(Action::IndentDecrease)->trigger();
    QCOMPARE(blockOf(sample, QStringLiteral("Pears")).textList(), outer);
    // The first undo reverts only the decrease, and the second reverts the increase.
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), nestedStream);
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

void TestParagraphActions::paragraphDialogMergesOnlyChanges() {
    EditorSample sample;
    QVERIFY(sample.started());
    // Only the second paragraph is right-aligned, so the dialog's preset can be told apart from
    // the first paragraph's lack of alignment.
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    QTextCursor(blockOf(sample, kSecond)).mergeBlockFormat(right);
    // Clearing the stacks makes the setup permanent, so the single undo below must reach exactly
    // this baseline.
    sample.editor().document()->clearUndoRedoStacks();
    const QByteArray before = sample.stream();
    QVERIFY(selectSpan(sample, QStringLiteral("several"), QStringLiteral("follows")));
    // The caret is in the second paragraph: the dialog starts from its format.
    bool presetRight = false;
    sample.fixture().prompter.dialogs.enqueue([&presetRight](QDialog& dialog) {
        // The captured flag shows that the dialog opened with the caret paragraph's alignment
        // already set.
        presetRight = child<QAbstractButton>(dialog, "alignRight")->isChecked();
        child<QDoubleSpinBox>(dialog, "leftIndent")->setValue(18);
        // A hanging first line of 9 must come out as a text indent of -9.
        click(dialog, "firstLineHanging");
        child<QDoubleSpinBox>(dialog, "firstLineBy")->setValue(9);
        child<QDoubleSpinBox>(dialog, "spaceAfter")->setValue(6);
        child<QComboBox>(dialog, "lineSpacing")->setCurrentIndex(3);
        child<QDoubleSpinBox>(dialog, "lineSpacingBy")->setValue(120);
        // Position, alignment and leader are set first, and then setTab adds them as one tab stop:
        // a right tab at 72 with dot leaders.
        child<QDoubleSpinBox>(dialog, "tabPosition")->setValue(72);
        click(dialog, "tabRight");
        click(dialog, "leaderDots");
        click(dialog, "setTab");
        // Keep-lines-together is stored in its own property, so below the block's
        // nonBreakableLines must stay off.
        click(dialog, "keepLinesTogether");
        click(dialog, "keepWithNext");
        return int(QDialog::Accepted);
    });
    sample.action(Action::ParagraphDialog)->trigger();
    // Checked after the trigger, because the flag is set only while the queued handler runs.
    QVERIFY(presetRight);
    QTextOption::Tab tab(72, QTextOption::RightTab);
    for (const QString& text : {kFirst, kSecond}) {
        const QTextBlockFormat format = blockOf(sample, text).blockFormat();
        QCOMPARE(format.leftMargin(), 18.0);
        QCOMPARE(format.textIndent(), -9.0);
        QCOMPARE(format.bottomMargin(), 6.0);
        QCOMPARE(format.lineHeight(), 120.0);
        QCOMPARE(format.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        QCOMPARE(format.tabPositions(), QList<QTextOption::Tab>{tab});
        QCOMPARE(format.stringProperty(ParagraphProperties::TabLeaders), QStringLiteral("."));
        QVERIFY(format.boolProperty(ParagraphProperties::KeepLinesTogether));
        QVERIFY(!format.nonBreakableLines());  // the lines still wrap
        QVERIFY(format.boolProperty(ParagraphProperties::KeepWithNext));
    }
    // The alignment was not changed: the first paragraph keeps its own.
    QVERIFY(!blockOf(sample, kFirst).blockFormat().hasProperty(QTextFormat::BlockAlignment));
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

void TestParagraphActions::borderFrameMadeEditedAndRemoved() {
    EditorSample sample;
    QVERIFY(sample.started());
    const QByteArray before = sample.stream();
    // The block count before framing is kept to show the frame adds only one block.
    const int blocks = sample.editor().document()->blockCount();
    QVERIFY(selectSpan(sample, QStringLiteral("several"), QStringLiteral("follows")));
    sample.fixture().prompter.dialogs.enqueue([&sample](QDialog& dialog) {
        click(dialog, "borderDouble");
        child<QDoubleSpinBox>(dialog, "borderWidth")->setValue(3);
        child<QDoubleSpinBox>(dialog, "padding")->setValue(5);
        // The colour answer is queued inside the handler, ahead of the borderColor click that
        // opens the colour dialog.
        scriptColor(sample, Qt::red);
        click(dialog, "borderColor");
        return int(QDialog::Accepted);
    });
    sample.action(Action::ParagraphBorders)->trigger();
    // Both selected paragraphs must sit in one shared frame, and the list after them must stay
    // outside it.
    QTextFrame* frame = borderFrameOf(blockOf(sample, kFirst));
    QVERIFY(frame);
    QCOMPARE(borderFrameOf(blockOf(sample, kSecond)), frame);
    QVERIFY(!borderFrameOf(blockOf(sample, QStringLiteral("Apples"))));
    const QTextFrameFormat format = frame->frameFormat();
    QCOMPARE(format.border(), 3.0);
    QCOMPARE(format.borderStyle(), QTextFrameFormat::BorderStyle_Double);
    QCOMPARE(format.borderBrush().color(), QColor(Qt::red));
    QCOMPARE(format.padding(), 5.0);
    // The frame adds no empty paragraph but the one Qt needs before a frame at the start.
    QCOMPARE(sample.editor().document()->blockCount(), blocks + 1);
    const QByteArray framed = sample.stream();

    // Run again inside the frame: the dialog edits the frame, here adding a fill.
    sample.fixture().prompter.dialogs.enqueue([&sample](QDialog& dialog) {
        // Rejecting when the dialog does not preset the existing double border makes a dialog that
        // ignores the frame fail the checks below.
        if (!child<QAbstractButton>(dialog, "borderDouble")->isChecked())
            return int(QDialog::Rejected);
        scriptColor(sample, Qt::yellow);
        click(dialog, "fillColor");
        return int(QDialog::Accepted);
    });
    sample.action(Action::ParagraphBorders)->trigger();
    // The same frame object is expected, so editing changes its format in place and does not wrap
    // the paragraphs again.
    QCOMPARE(borderFrameOf(blockOf(sample, kFirst)), frame);
    QCOMPARE(frame->frameFormat().background().color(), QColor(Qt::yellow));
    // Undoing the fill returns to the framed stream, so the removal below starts from the plain
    // frame.
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), framed);

    // No border and no fill: the frame goes, the paragraphs stay.
    sample.fixture().prompter.dialogs.enqueue([](QDialog& dialog) {
        click(dialog, "borderNone");
        click(dialog, "noFill");
        return int(QDialog::Accepted);
    });
    sample.action(Action::ParagraphBorders)->trigger();
    QVERIFY(!borderFrameOf(blockOf(sample, kFirst)));
    // Removal must restore the original stream exactly, dropping the extra block as well as the
    // frame.
    QCOMPARE(sample.stream(), before);
    // The first undo brings the frame back, and the second reverts its creation.
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), framed);
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

void TestParagraphActions::borderAnywhereRemovesCleanly_data() {
    QTest::addColumn<QString>("from");  // empty: the caret in the middle cell
    QTest::addColumn<QString>("to");
    QTest::newRow("in a cell") << QString() << QString();
    // One match used as both ends confines the selection to the paragraph holding ends the.
    QTest::newRow("at the end") << QStringLiteral("ends the") << QStringLiteral("ends the");
    QTest::newRow("over list, table and picture")
        << QStringLiteral("Pears") << QStringLiteral("ends the sample");
}

void TestParagraphActions::borderAnywhereRemovesCleanly() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    EditorSample sample;
    QVERIFY(sample.started());
    const QByteArray before = sample.stream();
    // The lambda is called before each command, so both commands act on the same range.
    const auto select = [&] {
        if (from.isEmpty())
            sample.placeCaretInCell(1, 1);
        else
            QVERIFY(selectSpan(sample, from, to));
    };
    const auto runBorders = [&](const char* type) {
        sample.fixture().prompter.dialogs.enqueue([type](QDialog& dialog) {
            click(dialog, type);
            return int(QDialog::Accepted);
        });
        sample.action(Action::ParagraphBorders)->trigger();
    };
    select();
    runBorders("borderSingle");
    // The frame is checked at the caret's block after the command, which works for both a
    // collapsed caret and a span.
    const QTextBlock caretBlock = sample.editor().textCursor().block();
    QVERIFY(borderFrameOf(caretBlock));
    const QByteArray framed = sample.stream();
    select();
    runBorders("borderNone");
    // Removal must leave no trace, whether the frame was in a cell, at the end or over mixed
    // content.
    QCOMPARE(sample.stream(), before);
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), framed);
}

void TestParagraphActions::paragraphColor() {
    EditorSample sample;
    QVERIFY(sample.started());
    const QByteArray before = sample.stream();
    QVERIFY(selectSpan(sample, QStringLiteral("several"), QStringLiteral("follows")));
    // The colour is queued before the trigger because the command opens the colour dialog itself.
    scriptColor(sample, QColor(255, 240, 200));
    sample.action(Action::ParagraphColor)->trigger();
    for (const QString& text : {kFirst, kSecond})
        QCOMPARE(blockOf(sample, text).blockFormat().background().color(), QColor(255, 240, 200));
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

void TestParagraphActions::fillColor_data() {
    QTest::addColumn<int>(
        "target");  // FillColorDialog::Target: 0 text, 1 paragraph, 2 cell, 3 table
    QTest::newRow("text") << 0;
    QTest::newRow("paragraph") << 1;
    QTest::newRow("cell") << 2;
    QTest::newRow("table") << 3;
}

void TestParagraphActions::fillColor() {
    QFETCH(int, target);
    EditorSample sample;
    QVERIFY(sample.started());
    const QByteArray before = sample.stream();
    // Targets 2 and 3 need a table, so the caret goes to cell (1, 1); the text and paragraph
    // targets use a selection in the first paragraph.
    const bool inTable = target >= 2;
    if (inTable)
        sample.placeCaretInCell(1, 1);
    else
        QVERIFY(sample.select(QStringLiteral("several words")));
    int targets = 0;
    sample.fixture().prompter.dialogs.enqueue([&](QDialog& dialog) {
        auto* applyTo = child<QComboBox>(dialog, "applyTo");
        // The count is kept to check that the dialog offers four targets inside a table and two
        // outside one.
        targets = applyTo->count();
        // Items are found by their data, so the row's number picks the target whatever its
        // position in the combo box.
        applyTo->setCurrentIndex(applyTo->findData(target));
        click(dialog, "swatch11");  // yellow
        if (inTable)
            child<QDoubleSpinBox>(dialog, "padding")->setValue(6);
        return int(QDialog::Accepted);
    });
    sample.action(Action::FillColor)->trigger();
    QCOMPARE(targets, inTable ? 4 : 2);
    const QColor yellow(Qt::yellow);
    // This is null outside a table and is used only in the cell and table cases.
    QTextTable* table = sample.editor().textCursor().currentTable();
    QTextCursor inside = sample.editor().textCursor();
    // A cursor one place past the selection start reads the first selected character, because
    // charFormat gives the format of the character before the position.
    inside.setPosition(inside.selectionStart() + 1);
    switch (target) {
        case 0:
            QCOMPARE(inside.charFormat().background().color(), yellow);
            // A text fill must colour characters only and leave the paragraph without a background
            // brush.
            QVERIFY(
                !blockOf(sample, kFirst).blockFormat().hasProperty(QTextFormat::BackgroundBrush));
            break;
        case 1:
            QCOMPARE(blockOf(sample, kFirst).blockFormat().background().color(), yellow);
            break;
        case 2:
            QCOMPARE(table->cellAt(1, 1).format().background().color(), yellow);
            // A cell padding of 6 shows up as the cell's top padding.
            QCOMPARE(table->cellAt(1, 1).format().toTableCellFormat().topPadding(), 6.0);
            // The neighbouring cell (0, 0) must keep no brush, so the fill reaches only the
            // caret's cell.
            QCOMPARE(table->cellAt(0, 0).format().background().style(), Qt::NoBrush);
            break;
        case 3:
            QCOMPARE(table->format().background().color(), yellow);
            // For the whole table the padding lands on the table's cellPadding.
            QCOMPARE(table->format().cellPadding(), 6.0);
            break;
    }
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

void TestParagraphActions::bulletsOnAndOff() {
    EditorSample sample;
    QVERIFY(sample.started());
    const QByteArray before = sample.stream();
    // fruit is the existing bulleted list, kept to tell new lists from it.
    const QTextList* fruit = blockOf(sample, QStringLiteral("Apples")).textList();

    // Two paragraphs become one new list.
    QVERIFY(selectSpan(sample, QStringLiteral("several"), QStringLiteral("follows")));
    // Bullets on two plain paragraphs must make a new disc list holding both, not join the fruit
    // list.
    sample.action(Action::Bullets)->trigger();
    const QTextList* made = blockOf(sample, kFirst).textList();
    QVERIFY(made && made != fruit);
    QCOMPARE(blockOf(sample, kSecond).textList(), made);
    QCOMPARE(made->format().style(), QTextListFormat::ListDisc);
    QVERIFY(sample.action(Action::Bullets)->isChecked());
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);

    // The empty paragraph just above the bulleted list joins it.
    QTextCursor above(blockOf(sample, QStringLiteral("Apples")).previous());
    sample.editor().setTextCursor(above);
    // The empty paragraph starts outside any list, so Bullets must read unchecked there first.
    QVERIFY(!sample.action(Action::Bullets)->isChecked());
    sample.action(Action::Bullets)->trigger();
    QCOMPARE(blockOf(sample, QStringLiteral("Apples")).previous().textList(), fruit);
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);

    // Off for the first item: it leaves the list at its own indent, the second stays.
    QVERIFY(sample.placeCaretAt(QStringLiteral("Apples")));
    // Switching bullets off removes only that item from the list and leaves its block indent at 0.
    sample.action(Action::Bullets)->trigger();
    QVERIFY(!blockOf(sample, QStringLiteral("Apples")).textList());
    QCOMPARE(blockOf(sample, QStringLiteral("Apples")).blockFormat().indent(), 0);
    QCOMPARE(blockOf(sample, QStringLiteral("Pears")).textList(), fruit);
    QVERIFY(!sample.action(Action::Bullets)->isChecked());
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);

    // Numbering on a bulleted item makes a numbered list of it.
    QVERIFY(sample.placeCaretAt(QStringLiteral("Pears")));
    // Numbering on a bulleted item moves it into a new decimal list, and Bullets must switch off.
    sample.action(Action::Numbering)->trigger();
    const QTextList* numbered = blockOf(sample, QStringLiteral("Pears")).textList();
    QVERIFY(numbered && numbered != fruit);
    QCOMPARE(numbered->format().style(), QTextListFormat::ListDecimal);
    QVERIFY(sample.action(Action::Numbering)->isChecked());
    QVERIFY(!sample.action(Action::Bullets)->isChecked());
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

void TestParagraphActions::listDialog_data() {
    // Each row gives the caret paragraph, the dialog's style button, restart or continue, and the
    // expected list style, start number and membership.
    QTest::addColumn<QString>("caret");
    QTest::addColumn<QString>("style");  // the style button
    QTest::addColumn<bool>("restart");
    QTest::addColumn<int>("expectedStyle");  // 0: the paragraph leaves its list
    QTest::addColumn<int>("expectedStart");
    QTest::addColumn<bool>("joinsApples");
    QTest::addColumn<bool>("carriesQuinces");  // the item after Pears ends in the same list
    // The first paragraph is not in a list: it becomes a new upper-roman list starting at 5 that
    // does not join the fruit list.
    QTest::newRow("roman from 5") << kFirst << "upperRoman" << true
                                  << int(QTextListFormat::ListUpperRoman) << 5 << false << false;
    // Restarting on the middle item splits the list: Pears and Quinces move to a new list starting
    // at 5 while Apples stays behind.
    QTest::newRow("reset splits the list, the items after follow")
        << QStringLiteral("Pears") << "decimal" << true << int(QTextListFormat::ListDecimal) << 5
        << false << true;
    // Continuing keeps Pears in Apples' list, so the start of 5 is not applied and the start reads
    // as 1.
    QTest::newRow("continue keeps the list")
        << QStringLiteral("Pears") << "decimal" << false << int(QTextListFormat::ListDecimal) << 1
        << true << true;
    // No number takes Pears out of every list, while Apples keeps its own.
    QTest::newRow("none") << QStringLiteral("Pears") << "noNumber" << false << 0 << 0 << false
                          << false;
}

void TestParagraphActions::listDialog() {
    QFETCH(QString, caret);
    QFETCH(QString, style);
    QFETCH(bool, restart);
    QFETCH(int, expectedStyle);
    QFETCH(int, expectedStart);
    QFETCH(bool, joinsApples);
    QFETCH(bool, carriesQuinces);
    EditorSample sample;
    QVERIFY(sample.started());
    // A third item makes Pears a middle one.
    QTextCursor after(blockOf(sample, QStringLiteral("Pears")));
    after.movePosition(QTextCursor::EndOfBlock);
    // insertBlock carries the block format of Pears, list included, onto Quinces; this happens
    // before the baseline, so the undo below stops here.
    after.insertBlock();
    after.insertText(QStringLiteral("Quinces"));
    const QByteArray before = sample.stream();
    QVERIFY(sample.placeCaretAt(caret));
    sample.fixture().prompter.dialogs.enqueue([&](QDialog& dialog) {
        // The row's style name is the object name of the button that is clicked.
        click(dialog, style.toLatin1().constData());
        child<QLineEdit>(dialog, "numberPrefix")->setText(QStringLiteral("("));
        child<QLineEdit>(dialog, "numberSuffix")->setText(QStringLiteral(")"));
        click(dialog, restart ? "restartNumbering" : "continueNumbering");
        // Start number 5 and level 2 are set in every row, so the rows differ only in whether they
        // take effect.
        child<QSpinBox>(dialog, "startNumber")->setValue(5);
        child<QSpinBox>(dialog, "level")->setValue(2);
        return int(QDialog::Accepted);
    });
    sample.action(Action::ListDialog)->trigger();
    const QTextList* list = blockOf(sample, caret).textList();
    const QTextList* apples = blockOf(sample, QStringLiteral("Apples")).textList();
    if (expectedStyle == 0) {
        QVERIFY(!list);
        QVERIFY(apples);
    } else {
        QVERIFY(list);
        QCOMPARE(int(list->format().style()), expectedStyle);
        const QTextListFormat format = list->format();
        // A list without ListStart counts as starting at 1.
        QCOMPARE(format.hasProperty(ParagraphProperties::ListStart)
                     ? format.intProperty(ParagraphProperties::ListStart)
                     : 1,
                 expectedStart);
        QCOMPARE(list->format().numberPrefix(), QStringLiteral("("));
        QCOMPARE(list->format().numberSuffix(), QStringLiteral(")"));
        // Level 2 in the dialog must end as list indent 2.
        QCOMPARE(list->format().indent(), 2);
        QCOMPARE(list == apples, joinsApples);
        QCOMPARE(blockOf(sample, QStringLiteral("Quinces")).textList() == list, carriesQuinces);
        QVERIFY(sample.action(Action::Numbering)->isChecked());
    }
    // When Pears has left Apples' list, that list must keep its disc bullets: the dialog changed
    // only the list the caret moved to.
    if (caret == QStringLiteral("Pears") && !joinsApples)
        QCOMPARE(apples->format().style(), QTextListFormat::ListDisc);
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

// In a list item Tab and Shift+Tab change its level, and the focus stays in the editor.
void TestParagraphActions::tabChangesAListItemsLevel() {
    EditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    // The editor is given focus first, so the focus checks below show the keys did not move it.
    editor.setFocus();
    QVERIFY(sample.placeCaretAt(QStringLiteral("ars")));  // inside the item's text
    // Level 0 means Pears is in no list at all.
    const auto level = [&sample] {
        const QTextList* list = blockOf(sample, QStringLiteral("Pears")).textList();
        return list ? list->format().indent() : 0;
    };
    // Tab moves Pears one level in, to indent 2, and Shift+Tab brings it back to 1.
    QTest::keyClick(&editor, Qt::Key_Tab);
    QCOMPARE(level(), 2);
    QTest::keyClick(&editor, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(level(), 1);
    // At the outermost level Shift+Tab has nowhere to go; it still keeps the focus.
    QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(level(), 1);
    QCOMPARE(sample.fixture().window().focusWidget(), &editor);
    // The text is unchanged, so none of the presses inserted a tab character into the item.
    QCOMPARE(blockOf(sample, QStringLiteral("Pears")).text(), QStringLiteral("Pears"));
}

// Elsewhere Tab inserts a tab and Shift+Tab does nothing; neither moves the focus.
void TestParagraphActions::tabOutsideListsAndTables() {
    EditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    editor.setFocus();
    // The tab lands before several, as the check for holds followed by a tab and then several
    // shows.
    QVERIFY(sample.placeCaretAt(QStringLiteral("several")));
    QTest::keyClick(&editor, Qt::Key_Tab);
    QVERIFY(editor.toPlainText().contains(QStringLiteral("holds \tseveral")));
    const QString withTab = editor.toPlainText();
    // Shift+Tab outside a list must leave the text unchanged.
    QTest::keyClick(&editor, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(editor.toPlainText(), withTab);
    QCOMPARE(sample.fixture().window().focusWidget(), &editor);
    // Typing goes on where it was.
    QTest::keyClicks(&editor, QStringLiteral("x"));
    QVERIFY(editor.toPlainText().contains(QStringLiteral("holds \txseveral")));
}

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestParagraphActions)
#include "tst_paragraphactions.moc"
