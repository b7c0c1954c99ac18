#pragma once

#include <QString>

#include "store/NodeId.h"

// The current node's document as the commands that shape the tree or bring content in use it:
// which node is current, the node change, its unsaved changes, and text going in at the caret.
class CurrentDocument {
public:
    virtual ~CurrentDocument() = default;

    // The current node; 0 when none.
    virtual NodeId currentId() const = 0;
    // Node change; false when the current node stays because its unsaved changes were put off
    // or could not be stored.
    virtual bool openNode(NodeId id) = 0;
    // True when the caller may go on: unsaved changes were stored or declined.
    virtual bool offerToSaveChanges() = 0;
    // Node id, made just now, becomes current with an empty document: the editor's own New
    // runs first (it offers content not yet saved anywhere for a file), then the editor takes
    // the focus.
    virtual void startNew(NodeId id) = 0;
    // Node id, made just now, becomes current with the editor's content as its own.
    virtual void makeCurrent(NodeId id) = 0;
    // The editor was filled or emptied without a node made current: that content is never
    // stored.
    virtual void showOtherContent() = 0;
    // The current node was deleted: the editor is emptied, its changes dropped.
    virtual void forgetCurrentNode() = 0;

    // Whether the shown document takes no edits (a locked node, none current, content that is
    // not the current node's).
    virtual bool isReadOnly() const = 0;
    virtual bool canPaste() const = 0;
    // The clipboard's content at the caret.
    virtual void paste() = 0;
    // Text typed in at the caret.
    virtual void insertText(const QString& text) = 0;

protected:
    CurrentDocument() = default;
    CurrentDocument(const CurrentDocument&) = default;
    CurrentDocument& operator=(const CurrentDocument&) = default;
};
