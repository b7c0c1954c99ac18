#include "transfer/FolderScan.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "config/FileUtils.h"
#include "transfer/ImportTypes.h"

namespace {

QCollator pathCollator() {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

// Letter case ignored, then exact: two names differing only in case keep a fixed order.
void sortNames(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}

QStringList entriesOf(const QString& folder, QDir::Filters kind) {
    QStringList names =
        QDir(folder).entryList(kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.erase(std::remove_if(names.begin(), names.end(), IsDotEntry), names.end());
    sortNames(names);
    return names;
}

class Walker {
public:
    explicit Walker(ImportPlan& plan) : m_plan(plan) {}

    void walk(int folderIndex) {
        const QString folder = m_plan.folders[size_t(folderIndex)].path;
        std::vector<int> subFolders;
        for (const QString& name : entriesOf(folder, QDir::Dirs)) {
            const QString path = folder + name + QLatin1Char('/');
            if (!enter(path))
                continue;
            m_plan.folders.push_back({path, name, folderIndex});
            subFolders.push_back(int(m_plan.folders.size()) - 1);
        }
        std::sort(subFolders.begin(), subFolders.end(), [this](int a, int b) {
            return m_collator.compare(m_plan.folders[size_t(a)].path,
                                      m_plan.folders[size_t(b)].path) < 0;
        });
        for (int sub : subFolders) walk(sub);
    }

    // False for a folder whose real place was walked already (a link to it, or a link loop).
    bool enter(const QString& path) {
        const QString real = QFileInfo(path).canonicalFilePath();
        if (real.isEmpty() || m_entered.contains(real))
            return false;
        m_entered.insert(real);
        return true;
    }

private:
    ImportPlan& m_plan;
    QCollator m_collator = pathCollator();
    QSet<QString> m_entered;
};

void addFiles(ImportPlan& plan, const QStringList& masks) {
    std::vector<int> order(plan.folders.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    const QCollator collator = pathCollator();
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return collator.compare(plan.folders[size_t(a)].path, plan.folders[size_t(b)].path) < 0;
    });
    for (int folder : order) {
        const QStringList names = entriesOf(plan.folders[size_t(folder)].path, QDir::Files);
        for (const QString& mask : masks)
            for (const QString& name : names)
                if (ImportTypes::Matches(name, mask))
                    plan.files.push_back({plan.folders[size_t(folder)].path + name, mask,
                                          ImportTypes::TitleOf(name), folder});
    }
}

}  // namespace

namespace FolderScan {

ImportPlan Scan(const QString& root, const QStringList& masks) {
    ImportPlan plan;
    const QString rootPath = WithTrailingBackslash(root);
    plan.folders.push_back({rootPath, LastPathComponent(rootPath), -1});
    Walker walker(plan);
    walker.enter(rootPath);
    walker.walk(0);
    addFiles(plan, masks);
    return plan;
}

}  // namespace FolderScan
