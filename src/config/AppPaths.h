#pragma once

#include <QString>

// Every file the program touches. The user's files (collection, settings, temporary copies,
// backups) and the program's read-only files (language packs, help) may live apart: beside the
// program when it is kept in a folder of its own, in the user's home when it is installed.
// Made once in main(); tests make one over a temporary folder so the real code runs against it.
class AppPaths {
public:
    // Everything in one program folder.
    explicit AppPaths(const QString& programFolder);

    // Where the program whose executable lies in executableFolder keeps its files.
    // chosenFolder (--folder DIR), when not empty, holds the user's files as a program folder
    // does; the read-only files stay with the program.
    static AppPaths Resolve(const QString& executableFolder, const QString& chosenFolder = {});
    // The same for the running executable.
    static AppPaths FromExecutable(const QString& chosenFolder = {});

    // The folder of the user's files: data/ and words.dic. Ends with '/'.
    const QString& programFolder() const { return m_programFolder; }
    QString configIni() const { return m_configIni; }
    QString dataFile() const { return m_programFolder + QStringLiteral("data/data.fnd"); }
    QString languageDir() const { return m_resourceFolder + QStringLiteral("Language/"); }
    QString languageFile(const QString& name) const {
        return languageDir() + name + QStringLiteral(".ini");
    }
    QString helpFile() const { return m_resourceFolder + QStringLiteral("help/index.html"); }
    QString defaultTempDir() const { return m_defaultTempDir; }
    QString defaultBackupDir() const { return m_defaultBackupDir; }
    // The folder of the read-only files. Ends with '/'.
    const QString& resourceFolder() const { return m_resourceFolder; }
    // True where the first start lays out an empty collection (installed, or a chosen folder);
    // a program folder of its own comes with one.
    bool makesCollection() const { return m_makesCollection; }

    // The single-instance lock "Mutex_Folio" lives in the user's runtime folder, one for each
    // collection.
    QString instanceLockPath() const;

private:
    AppPaths() = default;

    QString m_programFolder;
    QString m_resourceFolder;
    QString m_configIni;
    QString m_defaultTempDir;
    QString m_defaultBackupDir;
    bool m_makesCollection = false;
};
