/*
 * Counts units fed in pieces and decides at the end whether they were text. Bytes and UTF-16 units
 * share the same counters, so calls may be mixed and the verdict covers all of them.
 */
#include "config/PlainTextCheck.h"

namespace {

constexpr qint64 kUnitsPerStray = 128;

// The allowed controls return false, and every other unit below 32, as well as DEL, counts as
// stray. NUL is handled before this is called.
bool isStrayControl(char16_t unit) {
    switch (unit) {
        case 7:   // bell
        case 8:   // backspace
        case 9:   // tab
        case 10:  // line feed
        case 11:  // vertical tab
        case 12:  // form feed
        case 13:  // carriage return
        case 26:  // end-of-file mark
        case 27:  // escape
            return false;
        default:
            return unit < 32 || unit == 127;
    }
}

}  // namespace

void PlainTextCheck::add(char16_t unit) {
    ++m_units;
    if (unit == 0)
        m_nul = true;
    else if (isStrayControl(unit))
        ++m_strays;
}

void PlainTextCheck::addBytes(QByteArrayView bytes) {
    for (const char byte : bytes) add(static_cast<unsigned char>(byte));
}

void PlainTextCheck::addText(QStringView text) {
    for (const QChar c : text) add(c.unicode());
}

bool PlainTextCheck::isText() const {
    // Worked example: 2 strays in 256 units pass (2 × 128 = 256), while 3 do not. Empty input
    // counts as text.
    return !m_nul && m_strays * kUnitsPerStray <= m_units;
}
