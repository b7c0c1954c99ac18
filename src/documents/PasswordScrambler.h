#pragma once

#include <QString>
#include <stdexcept>

// The legacy stored form of a node password: a random start value R and one byte per character,
// each chained to the one before and mixed with a key, all written as upper-case hexadecimal
// digits (2 + 2 x length). Characters are taken as Windows-1252 codes. Collections written
// before passwords were hashed still hold this form, so it must be read exactly.

// The stored value handed to UnscramblePassword is not a scrambled password.
class PasswordFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An empty key means the default key "Red Kestrel". R is drawn at random from 0 to 255.
QString ScramblePassword(const QString& text, const QString& key);
// The same with a given start value R (0 to 255).
QString ScramblePassword(const QString& text, const QString& key, int start);
// Digits of either case are read; an odd last digit is ignored. Throws PasswordFormatError for a
// value of fewer than 4 characters or a pair that is not hexadecimal.
QString UnscramblePassword(const QString& stored, const QString& key);
