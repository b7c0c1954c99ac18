#pragma once

#include <QHash>
#include <QString>

#include "formats/RtfKeywords.h"

// The font table (\fonttbl): each font's name and code page, and the document's default font
// (\deff), which a run without \f uses.
class RtfFontTable : public RtfWordHandlers {
public:
    // The family of font (-1: the default font); empty when the table names none.
    QString family(int font) const;
    // The code page text in font (-1: the default font) is written in; documentCodePage when
    // the font names none.
    int codePageOf(int font, int documentCodePage) const;
    // The font whose entry is being read.
    int fontBeingRead() const { return m_fontBeingRead; }
    // Text of the table: the name of the font being read, which ends at ';'.
    void addName(const QString& text);
    void setDefaultFont(int font) { m_defaultFont = font; }

    // \f in the table: the font being read.
    void font(const RtfWord& word);
    void charset(const RtfWord& word);   // \fcharset
    void codePage(const RtfWord& word);  // \cpg

private:
    struct Font {
        QString name;
        int codePage = 0;
    };

    const Font* find(int font) const;

    QHash<int, Font> m_fonts;
    int m_fontBeingRead = 0;
    int m_defaultFont = 0;
};
