/*
 * Opens the watch page for what the player routes send there. The constructor installs open() as
 * the routes' watch opener and the destructor clears it, so no opener outlives the route. Each
 * open() makes a WatchSession on the routes' host and a WatchPanes parented to that session, so
 * the panes go when the session goes. It then pushes the page with both as properties, gives the
 * session a window and begins it.
 */
#include "watch_route.h"

#include "page_stack.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "player_routes.h"
#include "watch_panes.h"
#include "watch_session.h"

#include <QGuiApplication>
#include <QQuickWindow>

namespace kv {

namespace {

// The window the pages draw in: the focused one, else the first one shown.
QQuickWindow *pageWindow() {
    if (auto *w = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow())) return w;
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (auto *q = qobject_cast<QQuickWindow *>(w); q && q->isVisible()) return q;
    // No visible Quick window: the session gets null.
    return nullptr;
}

} // namespace

WatchRoute::WatchRoute(AppState *app, SettingsState *settings, PlayerRoutes *routes)
    : m_app(app), m_settings(settings), m_routes(routes) {
    if (m_routes) m_routes->setWatchOpener([this](const PlayRequest &request) { open(request); });
}

WatchRoute::~WatchRoute() {
    if (m_routes) m_routes->setWatchOpener(nullptr);
}

WatchSession *WatchRoute::open(const PlayRequest &request) {
    // Without routes there is no host to play on, so nothing opens.
    if (!m_routes) return nullptr;
    auto *session = new WatchSession(request, m_routes->host());
    auto *panes = new WatchPanes(m_app, m_settings, session, session);
    m_last = session;
    Pages::instance().push(WatchSession::page(), session,
                           {{QStringLiteral("session"), QVariant::fromValue<QObject *>(session)},
                            {QStringLiteral("panes"), QVariant::fromValue<QObject *>(panes)}});
    // The window is set before begin(); going full screen later waits on this window's frames.
    session->setWindow(pageWindow());
    session->begin();
    return session;
}

WatchSession *WatchRoute::lastSession() const {
    return m_last.data();
}

} // namespace kv
