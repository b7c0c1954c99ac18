/*
 * Drives a MainWindowFixture through a seeded random sequence of user actions, and checks the
 * stored collection after each one. step picks one weighted action, runs it and returns a line
 * describing it; the caller then calls problem, which returns the first expectation the action
 * broke or the first failed SessionChecks check against the rows read from the data file. State
 * carried between steps: m_before, the rows at the last passing check; the passwords given to
 * nodes; and a node whose declined edits are still shown. Dialogs are answered by queuing answers
 * in the fixture's prompter before the action runs. Random numbers are drawn in a fixed order and
 * node IDs are sorted, so a seed repeats the same session.
 */
#include "soak/RandomSession.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QTreeWidget>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "app/OpenCollection.h"
#include "attachments/ui/AttachmentCommands.h"
#include "config/Translation.h"
#include "documents/NodeContent.h"
#include "documents/ui/DocumentManager.h"
#include "documents/ui/PasswordGate.h"
#include "maintenance/CollectionBackup.h"
#include "search/TextMatch.h"
#include "search/ui/SearchPage.h"
#include "store/CollectionModel.h"
#include "store/SqliteDb.h"
#include "store/TreeNode.h"
#include "support/ArchivedCollection.h"
#include "support/FormatFixtures.h"
#include "support/MainWindowFixture.h"
#include "transfer/ExportFormats.h"
#include "transfer/ImportTypes.h"
#include "tree/TreeCommands.h"
#include "tree/ui/CollectionTreeView.h"

namespace {

// Words used for captions, typed text and search keys, with accented letters and a number among
// them.
const QStringList kWords{"harbour", "ledger", "Überblick", "café", "notes", "2026", "plan"};
// At most 16 characters, as the password dialogs take.
const QStringList kPasswords{"sesam", "Käse-7", "0000", "geheim!passwort1"};
// Files of other programs the import and Open read. Word and OpenDocument files are converted
// by an outside program, seconds each: only with FOLIONEST_SOAK_WORD=1.
bool withWordFiles() {
    // Any nonzero integer value turns the Word and OpenDocument files on. An unset variable reads
    // as 0.
    return qEnvironmentVariableIntValue("FOLIONEST_SOAK_WORD") != 0;
}
// Fixture folder names. The Word folders join only when withWordFiles is on.
QStringList importFolders() {
    return withWordFiles() ? QStringList{"rtf", "doc", "html", "ref"}
                           : QStringList{"rtf", "html", "ref"};
}
QStringList openFolders() {
    return withWordFiles() ? QStringList{"rtf", "doc", "docx", "odt", "html", "ref"}
                           : QStringList{"rtf", "html", "ref"};
}
// The long documents take seconds to convert; the session runs the short ones.
const QStringList kShortFiles{"[!l]*", "l[!o]*"};

QString t(const char* key) {
    return ReadTranslation(QLatin1String(key));
}

// First 120 characters, with line breaks written as \n so that a failure message stays on one
// line.
QString oneLine(const QString& text) {
    return text.left(120).replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

bool hasPassword(const StoredRow& row) {
    return !row.password.isEmpty();
}

bool hasNoPassword(const StoredRow& row) {
    return row.password.isEmpty();
}

// The tables of a document, nested ones included, in document order.
void collectTables(QTextFrame* frame, QList<QTextTable*>* tables) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables->append(table);
        collectTables(child, tables);
    }
}

// The number of rows of table Node in the archive's data.fnd; -1 when it cannot be read.
int archivedRowCount(const QString& archive) {
    // The copy is opened read-only. An unreadable archive or a failed query gives -1, which never
    // equals a row count.
    const ArchivedCollection copy(archive);
    if (!copy.isReadable())
        return -1;
    SqliteDb db(copy.path(), SqliteDb::Mode::ReadOnly);
    Statement st = db.prepare("SELECT COUNT(*) FROM Node");
    return st.step() ? st.columnInt(0) : -1;
}

}  // namespace

// Keeps a reference to the fixture, which must outlive the session. The seed alone sets the random
// sequence.
RandomSession::RandomSession(MainWindowFixture& f, quint32 seed) : m_f(f), m_random(seed) {}

QString RandomSession::step() {
    // The weights say how often a user does each: reading and writing most, the rest now and
    // then.
    struct Choice {
        // weight is the share of picks, and run is the action called through a member pointer.
        int weight;
        QString (RandomSession::*run)();
    };
    static const Choice kChoices[] = {
        {8, &RandomSession::newNode},        {3, &RandomSession::deleteNode},
        {10, &RandomSession::openNode},      {3, &RandomSession::openProtectedNode},
        {10, &RandomSession::type},          {4, &RandomSession::format},
        {4, &RandomSession::undoOrRedo},     {5, &RandomSession::save},
        {2, &RandomSession::attach},         {3, &RandomSession::renameNode},
        {3, &RandomSession::cutOrPasteNode}, {2, &RandomSession::sortExpandOrCollapse},
        {2, &RandomSession::insertTable},    {4, &RandomSession::editTable},
        {2, &RandomSession::addPassword},    {1, &RandomSession::removePassword},
        {2, &RandomSession::toggleLock},     {3, &RandomSession::search},
        {1, &RandomSession::importFolder},   {1, &RandomSession::openFile},
        {1, &RandomSession::exportNode},     {1, &RandomSession::backUp},
    };
    // The weights add up to 75.
    int total = 0;
    for (const Choice& choice : kChoices) total += choice.weight;
    // Walks the table, subtracting weights until the pick falls inside one. For example, pick 20
    // goes 20 - 8 = 12, then 12 - 3 = 9, and 9 < 10 chooses openNode.
    int pick = m_random.bounded(total);
    const Choice* chosen = kChoices;
    while (pick >= chosen->weight) pick -= (chosen++)->weight;

    // The rows the last check read are the rows now: nothing ran in between.
    if (!m_bodiesChecked)
        m_before = storedRows();
    // Node whose own document the editor holds before the action, as OnlyTheOwnDocumentStored
    // needs.
    m_ownBefore = ownDocument();
    // Clears the previous step's failure and prompt record, so the checks see only this action.
    m_expectationFailed.clear();
    m_f.prompter.shown.clear();
    return (this->*chosen->run)();
}

StoredRows RandomSession::storedRows() {
    return SessionChecks::ReadRows(m_f.folder.dataFile(), true,
                                   &m_f.window().collection().content().keys());
}

// An expectation broken during the action is reported first. The checks then run in order, and the
// first that fails is returned.
QString RandomSession::problem() {
    if (!m_expectationFailed.isEmpty())
        return m_expectationFailed;
    const StoredRows rows = storedRows();
    for (const QString& problem :
         {SessionChecks::TreeAgainstRows(m_f.model()->root(), rows),
          SessionChecks::BodiesDecode(rows, m_bodiesChecked ? m_before : StoredRows()),
          SessionChecks::PasswordsHashed(rows, m_typedPasswords),
          SessionChecks::OnlyTheOwnDocumentStored(m_before, rows, m_ownBefore),
          SessionChecks::AttachmentsBelongToNodes(m_f.folder.dataFile()),
          currentDocumentProblem(rows)})
        if (!problem.isEmpty())
            return problem;
    // The status pane named spn3 must end with the number of stored rows.
    auto* pane = m_f.window().findChild<QLabel*>(QStringLiteral("spn3"));
    const QString count = QString::number(rows.size());
    if (!pane || !pane->text().endsWith(count))
        return QStringLiteral("the node count pane shows \"%1\" for %2 rows")
            .arg(pane ? pane->text() : QString(), count);
    // Updated only when every check passed, so the next step compares against the last good state.
    m_before = rows;
    m_bodiesChecked = true;
    return {};
}

// The editor holds the current node's own document as stored, unless it was changed since;
// anything else it shows is read-only.
QString RandomSession::currentDocumentProblem(const StoredRows& rows) {
    DocumentManager* documents = &m_f.window().collection().documents();
    const NodeId current = documents->currentId();
    QTextEdit* editor = m_f.editor();
    // When a node is current but the editor shows other content, that content must be read-only.
    if (current != 0 && !documents->holdsOwnDocument() && !editor->isReadOnly())
        return QStringLiteral("node %1 is current with other content in the editor, editable")
            .arg(current);
    // Declined edits are excused only while their node stays current.
    if (current != m_unstoredContentOf)
        m_unstoredContentOf = 0;
    // Nothing to compare when the editor holds no own document, has unsaved changes, or shows
    // declined edits.
    if (!documents->holdsOwnDocument() || editor->document()->isModified() ||
        current == m_unstoredContentOf)
        return {};
    // A node missing from rows reads as an empty row, so its stored text is empty.
    const QString stored = SessionChecks::PlainTextOf(rows.value(current).body);
    const QString shown = editor->document()->toPlainText();
    // Edits declined as the node was locked stay shown, unmarked, until the next node change.
    if (shown != stored && rows.value(current).locked) {
        m_unstoredContentOf = current;
        return {};
    }
    if (shown != stored)
        return QStringLiteral(
                   "the editor holds node %1's document unchanged as \"%2\", but its row holds "
                   "\"%3\"")
            .arg(current)
            .arg(oneLine(shown), oneLine(stored));
    return {};
}

// Helpers

NodeId RandomSession::randomNode() {
    // Accepts every row.
    return randomNodeWhere([](const StoredRow&) { return true; });
}

NodeId RandomSession::randomNodeWhere(bool (*wanted)(const StoredRow&)) {
    // In ID order, so that the seed alone chooses.
    const StoredRows rows = SessionChecks::ReadRows(m_f.folder.dataFile(), false);
    // Draws a random number only when some row matched, and returns 0 otherwise, which callers
    // report as "no node".
    QList<NodeId> ids;
    for (auto row = rows.cbegin(); row != rows.cend(); ++row)
        if (wanted(*row))
            ids << row.key();
    if (ids.isEmpty())
        return 0;
    std::sort(ids.begin(), ids.end());
    return ids[m_random.bounded(int(ids.size()))];
}

QString RandomSession::word() {
    return kWords[m_random.bounded(int(kWords.size()))];
}

// Draws two numbers: the folder, then one of its files matching kShortFiles.
QString RandomSession::fixtureFile(const QStringList& folders) {
    const QString folder = folders[m_random.bounded(int(folders.size()))];
    const QStringList names = FormatFixtureFiles(folder, kShortFiles);
    return FormatFixturePath(folder + QLatin1Char('/') +
                             names[m_random.bounded(int(names.size()))]);
}

// Sends a FocusIn event with a mouse reason, as a click into the editor would, without real window
// focus.
void RandomSession::enterEditor() {
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(m_f.editor(), &focusIn);
}

RandomSession::GateAnswer RandomSession::answerGate(NodeId id) {
    // Nodes without a password draw no random number and ask nothing.
    if (SessionChecks::ReadRows(m_f.folder.dataFile(), false).value(id).password.isEmpty())
        return GateAnswer::None;
    // Rolls 0 to 4 give the right password, 5 gives it in upper case, 6 and 7 give a wrong one,
    // and 8 and 9 cancel. For example, "Käse-7" with an x in front becomes "xKäse-7".
    const int roll = m_random.bounded(10);
    if (roll < 5) {
        m_f.answerPassword(m_passwords.value(id));
        return GateAnswer::Right;
    }
    if (roll < 8) {
        // Another letter case is another password. The prompt takes 16 characters at most,
        // so a character more would not make it wrong.
        m_f.answerPassword(roll == 5 ? m_passwords.value(id).toUpper()
                                     : QLatin1Char('x') + m_passwords.value(id).left(15));
        // Upper case is still right when it changes nothing. For example, "0000" with roll 5 is
        // counted as Right.
        return m_passwords.value(id).toUpper() == m_passwords.value(id) && roll == 5
                   ? GateAnswer::Right
                   : GateAnswer::Wrong;
    }
    // nullopt cancels the password prompt.
    m_f.answerPassword(std::nullopt);
    return GateAnswer::Cancel;
}

void RandomSession::revealNode(NodeId id) {
    // From the top down, as the user opens the branches, each with its password. The dialogs
    // scripted for the action itself wait meanwhile.
    const auto forTheAction = std::exchange(m_f.prompter.dialogs, {});
    const auto restore = qScopeGuard([&] { m_f.prompter.dialogs = forTheAction; });
    QList<TreeNode*> ancestors;
    // Walks up from the node's parent to just below the root. prepend leaves the topmost ancestor
    // first.
    for (TreeNode* up = m_f.node(id) ? m_f.node(id)->parent : nullptr;
         up && up != m_f.model()->root(); up = up->parent)
        ancestors.prepend(up);
    for (TreeNode* ancestor : ancestors) {
        const QModelIndex index = m_f.model()->indexOf(ancestor);
        // An ancestor that is already expanded asks for nothing, so it is skipped.
        if (m_f.treeView()->isExpanded(index))
            continue;
        if (!m_passwords.value(ancestor->id).isEmpty())
            m_f.answerPassword(m_passwords.value(ancestor->id));
        m_f.treeView()->expand(index);
        m_f.prompter.dialogs.clear();  // an ancestor without a password asked nothing
    }
}

void RandomSession::click(NodeId id) {
    revealNode(id);
    m_f.click(id);
}

// beginPopup and endPopup bracket the trigger so that the popup command acts on id. Returns
// whether the item was enabled and triggered.
bool RandomSession::choosePopupItem(NodeId id, Action item) {
    revealNode(id);
    TreeCommands* commands = &m_f.window().collection().treeCommands();
    commands->beginPopup(id);
    const bool chosen = triggerWhenEnabled(item);
    commands->endPopup();
    return chosen;
}

bool RandomSession::triggerWhenEnabled(Action item) {
    QAction* action = m_f.window().actions().get(item);
    // A missing or disabled action is not triggered, and the result is false.
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

NodeId RandomSession::ownDocument() const {
    const DocumentManager* documents = &m_f.window().collection().documents();
    // 0 when the editor shows anything but the current node's own document.
    return documents->holdsOwnDocument() ? documents->currentId() : 0;
}

bool RandomSession::isInBranch(NodeId node, NodeId branchTop) const {
    // Walks parents in m_before. The node itself counts as inside its branch. The step bound stops
    // a loop in the stored parents, and an unknown node's parent reads as 0, which ends the walk.
    for (int steps = 0; node != 0 && steps <= m_before.size(); ++steps) {
        if (node == branchTop)
            return true;
        node = m_before.value(node).pid;
    }
    return false;
}

void RandomSession::expect(bool holds, const QString& what) {
    // Only the first broken expectation of a step is kept.
    if (!holds && m_expectationFailed.isEmpty())
        m_expectationFailed = what;
}

// The actions

QString RandomSession::newNode() {
    // Caption such as "ledger42": a word and a number from 0 to 99.
    const QString caption = word() + QString::number(m_random.bounded(100));
    m_f.prompter.answers.enqueue(answer());  // store changes first, or not
    m_f.answerNewNode(caption, answer());
    // Changes not stored are asked about again as the editor is emptied: mostly dropped, now
    // and then kept as the new node's document.
    const bool keep = m_random.bounded(4) == 0;
    // Cancel keeps the unsaved text as the new node's document, and No drops it. Keep is chosen
    // one time in four.
    m_f.prompter.choices.enqueue(keep ? Prompter::Answer::Cancel : Prompter::Answer::No);
    m_f.window().collection().treeCommands().newNode();
    // Recorded only if the editor still holds unsaved changes, so the next check excuses them.
    if (keep && m_f.editor()->document()->isModified())
        m_unstoredContentOf = m_f.window().collection().documents().currentId();
    return QStringLiteral("new node ") + caption;
}

QString RandomSession::deleteNode() {
    const NodeId id = randomNode();
    if (id == 0)
        return QStringLiteral("delete: no node");
    m_f.prompter.answers.enqueue(answer());
    click(id);
    m_f.prompter.answers.clear();  // the save prompt was not asked when nothing had changed
    // Asked after the click, so that the gate answer is queued for the deletion's own password
    // prompt. The confirmation after it is answered yes.
    const GateAnswer gate = answerGate(id);
    m_f.prompter.answers.enqueue(true);
    m_f.window().collection().treeCommands().deleteNode();
    const bool gone = !m_f.model()->find(id);
    // The node must go exactly when it has no password or the right one was given.
    expect(gone == (gate == GateAnswer::None || gate == GateAnswer::Right),
           QStringLiteral("node %1 %2 after the password was answered %3")
               .arg(id)
               .arg(gone ? QStringLiteral("was deleted") : QStringLiteral("stayed"))
               .arg(int(gate)));
    return QStringLiteral("delete node %1 (password answer %2)").arg(id).arg(int(gate));
}

QString RandomSession::openNode() {
    const NodeId id = randomNode();
    m_f.prompter.answers.enqueue(answer());
    if (id != 0) {
        // The gate answer is queued before the click. Either outcome is acceptable here, so it is
        // not checked.
        answerGate(id);
        click(id);
    }
    return QStringLiteral("open node %1").arg(id);
}

// Opens a protected node with the right password, a wrong one or none.
QString RandomSession::openProtectedNode() {
    const NodeId id = randomNodeWhere(hasPassword);
    if (id == 0)
        return QStringLiteral("open protected: none");
    DocumentManager* documents = &m_f.window().collection().documents();
    // Clicking the current node while it already shows its own document asks nothing, and nothing
    // is expected then.
    const bool asks = id != documents->currentId() || documents->showsPreview();
    m_f.prompter.answers.enqueue(answer());
    const GateAnswer gate = answerGate(id);
    click(id);
    if (asks) {
        // Only the right password lets the node's own document in.
        const bool let = gate == GateAnswer::Right;
        expect(documents->currentId() == id && documents->holdsOwnDocument() == let,
               QStringLiteral("after password answer %1 node %2 is current, %3 its own document")
                   .arg(int(gate))
                   .arg(documents->currentId())
                   .arg(documents->holdsOwnDocument() ? QStringLiteral("with")
                                                      : QStringLiteral("without")));
        expect(let || m_f.editor()->isReadOnly(),
               QStringLiteral("a refused node's editor is editable"));
        // The PwdEr message must appear exactly when a wrong password was given.
        expect((gate == GateAnswer::Wrong) == m_f.prompter.messageTexts().contains(t("PwdEr")),
               QStringLiteral("the wrong password was not told as such"));
        const bool locked = SessionChecks::ReadRows(m_f.folder.dataFile(), false).value(id).locked;
        // Once the node is let in, the editor is read-only exactly when the node is locked.
        expect(!let || m_f.editor()->isReadOnly() == locked,
               QStringLiteral("the editor's read-only state is not the node's lock"));
    }
    return QStringLiteral("open protected node %1 (password answer %2)").arg(id).arg(int(gate));
}

QString RandomSession::type() {
    QTextEdit* editor = m_f.editor();
    enterEditor();
    if (editor->isReadOnly())
        return QStringLiteral("type: read-only");
    QTextCursor cursor = editor->textCursor();
    // The caret goes to the start or the end. One word in four ends with a line break.
    cursor.movePosition(m_random.bounded(2) ? QTextCursor::End : QTextCursor::Start);
    editor->setTextCursor(cursor);
    const QString text =
        word() + (m_random.bounded(4) == 0 ? QStringLiteral("\n") : QStringLiteral(" "));
    editor->insertPlainText(text);
    return QStringLiteral("type ") + text;
}

QString RandomSession::format() {
    QTextEdit* editor = m_f.editor();
    enterEditor();
    // Formats the whole text. A disabled item is skipped, and nothing is expected.
    editor->selectAll();
    const Action choices[] = {Action::Bold, Action::Italic, Action::Underline};
    const Action chosen = choices[m_random.bounded(3)];
    triggerWhenEnabled(chosen);
    return QStringLiteral("format %1").arg(int(chosen));
}

QString RandomSession::undoOrRedo() {
    enterEditor();
    // A coin flip chooses undo or redo. Either may be disabled and then does nothing.
    if (answer()) {
        triggerWhenEnabled(Action::Undo);
        return QStringLiteral("undo");
    }
    triggerWhenEnabled(Action::Redo);
    return QStringLiteral("redo");
}

QString RandomSession::save() {
    m_f.window().actions().get(Action::Save)->trigger();
    return QStringLiteral("save");
}

QString RandomSession::attach() {
    // A file of 0 to 2999 bytes named after a word. A word drawn again writes the same file anew.
    const QString file = m_files.filePath(word() + QStringLiteral(".txt"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(QByteArray(m_random.bounded(3000), 'a'));
    out.close();
    m_f.window().collection().attachments().addFiles({file});
    return QStringLiteral("attach ") + file;
}

// Rename from the popup menu: the label opens for editing once the password is given, and
// Enter stores what was typed.
QString RandomSession::renameNode() {
    const NodeId id = randomNode();
    if (id == 0)
        return QStringLiteral("rename: no node");
    const QString caption = word() + QLatin1Char(' ') + word();
    // The gate answer is queued before the popup item asks for it.
    const GateAnswer gate = answerGate(id);
    choosePopupItem(id, Action::RenameNode);
    QLineEdit* edit = nullptr;
    // The visible line edit inside the tree is the label editor. None is visible when renaming was
    // refused.
    for (QLineEdit* open : m_f.treeView()->findChildren<QLineEdit*>())
        if (open->isVisible())
            edit = open;
    // Renaming is allowed only without a password or with the right one.
    const bool allowed = gate == GateAnswer::None || gate == GateAnswer::Right;
    expect((edit != nullptr) == allowed,
           QStringLiteral("the label of node %1 %2 after password answer %3")
               .arg(id)
               .arg(edit ? QStringLiteral("opened") : QStringLiteral("did not open"))
               .arg(int(gate)));
    if (edit) {
        edit->setText(caption);
        QTest::keyClick(edit, Qt::Key_Return);
        // The delegate stores the text through a queued call; only that call is delivered.
        QCoreApplication::sendPostedEvents(
            m_f.treeView()->itemDelegateForIndex(m_f.model()->indexOf(m_f.node(id))),
            QEvent::MetaCall);
        expect(m_f.captionOf(id) == caption,
               QStringLiteral("node %1 is stored as \"%2\" after renaming it \"%3\"")
                   .arg(id)
                   .arg(m_f.captionOf(id), caption));
    }
    return QStringLiteral("rename node %1 to %2 (password answer %3)")
        .arg(id)
        .arg(caption)
        .arg(int(gate));
}

// Cut a node from the popup menu, or paste the cut one before another.
QString RandomSession::cutOrPasteNode() {
    const NodeId id = randomNode();
    if (id == 0)
        return QStringLiteral("cut or paste: no node");
    TreeCommands* commands = &m_f.window().collection().treeCommands();
    // Read before pasting, because the expectations below need the ID of the cut node.
    const NodeId cut = commands->cutId();
    // Every attempt to paste disables Paste Node: the user cuts again.
    if (!m_f.window().actions().get(Action::PasteNode)->isEnabled()) {
        choosePopupItem(id, Action::CutNode);
        return QStringLiteral("cut node %1").arg(id);
    }
    expect(m_before.contains(cut), QStringLiteral("Paste Node is enabled for a deleted node"));
    choosePopupItem(id, Action::PasteNode);
    // Outside the cut branch, the pasted node takes the parent of the node it was pasted before.
    // When id lies in the cut branch, the paste must leave the parent unchanged.
    if (!isInBranch(id, cut))
        expect(m_f.pidOf(cut) == m_before.value(id).pid,
               QStringLiteral("node %1 pasted before %2 has parent %3, not %4")
                   .arg(cut)
                   .arg(id)
                   .arg(m_f.pidOf(cut))
                   .arg(m_before.value(id).pid));
    else
        expect(m_f.pidOf(cut) == m_before.value(cut).pid,
               QStringLiteral("node %1 moved into its own branch").arg(cut));
    return QStringLiteral("paste node %1 before %2").arg(cut).arg(id);
}

QString RandomSession::sortExpandOrCollapse() {
    // Protected branches are not let in: their questions are cancelled.
    const Action choices[] = {Action::SortTree, Action::FullExpand, Action::FullCollapse};
    const Action chosen = choices[m_random.bounded(3)];
    triggerWhenEnabled(chosen);
    return QStringLiteral("tree command %1").arg(int(chosen));
}

QString RandomSession::insertTable() {
    QTextEdit* editor = m_f.editor();
    enterEditor();
    if (editor->isReadOnly())
        return QStringLiteral("insert table: read-only");
    QTextCursor cursor = editor->textCursor();
    // Any position from 0 up to characterCount - 1.
    cursor.setPosition(m_random.bounded(editor->document()->characterCount()));
    editor->setTextCursor(cursor);
    // Rows and columns from 1 to 4 each, set by the dialog handler before it accepts.
    const int rows = 1 + m_random.bounded(4);
    const int columns = 1 + m_random.bounded(4);
    m_f.prompter.dialogs.enqueue([rows, columns](QDialog& dialog) {
        dialog.findChild<QSpinBox*>(QStringLiteral("spinRows"))->setValue(rows);
        dialog.findChild<QSpinBox*>(QStringLiteral("spinColumns"))->setValue(columns);
        return int(QDialog::Accepted);
    });
    const bool inserted = triggerWhenEnabled(Action::InsertTable);
    expect(inserted, QStringLiteral("Insert Table is disabled in an editable document"));
    // After insertion the caret must be inside a table of the chosen size.
    const QTextTable* table = editor->textCursor().currentTable();
    expect(!inserted || (table && table->rows() == rows && table->columns() == columns),
           QStringLiteral("no table of %1 x %2 at the caret").arg(rows).arg(columns));
    return QStringLiteral("insert table %1 x %2 at %3")
        .arg(rows)
        .arg(columns)
        .arg(cursor.position());
}

// Types into a cell of a table, or inserts or deletes a row or column there.
QString RandomSession::editTable() {
    QTextEdit* editor = m_f.editor();
    enterEditor();
    if (editor->isReadOnly())
        return QStringLiteral("edit table: read-only");
    QList<QTextTable*> tables;
    collectTables(editor->document()->rootFrame(), &tables);
    if (tables.isEmpty())
        return insertTable();
    // QPointer becomes null if a command deletes the table, which is checked below.
    QPointer<QTextTable> table = tables[m_random.bounded(int(tables.size()))];
    const int row = m_random.bounded(table->rows());
    const int column = m_random.bounded(table->columns());
    const QTextTableCell cell = table->cellAt(row, column);
    editor->setTextCursor(cell.firstCursorPosition());
    const QString where = QStringLiteral(" in cell %1,%2 of a %3 x %4 table")
                              .arg(row)
                              .arg(column)
                              .arg(table->rows())
                              .arg(table->columns());
    struct Change {
        Action action;
        int rows;
        int columns;
    };
    static const Change kChanges[] = {
        {Action::TableInsertRowsAbove, 1, 0},  {Action::TableInsertRowsBelow, 1, 0},
        {Action::TableInsertColumnLeft, 0, 1}, {Action::TableInsertColumnRight, 0, 1},
        {Action::TableDeleteRows, -1, 0},      {Action::TableDeleteColumns, 0, -1},
    };
    // Eight outcomes: the six commands, or typing in two cases of eight.
    const int pick = m_random.bounded(int(std::size(kChanges)) + 2);
    if (pick >= int(std::size(kChanges))) {
        const QString text = word();
        editor->insertPlainText(text);
        return QStringLiteral("type ") + text + where;
    }
    const Change& change = kChanges[pick];
    const int rowsBefore = table->rows();
    const int columnsBefore = table->columns();
    const bool done = triggerWhenEnabled(change.action);
    expect(done, QStringLiteral("table command %1 is disabled").arg(int(change.action)));
    // Deleting the last row or column deletes the table.
    const bool tableGone =
        !table || (rowsBefore + change.rows == 0) || (columnsBefore + change.columns == 0);
    expect(!done || tableGone ||
               (table->rows() == rowsBefore + change.rows &&
                table->columns() == columnsBefore + change.columns),
           QStringLiteral("the table is %1 x %2 after command %3")
               .arg(table ? table->rows() : 0)
               .arg(table ? table->columns() : 0)
               .arg(int(change.action)));
    return QStringLiteral("table command %1").arg(int(change.action)) + where;
}

QString RandomSession::addPassword() {
    const NodeId id = randomNodeWhere(hasNoPassword);
    if (id == 0)
        return QStringLiteral("add password: no node");
    const QString password = kPasswords[m_random.bounded(int(kPasswords.size()))];
    // Mostly typed the same twice; now and then differently, or not at all.
    const int roll = m_random.bounded(10);
    // Roll 0 puts "!" in front of the confirmation, for example "!sesam". Roll 1 leaves both
    // fields empty. Rolls 2 to 9 type the password twice, so only they should set it.
    const QString confirmation = roll == 0   ? QLatin1Char('!') + password.left(15)
                                 : roll == 1 ? QString()
                                             : password;
    const QString typed = roll == 1 ? QString() : password;
    m_f.prompter.dialogs.enqueue([typed, confirmation](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("edt1"))->setText(typed);
        dialog.findChild<QLineEdit*>(QStringLiteral("edt2"))->setText(confirmation);
        dialog.accept();
        return dialog.result();
    });
    const bool chosen = choosePopupItem(id, Action::AddPassword);
    expect(chosen, QStringLiteral("Add PassWord is disabled for node %1 without one").arg(id));
    const bool set = roll >= 2;
    const bool stored =
        !SessionChecks::ReadRows(m_f.folder.dataFile(), false).value(id).password.isEmpty();
    expect(stored == set, QStringLiteral("node %1 %2 a password after typing \"%3\", \"%4\"")
                              .arg(id)
                              .arg(stored ? QStringLiteral("has") : QStringLiteral("has no"))
                              .arg(typed, confirmation));
    // Kept for later gate answers, and for the check that stored passwords are hashed.
    if (stored) {
        m_passwords.insert(id, password);
        if (!m_typedPasswords.contains(password))
            m_typedPasswords << password;
    }
    return QStringLiteral("add password \"%1\"/\"%2\" to node %3").arg(typed, confirmation).arg(id);
}

QString RandomSession::removePassword() {
    const NodeId id = randomNodeWhere(hasPassword);
    if (id == 0)
        return QStringLiteral("remove password: no node");
    const GateAnswer gate = answerGate(id);
    const bool chosen = choosePopupItem(id, Action::RemovePassword);
    expect(chosen, QStringLiteral("Remove PassWord is disabled for node %1 with one").arg(id));
    const bool removed =
        SessionChecks::ReadRows(m_f.folder.dataFile(), false).value(id).password.isEmpty();
    // Removal must happen exactly when the right password was given.
    expect(removed == (gate == GateAnswer::Right),
           QStringLiteral("the password of node %1 %2 after password answer %3")
               .arg(id)
               .arg(removed ? QStringLiteral("was removed") : QStringLiteral("stayed"))
               .arg(int(gate)));
    return QStringLiteral("remove password of node %1 (password answer %2)").arg(id).arg(int(gate));
}

QString RandomSession::toggleLock() {
    const NodeId id = randomNode();
    if (id == 0)
        return QStringLiteral("lock: no node");
    m_f.prompter.answers.enqueue(answer());  // edits made before the lock
    choosePopupItem(id, Action::ToggleLock);
    // Checked state of the lock item after the trigger, which must match the stored lock.
    const bool checked = m_f.window().actions().get(Action::ToggleLock)->isChecked();
    const bool locked = SessionChecks::ReadRows(m_f.folder.dataFile(), false).value(id).locked;
    expect(
        locked == checked,
        QStringLiteral("node %1's lock is %2 with the item %3").arg(id).arg(locked).arg(checked));
    // The editor must follow the lock only when it holds this node's own document.
    if (id == ownDocument()) {
        enterEditor();
        expect(m_f.editor()->isReadOnly() == locked,
               QStringLiteral("the editor of node %1 does not follow its lock").arg(id));
    }
    return QStringLiteral("lock node %1: %2").arg(id).arg(locked);
}

// A title or full-text search from the search page; now and then a result is clicked.
QString RandomSession::search() {
    auto* page = m_f.window().findChild<SearchPage*>();
    // One search in three uses the first three letters of a word.
    const QString typed = m_random.bounded(3) == 0 ? word().left(3) : word();
    const bool fullText = answer();
    page->keyEdit()->setText(typed);
    page->fullTextBox()->setChecked(fullText);
    page->searchButton()->click();
    QTreeWidget* list = page->resultList();
    QSet<NodeId> found;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        found.insert(list->topLevelItem(i)->data(0, Qt::UserRole).toLongLong());
    const StoredRows rows = storedRows();
    // Expected hits are worked out from the stored rows with the same trimmed key, given the nodes
    // the password gate has opened.
    const QSet<NodeId> expected = SessionChecks::ExpectedSearchResults(
        rows, TrimmedSearchKey(typed), fullText,
        m_f.window().collection().passwordGate().openedNodes());
    // IDs sorted and joined, so that the message reads the same on every run.
    const auto sorted = [](const QSet<NodeId>& ids) {
        QList<NodeId> ordered = ids.values();
        std::sort(ordered.begin(), ordered.end());
        QStringList texts;
        for (NodeId id : ordered) texts << QString::number(id);
        return texts.join(QLatin1Char(' '));
    };
    // Equal sets plus an equal count rule out a node listed twice.
    expect(found == expected && list->topLevelItemCount() == found.size(),
           QStringLiteral("searching \"%1\" found [%2], not [%3]")
               .arg(typed, sorted(found), sorted(expected)));
    QString action = QStringLiteral("search \"%1\"%2: %3 found")
                         .arg(typed)
                         .arg(fullText ? QStringLiteral(" in the texts") : QString())
                         .arg(found.size());
    if (list->topLevelItemCount() > 0 && answer()) {
        QTreeWidgetItem* item = list->topLevelItem(m_random.bounded(list->topLevelItemCount()));
        const NodeId id = item->data(0, Qt::UserRole).toLongLong();
        m_f.prompter.answers.enqueue(answer());
        const GateAnswer gate = answerGate(id);
        // Emitted directly, as the list does when a row is clicked.
        emit list->itemClicked(item, 0);
        action += QStringLiteral(", shows node %1 (password answer %2)").arg(id).arg(int(gate));
    }
    return action;
}

// Import From Folder on a folder of a few files of other programs.
QString RandomSession::importFolder() {
    // m_made numbers the folders, for example import3/Folder3, so that no two imports share one.
    const QString folder = m_files.filePath(QStringLiteral("import%1/Folder%1").arg(++m_made));
    QDir().mkpath(folder);
    const int files = 1 + m_random.bounded(3);
    for (int i = 0; i < files; ++i) {
        const QString source = fixtureFile(importFolders());
        // A file name copied a second time fails to copy, so the folder may hold fewer files than
        // were drawn.
        QFile::copy(source, folder + QLatin1Char('/') + QFileInfo(source).fileName());
    }
    // Mostly all kinds; now and then only one.
    const int choice = answer() ? 0 : m_random.bounded(ImportTypes::kChoiceCount);
    const int matching =
        int(QDir(folder).entryList(ImportTypes::MasksOf(choice), QDir::Files).size());
    m_f.prompter.dialogs.enqueue([choice](QDialog& dialog) {
        dialog.findChild<QRadioButton*>(QStringLiteral("rg1.item%1").arg(choice))->setChecked(true);
        dialog.accept();
        return dialog.result();
    });
    m_f.prompter.answers.enqueue(answer());
    m_f.prompter.files.enqueue(folder);
    const int rowsBefore = m_f.rowCount();
    m_f.window().actions().get(Action::ImportFolder)->trigger();
    // One node for the folder plus one per matching file. For example, 2 files give 3 nodes, and
    // no matching file gives none.
    const int added = matching == 0 ? 0 : matching + 1;
    expect(m_f.rowCount() == rowsBefore + added, QStringLiteral("importing %1 files gave %2 nodes")
                                                     .arg(matching)
                                                     .arg(m_f.rowCount() - rowsBefore));
    const QString names = QDir(folder).entryList(QDir::Files).join(QLatin1Char(','));
    QDir(folder).removeRecursively();
    return QStringLiteral("import %1 of %2, kind %3").arg(matching).arg(names).arg(choice);
}

// Open: a file of another program becomes the document of a new node.
QString RandomSession::openFile() {
    const QString file = fixtureFile(openFolders());
    // Named four times in five. An unnamed open answers no caption, and adds no node.
    const bool named = m_random.bounded(5) != 0;
    const QString caption = QFileInfo(file).completeBaseName();
    m_f.prompter.answers.enqueue(answer());
    m_f.prompter.files.enqueue(file);
    if (named)
        m_f.answerNewNode(caption, answer());
    const int rowsBefore = m_f.rowCount();
    triggerWhenEnabled(Action::Open);
    // A picture goes into the emptied editor, unnamed, unless the collection is empty.
    const bool picture = QFileInfo(file).suffix() == QLatin1String("png") && rowsBefore > 0;
    expect(m_f.rowCount() == rowsBefore + (named && !picture ? 1 : 0),
           QStringLiteral("opening a file made %1 nodes").arg(m_f.rowCount() - rowsBefore));
    return QStringLiteral("open %1%2").arg(file, named ? QString() : QStringLiteral(", unnamed"));
}

QString RandomSession::exportNode() {
    const QString name = m_files.filePath(QStringLiteral("export%1").arg(++m_made));
    // Filter entries 0 to 3. OutputPath is given entry + 1.
    const int entry = m_random.bounded(4);
    m_f.prompter.files.enqueue(name);
    m_f.prompter.saveFilters.enqueue(entry);
    const bool selected = m_f.treeView()->currentIndex().isValid();
    triggerWhenEnabled(Action::Export);
    const QString path = ExportFormats::OutputPath(name, entry + 1);
    // A file must be written exactly when a tree node is selected. It is removed afterwards.
    expect(QFile::exists(path) == selected,
           QStringLiteral("export with %1 node selected %2 %3")
               .arg(selected ? QStringLiteral("a") : QStringLiteral("no"))
               .arg(QFile::exists(path) ? QStringLiteral("wrote") : QStringLiteral("did not write"))
               .arg(path));
    QFile::remove(path);
    return QStringLiteral("export as %1").arg(path);
}

QString RandomSession::backUp() {
    const QString folder = m_files.filePath(QStringLiteral("backup"));
    QDir().mkpath(folder);
    m_f.prompter.files.enqueue(folder);
    triggerWhenEnabled(Action::Backup);
    const QString archive =
        QDir(folder).filePath(QString::fromLatin1(CollectionBackup::kArchiveName));
    // The archive must hold as many Node rows as the tree has. -1 marks an archive that could not
    // be read.
    const int archived = archivedRowCount(archive);
    expect(archived == m_f.rowCount(),
           QStringLiteral("the backup holds %1 rows of %2").arg(archived).arg(m_f.rowCount()));
    QFile::remove(archive);
    return QStringLiteral("back up");
}
