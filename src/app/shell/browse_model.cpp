#include "browse_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "tiles/tile_item.h"

#include <algorithm>

namespace kv {

BrowseModel::BrowseModel(QObject *parent) : QAbstractListModel(parent) {
    connect(&L10n::instance(), &L10n::languageChanged, this, &BrowseModel::refresh);
    follow();
}

AppState *BrowseModel::app() const {
    return m_appSet ? m_app.data() : QmlStates::objects().app;
}

void BrowseModel::setAppState(AppState *app) {
    m_app = app;
    m_appSet = true;
    follow();
}

void BrowseModel::follow() {
    disconnect(m_connection);
    if (AppState *a = app()) m_connection = connect(a, &AppState::changed, this, &BrowseModel::refresh);
    refresh();
}

void BrowseModel::setKind(const QString &kind) {
    const MediaKind k = kind == u"movie"    ? MediaKind::movie
                        : kind == u"series" ? MediaKind::series
                                            : MediaKind::live;
    if (k == m_kind) return;
    m_kind = k;
    m_category.reset();
    Q_EMIT kindChanged();
    refresh();
}

QString BrowseModel::noun() const {
    switch (m_kind) {
    case MediaKind::movie:
        return QStringLiteral("movies");
    case MediaKind::series:
        return QStringLiteral("series");
    case MediaKind::live:
        break;
    }
    return {};
}

int BrowseModel::chip() const {
    if (!m_category) return 0;
    for (qsizetype i = 0; i < m_categories.size(); ++i)
        if (m_categories.at(i).id == *m_category) return int(i) + 1;
    return 0;
}

void BrowseModel::chooseChip(int index) {
    std::optional<QString> next;
    if (index > 0 && index <= m_categories.size()) next = m_categories.at(index - 1).id;
    if (next == m_category) return;
    m_category = next;
    refresh();
}

void BrowseModel::open(int row) {
    if (row < 0 || row >= m_items.size()) return;
    ItemRouter::instance().openItem(*m_items.at(row), m_items);
}

QString BrowseModel::keyAt(int row) const {
    return row >= 0 && row < m_items.size() ? m_items.at(row)->key() : QString();
}

void BrowseModel::refresh() {
    AppState *a = app();
    const CatalogPtr catalog = a ? a->shown() : emptyCatalog();
    const ItemList &all = catalog->itemsOf(m_kind);
    m_categories = catalog->categoriesOf(m_kind);
    QStringList chips{L10n::instance().t(QStringLiteral("All"))};
    for (const Category &c : m_categories)
        chips << c.name;
    if (chips != m_chips) {
        m_chips = chips;
        Q_EMIT chipsChanged();
    }
    m_nothing = all.isEmpty();

    ItemList filtered;
    if (a && !all.isEmpty())
        filtered = m_kind == MediaKind::live ? a->filterChannels(all) : a->filterVod(kindName(m_kind), all);
    if (m_category) {
        ItemList::Vector in;
        for (const MediaItemPtr &i : filtered)
            if (i->cat == *m_category) in.push_back(i);
        filtered = ItemList(std::move(in));
    }
    // The same items in the same order keep the model (and the grid's place); only the marks renew.
    const bool same = filtered.sameAs(m_items) || filtered.vector() == m_items.vector();
    if (same) {
        if (!m_items.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_items.size()) - 1), {FavoriteRole, DeadRole});
    } else {
        replace(filtered);
        Q_EMIT replaced();
    }
    Q_EMIT listChanged();
}

void BrowseModel::replace(const ItemList &items) {
    // The rows both lists have change in place and only the difference at the end comes or goes:
    // the grid keeps the tiles it made and gives them their new items, far quicker than making
    // them again after a reset. Rows keep their old items while others come or go.
    const int before = m_rows;
    const int after = int(items.size());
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

int BrowseModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_rows;
}

QVariant BrowseModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows || index.row() >= m_items.size()) return {};
    const MediaItemPtr &item = m_items.at(index.row());
    switch (role) {
    case TileRole:
        return QVariant::fromValue(TileItem(item));
    case KeyRole:
        return item->key();
    case NameRole:
    case Qt::DisplayRole:
        return item->name;
    case FavoriteRole:
        return app() && app()->isFavorite(*item);
    case DeadRole:
        return item->kind == MediaKind::live && app() && app()->isDead(*item);
    default:
        return {};
    }
}

QHash<int, QByteArray> BrowseModel::roleNames() const {
    return {{TileRole, "tile"},
            {KeyRole, "key"},
            {NameRole, "name"},
            {FavoriteRole, "favorite"},
            {DeadRole, "dead"}};
}

} // namespace kv
