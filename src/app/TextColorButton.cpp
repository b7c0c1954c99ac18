/*
 * Paints the button's icon above a strip of the current colour and emits colorApplied with that
 * colour when the button is clicked.
 */
#include "app/TextColorButton.h"

#include <QPainter>

TextColorButton::TextColorButton(const QIcon& icon, QWidget* parent)
    : QToolButton(parent), m_icon(icon) {
    setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    setColor(m_color);
    connect(this, &QToolButton::clicked, this, [this] { emit colorApplied(m_color); });
}

void TextColorButton::setColor(const QColor& color) {
    m_color = color;
    const QSize size(16, 16);
    // Drawn at twice the size with a pixel ratio of 2, so it stays sharp on dense screens: the
    // icon fills the top 13 rows, the colour the bottom 3.
    QPixmap picture(size * 2);
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    m_icon.paint(&painter, QRect(QPoint(0, 0), QSize(16, 13)));
    painter.fillRect(QRect(0, 13, 16, 3), m_color);
    painter.end();
    setIcon(QIcon(picture));
}
