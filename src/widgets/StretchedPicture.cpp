#include "widgets/StretchedPicture.h"

#include <QPaintEvent>
#include <QPainter>

StretchedPicture::StretchedPicture(const QImage& picture, QWidget* parent)
    : QWidget(parent), m_picture(picture) {}

void StretchedPicture::paintEvent(QPaintEvent* event) {
    if (m_picture.isNull())
        return;
    QRect placed(QPoint(0, 0), m_picture.size().scaled(size(), Qt::KeepAspectRatio));
    placed.moveCenter(rect().center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Only the part in view is drawn: a zoomed picture can be far taller than the window.
    painter.setClipRect(event->rect());
    painter.drawImage(placed, m_picture);
}
