#pragma once

#include <QString>
#include <QtGlobal>
#include <stdexcept>

class QFont;

// A colour field of a font description string that is neither a colour name nor a number.
class FontStringError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A font as the settings file stores it. Colour (00BBGGRR) and character set have no place in
// QFont, so they travel beside it.
struct FontDesc {
    QString name = QStringLiteral("Arial");
    int size = 8;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int pitch = 0;                // 0 default, 1 variable, 2 fixed
    quint32 color = 0xFF000008u;  // clWindowText
    int charset = 1;              // DEFAULT_CHARSET

    QFont toQFont() const;
    // Takes name, size, styles and pitch from the font; colour and character set stay.
    void fromQFont(const QFont& font);
};

// "name,size,styles,pitch,colour,charset".
QString FontToString(const FontDesc& font);
// Applies the fields of the text to the font from the first on; a field that is missing or no
// number keeps its property. Throws FontStringError on a bad colour field, with the fields
// before it already applied.
void StringToFont(const QString& text, FontDesc& font);
// The field starting at the 1-based position, up to the next comma or semicolon; pos moves
// just past that separator, or to one past the end of the text.
QString NextField(const QString& text, int& pos);
// "B", "I", "U", "S" for the set styles, in that order.
QString StyleLetters(const FontDesc& font);
// Replaces the four styles by the letters found anywhere in the text, case-free.
void ApplyStyleLetters(const QString& letters, FontDesc& font);
