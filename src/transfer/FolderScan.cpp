/*
 * Builds an ImportPlan by a depth-first walk. Walker adds each folder's sub-folders to the plan
 * when it lists the folder, keeps the matching regular files per folder and records every left-out
 * entry with its reason, then walks the new sub-folders in path order. After the walk the left-out
 * list is put in path order, and addFiles turns the per-folder names into plan.files, folder by
 * folder and mask by mask. Real paths kept in m_entered stop any folder from being walked twice.
 */
#include "transfer/FolderScan.h"

#include <QCollator>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "config/FileUtils.h"
#include "transfer/FolderListing.h"
#include "transfer/ImportTypes.h"

namespace {

using Reason = ImportPlan::LeftOut::Reason;

// Case-insensitive with numeric mode off: "10" sorts before "9", since digits compare one by one.
QCollator pathCollator() {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

// Letter case ignored, then exact: two names differing only in case keep a fixed order.
void sortNames(QStringList& names) {
    // Example: "b", "A", "a" become "A", "a", "b"; the exact comparison breaks the tie between "A"
    // and "a".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}

class Walker {
public:
    Walker(ImportPlan& plan, const QStringList& masks, const QString& rootPath)
        : m_plan(plan), m_masks(masks), m_root(QFileInfo(rootPath).canonicalFilePath()) {
        // The root takes index 0 with parent -1, and its real path is marked entered, so a link
        // back to it is not walked again.
        m_plan.folders.push_back({rootPath, LastPathComponent(rootPath), -1});
        m_filesOf.emplace_back();
        m_entered.insert(m_root);
    }

    void walk(int folderIndex) {
        const QString folder = m_plan.folders[size_t(folderIndex)].path;
        const FolderListing listing = FolderListing::Read(folder);
        if (!listing.listed) {
            leaveOut(folder, Reason::FolderUnreadable, listing.error, true);
            return;
        }
        // Undecodable files count only when their lossy name matches a mask; undecodable folders
        // are always listed, with a trailing '/'.
        for (const FolderListing::Undecodable& entry : listing.undecodable)
            if (entry.folder || matchesAMask(entry.lossyName))
                leaveOut(folder + entry.shown + (entry.folder ? QStringLiteral("/") : QString()),
                         Reason::NameNotUtf8, QString(), entry.folder);
        QStringList names = listing.names;
        names.erase(std::remove_if(names.begin(), names.end(), IsDotEntry), names.end());
        sortNames(names);
        std::vector<int> subFolders;
        for (const QString& name : names) {
            // isDir follows links, so a link to a folder goes to enter, which decides by its real
            // path.
            const QFileInfo entry(folder + name);
            if (entry.isDir()) {
                const int sub = enter(entry, folderIndex);
                if (sub > 0)
                    subFolders.push_back(sub);
            } else if (matchesAMask(name) && admitFile(entry)) {
                m_filesOf[size_t(folderIndex)] << name;
            }
        }
        // Sub-folders got their indices in name order above; they are walked in collator order of
        // their paths.
        std::sort(subFolders.begin(), subFolders.end(), [this](int a, int b) {
            return m_collator.compare(m_plan.folders[size_t(a)].path,
                                      m_plan.folders[size_t(b)].path) < 0;
        });
        for (int sub : subFolders) walk(sub);
    }

    const QStringList& filesOf(int folderIndex) const { return m_filesOf[size_t(folderIndex)]; }

    // Stable, so entries whose paths collate equal keep the order the walk found them in.
    void sortLeftOut() {
        std::stable_sort(m_plan.leftOut.begin(), m_plan.leftOut.end(),
                         [this](const ImportPlan::LeftOut& a, const ImportPlan::LeftOut& b) {
                             return m_collator.compare(a.path, b.path) < 0;
                         });
    }

private:
    bool matchesAMask(const QString& name) const {
        return std::any_of(m_masks.begin(), m_masks.end(), [&name](const QString& mask) {
            return ImportTypes::Matches(name, mask);
        });
    }

    bool inside(const QString& real) const {
        return real == m_root || real.startsWith(WithTrailingBackslash(m_root));
    }

    // The new folder's index; 0 when it is not walked: its real place was walked already (a
    // link to it, or a link loop), or it is left out.
    int enter(const QFileInfo& entry, int parent) {
        const QString path = entry.filePath() + QLatin1Char('/');
        const QString real = entry.canonicalFilePath();
        // An empty canonical path means the target could not be resolved, as for a link to
        // nothing; the folder is reported unreadable with no detail.
        if (real.isEmpty()) {
            leaveOut(path, Reason::FolderUnreadable, QString(), true);
            return 0;
        }
        if (!inside(real)) {
            leaveOut(path, Reason::LinkOutside, real, true);
            return 0;
        }
        // A folder reached a second time, by a link or a loop, is dropped without a left-out
        // entry; index 0 belongs to the root, so 0 can mean not walked.
        if (m_entered.contains(real))
            return 0;
        m_entered.insert(real);
        m_plan.folders.push_back({path, entry.fileName(), parent});
        m_filesOf.emplace_back();
        return int(m_plan.folders.size()) - 1;
    }

    // True for a regular file inside the chosen folder; anything else is left out.
    bool admitFile(const QFileInfo& entry) {
        // exists follows links, so a link to nothing lands here and is told apart by isSymLink.
        if (!entry.exists()) {
            // A link to nothing, or a file gone since the listing.
            if (entry.isSymLink())
                leaveOut(entry.filePath(), Reason::LinkBroken, QString(), false);
            else
                leaveOut(entry.filePath(), Reason::Unreadable, QStringLiteral("no such file"),
                         false);
            return false;
        }
        if (!entry.isFile()) {
            leaveOut(entry.filePath(), Reason::NotRegularFile, QString(), false);
            return false;
        }
        // Only a link can lead out: the folder itself lies inside.
        if (entry.isSymLink() && !inside(entry.canonicalFilePath())) {
            leaveOut(entry.filePath(), Reason::LinkOutside, entry.canonicalFilePath(), false);
            return false;
        }
        return true;
    }

    void leaveOut(const QString& path, Reason reason, const QString& detail, bool folder) {
        m_plan.leftOut.push_back({path, reason, detail, folder});
    }

    ImportPlan& m_plan;
    const QStringList& m_masks;
    const QString m_root;  // the chosen folder's real path
    QCollator m_collator = pathCollator();
    QSet<QString> m_entered;
    std::vector<QStringList> m_filesOf;  // per folder, the regular files of the chosen kinds
};

void addFiles(ImportPlan& plan, const Walker& walker, const QStringList& masks) {
    // Folders are visited in collator order of their paths; the stable sort leaves equal paths in
    // index order.
    std::vector<int> order(plan.folders.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    const QCollator collator = pathCollator();
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return collator.compare(plan.folders[size_t(a)].path, plan.folders[size_t(b)].path) < 0;
    });
    for (int folder : order) {
        const QStringList& names = walker.filesOf(folder);
        // Mask by mask, then names in sortNames order: with "*.txt" before "*.rtf", b.txt comes
        // before a.rtf within one folder.
        for (const QString& mask : masks)
            for (const QString& name : names)
                if (ImportTypes::Matches(name, mask))
                    plan.files.push_back({plan.folders[size_t(folder)].path + name, mask,
                                          ImportTypes::TitleOf(name), folder});
    }
}

}  // namespace

namespace FolderScan {

// The order matters: the walk fills folders and leftOut, sortLeftOut orders leftOut, and addFiles
// reads the per-folder names the walk gathered.
ImportPlan Scan(const QString& root, const QStringList& masks) {
    ImportPlan plan;
    Walker walker(plan, masks, WithTrailingBackslash(root));
    walker.walk(0);
    walker.sortLeftOut();
    addFiles(plan, walker, masks);
    return plan;
}

}  // namespace FolderScan
