#include "formats/RtfOutput.h"

#include <cstring>

namespace {

// The characters Windows-1252 puts at 0x80 ... 0x9f (0 where it has none).
constexpr char16_t kCp1252High[32] = {
    0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017d, 0,      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178};

// The Windows-1252 byte of a character, or 0 when the code page has none.
unsigned char cp1252Byte(char16_t unit) {
    // Units 0xa0 to 0xff take the same byte in Windows-1252, so the unit is its own fallback.
    if (unit >= 0xa0 && unit <= 0xff)
        return static_cast<unsigned char>(unit);
    // No table entry lies below 0x152, so the search is skipped; this also keeps a zero unit from
    // matching the table's empty slots.
    if (unit < 0x152)
        return 0;
    // Linear search of the 32 slots; a match at index i gives the byte 0x80 + i.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == unit)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

// Lowercase digits indexed by a nibble, shared by the \' fallback escape and hex().
constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

// m_afterControl stays set so that a following text run is preceded by a delimiting space.
void RtfOutput::control(const char* word) {
    m_bytes.append('\\');
    m_bytes.append(word);
    m_afterControl = true;
}

// The parameter follows the word directly, e.g. control("fs", 24) gives \fs24; a following digit
// would lengthen the number, so the word still counts as open.
void RtfOutput::control(const char* word, qint64 value) {
    m_bytes.append('\\');
    m_bytes.append(word);
    number(value);
    m_afterControl = true;
}

// The trailing space already delimits the word, so text may follow without another space.
void RtfOutput::destination(const char* word) {
    m_bytes.append("{\\*\\");
    m_bytes.append(word);
    m_bytes.append(' ');
    m_afterControl = false;
}

// Digits are collected least significant first, then appended in reverse; 24 chars hold the 19
// digits of the largest magnitude.
void RtfOutput::number(qint64 value) {
    char digits[24];
    int length = 0;
    const bool negative = value < 0;
    // Computing -(value + 1) + 1 avoids negating the minimum qint64, which would overflow; e.g. -5
    // gives quint64(4) + 1 = 5.
    quint64 rest = negative ? quint64(-(value + 1)) + 1 : quint64(value);
    // The do-while writes "0" for zero.
    do {
        digits[length++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest);
    if (negative)
        m_bytes.append('-');
    while (length) m_bytes.append(digits[--length]);
}

void RtfOutput::text(QStringView text) {
    const char16_t* unit = text.utf16();
    const char16_t* end = unit + text.size();
    while (unit < end) {
        // A run of plain ASCII goes in one append.
        const char16_t* plain = unit;
        while (plain < end && *plain >= 0x20 && *plain < 0x7f && *plain != '\\' && *plain != '{' &&
               *plain != '}')
            ++plain;
        if (plain != unit) {
            // Without the space, text after a control word would extend it, e.g. \b followed by
            // "old" would read as \bold.
            if (m_afterControl)
                m_bytes.append(' ');
            const qsizetype count = plain - unit;
            const qsizetype at = m_bytes.size();
            // The buffer grows once per run, then each unit (all below 0x7f) is narrowed to one
            // byte.
            m_bytes.resize(at + count);
            char* out = m_bytes.data() + at;
            for (qsizetype i = 0; i < count; ++i) out[i] = char(unit[i]);
            unit = plain;
            m_afterControl = false;
        }
        // The unit that ended the run, if any, is escaped; the next iteration starts after it.
        if (unit < end)
            escaped(*unit++);
    }
}

void RtfOutput::escaped(char16_t unit) {
    switch (unit) {
        // Control symbols end themselves, so no delimiter is owed afterwards.
        case '\\':
        case '{':
        case '}':
            m_bytes.append('\\');
            m_bytes.append(char(unit));
            m_afterControl = false;
            return;
        case '\t':
            // control() leaves m_afterControl set, so a following letter gets its space.
            control("tab");
            return;
        case 0x2028:  // line separator: a line break inside the paragraph
        case '\n':
        case '\r':
            control("line");
            return;
        // No-break space, soft hyphen and non-breaking hyphen become the control symbols \~, \-
        // and \_.
        case 0x00a0:
            m_bytes.append("\\~");
            m_afterControl = false;
            return;
        case 0x00ad:
            m_bytes.append("\\-");
            m_afterControl = false;
            return;
        case 0x2011:
            m_bytes.append("\\_");
            m_afterControl = false;
            return;
        default:
            break;
    }
    if (unit < 0x20 || unit == 0x7f)
        return;  // other control characters have no place in RTF text
    // \u takes a signed 16-bit number; the fallback that follows ends it.
    control("u", unit > 0x7fff ? qint64(unit) - 0x10000 : qint64(unit));
    const unsigned char fallback = cp1252Byte(unit);
    if (fallback) {
        const char escape[] = {'\\', '\'', kHexDigits[fallback >> 4], kHexDigits[fallback & 15]};
        m_bytes.append(escape, 4);
    } else {
        m_bytes.append('?');
    }
    m_afterControl = false;
}

void RtfOutput::hex(const QByteArray& bytes) {
    constexpr qsizetype kLine = 64;  // bytes per line of 128 digits
    // One newline per started line of 64 bytes, e.g. 130 bytes give 3 lines, so 260 digits and 3
    // newlines are reserved; empty input writes nothing.
    const qsizetype lines = (bytes.size() + kLine - 1) / kLine;
    const qsizetype at = m_bytes.size();
    m_bytes.resize(at + bytes.size() * 2 + lines);
    char* out = m_bytes.data() + at;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The newline goes before each line, the first included, so it also ends any control word
        // written before the digits.
        if (i % kLine == 0)
            *out++ = '\n';
        *out++ = kHexDigits[in[i] >> 4];
        *out++ = kHexDigits[in[i] & 15];
    }
    m_afterControl = false;
}
