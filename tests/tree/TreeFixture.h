#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "config/LanguagePackInUse.h"
#include "documents/ui/CurrentDocument.h"
#include "store/CollectionModel.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "tree/ui/CollectionTreeView.h"

class CollectionDb;
class NodeContent;
class NodeKeys;
class NodeTable;
class PasswordGate;
class TreeCommands;
struct TreeNode;

// The current document as the tree commands see it, without an editor: which node is current
// and, in calls, what the commands asked of it ("open 3", "new 7", "forget", ...).
class StubDocument final : public CurrentDocument {
public:
    NodeId currentId() const override { return current; }
    bool openNode(NodeId id) override;
    bool offerToSaveChanges() override;
    void startNew(NodeId id) override;
    void makeCurrent(NodeId id) override;
    void showOtherContent() override;
    void forgetCurrentNode() override;
    bool isReadOnly() const override { return readOnly; }
    bool canPaste() const override { return clipboardFull; }
    void paste() override;
    void insertText(const QString& text) override;

    NodeId current = 0;
    bool keepsChanges = false;  // the save question is put off: the node change is refused
    bool readOnly = false;
    bool clipboardFull = false;
    QStringList calls;
};

// The collection tree over a real collection in a throw-away program folder: its model, a
// shown view, the node table, the password gate and the tree commands, with a stub document.
// Rows are given as "id:pid:caption" entries; passwords can be stored before open().
class TreeFixture {
public:
    explicit TreeFixture(const QStringList& rows = {});
    ~TreeFixture();

    void setPassword(NodeId id, const QString& stored);
    // Loads the tree, shows the view and makes the commands, as opening a collection does.
    void open();

    TreeNode* node(NodeId id) const { return model.find(id); }
    QModelIndex indexOf(NodeId id) const { return model.indexOf(node(id)); }
    // The node the view's selection is on; 0: none.
    NodeId selectedId() const;
    // Selects the node and runs the node change as a click on it would.
    void click(NodeId id);
    // The viewport point at x over the node's row.
    QPoint over(NodeId id, int x);
    void answerPassword(const std::optional<QString>& typed);
    void answerNewNode(const QString& caption, bool child);
    int dialogsShown(const QString& name) const;

    NodeId pidOf(NodeId id) const;
    QString captionOf(NodeId id) const;
    int rowCount() const;
    // The tree as "id(children) id ..." in shown order.
    QString shape() const;

    TempProgramFolder folder;
    LanguagePackInUse english{folder.paths().languageFile(QStringLiteral("English(US)"))};
    ScriptedPrompter prompter;
    QWidget owner;
    CollectionModel model;
    CollectionTreeView view;
    StubDocument document;
    std::unique_ptr<CollectionDb> db;
    std::unique_ptr<NodeTable> rows;
    std::unique_ptr<NodeKeys> keys;
    std::unique_ptr<NodeContent> content;
    std::unique_ptr<PasswordGate> gate;
    std::unique_ptr<TreeCommands> commands;
};
