#include "config/LanguagePacks.h"

#include <QDir>

#include "config/AppPaths.h"
#include "config/IniFile.h"

namespace LanguagePacks {

QStringList List(const AppPaths& paths) {
    const QDir dir(paths.languageDir());
    QStringList names;
    const auto entries = dir.entryInfoList(
        {QStringLiteral("*.ini")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo& info : entries) names << info.completeBaseName();
    return names;
}

PackFont ReadPackFont(const QString& packFile) {
    const IniFile pack(packFile);
    const QString section = QStringLiteral("Translation");
    PackFont font;
    font.charset = pack.readInt(section, QStringLiteral("charset"), 0);
    font.font = pack.readString(section, QStringLiteral("font"), QStringLiteral("Arial"));
    font.size = pack.readInt(section, QStringLiteral("size"), 8);
    return font;
}

void StoreChoice(const QString& configIni, const QString& language, const PackFont& font) {
    IniFile ini(configIni);
    const QString option = QStringLiteral("Option");
    ini.writeString(option, QStringLiteral("language"), language);
    ini.writeInt(option, QStringLiteral("Dcharset"), font.charset);
    ini.writeInt(option, QStringLiteral("DFontSize"), font.size);
    ini.writeString(option, QStringLiteral("Dfont"), font.font);
}

QString NameFromCaption(const QString& caption) {
    QString name = caption;
    const qsizetype amp = name.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        name.remove(amp, 1);
    return name;
}

}  // namespace LanguagePacks
