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
    static const QUrl url(QStringLiteral("qrc:/qt/qml/Kestrovane/Playerscreen/PlayerScreen.qml"));
    return url;
}

PlayerRoutes::PlayerRoutes(PlayerHost *host, ItemRoutes *fallback) : m_host(host), m_fallback(fallback) {}

void PlayerRoutes::openPage(ItemPage page, const MediaItem &item, const ItemList &queue) {
    switch (page) {
    case ItemPage::player:
    case ItemPage::watchPage:
        play(PlayRequest{item.name, item.url.value_or(QString()), item, std::nullopt, false, item.hdr, queue,
                         false});
        return;
    case ItemPage::filmPage:
    case ItemPage::seriesPage:
        Pages::instance().requestQuickLook(item.key());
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
    auto *session = new PlayerSession(request, m_host);
    m_last = session;
    const QVariantMap properties{{QStringLiteral("session"), QVariant::fromValue<QObject *>(session)}};
    if (request.replace)
        Pages::instance().replace(playerPage(), session, properties);
    else
        Pages::instance().push(playerPage(), session, properties);
    session->begin();
}

void PlayerRoutes::message(const QString &text) {
    m_fallback->message(text);
}

AppRoutes::AppRoutes(AppState *app, SettingsState *settings) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        m_wake = std::make_unique<ScreenSaverWakeLock>(bus);
    else
        m_wake = std::make_unique<MemoryWakeLock>();
    m_lifecycle = std::make_unique<AppLifecycle>();
    m_host = std::make_unique<StatePlayerHost>(app, settings, m_wake.get(), m_lifecycle.get());
    m_routes = std::make_unique<PlayerRoutes>(m_host.get(), &ItemRouter::instance().defaultRoutes());
    ItemRouter::instance().setStates(app, settings);
    ItemRouter::instance().setRoutes(m_routes.get());
    // A normal quit ends an open player's journal session.
    m_quit = QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                              [] { Pages::instance().closeAll(); });
}

AppRoutes::~AppRoutes() {
    QObject::disconnect(m_quit);
    Pages::instance().closeAll();
    if (&ItemRouter::instance().routes() == m_routes.get()) ItemRouter::instance().setRoutes(nullptr);
}

void AppRoutes::watch(QQuickWindow *window) {
    if (window) m_lifecycle->watch(window);
}

} // namespace kv
