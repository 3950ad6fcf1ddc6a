/*
 * Builds the state of the kids' home page: the tile list model, the picks shelf, the keep-watching
 * item, the greeting name, the bedtime pill and which body to show. rebuild reads the app,
 * settings and profiles states, either those given through setStates or the QML-wide ones, and
 * runs again whenever one of them changes, the width changes, or the single-shot refresh timer
 * fires. The parts that come from the library are cached per catalog pointer in readLibrary, so
 * only a new catalog recomputes them. The static helpers hold the rules, and refreshDelay decides
 * when the timer wakes next.
 */
#include "playground_home_model.h"

#include "item_router.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "util/clock.h"

#include <algorithm>

namespace kv {

namespace {
constexpr qint64 kMinuteMs = 60'000;
constexpr int kMorningHour = 5;
} // namespace

// ---- PlaygroundTileList ----

void PlaygroundTileList::setTiles(const QList<PlayTile> &tiles) {
    if (tiles == m_tiles) return;
    // Equal lists change nothing; otherwise the model resets, and countChanged goes out only when
    // the size differs.
    const bool countChanges = tiles.size() != m_tiles.size();
    beginResetModel();
    m_tiles = tiles;
    endResetModel();
    if (countChanges) Q_EMIT countChanged();
}

int PlaygroundTileList::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_tiles.size());
}

QVariant PlaygroundTileList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_tiles.size()) return {};
    const PlayTile tile = m_tiles.at(index.row());
    switch (role) {
    case TileRole:
        return int(tile);
    case LabelRole:
        return playTileLabel(tile);
    case IconRole:
        return playTileIcon(tile);
    case ColorRole:
        return QColor(playTileColor(tile));
    case DarkInkRole:
        return playTileDarkText(tile);
    default:
        return {};
    }
}

QHash<int, QByteArray> PlaygroundTileList::roleNames() const {
    return {{TileRole, "tile"},
            {LabelRole, "label"},
            {IconRole, "icon"},
            {ColorRole, "tileColor"},
            {DarkInkRole, "darkInk"}};
}

// ---- PlaygroundHomeModel ----

PlaygroundHomeModel::PlaygroundHomeModel(QObject *parent)
    : QObject(parent), m_tiles(new PlaygroundTileList(this)), m_picks(new ShelfModel(this)) {
    m_refresh.setObjectName(QStringLiteral("playgroundRefresh"));
    m_refresh.setSingleShot(true);
    m_refresh.setParent(this);
    connect(&m_refresh, &QTimer::timeout, this, &PlaygroundHomeModel::rebuild);
    // follow connects to the states and runs a first rebuild, so the model is filled from
    // construction on.
    follow();
}

// (The timer, a member, leaves the children when it goes, before QObject deletes them.)
PlaygroundHomeModel::~PlaygroundHomeModel() = default;

AppState *PlaygroundHomeModel::app() const {
    // After setStates the given pointers are used even when null or destroyed; before it, the
    // QML-wide states.
    return m_statesSet ? m_app.data() : QmlStates::objects().app;
}

SettingsState *PlaygroundHomeModel::settings() const {
    return m_statesSet ? m_settings.data() : QmlStates::objects().settings;
}

ProfilesState *PlaygroundHomeModel::profiles() const {
    return m_statesSet ? m_profiles.data() : QmlStates::objects().profiles;
}

void PlaygroundHomeModel::setStates(AppState *app, SettingsState *settings, ProfilesState *profiles) {
    m_app = app;
    m_settings = settings;
    m_profiles = profiles;
    m_statesSet = true;
    follow();
}

void PlaygroundHomeModel::follow() {
    // Old connections go first, so a second call leaves the model listening only to the states it
    // now reads, with one rebuild per change.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (AppState *a = app())
        m_connections << connect(a, &AppState::changed, this, &PlaygroundHomeModel::rebuild);
    if (SettingsState *s = settings())
        m_connections << connect(s, &SettingsState::changed, this, &PlaygroundHomeModel::rebuild);
    if (ProfilesState *p = profiles())
        m_connections << connect(p, &ProfilesState::changed, this, &PlaygroundHomeModel::rebuild);
    rebuild();
}

void PlaygroundHomeModel::setWide(bool wide) {
    if (wide == m_wide) return;
    m_wide = wide;
    rebuild();
}

void PlaygroundHomeModel::readLibrary(const CatalogPtr &shown) {
    // The same catalog pointer keeps the cached kids, keys, tiles and picks as they are.
    if (shown == m_library) return;
    m_library = shown;
    m_kids = shown ? kidsItems(*shown) : ItemList();
    m_kidsKeys.clear();
    m_kidsKeys.reserve(m_kids.size());
    for (const MediaItemPtr &item : m_kids)
        m_kidsKeys.insert(item->key());
    m_libraryTiles = shown ? playTilesWithItems(*shown, m_kids, {}) : QList<PlayTile>();
    m_libraryPicks = picksOf(m_kids);
}

void PlaygroundHomeModel::rebuild() {
    AppState *a = app();
    readLibrary(a ? a->shown() : CatalogPtr());

    // The tiles: those of the library, and Favorites when a favourite is among the kids items.
    QList<PlayTile> tiles = m_libraryTiles;
    if (a) {
        const QStringList &favorites = a->favorites().list();
        const bool kidsFavorite = std::any_of(favorites.begin(), favorites.end(),
                                              [this](const QString &key) { return m_kidsKeys.contains(key); });
        if (kidsFavorite) {
            // Favorites goes before the first tile whose value is above it, or at the end, so a
            // list in enum order stays in order.
            const auto at = std::find_if(tiles.begin(), tiles.end(), [](PlayTile t) { return t > PlayTile::favorites; });
            tiles.insert(at, PlayTile::favorites);
        }
    }
    m_tiles->setTiles(tiles);

    m_keepWatching = a ? keepWatchingItem(a->recents(), m_kidsKeys) : MediaItemPtr();
    const ItemList picks = m_wide ? m_libraryPicks : ItemList();
    // When setItems returns false, updateFavorites is called instead.
    if (!m_picks->setItems(picks, a)) m_picks->updateFavorites(a);

    ProfilesState *p = profiles();
    m_name = greetedName(p ? p->currentId() : QString(), p ? p->currentName() : QString(), p != nullptr);

    const QDateTime now = clock().now();
    const QString bedtime = settings() ? settings()->bedtime() : QString();
    const bool night = pastBedtime(now, bedtime);
    const std::optional<qint64> left = untilBedtime(now, bedtime);
    m_pill = left ? pillTextFor(*left, m_wide) : QString();
    // Night wins over an empty tile list.
    m_body = night ? QStringLiteral("night") : tiles.isEmpty() ? QStringLiteral("empty") : QStringLiteral("tiles");

    m_nextRefresh = refreshDelay(now, bedtime);
    // A negative delay means no timer; otherwise the next rebuild is at most a minute away.
    if (m_nextRefresh < 0) m_refresh.stop();
    else m_refresh.start(int(m_nextRefresh));
    Q_EMIT changed();
}

void PlaygroundHomeModel::openKeepWatching() {
    if (m_keepWatching) ItemRouter::instance().openItem(*m_keepWatching);
}

void PlaygroundHomeModel::openPick(int row) {
    if (row >= 0 && row < m_picks->items().size()) ItemRouter::instance().openItem(*m_picks->items().at(row));
}

void PlaygroundHomeModel::togglePick(int row) {
    AppState *a = app();
    if (a && row >= 0 && row < m_picks->items().size()) a->toggleFavorite(*m_picks->items().at(row));
}

QString PlaygroundHomeModel::greetedName(const QString &profileId, const QString &profileName, bool hasProfiles) {
    // Without a profiles state, or on the "main" profile, the greeting uses "there".
    if (!hasProfiles || profileId == u"main") return QStringLiteral("there");
    return profileName;
}

QString PlaygroundHomeModel::firstLetter(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    // A character outside the basic plane is two UTF-16 units; taking both keeps it whole before
    // upper-casing.
    const qsizetype n = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(n).toUpper();
}

MediaItemPtr PlaygroundHomeModel::keepWatchingItem(const ItemList &recents, const QSet<QString> &kidsKeys) {
    // The first recent that is not live and is among the kids' items, in the recents' order; null
    // when none is.
    for (const MediaItemPtr &item : recents)
        if (item && item->kind != MediaKind::live && kidsKeys.contains(item->key())) return item;
    return {};
}

ItemList PlaygroundHomeModel::picksOf(const ItemList &kids, int count) {
    ItemList::Vector out;
    for (const MediaItemPtr &item : kids) {
        // The count is checked first, so at most count non-live items are taken, in the kids'
        // order.
        if (int(out.size()) >= count) break;
        if (item->kind != MediaKind::live) out.push_back(item);
    }
    return ItemList(std::move(out));
}

QString PlaygroundHomeModel::pillTextFor(qint64 leftMs, bool wide) {
    if (wide) return bedtimeLabel(leftMs);
    // Whole minutes, rounded down: 125,500 ms reads "2 min".
    return QString::number(leftMs / kMinuteMs) + QStringLiteral(" min");
}

qint64 PlaygroundHomeModel::refreshDelay(const QDateTime &now, const QString &bedtime) {
    // When _bed is false for this time and setting, -1 stops the timer.
    if (!_bed(now, bedtime)) return -1;
    qint64 delay = kMinuteMs;
    // With 125,500 ms left the delay is 125,500 % 60,000 + 1 = 5,501 ms, after which 119,999 ms
    // remain and the narrow pill reads "1 min".
    if (const std::optional<qint64> left = untilBedtime(now, bedtime)) {
        // The pill's whole minutes drop 1 ms after the time left passes a whole minute; the last
        // one ends at bedtime.
        delay = *left % kMinuteMs + 1;
    } else {
        // Locked: until 05:00 (today's while it is before, else tomorrow's).
        const QDateTime local = now.toLocalTime();
        QDateTime morning(local.date(), QTime(kMorningHour, 0));
        if (local >= morning) morning = QDateTime(local.date().addDays(1), QTime(kMorningHour, 0));
        // At least 1 ms; at 22:00 it is seven hours to 05:00, which the cap below cuts to one
        // minute.
        delay = std::max<qint64>(1, now.msecsTo(morning));
    }
    // The cap makes the model rebuild at least once a minute while _bed holds.
    return std::min(delay, kMinuteMs);
}

} // namespace kv
