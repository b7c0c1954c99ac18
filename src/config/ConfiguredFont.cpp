#include "config/ConfiguredFont.h"

#include "config/IniFile.h"

#include <QMutex>
#include <QMutexLocker>
#include <optional>

namespace {

constexpr int kDefaultCharset = 1;  // DEFAULT_CHARSET: the stock font's set is not known here

const QString kOption = QStringLiteral("Option");

QMutex configPathMutex;
QString configPath;

// The settings file, only when a path was handed over and the file is there.
std::optional<IniFile> existingConfig() {
    QMutexLocker lock(&configPathMutex);
    if (configPath.isEmpty())
        return std::nullopt;
    IniFile ini(configPath);
    if (!ini.exists())
        return std::nullopt;
    return ini;
}

}  // namespace

void SetConfiguredFontConfigPath(const QString& path) {
    QMutexLocker lock(&configPathMutex);
    configPath = path;
}

int ConfiguredCharset() {
    const auto ini = existingConfig();
    return ini ? ini->readInt(kOption, QStringLiteral("DCharSet"), kDefaultCharset)
               : kDefaultCharset;
}

QString ConfiguredFontName() {
    const QString fallback = QStringLiteral("Arial");
    const auto ini = existingConfig();
    return ini ? ini->readString(kOption, QStringLiteral("DFont"), fallback) : fallback;
}

int ConfiguredFontSize() {
    constexpr int kDefaultSize = 8;
    const auto ini = existingConfig();
    return ini ? ini->readInt(kOption, QStringLiteral("DFontSize"), kDefaultSize) : kDefaultSize;
}
