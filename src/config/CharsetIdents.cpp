/*
 * Maps numeric charset values to their identifier names and back through one table. Both
 * directions search it linearly and report through a return value whether an entry matched.
 */
#include "config/CharsetIdents.h"

namespace {

struct CharsetIdent {
    int value;
    const char* name;
};

constexpr CharsetIdent kCharsets[] = {
    {0, "ANSI_CHARSET"},     {1, "DEFAULT_CHARSET"},      {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},     {128, "SHIFTJIS_CHARSET"},   {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},  {134, "GB2312_CHARSET"},     {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},  {162, "TURKISH_CHARSET"},    {177, "HEBREW_CHARSET"},
    {178, "ARABIC_CHARSET"}, {186, "BALTIC_CHARSET"},     {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},   {238, "EASTEUROPE_CHARSET"}, {255, "OEM_CHARSET"},
};

}  // namespace

// For example, 204 gives "RUSSIAN_CHARSET"; an unlisted value returns false and leaves *ident
// untouched.
bool CharsetToIdent(int charset, QString* ident) {
    for (const CharsetIdent& entry : kCharsets) {
        if (entry.value != charset)
            continue;
        *ident = QLatin1String(entry.name);
        return true;
    }
    return false;
}

// The comparison ignores case, so "ansi_charset" gives 0; no match returns false and leaves
// *charset untouched.
bool IdentToCharset(const QString& ident, int* charset) {
    for (const CharsetIdent& entry : kCharsets) {
        if (ident.compare(QLatin1String(entry.name), Qt::CaseInsensitive) != 0)
            continue;
        *charset = entry.value;
        return true;
    }
    return false;
}
