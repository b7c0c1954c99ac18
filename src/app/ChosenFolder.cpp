#include "app/ChosenFolder.h"

#include <QDir>
#include <QFileInfo>

ChosenFolder ChosenFolder::FromArguments(const QStringList& arguments) {
    // The same forms as folionest-cli takes: "--folder DIR" and "--folder=DIR".
    const QString option = QStringLiteral("--folder");
    ChosenFolder chosen;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == option) {
            chosen.folder = i + 1 < arguments.size() ? arguments[i + 1] : QString();
        } else if (arguments[i].startsWith(option + QLatin1Char('='))) {
            chosen.folder = arguments[i].mid(option.size() + 1);
        } else {
            continue;
        }
        if (chosen.folder.isEmpty()) {
            chosen.error = QStringLiteral("--folder needs a folder");
        } else if (!QFileInfo(chosen.folder).isDir()) {
            // A mistyped name must not start an empty collection somewhere unexpected.
            chosen.error =
                QStringLiteral("no folder %1")
                    .arg(QDir::toNativeSeparators(QFileInfo(chosen.folder).absoluteFilePath()));
        }
        return chosen;
    }
    return chosen;
}
