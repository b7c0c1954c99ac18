#pragma once

#include <QHash>

#include "documents/NodeContent.h"
#include "documents/NodeKeys.h"
#include "store/NodeRow.h"

class CollectionDb;
struct CliContext;

// How a command reaches the documents and stored attachments of the collection's nodes: one
// NodeContent holding the keys of the protected nodes the password given opens. A reading
// command never writes (a node protected in an older form is read as stored); a writing one
// seals such a node the first time its password is given.
class CliNodeContent {
public:
    CliNodeContent(const CliContext& context, CollectionDb& collection);
    CliNodeContent(const CliNodeContent&) = delete;
    CliNodeContent& operator=(const CliNodeContent&) = delete;

    NodeContent& content() { return m_content; }

    // The node's row, its content open: it has no password, or the one given (asked for when a
    // person types at standard input) opens it. Throws CliFailure when there is no such node,
    // no password to check with, a wrong one or a damaged stored one.
    NodeRow open(NodeId id);
    // Tries one password on every protected node (for commands over the whole collection): the
    // one given, else, when a person types at standard input and there are protected nodes,
    // one asked for once. Each node it opens is open afterwards. The outcome per protected
    // node; empty when there is no password to try.
    QHash<NodeId, PasswordCheck> openAllWithOnePassword();

private:
    const CliContext& m_context;
    NodeKeys m_keys;
    NodeContent m_content;
};
