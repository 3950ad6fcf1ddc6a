/*
 * Builds a QML list model over a shared channel queue for one search query. With an empty query
 * m_all stays true and row equals queue position. Otherwise m_positions holds the matching
 * positions in queue order. rowAt builds each row's map only when the view asks for it.
 */
#include "channel_rows.h"

namespace kv {

ChannelRows::ChannelRows(ItemList channels, int current, const QString &query, DeadTest isDead, QObject *parent)
    : QAbstractListModel(parent), m_channels(std::move(channels)), m_current(current), m_isDead(std::move(isDead)) {
    const QString q = query.trimmed().toLower();
    if (q.isEmpty()) return;
    m_all = false;
    bool numeric = false;
    // "07" parses as 7, but the exact-text test below still rejects it, while "7" selects queue
    // position 6.
    const qsizetype number = q.toLongLong(&numeric);
    for (qsizetype i = 0; i < m_channels.size(); ++i) {
        const MediaItemPtr &c = m_channels[i];
        // The decimal text of i + 1 exactly ("07" is not 7).
        const bool byNumber = numeric && number == i + 1 && q == QString::number(i + 1);
        // A null entry can still match by its number, but never by name.
        if (byNumber || (c && c->name.toLower().contains(q))) m_positions.push_back(quint32(i));
    }
}

// "number" is the 1-based position as text. "dead" is false when no test was given. "current"
// compares the queue position, not the row.
QVariantMap ChannelRows::rowAt(int row) const {
    const int position = positionAt(row);
    const MediaItem &c = *m_channels[position];
    return {{QStringLiteral("position"), position},
            {QStringLiteral("number"), QString::number(position + 1)},
            {QStringLiteral("name"), c.name},
            {QStringLiteral("dead"), m_isDead ? m_isDead(c) : false},
            {QStringLiteral("current"), position == m_current}};
}

QVariant ChannelRows::data(const QModelIndex &index, int role) const {
    // Only the modelData role carries a value; every other role and any out-of-range row returns
    // an empty QVariant.
    if (role != ModelDataRole || !index.isValid() || index.row() < 0 || index.row() >= length()) return {};
    return rowAt(index.row());
}

QHash<int, QByteArray> ChannelRows::roleNames() const {
    return {{ModelDataRole, QByteArrayLiteral("modelData")}};
}

} // namespace kv
