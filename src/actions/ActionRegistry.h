#pragma once

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>

#include "actions/Action.h"

// The one home of the window's actions: menus, toolbars, the tree and tests all reach an
// action through get(). Each action carries its fixed object name, by which the language
// packs key its caption and hint.
class ActionRegistry final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActionRegistry)
public:
    explicit ActionRegistry(QObject* parent = nullptr);

    // Makes the action; adding an id twice is a programming error.
    QAction* add(Action id, const QString& caption, const QKeySequence& shortcut = {});
    // The action of id; it must have been added.
    QAction* get(Action id) const;
    bool contains(Action id) const { return m_actions.contains(id); }
    QList<QAction*> all() const;
    // Enables the action and runs slot on receiver when it is triggered, for as long as
    // receiver lives: a command made after the menus takes its item in one call.
    template <typename Receiver, typename Slot>
    QMetaObject::Connection bind(Action id, const Receiver* receiver, Slot slot) const {
        QAction* action = get(id);
        action->setEnabled(true);
        return connect(action, &QAction::triggered, receiver, std::move(slot));
    }

    static QLatin1String ObjectNameOf(Action id);

private:
    QHash<Action, QAction*> m_actions;
};
