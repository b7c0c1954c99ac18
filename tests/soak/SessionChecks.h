#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "store/NodeId.h"

class NodeContent;
struct TreeNode;

// What the random session finds in table Node after a step: every row as stored.
struct StoredRow {
    NodeId pid = 0;
    QString caption;
    std::optional<QByteArray> body;  // nullopt: OLE is NULL
    QString password;
    bool locked = false;
};
using StoredRows = QHash<NodeId, StoredRow>;

namespace SessionChecks {

// withBodies false leaves every body out (nullopt), for a quick look at the rest.
StoredRows ReadRows(const QString& dataFile, bool withBodies = true);
// Replaces each sealed body whose key the window holds by its plain form, so the checks see
// what the user sees; one without its key stays sealed.
void OpenSealedBodies(StoredRows& rows, NodeContent& content);

// The rules that hold after every step; each returns what is wrong, empty when it holds.

// Every row is shown under its parent with its caption, and nothing else is shown.
QString TreeAgainstRows(const TreeNode* root, const StoredRows& rows);
// Every stored body decodes into a document (one still sealed has the sealed form's structure);
// those that have the bytes they had in checked were decoded before.
QString BodiesDecode(const StoredRows& rows, const StoredRows& checked = {});
// A stored password is a hash or a wrapped key, never the typed text.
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
