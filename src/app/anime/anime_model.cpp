#include "anime_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "state/app_state.h"

#include <algorithm>

namespace kv {

namespace {

QString kindLabel(MediaKind kind) {
    switch (kind) {
    case MediaKind::series:
        return kv::tr(QStringLiteral("Series"));
    case MediaKind::movie:
        return kv::tr(QStringLiteral("Movies"));
    case MediaKind::live:
        break;
    }
    return kv::tr(QStringLiteral("Channels"));
}

} // namespace

AnimeModel::AnimeModel(QObject *parent) : ItemRowsModel(parent) {
    connect(&L10n::instance(), &L10n::languageChanged, this, &AnimeModel::refresh);
    m_app.follow(this, [this] { refresh(); });
}

void AnimeModel::setAppState(AppState *app) {
    m_app.set(app);
    m_app.follow(this, [this] { refresh(); });
}

int AnimeModel::categoryChip() const {
    if (!m_counting) return 0;
    for (qsizetype i = 0; i < m_categories.size(); ++i)
        if (m_categories.at(i).id == *m_counting) return int(i) + 1;
    return 0;
}

void AnimeModel::chooseKind(int index) {
    if (index < 0 || index >= m_kinds.size()) return;
    m_chosenKind = m_kinds.at(index);
    m_chosenCategory.reset();
    refresh();
}

void AnimeModel::chooseCategory(int index) {
    std::optional<QString> next;
    if (index > 0 && index <= m_categories.size()) next = m_categories.at(index - 1).id;
    m_chosenCategory = next;
    refresh();
}

void AnimeModel::open(int row) {
    if (row < 0 || row >= m_items.size()) return;
    ItemRouter::instance().openItem(*m_items.at(row), m_items);
}

QString AnimeModel::keyAt(int row) const {
    return row >= 0 && row < m_items.size() ? m_items.at(row)->key() : QString();
}

void AnimeModel::refresh() {
    AppState *a = app();
    // What each kind has, in the order of the tab.
    std::pair<CategoryList, ItemList> found[3];
    const MediaKind order[3] = {MediaKind::series, MediaKind::movie, MediaKind::live};
    QList<MediaKind> kinds;
    for (int i = 0; i < 3; ++i) {
        if (a) found[i] = a->animeFor(order[i]);
        if (!found[i].second.isEmpty()) kinds << order[i];
    }
    m_kinds = kinds;

    ItemList shown;
    m_categories.clear();
    m_counting.reset();
    m_kindChips.clear();
    m_categoryChips.clear();
    if (!kinds.isEmpty()) {
        m_current = m_chosenKind && kinds.contains(*m_chosenKind) ? *m_chosenKind : kinds.first();
        const auto &[categories, items] = found[std::find(order, order + 3, m_current) - order];
        m_categories = categories;
        if (m_chosenCategory)
            for (const Category &c : categories)
                if (c.id == *m_chosenCategory) m_counting = m_chosenCategory;
        if (kinds.size() >= 2)
            for (int i = 0; i < 3; ++i)
                if (!found[i].second.isEmpty())
                    m_kindChips << kindLabel(order[i]) + QStringLiteral("  ") + QString::number(found[i].second.size());
        if (categories.size() >= 2) {
            m_categoryChips << kv::tr(QStringLiteral("All"));
            for (const Category &c : categories)
                m_categoryChips << c.name;
        }
        shown = a->filterVod(QStringLiteral("anime"), inCategory(items, m_counting));
    }

    // The same titles in the same order keep the model (and the grid's place); only the marks renew.
    if (showing(shown)) {
        if (!m_items.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_items.size()) - 1), {FavoriteRole, DeadRole});
    } else {
        replaceRows(shown);
        Q_EMIT replaced();
    }
    Q_EMIT listChanged();
}

QVariant AnimeModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    const MediaItemPtr &item = m_items.at(index.row());
    if (QVariant shared = itemData(item, role); shared.isValid()) return shared;
    switch (role) {
    case FavoriteRole:
        return app() && app()->isFavorite(*item);
    case DeadRole:
        return live() && app() && app()->isDead(*item);
    default:
        return {};
    }
}

QHash<int, QByteArray> AnimeModel::roleNames() const {
    return itemRoles({{FavoriteRole, "favorite"}, {DeadRole, "dead"}});
}

} // namespace kv
