#include "maintenance/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

#include "config/AppPaths.h"
#include "store/CollectionDb.h"

void PrepareUserFolders(const AppPaths& paths) {
    if (!paths.makesCollection())
        return;
    QDir().mkpath(QFileInfo(paths.configIni()).absolutePath());
    const QFileInfo dataFile(paths.dataFile());
    const QString dataFolder = dataFile.absolutePath();
    // A data folder that exists is the user's, even without a collection in it (one being
    // restored, or still on its way through a synced folder): the start then says it is missing.
    if (QFileInfo::exists(dataFolder))
        return;
    // Made aside and moved in whole, so that an interrupted first start leaves no half-made
    // collection for the next start to take.
    const QString staging = dataFolder + QStringLiteral(".new");
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging))
        return;
    try {
        CollectionDb::CreateEmpty(staging + QLatin1Char('/') + dataFile.fileName());
    } catch (const std::exception&) {
        QDir(staging).removeRecursively();
        return;
    }
    if (!QDir().rename(staging, dataFolder))
        QDir(staging).removeRecursively();
}
