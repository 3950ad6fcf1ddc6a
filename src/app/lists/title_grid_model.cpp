/*
 * Common base of the saved-title grids. It holds the followed AppState, rebuilds on the state's
 * notices and on a change of language, and keeps its rows over the state's items. Subclasses
 * decide the titles in rebuild and hand them to setTitles; data adds the favourite and live marks
 * to the shared roles.
 */
#include "title_grid_model.h"

#include "l10n/l10n.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "tiles/tile_item.h"

namespace kv {

TitleGridModel::TitleGridModel(QObject *parent) : ItemRowsModel(parent) {
    // The lambda runs only after construction, so the pure virtual rebuild resolves to the
    // subclass's own.
    connect(&L10n::instance(), &L10n::languageChanged, this, [this] { rebuild(); });
}

AppState *TitleGridModel::app() const {
    return m_app.get();
}

void TitleGridModel::setApp(AppState *app) {
    // When set gives false, following is not set up again and appChanged is not emitted.
    if (!m_app.set(app)) return;
    follow();
    Q_EMIT appChanged();
}

void TitleGridModel::follow() {
    m_app.follow(this, [this] { rebuild(); });
}

int TitleGridModel::indexOfKey(const QString &key) const {
    // A linear search by key; with duplicate keys the first row wins.
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items.at(i)->key() == key) return int(i);
    return -1;
}

QString TitleGridModel::keyAt(int row) const {
    const MediaItemPtr item = itemAt(row);
    return item ? item->key() : QString();
}

QString TitleGridModel::nameAt(int row) const {
    const MediaItemPtr item = itemAt(row);
    return item ? item->name : QString();
}

MediaItemPtr TitleGridModel::itemAt(int row) const {
    // Out-of-range rows give a null pointer, which keyAt and nameAt turn into empty strings.
    return row >= 0 && row < m_items.size() ? m_items.at(row) : MediaItemPtr();
}

void TitleGridModel::setTitles(const ItemList &items) {
    // An equal list, compared item by item, keeps every row and only re-reads FavoriteRole across
    // all rows, without titlesChanged. An empty list emits nothing.
    if (items.vector() == m_items.vector()) {
        if (!m_items.isEmpty()) Q_EMIT dataChanged(index(0), index(int(m_items.size()) - 1), {FavoriteRole});
        return;
    }
    replaceRows(items);
    Q_EMIT titlesChanged();
}

QVariant TitleGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    const MediaItemPtr &item = m_items.at(index.row());
    // The shared roles from ItemRowsModel are tried first; only roles it leaves invalid reach the
    // switch.
    if (QVariant shared = itemData(item, role); shared.isValid()) return shared;
    switch (role) {
    case FavoriteRole:
        // Without a state, no title reads as a favourite.
        return app() && app()->isFavorite(*item);
    case LiveRole:
        return item->kind == MediaKind::live;
    default:
        return {};
    }
}

QHash<int, QByteArray> TitleGridModel::roleNames() const {
    return itemRoles({{FavoriteRole, "favorite"}, {LiveRole, "live"}});
}

} // namespace kv
