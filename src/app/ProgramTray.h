#pragma once

#include <QObject>

class ActionRegistry;
class QSystemTrayIcon;
class QWidget;

// The program's tray icon and its menu (Show Window, About, Exit). It asks for the window to
// be shown when its Show item is chosen or the icon double-clicked; the window decides the rest.
class ProgramTray final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramTray)
public:
    // Adds the menu's actions to the registry; window owns the menu.
    ProgramTray(ActionRegistry& actions, QWidget* window);

    void show();
    void hide();

signals:
    void showRequested();

private:
    QSystemTrayIcon* m_icon;
};
