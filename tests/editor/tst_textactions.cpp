#include <QAction>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

#include "support/EditorSample.h"

// Character commands on a selection of the sample document: each changes the selected text as
// it must, and one undo gives back the document exactly.
class TestTextActions : public QObject {
    Q_OBJECT
private slots:
    void toggleOnSelectionAndUndo_data();
    void toggleOnSelectionAndUndo();
};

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
    const QByteArray before = sample.stream();
    QVERIFY(sample.select(QStringLiteral("several words")));
    sample.action(Action(action))->trigger();
    QTextCursor inside = sample.editor().textCursor();
    inside.setPosition(inside.selectionStart() + 1);
    QCOMPARE(inside.charFormat().property(property), expected);
    QVERIFY(sample.action(Action(action))->isChecked());
    QVERIFY(sample.stream() != before);
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

QTEST_MAIN(TestTextActions)
#include "tst_textactions.moc"
