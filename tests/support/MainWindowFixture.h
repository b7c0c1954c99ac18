#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

class QTextEdit;
class CollectionTreeView;
class CollectionModel;
class MainWindow;
struct TreeNode;

// The whole main window, started and shown over a throw-away program folder. Rows are given as
// "id:pid:caption" entries before start; bodies and passwords can be stored beforehand too.
class MainWindowFixture {
public:
    explicit MainWindowFixture(const QStringList& rows = {});
    ~MainWindowFixture();

    // Stores a plain-text document (or raw body bytes) as a row's body before start.
    void putText(NodeId id, const QString& text);
    void putRawBody(NodeId id, const QByteArray& body);
    void setPassword(NodeId id, const QString& stored);
    void setLocked(NodeId id, bool locked);

    bool start(const QByteArray& extraConfig = QByteArray());

    MainWindow& window() { return *m_window; }
    QTextEdit* editor() const;
    CollectionTreeView* treeView() const;
    CollectionModel* model() const;
    TreeNode* node(NodeId id) const;

    // Selects the node and runs the node change as a click on it would.
    void click(NodeId id);
    // Answers the next password prompt with the text (nullopt: cancel).
    void answerPassword(const std::optional<QString>& typed);
    // Answers the next new-node dialog.
    void answerNewNode(const QString& caption, bool child);

    // The stored document's plain text; nullopt when the body is NULL.
    std::optional<QString> storedText(NodeId id) const;
    std::optional<QByteArray> storedBody(NodeId id) const;
    NodeId pidOf(NodeId id) const;
    QString captionOf(NodeId id) const;
    int rowCount() const;
    // The tree as "id(children) id ..." in shown order.
    QString shape() const;

    TempProgramFolder folder;
    ScriptedPrompter prompter;

private:
    std::unique_ptr<MainWindow> m_window;
};
