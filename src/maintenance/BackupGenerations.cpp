/*
 * Keeps earlier backup archives. keepCurrent copies the current archive to a name built from its
 * modification time and tries numbered suffixes until FileCopy::CreateNew succeeds. List finds the
 * dated names and sorts them newest first, and prune deletes all beyond earlierKept. The caller's
 * order matters: keepCurrent before the new archive is committed, Discard if that fails, and prune
 * after it succeeds.
 */
#include "maintenance/BackupGenerations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "maintenance/CollectionBackup.h"
#include "maintenance/FileCopy.h"

namespace {

const QString kStem = QStringLiteral("FLN_BkFile");
// Archives written within one second that can be kept apart; more would be no backups a person
// asked for.
constexpr int kMostInOneSecond = 999;

const QRegularExpression& datedName() {
    // Capture 1 is the timestamp; capture 2 is the optional suffix of up to nine digits. Any other
    // file in the folder is ignored.
    static const QRegularExpression name(
        QStringLiteral("^FLN_BkFile-(\\d{4}-\\d{2}-\\d{2}-\\d{6})(?:_(\\d{1,9}))?\\.zip$"));
    return name;
}

}  // namespace

BackupGenerations::BackupGenerations(const QString& folder, int earlierKept)
    : m_folder(folder), m_earlierKept(std::max(0, earlierKept)) {}

QString BackupGenerations::DatedName(const QDateTime& written) {
    return kStem + QLatin1Char('-') + written.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) +
           QStringLiteral(".zip");
}

QStringList BackupGenerations::List(const QString& folder) {
    // (moment, number within the same second, name)
    std::vector<std::pair<std::pair<QString, int>, QString>> found;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = datedName().match(entry.fileName());
        if (match.hasMatch())
            found.push_back(
                {{match.captured(1), match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()},
                 entry.fileName()});
    }
    // Sorts descending on the moment, then the number. For the same second, "_2" comes before the
    // plain name.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList names;
    for (const auto& entry : found) names << entry.second;
    return names;
}

QString BackupGenerations::keepCurrent() {
    const QString current =
        QDir(m_folder).filePath(QString::fromLatin1(CollectionBackup::kArchiveName));
    const QFileInfo info(current);
    // Returns empty when keeping is off or there is no archive yet.
    if (m_earlierKept == 0 || !info.isFile())
        return QString();
    // Uses the archive's modification time, which is when it was written, not the current time.
    const QString dated = DatedName(info.lastModified());
    const QString base = dated.chopped(4);  // without ".zip"
    for (int number = 1; number <= kMostInOneSecond; ++number) {
        // Number 1 uses the plain dated name, and later numbers add "_N". If "...-193005.zip"
        // cannot be created, "...-193005_2.zip" is tried next.
        const QString name =
            number == 1 ? dated : QStringLiteral("%1_%2.zip").arg(base).arg(number);
        const QString path = QDir(m_folder).filePath(name);
        if (FileCopy::CreateNew(current, path))
            return path;
    }
    // This is reached only after all 999 names have failed.
    throw std::runtime_error(
        QStringLiteral("the archive cannot be kept: every name for %1 is taken")
            .arg(dated)
            .toStdString());
}

void BackupGenerations::Discard(const QString& keptCopy) {
    // An empty path means keepCurrent kept nothing.
    if (!keptCopy.isEmpty())
        QFile::remove(keptCopy);
}

void BackupGenerations::prune() const {
    const QStringList earlier = List(m_folder);
    // Removes from index earlierKept on. With earlierKept 3 and five listed, the fourth and fifth
    // go. The copy keepCurrent just made is among those counted. Failed removals are ignored.
    for (qsizetype i = m_earlierKept; i < earlier.size(); ++i)
        QFile::remove(QDir(m_folder).filePath(earlier[i]));
}
