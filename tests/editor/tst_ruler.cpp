/*
 * Drives a Ruler placed above a RichTextEditor in one window and checks the paragraph formats it
 * writes. RulerSample builds the three-paragraph document, turns an indent or tab position into a
 * ruler pixel through the ruler's own xOfIndent, tabOrigin and markerY, and replays mouse
 * gestures. Each case compares the block formats, or the DocumentStream bytes taken before the
 * gesture, after the gesture and after one undo. Layout cases wait for the window to be exposed
 * and then map the editor's cursor rectangle into ruler coordinates to compare it with a marker.
 * Hint cases send a tooltip event and compare the text with the translation.
 */
#include <QHelpEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

#include "config/LanguagePackInUse.h"
#include "config/Translation.h"
#include "documents/DocumentStream.h"
#include "editor/RichTextEditor.h"
#include "editor/Ruler.h"
#include "support/TempProgramFolder.h"

using Part = Ruler::Part;

namespace {

// Three paragraphs: the first indented left 40, first line 20, right 30, with a left tab at 100
// and a right tab at 200; the second plain; the third indented left 10.
struct RulerSample {
    RulerSample() {
        // Zero margins keep the ruler and the editor flush in one column, so marker x values can
        // be compared with the editor's caret after both are mapped into ruler coordinates.
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The ruler is parented to the window, and the layout then also makes the editor the
        // window's child.
        ruler = new Ruler(editor, &window);
        layout->addWidget(ruler);
        layout->addWidget(&editor);
        window.resize(800, 400);
        QTextCursor cursor(editor.document());
        QTextBlockFormat format;
        format.setLeftMargin(40);
        format.setTextIndent(20);
        format.setRightMargin(30);
        format.setTabPositions({QTextOption::Tab(100, QTextOption::LeftTab),
                                QTextOption::Tab(200, QTextOption::RightTab)});
        // The format goes on the first block before any text is inserted, so the indents and both
        // tab stops belong to paragraph 0.
        cursor.setBlockFormat(format);
        cursor.insertText(QStringLiteral("Indented\tparagraph"));
        // A default block format keeps the second paragraph free of the first one's indents and
        // tabs; tests rely on its left margin being 0.
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(QStringLiteral("Plain paragraph"));
        QTextBlockFormat third;
        third.setLeftMargin(10);
        cursor.insertBlock(third);
        cursor.insertText(QStringLiteral("Third paragraph"));
        // Building the sample must not be undoable: each test undoes once and expects the bytes
        // taken right after construction, and the read-only case expects zero undo steps.
        editor.document()->clearUndoRedoStacks();
        // The ruler shows the caret's paragraph, so the markers start on paragraph 0 (left 40,
        // first line at 60, right 30).
        placeCaretIn(0);
        window.show();
    }
    QTextBlock block(int number) const { return editor.document()->findBlockByNumber(number); }
    void placeCaretIn(int number) { editor.setTextCursor(QTextCursor(block(number))); }
    // Turns an indent into the pixel of a marker: x is the ruler's own xOfIndent rounded to whole
    // pixels, and y is the row where that part is drawn, so the same x hits different parts
    // depending on the row.
    QPoint at(double indent, Part part) const {
        return {qRound(ruler->xOfIndent(indent)), ruler->markerY(part)};
    }
    // Where the ruler shows the caret paragraph's tab stop at position.
    QPoint atTab(double position) const { return at(ruler->tabOrigin() + position, Part::Tab); }
    // Serialized document used as a byte-for-byte fingerprint for "nothing changed" and "undo
    // restored everything".
    QByteArray stream() const { return DocumentStream::Save(*editor.document()); }
    // Press, move and release. When from equals to, this is a plain click, which is how a tab stop
    // is added on empty ruler space.
    void drag(const QPoint& from, const QPoint& to) const {
        QTest::mousePress(ruler, Qt::LeftButton, {}, from);
        QTest::mouseMove(ruler, to);
        QTest::mouseRelease(ruler, Qt::LeftButton, {}, to);
    }
    // "100L 200R": each stop's position and kind.
    QString tabs(int number) const {
        // Stops are listed in the order the block format stores them; the expected "70R 100L"
        // shows the ruler keeps them ordered by position.
        QStringList shown;
        for (const QTextOption::Tab& tab : block(number).blockFormat().tabPositions())
            shown << QString::number(tab.position) +
                         (tab.type == QTextOption::RightTab ? "R" : "L");
        return shown.join(' ');
    }

    QWidget window;
    RichTextEditor editor;
    Ruler* ruler = nullptr;
};

}  // namespace

// The ruler over a real editor: dragging its markers changes the caret's paragraph (or the
// selected ones) by the distance dragged, in one undo step; tab stops are added, moved and
// removed; the markers follow the caret and line up with the text.
class TestRuler : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dragIndentMarker_data();
    void dragIndentMarker();
    void dragChangesEverySelectedParagraph();
    void tabStops_data();
    void tabStops();
    void markersFollowTheCaret();
    void firstLineMarkerLinesUpWithTheText_data();
    void firstLineMarkerLinesUpWithTheText();
    void tabMarkersLineUpWithTabbedText();
    void readOnlyEditorKeepsItsParagraphs();
    void hints_data();
    void hints();
    void rightMarkerHint();

private:
    TempProgramFolder m_folder;
    LanguagePackInUse m_languagePack;
};

void TestRuler::initTestCase() {
    // Loads the English(US) language file from the temporary program folder once, before any test,
    // so ReadTranslation keys used by the hint cases resolve to non-empty texts.
    m_languagePack.setFile(m_folder.paths().languageFile(QStringLiteral("English(US)")));
}

void TestRuler::dragIndentMarker_data() {
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("distance");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("firstLine");
    QTest::addColumn<double>("right");
    // Before: left 40, first line 20 (at 60), right 30.
    QTest::newRow("first line right") << int(Part::FirstLine) << 30 << 40.0 << 50.0 << 30.0;
    QTest::newRow("first line left of the indent")
        << int(Part::FirstLine) << -50 << 40.0 << -30.0 << 30.0;
    QTest::newRow("hanging keeps the first line")
        << int(Part::Hanging) << 30 << 70.0 << -10.0 << 30.0;
    QTest::newRow("left box moves both") << int(Part::LeftBox) << 30 << 70.0 << 20.0 << 30.0;
    QTest::newRow("left box stops at the margin")
        << int(Part::LeftBox) << -100 << 0.0 << 20.0 << 30.0;
    QTest::newRow("right inwards") << int(Part::Right) << -30 << 40.0 << 20.0 << 60.0;
    QTest::newRow("right stops at the edge") << int(Part::Right) << 80 << 40.0 << 20.0 << 0.0;
}

void TestRuler::dragIndentMarker() {
    QFETCH(int, part);
    QFETCH(int, distance);
    QFETCH(double, left);
    QFETCH(double, firstLine);
    QFETCH(double, right);
    RulerSample sample;
    const QByteArray before = sample.stream();
    const Part marker = Part(part);
    // The marker is located from the ruler's current value for that part, and partAt confirms the
    // hit before dragging, so a wrong row or x fails here rather than as a format mismatch.
    const QPoint from = sample.at(sample.ruler->markerPosition(marker), marker);
    QCOMPARE(sample.ruler->partAt(from), marker);
    sample.drag(from, from + QPoint(distance, 0));
    const QTextBlockFormat format = sample.block(0).blockFormat();
    QCOMPARE(format.leftMargin(), left);
    QCOMPARE(format.textIndent(), firstLine);
    QCOMPARE(format.rightMargin(), right);
    // Only the caret's paragraph may change; the plain second paragraph must keep left 0.
    QCOMPARE(sample.block(1).blockFormat().leftMargin(), 0.0);
    sample.editor.document()->undo();
    // A single undo must restore the exact bytes, so each drag must be recorded as one undo step.
    QCOMPARE(sample.stream(), before);
}

void TestRuler::dragChangesEverySelectedParagraph() {
    RulerSample sample;
    const QByteArray before = sample.stream();
    QTextCursor selection(sample.block(0));
    // The anchor sits at paragraph 0 and the caret two characters into paragraph 2, so the
    // selection spans all three blocks.
    selection.setPosition(sample.block(2).position() + 2, QTextCursor::KeepAnchor);
    sample.editor.setTextCursor(selection);
    // The hanging marker shows the caret paragraph's left indent, 10, so dragging 20 sets left 30.
    // Paragraph 0's first line was at 60, giving 30; paragraph 1's was at 0, giving -30; paragraph
    // 2's was at 10, giving -20.
    const QPoint from = sample.at(sample.ruler->markerPosition(Part::Hanging), Part::Hanging);
    sample.drag(from, from + QPoint(20, 0));
    // The caret ends the selection, in the third paragraph (left 10). Every paragraph gets the
    // new left indent; each first line stays where it was.
    const QList<std::pair<double, double>> expected{{30, 30}, {30, -30}, {30, -20}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(sample.block(i).blockFormat().leftMargin(), expected[i].first);
        QCOMPARE(sample.block(i).blockFormat().textIndent(), expected[i].second);
    }
    sample.editor.document()->undo();
    QCOMPARE(sample.stream(), before);
}

void TestRuler::tabStops_data() {
    QTest::addColumn<double>("from");  // a tab stop's position, or where the empty ruler is hit
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<QString>("tabs");
    // 150 is empty ruler space, so its click adds a left stop. Dragging 200 left by 130 lands at
    // 70 and sorts before 100. Dragging a stop 40 pixels off the ruler removes it. A new stop
    // dragged 40 pixels off is never added.
    QTest::newRow("click adds a left tab") << 150.0 << QPoint() << "100L 150L 200R";
    QTest::newRow("drag moves a left tab") << 100.0 << QPoint(20, 0) << "120L 200R";
    QTest::newRow("drag moves a right tab past another") << 200.0 << QPoint(-130, 0) << "70R 100L";
    QTest::newRow("drag off the ruler removes") << 200.0 << QPoint(0, 40) << "100L";
    QTest::newRow("a new tab dragged off is not added") << 150.0 << QPoint(0, -40) << "100L 200R";
}

void TestRuler::tabStops() {
    QFETCH(double, from);
    QFETCH(QPoint, move);
    QFETCH(QString, tabs);
    RulerSample sample;
    const QByteArray before = sample.stream();
    const QPoint start = sample.atTab(from);
    // Only the empty spot at 150 must miss every marker; the other rows start on an existing stop.
    QCOMPARE(sample.ruler->partAt(start), from == 150.0 ? Part::None : Part::Tab);
    sample.drag(start, start + move);
    QCOMPARE(sample.tabs(0), tabs);
    // The row that ends with the original stops must leave the document untouched with no undo
    // needed. Checking the bytes directly proves the drag-off of a new stop recorded nothing.
    if (tabs == QLatin1String("100L 200R")) {
        QCOMPARE(sample.stream(), before);
        return;
    }
    sample.editor.document()->undo();
    QCOMPARE(sample.stream(), before);
}

void TestRuler::markersFollowTheCaret() {
    RulerSample sample;
    // Paragraph 2 has left 10, no first-line indent and no tab stops, so both left markers read 10
    // and the spot of paragraph 0's stop at 100 is empty.
    sample.placeCaretIn(2);
    QCOMPARE(sample.ruler->markerPosition(Part::LeftBox), 10.0);
    QCOMPARE(sample.ruler->markerPosition(Part::FirstLine), 10.0);
    QCOMPARE(sample.ruler->partAt(sample.atTab(100)), Part::None);
    const QPoint from = sample.at(10, Part::LeftBox);
    QCOMPARE(sample.ruler->partAt(from), Part::LeftBox);
    sample.drag(from, from + QPoint(15, 0));
    QCOMPARE(sample.block(2).blockFormat().leftMargin(), 25.0);
    // Paragraph 0 keeps 40, so the drag wrote only to the caret's paragraph, which is now
    // paragraph 2.
    QCOMPARE(sample.block(0).blockFormat().leftMargin(), 40.0);
    // A change made elsewhere shows at once.
    QTextBlockFormat wider;
    wider.setLeftMargin(90);
    // The format is changed through a separate cursor, not the ruler; the marker is read right
    // away with no wait or event processing.
    QTextCursor(sample.block(2)).mergeBlockFormat(wider);
    QCOMPARE(sample.ruler->markerPosition(Part::LeftBox), 90.0);
}

void TestRuler::firstLineMarkerLinesUpWithTheText_data() {
    QTest::addColumn<bool>("inTable");
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<bool>("inList");
    QTest::newRow("paragraph") << false << false << false;
    QTest::newRow("table cell") << true << false << false;
    QTest::newRow("scrolled sideways") << false << true << false;
    QTest::newRow("list item") << false << false << true;
}

void TestRuler::firstLineMarkerLinesUpWithTheText() {
    QFETCH(bool, inTable);
    QFETCH(bool, scrolled);
    QFETCH(bool, inList);
    RulerSample sample;
    // Cursor rectangles and widget mapping need a laid-out, shown window, so this waits until it
    // is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&sample.window));
    QTextCursor caret(sample.block(0));
    if (inList) {
        caret = QTextCursor(sample.block(2));
        // The list case moves the caret to paragraph 2 and makes it a disc list item, so the
        // marker must match text laid out after the bullet.
        caret.createList(QTextListFormat::ListDisc);
    }
    if (inTable) {
        QTextCursor end(sample.editor.document());
        end.movePosition(QTextCursor::End);
        QTextTable* table = end.insertTable(1, 3);
        // The table case uses the last of three cells, which has its own left margin of 12, so the
        // marker must account for the cell's offset inside the page.
        caret = table->cellAt(0, 2).firstCursorPosition();
        QTextBlockFormat indented;
        indented.setLeftMargin(12);
        caret.mergeBlockFormat(indented);
        caret.insertText(QStringLiteral("cell"));
        caret.movePosition(QTextCursor::StartOfBlock);
    }
    if (scrolled) {
        sample.editor.setLineWrapMode(QTextEdit::NoWrap);
        // Without wrapping, 400 characters make paragraph 1 wider than the view, so the horizontal
        // scroll bar can take the value 25. The comparison makes sure the scroll actually happened
        // before the marker is checked.
        QTextCursor(sample.block(1)).insertText(QString(400, QLatin1Char('w')));
        sample.editor.horizontalScrollBar()->setValue(25);
        QCOMPARE(sample.editor.horizontalScrollBar()->value(), 25);
    }
    sample.editor.setTextCursor(caret);
    const QRect caretRect = sample.editor.cursorRect(caret);
    const int caretX =
        sample.ruler->mapFromGlobal(sample.editor.viewport()->mapToGlobal(caretRect.topLeft())).x();
    // A tolerance of 1.5 pixels allows for xOfIndent returning a fraction while the caret
    // rectangle is whole pixels; the failure message prints the caret x.
    QVERIFY2(qAbs(sample.ruler->xOfIndent(sample.ruler->markerPosition(Part::FirstLine)) -
                  caretX) <= 1.5,
             qPrintable(QString::number(caretX)));
}

void TestRuler::tabMarkersLineUpWithTabbedText() {
    RulerSample sample;
    QVERIFY(QTest::qWaitForWindowExposed(&sample.window));
    // "Indented<tab>paragraph": the word after the tab starts at the left stop at 100.
    QTextCursor afterTab = sample.editor.document()->find(QStringLiteral("paragraph"));
    // find selects the word, and moving to its selection start collapses the cursor to the first
    // letter after the tab.
    afterTab.setPosition(afterTab.selectionStart());
    const QRect caret = sample.editor.cursorRect(afterTab);
    const int textX =
        sample.ruler->mapFromGlobal(sample.editor.viewport()->mapToGlobal(caret.topLeft())).x();
    // The ruler's pixel for the left stop at 100 must be within one pixel of where the layout put
    // that letter.
    QVERIFY(qAbs(sample.atTab(100).x() - textX) <= 1);
}

void TestRuler::readOnlyEditorKeepsItsParagraphs() {
    RulerSample sample;
    // Read-only is set before the fingerprint is taken. Then three gestures are tried: dragging
    // the left box, dragging the stop at 100 off the ruler, and clicking empty space at 150.
    sample.editor.setReadOnly(true);
    const QByteArray before = sample.stream();
    const QPoint box = sample.at(40, Part::LeftBox);
    sample.drag(box, box + QPoint(30, 0));
    const QPoint tab = sample.atTab(100);
    sample.drag(tab, tab + QPoint(0, 40));
    const QPoint empty = sample.atTab(150);
    sample.drag(empty, empty);
    QCOMPARE(sample.stream(), before);
    // Zero undo steps means the read-only ruler pushed no edit of any kind, not even an empty one.
    QCOMPARE(sample.editor.document()->availableUndoSteps(), 0);
}

void TestRuler::hints_data() {
    QTest::addColumn<int>("part");
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("key");
    // Positions are paragraph 0's: first line at 60, hanging and left box both at the left indent
    // 40, left stop at 100, right stop at 200.
    QTest::newRow("first line") << int(Part::FirstLine) << 60.0 << "HintIndentFirst";
    QTest::newRow("hanging") << int(Part::Hanging) << 40.0 << "HintIndentHanging";
    QTest::newRow("left") << int(Part::LeftBox) << 40.0 << "HintIndentLeft";
    QTest::newRow("left tab") << int(Part::Tab) << 100.0 << "HintTabLeft";
    QTest::newRow("right tab") << int(Part::Tab) << 200.0 << "HintTabRight";
}

void TestRuler::hints() {
    QFETCH(int, part);
    QFETCH(double, position);
    QFETCH(QString, key);
    RulerSample sample;
    QVERIFY(QTest::qWaitForWindowExposed(&sample.window));
    const QPoint point =
        part == int(Part::Tab) ? sample.atTab(position) : sample.at(position, Part(part));
    QHelpEvent help(QEvent::ToolTip, point, sample.ruler->mapToGlobal(point));
    QApplication::sendEvent(sample.ruler, &help);
    // Without this check, an empty translation and an empty tooltip would compare equal and the
    // case would pass without testing anything.
    QVERIFY(!ReadTranslation(key).isEmpty());
    QCOMPARE(QToolTip::text(), ReadTranslation(key));
}

void TestRuler::rightMarkerHint() {
    RulerSample sample;
    QVERIFY(QTest::qWaitForWindowExposed(&sample.window));
    // The right marker's position is asked of the ruler rather than given in the table.
    const QPoint point = sample.at(sample.ruler->markerPosition(Part::Right), Part::Right);
    QHelpEvent help(QEvent::ToolTip, point, sample.ruler->mapToGlobal(point));
    QApplication::sendEvent(sample.ruler, &help);
    QCOMPARE(QToolTip::text(), ReadTranslation(QStringLiteral("HintIndentRight")));
}

QTEST_MAIN(TestRuler)
#include "tst_ruler.moc"
