/*
 * Checks that the editor's undo, redo, clipboard, replace and find actions are enabled as the
 * editor's state calls for, and that a cut forms a single undo step. Each data row sets up an
 * EditorSample by typing, undoing, selecting, offering clipboard data and making the editor
 * read-only, in that order. The test then collects the names of the enabled actions in kStated
 * order and compares them with the row's expected string. cutUndoRedo compares serialized streams
 * to show that one undo restores the document exactly and one redo brings the cut back.
 */
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

#include "support/EditorSample.h"

namespace {

// Fixes both which actions are checked and the order of their names in the compared string, so
// each row's expected text must list its names in this order, separated by single spaces.
const QList<QPair<Action, QString>> kStated = {
    {Action::Undo, "undo"},       {Action::Redo, "redo"},   {Action::Cut, "cut"},
    {Action::Copy, "copy"},       {Action::Paste, "paste"}, {Action::PasteSpecial, "pastespecial"},
    {Action::Replace, "replace"}, {Action::Find, "find"}};

}  // namespace

// Undo, redo and the clipboard commands: their enabled states follow the editor, read-only
// included, and each one does its edit as one undo step.
class TestEditActions : public QObject {
    Q_OBJECT
private slots:
    void statesFollowTheEditor_data();
    void statesFollowTheEditor();
    void cutUndoRedo();
};

void TestEditActions::statesFollowTheEditor_data() {
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("undone");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("clipboardText");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("enabled");

    // In every writable row replace and find stay enabled; the read-only row has history, a
    // selection and clipboard text, yet keeps only copy, which needs the selection, and find.
    QTest::newRow("untouched") << false << false << false << false << false << "replace find";
    QTest::newRow("typed") << true << false << false << false << false << "undo replace find";
    QTest::newRow("typed, undone")
        << true << true << false << false << false << "redo replace find";
    QTest::newRow("selection") << false << false << true << false << false
                               << "cut copy replace find";
    QTest::newRow("text on the clipboard")
        << false << false << false << true << false << "paste pastespecial replace find";
    QTest::newRow("read-only") << true << true << true << true << true << "copy find";
}

void TestEditActions::statesFollowTheEditor() {
    QFETCH(bool, typed);
    QFETCH(bool, undone);
    QFETCH(bool, selected);
    QFETCH(bool, clipboardText);
    QFETCH(bool, readOnly);
    QFETCH(QString, enabled);
    EditorSample sample;
    QVERIFY(sample.started());
    // Something the editor cannot take.
    auto* offered = new QMimeData;
    // The unknown format is always offered, so the clipboard is never empty; paste and
    // pastespecial may only turn on in the row that adds plain text as well.
    offered->setData(QStringLiteral("application/x-unknown"), "?");
    if (clipboardText)
        offered->setText(QStringLiteral("words"));
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(offered);
    QTextEdit& editor = sample.editor();
    if (typed) {
        QVERIFY(sample.placeCaretAt(QStringLiteral("Apples")));
        QTest::keyClick(&editor, Qt::Key_X);
    }
    // Undo relies on the typed X; in the rows given, undone is only ever set together with typed.
    if (undone)
        sample.action(Action::Undo)->trigger();
    if (selected)
        QVERIFY(sample.select(QStringLiteral("several words")));
    // Read-only is set last, after the history and selection exist, so the states must follow the
    // read-only flag rather than the earlier edits.
    editor.setReadOnly(readOnly);

    QStringList actual;
    for (const auto& [id, name] : kStated)
        if (sample.action(id)->isEnabled())
            actual << name;
    QCOMPARE(actual.join(QLatin1Char(' ')), enabled);
}

void TestEditActions::cutUndoRedo() {
    EditorSample sample;
    QVERIFY(sample.started());
    // Kept to compare with the stream after one undo, which proves the cut is undone in a single
    // step.
    const QByteArray before = sample.stream();
    QVERIFY(sample.select(QStringLiteral("several words")));
    sample.action(Action::Cut)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("several words"));
    // Removing the phrase leaves the spaces that were on either side of it next to each other.
    QVERIFY(sample.editor().toPlainText().contains(QStringLiteral("holds  of")));
    const QByteArray cut = sample.stream();
    sample.action(Action::Undo)->trigger();
    QCOMPARE(sample.stream(), before);
    sample.action(Action::Redo)->trigger();
    QCOMPARE(sample.stream(), cut);
}

QTEST_MAIN(TestEditActions)
#include "tst_editactions.moc"
