/*
 * Shows widget tooltips as balloons through one application-wide event filter. A tooltip event on
 * a widget that has a hint is swallowed and shown in a single shared balloon. The balloon is made
 * at the first hint and is hidden again when the mouse leaves, clicks or scrolls on that widget.
 */
#include "config/ui/BalloonHints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QWidget>

#include "config/ui/BalloonTip.h"

namespace {
// Long enough to read a control's hint; it goes sooner when the mouse leaves the control.
constexpr int kHintDisplayTime = 10000;
}  // namespace

BalloonHints::BalloonHints(bool enabled, QObject* parent) : QObject(parent), m_enabled(enabled) {
    // Every object's events pass through eventFilter while this object lives.
    qApp->installEventFilter(this);
}

BalloonHints::~BalloonHints() {
    // The balloon has no parent, so it is deleted here. The QPointer is null if it was never made.
    delete m_balloon;
}

void BalloonHints::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled && m_balloon)
        m_balloon->hide();
}

bool BalloonHints::eventFilter(QObject* watched, QEvent* event) {
    if (!m_enabled)
        return false;
    switch (event->type()) {
        case QEvent::ToolTip: {
            auto* control = qobject_cast<QWidget*>(watched);
            if (!control || control->toolTip().isEmpty())
                return false;
            showHint(control, static_cast<QHelpEvent*>(event)->globalPos());
            // Returning true consumes the event, so Qt's plain hint window does not appear as
            // well.
            return true;
        }
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            // Only events on the control whose hint is showing hide the balloon. Returning false
            // lets the control still handle the event.
            if (m_balloon && watched == m_control)
                m_balloon->hide();
            return false;
        default:
            return false;
    }
}

void BalloonHints::showHint(QWidget* control, const QPoint& globalPos) {
    if (!m_balloon) {
        // Made at the first hint and reused for every later hint.
        m_balloon = new BalloonTip;
        m_balloon->setObjectName(QStringLiteral("hnts1"));
        m_balloon->setTextWidth(250);
        m_balloon->setFont(QFont(QStringLiteral("Verdana")));
        m_balloon->setDisplayTime(kHintDisplayTime);
    }
    m_control = control;
    // No title, so the balloon hides its title label. The 16-pixel drop keeps the balloon clear of
    // the mouse pointer.
    m_balloon->showAt(globalPos + QPoint(0, 16), QString(), control->toolTip());
}
