/*
 * Routes an item to a page or to the player. openItem and both play overloads first ask NavGuard,
 * then read TV mode and the watch-page setting from the states given to setStates, or from the QML
 * state objects when none were given. They then hand a finished request to the installed
 * ItemRoutes. When none is installed, the built-in DefaultRoutes turn each request into a
 * requested() map. pageFor, liveQueue and catchUpItem are the pure steps of that path, and the
 * key-based methods resolve keys through the application state before taking the same path.
 */
#include "item_router.h"

#include "l10n/l10n.h"
#include "nav_guard.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "state/settings_state.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <algorithm>

namespace kv {

// Series and films go to their own page whatever the flags say. Only a live item reaches the last
// line, which sends it to the full-screen player when the setting is off or TV mode is on.
// Example: live with setting true and tv false gives watchPage; live with setting true and tv true
// gives player.
ItemPage pageFor(const MediaItem &item, bool watchPageSetting, bool tvMode) {
    switch (item.kind) {
    case MediaKind::series:
        return ItemPage::seriesPage;
    case MediaKind::movie:
        return ItemPage::filmPage;
    case MediaKind::live:
        break;
    }
    return !watchPageSetting || tvMode ? ItemPage::player : ItemPage::watchPage;
}

ItemList liveQueue(const ItemList &queue) {
    // A list of channels only (the live tab, a category of it, the whole live list) is handed on
    // as it is: the player shares it instead of holding a copy of what may be a million entries.
    const auto firstOther = std::find_if(queue.begin(), queue.end(), [](const MediaItemPtr &i) {
        return !i || i->kind != MediaKind::live;
    });
    // The queue holds channels only: an empty or one-channel queue gives an empty list, since a
    // single channel has nothing to zap to; otherwise the very same list is returned.
    if (firstOther == queue.end()) return queue.size() < 2 ? ItemList() : queue;
    ItemList::Vector out(queue.begin(), firstOther);
    // From firstOther on, null and non-live entries are dropped and the channels keep their order.
    for (auto it = firstOther; it != queue.end(); ++it)
        if (*it && (*it)->kind == MediaKind::live) out.push_back(*it);
    // Example: [channel, film, channel] keeps two channels; [film, channel] leaves one, which
    // gives an empty list.
    if (out.size() < 2) return ItemList();
    return ItemList(std::move(out));
}

MediaItem catchUpItem(const MediaItem &channel, const Programme &programme, const QString &url) {
    MediaItem out;
    out.kind = MediaKind::movie;
    // The id joins the channel id with the programme's start value, so two programmes of one
    // channel get different ids and the same programme always gets the same one.
    out.id = QStringLiteral("catchup_") + channel.id + u'_' + QString::number(programme.start);
    out.name = channel.name + QStringLiteral(": ") + programme.title;
    // An empty url leaves the item's url as it is by default.
    if (!url.isEmpty()) out.url = url;
    out.hdr = channel.hdr;
    return out;
}

namespace {

// These strings are the "route" values of the requested() map.
QString pageName(ItemPage page) {
    switch (page) {
    case ItemPage::seriesPage:
        return QStringLiteral("series");
    case ItemPage::filmPage:
        return QStringLiteral("film");
    case ItemPage::player:
        return QStringLiteral("player");
    case ItemPage::watchPage:
        return QStringLiteral("watch");
    }
    // Reached only for a value outside the enum; gives an empty name.
    return {};
}

} // namespace

// Announces every request; the pages and the player take them from the signal once they exist.
class ItemRouter::DefaultRoutes final : public ItemRoutes {
public:
    explicit DefaultRoutes(ItemRouter *router) : m_router(router) {}
    void openPage(ItemPage page, const MediaItem &item, const ItemList &queue) override {
        // A live item sent to the player becomes a request with no start position, no catch-up, no
        // page replacement and the zapping queue, announced through play() so the map carries the
        // player's keys.
        if (page == ItemPage::player) {
            PlayRequest r{item.name, item.url.value_or(QString()), item, std::nullopt, false, item.hdr, queue,
                          false};
            play(r);
            return;
        }
        // Only the queue's size goes into the map, not its items.
        Q_EMIT m_router->requested({{QStringLiteral("route"), pageName(page)},
                                    {QStringLiteral("key"), item.key()},
                                    {QStringLiteral("title"), item.name},
                                    {QStringLiteral("queue"), int(queue.size())}});
    }
    void openChannelPage(const MediaItem &channel) override {
        Q_EMIT m_router->requested({{QStringLiteral("route"), QStringLiteral("channel")},
                                    {QStringLiteral("key"), channel.key()},
                                    {QStringLiteral("title"), channel.name}});
    }
    void play(const PlayRequest &r) override {
        Q_EMIT m_router->requested(
            {{QStringLiteral("route"), QStringLiteral("player")},
             {QStringLiteral("key"), r.item.key()},
             {QStringLiteral("title"), r.title},
             {QStringLiteral("url"), r.url},
             {QStringLiteral("at"), r.at ? QVariant(qint64(r.at->count())) : QVariant()},
             {QStringLiteral("catchUp"), r.catchUp},
             {QStringLiteral("queue"), int(r.queue.size())},
             {QStringLiteral("replace"), r.replace}});
    }
    void message(const QString &text) override { Q_EMIT m_router->messageShown(text); }

private:
    ItemRouter *m_router;
};

// The default routes keep a raw pointer back to this router, and the router owns them through
// m_default, so they never outlive it.
ItemRouter::ItemRouter(QObject *parent) : QObject(parent), m_default(std::make_unique<DefaultRoutes>(this)) {}

ItemRouter::~ItemRouter() = default;

ItemRouter &ItemRouter::instance() {
    // Allocated once and never deleted, with no parent, so it lives for the whole process.
    static ItemRouter *router = new ItemRouter(nullptr);
    return *router;
}

ItemRouter *ItemRouter::create(QQmlEngine *, QJSEngine *) {
    ItemRouter *r = &instance();
    // C++ ownership keeps the QML engine from deleting the process-wide router.
    QJSEngine::setObjectOwnership(r, QJSEngine::CppOwnership);
    return r;
}

void ItemRouter::setRoutes(ItemRoutes *routes) {
    // Not owned; null makes routes() fall back to the defaults.
    m_routes = routes;
}

ItemRoutes &ItemRouter::routes() const {
    return m_routes ? *m_routes : *m_default;
}

void ItemRouter::setStates(AppState *app, SettingsState *settings) {
    m_app = app;
    m_settings = settings;
}

void ItemRouter::setTvMode(bool tv) {
    // tvModeChanged is emitted only on a real change.
    if (m_tv == tv) return;
    m_tv = tv;
    Q_EMIT tvModeChanged();
}

void ItemRouter::openItem(const MediaItem &item, const ItemList &queue) {
    if (!NavGuard::allow()) return;
    // With neither injected nor QML settings, the watch-page setting reads as false and TV mode is
    // m_tv alone.
    SettingsState *settings = m_settings ? m_settings : QmlStates::objects().settings;
    const bool tv = m_tv || (settings && settings->isTv());
    const ItemPage page = pageFor(item, settings ? settings->watchPage() : false, tv);
    // Only live items carry a queue, cut down to its channels; series and films get an empty one.
    routes().openPage(page, item, item.kind == MediaKind::live ? liveQueue(queue) : ItemList());
}

void ItemRouter::openChannelPage(const MediaItem &channel) {
    routes().openChannelPage(channel);
}

void ItemRouter::play(const MediaItem &item, std::optional<std::chrono::milliseconds> at, bool askGuard,
                      const ItemList &episodes, const PlayChoices &choices) {
    // The item's own name, url and headers fill the request; catchUp, queue and replace stay off
    // and empty.
    play(PlayRequest{item.name, item.url.value_or(QString()), item, at, false, item.hdr, {}, false, episodes,
                     choices},
         askGuard);
}

void ItemRouter::play(PlayRequest request, bool askGuard) {
    // askGuard false skips the check, so a caller that has just asked the guard is not refused by
    // its own call inside the 700 ms window.
    if (askGuard && !NavGuard::allow()) return;
    SettingsState *settings = m_settings ? m_settings : QmlStates::objects().settings;
    const bool tv = m_tv || (settings && settings->isTv());
    // Set here whatever the caller passed: the watch page only opens when the setting is on, and
    // never for catch-up or in TV mode.
    request.watchPage = !request.catchUp && settings && settings->watchPage() && !tv;
    // Watch episodes with no episode list supply it: their non-null items, in the same order.
    if (request.episodes.isEmpty() && !request.watchEpisodes.isEmpty()) {
        ItemList::Vector items;
        for (const WatchEpisode &e : std::as_const(request.watchEpisodes))
            if (e.item) items.push_back(e.item);
        request.episodes = ItemList(std::move(items));
    }
    routes().play(request);
}

void ItemRouter::openCatchUp(const MediaItem &channel, const Programme &programme, bool replace) {
    if (!NavGuard::allow()) return;
    AppState *app = m_app ? m_app : QmlStates::objects().app;
    // No reachable application state counts the same as a channel without catch-up.
    const std::optional<QString> url = app ? app->catchUpUrl(channel, programme) : std::nullopt;
    if (!url) {
        routes().message(kv::tr(QStringLiteral("This channel has no catch-up.")));
        return;
    }
    const MediaItem item = catchUpItem(channel, programme, *url);
    // Goes straight to the routes rather than through play(), so watchPage stays false and catchUp
    // is true; replace is passed through from the caller.
    routes().play(PlayRequest{programme.title, *url, item, std::nullopt, true, channel.hdr, {}, replace});
}

MediaItemPtr ItemRouter::byKey(const QString &key) const {
    AppState *app = m_app ? m_app : QmlStates::objects().app;
    return app ? app->_byKey(key) : nullptr;
}

void ItemRouter::openItemKey(const QString &key, const QStringList &queueKeys) {
    const MediaItemPtr item = byKey(key);
    // An unknown main key opens nothing; unknown queue keys are skipped and the rest keep their
    // order.
    if (!item) return;
    ItemList::Vector queue;
    for (const QString &k : queueKeys)
        if (MediaItemPtr q = byKey(k)) queue.push_back(q);
    // openItem asks the guard, so a key-based open is debounced like any other.
    openItem(*item, ItemList(std::move(queue)));
}

void ItemRouter::openChannelPageKey(const QString &key) {
    if (const MediaItemPtr item = byKey(key)) openChannelPage(*item);
}

} // namespace kv
