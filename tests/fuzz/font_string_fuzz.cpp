// Font descriptions from the settings file: any text applies or is refused as a bad colour, and
// a font written out reads back as the same font.
#include <QFont>

#include "FuzzApplication.h"
#include "config/FontString.h"

namespace {

bool sameFont(const FontDesc& a, const FontDesc& b) {
    return a.name == b.name && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.strikeout == b.strikeout && a.pitch == b.pitch &&
           a.color == b.color && a.charset == b.charset;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApplication::ensure("font_string_fuzz");
    const QString text = QString::fromUtf8(FuzzApplication::bytes(data, size));
    FontDesc font;
    try {
        StringToFont(text, font);
    } catch (const FontStringError&) {
    }
    font.toQFont();
    FontDesc again;
    again.name = QStringLiteral("Other");
    try {
        StringToFont(FontToString(font), again);
    } catch (const FontStringError&) {
        FuzzApplication::fail("a font written out is refused");
    }
    if (!sameFont(font, again))
        FuzzApplication::fail("a font written out reads back as another font");
    return 0;
}
