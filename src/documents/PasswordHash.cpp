#include "documents/PasswordHash.h"

#include <sodium.h>

#include <QRegularExpression>
#include <stdexcept>

#include "documents/DataKey.h"
#include "documents/PasswordScrambler.h"

namespace {

// What checking HashPassword's own strings costs: the memory in KiB and the memory passed over
// in all (memory x passes). Checking a stored string costs what its parameters say, so one with
// larger figures, which this program never writes, could take gigabytes or run for hours.
constexpr quint64 kOwnMemoryKiB = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
constexpr quint64 kOwnWork = kOwnMemoryKiB * crypto_pwhash_OPSLIMIT_INTERACTIVE;

// True for an Argon2id or Argon2i string of version 19 with one lane that costs no more than
// HashPassword's own: the older Argon2i strings (more passes over less memory) stay readable.
bool withinOwnCost(const QString& stored) {
    static const QRegularExpression form(QStringLiteral(
        "^\\$argon2id?\\$v=19\\$m=(\\d{1,10}),t=(\\d{1,10}),p=(\\d{1,3})\\$[A-Za-z0-9+/]+\\$"
        "[A-Za-z0-9+/]+$"));
    if (stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QRegularExpressionMatch parts = form.match(stored);
    if (!parts.hasMatch())
        return false;
    const quint64 memory = parts.captured(1).toULongLong();
    const quint64 passes = parts.captured(2).toULongLong();
    const quint64 lanes = parts.captured(3).toULongLong();
    return lanes == 1 && memory <= kOwnMemoryKiB && passes >= 1 && memory * passes <= kOwnWork;
}

bool isHashString(const QString& stored) {
    if (!withinOwnCost(stored))
        return false;
    const QByteArray bytes = stored.toLatin1();
    return crypto_pwhash_argon2id_str_needs_rehash(bytes.constData(),
                                                   crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_MEMLIMIT_INTERACTIVE) >= 0 ||
           crypto_pwhash_argon2i_str_needs_rehash(bytes.constData(),
                                                  crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                  crypto_pwhash_MEMLIMIT_INTERACTIVE) >= 0;
}

PasswordVerdict verifyHash(const QString& storedText, const QByteArray& typed) {
    if (!isHashString(storedText))
        return {PasswordCheck::Malformed, false};
    const QByteArray stored = storedText.toLatin1();
    if (crypto_pwhash_str_verify(stored.constData(), typed.constData(),
                                 static_cast<unsigned long long>(typed.size())) != 0)
        return {PasswordCheck::Mismatch, false};
    const bool weaker =
        crypto_pwhash_str_needs_rehash(stored.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                       crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
    return {PasswordCheck::Match, weaker};
}

PasswordVerdict verifyScrambled(const QString& stored, const QString& typed,
                                const QString& scrambleKey) {
    try {
        if (UnscramblePassword(stored, scrambleKey) != typed)
            return {PasswordCheck::Mismatch, false};
    } catch (const PasswordFormatError&) {
        return {PasswordCheck::Malformed, false};
    }
    return {PasswordCheck::Match, true};
}

}  // namespace

QString HashPassword(const QString& password) {
    RequireSodium();
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("not enough memory to hash the password");
    return QString::fromLatin1(hash);
}

PasswordVerdict VerifyPassword(const QString& stored, const QString& typed,
                               const QString& scrambleKey) {
    RequireSodium();
    if (stored.startsWith(QLatin1String("$argon2")))
        return verifyHash(stored, typed.toUtf8());
    return verifyScrambled(stored, typed, scrambleKey);
}
