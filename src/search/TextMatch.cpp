/*
 * Holds the full-text rule and the trimming of typed keys. ContainsFoldingAsciiLetters takes
 * candidate positions from FirstCharacterFinder, which caches the next index of the key's first
 * character in each case form, drops candidates inside a surrogate pair, and confirms the rest
 * with restMatches.
 */
#include "search/TextMatch.h"

#include <algorithm>

namespace {

char16_t fold(char16_t c) {
    // Unsigned wrap makes c - 'a' below 26 only for a-z: 'z' gives 25 and becomes 'Z', '{' gives
    // 26 and stays.
    return char16_t(c - (char16_t(c - u'a') < 26 ? 0x20 : 0));
}

bool restMatches(QStringView text, qsizetype at, QStringView key) {
    // Starts at 1: the first character already agrees in one of its forms.
    for (qsizetype j = 1; j < key.size(); ++j)
        if (fold(text[at + j].unicode()) != fold(key[j].unicode()))
            return false;
    return true;
}

// Where the next candidate starts: the first character of the key in either case, found by
// Qt's vectorised search for each form.
class FirstCharacterFinder {
public:
    FirstCharacterFinder(QStringView text, QChar first)
        : m_text(text), m_upper(fold(first.unicode())) {
        const char16_t u = first.unicode();
        // For 'K' or 'k' this gives upper 'K' and lower 'k'; a non-letter gets lower 0 and only
        // its one form is searched.
        m_lower = char16_t(u - u'A') < 26 ? char16_t(u + 0x20) : char16_t(u - u'a') < 26 ? u : 0;
        m_nextUpper = m_text.indexOf(QChar(m_upper));
        m_nextLower = m_lower ? m_text.indexOf(QChar(m_lower)) : -1;
    }
    // The next candidate at or after from; -1 when none is left.
    qsizetype next(qsizetype from) {
        // A form is searched again only once its cached position falls behind from, so each search
        // moves forward through the text; -1 stays -1.
        if (m_nextUpper >= 0 && m_nextUpper < from)
            m_nextUpper = m_text.indexOf(QChar(m_upper), from);
        if (m_nextLower >= 0 && m_nextLower < from)
            m_nextLower = m_text.indexOf(QChar(m_lower), from);
        if (m_nextUpper < 0)
            return m_nextLower;
        if (m_nextLower < 0)
            return m_nextUpper;
        return std::min(m_nextUpper, m_nextLower);
    }

private:
    QStringView m_text;
    char16_t m_upper;
    char16_t m_lower = 0;  // 0: the first character has one form only
    qsizetype m_nextUpper;
    qsizetype m_nextLower;
};

}  // namespace

QString TrimmedSearchKey(const QString& typed) {
    qsizetype begin = 0;
    qsizetype end = typed.size();
    while (begin < end && typed[begin].unicode() <= 32) ++begin;
    while (end > begin && typed[end - 1].unicode() <= 32) --end;
    return typed.mid(begin, end - begin);
}

bool ContainsFoldingAsciiLetters(QStringView text, QStringView key) {
    // A key longer than the text, including any key against an empty text, cannot occur.
    if (key.isEmpty() || key.size() > text.size())
        return false;
    const qsizetype last = text.size() - key.size();
    FirstCharacterFinder candidates(text, key.front());
    // at <= last stops once the key would run past the text's end.
    for (qsizetype at = candidates.next(0); at >= 0 && at <= last; at = candidates.next(at + 1)) {
        // A candidate at a low surrogate right after a high surrogate is the second half of one
        // character, so no match may begin there.
        const bool insidePair =
            at > 0 && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate();
        if (!insidePair && restMatches(text, at, key))
            return true;
    }
    return false;
}
