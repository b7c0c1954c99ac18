/*
 * Turns RTF character control words into changes to the character settings held in a shared
 * RtfCharState, and turns a settings state into a QTextCharFormat. Each handler sets one field of
 * the referenced state from a word's parameter, its value or its on/off flag. Fonts and colours
 * are kept as table numbers and are resolved only in format, through the font and colour tables.
 * The handlers change only the state they reference, so the caller decides which group's settings
 * that is.
 */
#include "formats/RtfCharacterFormats.h"

#include "formats/RtfColorTable.h"
#include "formats/RtfFontTable.h"

RtfCharacterFormats::RtfCharacterFormats(RtfCharState& current, const RtfFontTable& fonts,
                                         const RtfColorTable& colors)
    : m_current(current), m_fonts(fonts), m_colors(colors) {}

QTextCharFormat RtfCharacterFormats::format(const RtfCharState& state) const {
    QTextCharFormat format;
    // When the table gives no family for the number, no family is set and the document's default
    // applies.
    const QString family = m_fonts.family(state.font);
    if (!family.isEmpty())
        format.setFontFamilies({family});
    // RTF sizes are in half-points: \fs24 gives 12 points and \fs21 gives 10.5.
    format.setFontPointSize(state.halfPoints / 2.0);
    if (state.bold)
        format.setFontWeight(QFont::Bold);
    if (state.italic)
        format.setFontItalic(true);
    if (state.strike)
        format.setFontStrikeOut(true);
    if (state.underline != QTextCharFormat::NoUnderline) {
        // underline holds a QTextCharFormat::UnderlineStyle value, which is cast back here.
        format.setUnderlineStyle(QTextCharFormat::UnderlineStyle(state.underline));
        // The underline colour is applied only together with an underline; a number with no valid
        // colour keeps the default.
        const QColor underline = m_colors.color(state.underlineColor);
        if (underline.isValid())
            format.setUnderlineColor(underline);
    }
    if (state.vertical != QTextCharFormat::AlignNormal)
        format.setVerticalAlignment(QTextCharFormat::VerticalAlignment(state.vertical));
    if (state.capitalization != QFont::MixedCase)
        format.setFontCapitalization(QFont::Capitalization(state.capitalization));
    // A colour number with no valid colour in the table leaves the foreground or background unset.
    const QColor foreground = m_colors.color(state.color);
    if (foreground.isValid())
        format.setForeground(foreground);
    const QColor background = m_colors.color(state.background);
    if (background.isValid())
        format.setBackground(background);
    if (!state.href.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(state.href);
    }
    return format;
}

void RtfCharacterFormats::plain(const RtfWord&) {
    const QString href = m_current.href;
    // \plain returns every setting to the RtfCharState defaults.
    m_current = RtfCharState();
    m_current.href = href;  // \plain inside a hyperlink's result keeps the link
}

void RtfCharacterFormats::font(const RtfWord& word) {
    // Only the font number is stored; it is resolved in format.
    m_current.font = word.param;
}

void RtfCharacterFormats::size(const RtfWord& word) {
    // \fs with no parameter means 24, which is 12 points. Values are clamped to 2 to 3276
    // half-points, so \fs0 gives 1 point and \fs9999 gives 1638 points.
    m_current.halfPoints = word.hasParam ? qBound(2, word.param, 3276) : 24;
}

void RtfCharacterFormats::bold(const RtfWord& word) {
    m_current.bold = word.on();
}

void RtfCharacterFormats::italic(const RtfWord& word) {
    m_current.italic = word.on();
}

void RtfCharacterFormats::strike(const RtfWord& word) {
    m_current.strike = word.on();
}

void RtfCharacterFormats::hidden(const RtfWord& word) {
    m_current.hidden = word.on();
}

void RtfCharacterFormats::capitalization(const RtfWord& word) {
    // value holds the QFont::Capitalization that the keyword stands for; \caps0 turns
    // capitalization off.
    m_current.capitalization = word.on() ? word.value : QFont::MixedCase;
}

void RtfCharacterFormats::underline(const RtfWord& word) {
    m_current.underline = word.on() ? word.value : QTextCharFormat::NoUnderline;
}

void RtfCharacterFormats::noUnderline(const RtfWord&) {
    m_current.underline = QTextCharFormat::NoUnderline;
}

void RtfCharacterFormats::underlineColor(const RtfWord& word) {
    m_current.underlineColor = word.param;
}

void RtfCharacterFormats::script(const RtfWord& word) {
    m_current.vertical = word.on() ? word.value : QTextCharFormat::AlignNormal;
}

void RtfCharacterFormats::normalScript(const RtfWord&) {
    m_current.vertical = QTextCharFormat::AlignNormal;
}

void RtfCharacterFormats::raised(const RtfWord& word) {
    m_current.vertical =
        word.param > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
}

void RtfCharacterFormats::lowered(const RtfWord& word) {
    m_current.vertical =
        word.param > 0 ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
}

void RtfCharacterFormats::color(const RtfWord& word) {
    // Colour numbers are stored as given and resolved through the colour table in format.
    m_current.color = word.param;
}

void RtfCharacterFormats::background(const RtfWord& word) {
    m_current.background = word.param;
}
