#pragma once

#include <QString>

// Node passwords are stored as Argon2id hash strings. Values in the older scrambled form are
// still accepted, and replaced by a hash once the right password has been typed.

// An Argon2id hash string ("$argon2id$...") of the password's UTF-8 bytes, with a fresh salt.
QString HashPassword(const QString& password);

enum class PasswordCheck { Match, Mismatch, Malformed };

struct PasswordVerdict {
    PasswordCheck check;
    // On a match: the stored value should be replaced by HashPassword(typed).
    bool needsRehash;
};

// Checks a typed password against a non-empty stored value: a hash string, or the scrambled
// form, which is unscrambled with scrambleKey and must equal the typed text exactly. A value
// that is neither is Malformed, and so is a hash string that would cost more memory or work to
// check than HashPassword's own: it is refused before anything is computed.
PasswordVerdict VerifyPassword(const QString& stored, const QString& typed,
                               const QString& scrambleKey);
