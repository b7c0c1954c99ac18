#pragma once

#include <QString>
#include <optional>
#include <utility>

#include "store/NodeRow.h"

// The check a protected node asks for before its document is read or replaced or its password
// changed: the password given must match the stored one, as in the program's password gate.
class NodePasswordCheck {
public:
    explicit NodePasswordCheck(QString scrambleKey) : m_scrambleKey(std::move(scrambleKey)) {}

    // Fails unless the node has no password or given matches it. True when the stored value is
    // of the old scrambled form and should be replaced by a hash of the given password.
    bool require(const NodeRow& row, const std::optional<QString>& given) const;

private:
    QString m_scrambleKey;
};
