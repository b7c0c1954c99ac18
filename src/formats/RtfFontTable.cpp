/*
 * Keeps each font's name and code page by number while \fonttbl is read: \f selects the entry that
 * \fcharset, \cpg and the table text then fill, creating it on first mention. Later lookups use
 * the default font for a negative number.
 */
#include "formats/RtfFontTable.h"

#include "formats/RtfCodePages.h"

const RtfFontTable::Font* RtfFontTable::find(int font) const {
    // Any negative font, not only -1, means the default font.
    const auto found = m_fonts.constFind(font < 0 ? m_defaultFont : font);
    return found == m_fonts.constEnd() ? nullptr : &*found;
}

QString RtfFontTable::family(int font) const {
    const Font* found = find(font);
    return found ? found->name : QString();
}

int RtfFontTable::codePageOf(int font, int documentCodePage) const {
    const Font* found = find(font);
    // A code page of 0, as CodePageOfCharset gives for a charset it does not map, defers to the
    // document's.
    return found && found->codePage != 0 ? found->codePage : documentCodePage;
}

// The name may arrive in several pieces: characters are appended until ';', which trims the name,
// and characters past 256 are dropped.
void RtfFontTable::addName(const QString& text) {
    Font& font = m_fonts[m_fontBeingRead];
    for (QChar c : text) {
        if (c == QLatin1Char(';'))
            font.name = font.name.trimmed();
        else if (font.name.size() < 256)
            font.name += c;
    }
}

void RtfFontTable::font(const RtfWord& word) {
    m_fontBeingRead = word.param;
}

void RtfFontTable::charset(const RtfWord& word) {
    m_fonts[m_fontBeingRead].codePage = RtfCodePages::CodePageOfCharset(word.param);
}

void RtfFontTable::codePage(const RtfWord& word) {
    m_fonts[m_fontBeingRead].codePage = word.param;
}
