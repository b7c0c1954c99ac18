#pragma once

#include <QWidget>

// The splash window, visible while the main window and the drop window are built.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);
};
