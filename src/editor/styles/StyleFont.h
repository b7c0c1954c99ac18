#pragma once

#include <QColor>
#include <QTextCharFormat>

#include "config/FontString.h"

// A style's font as editor formatting, and back.
namespace StyleFont {

// The colour of a settings colour Value (00BBGGRR; a system colour is the palette's).
QColor Color(quint32 value);
quint32 Value(const QColor& color);

// What picking the style applies: face, size, bold, italic, underline, strikeout, overline
// (off: the description has none) and colour; pitch, capitals, offsets, scaling and spacing
// are left as they are.
QTextCharFormat ToFormat(const FontDesc& font);
// The font a character format shows, resolved against documentFont; colour kept from base
// when the format has none or shows base's own, pitch and character set always from base.
FontDesc FromFormat(const QTextCharFormat& format, const QFont& documentFont, const FontDesc& base);

}  // namespace StyleFont
