/*
 * Walks a window's widget tree and gives each named control the translated text stored under its
 * object name plus a suffix, keeping the current text wherever the lookup comes back empty. Menus
 * are done first, then every other named widget by kind, then each tab's caption from its page
 * widget's name. Actions get their caption and hints in a separate pass. Dialogs apply the
 * configured font and then set every listed control through SetText, whatever its text. A label is
 * switched to plain text before a translated text goes into it.
 */
#include "config/ui/Localizer.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

#include "config/Translation.h"
#include "config/ui/ApplyConfiguredFont.h"
#include "config/ui/PlainTextGuard.h"

namespace {

// The key is the object name with the suffix appended, so "cbMax" with ".caption" reads
// "cbMax.caption".
QString text(const QString& name, const char* suffix) {
    return ReadTranslation(name + QLatin1String(suffix));
}

// An empty value means the pack has no text, so apply is never called and the control keeps what
// it already shows.
void setIfAny(QString value, const std::function<void(const QString&)>& apply) {
    if (!value.isEmpty())
        apply(value);
}

// findChildren searches recursively, so menus nested at any depth under the window are visited
// here.
void applyMenuTexts(QWidget* window) {
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        const QString name = menu->objectName();
        // Popup menus have no caption; only menus that hang in a menu bar or menu have one (a
        // tool button's drop-down menu does not).
        const QList<QObject*> holders = menu->menuAction()->associatedObjects();
        // A menu counts as hanging when any menu or menu bar holds its menu action; a popup with
        // no such holder keeps its title.
        const bool hangs = std::any_of(holders.begin(), holders.end(), [](QObject* holder) {
            return qobject_cast<QMenu*>(holder) || qobject_cast<QMenuBar*>(holder);
        });
        if (!name.isEmpty() && hangs)
            setIfAny(text(name, ".caption"), [menu](const QString& t) { menu->setTitle(t); });
        // Items that open a submenu are skipped; a submenu that is a child of the window gets its
        // title from the outer loop.
        for (QAction* item : menu->actions()) {
            // Items bound to a command action take their texts from the action list step.
            // Items made at run time (the Language items) have no name and no key.
            if (item->isSeparator() || item->menu() || item->objectName().isEmpty() ||
                item->property("boundAction").toBool())
                continue;
            setIfAny(text(item->objectName(), ".caption"),
                     [item](const QString& t) { item->setText(t); });
        }
    }
}

}  // namespace

namespace Localizer {

void ApplyComponentTexts(QWidget* window) {
    applyMenuTexts(window);
    // Each descendant widget takes at most one branch below, and the statusPane property wins over
    // the widget's kind, so a marked button gets only a tool tip.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // Qt's own parts (the tab bar's scroll buttons and the like) are not ours to caption.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) ||
            qobject_cast<QTabBar*>(w->parentWidget()) || w->property("fixedText").toBool())
            continue;
        if (w->property("statusPane").toBool()) {
            setIfAny(text(name, ".hint"), [w](const QString& t) { w->setToolTip(t); });
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // Check boxes and radio buttons get a caption but never a tip; only push and tool
            // buttons read the second key.
            const bool pushOrTool = qobject_cast<QToolButton*>(w) || w->inherits("QPushButton");
            setIfAny(text(name, ".caption"), [button](const QString& t) { button->setText(t); });
            if (pushOrTool)
                setIfAny(text(name, ".Hint"),
                         [button](const QString& t) { button->setToolTip(t); });
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            // The label is made plain only when a text is actually set, so a label whose key has
            // no text keeps its format.
            setIfAny(text(name, ".caption"), [label](const QString& t) {
                PlainTextGuard::PlainLabel(*label);
                label->setText(t);
            });
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            setIfAny(text(name, ".caption"), [group](const QString& t) { group->setTitle(t); });
        }
    }
    // Tab captions are keyed by the page widget's name, not by the tab bar, which the loop above
    // skips.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QString name = tabs->widget(i)->objectName();
            setIfAny(text(name, ".caption"),
                     [tabs, i](const QString& t) { tabs->setTabText(i, t); });
        }
    }
}

void ApplyActionTexts(const QList<QAction*>& actions) {
    for (QAction* action : actions) {
        const QString caption = text(action->objectName(), ".caption");
        if (caption.isEmpty())
            continue;
        action->setText(caption);
        const QString hint = text(action->objectName(), ".hint");
        // One hint text serves both the hover tip and the status bar message.
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
}

// The checks run from specific to general; a non-window widget of none of these kinds falls
// through to the "text" property, which Qt adds as a dynamic property when the class declares
// none.
void SetText(QObject* control, const QString& value) {
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(value);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        PlainTextGuard::PlainLabel(*label);
        label->setText(value);
    } else if (auto* action = qobject_cast<QAction*>(control)) {
        action->setText(value);
    } else if (auto* widget = qobject_cast<QWidget*>(control); widget && widget->isWindow()) {
        widget->setWindowTitle(value);
    } else {
        control->setProperty("text", value);
    }
}

void SetTextIfAny(QObject* control, const QString& key) {
    setIfAny(ReadTranslation(key), [control](const QString& t) { SetText(control, t); });
}

void LocalizeDialog(QWidget* dialog, const QList<QPair<QObject*, QString>>& textsByKey) {
    ApplyConfiguredFont(dialog);
    for (const auto& [control, key] : textsByKey) SetText(control, ReadTranslation(key));
}

}  // namespace Localizer
