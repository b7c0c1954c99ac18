#include "search/TextMatch.h"

namespace {

// A copy with a-z turned into A-Z and nothing else changed.
QString foldedAsciiLetters(QStringView text) {
    QString folded = text.toString();
    for (QChar& c : folded)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - 0x20));
    return folded;
}

}  // namespace

QString TrimmedSearchKey(const QString& typed) {
    qsizetype begin = 0;
    qsizetype end = typed.size();
    while (begin < end && typed[begin].unicode() <= 32) ++begin;
    while (end > begin && typed[end - 1].unicode() <= 32) --end;
    return typed.mid(begin, end - begin);
}

bool ContainsFoldingAsciiLetters(QStringView text, QStringView key) {
    if (key.isEmpty() || key.size() > text.size())
        return false;
    // Folding both sides first lets the search itself run at memory speed.
    const QString foldedText = foldedAsciiLetters(text);
    const QString foldedKey = foldedAsciiLetters(key);
    for (qsizetype at = foldedText.indexOf(foldedKey); at >= 0;
         at = foldedText.indexOf(foldedKey, at + 1)) {
        const bool insidePair =
            at > 0 && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate();
        if (!insidePair)
            return true;
    }
    return false;
}
