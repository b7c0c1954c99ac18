/*
 * Builds Settings from section Option of config.ini, reading all keys from one snapshot. Values
 * that end up in paths, links or mail addresses must match plain patterns and are replaced by
 * defaults when they do not, and numbers with limits are clamped. StartupRead wraps Read and, when
 * no backup interval is set, stores a ten-day interval with today as the last backup, unless the
 * file could not be read.
 */
#include "config/Settings.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

#include "config/AppPaths.h"
#include "config/FileUtils.h"
#include "config/IniFile.h"
#include "config/LanguagePacks.h"

namespace {
const QString kOption = QStringLiteral("Option");

QString WebAddressOr(const QString& text, const QString& fallback) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const bool web =
        url.isValid() && !url.host().isEmpty() &&
        (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    return web ? url.toString() : fallback;
}

QString MailAddressOr(const QString& text, const QString& fallback) {
    // No query part: "?attach=" would let a mail program attach a local file.
    static const QRegularExpression plain(QStringLiteral("^[^@\\s?&#/:<>\"]+@[A-Za-z0-9.-]+$"));
    return plain.match(text.trimmed()).hasMatch() ? text.trimmed() : fallback;
}

// The name becomes part of a file path: only a plain dictionary name ("en_US", "de-CH") is taken.
QString DictionaryNameOrEmpty(const QString& text) {
    // The name is two or three letters, then at most three parts of 1 to 8 letters or digits, each
    // after '_' or '-'. "de-CH" passes, while "../x" fails and gives an empty name.
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z]{2,3}([_-][A-Za-z0-9]{1,8}){0,3}$"));
    return plain.match(text.trimmed()).hasMatch() ? text.trimmed() : QString();
}
}  // namespace

Settings Settings::Read(const AppPaths& paths, QString* readFailure) {
    // readFailure is handed to the snapshot; StartupRead uses a non-empty reason to tell a file
    // that is there but unreadable.
    const IniSnapshot ini = IniFile(paths.configIni()).snapshot(readFailure);
    Settings s;
    s.showTableToolBar = ini.readBool(kOption, QStringLiteral("ShowTableToolBar"), false);
    s.showDragWindow = ini.readBool(kOption, QStringLiteral("ShowDragWindow"), true);
    s.showAccessWindow = ini.readBool(kOption, QStringLiteral("ShowAccessWindow"), true);
    s.allowBalloonHints = ini.readBool(kOption, QStringLiteral("AllowBHt"), true);
    s.maximize = ini.readBool(kOption, QStringLiteral("Maximize"), true);
    s.minimizeToTray = ini.readBool(kOption, QStringLiteral("MinimizeToTray"), true);
    s.optimize = ini.readBool(kOption, QStringLiteral("Optimize"), true);
    s.useUnicode = ini.readBool(kOption, QStringLiteral("UseUnicode"), true);
    s.autoBack = ini.readBool(kOption, QStringLiteral("AutoBack"), true);
    s.language = ini.readString(kOption, QStringLiteral("language"), s.language);
    // The name becomes part of a path: one that could point out of the Language folder is
    // not taken.
    if (!LanguagePacks::IsPackName(s.language))
        s.language = Settings().language;
    s.backDir = ini.readString(kOption, QStringLiteral("BackDir"), paths.defaultBackupDir());
    s.compressLevel = ini.readInt(kOption, QStringLiteral("CompressLevel"), 2);
    // HintTime is stored in seconds and clamped in seconds, then turned into milliseconds, so 2
    // gives 2000.
    s.hintTimeMs = std::clamp(ini.readInt(kOption, QStringLiteral("HintTime"), 2), kMinHintTime,
                              kMaxHintTime) *
                   1000;
    s.showTip = ini.readBool(kOption, QStringLiteral("showtip"), true);
    s.clearTempDir = ini.readBool(kOption, QStringLiteral("ClearTempDir"), true);
    s.maxAccessMB = std::clamp(ini.readInt(kOption, QStringLiteral("MaxAccess"), 5), kMinMaxAccess,
                               kMaxMaxAccess);
    s.maxBodyMB = std::clamp(ini.readInt(kOption, QStringLiteral("MaxBodyMB"), s.maxBodyMB),
                             kMinMaxBody, kMaxMaxBody);
    s.accessTempDir =
        ini.readString(kOption, QStringLiteral("AccessTempDir"), paths.defaultTempDir());
    // Not clamped here: StartupRead replaces a value below 1 and caps the result at kMaxBackTime.
    s.backTimeDays = ini.readInt(kOption, QStringLiteral("BackTime"), 0);
    s.backKeep = std::clamp(ini.readInt(kOption, QStringLiteral("BackKeep"), s.backKeep),
                            kMinBackKeep, kMaxBackKeep);
    // Built from the name only after the check above has replaced any name that could leave the
    // folder.
    s.languageFile = paths.languageFile(s.language);
    s.scrambleKey = ini.readString(kOption, QStringLiteral("ScrambleKey"), s.scrambleKey);
    s.spellCheck = ini.readBool(kOption, QStringLiteral("SpellCheck"), true);
    // An empty or refused name gives an empty string.
    s.spellLanguage =
        DictionaryNameOrEmpty(ini.readString(kOption, QStringLiteral("SpellLanguage")));
    s.webSite = WebAddressOr(ini.readString(kOption, QStringLiteral("WebSite")), s.webSite);
    s.suggestUrl =
        WebAddressOr(ini.readString(kOption, QStringLiteral("SuggestUrl")), s.suggestUrl);
    s.supportMail =
        MailAddressOr(ini.readString(kOption, QStringLiteral("SupportMail")), s.supportMail);
    return s;
}

Settings Settings::StartupRead(const AppPaths& paths, const QDate& today, QString* writeFailure,
                               QString* readFailure) {
    QString unreadable;
    Settings s = Read(paths, &unreadable);
    if (readFailure)
        *readFailure = unreadable;
    // A value below 1, such as the default 0 for a missing key, means no interval is set yet. An
    // empty config.ini therefore gives 10 days, and BackTime 10 and LastBackTime today are
    // written.
    if (s.backTimeDays < 1) {
        s.backTimeDays = 10;
        // A file that is there but could not be read is not replaced by the two keys.
        if (!unreadable.isEmpty())
            return s;
        try {
            IniFile file(paths.configIni());
            file.writeInt(kOption, QStringLiteral("BackTime"), s.backTimeDays);
            file.writeDate(kOption, QStringLiteral("LastBackTime"), today);
        } catch (const IniWriteError& error) {
            if (writeFailure)
                *writeFailure = QString::fromUtf8(error.what());
        }
    }
    // The cap applies whether the value came from the file or was set to 10 above.
    s.backTimeDays = std::min(s.backTimeDays, kMaxBackTime);
    return s;
}
