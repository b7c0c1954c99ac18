#include "app/AppIcon.h"

#include <QPainter>
#include <QPixmap>

QIcon AppIcon() {
    static const QIcon icon = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x6b, 0x4f, 0x2a));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(5, 3, 22, 26), 3, 3);
        painter.setBrush(QColor(0xf4, 0xee, 0xdc));
        painter.drawRect(QRectF(9, 7, 15, 18));
        painter.setPen(QPen(QColor(0x80, 0x80, 0x00), 1.5));
        for (int y = 11; y <= 21; y += 4) painter.drawLine(QPointF(11, y), QPointF(22, y));
        return QIcon(pixmap);
    }();
    return icon;
}
