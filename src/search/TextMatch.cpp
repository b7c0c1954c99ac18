#include "search/TextMatch.h"

namespace {

char16_t fold(QChar c) {
    const char16_t u = c.unicode();
    return u >= u'a' && u <= u'z' ? char16_t(u - 0x20) : u;
}

bool matchesAt(QStringView text, QStringView key, qsizetype at) {
    for (qsizetype j = 0; j < key.size(); ++j)
        if (fold(text[at + j]) != fold(key[j]))
            return false;
    return true;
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
    const qsizetype last = text.size() - key.size();
    for (qsizetype at = 0; at <= last; ++at) {
        if (text[at].isLowSurrogate() && at > 0 && text[at - 1].isHighSurrogate())
            continue;
        if (matchesAt(text, key, at))
            return true;
    }
    return false;
}
