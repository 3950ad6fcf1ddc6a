#pragma once
// The rows of the player's channel list for one query, over the player's own queue: the list
// shares the queue (which may be a library's whole live list) and keeps only the positions that
// match; each row's values are made when the list view asks for that row. A row reads as
// `modelData` with the members position, number, name, dead and current, and `length` is the
// number of rows.
#include "models/media.h"

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

namespace kv {

class ChannelRows : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int length READ length CONSTANT FINAL)

public:
    using DeadTest = std::function<bool(const MediaItem &)>;
    enum Role { ModelDataRole = Qt::UserRole + 1 };

    // Queue position i (from 0) is listed when the query (trimmed, lower-cased) is empty, when the
    // channel's lower-cased name contains it, or when it is the decimal text of i + 1.
    ChannelRows(ItemList channels, int current, const QString &query, DeadTest isDead, QObject *parent = nullptr);

    int length() const { return int(m_all ? m_channels.size() : qsizetype(m_positions.size())); }
    // The queue position of a row.
    int positionAt(int row) const { return m_all ? row : int(m_positions[size_t(row)]); }
    QVariantMap rowAt(int row) const;
    const ItemList &channels() const { return m_channels; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : length(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    ItemList m_channels;
    int m_current;
    DeadTest m_isDead;
    bool m_all = true;
    std::vector<quint32> m_positions; // the matching queue positions, when a query narrows
};

} // namespace kv
