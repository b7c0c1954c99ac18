#include "config/FileUtils.h"

#include "config/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "config/PlainTextCheck.h"

namespace {

constexpr qint64 kPlainTextBlock = 2048;

bool sameLetter(QChar a, QChar b) {
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// '*' matches any run of characters, '?' exactly one; everything else stands for itself.
bool wildcardMatch(QStringView name, QStringView mask) {
    qsizetype n = 0, m = 0, starMask = -1, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == QLatin1Char('*')) {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() &&
                   (mask[m] == QLatin1Char('?') || sameLetter(mask[m], name[n]))) {
            ++m;
            ++n;
        } else if (starMask >= 0) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == QLatin1Char('*')) ++m;
    return m == mask.size();
}

// As in the Windows shell, a mask ending in ".*" also matches names without an extension, so
// "*.*" matches every name.
bool maskMatches(const QString& name, const QString& mask) {
    if (wildcardMatch(name, mask))
        return true;
    return mask.endsWith(QLatin1String(".*")) && wildcardMatch(name, QStringView(mask).chopped(2));
}

}  // namespace

bool IsPlainTextFile(const QString& path) {
    QFile file;
    if (!RegularFile::Open(path, file))
        return false;
    const qint64 size = file.size();
    PlainTextCheck check;
    // A NUL ends the test with its block; other control characters count over the whole file.
    for (qint64 pos = 0; pos < size && !check.holdsNul(); pos += kPlainTextBlock) {
        const qint64 length = qMin(kPlainTextBlock, size - pos);
        const QByteArray block = file.read(length);
        if (block.size() != length)
            return false;  // read error, or the file shrank
        check.addBytes(block);
    }
    return check.isText();
}

QString DefaultBackupFolder() {
    return QDir::homePath() + QStringLiteral("/Folionest_BackFile");
}

bool DeleteFolder(const QString& path) {
    const QFileInfo info(path);
    // A link is removed itself: following it would empty a folder somewhere else.
    if (info.isSymLink())
        return info.isDir() && QFile::remove(path);
    return info.isDir() && QDir(path).removeRecursively();
}

bool IsDotEntry(const QString& name) {
    return name == QLatin1String(".") || name == QLatin1String("..");
}

QString WithTrailingBackslash(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString LastPathComponent(const QString& path) {
    QString rest = path;
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    return rest.mid(rest.lastIndexOf(QLatin1Char('/')) + 1);
}

int CountMatchingFiles(const QString& folder, const QString& mask) {
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    int count = 0;
    for (const QFileInfo& entry : entries) {
        if (maskMatches(entry.fileName(), mask))
            ++count;
        if (entry.isDir() && !entry.isSymLink())
            count += CountMatchingFiles(entry.filePath(), mask);
    }
    return count;
}
