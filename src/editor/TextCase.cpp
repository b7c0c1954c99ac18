/*
 * Changes letter case over whole code points, so a surrogate pair is cased as one character. Title
 * case capitalises only a letter that starts a word, and a word runs over letters, digits, marks
 * and apostrophes.
 */
#include "editor/TextCase.h"

namespace {
// The code point at i and its length in code units.
char32_t codePointAt(const QString& text, qsizetype i, qsizetype& length) {
    const QChar c = text.at(i);
    // A lone surrogate is taken as a code unit of its own.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    length = 1;
    return c.unicode();
}

bool isWordCharacter(char32_t c) {
    // An apostrophe inside a word ("don't") does not start a new one.
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == u'\'' || c == 0x2019;
}
}  // namespace

TextCase::Kind TextCase::Following(const QString& text) {
    const QString title = Changed(text, Title);
    // Example: "HELLO" gives Title, "Hello" gives Lower, "hello" gives Upper; "A" is its own title
    // case, so it gives Lower.
    if (text == text.toUpper() && text != title)
        return Title;
    if (text == title && text != text.toLower())
        return Lower;
    return Upper;
}

QString TextCase::Changed(const QString& text, Kind kind, QChar before) {
    if (kind == Lower)
        return text.toLower();
    if (kind == Upper)
        return text.toUpper();
    QString result;
    result.reserve(text.size());
    bool inWord = !before.isNull() && isWordCharacter(before.unicode());
    qsizetype length = 1;
    for (qsizetype i = 0; i < text.size(); i += length) {
        const char32_t c = codePointAt(text, i, length);
        const QString piece = text.mid(i, length);
        // Letters inside a word, and everything that is no letter, go to lower case.
        if (inWord || !QChar::isLetter(c))
            result += piece.toLower();
        else if (length == 1)
            result += QChar(QChar::toTitleCase(c));
        else
            result += piece.toUpper();
        // Digits continue a word too, so "3rd" keeps a small r.
        inWord = isWordCharacter(c);
    }
    return result;
}
