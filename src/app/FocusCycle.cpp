/*
 * Moves the keyboard focus round an ordered list of window parts on F6 and Shift+F6.
 * partWithFocus() finds the part now holding the focus, and move() steps forward or back from it,
 * skipping parts that report themselves unreachable.
 */
#include "app/FocusCycle.h"

#include <QShortcut>
#include <QWidget>

// Both shortcuts are parented to the window and only step the cycle.
FocusCycle::FocusCycle(QWidget* window, QList<Part> parts)
    : QObject(window), m_window(window), m_parts(std::move(parts)) {
    connect(new QShortcut(QKeySequence(Qt::Key_F6), window), &QShortcut::activated, this,
            [this] { move(true); });
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), window), &QShortcut::activated,
            this, [this] { move(false); });
}

// Returns the first part whose area is the focus widget or contains it, and -1 when none does or
// nothing has focus.
int FocusCycle::partWithFocus() const {
    const QWidget* focused = m_window->focusWidget();
    for (int i = 0; i < m_parts.size(); ++i)
        if (focused && (focused == m_parts[i].area || m_parts[i].area->isAncestorOf(focused)))
            return i;
    return -1;
}

void FocusCycle::move(bool forward) {
    const int count = int(m_parts.size());
    const int from = partWithFocus();
    // From outside every part, forward starts at the first and back at the last.
    int at = from < 0 ? (forward ? count - 1 : 0) : from;
    for (int tried = 0; tried < count; ++tried) {
        // Adding count - 1 modulo count steps back by one; with three parts, going back from 0
        // gives 2.
        at = (at + (forward ? 1 : count - 1)) % count;
        const Part& part = m_parts[at];
        // A part without a reachable test always counts as reachable.
        if (part.reachable && !part.reachable())
            continue;
        if (part.bringToView)
            part.bringToView();
        // The focus reason matches Tab or Backtab, as the direction is.
        part.target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}
