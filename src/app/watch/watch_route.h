#pragma once
// The watch page's route: installed into the player routes at start-up, it opens the watch page
// for what routing sends there (a channel with the channels to step through, a film or an episode
// with its series) and takes itself out again when it goes.
#include "item_router.h"

#include <QPointer>

namespace kv {

class AppState;
class PlayerRoutes;
class SettingsState;
class WatchSession;

class WatchRoute {
public:
    WatchRoute(AppState *app, SettingsState *settings, PlayerRoutes *routes);
    ~WatchRoute();

    // Pushes the watch page for the request and starts it; gives its session.
    WatchSession *open(const PlayRequest &request);
    // The session of the last page opened (tests, pictures).
    WatchSession *lastSession() const;

private:
    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    PlayerRoutes *m_routes;
    QPointer<WatchSession> m_last;
};

} // namespace kv
