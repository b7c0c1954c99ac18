#pragma once

#include <QString>

// The letter cases the change-case command cycles through: lower case, then UPPER CASE, then
// Title Case, then lower case again.
class TextCase {
public:
    enum Kind { Lower, Upper, Title };

    // The case that follows the text's present one: all capitals become title case, title case
    // becomes lower case, anything else becomes capitals.
    static Kind Following(const QString& text);
    // The text in the case; before is the character preceding it (a letter there means text
    // continues a word, so it gets no capital in title case).
    static QString Changed(const QString& text, Kind kind, QChar before = QChar());
};
