/*
 * Looks up user-visible texts in the Translation section of the language pack in use, and keeps
 * the palette's colour names. Each lookup first compares the pack's path, size and modification
 * time with those stored in one shared cache, and reparses the pack only when they differ. The
 * cache, the key recorder and the colour names are shared between threads behind one mutex.
 * FormatTranslation fills the looked-up texts with values.
 */
#include "config/Translation.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QStringTokenizer>

#include "config/IniFile.h"
#include "config/LanguagePackInUse.h"
#include "config/RegularFile.h"
#include "config/Windows1252.h"

namespace {

// The last parse, with the file stamp it was taken from. The default size of -1 never matches a
// real file, so the first lookup always parses.
struct PackCache {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    QHash<QString, QString> values;  // lower-cased key to text; first of duplicates wins
};

// Guards g_recorder, g_cache and g_colorNames.
QMutex g_mutex;
void (*g_recorder)(const QString&) = nullptr;
PackCache g_cache;
// Shown until LoadColorNames replaces them with the pack's texts.
QStringList g_colorNames = {"Black",
                            "Brown",
                            "Olive Green",
                            "Dark Green",
                            "Dark Teal",
                            "Dark blue",
                            "Indigo",
                            "Gray-80%",
                            "Dark Red",
                            "Orange",
                            "Dark Yellow",
                            "Green",
                            "Teal",
                            "Blue",
                            "Blue-Gray",
                            "Gray-50%",
                            "Red",
                            "Light Orange",
                            "Lime",
                            "Sea Green",
                            "Aqua",
                            "Light Blue",
                            "Violet",
                            "Grey-40%",
                            "Pink",
                            "Gold",
                            "Yellow",
                            "Bright Green",
                            "Turquoise",
                            "Sky Blue",
                            "Plum",
                            "Gray-25%",
                            "Rose",
                            "Tan",
                            "Light Yellow",
                            "Light Green",
                            "Light Turquoise",
                            "Pale Blue",
                            "Lavender",
                            "White"};

// A pack is UTF-8 (with or without a byte-order mark) or, when it is not valid UTF-8, a legacy
// Windows-1252 file, as the settings file is read.
QString decodePack(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);  // drops a BOM
    const QString text = utf8.decode(bytes);
    // A single invalid byte sequence sends the whole file to the Windows-1252 decoder.
    return utf8.hasError() ? Windows1252::Decode(bytes) : text;
}

QHash<QString, QString> parseTranslationSection(const QByteArray& bytes) {
    QHash<QString, QString> values;
    bool inSection = false;
    bool seenSection = false;
    const QString text = decodePack(bytes);
    for (const QStringView raw : QStringTokenizer(text, QLatin1Char('\n'))) {
        // Trimming also removes the '\r' of CRLF line ends.
        const QString line = raw.trimmed().toString();
        if (line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).trimmed();
            // Only the first section of that name counts.
            inSection = !seenSection &&
                        name.compare(QLatin1String("Translation"), Qt::CaseInsensitive) == 0;
            // Once a Translation section has been seen, every later header ends the reading,
            // including a second Translation header.
            seenSection = seenSection || inSection;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without '=' and lines whose key would be empty.
        if (eq <= 0)
            continue;
        // Keys are stored lower-cased, and ReadTranslation lower-cases its key too, so lookups
        // ignore case.
        const QString key = line.left(eq).trimmed().toLower();
        if (!values.contains(key))
            values.insert(key, IniFile::Unquote(line.mid(eq + 1).trimmed()));
    }
    return values;
}

// Brings the cache up to date with the file on disk; the caller holds the mutex.
void refreshCache() {
    const QString languageFile = LanguagePackInUse::CurrentFile();
    const QFileInfo info(languageFile);
    // When no pack file is there, the cache is emptied, so every key reads as empty until a pack
    // appears.
    if (!info.isFile()) {
        g_cache = PackCache{};
        return;
    }
    // Same path, size and modification time: the earlier parse is reused without reading the file.
    if (g_cache.path == languageFile && g_cache.size == info.size() &&
        g_cache.modified == info.lastModified())
        return;
    // Only a regular file: a FIFO or a device swapped in after the look above is refused too.
    const std::optional<QByteArray> bytes =
        RegularFile::Read(languageFile, IniSnapshot::kMaxFileBytes);
    // An unreadable or oversized file also empties the cache instead of keeping an older pack's
    // texts.
    if (!bytes) {
        g_cache = PackCache{};
        return;
    }
    // The stamp is stored only after a successful parse, so a failed read is tried again at the
    // next lookup.
    g_cache.values = parseTranslationSection(*bytes);
    g_cache.path = languageFile;
    g_cache.size = info.size();
    g_cache.modified = info.lastModified();
}

}  // namespace

namespace Translation {

void SetKeyRecorder(void (*recorder)(const QString& key)) {
    QMutexLocker lock(&g_mutex);
    g_recorder = recorder;
}

}  // namespace Translation

QString ReadTranslation(const QString& key) {
    QMutexLocker lock(&g_mutex);
    // The recorder runs under the mutex, once for each lookup, including lookups of missing keys.
    if (g_recorder)
        g_recorder(key);
    refreshCache();
    return g_cache.values.value(key.toLower());
}

void LoadColorNames() {
    QStringList names;
    // Each lookup takes the mutex on its own, so the lock is taken only afterwards. The mutex is
    // not recursive, and holding it here would deadlock. A key missing from the pack gives an
    // empty name.
    for (int n = 1; n <= 40; ++n) names << ReadTranslation(QString::number(n));
    QMutexLocker lock(&g_mutex);
    g_colorNames = names;
}

QStringList ColorNames() {
    QMutexLocker lock(&g_mutex);
    return g_colorNames;
}

// Scans the format once and fills placeholders from left to right. For example, "%s of %d" with
// {"3", "5"} gives "3 of 5", and with {"3"} it gives "3 of %d".
QString FormatTranslation(const QString& format, const QStringList& args) {
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const bool placeholder =
            format[i] == QLatin1Char('%') && i + 1 < format.size() &&
            (format[i + 1] == QLatin1Char('s') || format[i + 1] == QLatin1Char('d'));
        if (placeholder && next < args.size()) {
            out += args[next++];
            // Skips the 's' or 'd' of the placeholder just filled.
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}
