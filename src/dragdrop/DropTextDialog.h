#pragma once

#include <QDialog>

// Asks what becomes of text dropped on the drop window: a new document (Create, accepted) or
// the open one (Insert, rejected).
class DropTextDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DropTextDialog)
public:
    explicit DropTextDialog(QWidget* parent = nullptr);
};
