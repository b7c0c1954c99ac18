#pragma once

#include <QWidget>

// The splash window, visible while the main window and the drop window are built.
class TFrmSlp : public QWidget {
    Q_OBJECT
public:
    explicit TFrmSlp(QWidget* parent = nullptr);
};
