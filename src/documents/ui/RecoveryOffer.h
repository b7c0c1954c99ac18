#pragma once

#include <QString>
#include <functional>

#include "documents/RecoveryFile.h"
#include "store/NodeId.h"
#include "tree/ui/CollectionTree.h"

class DocumentManager;
class NodeContent;
class PasswordGate;
class Prompter;
class QWidget;

// At start-up: the unsaved changes a run left in the recovery file (it was killed or crashed)
// go back into their node, or into a new node, or away, as the user chooses; or they stay kept
// for the next start. A protected node's changes are let out only after its password: their copy
// is sealed under the node's key, which the password opens; a copy that cannot be opened stays.
class RecoveryOffer {
public:
    struct Parts {
        CollectionTree tree;
        DocumentManager& documents;
        PasswordGate& gate;
        // The content of the nodes (a sealed copy is opened with its node's key).
        NodeContent& content;
        Prompter& prompter;
        QWidget* owner;
        // Writes the recovery copy of the editor now (the changes now shown there).
        std::function<void()> keepNow;
    };

    RecoveryOffer(Parts parts, QString path);

    void run();

private:
    bool restoreInto(RecoveryFile::Copy& copy);
    bool keepAsNewNode(NodeId originalId, RecoveryFile::Copy& copy);
    // Unseals a sealed copy with its node's key; false, said, when the key is not held.
    bool openCopy(RecoveryFile::Copy& copy);
    void setAsideUnreadable();

    Parts m_parts;
    QString m_path;
};
