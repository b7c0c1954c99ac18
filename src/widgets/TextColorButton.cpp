/*
 * Makes a MenuButtonPopup tool button whose main clicks emit colorApplied with the stored colour,
 * which is painted as a bar over the base drawing and repainted on each change.
 */
#include "widgets/TextColorButton.h"

#include <QMouseEvent>
#include <QPainter>

TextColorButton::TextColorButton(const QIcon& icon, QWidget* parent) : QToolButton(parent) {
    setIcon(icon);
    setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, [this] { emit colorApplied(m_color); });
}

void TextColorButton::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TextColorButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(QRect(4, height() - 7, 17, 5), m_color);
}

// A second quick click is one more click, not a double click.
void TextColorButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // Handling the second press as an ordinary press lets its release emit clicked again, and so
    // apply the colour twice.
    mousePressEvent(event);
}
