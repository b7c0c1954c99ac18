#pragma once

#include <QString>

// The full-text rule on Unicode text: key occurs in text with only the ASCII letters A-Z and
// a-z folded to one case (so "É" and "é" stay different), a match beginning only where a
// character begins (never at the second half of a surrogate pair). An empty key is never found.
bool ContainsFoldingAsciiLetters(QStringView text, QStringView key);

// The key as searched: the text typed without leading and trailing codes 0 to 32.
QString TrimmedSearchKey(const QString& typed);
