/*
 * Reads the Node rows of a data file into StoredRows and checks them, each check returning a
 * message for a problem it finds or an empty string when it holds. ReadRows feeds the other
 * checks. TreeAgainstRows compares a shown tree with the rows. BodiesDecode, PasswordsHashed and
 * OnlyTheOwnDocumentStored judge the rows taken before and after a step. ExpectedSearchResults
 * predicts which nodes a search should find. A sealed body is opened only when the given keys hold
 * its node, so the checks see plain bodies wherever the keys allow.
 */
#include "soak/SessionChecks.h"

#include <QTextDocument>
#include <functional>

#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "documents/NodeContent.h"
#include "documents/NodeKeyWrap.h"
#include "documents/NodeKeys.h"
#include "documents/SealedContent.h"
#include "search/TextMatch.h"
#include "store/SqliteDb.h"
#include "store/TreeNode.h"

namespace SessionChecks {

namespace {

// The plain form of a sealed body whose key is held; anything else as stored.
QByteArray opened(const NodeKeys* keys, NodeId id, const QByteArray& stored) {
    // With no keys, or none for this node, the stored bytes are kept as they are, sealed or not.
    if (!keys || !keys->holds(id))
        return stored;
    try {
        return NodeContent::OpenStored(*keys, id, stored);
    } catch (const std::exception&) {
        return stored;  // fails to decode, and is reported so
    }
}

}  // namespace

// With withBodies false the query selects NULL for OLE, so every body stays unset and only
// structure, captions, passwords and locks are read.
StoredRows ReadRows(const QString& dataFile, bool withBodies, const NodeKeys* keys) {
    SqliteDb db(dataFile, SqliteDb::Mode::ReadOnly);
    Statement st =
        db.prepare(withBodies ? "SELECT ID, PID, Caption, OLE, PassWord, Locked FROM Node"
                              : "SELECT ID, PID, Caption, NULL, PassWord, Locked FROM Node");
    StoredRows rows;
    while (st.step()) {
        StoredRow row;
        row.pid = st.columnInt64(1);
        row.caption = st.columnText(2);
        // A NULL OLE leaves body unset. sealed is judged on the stored bytes before opening, so it
        // still tells that the file holds a sealed body when the key opened it.
        if (!st.isNull(3)) {
            const QByteArray stored = st.columnBlob(3);
            row.sealed = SealedContent::LooksSealed(stored);
            row.body = opened(keys, st.columnInt64(0), stored);
        }
        row.password = st.columnText(4);
        row.locked = st.columnInt(5) != 0;
        rows.insert(st.columnInt64(0), row);
    }
    return rows;
}

// The root is neither counted nor checked, only its descendants. A later mismatch overwrites an
// earlier message, so the last one found is reported. The count is compared only when no node
// mismatched, e.g. 2 shown for 3 rows gives "2 nodes shown for 3 rows".
QString TreeAgainstRows(const TreeNode* root, const StoredRows& rows) {
    int shown = 0;
    QString problem;
    const std::function<void(const TreeNode*)> walk = [&](const TreeNode* node) {
        for (const TreeNode* child : node->children) {
            ++shown;
            const auto row = rows.constFind(child->id);
            if (row == rows.cend())
                problem = QStringLiteral("node %1 is shown but has no row").arg(child->id);
            else if (row->pid != node->id || row->caption != child->caption)
                problem =
                    QStringLiteral("node %1 is shown under %2 as \"%3\"; its row says %4, \"%5\"")
                        .arg(child->id)
                        .arg(node->id)
                        .arg(child->caption)
                        .arg(row->pid)
                        .arg(row->caption);
            // The walk goes on after a mismatch so that shown still counts every node.
            walk(child);
        }
    };
    walk(root);
    if (problem.isEmpty() && shown != rows.size())
        problem = QStringLiteral("%1 nodes shown for %2 rows").arg(shown).arg(rows.size());
    return problem;
}

// A body is skipped when checked holds the same bytes for that id. For an id missing from checked,
// value() gives a row with no body, which never equals a set body, so new rows are decoded. Each
// body is decompressed and loaded into a throwaway document, and the first exception is reported.
QString BodiesDecode(const StoredRows& rows, const StoredRows& checked) {
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        if (!row->body || checked.value(row.key()).body == row->body)
            continue;
        try {
            QTextDocument doc;
            DocumentStream::Load(BodyCodec::DecompressStream(*row->body), doc);
        } catch (const std::exception& e) {
            return QStringLiteral("the body of node %1 does not decode: %2")
                .arg(row.key())
                .arg(QString::fromUtf8(e.what()));
        }
    }
    return {};
}

QString PasswordsHashed(const StoredRows& rows, const QStringList& typedPasswords) {
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        const QString& stored = row->password;
        if (stored.isEmpty())
            continue;
        if (!NodeKeyWrap::IsKeyForm(stored))
            return QStringLiteral("node %1 stores the password \"%2\", not a wrapped key")
                .arg(row.key())
                .arg(stored);
        // Only a row read with its body can be checked for sealing; a row without one passes this
        // test.
        if (row->body && !row->sealed)
            return QStringLiteral("node %1 has a password but its body is not sealed")
                .arg(row.key());
        // Any typed password found as a substring of the stored form fails the row.
        for (const QString& typed : typedPasswords)
            if (stored.contains(typed))
                return QStringLiteral("node %1 stores the typed password \"%2\" in the clear")
                    .arg(row.key())
                    .arg(typed);
    }
    return {};
}

// Rows deleted during the step are skipped, and rows new in after are not looked at. Only the node
// the editor held before may change its body. A node locked both before and after may change its
// bytes but not its plain text, so re-encoding the same text passes.
QString OnlyTheOwnDocumentStored(const StoredRows& before, const StoredRows& after,
                                 NodeId ownBefore) {
    for (auto was = before.cbegin(); was != before.cend(); ++was) {
        const auto now = after.constFind(was.key());
        if (now == after.cend())
            continue;  // deleted
        if (was.key() != ownBefore && now->body != was->body)
            return QStringLiteral(
                       "the body of node %1 changed although the editor held %2 (%3 password, "
                       "%4)")
                .arg(was.key())
                .arg(ownBefore)
                .arg(was->password.isEmpty() ? QStringLiteral("no") : QStringLiteral("a"))
                .arg(was->locked ? QStringLiteral("locked") : QStringLiteral("unlocked"));
        if (was->locked && now->locked && now->body != was->body &&
            PlainTextOf(now->body) != PlainTextOf(was->body))
            return QStringLiteral("the text of locked node %1 changed from \"%2\" to \"%3\"")
                .arg(was.key())
                .arg(PlainTextOf(was->body).left(80), PlainTextOf(now->body).left(80));
    }
    return {};
}

QString AttachmentsBelongToNodes(const QString& dataFile) {
    SqliteDb db(dataFile, SqliteDb::Mode::ReadOnly);
    // The subquery finds an attachment whose node has no row; LIMIT 1 reports only the first.
    Statement st = db.prepare(
        "SELECT ID, NodeID FROM Access WHERE NodeID NOT IN (SELECT ID FROM Node) LIMIT 1");
    if (st.step())
        return QStringLiteral("attachment %1 belongs to node %2, which has no row")
            .arg(st.columnInt64(0))
            .arg(st.columnInt64(1));
    return {};
}

// Without full text, a match is a case-sensitive substring of the caption. With full text, a row
// without a body is never found, even by its title. Otherwise a title match suffices, and the body
// text is matched through ContainsFoldingAsciiLetters only for a row with no password or one in
// readableProtected.
QSet<NodeId> ExpectedSearchResults(const StoredRows& rows, const QString& key, bool fullText,
                                   const QSet<NodeId>& readableProtected) {
    QSet<NodeId> found;
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        const bool titleMatches = row->caption.contains(key);  // the title match is exact
        if (!fullText) {
            if (titleMatches)
                found.insert(row.key());
            continue;
        }
        if (!row->body)
            continue;
        if (titleMatches) {
            found.insert(row.key());
            continue;
        }
        QString text;
        // A body that fails to decode leaves text empty, so such a row can match only by its
        // title.
        try {
            text = DocumentStream::PlainTextOfBody(*row->body);
        } catch (const std::exception&) {
        }
        const bool readable = row->password.isEmpty() || readableProtected.contains(row.key());
        if (readable && ContainsFoldingAsciiLetters(text, key))
            found.insert(row.key());
    }
    return found;
}

// An unset body and a failing decode both give empty text, so two undecodable locked bodies count
// as the same text.
QString PlainTextOf(const std::optional<QByteArray>& body) {
    if (!body)
        return {};
    try {
        return DocumentStream::PlainTextOfBody(*body);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace SessionChecks
