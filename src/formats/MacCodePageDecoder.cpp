/*
 * Turns bytes in one of seven Macintosh code pages into text by one of two routes chosen in the
 * constructor. Single-byte pages keep bytes below 0x80 as they are and look each higher byte up in
 * a 128-entry table of strings. Double-byte pages hand runs of bytes whole to a stateless decoder
 * for the Windows page they extend, cutting the runs only at the Mac page's own single bytes and
 * at pairs whose trail byte is below the Windows page's range, whose text is written directly
 * between the runs.
 */
#include "formats/MacCodePageDecoder.h"

namespace {

// Apple's tables (unicode.org, VENDORS/APPLE) for bytes 0x80..0xFF; Apple's hint characters
// (U+F860..U+F87F) left out, nullptr where Apple maps nothing.
const char16_t* const kMacArabic[128] = {
    u"\u00C4", u"\u00A0", u"\u00C7", u"\u00C9", u"\u00D1", u"\u00D6", u"\u00DC", u"\u00E1",
    u"\u00E0", u"\u00E2", u"\u00E4", u"\u06BA", u"\u00AB", u"\u00E7", u"\u00E9", u"\u00E8",
    u"\u00EA", u"\u00EB", u"\u00ED", u"\u2026", u"\u00EE", u"\u00EF", u"\u00F1", u"\u00F3",
    u"\u00BB", u"\u00F4", u"\u00F6", u"\u00F7", u"\u00FA", u"\u00F9", u"\u00FB", u"\u00FC",
    u"\u0020", u"\u0021", u"\u0022", u"\u0023", u"\u0024", u"\u066A", u"\u0026", u"\u0027",
    u"\u0028", u"\u0029", u"\u002A", u"\u002B", u"\u060C", u"\u002D", u"\u002E", u"\u002F",
    u"\u0660", u"\u0661", u"\u0662", u"\u0663", u"\u0664", u"\u0665", u"\u0666", u"\u0667",
    u"\u0668", u"\u0669", u"\u003A", u"\u061B", u"\u003C", u"\u003D", u"\u003E", u"\u061F",
    u"\u274A", u"\u0621", u"\u0622", u"\u0623", u"\u0624", u"\u0625", u"\u0626", u"\u0627",
    u"\u0628", u"\u0629", u"\u062A", u"\u062B", u"\u062C", u"\u062D", u"\u062E", u"\u062F",
    u"\u0630", u"\u0631", u"\u0632", u"\u0633", u"\u0634", u"\u0635", u"\u0636", u"\u0637",
    u"\u0638", u"\u0639", u"\u063A", u"\u005B", u"\u005C", u"\u005D", u"\u005E", u"\u005F",
    u"\u0640", u"\u0641", u"\u0642", u"\u0643", u"\u0644", u"\u0645", u"\u0646", u"\u0647",
    u"\u0648", u"\u0649", u"\u064A", u"\u064B", u"\u064C", u"\u064D", u"\u064E", u"\u064F",
    u"\u0650", u"\u0651", u"\u0652", u"\u067E", u"\u0679", u"\u0686", u"\u06D5", u"\u06A4",
    u"\u06AF", u"\u0688", u"\u0691", u"\u007B", u"\u007C", u"\u007D", u"\u0698", u"\u06D2",
};

const char16_t* const kMacHebrew[128] = {
    u"\u00C4", u"\u05F2\u05B7", u"\u00C7", u"\u00C9", u"\u00D1", u"\u00D6", u"\u00DC",
    u"\u00E1", u"\u00E0",       u"\u00E2", u"\u00E4", u"\u00E3", u"\u00E5", u"\u00E7",
    u"\u00E9", u"\u00E8",       u"\u00EA", u"\u00EB", u"\u00ED", u"\u00EC", u"\u00EE",
    u"\u00EF", u"\u00F1",       u"\u00F3", u"\u00F2", u"\u00F4", u"\u00F6", u"\u00F5",
    u"\u00FA", u"\u00F9",       u"\u00FB", u"\u00FC", u"\u0020", u"\u0021", u"\u0022",
    u"\u0023", u"\u0024",       u"\u0025", u"\u20AA", u"\u0027", u"\u0029", u"\u0028",
    u"\u002A", u"\u002B",       u"\u002C", u"\u002D", u"\u002E", u"\u002F", u"\u0030",
    u"\u0031", u"\u0032",       u"\u0033", u"\u0034", u"\u0035", u"\u0036", u"\u0037",
    u"\u0038", u"\u0039",       u"\u003A", u"\u003B", u"\u003C", u"\u003D", u"\u003E",
    u"\u003F", u"\u05DC\u05B9", u"\u201E", u"\uF89B", u"\uF89C", u"\uF89D", u"\uF89E",
    u"\u05BC", u"\uFB4B",       u"\uFB35", u"\u2026", u"\u00A0", u"\u05B8", u"\u05B7",
    u"\u05B5", u"\u05B6",       u"\u05B4", u"\u2013", u"\u2014", u"\u201C", u"\u201D",
    u"\u2018", u"\u2019",       u"\uFB2A", u"\uFB2B", u"\u05BF", u"\u05B0", u"\u05B2",
    u"\u05B1", u"\u05BB",       u"\u05B9", u"\u05B8", u"\u05B3", u"\u05D0", u"\u05D1",
    u"\u05D2", u"\u05D3",       u"\u05D4", u"\u05D5", u"\u05D6", u"\u05D7", u"\u05D8",
    u"\u05D9", u"\u05DA",       u"\u05DB", u"\u05DC", u"\u05DD", u"\u05DE", u"\u05DF",
    u"\u05E0", u"\u05E1",       u"\u05E2", u"\u05E3", u"\u05E4", u"\u05E5", u"\u05E6",
    u"\u05E7", u"\u05E8",       u"\u05E9", u"\u05EA", u"\u007D", u"\u005D", u"\u007B",
    u"\u005B", u"\u007C",
};

const char16_t* const kMacThai[128] = {
    u"\u00AB", u"\u00BB", u"\u2026", u"\u0E48", u"\u0E49", u"\u0E4A", u"\u0E4B", u"\u0E4C",
    u"\u0E48", u"\u0E49", u"\u0E4A", u"\u0E4B", u"\u0E4C", u"\u201C", u"\u201D", u"\u0E4D",
    nullptr,   u"\u2022", u"\u0E31", u"\u0E47", u"\u0E34", u"\u0E35", u"\u0E36", u"\u0E37",
    u"\u0E48", u"\u0E49", u"\u0E4A", u"\u0E4B", u"\u0E4C", u"\u2018", u"\u2019", nullptr,
    u"\u00A0", u"\u0E01", u"\u0E02", u"\u0E03", u"\u0E04", u"\u0E05", u"\u0E06", u"\u0E07",
    u"\u0E08", u"\u0E09", u"\u0E0A", u"\u0E0B", u"\u0E0C", u"\u0E0D", u"\u0E0E", u"\u0E0F",
    u"\u0E10", u"\u0E11", u"\u0E12", u"\u0E13", u"\u0E14", u"\u0E15", u"\u0E16", u"\u0E17",
    u"\u0E18", u"\u0E19", u"\u0E1A", u"\u0E1B", u"\u0E1C", u"\u0E1D", u"\u0E1E", u"\u0E1F",
    u"\u0E20", u"\u0E21", u"\u0E22", u"\u0E23", u"\u0E24", u"\u0E25", u"\u0E26", u"\u0E27",
    u"\u0E28", u"\u0E29", u"\u0E2A", u"\u0E2B", u"\u0E2C", u"\u0E2D", u"\u0E2E", u"\u0E2F",
    u"\u0E30", u"\u0E31", u"\u0E32", u"\u0E33", u"\u0E34", u"\u0E35", u"\u0E36", u"\u0E37",
    u"\u0E38", u"\u0E39", u"\u0E3A", u"\u2060", u"\u200B", u"\u2013", u"\u2014", u"\u0E3F",
    u"\u0E40", u"\u0E41", u"\u0E42", u"\u0E43", u"\u0E44", u"\u0E45", u"\u0E46", u"\u0E47",
    u"\u0E48", u"\u0E49", u"\u0E4A", u"\u0E4B", u"\u0E4C", u"\u0E4D", u"\u2122", u"\u0E4F",
    u"\u0E50", u"\u0E51", u"\u0E52", u"\u0E53", u"\u0E54", u"\u0E55", u"\u0E56", u"\u0E57",
    u"\u0E58", u"\u0E59", u"\u00AE", u"\u00A9", nullptr,   nullptr,   nullptr,   nullptr,
};

// One byte of a double-byte page that decodes to a single UTF-16 unit of its own instead of going
// to the Windows decoder.
struct SingleByte {
    unsigned char byte;
    char16_t character;
};

// A double-byte Mac page: the bytes that lead a pair (one or two ranges), the least trail byte
// of the Windows page it extends (pairs below it are Apple's own), and the single bytes where
// the Mac page differs from the Windows one.
struct DoubleBytePage {
    int codePage;
    const char* windowsPage;
    // Inclusive first and last lead byte of each range; a page with one range repeats it in both
    // rows.
    unsigned char leadRanges[2][2];
    // A pair whose second byte is below this is not given to the Windows decoder but becomes
    // U+FFFD.
    unsigned char leastTrailByte;
    SingleByte singleBytes[8];
    int singleByteCount;
};

constexpr DoubleBytePage kDoubleBytePages[] = {
    {10001,
     "Shift_JIS",
     {{0x81, 0x9F}, {0xE0, 0xFC}},
     0x40,
     {{0x80, u'\u005C'},
      {0xA0, u'\u00A0'},
      {0xFD, u'\u00A9'},
      {0xFE, u'\u2122'},
      {0xFF, u'\u2026'}},
     5},
    {10002,
     "Big5",
     {{0xA1, 0xFC}, {0xA1, 0xFC}},
     0x40,
     {{0x80, u'\u005C'},
      {0x81, u'\uF880'},
      {0x82, u'\uF881'},
      {0xA0, u'\u00A0'},
      {0xFD, u'\u00A9'},
      {0xFE, u'\u2122'},
      {0xFF, u'\u2026'}},
     7},
    {10003,
     "windows-949",
     {{0xA1, 0xFD}, {0xA1, 0xFD}},
     0xA1,
     {{0x80, u'\u00A0'},
      {0x81, u'\u20A9'},
      {0x82, u'\u2013'},
      {0x83, u'\u00A9'},
      {0x84, u'\uFF3F'},
      {0xFF, u'\u2026'}},
     6},
    {10008,
     "GBK",
     {{0xA1, 0xFC}, {0xA1, 0xFC}},
     0xA1,
     {{0x80, u'\u00FC'},
      {0x81, u'\uF880'},
      {0x82, u'\uF881'},
      {0xA0, u'\u00A0'},
      {0xFD, u'\u00A9'},
      {0xFE, u'\u2122'},
      {0xFF, u'\u2026'}},
     7},
};

// Only the three single-byte pages have a table; nullptr makes decode take the double-byte route.
const char16_t* const* singleByteTableOf(int codePage) {
    switch (codePage) {
        case 10004:
            return kMacArabic;
        case 10005:
            return kMacHebrew;
        case 10021:
            return kMacThai;
        default:
            return nullptr;
    }
}

// nullptr for any code page without an entry, which leaves m_base unset.
const DoubleBytePage* doubleBytePageOf(int codePage) {
    for (const DoubleBytePage& page : kDoubleBytePages)
        if (page.codePage == codePage)
            return &page;
    return nullptr;
}

bool leadsAPair(const DoubleBytePage& page, unsigned char byte) {
    for (const auto& range : page.leadRanges)
        if (byte >= range[0] && byte <= range[1])
            return true;
    return false;
}

// Linear search over the used entries; nullptr when the Mac page reads this byte as the Windows
// page does.
const SingleByte* macSingleByte(const DoubleBytePage& page, unsigned char byte) {
    for (int i = 0; i < page.singleByteCount; ++i)
        if (page.singleBytes[i].byte == byte)
            return &page.singleBytes[i];
    return nullptr;
}

}  // namespace

MacCodePageDecoder::MacCodePageDecoder(int codePage)
    : m_codePage(codePage), m_singleByteTable(singleByteTableOf(codePage)) {
    // The code pages of the tables and of kDoubleBytePages do not overlap, so at most one route is
    // set up. Stateless lets each run decode on its own, with nothing carried from one run into
    // the next.
    if (const DoubleBytePage* page = doubleBytePageOf(codePage))
        m_base =
            std::make_unique<QStringDecoder>(page->windowsPage, QStringConverter::Flag::Stateless);
}

bool MacCodePageDecoder::isValid() const {
    // A double-byte page also needs Qt to know its Windows page by name; if it does not, m_base
    // exists but is invalid and decode returns an empty string.
    return m_singleByteTable || (m_base && m_base->isValid());
}

QString MacCodePageDecoder::decode(QByteArrayView bytes) {
    QString text;
    // One unit per byte is only an estimate: table entries of two units, or pairs decoding to one
    // unit, make the result longer or shorter.
    text.reserve(bytes.size());
    if (m_singleByteTable) {
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            // A byte of 0x80 or more indexes the table at byte - 0x80, e.g. 0xC5 reads entry 0x45;
            // an entry may hold more than one unit, which fromUtf16 reads up to the terminating
            // zero.
            if (byte < 0x80)
                text.append(QLatin1Char(c));
            else if (const char16_t* mapped = m_singleByteTable[byte - 0x80])
                text.append(QString::fromUtf16(mapped));
            else
                text.append(QChar::ReplacementCharacter);
        }
        return text;
    }
    if (isValid())
        appendDoubleByteText(bytes, text);
    return text;
}

// Runs the Windows page shares go to its decoder whole; the Mac page's own single bytes and
// Apple's own pairs are placed between them.
void MacCodePageDecoder::appendDoubleByteText(QByteArrayView bytes, QString& text) {
    // Only reached with m_base set, which the constructor does only when this same lookup
    // succeeds, so the pointer is not null.
    const DoubleBytePage& page = *doubleBytePageOf(m_codePage);
    // Start of the bytes not yet appended; everything from here up to the current position goes to
    // the Windows decoder in one piece.
    qsizetype runStart = 0;
    auto flushRun = [&](qsizetype end) {
        if (end > runStart)
            text.append(m_base->decode(bytes.sliced(runStart, end - runStart)));
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // A lead byte with a following byte consumes both, so a trail byte is never checked
        // against the single-byte list; a lead byte that ends the input falls through and stays in
        // the run.
        if (leadsAPair(page, byte) && i + 1 < bytes.size()) {
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            // Example for 10001, bytes 41 81 3F 80 42: 41 stays in the run; 81 leads and 3F is
            // below 0x40, so 41 is flushed, U+FFFD appended and the run restarts at index 3; 80 is
            // in the single-byte list, so the empty run is flushed, the listed character appended
            // and the run restarts at 4; 42 is flushed after the loop.
            if (trail < page.leastTrailByte) {
                flushRun(i);
                text.append(QChar::ReplacementCharacter);
                runStart = i + 2;
            }
            i += 2;
        } else if (const SingleByte* single = byte >= 0x80 ? macSingleByte(page, byte) : nullptr) {
            flushRun(i);
            text.append(QChar(single->character));
            runStart = ++i;
        } else {
            // Any other byte, including ASCII and a high byte the Mac page shares with the Windows
            // page, stays in the current run.
            ++i;
        }
    }
    flushRun(bytes.size());
}
