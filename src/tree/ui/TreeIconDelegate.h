#pragma once

#include <QStyledItemDelegate>

// Shows a tree node's selected-image while it is selected.
class TreeIconDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
