/*
 * Drives the mosaic home, a grid of `mosaic::kTiles` tiles that each show a live channel by its
 * index in the shown library's live list; one tile, `m_sound`, has the sound. `rebuild` takes the
 * live list from the app state, seeds the tile indexes once from the recents and fills the tray.
 * `update` works out each tile's layout flags and label, then which pictured tiles may stream
 * under each account's connection limit. `MosaicTileRows::set` signals only the tiles that
 * changed.
 */
#include "mosaic_home_model.h"

#include "item_router.h"
#include "state/app_state.h"
#include "state/qml_states.h"
#include "tiles/live_preview.h"

#include <QHash>
#include <QSet>

namespace kv {

namespace mosaic {

// Live recents come first, in recents order and without repeats. Then come the lowest unused list
// positions, then -1 for empty tiles. With live [A, B, C], recents [C, X, A], and if `kTiles` were
// 4, the result is [2, 0, 1, -1].
QList<int> startingTiles(const ItemList &live, const ItemList &recents) {
    // The live recents by key, then one walk through the list for the first place of each (a
    // library may hold 100k channels: never one walk per recent).
    QHash<QString, int> place;
    for (const MediaItemPtr &recent : recents)
        if (recent && recent->kind == MediaKind::live) place.insert(recent->key(), -1);
    qsizetype unplaced = place.size();
    // The walk ends once every recent key has its first position. When a key appears more than
    // once, only its first position is kept.
    for (qsizetype i = 0; i < live.size() && unplaced > 0; ++i) {
        const auto found = place.find(live.at(i)->key());
        if (found != place.end() && found.value() < 0) {
            found.value() = int(i);
            --unplaced;
        }
    }
    QList<int> out;
    for (const MediaItemPtr &recent : recents) {
        if (out.size() >= kTiles) break;
        if (!recent || recent->kind != MediaKind::live) continue;
        const int at = place.value(recent->key(), -1);
        if (at >= 0 && !out.contains(at)) out << at;
    }
    for (qsizetype i = 0; i < live.size() && out.size() < kTiles; ++i)
        if (!out.contains(int(i))) out << int(i);
    while (out.size() < kTiles)
        out << -1;
    return out;
}

// Each account serves at most max(1, limit) streams, counted against each channel's own limit. The
// sound tile is served first. For example, three tiles on one account with a limit of 2 and the
// sound on tile 2: tiles 2 and 0 play, tile 1 does not. A null entry never plays.
QList<bool> streamingTiles(const QList<MediaItemPtr> &channels, int sound,
                           const std::function<int(const MediaItem &)> &limit,
                           const std::function<QString(const MediaItem &)> &account) {
    QList<bool> out(channels.size(), false);
    QHash<QString, int> held;
    const auto give = [&](qsizetype position) {
        const MediaItemPtr &channel = channels.at(position);
        if (!channel) return;
        const QString a = account(*channel);
        if (held.value(a) >= std::max(1, limit(*channel))) return;
        ++held[a];
        out[position] = true;
    };
    if (sound >= 0 && sound < channels.size()) give(sound);
    for (qsizetype p = 0; p < channels.size(); ++p)
        if (p != sound) give(p);
    return out;
}

} // namespace mosaic

QVariant MosaicTileRows::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= mosaic::kTiles) return {};
    const Tile &t = m_tiles.at(index.row());
    switch (role) {
    case TileRole:
        return QVariant::fromValue(TileItem(t.channel));
    case HasChannelRole:
        return bool(t.channel);
    case NumberRole:
        return t.number;
    case SlotRole:
        // Slots are numbered from 1.
        return index.row() + 1;
    case SoundRole:
        return t.sound;
    case BigRole:
        return t.big;
    case CompactRole:
        return t.compact;
    case PictureRole:
        return t.picture;
    case PlaysRole:
        return t.plays;
    case LabelRole:
        return t.label;
    case LogoRole:
        return t.channel && t.channel->poster ? QString(*t.channel->poster) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> MosaicTileRows::roleNames() const {
    return {{TileRole, "item"},      {HasChannelRole, "hasChannel"}, {NumberRole, "number"},
            {SlotRole, "slot"},      {SoundRole, "sound"},           {BigRole, "big"},
            {CompactRole, "compact"}, {PictureRole, "picture"},      {PlaysRole, "plays"},
            {LabelRole, "label"},      {LogoRole, "logo"}};
}

// Each tile is compared on its own, and only changed rows get `dataChanged`, so unchanged
// delegates are left alone.
void MosaicTileRows::set(const std::array<Tile, mosaic::kTiles> &tiles) {
    for (int p = 0; p < mosaic::kTiles; ++p) {
        if (m_tiles.at(p) == tiles.at(p)) continue;
        m_tiles[p] = tiles.at(p);
        Q_EMIT dataChanged(index(p), index(p));
    }
}

QVariant MosaicTrayChannels::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    return itemData(m_items.at(index.row()), role);
}

QHash<int, QByteArray> MosaicTrayChannels::roleNames() const {
    return itemRoles({});
}

MosaicHomeModel::MosaicHomeModel(QObject *parent)
    : QObject(parent), m_tiles(new MosaicTileRows(this)), m_tray(new MosaicTrayChannels(this)) {
    follow();
}

MosaicHomeModel::~MosaicHomeModel() = default;

AppState *MosaicHomeModel::app() const {
    return m_stateSet ? m_app.data() : QmlStates::objects().app;
}

void MosaicHomeModel::setState(AppState *app) {
    m_app = app;
    m_stateSet = true;
    follow();
}

// A non-empty function replaces the state's per-channel limit; an empty one falls back to it.
void MosaicHomeModel::setConnectionLimit(std::function<int(const MediaItem &)> limit) {
    m_limit = std::move(limit);
    update();
}

void MosaicHomeModel::follow() {
    for (const QMetaObject::Connection &c : std::as_const(m_links))
        disconnect(c);
    m_links.clear();
    if (AppState *a = app()) m_links << connect(a, &AppState::changed, this, &MosaicHomeModel::rebuild);
    rebuild();
}

void MosaicHomeModel::setWide(bool wide) {
    if (wide == m_wide) return;
    m_wide = wide;
    update();
}

void MosaicHomeModel::setTv(bool tv) {
    if (tv == m_tv) return;
    m_tv = tv;
    update();
}

void MosaicHomeModel::rebuild() {
    AppState *a = app();
    CatalogPtr shown = a ? a->shown() : CatalogPtr();
    m_live = shown ? shown->live : ItemList();
    // The indexes are seeded only once, the first time the list has channels. Later library
    // changes keep them, and `update` treats out-of-range indexes as empty tiles. `a` is non-null
    // here because a non-empty list could only come from it.
    if (m_indexes.isEmpty() && !m_live.isEmpty()) m_indexes = mosaic::startingTiles(m_live, a->recents());
    m_tray->set(m_live);
    update();
}

void MosaicHomeModel::update() {
    std::array<MosaicTileRows::Tile, mosaic::kTiles> tiles;
    QList<MediaItemPtr> pictured;
    for (int p = 0; p < mosaic::kTiles; ++p) {
        MosaicTileRows::Tile &t = tiles[p];
        // Before seeding, every tile is empty with number 0.
        const int index = m_indexes.isEmpty() ? -1 : m_indexes.at(p);
        if (index >= 0 && index < m_live.size()) t.channel = m_live.at(index);
        t.number = index + 1;
        t.sound = p == m_sound;
        // Outside wide mode the sound tile grows big. Tiles that are neither big, TV nor wide are
        // compact. Only wide mode or the big tile shows a picture.
        t.big = t.sound && !m_wide;
        t.compact = !t.big && !m_tv && !m_wide;
        t.picture = bool(t.channel) && (m_wide || t.big);
        if (!t.channel)
            t.label = QStringLiteral("Empty tile ") + QString::number(p + 1);
        else
            t.label = t.sound ? t.channel->name + QStringLiteral(", has the sound") : t.channel->name;
        // Tiles without a picture enter as null, so they never play and positions stay aligned
        // with the tiles.
        pictured << (t.picture ? t.channel : MediaItemPtr());
    }
    AppState *a = app();
    const auto limit = [this, a](const MediaItem &item) {
        if (m_limit) return m_limit(item);
        // With no override and no state, each channel gets a limit of 1.
        return a ? a->maxConnectionsFor(item) : 1;
    };
    const QList<bool> plays = mosaic::streamingTiles(pictured, m_sound, limit, &LivePreviewState::accountOf);
    for (int p = 0; p < mosaic::kTiles; ++p)
        tiles[p].plays = plays.at(p);
    m_tiles->set(tiles);
    Q_EMIT changed();
}

void MosaicHomeModel::focusTile(int position) {
    // Moving the sound to another tile re-runs `update`, which also changes which tile is big and
    // which tiles may stream.
    if (position < 0 || position >= mosaic::kTiles || position == m_sound) return;
    m_sound = position;
    update();
}

bool MosaicHomeModel::activate(int position) {
    if (position < 0 || position >= mosaic::kTiles) return false;
    const MediaItemPtr channel = m_tiles->at(position).channel;
    if (!channel) return false;
    // The whole live list goes along as the queue.
    ItemRouter::instance().openItem(*channel, m_live);
    return true;
}

void MosaicHomeModel::put(int index) {
    if (index < 0 || index >= m_live.size() || m_indexes.isEmpty()) return;
    // The sound tile takes the chosen list position. This is ignored before the indexes are
    // seeded.
    m_indexes[m_sound] = index;
    update();
}

QString MosaicHomeModel::trayText(int index, const QString &name) const {
    // Index 4 gives "5  <name>".
    return QString::number(index + 1) + QStringLiteral("  ") + name;
}

QString MosaicHomeModel::trayLabelFor(const QString &name) const {
    return QStringLiteral("Put ") + name + QStringLiteral(" in tile ") + QString::number(m_sound + 1);
}

} // namespace kv
