/*
 * Maps the character-set names the list shows to their GDI numbers and back by walking one table.
 * DEFAULT_CHARSET lives outside the table, so it is only ever the fallback: CharsetNames puts it
 * first, NameToCharset never matches it and gives -1, and CharsetToName returns it for any number
 * the table lacks.
 */
#include "config/CharsetNames.h"

namespace {

struct NamedCharset {
    const char* name;
    int value;
};

const char kDefault[] = "DEFAULT_CHARSET";

// In the order of the list; DEFAULT_CHARSET is not in the table.
constexpr NamedCharset kCharsets[] = {
    {"ANSI_CHARSET", 0},      {"GB2312_CHARSET", 134},     {"CHINESEBIG5_CHARSET", 136},
    {"RUSSIAN_CHARSET", 204}, {"EASTEUROPE_CHARSET", 238}, {"BALTIC_CHARSET", 186},
    {"ARABIC_CHARSET", 178},  {"TURKISH_CHARSET", 162},    {"THAI_CHARSET", 222},
    {"GREEK_CHARSET", 161},   {"HEBREW_CHARSET", 177},     {"JOHAB_CHARSET", 130},
};

}  // namespace

QStringList CharsetNames() {
    QStringList names{QLatin1String(kDefault)};
    for (const NamedCharset& charset : kCharsets) names << QLatin1String(charset.name);
    return names;
}

int NameToCharset(const QString& name) {
    const QString trimmed = name.trimmed();
    for (const NamedCharset& charset : kCharsets)
        if (trimmed == QLatin1String(charset.name))
            return charset.value;
    return -1;
}

QString CharsetToName(int value) {
    // Every number appears once in the table, so the first match is the only one.
    for (const NamedCharset& charset : kCharsets)
        if (charset.value == value)
            return QLatin1String(charset.name);
    return QLatin1String(kDefault);
}
