/*
 * Backs the glass home and its dock with view-models that follow the application state. The dock
 * model rebuilds its tab list whenever the state or the settings notify. The home model rebuilds
 * on every state change: it picks the hero, its favourite mark and the two pill strips. It emits a
 * signal only when the value behind it actually differs. Each strip is a pills model that keeps
 * its zapping list and replaces its rows only when the items differ.
 */
#include "glass_home_model.h"

#include "home_rows.h"
#include "images/net_image_provider.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "state/app_state.h"
#include "state/qml_states.h"
#include "state/settings_state.h"

#include <QJSEngine>

namespace kv {

namespace glass {

QList<int> dockTabs(bool anime, bool companion) {
    // Tab numbers are not ascending, so the list is appended in display order. For example, (true,
    // false) gives 0,1,2,3,4,7,5,6.
    QList<int> tabs{0, 1, 2, 3, 4};
    if (anime) tabs << 7;
    tabs << 5;
    if (companion) tabs << 8;
    tabs << 6;
    return tabs;
}

} // namespace glass

// ---- GlassDockModel ----

GlassDockModel::GlassDockModel(QObject *parent) : QObject(parent) {
    setStates(QmlStates::objects().app, QmlStates::objects().settings);
}

void GlassDockModel::setStates(AppState *app, SettingsState *settings) {
    // The links to the previous states are dropped first, so after a swap only the new states call
    // rebuild.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
    m_app = app;
    if (app) m_connections << connect(app, &AppState::changed, this, &GlassDockModel::rebuild);
    if (settings) m_connections << connect(settings, &SettingsState::changed, this, &GlassDockModel::rebuild);
    rebuild();
}

void GlassDockModel::rebuild() {
    AppState *app = m_app.data();
    // Without a state the Anime tab stays and the companion tab is left out.
    const QList<int> tabs = glass::dockTabs(app ? app->animeVisible() : true, app && app->pellixVisible());
    // Equal lists emit nothing, so a notification that leaves the tabs as they were makes QML
    // re-read nothing.
    if (tabs == m_tabs) return;
    m_tabs = tabs;
    Q_EMIT tabsChanged();
}

QVariantList GlassDockModel::tabs() const {
    QVariantList out;
    for (int t : m_tabs)
        out << t;
    return out;
}

// ---- GlassPillsModel ----

void GlassPillsModel::set(const ItemList &items, const ItemList &queue) {
    // The queue is stored even when the rows stay, so a pill always opens with the latest zapping
    // list.
    m_queue = queue;
    if (showing(items)) return;
    // The size is compared before replaceRows overwrites m_items, so countChanged fires only when
    // the number of pills differs.
    const bool countChanges = items.size() != m_items.size();
    replaceRows(items);
    if (countChanges) Q_EMIT countChanged();
}

void GlassPillsModel::open(int row) const {
    if (!hasRow(row)) return;
    ItemRouter::instance().openItem(*m_items.at(row), m_queue);
}

QVariant GlassPillsModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    const MediaItemPtr &item = m_items.at(index.row());
    if (role == LiveRole) return item->kind == MediaKind::live;
    return itemData(item, role);
}

QHash<int, QByteArray> GlassPillsModel::roleNames() const {
    return itemRoles({{LiveRole, "live"}});
}

// ---- GlassHomeModel ----

GlassHomeModel::GlassHomeModel(QObject *parent)
    : QObject(parent), m_live(new GlassPillsModel(this)), m_continue(new GlassPillsModel(this)) {
    // Keeps the QML engine from deleting the strips it receives through the constant properties;
    // this model is their parent.
    QJSEngine::setObjectOwnership(m_live, QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(m_continue, QJSEngine::CppOwnership);
    // The kind word of the facts line in the new language.
    connect(&L10n::instance(), &L10n::languageChanged, this, &GlassHomeModel::heroChanged);
    setAppState(QmlStates::objects().app);
    if (!m_app) rebuild();
}

GlassHomeModel::~GlassHomeModel() = default;

void GlassHomeModel::setAppState(AppState *app) {
    // Returns early only when already connected to this same state. A null state never has a
    // connection, so it always falls through and rebuilds.
    if (m_app == app && m_connection) return;
    QObject::disconnect(m_connection);
    m_app = app;
    if (app) m_connection = connect(app, &AppState::changed, this, &GlassHomeModel::rebuild);
    Q_EMIT appStateChanged();
    rebuild();
}

void GlassHomeModel::rebuild() {
    AppState *app = m_app.data();
    const CatalogPtr shown = app ? app->shown() : CatalogPtr();
    const ItemList recents = app ? app->recents() : ItemList();
    const FeaturedPick hero = resumeOrFeatured(recents, shown.get());
    // A new library view may hold the same item anew (another poster, rating or plot).
    if (hero.item != m_hero.item || hero.resume != m_hero.resume || shown != m_shown) {
        m_hero = hero;
        Q_EMIT heroChanged();
    }
    // Stored after the comparison, so the next rebuild compares against this library view.
    m_shown = shown;
    // Recomputed on every rebuild, whether or not the hero changed.
    const bool mark = m_hero.item && app && app->isFavorite(*m_hero.item);
    if (mark != m_favorite) {
        m_favorite = mark;
        Q_EMIT favoriteChanged();
    }
    const ItemList live = shown ? shown->live : ItemList();
    // The live strip shows at most stripLength pills but opens with the whole live list as its
    // queue. The continue strip gets an empty queue, so its item opens alone.
    m_live->set(firstItems(live, glass::stripLength), live);
    m_continue->set(firstItems(recents, glass::stripLength), ItemList());
}

QString GlassHomeModel::name() const {
    return m_hero.item ? m_hero.item->name : QString();
}

QString GlassHomeModel::facts() const {
    return m_hero.item ? kindAndRating(*m_hero.item) : QString();
}

QString GlassHomeModel::plot() const {
    return m_hero.item ? m_hero.item->plot.value_or(QString()).trimmed() : QString();
}

QUrl GlassHomeModel::poster() const {
    const MediaItemPtr &item = m_hero.item;
    // A live channel, or a poster that is absent or blank after trimming, gives an empty URL.
    if (!item || item->kind == MediaKind::live || !item->poster || item->poster->trimmed().isEmpty())
        return {};
    return netImageSource(*item->poster, item->hdr.value_or(Headers()));
}

void GlassHomeModel::play() const {
    if (m_hero.item) ItemRouter::instance().openItem(*m_hero.item);
}

void GlassHomeModel::toggleFavorite() {
    // Does nothing unless there is both a hero and a state.
    if (m_hero.item && m_app) m_app->toggleFavorite(*m_hero.item);
}

} // namespace kv
