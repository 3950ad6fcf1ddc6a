/*
 * Builds the wall home's tiles for one media kind from the application's shown catalogue, passed
 * through that kind's filter, and keeps the tab labels, zoom, layout, shown item and OK-key state
 * in step with it. A language change, any AppState change and any SettingsState change all lead to
 * rebuild. rebuild either refills the rows or only renews their marks, then calls relayout to work
 * out the columns and tile width, and updateShown to pick the shown row. Focus and key input from
 * QML go through focusTile, tap, okDown and okUp. These reach setFocused, which stores the focused
 * item so it can be found by key again when the wall changes.
 */
#include "wall_home_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "library/vod_filter.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "wall_rules.h"

#include <algorithm>

namespace kv {

namespace {

// The tab order: index 0 is films, 1 is series, 2 is live. tab() and chooseTab() convert between
// an index and a kind through this array.
constexpr MediaKind kTabKinds[] = {MediaKind::movie, MediaKind::series, MediaKind::live};

// The same item by key (kind, source and id), without making the key text.
bool sameKey(const MediaItem &a, const MediaItem &b) {
    return a.kind == b.kind && a.id == b.id && a.src == b.src;
}

} // namespace

WallHomeModel::WallHomeModel(QObject *parent) : MarkedRowsModel(parent) {
    // A language change renews the translated tab labels through rebuild.
    connect(&L10n::instance(), &L10n::languageChanged, this, &WallHomeModel::rebuild);
    // At construction m_statesSet is false, so follow() attaches to the application's shared
    // states and runs the first rebuild.
    follow();
}

AppState *WallHomeModel::app() const {
    // Until setStates is called, this falls back to the shared states. After that the given
    // pointer is used even when it is null or its object is gone, since QPointer then yields null.
    return m_statesSet ? m_app.data() : QmlStates::objects().app;
}

SettingsState *WallHomeModel::settings() const {
    return m_statesSet ? m_settings.data() : QmlStates::objects().settings;
}

void WallHomeModel::setStates(AppState *app, SettingsState *settings) {
    m_app = app;
    m_settings = settings;
    // This flag makes a null passed to setStates mean "no state" instead of falling back to the
    // shared states.
    m_statesSet = true;
    follow();
}

void WallHomeModel::follow() {
    // Drops the connections to the previous states, so a replaced state no longer triggers
    // rebuild.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (AppState *a = app()) m_connections << connect(a, &AppState::changed, this, &WallHomeModel::rebuild);
    if (SettingsState *s = settings())
        m_connections << connect(s, &SettingsState::changed, this, &WallHomeModel::rebuild);
    rebuild();
}

void WallHomeModel::setWide(bool wide) {
    if (wide == m_wide) return;
    m_wide = wide;
    Q_EMIT wideChanged();
}

void WallHomeModel::setTv(bool tv) {
    if (tv == m_tv) return;
    m_tv = tv;
    // Switching TV mode cancels an OK press in progress, so a key held in the old mode cannot end
    // as a tap or a long press.
    m_okIndex = -1;
    Q_EMIT tvChanged();
    // The margin is 24 in TV mode and 12 otherwise, so the columns and tile width must be worked
    // out again.
    relayout();
}

void WallHomeModel::setWidth(double width) {
    if (width == m_width) return;
    m_width = width;
    relayout();
}

int WallHomeModel::tab() const {
    const auto *at = std::find(std::begin(kTabKinds), std::end(kTabKinds), m_kind);
    // m_kind is only ever set from kTabKinds (or left at its movie default), so the result is
    // always 0 to 2.
    return int(at - std::begin(kTabKinds));
}

QString WallHomeModel::noun() const {
    switch (m_kind) {
    case MediaKind::movie:
        return QStringLiteral("movies");
    case MediaKind::series:
        return QStringLiteral("series");
    case MediaKind::live:
        // Channels have no filter noun, so this falls through to the empty string.
        break;
    }
    return {};
}

QString WallHomeModel::zoomIcon() const {
    // wall::zoom treats a level outside 0..2 as normal, so these lookups never read past the level
    // table.
    return QString::fromLatin1(wall::zoom(m_zoom).icon);
}

QString WallHomeModel::zoomTip() const {
    return QStringLiteral("Zoom: ") + QString::fromLatin1(wall::zoom(m_zoom).name);
}

double WallHomeModel::gap() const {
    return wall::zoom(m_zoom).gap;
}

double WallHomeModel::tileHeight() const {
    return wall::tileHeight(m_tileWidth, live());
}

QString WallHomeModel::emptyText() const {
    // The text is empty whenever the wall has rows. m_nothing then tells "the kind has no items"
    // apart from "the filter removed them all".
    if (count() > 0) return {};
    return kv::tr(m_nothing ? QStringLiteral("Nothing here yet.") : QStringLiteral("No titles match the filters."));
}

MediaItemPtr WallHomeModel::shownItem() const {
    // m_shown is -1 or a row. hasRow rejects both -1 and a row that no longer exists.
    return hasRow(m_shown) ? m_items.at(m_shown) : MediaItemPtr();
}

QString WallHomeModel::title() const {
    const MediaItemPtr item = shownItem();
    return item ? item->name : QString();
}

QString WallHomeModel::line() const {
    const MediaItemPtr item = shownItem();
    if (!item) return {};
    return wall::detailsLine(yearOf(*item), ratingOf(*item), item->kind == MediaKind::live);
}

QString WallHomeModel::plot() const {
    const MediaItemPtr item = shownItem();
    return item && item->plot ? item->plot->trimmed() : QString();
}

QString WallHomeModel::favoriteTip() const {
    return kv::tr(m_favorite ? QStringLiteral("Remove from My List") : QStringLiteral("Add to My List"));
}

void WallHomeModel::rebuild() {
    const QStringList tabs{kv::tr(QStringLiteral("Movies")), kv::tr(QStringLiteral("Series")),
                           kv::tr(QStringLiteral("Live"))};
    // tabsChanged fires only when the translated labels differ, so rebuilds caused by state
    // changes do not disturb the tab bar.
    if (tabs != m_tabs) {
        m_tabs = tabs;
        Q_EMIT tabsChanged();
    }
    AppState *a = app();
    // A missing AppState and a null shown catalogue both fall back to the empty catalogue, so
    // itemsOf can be called without further checks.
    CatalogPtr catalog = a ? a->shown() : emptyCatalog();
    if (!catalog) catalog = emptyCatalog();
    const ItemList &all = catalog->itemsOf(m_kind);
    // m_nothing is taken from the unfiltered list, before the filter runs.
    m_nothing = all.isEmpty();
    ItemList wall;
    // Channels go through the channel filter; films and series go through the VOD filter with the
    // kind's name.
    if (a && !all.isEmpty()) wall = live() ? a->filterChannels(all) : a->filterVod(kind(), all);
    // The same items in the same order keep the rows (and the wall's place); only the marks renew.
    const bool same = showing(wall);
    if (same)
        renewMarks();
    else
        replaceRows(wall);
    // This fires even when the rows are kept, because m_nothing may have changed.
    Q_EMIT listChanged();
    relayout();
    // Only a replaced wall searches for the focused item by key. A kept wall only checks that the
    // current row still holds it.
    updateShown(!same);
}

void WallHomeModel::relayout() {
    SettingsState *s = settings();
    const double scale = s ? s->posterSize() : 1.0;
    const double available = std::max(0.0, m_width - 2 * margin());
    // Example: width 1000 outside TV mode gives available 976. At normal zoom, poster size 1 and a
    // film, that gives 7 columns and a tile width of about 129.1 (see wall_rules).
    m_columns = wall::columns(available, m_zoom, scale, live());
    m_tileWidth = wall::tileWidth(available, m_columns, m_zoom);
    Q_EMIT layoutChanged();
}

void WallHomeModel::updateShown(bool lookUp) {
    int index = -1;
    if (m_focused) {
        // If the current row still holds the focused item, it is kept without a search. If
        // duplicates share the key, this keeps the row that was chosen.
        if (hasRow(m_shown) && sameKey(*m_items.at(m_shown), *m_focused)) {
            index = m_shown;
        } else if (lookUp) {
            // Only a new wall looks for it (once), not a key move.
            for (int i = 0; i < count(); ++i) {
                if (sameKey(*m_items.at(i), *m_focused)) {
                    index = i;
                    break;
                }
            }
        }
    }
    // When no focused item is on the wall, the first tile is shown. An empty wall leaves m_shown
    // at -1.
    if (index < 0 && count() > 0) index = 0;
    m_shown = index;
    const MediaItemPtr item = shownItem();
    AppState *a = app();
    // The favourite flag is only worked out here, so it is as current as the last updateShown.
    m_favorite = item && a && a->isFavorite(*item);
    Q_EMIT shownChanged();
}

void WallHomeModel::setFocused(int index) {
    if (!hasRow(index)) return;
    m_focused = m_items.at(index);
    // m_shown is set first so that updateShown keeps this exact row without searching (lookUp is
    // false).
    m_shown = index;
    updateShown(false);
}

void WallHomeModel::chooseTab(int tab) {
    if (tab < 0 || tab >= int(std::size(kTabKinds))) return;
    const MediaKind kind = kTabKinds[tab];
    // Choosing any tab, the current one included, forgets the focused item and any OK press. The
    // rebuild then shows the wall's first item.
    m_focused.reset();
    m_okIndex = -1;
    if (kind != m_kind) {
        m_kind = kind;
        Q_EMIT kindChanged();
    }
    rebuild();
}

void WallHomeModel::cycleZoom() {
    m_zoom = wall::nextZoom(m_zoom);
    Q_EMIT zoomChanged();
    relayout();
}

void WallHomeModel::longPress() {
    m_zoom = wall::heldZoom(m_zoom);
    Q_EMIT zoomChanged();
    relayout();
}

void WallHomeModel::focusTile(int index) {
    if (!m_tv || !hasRow(index)) return;
    // Focus landing again on the tile that already shows this item does nothing, which avoids a
    // needless shownChanged.
    if (index == m_shown && m_focused == m_items.at(index)) return;
    setFocused(index);
}

void WallHomeModel::tap(int index) {
    if (!hasRow(index)) return;
    // In TV mode a tap always opens. Otherwise the first tap only focuses the tile, and a tap on
    // the shown tile opens it.
    if (m_tv || index == m_shown)
        open(index);
    else
        setFocused(index);
}

void WallHomeModel::open(int index) {
    if (hasRow(index)) ItemRouter::instance().openItem(*m_items.at(index), m_items);
}

void WallHomeModel::okDown(int index, bool repeat) {
    if (!repeat) {
        // The first press only records the row. Nothing happens until a repeat or the release.
        m_okIndex = index;
        m_okHeld = false;
        return;
    }
    // The key repeats while held: the first repeat is the long press, once.
    if (index != m_okIndex || m_okHeld) return;
    // m_okHeld marks this press as spent, so later repeats and the release do nothing more.
    m_okHeld = true;
    longPress();
}

void WallHomeModel::okUp(int index, bool repeat) {
    if (repeat) return;
    // A tap needs the release on the same row as the press, with no long press between them. For
    // example, down on row 3 and up on row 4 does nothing.
    const bool pressed = index == m_okIndex && !m_okHeld;
    m_okIndex = -1;
    m_okHeld = false;
    if (pressed) tap(index);
}

void WallHomeModel::restart() {
    if (m_zoom != wall::normal) {
        m_zoom = wall::normal;
        Q_EMIT zoomChanged();
    }
    // Zoom is reset first, so the relayout inside chooseTab's rebuild already uses normal zoom.
    // chooseTab(0) also clears the focused item.
    chooseTab(0);
}

void WallHomeModel::toggleFavorite() {
    AppState *a = app();
    if (const MediaItemPtr item = shownItem(); item && a) a->toggleFavorite(*item);
}

} // namespace kv
