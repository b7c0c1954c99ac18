/*
 * Puts the program icon in the system tray, with a context menu parented to the window whose
 * actions are registered in the action registry. Choosing Show Window or double-clicking the icon
 * emits showRequested. The icon stays hidden until show is called.
 */
#include "app/ProgramTray.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

#include "actions/ActionRegistry.h"
#include "help/ProgramIcon.h"

ProgramTray::ProgramTray(ActionRegistry& actions, QWidget* window)
    : QObject(window), m_icon(new QSystemTrayIcon(ProgramIcon(), this)) {
    m_icon->setObjectName(QStringLiteral("ticn1"));
    auto* menu = new QMenu(window);
    menu->setObjectName(QStringLiteral("pm2"));
    menu->addAction(actions.add(Action::TrayShowWindow, tr("&Show Window")));
    menu->addAction(actions.add(Action::TrayAbout, tr("&About")));
    menu->addAction(actions.add(Action::TrayExit, tr("E&xit")));
    // Of the three registered actions, only Show Window is connected here.
    connect(actions.get(Action::TrayShowWindow), &QAction::triggered, this,
            &ProgramTray::showRequested);
    m_icon->setContextMenu(menu);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Single clicks and other activation reasons do nothing.
                if (reason == QSystemTrayIcon::DoubleClick)
                    emit showRequested();
            });
}

void ProgramTray::show() {
    m_icon->show();
}

void ProgramTray::hide() {
    m_icon->hide();
}
