#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "store/NodeId.h"

class NodeKeys;
struct TreeNode;

// What the random session finds in table Node after a step: every row as stored.
struct StoredRow {
    NodeId pid = 0;
    QString caption;
    // nullopt: OLE is NULL. A sealed body is opened when its key is held (the plain form is
    // what the session compares), otherwise it stays as stored.
    std::optional<QByteArray> body;
    bool sealed = false;  // the body is stored sealed
    QString password;
    bool locked = false;
};
using StoredRows = QHash<NodeId, StoredRow>;

namespace SessionChecks {

// withBodies false leaves every body out (nullopt), for a quick look at the rest. keys: those
// that open sealed bodies.
StoredRows ReadRows(const QString& dataFile, bool withBodies = true,
                    const NodeKeys* keys = nullptr);

// The rules that hold after every step; each returns what is wrong, empty when it holds.

// Every row is shown under its parent with its caption, and nothing else is shown.
QString TreeAgainstRows(const TreeNode* root, const StoredRows& rows);
// Every stored body decodes into a document; those that have the bytes they had in checked
// were decoded before.
QString BodiesDecode(const StoredRows& rows, const StoredRows& checked = {});
// A stored password is the wrapped key of the node's sealed content, never the typed text, and
// the node's body is sealed.
QString PasswordsHashed(const StoredRows& rows, const QStringList& typedPasswords);
// A step stores a body only into the node whose own document the editor held as it began
// (ownBefore; 0: none): a refused, previewed or not current node keeps its bytes. A node locked
// before and after the step keeps its text even when it was that node.
QString OnlyTheOwnDocumentStored(const StoredRows& before, const StoredRows& after,
                                 NodeId ownBefore);
// Every attachment row belongs to a node.
QString AttachmentsBelongToNodes(const QString& dataFile);

// The nodes a search of the collection must list, as a set: titles holding the key (of nodes
// with a body, for a full-text search), and for a full-text search also the texts holding it,
// of protected nodes only when readable.
QSet<NodeId> ExpectedSearchResults(const StoredRows& rows, const QString& key, bool fullText,
                                   const QSet<NodeId>& readableProtected);

// The plain text of a stored body; empty when there is none or it does not decode.
QString PlainTextOf(const std::optional<QByteArray>& body);

}  // namespace SessionChecks
