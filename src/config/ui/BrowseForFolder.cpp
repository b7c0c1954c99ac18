/*
 * Opens the prompter's folder dialog at a start folder derived from a root name, and accepts the
 * result only when it names an existing folder, which is returned as a cleaned absolute path.
 */
#include "config/ui/BrowseForFolder.h"

#include "config/ui/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Falls back to the home folder when the desktop is not there or the name is not an existing
// folder, including an empty name.
QString startFolder(const QString& rootName) {
    if (rootName.compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        if (QFileInfo(desktop).isDir())
            return desktop;
    } else if (QFileInfo(rootName).isDir()) {
        return rootName;
    }
    return QDir::homePath();
}

}  // namespace

std::pair<bool, QString> BrowseForFolder(Prompter& prompter, QWidget* owner, const QString& title,
                                         const QString& rootName) {
    const QString chosen = prompter.folder(owner, title, startFolder(rootName));
    // A typed-in name that is no folder counts like a cancel, as a virtual item would.
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return {false, QString()};
    // A relative answer is resolved against the working directory, and cleanPath drops "." and
    // ".." parts, so "/tmp/a/../b/" gives "/tmp/b".
    return {true, QDir::cleanPath(QFileInfo(chosen).absoluteFilePath())};
}
