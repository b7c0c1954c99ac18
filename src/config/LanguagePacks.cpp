/*
 * Finds the language packs in the Language folder, reads the window font a pack asks for from its
 * Translation section, and stores the user's choice in section Option of config.ini. IsPackName
 * guards names that become part of a path, and NameFromCaption turns a menu caption back into a
 * pack name.
 */
#include "config/LanguagePacks.h"

#include <QDir>
#include <algorithm>

#include "config/AppPaths.h"
#include "config/ConfiguredFont.h"
#include "config/IniFile.h"

namespace LanguagePacks {

// Refuses any name that could leave the folder once joined to it: a separator or a dot name would
// reach another folder, and a C-string path ends at a NUL.
bool IsPackName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

QStringList List(const AppPaths& paths) {
    const QDir dir(paths.languageDir());
    QStringList names;
    // Files, Hidden and System together also take dot files and special entries while leaving
    // folders out, and Unsorted keeps the folder's own order. completeBaseName drops only the last
    // suffix, so "a.b.ini" is listed as "a.b".
    const auto entries = dir.entryInfoList(
        {QStringLiteral("*.ini")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo& info : entries) names << info.completeBaseName();
    return names;
}

PackFont ReadPackFont(const QString& packFile) {
    const IniSnapshot pack = IniFile(packFile).snapshot();
    const QString section = QStringLiteral("Translation");
    PackFont font;
    const int charset = pack.readInt(section, QStringLiteral("charset"), font.charset);
    // A charset outside the range keeps the default 0 instead of being moved to the nearest bound,
    // while the size below is clamped, so a size above kMaxSize becomes kMaxSize.
    if (charset >= ConfiguredFont::kMinCharset && charset <= ConfiguredFont::kMaxCharset)
        font.charset = charset;
    font.font = pack.readString(section, QStringLiteral("font"), font.font);
    font.size = std::clamp(pack.readInt(section, QStringLiteral("size"), font.size),
                           ConfiguredFont::kMinSize, ConfiguredFont::kMaxSize);
    return font;
}

void StoreChoice(const QString& configIni, const QString& language, const PackFont& font) {
    IniFile ini(configIni);
    const QString option = QStringLiteral("Option");
    // The four writes run in this order, so a failure at Dfont leaves the language and both
    // numbers stored.
    ini.writeString(option, QStringLiteral("language"), language);
    ini.writeInt(option, QStringLiteral("Dcharset"), font.charset);
    ini.writeInt(option, QStringLiteral("DFontSize"), font.size);
    ini.writeString(option, QStringLiteral("Dfont"), font.font);
}

QString NameFromCaption(const QString& caption) {
    QString name = caption;
    // Only the first '&' goes: "E&nglish" becomes "English", and "&&A" becomes "&A".
    const qsizetype amp = name.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        name.remove(amp, 1);
    return name;
}

}  // namespace LanguagePacks
