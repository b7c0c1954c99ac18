#include "app/ChosenFolder.h"

#include <QDir>
#include <QFileInfo>

ChosenFolder ChosenFolder::FromArguments(const QStringList& arguments) {
    ChosenFolder chosen;
    const qsizetype at = arguments.indexOf(QStringLiteral("--folder"));
    if (at < 0)
        return chosen;
    if (at + 1 >= arguments.size() || arguments[at + 1].isEmpty()) {
        chosen.error = QStringLiteral("--folder needs a folder");
        return chosen;
    }
    chosen.folder = arguments[at + 1];
    // A mistyped name must not start an empty collection somewhere unexpected.
    if (!QFileInfo(chosen.folder).isDir())
        chosen.error =
            QStringLiteral("no folder %1")
                .arg(QDir::toNativeSeparators(QFileInfo(chosen.folder).absoluteFilePath()));
    return chosen;
}
