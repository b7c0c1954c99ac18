#pragma once

#include <QTextCharFormat>

#include "formats/RtfKeywords.h"
#include "formats/RtfState.h"

class RtfColorTable;
class RtfFontTable;

// The character format words (\b, \fs, \ul, \cf, ...), which change the character settings of
// the current group, and the format of a run under those settings.
class RtfCharacterFormats : public RtfWordHandlers {
public:
    // current: the settings of the current group, which the words change.
    RtfCharacterFormats(RtfCharState& current, const RtfFontTable& fonts,
                        const RtfColorTable& colors);

    QTextCharFormat format(const RtfCharState& state) const;

    void plain(const RtfWord& word);
    void font(const RtfWord& word);
    void size(const RtfWord& word);  // \fs
    void bold(const RtfWord& word);
    void italic(const RtfWord& word);
    void strike(const RtfWord& word);
    void hidden(const RtfWord& word);          // \v
    void capitalization(const RtfWord& word);  // \caps, \scaps: value the kind
    void underline(const RtfWord& word);       // \ul...: value the style
    void noUnderline(const RtfWord& word);     // \ulnone
    void underlineColor(const RtfWord& word);  // \ulc
    void script(const RtfWord& word);          // \sub, \super: value the alignment
    void normalScript(const RtfWord& word);    // \nosupersub
    void raised(const RtfWord& word);          // \up
    void lowered(const RtfWord& word);         // \dn
    void color(const RtfWord& word);           // \cf
    void background(const RtfWord& word);      // \highlight, \cb, \chcbpat

private:
    RtfCharState& m_current;
    const RtfFontTable& m_fonts;
    const RtfColorTable& m_colors;
};
