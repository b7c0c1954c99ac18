/*
 * Installs a message handler that drops Qt's warning about an unset XDG_RUNTIME_DIR and passes
 * other messages on to the handler that was installed before it.
 */
#include "config/RuntimeFolderWarning.h"

#include <QString>
#include <QtGlobal>

namespace {
QtMessageHandler previousHandler = nullptr;

void DropMissingRuntimeFolderWarning(QtMsgType type, const QMessageLogContext& context,
                                     const QString& message) {
    // Only a warning that starts with this exact text is dropped; other types and other texts go
    // on.
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}
}  // namespace

void SilenceMissingRuntimeFolderWarning() {
    // Once a previous handler is kept, further calls do nothing, since installing again would
    // store this handler as its own predecessor.
    if (previousHandler)
        return;
    previousHandler = qInstallMessageHandler(DropMissingRuntimeFolderWarning);
}
