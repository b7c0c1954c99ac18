#pragma once

#include <QObject>

#include "store/NodeId.h"
#include "transfer/ui/TransferParts.h"

class ImportProgressWindow;

// Import From Folder: the choice of file kinds, the save prompt, the folder browser, then the
// import itself with its progress window, the branch's empty folders removed at the end, and
// the last imported node made current.
class FolderImportCommand final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderImportCommand)
public:
    explicit FolderImportCommand(const TransferParts& parts, QObject* parent = nullptr);

    void run();
    // The progress window while an import runs, else null (for tests).
    ImportProgressWindow* progressWindow() const { return m_progress; }

signals:
    void nodeCountChanged();
    // An import is running (the mouse shows the hourglass meanwhile).
    void runningChanged(bool running);

private:
    void importFolder(const QString& folder, int choice);
    void showResult(NodeId lastImported, NodeId selectedBefore);

    TransferParts m_parts;
    ImportProgressWindow* m_progress = nullptr;
};
