#pragma once

#include <QDateTime>
#include <QDialog>

// Asks what becomes of the unsaved changes a run left behind: back into their node, into a new
// node, or away; Esc and the close button decide later (the changes stay kept).
class RecoveryDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecoveryDialog)
public:
    // The dialog's result codes; Later is what Esc gives.
    enum Choice { Later = QDialog::Rejected, Restore = 2, NewNode = 3, Drop = 4 };

    // canRestore: the node is still there and may be changed.
    RecoveryDialog(const QString& caption, const QDateTime& keptAt, bool canRestore,
                   QWidget* parent = nullptr);

private:
    void addChoice(const char* objectName, const char* textKey, Choice choice);
};
