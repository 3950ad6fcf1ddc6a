/*
 * Builds the home screen as a list of rows, each backed by its own ShelfModel of media tiles.
 * HomeModel follows the application state's changed signal, and refresh gathers the home facts and
 * picks the row builder of the chosen home style. For the marquee style it puts a hero row first
 * when a featured item exists. applyRows then reconciles the new rows with the current ones by id:
 * it removes, updates in place or inserts, and resets everything when the kept rows changed order.
 * Favourite marks are checked again after each refresh.
 */
#include "home_model.h"

#include "images/net_image_provider.h"
#include "qml_states.h"
#include "state/app_state.h"

#include <QJSEngine>
#include <QSet>

namespace kv {

// ---- ShelfModel ----

ShelfModel::ShelfModel(QObject *parent) : QAbstractListModel(parent) {}

bool ShelfModel::setItems(const ItemList &items, AppState *app) {
    // When sameItems judges the lists equal nothing is reset and false is returned, so the shelf's
    // marks stay as they were.
    if (sameItems(items, m_items)) return false;
    const bool countChanges = items.size() != m_items.size();
    beginResetModel();
    m_items = items;
    // One mark per item, parallel to m_items; all stay false when no app state is given.
    m_favorite.assign(size_t(items.size()), false);
    if (app)
        for (qsizetype i = 0; i < items.size(); ++i)
            m_favorite[size_t(i)] = app->isFavorite(*items[i]);
    endResetModel();
    if (countChanges) Q_EMIT countChanged();
    return true;
}

void ShelfModel::updateFavorites(AppState *app) {
    if (!app) return;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const bool mark = app->isFavorite(*m_items[i]);
        // Only marks that flipped emit dataChanged, limited to FavoriteRole.
        if (mark == m_favorite[size_t(i)]) continue;
        m_favorite[size_t(i)] = mark;
        const QModelIndex at = index(int(i));
        Q_EMIT dataChanged(at, at, {FavoriteRole});
    }
}

QStringList ShelfModel::queueFor(int row) const {
    // Only a live row gets a queue: the keys of every item of the shelf, in order, non-live ones
    // included; other rows and rows out of range answer an empty list.
    if (row < 0 || row >= m_items.size() || m_items[row]->kind != MediaKind::live) return {};
    QStringList keys;
    keys.reserve(m_items.size());
    for (const MediaItemPtr &item : m_items)
        keys.append(item->key());
    return keys;
}

TileItem ShelfModel::tileAt(int row) const {
    if (row < 0 || row >= m_items.size()) return {};
    return TileItem(m_items[row]);
}

int ShelfModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ShelfModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size()) return {};
    const MediaItemPtr &item = m_items[index.row()];
    switch (role) {
    case TileRole:
        return QVariant::fromValue(TileItem(item));
    case KeyRole:
        return item->key();
    case LiveRole:
        return item->kind == MediaKind::live;
    case FavoriteRole:
        return bool(m_favorite[size_t(index.row())]);
    case Qt::DisplayRole:
        return item->name;
    default:
        return {};
    }
}

QHash<int, QByteArray> ShelfModel::roleNames() const {
    return {{TileRole, "tile"}, {KeyRole, "key"}, {LiveRole, "live"}, {FavoriteRole, "favorite"}};
}

// ---- HomeModel ----

HomeModel::HomeModel(QObject *parent) : QAbstractListModel(parent) {
    setAppState(QmlStates::objects().app);
}

HomeModel::~HomeModel() = default;

void HomeModel::setHome(const QString &home) {
    // Any name other than the four known styles becomes marquee; a repeated name stops at the
    // compare below.
    const QString h = home == u"dense" || home == u"spotlight" || home == u"daylight" || home == u"glass"
                          ? home
                          : QStringLiteral("marquee");
    if (h == m_home) return;
    m_home = h;
    Q_EMIT homeChanged();
    // Forced, because the same facts give different rows in another style; rowsReplaced follows
    // once the rows are in place.
    refresh(true);
    Q_EMIT rowsReplaced();
}

void HomeModel::setAppState(AppState *app) {
    if (m_app == app) return;
    // The old connection is dropped first so a previous app state no longer triggers refreshes;
    // with a null app refresh builds from an empty catalogue.
    QObject::disconnect(m_connection);
    m_app = app;
    if (app) m_connection = connect(app, &AppState::changed, this, [this] { refresh(false); });
    Q_EMIT appStateChanged();
    refresh(true);
}

QList<HomeRow> HomeModel::rowsFor(const HomeFacts &facts) const {
    if (m_home == u"dense") return denseRows(facts);
    if (m_home == u"spotlight") return spotlightSections(facts);
    if (m_home == u"daylight") return daylightRows(facts);
    if (m_home == u"glass") return glassRows(facts);
    return marqueeRows(facts);
}

void HomeModel::refresh(bool force) {
    HomeFacts facts = m_app ? homeFacts(*m_app) : HomeFacts{emptyCatalog(), {}, {}, {}, {}};
    // An unforced refresh stops here when sameFacts judges the facts unchanged, so m_rebuilds
    // counts only real rebuilds.
    if (!force && m_facts && sameFacts(facts, *m_facts)) return;
    ++m_rebuilds;
    // When the shown catalogue differs from the last one heroChanged is emitted even if the
    // featured item is the same pointer.
    const bool sameView = m_facts && m_facts->shown == facts.shown;
    QList<HomeRow> rows = rowsFor(facts);

    MediaItemPtr hero = m_home == u"marquee" && facts.shown ? featuredItem(*facts.shown) : nullptr;
    // The hero row carries no items; its id "hero" is what makeRow marks as the hero.
    if (hero) rows.prepend(HomeRow{QStringLiteral("hero"), QString(), true, {}});
    if (!sameView || hero != m_hero) {
        m_hero = hero;
        Q_EMIT heroChanged();
    }
    m_facts = std::move(facts);
    applyRows(rows);
    // Needed after applyRows: shelves whose items did not change skipped setItems and keep their
    // old marks until this pass.
    setFavoriteMarks();
}

void HomeModel::setFavoriteMarks() {
    const bool mark = m_hero && m_app && m_app->isFavorite(*m_hero);
    if (mark != m_heroFavorite) {
        m_heroFavorite = mark;
        Q_EMIT heroFavoriteChanged();
    }
    for (Row &r : m_rows)
        r.shelf->updateFavorites(m_app);
}

void HomeModel::applyRows(const QList<HomeRow> &rows) {
    const int before = count();
    QSet<QString> wanted;
    for (const HomeRow &r : rows)
        wanted.insert(r.id);
    // Rows that go.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (wanted.contains(m_rows[size_t(i)].id)) continue;
        beginRemoveRows({}, i, i);
        ShelfModel *gone = m_rows[size_t(i)].shelf;
        m_rows.erase(m_rows.begin() + i);
        endRemoveRows();
        gone->deleteLater();
    }
    // The rows that stay keep their order (else everything is made anew).
    bool inOrder = true;
    {
        // Checks that the kept rows appear in the new list in the same relative order, with j only
        // moving forward: kept [a, b] against new [b, x, a] finds a at 2, then no b after it, so
        // inOrder is false.
        qsizetype j = 0;
        for (const Row &r : m_rows) {
            while (j < rows.size() && rows[j].id != r.id)
                ++j;
            if (j == rows.size()) {
                inOrder = false;
                break;
            }
            ++j;
        }
    }
    auto makeRow = [this](const HomeRow &from) {
        Row r;
        r.id = from.id;
        r.title = from.title;
        r.fixedTitle = from.fixedTitle;
        r.hero = from.id == u"hero";
        r.shelf = new ShelfModel(this);
        // C++ ownership keeps the QML engine from deleting a shelf it receives through TilesRole
        // or shelfAt; the model is its parent.
        QJSEngine::setObjectOwnership(r.shelf, QJSEngine::CppOwnership);
        r.shelf->setItems(from.items, m_app);
        return r;
    };
    if (!inOrder) {
        beginResetModel();
        for (Row &r : m_rows)
            r.shelf->deleteLater();
        m_rows.clear();
        for (const HomeRow &from : rows)
            m_rows.push_back(makeRow(from));
        endResetModel();
    } else {
        // With the order kept, each new row either matches the row already at i and is updated in
        // place, or is inserted at i; the rows that went are already removed, so the ids end equal
        // to the new list's.
        for (int i = 0; i < rows.size(); ++i) {
            const HomeRow &from = rows[i];
            if (i < int(m_rows.size()) && m_rows[size_t(i)].id == from.id) {
                Row &r = m_rows[size_t(i)];
                // setItems resets the shelf only if its items changed.
                r.shelf->setItems(from.items, m_app);
                if (r.title != from.title || r.fixedTitle != from.fixedTitle) {
                    r.title = from.title;
                    r.fixedTitle = from.fixedTitle;
                    Q_EMIT dataChanged(index(i), index(i), {TitleRole, FixedTitleRole});
                }
                continue;
            }
            beginInsertRows({}, i, i);
            m_rows.insert(m_rows.begin() + i, makeRow(from));
            endInsertRows();
        }
    }
    // Compared with the total before, so one row removed and one inserted emit nothing.
    if (count() != before) Q_EMIT countChanged();
}

QUrl HomeModel::heroPoster() const {
    // Live items and missing or blank posters give an empty URL; otherwise the item's headers, or
    // empty ones, go with the poster.
    if (!m_hero || m_hero->kind == MediaKind::live || !m_hero->poster || m_hero->poster->trimmed().isEmpty())
        return {};
    return netImageSource(*m_hero->poster, m_hero->hdr.value_or(Headers()));
}

QString HomeModel::heroKind() const {
    return m_hero ? kindName(m_hero->kind) : QString();
}

QString HomeModel::heroRating() const {
    if (!m_hero || !m_hero->rating) return {};
    const QString r = m_hero->rating->trimmed();
    // A rating of exactly "0" counts as none.
    return r == u"0" ? QString() : r;
}

QString HomeModel::heroPlot() const {
    return m_hero ? m_hero->plot.value_or(QString()).trimmed() : QString();
}

void HomeModel::toggleHeroFavorite() {
    if (m_hero && m_app) m_app->toggleFavorite(*m_hero);
}

QStringList HomeModel::rowIds() const {
    QStringList ids;
    for (const Row &r : m_rows)
        ids.append(r.id);
    return ids;
}

ShelfModel *HomeModel::shelfAt(int row) const {
    // An index out of range answers null.
    return row >= 0 && row < count() ? m_rows[size_t(row)].shelf : nullptr;
}

int HomeModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant HomeModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const Row &r = m_rows[size_t(index.row())];
    switch (role) {
    case RowIdRole:
        return r.id;
    case KindRole:
        return r.hero ? QStringLiteral("hero") : QStringLiteral("shelf");
    case TitleRole:
    case Qt::DisplayRole:
        return r.title;
    case FixedTitleRole:
        return r.fixedTitle;
    case TilesRole:
        return QVariant::fromValue<QObject *>(r.shelf);
    default:
        return {};
    }
}

QHash<int, QByteArray> HomeModel::roleNames() const {
    return {{RowIdRole, "rowId"},
            {KindRole, "kind"},
            {TitleRole, "title"},
            {FixedTitleRole, "fixedTitle"},
            {TilesRole, "tiles"}};
}

} // namespace kv
