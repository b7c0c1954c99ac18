#include "config/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

AppPaths::AppPaths(const QString& programFolder) : m_programFolder(programFolder) {
    if (!m_programFolder.endsWith(QLatin1Char('/')))
        m_programFolder += QLatin1Char('/');
}

AppPaths AppPaths::FromExecutable() {
    return AppPaths(QCoreApplication::applicationDirPath());
}

QString AppPaths::InstanceLockPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/Mutex_Folio");
}
