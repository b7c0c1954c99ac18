/*
 * A frameless tooltip window with a bold title and a wrapping text, placed below a screen point
 * and kept on that point's screen. Each showing restarts a single-shot timer that hides the
 * balloon, and a click hides it at once.
 */
#include "config/ui/BalloonTip.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

// The Qt::ToolTip flag makes it a top-level window without a taskbar entry. The labels and the
// timer are its children, so they are deleted with it.
BalloonTip::BalloonTip(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint),
      m_title(new QLabel(this)),
      m_text(new QLabel(this)),
      m_hideTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("hntb1"));
    m_title->setObjectName(QStringLiteral("balloonTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_text->setObjectName(QStringLiteral("balloonText"));
    m_text->setWordWrap(true);
    // Their texts come with each showing: a window's localizing leaves them alone.
    m_title->setProperty("fixedText", true);
    m_text->setProperty("fixedText", true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    // Without this attribute, the style sheet's background and border are not painted on a plain
    // QWidget subclass.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "BalloonTip { background: #fffbe6; border: 1px solid #a89a5a; border-radius: 8px; }"));
    m_hideTimer->setObjectName(QStringLiteral("hideTimer"));
    m_hideTimer->setSingleShot(true);
    // Default display time until setDisplayTime is called.
    m_hideTimer->setInterval(2000);
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void BalloonTip::setDisplayTime(int milliseconds) {
    m_hideTimer->setInterval(milliseconds);
}

int BalloonTip::displayTime() const {
    return m_hideTimer->interval();
}

void BalloonTip::setTextWidth(int pixels) {
    m_text->setMaximumWidth(pixels);
    m_title->setMaximumWidth(pixels);
}

void BalloonTip::showFor(QWidget* anchor, const QString& title, const QString& text) {
    const QRect area = anchor->rect();
    showAt(anchor->mapToGlobal(QPoint(area.center().x(), area.bottom())), title, text);
}

void BalloonTip::showAt(const QPoint& globalPos, const QString& title, const QString& text) {
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    m_text->setText(text);
    // The size is computed for the new texts before width() is used for placement.
    adjustSize();
    // Kept on the screen the point is on.
    QRect place(globalPos + QPoint(-width() / 2, 4), size());
    if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect free = screen->availableGeometry();
        // Clamps the left edge to the free area. std::max keeps the upper bound from dropping
        // below the lower one when the balloon is wider than the screen. For example, with an area
        // from 0 to 1919 and a width of 300, a point at x=1900 gives a left edge of 1750, which is
        // clamped to 1619.
        place.moveLeft(
            std::clamp(place.left(), free.left(), std::max(free.left(), free.right() - width())));
        // When there is no room below, the balloon goes above the point with its bottom 4 pixels
        // over it. When no screen contains the point, the balloon is placed unadjusted.
        if (place.bottom() > free.bottom())
            place.moveBottom(globalPos.y() - 4);
    }
    move(place.topLeft());
    show();
    raise();
    // A new showing restarts the full display time.
    m_hideTimer->start();
}

void BalloonTip::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    // Stopping the timer keeps a pending timeout from firing after the click.
    m_hideTimer->stop();
    hide();
}
