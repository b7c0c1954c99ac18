/*
 * Drives the editor's table commands through an EditorSample whose document holds a 3 x 3 table,
 * and checks each result against a short text picture of the table and against the document stream
 * before and after one undo. The helpers find tables depth first, draw the picture, select cell
 * ranges and queue scripted answers on the fixture's prompter for the dialogs a command opens.
 * Each dialog handler is queued before the action that opens the dialog is triggered. The stream
 * to compare is taken after any preparatory commands, so one undo must restore exactly that state.
 */
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>
#include <QWidgetAction>
#include <QtTest>

#include "editor/TableEditor.h"
#include "editor/TableGridOverlay.h"
#include "editor/TableSizeChooser.h"
#include "editor/actions/EditorActions.h"
#include "editor/actions/TableActions.h"
#include "support/EditorSample.h"

// The table commands on the sample document's 3 x 3 table: each changes the table as it must
// and one undo gives back the document exactly; selections not within one table are refused.
class TestTableActions : public QObject {
    Q_OBJECT
private slots:
    // Each slot ending in _data adds the rows that QtTest runs the slot of the same name on, once
    // per row.
    void tabMovesBetweenCells_data();
    void tabMovesBetweenCells();
    void commandAndUndo_data();
    void commandAndUndo();
    void cellFormatAndUndo_data();
    void cellFormatAndUndo();
    void selectCommands_data();
    void selectCommands();
    void refusesSelectionsBeyondOneTable_data();
    void refusesSelectionsBeyondOneTable();
    void insertTableDialog();
    void propertiesDialog();
    void statesOutsideTableAndReadOnly();
    void gridLinesOnlyWhereNoBorders();
    void sizeChooserGrowsAndChooses();
    void sizeChooserInsertsTable();
};

namespace {

// The answers scriptSplit gives the split dialog; NoDialog queues no handler, for commands that
// open no dialog.
enum Script { NoDialog, SplitOriginal, SplitTwoColumns, SplitTwoRows };

// Walks the frame tree depth first and in order, appending a table before the tables nested in it.
// A nested table therefore comes right after its parent and before any later sibling table.
QList<QTextTable*> tablesOf(QTextFrame* frame) {
    QList<QTextTable*> tables;
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables.append(table);
        // Recursing into every child, not just tables, also finds tables nested inside cells.
        tables += tablesOf(child);
    }
    return tables;
}

// Because tablesOf lists a parent before its nested tables, a table inserted inside a cell never
// becomes the first table. The result is null once the document holds no table, and picture then
// gives an empty string.
QTextTable* firstTable(const EditorSample& sample) {
    const QList<QTextTable*> tables = tablesOf(sample.editor().document()->rootFrame());
    return tables.isEmpty() ? nullptr : tables.first();
}

// Joins only valid blocks: when the frame iterator stands on a child frame such as a nested table,
// currentBlock() is invalid and is skipped. Nested tables therefore add nothing to the text.
QString cellText(const QTextTableCell& cell) {
    QStringList paragraphs;
    for (auto it = cell.begin(); !it.atEnd(); ++it)
        if (it.currentBlock().isValid())
            paragraphs << it.currentBlock().text();
    return paragraphs.join(QLatin1Char('/'));
}

// The table row by row: each cell's paragraphs joined by '/', a place covered by the cell to
// its left '<', by the cell above '^'.
QString picture(QTextTable* table) {
    // A missing table draws as the empty string, which is the expected picture after the whole
    // table is deleted.
    if (!table)
        return QString();
    QStringList rows;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // The row is tested first, so a place covered from above and from the left, such as
            // (1,1) of a merged 2x2 block at (0,0), draws as '^', not '<'.
            cells << (cell.row() < r      ? QStringLiteral("^")
                      : cell.column() < c ? QStringLiteral("<")
                                          : cellText(cell));
        }
        rows << cells.join(QLatin1Char(','));
    }
    // The separator matches kSample's " | " between rows and "," between cells.
    return rows.join(QStringLiteral(" | "));
}

// Here a QPoint holds (row, column): x is passed as the row to cellAt. This is the reverse of the
// tab test's (column, row) points and of the QRect in selectCommands_data.
void selectCells(EditorSample& sample, QTextTable* table, QPoint from, QPoint to) {
    QTextCursor cursor(sample.editor().document());
    cursor.setPosition(table->cellAt(from.x(), from.y()).firstPosition());
    // A single point leaves a bare caret in that cell rather than an empty selection, so
    // single-cell commands see the ordinary caret case.
    if (to != from)
        cursor.setPosition(table->cellAt(to.x(), to.y()).firstPosition(), QTextCursor::KeepAnchor);
    sample.editor().setTextCursor(cursor);
}

// Queues one handler on the prompter that sets up the split dialog and accepts it. It must run
// before the split action is triggered so that the handler is waiting when the dialog opens.
void scriptSplit(ScriptedPrompter& prompter, int script) {
    if (script == NoDialog)
        return;
    // The script is captured by value because the handler runs later, when the dialog is shown.
    prompter.dialogs.enqueue([script](QDialog& dialog) {
        if (script == SplitOriginal) {
            dialog.findChild<QRadioButton*>(QStringLiteral("rbOriginal"))->setChecked(true);
        } else {
            // For a specified split the unused count is set to 1, so SplitTwoColumns gives 2 x 1
            // and SplitTwoRows gives 1 x 2.
            dialog.findChild<QRadioButton*>(QStringLiteral("rbSpecified"))->setChecked(true);
            dialog.findChild<QSpinBox*>(QStringLiteral("spinColumns"))
                ->setValue(script == SplitTwoColumns ? 2 : 1);
            dialog.findChild<QSpinBox*>(QStringLiteral("spinRows"))
                ->setValue(script == SplitTwoRows ? 2 : 1);
        }
        // The returned code stands for the dialog's exec result; Accepted makes the command go
        // ahead.
        return int(QDialog::Accepted);
    });
}

// The picture of the untouched sample table: rows separated by " | ", cells by ",".
const QString kSample =
    QStringLiteral("cell 00,cell 01,cell 02 | cell 10,cell 11,cell 12 | cell 20,cell 21,cell 22");

}  // namespace

// Columns: commands run first, the command under test, the selected corners as (row, column), the
// split script and the expected picture.
void TestTableActions::commandAndUndo_data() {
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("action");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("script");
    QTest::addColumn<QString>("after");
    const int none = NoDialog;
    QTest::newRow("row above") << QList<int>{} << int(Action::TableInsertRowsAbove) << QPoint(1, 1)
                               << QPoint(1, 1) << none
                               << "cell 00,cell 01,cell 02 | ,, | cell 10,cell 11,cell 12 | "
                                  "cell 20,cell 21,cell 22";
    // Cells (0,0) to (1,0) cover rows 0 and 1, so two rows are inserted below row 1, before row 2.
    QTest::newRow("two rows below")
        << QList<int>{} << int(Action::TableInsertRowsBelow) << QPoint(0, 0) << QPoint(1, 0) << none
        << "cell 00,cell 01,cell 02 | cell 10,cell 11,cell 12 | ,, | ,, | cell 20,cell 21,cell 22";
    QTest::newRow("column left") << QList<int>{} << int(Action::TableInsertColumnLeft)
                                 << QPoint(1, 1) << QPoint(1, 1) << none
                                 << "cell 00,,cell 01,cell 02 | cell 10,,cell 11,cell 12 | "
                                    "cell 20,,cell 21,cell 22";
    // Cells (0,0) to (0,1) cover columns 0 and 1, so two columns are inserted to the right of
    // column 1.
    QTest::newRow("two columns right")
        << QList<int>{} << int(Action::TableInsertColumnRight) << QPoint(0, 0) << QPoint(0, 1)
        << none
        << "cell 00,cell 01,,,cell 02 | cell 10,cell 11,,,cell 12 | cell 20,cell 21,,,cell 22";
    // Rows 0 and 1 are covered by the selection and removed, leaving only row 2.
    QTest::newRow("delete two rows") << QList<int>{} << int(Action::TableDeleteRows) << QPoint(0, 1)
                                     << QPoint(1, 1) << none << "cell 20,cell 21,cell 22";
    QTest::newRow("delete column")
        << QList<int>{} << int(Action::TableDeleteColumns) << QPoint(1, 1) << QPoint(1, 1) << none
        << "cell 00,cell 02 | cell 10,cell 12 | cell 20,cell 22";
    // Deleting all three rows removes the table, so no first table remains and the picture is
    // empty.
    QTest::newRow("delete every row") << QList<int>{} << int(Action::TableDeleteRows)
                                      << QPoint(0, 0) << QPoint(2, 0) << none << QString();
    QTest::newRow("delete table") << QList<int>{} << int(Action::TableDeleteTable) << QPoint(1, 1)
                                  << QPoint(1, 1) << none << QString();
    QTest::newRow("merge 2x2") << QList<int>{} << int(Action::TableMergeCells) << QPoint(0, 0)
                               << QPoint(1, 1) << none
                               << "cell 00/cell 01/cell 10/cell 11,<,cell 02 | ^,^,cell 12 | "
                                  "cell 20,cell 21,cell 22";
    // A merge runs first; splitting back to the original grid keeps all the text in the top-left
    // cell and leaves the other three empty.
    QTest::newRow("split back") << QList<int>{int(Action::TableMergeCells)}
                                << int(Action::TableSplitCells) << QPoint(0, 0) << QPoint(1, 1)
                                << int(SplitOriginal)
                                << "cell 00/cell 01/cell 10/cell 11,,cell 02 | ,,cell 12 | "
                                   "cell 20,cell 21,cell 22";
    // Splitting one cell into two columns widens the table: the new column is covered by the old
    // cell to its left in rows 0 and 2 and is empty in row 1.
    QTest::newRow("split into two columns")
        << QList<int>{} << int(Action::TableSplitCells) << QPoint(1, 1) << QPoint(1, 1)
        << int(SplitTwoColumns)
        << "cell 00,cell 01,<,cell 02 | cell 10,cell 11,,cell 12 | cell 20,cell 21,<,cell 22";
    QTest::newRow("split into two rows")
        << QList<int>{} << int(Action::TableSplitCells) << QPoint(1, 1) << QPoint(1, 1)
        << int(SplitTwoRows)
        << "cell 00,cell 01,cell 02 | cell 10,cell 11,cell 12 | ^,,^ | cell 20,cell 21,cell 22";
    // From (0,1) to (1,2) covers rows 0 to 1 and columns 1 to 2. The expected picture shows that
    // block merged into one cell and then split into two columns that each span both rows.
    QTest::newRow("split four cells into two columns")
        << QList<int>{} << int(Action::TableSplitCells) << QPoint(0, 1) << QPoint(1, 2)
        << int(SplitTwoColumns)
        << "cell 00,cell 01/cell 02/cell 11/cell 12, | cell 10,^,^ | cell 20,cell 21,cell 22";
    // The merged 2x2 cell already spans two columns, so splitting it into two columns gives two
    // cells that each still span two rows.
    QTest::newRow("split merged into two columns")
        << QList<int>{int(Action::TableMergeCells)} << int(Action::TableSplitCells) << QPoint(0, 0)
        << QPoint(1, 1) << int(SplitTwoColumns)
        << "cell 00/cell 01/cell 10/cell 11,,cell 02 | ^,^,cell 12 | cell 20,cell 21,cell 22";
}

// The table is checked against kSample first, so every row starts from the same table.
void TestTableActions::commandAndUndo() {
    QFETCH(QList<int>, before);
    QFETCH(int, action);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, script);
    QFETCH(QString, after);
    EditorSample sample;
    QVERIFY(sample.started());
    QCOMPARE(picture(firstTable(sample)), kSample);
    selectCells(sample, firstTable(sample), from, to);
    // Preparatory commands run on the same selection, and both snapshots are taken afterwards, so
    // the single undo is tested against the state just before the command under test.
    for (int earlier : before) sample.action(Action(earlier))->trigger();
    const QString pictureBefore = picture(firstTable(sample));
    const QByteArray streamBefore = sample.stream();
    // The split handler is queued before the trigger; rows with NoDialog queue nothing.
    scriptSplit(sample.fixture().prompter, script);
    QVERIFY(sample.action(Action(action))->isEnabled());
    sample.action(Action(action))->trigger();
    QCOMPARE(picture(firstTable(sample)), after);
    // Even when rows or the whole table go, the paragraph after the table must survive.
    QVERIFY(sample.editor().toPlainText().contains(QStringLiteral("The last paragraph")));
    sample.editor().document()->undo();
    // One undo must restore the exact stream, so each command must form a single undo step.
    QCOMPARE(sample.stream(), streamBefore);
    QCOMPARE(picture(firstTable(sample)), pictureBefore);
}

// Columns: commands run first, the cell command, the format property checked on cell (1,1), its
// expected value, and whether the action is checked afterwards.
void TestTableActions::cellFormatAndUndo_data() {
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("checked");
    const int none = int(QTextFrameFormat::BorderStyle_None);
    const int solid = int(QTextFrameFormat::BorderStyle_Solid);
    QTest::newRow("top") << QList<int>{} << int(Action::TableCellAlignTop)
                         << int(QTextFormat::TextVerticalAlignment)
                         << QVariant(int(QTextCharFormat::AlignTop)) << true;
    QTest::newRow("middle") << QList<int>{} << int(Action::TableCellAlignMiddle)
                            << int(QTextFormat::TextVerticalAlignment)
                            << QVariant(int(QTextCharFormat::AlignMiddle)) << true;
    QTest::newRow("bottom") << QList<int>{} << int(Action::TableCellAlignBottom)
                            << int(QTextFormat::TextVerticalAlignment)
                            << QVariant(int(QTextCharFormat::AlignBottom)) << true;
    // After middle alignment, the default command removes the property, so the expected value is
    // an invalid QVariant.
    QTest::newRow("default") << QList<int>{int(Action::TableCellAlignMiddle)}
                             << int(Action::TableCellAlignDefault)
                             << int(QTextFormat::TextVerticalAlignment) << QVariant() << true;
    // Sample cells start with every border on, so toggling a side turns it off and leaves the
    // action unchecked.
    QTest::newRow("left off") << QList<int>{} << int(Action::TableCellLeftBorder)
                              << int(QTextFormat::TableCellLeftBorderStyle) << QVariant(none)
                              << false;
    QTest::newRow("right off") << QList<int>{} << int(Action::TableCellRightBorder)
                               << int(QTextFormat::TableCellRightBorderStyle) << QVariant(none)
                               << false;
    QTest::newRow("top off") << QList<int>{} << int(Action::TableCellTopBorder)
                             << int(QTextFormat::TableCellTopBorderStyle) << QVariant(none)
                             << false;
    // The bottom border is toggled twice: off by the preparatory command, then back to solid, so
    // the action is checked again.
    QTest::newRow("bottom back on")
        << QList<int>{int(Action::TableCellBottomBorder)} << int(Action::TableCellBottomBorder)
        << int(QTextFormat::TableCellBottomBorderStyle) << QVariant(solid) << true;
    // Only the top side is checked as a sample of the four sides that the command clears.
    QTest::newRow("no borders") << QList<int>{} << int(Action::TableCellNoBorders)
                                << int(QTextFormat::TableCellTopBorderStyle) << QVariant(none)
                                << true;
    QTest::newRow("all borders") << QList<int>{int(Action::TableCellNoBorders)}
                                 << int(Action::TableCellAllBorders)
                                 << int(QTextFormat::TableCellLeftBorderStyle) << QVariant(solid)
                                 << true;
}

void TestTableActions::cellFormatAndUndo() {
    QFETCH(QList<int>, before);
    QFETCH(int, action);
    QFETCH(int, property);
    QFETCH(QVariant, expected);
    QFETCH(bool, checked);
    EditorSample sample;
    QVERIFY(sample.started());
    sample.placeCaretInCell(1, 1);
    // The stream is taken after the preparatory commands, so undo is compared with the state just
    // before the tested command.
    for (int earlier : before) sample.action(Action(earlier))->trigger();
    const QByteArray streamBefore = sample.stream();
    sample.action(Action(action))->trigger();
    QTextTable* table = firstTable(sample);
    QCOMPARE(table->cellAt(1, 1).format().property(property), expected);
    // The checked state is read after the trigger, so it must reflect cell (1,1)'s new format.
    QCOMPARE(sample.action(Action(action))->isChecked(), checked);
    // A border is shared with the neighbour across it: both lose or gain it.
    if (action == int(Action::TableCellLeftBorder))
        QCOMPARE(table->cellAt(1, 0).format().property(QTextFormat::TableCellRightBorderStyle),
                 expected);
    // Cell formats must leave the table's text and spans as they were.
    QCOMPARE(picture(table), kSample);
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), streamBefore);
}

void TestTableActions::selectCommands_data() {
    QTest::addColumn<int>("action");
    // QRect x is the column and y the row, in the same order as selectedTableCells fills column,
    // row, columns and rows.
    QTest::addColumn<QRect>("cells");  // x: column, y: row
    QTest::newRow("cell") << int(Action::TableSelectCell) << QRect(1, 1, 1, 1);
    QTest::newRow("row") << int(Action::TableSelectRows) << QRect(0, 1, 3, 1);
    QTest::newRow("column") << int(Action::TableSelectColumns) << QRect(1, 0, 1, 3);
    QTest::newRow("table") << int(Action::TableSelectTable) << QRect(0, 0, 3, 3);
}

void TestTableActions::selectCommands() {
    QFETCH(int, action);
    QFETCH(QRect, cells);
    EditorSample sample;
    QVERIFY(sample.started());
    sample.placeCaretInCell(1, 1);
    const QByteArray before = sample.stream();
    sample.action(Action(action))->trigger();
    const QTextCursor selection = sample.editor().textCursor();
    // A single cell has no complex selection, so the test checks that the selected text is that
    // cell's content.
    if (cells.width() * cells.height() == 1) {
        QCOMPARE(selection.selectedText(), QStringLiteral("cell 11"));
    } else {
        QVERIFY(selection.hasComplexSelection());
        int row = -1, rows = 0, column = -1, columns = 0;
        selection.selectedTableCells(&row, &rows, &column, &columns);
        QCOMPARE(QRect(column, row, columns, rows), cells);
    }
    // Selecting must not change the document.
    QCOMPARE(sample.stream(), before);
}

// Each row names a selection that reaches beyond one table.
void TestTableActions::refusesSelectionsBeyondOneTable_data() {
    QTest::addColumn<QString>("selection");
    QTest::newRow("text and a cell") << QStringLiteral("text");
    QTest::newRow("two tables") << QStringLiteral("two tables");
    QTest::newRow("nested and outer") << QStringLiteral("nested");
}

void TestTableActions::refusesSelectionsBeyondOneTable() {
    QFETCH(QString, selection);
    EditorSample sample;
    QVERIFY(sample.started());
    QTextDocument* doc = sample.editor().document();
    QTextTable* table = firstTable(sample);
    QTextCursor cursor(doc);
    // From document text outside the table ("Pears") into cell (1,1).
    if (selection == QLatin1String("text")) {
        cursor.setPosition(doc->find(QStringLiteral("Pears")).selectionStart());
        cursor.setPosition(table->cellAt(1, 1).firstPosition(), QTextCursor::KeepAnchor);
    } else if (selection == QLatin1String("two tables")) {
        // A 2x2 table is appended at the end of the document, and the selection runs from the
        // sample table into it.
        QTextCursor end(doc);
        end.movePosition(QTextCursor::End);
        QTextTable* second = end.insertTable(2, 2);
        cursor.setPosition(table->cellAt(1, 1).firstPosition());
        cursor.setPosition(second->cellAt(1, 1).firstPosition(), QTextCursor::KeepAnchor);
    } else {
        // A 2x2 table is inserted at the end of cell (2,2), and the selection runs from inside it
        // back to the outer cell (0,0).
        QTextTable* nested = table->cellAt(2, 2).lastCursorPosition().insertTable(2, 2);
        cursor.setPosition(nested->cellAt(1, 1).firstPosition());
        cursor.setPosition(table->cellAt(0, 0).firstPosition(), QTextCursor::KeepAnchor);
    }
    sample.editor().setTextCursor(cursor);
    QVERIFY(!TableEditor(cursor).canMerge());
    // The stream is taken after the extra tables are inserted, so only the refused commands are
    // checked for changes.
    const QByteArray before = sample.stream();
    // Each action must be disabled, and triggering it anyway must leave the document as it was.
    for (Action id : {Action::TableMergeCells, Action::TableSplitCells, Action::TableDeleteRows,
                      Action::TableDeleteColumns, Action::TableDeleteTable}) {
        QVERIFY2(!sample.action(id)->isEnabled(), qPrintable(sample.action(id)->objectName()));
        sample.action(id)->trigger();
    }
    // TableEditor is also called directly, bypassing the action states: merge and split must
    // report failure, and the deletes must do nothing.
    TableEditor direct(cursor);
    QVERIFY(!direct.mergeCells());
    QVERIFY(!direct.splitCell(2, 2));
    direct.deleteRows();
    direct.deleteTable();
    QCOMPARE(sample.stream(), before);
}

void TestTableActions::insertTableDialog() {
    EditorSample sample;
    QVERIFY(sample.started());
    ScriptedPrompter& prompter = sample.fixture().prompter;
    QVERIFY(sample.placeCaretAt(QStringLiteral("The last paragraph")));
    const QByteArray before = sample.stream();
    // The handler asks for 2 rows and 4 columns at full width and ticks the option to remember the
    // size for the next dialog.
    prompter.dialogs.enqueue([](QDialog& dialog) {
        dialog.findChild<QSpinBox*>(QStringLiteral("spinRows"))->setValue(2);
        dialog.findChild<QSpinBox*>(QStringLiteral("spinColumns"))->setValue(4);
        dialog.findChild<QRadioButton*>(QStringLiteral("rbFit"))->setChecked(true);
        dialog.findChild<QCheckBox*>(QStringLiteral("cbRemember"))->setChecked(true);
        return int(QDialog::Accepted);
    });
    sample.action(Action::InsertTable)->trigger();
    QTextTable* inserted = sample.editor().textCursor().currentTable();
    QVERIFY(inserted);
    QVERIFY(inserted != firstTable(sample));
    QCOMPARE(inserted->rows(), 2);
    QCOMPARE(inserted->columns(), 4);
    // Choosing fit gives a width of 100 percent.
    QCOMPARE(inserted->format().width(), QTextLength(QTextLength::PercentageLength, 100));
    QCOMPARE(inserted->format().border(), 1.0);
    QVERIFY(inserted->format().borderStyle() != QTextFrameFormat::BorderStyle_None);
    QVERIFY(inserted->format().cellPadding() > 0);
    // The paragraph the caret was in stays whole, after the table.
    const QString last = QStringLiteral("The last paragraph ends the sample.");
    const QTextCursor found = sample.editor().document()->find(last);
    QCOMPARE(found.block().text(), last);
    QVERIFY(found.position() > inserted->lastPosition());
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);

    // The size is remembered; inside a cell a table nests.
    sample.placeCaretInCell(0, 0);
    QSize shown;
    prompter.dialogs.enqueue([&shown](QDialog& dialog) {
        shown = {dialog.findChild<QSpinBox*>(QStringLiteral("spinColumns"))->value(),
                 dialog.findChild<QSpinBox*>(QStringLiteral("spinRows"))->value()};
        dialog.findChild<QRadioButton*>(QStringLiteral("rbManual"))->setChecked(true);
        // A manual width of 40 becomes a fixed constraint on each column; the test checks index 3,
        // the last of the four columns.
        dialog.findChild<QSpinBox*>(QStringLiteral("spinColumnWidth"))->setValue(40);
        return int(QDialog::Accepted);
    });
    QVERIFY(sample.action(Action::InsertTable)->isEnabled());
    sample.action(Action::InsertTable)->trigger();
    QCOMPARE(shown, QSize(4, 2));
    QTextTable* nested = sample.editor().textCursor().currentTable();
    // The nested table's parent frame is the sample table, and firstTable still finds the sample
    // table because parents come first.
    QVERIFY(nested && nested->parentFrame() == firstTable(sample));
    QCOMPARE(nested->format().columnWidthConstraints().value(3),
             QTextLength(QTextLength::FixedLength, 40));
}

void TestTableActions::propertiesDialog() {
    EditorSample sample;
    QVERIFY(sample.started());
    ScriptedPrompter& prompter = sample.fixture().prompter;
    // From (row 1, column 0) to (row 1, column 1): the two cells whose cell formats are checked
    // below.
    selectCells(sample, firstTable(sample), QPoint(1, 0), QPoint(1, 1));
    const QByteArray before = sample.stream();
    // The test expects width unit index 1 to give a percentage, table alignment index 1 to centre,
    // border style index 2 to give double, and cell alignment index 2 to align to the bottom.
    prompter.dialogs.enqueue([&prompter](QDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("comboWidthUnit"))->setCurrentIndex(1);
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("spinTableWidth"))->setValue(50);
        dialog.findChild<QComboBox*>(QStringLiteral("comboTableAlign"))->setCurrentIndex(1);
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("spinTableBorder"))->setValue(3);
        dialog.findChild<QComboBox*>(QStringLiteral("comboBorderStyle"))->setCurrentIndex(2);
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("spinCellPadding"))->setValue(6);
        dialog.findChild<QSpinBox*>(QStringLiteral("spinHeadingRows"))->setValue(1);
        dialog.findChild<QComboBox*>(QStringLiteral("comboCellVAlign"))->setCurrentIndex(2);
        dialog.findChild<QSpinBox*>(QStringLiteral("spinCellWidth"))->setValue(80);
        // The colour dialog's handler is queued inside the first handler, just before the button
        // is clicked, so it waits next in the queue when the colour dialog opens from within the
        // properties dialog.
        prompter.dialogs.enqueue([](QDialog& colors) {
            static_cast<QColorDialog&>(colors).setCurrentColor(QColor(Qt::yellow));
            return int(QDialog::Accepted);
        });
        dialog.findChild<QPushButton*>(QStringLiteral("btnCellColor"))->click();
        return int(QDialog::Accepted);
    });
    sample.action(Action::TableProperties)->trigger();
    QTextTable* table = firstTable(sample);
    const QTextTableFormat format = table->format();
    QCOMPARE(format.width(), QTextLength(QTextLength::PercentageLength, 50));
    QCOMPARE(format.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(format.border(), 3.0);
    QCOMPARE(format.borderStyle(), QTextFrameFormat::BorderStyle_Double);
    QCOMPARE(format.cellPadding(), 6.0);
    QCOMPARE(format.headerRowCount(), 1);
    // The cell width lands on column 1, the selection's last column, while column 2 stays
    // variable.
    QCOMPARE(format.columnWidthConstraints().value(1), QTextLength(QTextLength::FixedLength, 80));
    QCOMPARE(format.columnWidthConstraints().value(2).type(), QTextLength::VariableLength);
    for (int column : {0, 1}) {
        const QTextCharFormat cell = table->cellAt(1, column).format();
        QCOMPARE(cell.background().color(), QColor(Qt::yellow));
        QCOMPARE(cell.verticalAlignment(), QTextCharFormat::AlignBottom);
    }
    // Only the selected cells get the background; cell (0,0) keeps no brush at all.
    QVERIFY(!table->cellAt(0, 0).format().hasProperty(QTextFormat::BackgroundBrush));
    // An empty queue shows that both dialogs, outer and nested, were shown and answered.
    QVERIFY(prompter.dialogs.isEmpty());
    // All the properties, table and cell, must undo as one step.
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

void TestTableActions::statesOutsideTableAndReadOnly() {
    EditorSample sample;
    QVERIFY(sample.started());
    // With the caret in plain text, only inserting a table is possible.
    QVERIFY(sample.placeCaretAt(QStringLiteral("Pears")));
    QVERIFY(sample.action(Action::InsertTable)->isEnabled());
    for (Action id :
         {Action::TableInsertRowsAbove, Action::TableDeleteTable, Action::TableMergeCells,
          Action::TableSplitCells, Action::TableCellAlignTop, Action::TableProperties})
        QVERIFY2(!sample.action(id)->isEnabled(), qPrintable(sample.action(id)->objectName()));
    sample.placeCaretInCell(1, 1);
    QVERIFY(sample.action(Action::TableDeleteTable)->isEnabled());
    QVERIFY(sample.action(Action::TableSplitCells)->isEnabled());
    // A lone cell can be split but not merged; merging needs a range of at least two cells.
    QVERIFY(!sample.action(Action::TableMergeCells)->isEnabled());
    // A fresh cell has no alignment of its own and all its borders, so these two actions start
    // checked.
    QVERIFY(sample.action(Action::TableCellAlignDefault)->isChecked());
    QVERIFY(sample.action(Action::TableCellAllBorders)->isChecked());
    selectCells(sample, firstTable(sample), QPoint(0, 0), QPoint(1, 1));
    QVERIFY(sample.action(Action::TableMergeCells)->isEnabled());
    // Read-only turns off every editing command, inserting a table included.
    sample.editor().setReadOnly(true);
    for (Action id : {Action::InsertTable, Action::TableMergeCells, Action::TableDeleteRows,
                      Action::TableCellNoBorders, Action::TableProperties})
        QVERIFY2(!sample.action(id)->isEnabled(), qPrintable(sample.action(id)->objectName()));
}

// The grid-lines toggle starts on, but the overlay draws nothing while the table has borders of
// its own.
void TestTableActions::gridLinesOnlyWhereNoBorders() {
    EditorSample sample;
    QVERIFY(sample.started());
    auto* overlay = sample.editor().viewport()->findChild<TableGridOverlay*>(
        QStringLiteral("tableGridOverlay"));
    QVERIFY(overlay);
    QVERIFY(sample.action(Action::TableGridLines)->isChecked());
    QVERIFY(overlay->gridLines().isEmpty());

    QTextTable* table = firstTable(sample);
    QTextTableFormat borderless = table->format();
    borderless.setBorder(0);
    table->setFormat(borderless);
    const QList<QLineF> lines = overlay->gridLines();
    // With the border at zero the overlay draws each cell's four sides: 9 cells times 4 gives 36
    // lines.
    QCOMPARE(lines.size(), 9 * 4);
    // A vertical line runs between the texts of cells 10 and 11, through their height.
    QAbstractTextDocumentLayout* layout = sample.editor().document()->documentLayout();
    const QRectF left =
        layout->blockBoundingRect(table->cellAt(1, 0).firstCursorPosition().block());
    const QRectF right =
        layout->blockBoundingRect(table->cellAt(1, 1).firstCursorPosition().block());
    // The wanted line is vertical, lies between the right edge of cell 10's block and the left
    // edge of cell 11's block, and spans cell 11's block from top to bottom.
    const auto between = std::find_if(lines.cbegin(), lines.cend(), [&](const QLineF& line) {
        return line.x1() == line.x2() && line.x1() > left.right() && line.x1() <= right.left() &&
               qMin(line.y1(), line.y2()) <= right.top() &&
               qMax(line.y1(), line.y2()) >= right.bottom();
    });
    QVERIFY(between != lines.cend());

    // It shows on screen, dotted, and goes away with the command.
    const QPoint scroll(sample.editor().horizontalScrollBar()->value(),
                        sample.editor().verticalScrollBar()->value());
    const QLine onScreen = between->toLine().translated(-scroll);
    const auto darkPixels = [&] {
        const QImage shot = sample.editor().viewport()->grab().toImage();
        int dark = 0;
        // The test counts pixels down the line's column that are darker than grey 200 of 255,
        // skipping points outside the grabbed image.
        for (int y = qMin(onScreen.y1(), onScreen.y2()); y <= qMax(onScreen.y1(), onScreen.y2());
             ++y)
            if (shot.valid(onScreen.x1(), y) && qGray(shot.pixel(onScreen.x1(), y)) < 200)
                ++dark;
        return dark;
    };
    const int shown = darkPixels();
    sample.action(Action::TableGridLines)->trigger();
    QVERIFY(!sample.action(Action::TableGridLines)->isChecked());
    // Turning the grid off must leave fewer dark pixels than before; the printed count is the
    // value taken with the grid on.
    QVERIFY2(shown > darkPixels(), qPrintable(QString::number(shown)));
}

void TestTableActions::sizeChooserGrowsAndChooses() {
    TableSizeChooser chooser;
    chooser.show();
    QSignalSpy chosen(&chooser, &TableSizeChooser::sizeChosen);
    // The grid starts with 5 columns shown.
    QCOMPARE(chooser.shownColumns(), 5);
    // cellCenter takes a zero-based (row, column), and rows() and columns() give counts: hovering
    // (2, 4) selects 3 rows and 5 columns.
    QTest::mouseMove(&chooser, chooser.cellCenter(2, 4));
    QCOMPARE(chooser.rows(), 3);
    QCOMPARE(chooser.columns(), 5);
    // The grid shows one column more than the hovered size, so it grows to 6.
    QCOMPARE(chooser.shownColumns(), 6);
    QTest::mouseMove(&chooser, chooser.cellCenter(3, 5));
    QTest::mouseClick(&chooser, Qt::LeftButton, {}, chooser.cellCenter(3, 5));
    QCOMPARE(chosen.size(), 1);
    // sizeChosen gives rows then columns: a click at (3, 5) gives 4 rows and 6 columns, emitted
    // once.
    QCOMPARE(chosen.first(), (QList<QVariant>{4, 6}));
}

void TestTableActions::sizeChooserInsertsTable() {
    EditorSample sample;
    QVERIFY(sample.started());
    QVERIFY(sample.placeCaretAt(QStringLiteral("The last paragraph")));
    const QByteArray before = sample.stream();
    // The grid in a drop-down, as the insert-table button holds it (tests/app/tst_mainmenus).
    QMenu menu;
    auto* grid = new QWidgetAction(&menu);
    // The chooser is parented to the menu, so findChild can find it and the menu deletes it.
    grid->setDefaultWidget(sample.fixture().editorActions().makeTableSizeChooser(&menu));
    menu.addAction(grid);
    auto* chooser = menu.findChild<TableSizeChooser*>();
    QVERIFY(chooser);
    menu.popup(sample.editor().mapToGlobal(QPoint(0, 0)));
    // The menu grows with the grid.
    for (int cell = 0; cell < 7; ++cell) QTest::mouseMove(chooser, chooser->cellCenter(cell, cell));
    QCOMPARE(chooser->shownColumns(), 8);
    QVERIFY(menu.width() >= chooser->width());
    QTest::mouseMove(chooser, chooser->cellCenter(1, 2));
    // A click at (1, 2) chooses 2 rows and 3 columns, closes the menu and inserts the table at the
    // caret.
    QTest::mouseClick(chooser, Qt::LeftButton, {}, chooser->cellCenter(1, 2));
    QVERIFY(!menu.isVisible());
    QTextTable* inserted = sample.editor().textCursor().currentTable();
    QVERIFY(inserted && inserted != firstTable(sample));
    QCOMPARE(inserted->rows(), 2);
    QCOMPARE(inserted->columns(), 3);
    // The insert must undo as one step.
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

void TestTableActions::tabMovesBetweenCells_data() {
    // Unlike selectCells, these points hold (column, row).
    QTest::addColumn<QPoint>("from");  // (column, row) of the sample's 3 x 3 table
    QTest::addColumn<bool>("back");    // Shift+Tab
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("rows");  // the table's rows afterwards
    QTest::newRow("next cell") << QPoint(0, 0) << false << QPoint(1, 0) << 3;
    QTest::newRow("end of a row") << QPoint(2, 0) << false << QPoint(0, 1) << 3;
    QTest::newRow("previous cell") << QPoint(0, 1) << true << QPoint(2, 0) << 3;
    QTest::newRow("first cell, back") << QPoint(0, 0) << true << QPoint(0, 0) << 3;
    // Tab in the last cell appends a row and moves the caret to that row's first cell, (0, 3).
    QTest::newRow("last cell adds a row") << QPoint(2, 2) << false << QPoint(0, 3) << 4;
}

// Tab and Shift+Tab stay in the editor: they move the caret from cell to cell.
void TestTableActions::tabMovesBetweenCells() {
    QFETCH(QPoint, from);
    QFETCH(bool, back);
    QFETCH(QPoint, to);
    QFETCH(int, rows);
    EditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    editor.setFocus();
    // placeCaretInCell takes the row first, so the (column, row) point is swapped.
    sample.placeCaretInCell(from.y(), from.x());
    const QString before = editor.toPlainText();
    QTest::keyClick(&editor, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    // Focus must stay in the editor rather than move to the next widget.
    QCOMPARE(sample.fixture().window().focusWidget(), &editor);
    const QTextCursor caret = editor.textCursor();
    QTextTable* table = caret.currentTable();
    QVERIFY(table);
    const QTextTableCell cell = table->cellAt(caret);
    QCOMPARE(QPoint(cell.column(), cell.row()), to);
    // The caret lands at the start of the target cell, not just somewhere inside it.
    QCOMPARE(caret.position(), cell.firstPosition());
    QCOMPARE(table->rows(), rows);
    // Tab must never insert a tab character, and without a new row the text must be unchanged.
    QVERIFY(!editor.toPlainText().contains(QLatin1Char('\t')));
    if (rows == 3)
        QCOMPARE(editor.toPlainText(), before);
}

QTEST_MAIN(TestTableActions)
#include "tst_tableactions.moc"
