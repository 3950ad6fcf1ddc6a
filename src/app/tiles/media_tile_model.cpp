/*
 * Exposes an item list to QML as rows: setItems swaps in a whole new list under a model reset, and
 * both data and tileAt wrap a row's shared item in a TileItem.
 */
#include "media_tile_model.h"

namespace kv {

MediaTileModel::MediaTileModel(QObject *parent) : QAbstractListModel(parent) {}

void MediaTileModel::setItems(const ItemList &items) {
    // A list that sameAs reports as the current one skips the reset, so bound views are not
    // rebuilt and countChanged is not emitted.
    if (items.sameAs(m_items)) return;
    beginResetModel();
    ItemList::release(std::exchange(m_items, items));
    endResetModel();
    Q_EMIT countChanged();
}

TileItem MediaTileModel::tileAt(int row) const {
    // An out-of-range row gives a default TileItem, whose valid is false.
    if (row < 0 || row >= m_items.size()) return {};
    return TileItem(m_items.at(row));
}

int MediaTileModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant MediaTileModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size()) return {};
    const MediaItemPtr &item = m_items.at(index.row());
    switch (role) {
    case TileRole:
        return QVariant::fromValue(TileItem(item));
    case NameRole:
    case Qt::DisplayRole:
        return item->name;
    case KeyRole:
        return item->key();
    default:
        return {};
    }
}

QHash<int, QByteArray> MediaTileModel::roleNames() const {
    return {{TileRole, "tile"}, {NameRole, "name"}, {KeyRole, "key"}};
}

} // namespace kv
