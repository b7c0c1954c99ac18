#pragma once

#include <QString>
#include <QStringList>

class AppPaths;

// The window font a language pack asks for (charset -1 to 255, size 6 to 72 points).
struct PackFont {
    int charset = 0;
    QString font = QStringLiteral("Arial");
    int size = 8;
};

namespace LanguagePacks {

// True for a name that can only address a pack inside the Language folder: not empty, no path
// separator ('/' or '\'), not "." or "..", no NUL.
bool IsPackName(const QString& name);
// Display names of the packs in the Language folder, in the order the folder lists them.
QStringList List(const AppPaths& paths);
// The pack's font from one read of the file; numbers out of range are brought into it.
PackFont ReadPackFont(const QString& packFile);
// Stores the chosen language and its font in config.ini; throws IniWriteError when a write
// fails (keys written before the failure stay written).
void StoreChoice(const QString& configIni, const QString& language, const PackFont& font);
// The pack name of a Language menu caption: the first '&' an accelerator may have put in is
// dropped.
QString NameFromCaption(const QString& caption);

}  // namespace LanguagePacks
