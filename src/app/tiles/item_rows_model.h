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

class AppState;

class ItemRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    // The roles every such list has; a model's own roles follow from OwnRole on.
    enum ItemRole { TileRole = Qt::UserRole + 1, KeyRole, NameRole, OwnRole };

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
    // The item's tile, key or name for those roles; invalid for any other role.
    static QVariant itemData(const MediaItemPtr &item, int role);
    // The names of the shared roles with `own` added.
    static QHash<int, QByteArray> itemRoles(QHash<int, QByteArray> own);
    // A valid row of the items shown.
    bool hasRow(int row) const { return row >= 0 && row < m_rows && row < m_items.size(); }

    ItemList m_items;
    int m_rows = 0; // the rows the views know of (only while the rows change, not m_items' size)
};

// Such a list with the marks of each tile from the state it reads: roles `favorite` and `dead` (a
// live channel that is offline; films and series never). A model's own roles follow from
// OwnMarkedRole on.
class MarkedRowsModel : public kv::ItemRowsModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum MarkRole { FavoriteRole = OwnRole, DeadRole, OwnMarkedRole };

    using ItemRowsModel::ItemRowsModel;

    // The marks of every row read again.
    void renewMarks();

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    // The state the marks are read from (none: no marks).
    virtual AppState *markState() const = 0;
};

} // namespace kv
