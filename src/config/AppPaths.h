#pragma once

#include <QString>

// Every file the program touches, addressed from one program folder. Made once in main();
// tests make one over a temporary folder so the real code runs against it.
class AppPaths {
public:
    explicit AppPaths(const QString& programFolder);

    // The folder of the running executable.
    static AppPaths FromExecutable();

    const QString& programFolder() const { return m_programFolder; }  // ends with '/'
    QString configIni() const { return m_programFolder + QStringLiteral("config.ini"); }
    QString dataFile() const { return m_programFolder + QStringLiteral("data/data.fnd"); }
    QString languageDir() const { return m_programFolder + QStringLiteral("Language/"); }
    QString languageFile(const QString& name) const {
        return languageDir() + name + QStringLiteral(".ini");
    }
    QString helpFile() const { return m_programFolder + QStringLiteral("help/index.html"); }
    QString defaultTempDir() const { return m_programFolder + QStringLiteral("temp"); }

    // The single-instance lock "Mutex_Folio" lives in the user's runtime folder.
    static QString InstanceLockPath();

private:
    QString m_programFolder;
};
