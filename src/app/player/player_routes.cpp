/*
 * Turns item routing into player pages. play and resume build a PlayerSession over the shared
 * host, push it onto the page stack with the session itself as the page's `session` property, and
 * only then call begin(). Film and series pages, channel pages and messages go on to the fallback
 * routes. AppRoutes builds the wake lock, the lifecycle, the host and the routes in that order,
 * because each later object takes pointers to the earlier ones. It installs the routes in the item
 * router and wires the mini player to save positions and to expand back into a full page; its
 * destructor undoes that wiring before the members are destroyed.
 */
#include "player_routes.h"

#include "page_stack.h"
#include "platform/app_lifecycle.h"
#include "platform/wake_lock.h"
#include "player_session.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QQuickWindow>

namespace kv {

const QUrl &PlayerRoutes::playerPage() {
    // A function-local static, so the URL is built once on first use and the same reference is
    // returned every time.
    static const QUrl url(QStringLiteral("qrc:/qt/qml/Kestrovane/Playerscreen/PlayerScreen.qml"));
    return url;
}

PlayerRoutes::PlayerRoutes(PlayerHost *host, ItemRoutes *fallback) : m_host(host), m_fallback(fallback) {}

void PlayerRoutes::openPage(ItemPage page, const MediaItem &item, const ItemList &queue) {
    switch (page) {
    case ItemPage::player:
    case ItemPage::watchPage: {
        // A missing URL becomes an empty string, and the headers come from the item. The
        // watch-page flag is set on the next line from the kind of page asked for.
        PlayRequest request{item.name, item.url.value_or(QString()), item, std::nullopt, false, item.hdr, queue,
                            false};
        request.watchPage = page == ItemPage::watchPage;
        play(request);
        return;
    }
    case ItemPage::filmPage:
    case ItemPage::seriesPage:
        m_fallback->openPage(page, item, queue);
        return;
    }
}

PlayerSession *PlayerRoutes::lastSession() const {
    return qobject_cast<PlayerSession *>(m_last.data());
}

void PlayerRoutes::openChannelPage(const MediaItem &channel) {
    m_fallback->openChannelPage(channel);
}

void PlayerRoutes::play(const PlayRequest &request) {
    // Catch-up requests never go to the watch page. Without an installed opener, watch-page
    // requests fall through and play full screen.
    if (request.watchPage && !request.catchUp && m_watch) {
        m_watch(request);
        return;
    }
    auto *session = new PlayerSession(request, m_host);
    // m_last is a QPointer, so lastSession() returns null once this session is destroyed.
    m_last = session;
    const QVariantMap properties{{QStringLiteral("session"), QVariant::fromValue<QObject *>(session)}};
    // replace takes the current page's place on the stack; push stacks the player on top of it.
    if (request.replace)
        Pages::instance().replace(playerPage(), session, properties);
    else
        Pages::instance().push(playerPage(), session, properties);
    // begin() runs only after the page holds the session.
    session->begin();
}

void PlayerRoutes::resume(MiniSessionPtr session) {
    // A mini session without a player has nothing to carry on, so it is ignored.
    if (!session || !session->player) return;
    const MediaItem now = session->now();
    PlayRequest request;
    // While the mini player still shows the item it started with, the session's own title is kept.
    // Once it moved on to another item, that item's name is used instead.
    request.title = now.name == session->item.name ? session->title : now.name;
    request.url = now.url.value_or(QString());
    request.item = now;
    request.catchUp = session->catchUp;
    request.headers = now.hdr;
    request.queue = session->queue;
    request.episodes = session->episodes;
    auto *page = new PlayerSession(request, m_host);
    // Adopting must happen before begin(), because adopt() ignores sessions that have already
    // begun.
    page->adopt(std::move(session));
    m_last = page;
    Pages::instance().push(playerPage(), page,
                           {{QStringLiteral("session"), QVariant::fromValue<QObject *>(page)}});
    page->begin();
}

void PlayerRoutes::message(const QString &text) {
    m_fallback->message(text);
}

AppRoutes::AppRoutes(AppState *app, SettingsState *settings) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The screensaver wake lock needs a connected session bus; otherwise a MemoryWakeLock is used.
    if (bus.isConnected())
        m_wake = std::make_unique<ScreenSaverWakeLock>(bus);
    else
        m_wake = std::make_unique<MemoryWakeLock>();
    m_lifecycle = std::make_unique<AppLifecycle>();
    m_host = std::make_unique<StatePlayerHost>(app, settings, m_wake.get(), m_lifecycle.get());
    m_routes = std::make_unique<PlayerRoutes>(m_host.get(), &ItemRouter::instance().defaultRoutes());
    ItemRouter::instance().setStates(app, settings);
    ItemRouter::instance().setRoutes(m_routes.get());
    MiniPlayer &mini = MiniPlayer::instance();
    mini.setWakeLock(m_wake.get());
    StatePlayerHost *host = m_host.get();
    // The mini player saves positions through the host with notify false.
    mini.setSaver([host](const MediaItem &item, std::chrono::milliseconds position,
                         std::chrono::milliseconds duration) { host->savePosition(item, position, duration, false); });
    PlayerRoutes *routes = m_routes.get();
    mini.setExpander([routes](MiniSessionPtr s) { routes->resume(std::move(s)); });
    // A normal quit ends an open player's journal session.
    m_quit = QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                              [] {
                                  Pages::instance().closeAll();
                                  MiniPlayer::instance().close();
                              });
}

AppRoutes::~AppRoutes() {
    // Disconnecting first keeps the quit handler from running against a torn-down router.
    QObject::disconnect(m_quit);
    Pages::instance().closeAll();
    MiniPlayer &mini = MiniPlayer::instance();
    mini.close();
    mini.setExpander(nullptr);
    mini.setSaver(nullptr);
    mini.setWakeLock(nullptr);
    // The router is cleared only while it still points at these routes, so routes installed by
    // someone else stay in place.
    if (&ItemRouter::instance().routes() == m_routes.get()) ItemRouter::instance().setRoutes(nullptr);
}

void AppRoutes::watch(QQuickWindow *window) {
    // A null window is ignored.
    if (window) m_lifecycle->watch(window);
}

} // namespace kv
