/*
 * ItemRowsModel serves the shared tile, key and name roles and moves to a new item list with row
 * removes, inserts and dataChanged instead of a reset. MarkedRowsModel adds favourite and dead
 * roles read from the AppState its subclass supplies, and renewMarks announces only those two
 * roles again.
 */
#include "item_rows_model.h"

#include "state/app_state.h"
#include "tile_item.h"

namespace kv {

int ItemRowsModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_rows;
}

ItemList ItemRowsModel::inCategory(const ItemList &items, const std::optional<QString> &category) {
    if (!category) return items;
    ItemList::Vector in;
    for (const MediaItemPtr &i : items)
        if (i->cat == *category) in.push_back(i);
    return ItemList(std::move(in));
}

QVariant ItemRowsModel::itemData(const MediaItemPtr &item, int role) {
    switch (role) {
    case TileRole:
        return QVariant::fromValue(TileItem(item));
    case KeyRole:
        return item->key();
    case NameRole:
    case Qt::DisplayRole:
        return item->name;
    default:
        return {};
    }
}

QHash<int, QByteArray> ItemRowsModel::itemRoles(QHash<int, QByteArray> own) {
    own.insert(TileRole, "tile");
    own.insert(KeyRole, "key");
    own.insert(NameRole, "name");
    return own;
}

// sameAs is tried first; the items are compared one by one only when it fails.
bool ItemRowsModel::showing(const ItemList &items) const {
    return items.sameAs(m_items) || items.vector() == m_items.vector();
}

// From 5 rows to 3, rows 3–4 are removed while m_items still holds the old list, then rows 0–2
// report new data. From 3 to 5, rows 0–2 report new data first, then rows 3–4 are inserted.
void ItemRowsModel::replaceRows(const ItemList &items) {
    // Rows keep their old items while others come or go.
    const int before = m_rows;
    const int after = int(items.size());
    // The old list is held until the rows have changed and is then handed to ItemList::release.
    ItemList old = m_items;
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_rows = after;
        endRemoveRows();
        m_items = items;
        if (after > 0) Q_EMIT dataChanged(index(0), index(after - 1));
    } else {
        m_items = items;
        if (before > 0) Q_EMIT dataChanged(index(0), index(before - 1));
        if (after > before) {
            beginInsertRows({}, before, after - 1);
            m_rows = after;
            endInsertRows();
        }
    }
    ItemList::release(std::move(old));
}

void MarkedRowsModel::renewMarks() {
    if (m_rows > 0) Q_EMIT dataChanged(index(0), index(m_rows - 1), {FavoriteRole, DeadRole});
}

QVariant MarkedRowsModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    const MediaItemPtr &item = m_items.at(index.row());
    if (QVariant shared = itemData(item, role); shared.isValid()) return shared;
    AppState *app = markState();
    switch (role) {
    case FavoriteRole:
        return app && app->isFavorite(*item);
    case DeadRole:
        // Only live items can be dead, and isDead is never asked about films or series.
        return item->kind == MediaKind::live && app && app->isDead(*item);
    default:
        return {};
    }
}

QHash<int, QByteArray> MarkedRowsModel::roleNames() const {
    return itemRoles({{FavoriteRole, "favorite"}, {DeadRole, "dead"}});
}

} // namespace kv
