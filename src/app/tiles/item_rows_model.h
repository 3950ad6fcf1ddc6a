#pragma once
// A list model over items of the shared catalogue, one row per item, for the grids and lists that
// show a filtered part of the library. A new list changes the rows in place: the rows both lists
// have get their new items and only the difference at the end comes or goes, so that a view keeps
// the delegates it made (far quicker than making them again after a reset).
#include "models/media.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kv {

class ItemRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_items.size()); }
    const ItemList &items() const { return m_items; }
    int rowCount(const QModelIndex &parent = {}) const override;

    // The items of `items` whose category is `category` (all of them for none).
    static ItemList inCategory(const ItemList &items, const std::optional<QString> &category);

protected:
    // Shows `items` from now on, row by row in place.
    void replaceRows(const ItemList &items);
    // The same items in the same order as shown now.
    bool showing(const ItemList &items) const;
    // A valid row of the items shown.
    bool hasRow(int row) const { return row >= 0 && row < m_rows && row < m_items.size(); }

    ItemList m_items;
    int m_rows = 0; // the rows the views know of (only while the rows change, not m_items' size)
};

} // namespace kv
