#include "browse_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "tiles/tile_item.h"

#include <algorithm>

namespace kv {

BrowseModel::BrowseModel(QObject *parent) : ItemRowsModel(parent) {
    connect(&L10n::instance(), &L10n::languageChanged, this, &BrowseModel::refresh);
    follow();
}

AppState *BrowseModel::app() const {
    return m_app.get();
}

void BrowseModel::setAppState(AppState *app) {
    m_app.set(app);
    follow();
}

void BrowseModel::follow() {
    m_app.follow(this, [this] { refresh(); });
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
    filtered = inCategory(filtered, m_category);
    // The same items in the same order keep the model (and the grid's place); only the marks renew.
    if (showing(filtered)) {
        if (!m_items.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_items.size()) - 1), {FavoriteRole, DeadRole});
    } else {
        replaceRows(filtered);
        Q_EMIT replaced();
    }
    Q_EMIT listChanged();
}

QVariant BrowseModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    const MediaItemPtr &item = m_items.at(index.row());
    if (QVariant shared = itemData(item, role); shared.isValid()) return shared;
    switch (role) {
    case FavoriteRole:
        return app() && app()->isFavorite(*item);
    case DeadRole:
        return item->kind == MediaKind::live && app() && app()->isDead(*item);
    default:
        return {};
    }
}

QHash<int, QByteArray> BrowseModel::roleNames() const {
    return itemRoles({{FavoriteRole, "favorite"}, {DeadRole, "dead"}});
}

} // namespace kv
