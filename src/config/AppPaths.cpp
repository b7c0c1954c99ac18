#include "config/AppPaths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "config/FileUtils.h"

namespace {

QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// A base folder of the XDG Base Directory rules: the variable when it names an absolute path,
// otherwise its default under the home folder.
QString XdgHome(const char* variable, const char* underHome) {
    const QString value = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + QLatin1Char('/') + QLatin1String(underHome);
}

// Judged by making a file there, not by the permission bits: root passes those everywhere.
bool TakesFiles(const QString& folder) {
    QTemporaryFile probe(folder + QStringLiteral("folionest-probe-XXXXXX"));
    return probe.open();
}

QString InstalledResources(const QString& executableFolder) {
    return WithSlash(QDir::cleanPath(executableFolder + QStringLiteral("../share/folionest")));
}

// A program folder of its own holds its language packs beside the executable; an installed
// program finds them under share/ beside bin/. With neither, a folder the program may write to
// is its own.
bool KeptInItsOwnFolder(const QString& executableFolder) {
    if (QFileInfo(executableFolder + QStringLiteral("Language")).isDir())
        return true;
    if (QFileInfo(InstalledResources(executableFolder)).isDir())
        return false;
    return TakesFiles(executableFolder);
}

// The same folder reached by another spelling of its path (a link, "/./") has the same name,
// also before the first start has made it: the part that exists is resolved.
QString CanonicalName(const QString& folder) {
    QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString missing;
    while (!QFileInfo::exists(existing) && existing != QDir::rootPath()) {
        const QFileInfo part(existing);
        missing = QLatin1Char('/') + part.fileName() + missing;
        existing = part.absolutePath();
    }
    return QFileInfo(existing).canonicalFilePath() + missing;
}

}  // namespace

AppPaths::AppPaths(const QString& programFolder)
    : m_programFolder(WithSlash(programFolder)),
      m_resourceFolder(m_programFolder),
      m_configIni(m_programFolder + QStringLiteral("config.ini")),
      m_defaultTempDir(m_programFolder + QStringLiteral("temp")),
      m_defaultBackupDir(DefaultBackupFolder()) {}

AppPaths AppPaths::Resolve(const QString& executableFolder, const QString& chosenFolder) {
    const QString executables = WithSlash(executableFolder);
    const bool ownFolder = KeptInItsOwnFolder(executables);
    const QString resources = ownFolder ? executables : InstalledResources(executables);
    AppPaths paths;
    if (!chosenFolder.isEmpty()) {
        paths = AppPaths(QFileInfo(chosenFolder).absoluteFilePath());
        paths.m_makesCollection = true;
    } else if (ownFolder) {
        paths = AppPaths(executables);
    } else {
        const QString dataHome =
            XdgHome("XDG_DATA_HOME", ".local/share") + QStringLiteral("/folionest/");
        paths.m_programFolder = dataHome;
        paths.m_configIni =
            XdgHome("XDG_CONFIG_HOME", ".config") + QStringLiteral("/folionest/config.ini");
        paths.m_defaultTempDir =
            XdgHome("XDG_CACHE_HOME", ".cache") + QStringLiteral("/folionest/temp");
        paths.m_defaultBackupDir = dataHome + QStringLiteral("backups");
        paths.m_makesCollection = true;
    }
    paths.m_resourceFolder = resources;
    return paths;
}

AppPaths AppPaths::FromExecutable(const QString& chosenFolder) {
    return Resolve(QCoreApplication::applicationDirPath(), chosenFolder);
}

QString AppPaths::instanceLockPath() const {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    const QByteArray digest = QCryptographicHash::hash(CanonicalName(m_programFolder).toUtf8(),
                                                       QCryptographicHash::Sha256)
                                  .toHex()
                                  .left(16);
    return dir + QStringLiteral("/Mutex_Folio-") + QString::fromLatin1(digest);
}
