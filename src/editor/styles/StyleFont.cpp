/*
 * Converts between stored colour values and QColor, and between a style's FontDesc and a
 * QTextCharFormat. Color and Value keep red in the low byte, green in the next byte and blue in
 * the third. A value whose top byte is fully set instead picks a palette role through roleOf.
 * ToFormat and FromFormat work as a pair: FromFormat starts from the base description, so the
 * fields a format cannot express come through a round trip unchanged.
 */
#include "editor/styles/StyleFont.h"

#include <QGuiApplication>
#include <QPalette>

namespace StyleFont {

namespace {

// A value is read as a system colour only when all eight bits of this top-byte mask are set; its
// low byte then picks the role.
constexpr quint32 kSystemColor = 0xFF000000u;

// The system colours a font can sensibly take, by their index; the rest read as window text.
QPalette::ColorRole roleOf(quint32 index) {
    switch (index) {
        case 5:  // clWindow
            return QPalette::Base;
        case 9:   // clCaptionText
        case 14:  // clHighlightText
            return QPalette::HighlightedText;
        case 13:  // clHighlight
            return QPalette::Highlight;
        case 17:  // clGrayText
            return QPalette::PlaceholderText;
        case 18:  // clBtnText
            return QPalette::ButtonText;
        default:
            return QPalette::WindowText;
    }
}

}  // namespace

QColor Color(quint32 value) {
    // Example: 0xFF000005 has the full top byte, so its low byte 5 picks the Base role from the
    // application palette.
    if ((value & kSystemColor) == kSystemColor)
        return QGuiApplication::palette().color(roleOf(value & 0xFFu));
    // Example: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

quint32 Value(const QColor& color) {
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

QTextCharFormat ToFormat(const FontDesc& font) {
    QTextCharFormat format;
    format.setFontFamilies({font.name});
    // A size of zero or less leaves the point size unset, so the text it is merged into keeps its
    // own size.
    if (font.size > 0)
        format.setFontPointSize(font.size);
    format.setFontWeight(font.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.italic);
    format.setFontUnderline(font.underline);
    format.setFontStrikeOut(font.strikeout);
    format.setFontOverline(false);
    format.setForeground(Color(font.color));
    return format;
}

FontDesc FromFormat(const QTextCharFormat& format, const QFont& documentFont,
                    const FontDesc& base) {
    FontDesc font = base;
    const QFont shown = format.font().resolve(documentFont);
    font.name = shown.families().value(0, shown.family());
    if (shown.pointSizeF() > 0)
        font.size = qRound(shown.pointSizeF());
    // DemiBold and anything heavier counts as bold, so a semi-bold face comes back as bold.
    font.bold = shown.weight() >= QFont::DemiBold;
    font.italic = shown.italic();
    // Underline is read from the format itself, while the other flags come from the resolved font.
    font.underline = format.fontUnderline();
    font.strikeout = shown.strikeOut();
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor chosen = format.foreground().color();
        // A foreground equal to base's own colour keeps base's value, so a system colour that
        // resolves to that same shade stays a system colour.
        if (chosen != Color(base.color))
            font.color = Value(chosen);
    }
    return font;
}

}  // namespace StyleFont
