/*
 * Swaps a selected row's icon for the icon at the index's SelectedImageRole after the base setup;
 * unselected rows and models other than CollectionModel keep the base icon.
 */
#include "tree/ui/TreeIconDelegate.h"

#include "store/CollectionModel.h"

void TreeIconDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected))
        return;
    const auto* model = qobject_cast<const CollectionModel*>(index.model());
    if (!model)
        return;
    option->icon = model->icon(index.data(CollectionModel::SelectedImageRole).toInt());
}
