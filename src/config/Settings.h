#pragma once

#include <QDate>
#include <QString>

class AppPaths;

// The settings the main window holds for the run, as read from section Option of config.ini.
struct Settings {
    bool showTableToolBar = false;
    bool showDragWindow = true;
    bool showAccessWindow = true;
    bool allowBalloonHints = true;
    bool maximize = true;
    bool minimizeToTray = true;
    bool optimize = true;
    bool useUnicode = true;
    bool autoBack = true;
    bool showTip = true;
    bool clearTempDir = true;
    bool spellCheck = true;  // unknown words are underlined as the user types
    // The spelling dictionary ("de_DE"), whatever the language pack; empty: the system locale's.
    // A name that is no plain dictionary name reads as empty.
    QString spellLanguage;
    QString language = QStringLiteral("English(US)");
    QString backDir;
    int compressLevel = 2;
    int hintTimeMs = 2000;
    int maxAccessMB = 5;
    int maxBodyMB = 1024;  // how far one stored body may expand
    QString accessTempDir;
    int backTimeDays = 10;
    int backKeep = 5;  // earlier backup archives kept beside the newest
    QString languageFile;
    // The key that older, scrambled node passwords were made with. Read only: never written back.
    QString scrambleKey = QStringLiteral("Copper Lattice");
    // The Help menu's outside targets. Only http and https addresses and a plain mail address
    // are taken from the file: anything else could have the shell run or attach a local file.
    QString webSite = QStringLiteral("https://folionest.org/");
    QString suggestUrl = QStringLiteral("https://folionest.org/suggest");
    QString supportMail = QStringLiteral("support@folionest.org");

    // Ranges of the numbers; a value outside is brought to the nearest end (compression levels
    // other than 0 to 3 are passed on: the codec compresses them as level 2).
    static constexpr int kMinHintTime = 1, kMaxHintTime = 60;      // seconds
    static constexpr int kMinMaxAccess = 0, kMaxMaxAccess = 2047;  // megabytes; 0: link every file
    static constexpr int kMaxBackTime = 3650;                      // days
    static constexpr int kMinMaxBody = 1, kMaxMaxBody = 2047;      // megabytes
    static constexpr int kMinBackKeep = 0, kMaxBackKeep = 99;      // earlier archives

    bool operator==(const Settings&) const = default;
    qint64 maxBodyBytes() const { return qint64(maxBodyMB) << 20; }

    // The start-up read, in its fixed order, from one read of the file. A BackTime below 1 (or
    // none, or no number that fits) is replaced by a ten-day interval counted from today,
    // written back together with LastBackTime. A language name that is no plain file name reads
    // as the default. The read never fails: a file that is there but cannot be read (no regular
    // file, unreadable) gives the defaults, with the reason in readFailure (when given), and is
    // not written; when the file cannot be written, the values are used all the same and the
    // reason goes to writeFailure (when given).
    static Settings StartupRead(const AppPaths& paths, const QDate& today = QDate::currentDate(),
                                QString* writeFailure = nullptr, QString* readFailure = nullptr);
    // The same read without writing anything back: a BackTime below 1 stays as read. For parts
    // that are made before the main window hands them its settings.
    static Settings Read(const AppPaths& paths, QString* readFailure = nullptr);
};
