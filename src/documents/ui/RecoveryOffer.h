#pragma once

#include <QString>
#include <functional>

#include "store/NodeId.h"
#include "tree/ui/CollectionTree.h"

class DocumentManager;
class PasswordGate;
class Prompter;
class QWidget;

// At start-up: the unsaved changes a run left in the recovery file (it was killed or crashed)
// go back into their node, or into a new node, or away, as the user chooses; or they stay kept
// for the next start. A protected node's changes are let out only after its password.
class RecoveryOffer {
public:
    struct Parts {
        CollectionTree tree;
        DocumentManager& documents;
        PasswordGate& gate;
        Prompter& prompter;
        QWidget* owner;
        // Writes the recovery copy of the editor now (the changes now shown there).
        std::function<void()> keepNow;
    };

    RecoveryOffer(Parts parts, QString path);

    void run();

private:
    bool restoreInto(NodeId id, const QByteArray& stream);
    bool keepAsNewNode(NodeId originalId, const QString& caption, const QByteArray& stream);
    void setAsideUnreadable();

    Parts m_parts;
    QString m_path;
};
