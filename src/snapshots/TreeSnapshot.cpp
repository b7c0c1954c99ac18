#include "snapshots/TreeSnapshot.h"

#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTreeView>

namespace {

// Where each screen picture is read from.
constexpr int kOffset = 2;

QImage clientArea(QTreeView& tree) {
    QWidget* client = tree.viewport();
    QImage screen(client->size(), QImage::Format_RGB16);
    if (screen.isNull())
        return screen;
    screen.fill(client->palette().color(client->backgroundRole()));
    client->render(&screen);
    return screen;
}

}  // namespace

QImage TakeTreeSnapshot(QTreeView& tree) {
    // One step of the scroll bar must be one row.
    const QAbstractItemView::ScrollMode mode = tree.verticalScrollMode();
    tree.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    const auto restore = qScopeGuard([&tree, mode] { tree.setVerticalScrollMode(mode); });

    QScrollBar* bar = tree.verticalScrollBar();
    const int lastTop = bar->maximum();    // the top row of the last page
    const int pageRows = bar->pageStep();  // the rows a page shows in full
    if (lastTop <= bar->minimum() || pageRows <= 0)
        return clientArea(tree);

    const QSize client = tree.viewport()->size();
    const int band = client.height() / pageRows + 1;
    QImage picture(client.width() - kOffset,
                   band * (lastTop - bar->minimum()) + client.height() - kOffset,
                   QImage::Format_RGB16);
    if (picture.isNull())
        return picture;
    picture.fill(tree.viewport()->palette().color(tree.viewport()->backgroundRole()));
    QPainter painter(&picture);
    bar->setValue(bar->minimum());
    for (int n = 0;; ++n) {
        const int top = bar->value();
        const QImage screen = clientArea(tree);
        const bool lastPage = top >= lastTop;
        const int height = lastPage ? client.height() - kOffset : band;
        const QRect source =
            QRect(kOffset, kOffset, client.width() - kOffset, height) & screen.rect();
        painter.drawImage(QPoint(0, band * n), screen, source);
        if (lastPage)
            break;
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        if (bar->value() <= top)
            break;  // the bar moves no further: there is nothing more to show
    }
    return picture;
}
