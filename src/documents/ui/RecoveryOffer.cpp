#include "documents/ui/RecoveryOffer.h"

#include <QFile>

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "documents/NodeContent.h"
#include "documents/NodeKeys.h"
#include "documents/RecoveryFile.h"
#include "documents/ui/DocumentManager.h"
#include "documents/ui/PasswordGate.h"
#include "documents/ui/RecoveryDialog.h"
#include "documents/ui/StoreFailureText.h"
#include "store/CollectionModel.h"
#include "store/NodeTable.h"

RecoveryOffer::RecoveryOffer(Parts parts, QString path)
    : m_parts(std::move(parts)), m_path(std::move(path)) {}

void RecoveryOffer::run() {
    bool unreadable = false;
    std::optional<RecoveryFile::Copy> copy =
        RecoveryFile::Read(m_path, &unreadable, m_parts.documents.expandedLimit());
    if (unreadable) {
        setAsideUnreadable();
        return;
    }
    if (!copy)
        return;
    try {
        const std::optional<NodeRow> row = m_parts.tree.model().find(copy->nodeId)
                                               ? m_parts.tree.rows().findRow(copy->nodeId)
                                               : std::nullopt;
        // A locked node's changes are never stored; they may still become a node of their own.
        // So may changes whose node now holds another caption: the collection may have been
        // restored or changed meanwhile, and the row be another document.
        const bool canRestore = row && !row->locked && row->caption == copy->caption;
        RecoveryDialog dialog(copy->caption, copy->keptAt, canRestore, m_parts.owner);
        switch (m_parts.prompter.runDialog(dialog)) {
            case RecoveryDialog::Restore:
                if (canRestore)
                    restoreInto(*copy);
                break;
            case RecoveryDialog::NewNode:
                keepAsNewNode(row ? copy->nodeId : 0, *copy);
                break;
            case RecoveryDialog::Drop:
                QFile::remove(m_path);
                break;
            default:
                break;  // decided later: the copy stays
        }
    } catch (const std::exception& error) {
        m_parts.prompter.message(m_parts.owner, ReadTranslation("err_Title"),
                                 StoreFailureText(error), Prompter::Icon::Error);
    }
}

bool RecoveryOffer::restoreInto(RecoveryFile::Copy& copy) {
    const NodeId id = copy.nodeId;
    m_parts.tree.select(m_parts.tree.model().find(id));
    // The node opens as a click opens it, its password first; refused, the copy stays kept.
    if (!m_parts.documents.openNode(id) || m_parts.documents.openedId() != id || !openCopy(copy))
        return false;
    m_parts.documents.showUnsavedChanges(copy.stream);
    m_parts.keepNow();
    return true;
}

bool RecoveryOffer::keepAsNewNode(NodeId originalId, RecoveryFile::Copy& copy) {
    // A protected node's text goes into no other node without its password.
    if (originalId != 0 &&
        (copy.isSealed() || !m_parts.tree.rows().findRow(originalId)->password.isEmpty()) &&
        !m_parts.gate.allows(originalId))
        return false;
    if (!openCopy(copy) || !m_parts.documents.offerToSaveChanges())
        return false;
    TreeNode* node = m_parts.tree.rows().addSibling(
        originalId, FormatTranslation(ReadTranslation("RecoveredCaption"), {copy.caption}));
    // A protected node's changes stay as protected in their new node.
    if (originalId != 0)
        m_parts.content.protectLike(originalId, node->id);
    m_parts.tree.select(node);
    m_parts.tree.rows().refreshLeafIcons();
    m_parts.documents.makeCurrent(node->id);
    m_parts.documents.showUnsavedChanges(copy.stream);
    m_parts.keepNow();
    return true;
}

bool RecoveryOffer::openCopy(RecoveryFile::Copy& copy) {
    if (!copy.isSealed())
        return true;
    const std::shared_ptr<const DataKey> key = m_parts.content.keys().find(copy.nodeId);
    if (!key) {
        // Its node is gone or no longer sealed under that key: nothing here can open it.
        m_parts.prompter.message(
            m_parts.owner, ReadTranslation("err_Title"),
            FormatTranslation(ReadTranslation("RecoverLocked"), {copy.caption}),
            Prompter::Icon::Warning);
        return false;
    }
    RecoveryFile::Unseal(copy, *key, m_parts.documents.expandedLimit());
    return true;
}

void RecoveryOffer::setAsideUnreadable() {
    const QString aside = m_path + QStringLiteral(".unreadable");
    QFile::remove(aside);
    const bool moved = QFile::rename(m_path, aside);
    m_parts.prompter.message(
        m_parts.owner, ReadTranslation("err_Title"),
        FormatTranslation(ReadTranslation("RecoverUnreadable"), {m_path, moved ? aside : m_path}),
        Prompter::Icon::Warning);
}
