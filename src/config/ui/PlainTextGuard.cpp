/*
 * Keeps labels and tool tips from treating outside text as rich text. Labels left on automatic
 * format are switched to plain text either on demand or, with the filter installed, when they are
 * polished before first being shown. A tool tip event whose text Qt would take for rich text is
 * shown here as escaped HTML and consumed; every other event passes on unchanged.
 */
#include "config/ui/PlainTextGuard.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>

PlainTextGuard::PlainTextGuard(QObject* parent) : QObject(parent) {}

void PlainTextGuard::PlainLabel(QLabel& label) {
    // Only automatic format is changed; a label set to rich text or Markdown on purpose keeps it.
    if (label.textFormat() == Qt::AutoText)
        label.setTextFormat(Qt::PlainText);
}

void PlainTextGuard::PlainLabels(QWidget& root) {
    if (auto* label = qobject_cast<QLabel*>(&root))
        PlainLabel(*label);
    // findChildren does not return root itself, hence the separate check above.
    for (QLabel* label : root.findChildren<QLabel*>()) PlainLabel(*label);
}

QString PlainTextGuard::PlainToolTip(const QString& text) {
    // convertFromPlainText escapes the text and wraps it in HTML, so tags show as written.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

bool PlainTextGuard::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the application, the filter sees events for every object; non-widgets pass
    // through.
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Polish) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            PlainLabel(*label);
    } else if (event->type() == QEvent::ToolTip) {
        // Returning true consumes the event, so Qt does not show its own rich-text tip as well.
        return ShowPlainToolTip(*widget, event);
    }
    return false;
}

// True when the tip was shown here: Qt would have shown it as rich text.
bool PlainTextGuard::ShowPlainToolTip(QWidget& widget, QEvent* event) {
    const auto* help = static_cast<QHelpEvent*>(event);
    QString tip = widget.toolTip();
    // An item view shows the tip its model gives for the item under the mouse.
    auto* view = qobject_cast<QAbstractItemView*>(widget.parentWidget());
    if (view && view->viewport() == &widget)
        tip = view->indexAt(help->pos()).data(Qt::ToolTipRole).toString();
    if (!Qt::mightBeRichText(tip))
        return false;
    // The escaped tip is shown at the mouse's screen position with the widget's own display
    // duration.
    QToolTip::showText(help->globalPos(), PlainToolTip(tip), &widget, QRect(),
                       widget.toolTipDuration());
    return true;
}
