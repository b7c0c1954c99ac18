/*
 * Converts a font between its settings-file text "name,size,styles,pitch,colour,charset", FontDesc
 * and QFont. StringToFont walks the text with NextField's 1-based position and hands each field by
 * its index to a parser. That parser changes only its own property and keeps it when the field
 * does not parse; only a bad colour throws. Colour and character set are written as names when
 * their tables know the value, otherwise as numbers, and are read back either way.
 */
#include "config/FontString.h"

#include "config/CharsetIdents.h"
#include "config/ColorIdents.h"

#include <QFont>

namespace {

constexpr int kMaxFaceNameLength = 31;  // a face name holds 32 characters with its terminator
constexpr int kFieldCount = 6;

bool isSeparator(QChar c) {
    return c == QLatin1Char(',') || c == QLatin1Char(';');
}

// Only the ASCII letters count: full Unicode upper-casing would turn a sharp s into "SS".
bool hasStyleLetter(const QString& letters, char upper) {
    return letters.contains(QLatin1Char(upper)) ||
           letters.contains(QLatin1Char(char(upper - 'A' + 'a')));
}

// Leaves value untouched when the trimmed text is no decimal int, which is how a bad field keeps
// its property.
bool parseDecimal(const QString& field, int* value) {
    bool ok = false;
    const int number = field.trimmed().toInt(&ok, 10);
    if (ok)
        *value = number;
    return ok;
}

// A colour number: decimal, or hexadecimal after "$" (also "0x"). Colours fill all 32 bits,
// so hexadecimal values above 0x7FFFFFFF and negative decimals (their two's complement) pass.
bool parseColorNumber(const QString& field, quint32* color) {
    const QString t = field.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1Char('$')) || t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(t.startsWith(QLatin1Char('$')) ? 1 : 2);
        // A sign after the prefix is refused: "$-1" is no colour.
        if (digits.isEmpty() || digits.startsWith(QLatin1Char('+')) ||
            digits.startsWith(QLatin1Char('-')))
            return false;
        const quint32 value = digits.toUInt(&ok, 16);
        if (ok)
            *color = value;
        return ok;
    }
    const qlonglong value = t.toLongLong(&ok, 10);
    // Decimals from -2147483648 to 4294967295 pass; -1 becomes 0xFFFFFFFF.
    if (!ok || value < -2147483648LL || value > 0xFFFFFFFFLL)
        return false;
    *color = static_cast<quint32>(value);
    return true;
}

void applyName(const QString& field, FontDesc& font) {
    // Trimmed again after the cut, since the 31st character may be a blank; an empty result keeps
    // the old name.
    const QString name = field.trimmed().left(kMaxFaceNameLength).trimmed();
    if (!name.isEmpty())
        font.name = name;
}

void applyColor(const QString& field, FontDesc& font) {
    // Names first, then numbers: "clRed" and "255" both give 0x000000FF.
    if (IdentToColor(field.trimmed(), &font.color))
        return;
    if (parseColorNumber(field, &font.color))
        return;
    // Neither parser writes on failure, so the colour is unchanged when this throws.
    throw FontStringError("'" + field.toStdString() + "' is not a valid colour");
}

void applyCharset(const QString& field, FontDesc& font) {
    if (!IdentToCharset(field.trimmed(), &font.charset))
        parseDecimal(field, &font.charset);
}

void applyField(int index, const QString& field, FontDesc& font) {
    switch (index) {
        case 0:
            applyName(field, font);
            break;
        case 1:
            parseDecimal(field, &font.size);
            break;
        case 2:
            ApplyStyleLetters(field, font);
            break;
        case 3:
            parseDecimal(field, &font.pitch);
            break;
        case 4:
            applyColor(field, font);
            break;
        case 5:
            applyCharset(field, font);
            break;
        default:
            break;
    }
}

QString colorText(quint32 color) {
    QString ident;
    if (ColorToIdent(color, &ident))
        return ident;
    // An unnamed colour goes out as "$" and eight upper-case hex digits: 0x123 becomes
    // "$00000123".
    return QLatin1Char('$') +
           QString::number(color, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

QString charsetText(int charset) {
    QString ident;
    return CharsetToIdent(charset, &ident) ? ident : QString::number(charset);
}

}  // namespace

QFont FontDesc::toQFont() const {
    QFont font(name);
    // A size of zero or less leaves QFont's own size.
    if (size > 0)
        font.setPointSize(size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeout);
    // Pitch 0 leaves QFont's setting; 1 turns fixed pitch off and 2 turns it on.
    if (pitch != 0)
        font.setFixedPitch(pitch == 2);
    return font;
}

void FontDesc::fromQFont(const QFont& font) {
    name = font.family().left(kMaxFaceNameLength);
    if (font.pointSize() > 0)
        size = font.pointSize();  // -1 when the font is sized in pixels
    bold = font.bold();
    italic = font.italic();
    underline = font.underline();
    strikeout = font.strikeOut();
    // A font that is not fixed keeps a stored 1 and turns a stored 2 into 0.
    if (font.fixedPitch())
        pitch = 2;
    else if (pitch == 2)
        pitch = 0;
}

QString FontToString(const FontDesc& font) {
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(font.name, QString::number(font.size), StyleLetters(font), QString::number(font.pitch),
             colorText(font.color), charsetText(font.charset));
}

void StringToFont(const QString& text, FontDesc& font) {
    // For "Arial,10", the first field ends at the comma and pos becomes 7. The second field runs
    // to the end and pos becomes 9, past the 8 characters, so the loop stops after two fields. An
    // empty text applies nothing, and a trailing separator adds no empty field.
    int pos = 1;
    for (int index = 0; index < kFieldCount && pos <= text.size(); ++index)
        applyField(index, NextField(text, pos), font);
}

QString NextField(const QString& text, int& pos) {
    // A pos below 1 is read as 1.
    const int start = qMax(pos, 1) - 1;
    int end = start;
    while (end < text.size() && !isSeparator(text.at(end))) ++end;
    // 1-based: just after the separator, or one past the end when there is none.
    pos = end < text.size() ? end + 2 : int(text.size()) + 1;
    return text.mid(start, end - start);
}

QString StyleLetters(const FontDesc& font) {
    QString letters;
    if (font.bold)
        letters += QLatin1Char('B');
    if (font.italic)
        letters += QLatin1Char('I');
    if (font.underline)
        letters += QLatin1Char('U');
    if (font.strikeout)
        letters += QLatin1Char('S');
    return letters;
}

void ApplyStyleLetters(const QString& letters, FontDesc& font) {
    // Other characters are ignored, and an empty field clears all four styles.
    font.bold = hasStyleLetter(letters, 'B');
    font.italic = hasStyleLetter(letters, 'I');
    font.underline = hasStyleLetter(letters, 'U');
    font.strikeout = hasStyleLetter(letters, 'S');
}
