#pragma once
// A list model of catalogue items for grids and shelves of tiles, over the shared immutable list:
// a new list resets the model, the very same list changes nothing. Roles: `tile` (tileItem),
// `name`, `key`.
#include "models/media.h"
#include "tiles/tile_item.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace kv {

class MediaTileModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role { TileRole = Qt::UserRole + 1, NameRole, KeyRole };
    explicit MediaTileModel(QObject *parent = nullptr);

    void setItems(const ItemList &items);
    int count() const { return int(m_items.size()); }
    Q_INVOKABLE kv::TileItem tileAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    ItemList m_items;
};

} // namespace kv
