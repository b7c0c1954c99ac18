/*
 * Reads the window font from the settings file whose path SetConfiguredFontConfigPath hands over;
 * that path is the only shared state and sits under a mutex. Every reader call opens and reads the
 * file afresh, and each missing or bad value falls back to the field's default.
 */
#include "config/ConfiguredFont.h"

#include "config/IniFile.h"

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>

namespace {

const QString kOption = QStringLiteral("Option");

QMutex configPathMutex;
QString configPath;

}  // namespace

void SetConfiguredFontConfigPath(const QString& path) {
    QMutexLocker lock(&configPathMutex);
    configPath = path;
}

ConfiguredFont ConfiguredFont::Read() {
    ConfiguredFont font;
    QString path;
    {
        QMutexLocker lock(&configPathMutex);
        path = configPath;
    }
    // Only when a path was handed over and the file is there.
    if (path.isEmpty())
        return font;
    const IniFile file(path);
    if (!file.exists())
        return font;
    const IniSnapshot ini = file.snapshot();
    const int charset = ini.readInt(kOption, QStringLiteral("DCharSet"), font.charset);
    // A charset out of range keeps the default instead of being clamped like the size.
    if (charset >= kMinCharset && charset <= kMaxCharset)
        font.charset = charset;
    font.name = ini.readString(kOption, QStringLiteral("DFont"), font.name);
    // DFontSize=200 gives 72, DFontSize=2 gives 6.
    font.size = std::clamp(ini.readInt(kOption, QStringLiteral("DFontSize"), font.size), kMinSize,
                           kMaxSize);
    return font;
}

int ConfiguredCharset() {
    return ConfiguredFont::Read().charset;
}

QString ConfiguredFontName() {
    return ConfiguredFont::Read().name;
}

int ConfiguredFontSize() {
    return ConfiguredFont::Read().size;
}
