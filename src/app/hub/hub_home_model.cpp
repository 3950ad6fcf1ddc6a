/*
 * Builds the state shown by the hub home: a greeting for the hour, a fixed set of coloured tiles
 * with counts taken from the library view, and one shelf that shows the recents or, without them,
 * the first live channels. It follows either the states given through setStates or, until that is
 * called, the ones from QmlStates. follow() reconnects to their change signals, and every change,
 * width switch or new set of states runs rebuild(). rebuild() remakes all tiles from scratch and
 * updates the ShelfModel in place, then emits changed() once.
 */
#include "hub_home_model.h"

#include "home/home_rows.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "util/clock.h"

namespace kv {

namespace {

HubTile makeTile(const char *id, const char *title, const char *icon, QRgb from, QRgb to, int tab,
                 const char *form = "normal") {
    HubTile t;
    t.id = QString::fromLatin1(id);
    t.title = QString::fromLatin1(title);
    t.icon = QString::fromLatin1(icon);
    t.from = QColor::fromRgba(from);
    t.to = QColor::fromRgba(to);
    t.tab = tab;
    t.form = QString::fromLatin1(form);
    return t;
}

constexpr int kShelfLive = 20;

} // namespace

// The shelf is a child made once and kept for the model's whole life, so views bound to it never
// see it replaced. follow() runs here, so the model is filled and connected from the start.
HubHomeModel::HubHomeModel(QObject *parent) : QObject(parent), m_shelf(new ShelfModel(this)) {
    follow();
}

HubHomeModel::~HubHomeModel() = default;

AppState *HubHomeModel::app() const {
    // Once setStates has been called, the given pointer is used even if it is null or has since
    // been deleted; the QmlStates fallback then no longer applies.
    return m_statesSet ? m_app.data() : QmlStates::objects().app;
}

SettingsState *HubHomeModel::settings() const {
    return m_statesSet ? m_settings.data() : QmlStates::objects().settings;
}

void HubHomeModel::setStates(AppState *app, SettingsState *settings) {
    m_app = app;
    m_settings = settings;
    m_statesSet = true;
    follow();
}

void HubHomeModel::follow() {
    // Drops the old connections first, so calling follow() again does not connect twice and run
    // rebuild twice for each change.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (AppState *a = app()) m_connections << connect(a, &AppState::changed, this, &HubHomeModel::rebuild);
    // The anime tab follows a setting.
    if (SettingsState *s = settings())
        m_connections << connect(s, &SettingsState::changed, this, &HubHomeModel::rebuild);
    // Rebuilds at once, so the tiles match the states it now follows without waiting for a change
    // signal.
    rebuild();
}

void HubHomeModel::setWide(bool wide) {
    // Returns early when the width is the same, so setting it repeatedly costs no rebuild.
    if (wide == m_wide) return;
    m_wide = wide;
    rebuild();
}

QString HubHomeModel::greeting(int hour) {
    // Hours 0 to 4 give "night", 5 to 11 "morning", 12 to 17 "afternoon", and 18 to 23 "evening".
    if (hour < 5) return QStringLiteral("Good night");
    if (hour < 12) return QStringLiteral("Good morning");
    if (hour >= 18) return QStringLiteral("Good evening");
    return QStringLiteral("Good afternoon");
}

QStringList HubHomeModel::tileIds(bool wide, bool anime) {
    QStringList ids{QStringLiteral("live"), QStringLiteral("movies"), QStringLiteral("series"),
                    QStringLiteral("guide"), QStringLiteral("favorites")};
    // Wide gives live, movies, series, guide, favorites, search, anime (when shown), settings.
    // Narrow has no search or settings tile, so anime, when shown, comes right after favorites.
    if (wide) ids << QStringLiteral("search");
    if (anime) ids << QStringLiteral("anime");
    if (wide) ids << QStringLiteral("settings");
    return ids;
}

QString HubHomeModel::counted(qsizetype n, const QString &word) {
    // Only joins the number and the word: 12 gives "12 channels", with no plural form and no
    // translation.
    return QString::number(n) + u' ' + word;
}

HubTile HubHomeModel::tile(const QString &id) const {
    // A linear search over the eight tiles in a fixed order; an unknown id returns a default-built
    // HubTile.
    for (const HubTile *t : {&m_live, &m_movies, &m_series, &m_guide, &m_favorites, &m_search, &m_animeTile,
                             &m_settingsTile})
        if (t->id == id) return *t;
    return {};
}

void HubHomeModel::rebuild() {
    AppState *a = app();
    // Without an application state, an empty catalog stands in, so the counts become 0 and anime
    // stays hidden.
    const CatalogPtr shown = a ? a->shown() : emptyCatalog();
    m_anime = a && a->animeVisible();
    // The greeting only follows the clock when a rebuild runs.
    m_greeting = greeting(clock().now().time().hour());

    m_live = makeTile("live", "Live TV", "tv", 0xFF1FC4AF, 0xFF0B5F78, 1, "big");
    m_live.subtitle = counted(shown->live.size(), QStringLiteral("channels"));
    // "On now" names the first channel of the library view and is left unset when there are no
    // channels.
    if (!shown->live.isEmpty()) m_live.extra = QStringLiteral("On now: ") + shown->live.at(0)->name;

    m_movies = makeTile("movies", "Movies", "movie", 0xFFFF5D8F, 0xFFA3214F, 3);
    m_movies.subtitle = counted(shown->movies.size(), QStringLiteral("titles"));
    m_series = makeTile("series", "Series", "layers", 0xFF8C6BFF, 0xFF43228F, 4);
    m_series.subtitle = counted(shown->series.size(), QStringLiteral("shows"));
    m_guide = makeTile("guide", "Guide", "view_list", 0xFF4C8DFF, 0xFF1C3F96, 2);
    m_guide.subtitle = QStringLiteral("Now and next");
    m_guide.subtitleTr = true;
    m_favorites = makeTile("favorites", "Favorites", "star_outlined", 0xFFFFB02E, 0xFFB25A0A, -1);
    m_favorites.subtitle = counted(a ? a->favoriteItems().size() : 0, QStringLiteral("saved"));
    m_search = makeTile("search", "Search", "search", 0xFF30334A, 0xFF262836, 5, "compact");
    m_animeTile = makeTile("anime", "Anime", "auto_awesome", 0xFFFF7A59, 0xFF9C2F4A, 7, m_wide ? "compact" : "normal");
    // The count only where it is shown (it walks the library).
    if (!m_wide && m_anime) m_animeTile.subtitle = counted(a->animeCount(), QStringLiteral("titles"));
    m_settingsTile = makeTile("settings", "Settings", "settings", 0xFF30334A, 0xFF262836, 6, "compact");

    const ItemList recents = a ? a->recents() : ItemList();
    if (!recents.isEmpty()) {
        m_shelfTitle = QStringLiteral("Continue watching");
        // setItems returns false when the items are the same objects in the same order and leaves
        // the model as it was, so only the favourite marks are read again. A reset has already
        // taken in the new items.
        if (!m_shelf->setItems(recents, a)) m_shelf->updateFavorites(a);
    } else {
        m_shelfTitle = QStringLiteral("Live now");
        if (!m_shelf->setItems(firstItems(shown->live, kShelfLive), a)) m_shelf->updateFavorites(a);
    }
    // Emitted after every rebuild, whether or not any tile changed.
    Q_EMIT changed();
}

} // namespace kv
