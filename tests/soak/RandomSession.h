#pragma once

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

#include "actions/Action.h"
#include "soak/SessionChecks.h"
#include "store/NodeId.h"

class MainWindowFixture;

// A user at the real main window, choosing one action after another at random from a seed:
// the same seed gives the same session. Each action goes the way the user goes (the window's
// commands, its tree's popup menu, the search page), boxes and dialogs answered through the
// fixture's ScriptedPrompter. After each step problem() tells what does not hold.
class RandomSession {
public:
    RandomSession(MainWindowFixture& f, quint32 seed);

    // One user action, chosen at random; returns what it was, for the failure message.
    QString step();
    // What must hold after every step; empty when it does.
    QString problem();

private:
    enum class GateAnswer { None, Right, Wrong, Cancel };

    // The actions
    QString newNode();
    QString deleteNode();
    QString openNode();
    QString openProtectedNode();
    QString type();
    QString format();
    QString undoOrRedo();
    QString save();
    QString attach();
    QString renameNode();
    QString cutOrPasteNode();
    QString sortExpandOrCollapse();
    QString insertTable();
    QString editTable();
    QString addPassword();
    QString removePassword();
    QString toggleLock();
    QString search();
    QString importFolder();
    QString openFile();
    QString exportNode();
    QString backUp();

    // Helpers
    NodeId randomNode();
    NodeId randomNodeWhere(bool (*wanted)(const StoredRow&));
    bool answer() { return m_random.bounded(2) == 0; }
    QString word();
    QString fixtureFile(const QStringList& folders);
    // The user clicks into the editor: it takes the read-only state of the current node.
    void enterEditor();
    // Scripts the password prompt for node id when it has a password; what was answered.
    GateAnswer answerGate(NodeId id);
    // Opens the collapsed branches above node id, giving their passwords.
    void revealNode(NodeId id);
    void click(NodeId id);
    // Opens the tree's popup menu on node id and chooses the item when it is enabled.
    bool choosePopupItem(NodeId id, Action item);
    bool triggerWhenEnabled(Action item);
    NodeId ownDocument() const;
    bool isInBranch(NodeId node, NodeId branchTop) const;
    // Records a failed expectation of the running action.
    void expect(bool holds, const QString& what);
    QString currentDocumentProblem(const StoredRows& rows);
    // Every row with its body, sealed ones opened with the keys the window holds.
    StoredRows storedRows();

    MainWindowFixture& m_f;
    QRandomGenerator m_random;
    QTemporaryDir m_files;
    int m_made = 0;                      // numbers the folders and files made for the actions
    QHash<NodeId, QString> m_passwords;  // the password set on each node
    QStringList m_typedPasswords;
    StoredRows m_before;           // the rows as the step began
    bool m_bodiesChecked = false;  // the bodies of m_before were decoded in the last check
    NodeId m_ownBefore = 0;        // the node whose own document the editor held then
    QString m_expectationFailed;   // of the running step
    // The current node while the editor shows, by design, content that is not its stored
    // document nor marked as changed: edits dropped as it was locked, or the document kept
    // when New was cancelled at the second question and undone back to where it was clean.
    NodeId m_unstoredContentOf = 0;
};
