#pragma once
// The application's routes: a channel, film or episode to play opens the full-screen player page
// on the navigation stack (catch-up from inside the player takes the current page's place), or
// the watch page when routing asked for it and a watch opener is installed; a film or a series
// goes on to the fallback routes, whose announcement the film and series routes take.
// Installed into the item router at start-up.
#include "item_router.h"
#include "mini_player.h"
#include "player_host.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QQuickWindow;

namespace kv {

class AppLifecycle;
class PlayerSession;
class WakeLock;

class PlayerRoutes final : public ItemRoutes {
public:
    // The page that shows a player session.
    static const QUrl &playerPage();

    // `host` stays owned by the caller; `fallback` takes what these routes do not handle yet.
    PlayerRoutes(PlayerHost *host, ItemRoutes *fallback);

    void openPage(ItemPage page, const MediaItem &item, const ItemList &queue) override;
    void openChannelPage(const MediaItem &channel) override;
    void play(const PlayRequest &request) override;
    void message(const QString &text) override;
    // Opens the full-screen player on a mini player session: the running player goes on, nothing
    // is reopened.
    void resume(MiniSessionPtr session);

    // The session of the last page opened (tests, pictures).
    PlayerSession *lastSession() const;

    // Opens the watch page for a request (a channel with its queue, a film or an episode); set by
    // the watch page's route. Without it the watch page's requests play full screen.
    using WatchOpener = std::function<void(const PlayRequest &request)>;
    void setWatchOpener(WatchOpener opener) { m_watch = std::move(opener); }
    PlayerHost *host() const { return m_host; }

private:
    PlayerHost *m_host;
    ItemRoutes *m_fallback;
    QPointer<QObject> m_last;
    WatchOpener m_watch;
};

// What start-up installs: the host over the state objects, the wake lock, the lifecycle of the
// window and the routes; the pages close when the application quits.
class AppRoutes {
public:
    AppRoutes(AppState *app, SettingsState *settings);
    ~AppRoutes();
    // Follows the window's lifecycle from now on.
    void watch(QQuickWindow *window);
    PlayerRoutes &routes() { return *m_routes; }
    AppLifecycle &lifecycle() { return *m_lifecycle; }

private:
    std::unique_ptr<WakeLock> m_wake;
    std::unique_ptr<AppLifecycle> m_lifecycle;
    std::unique_ptr<StatePlayerHost> m_host;
    std::unique_ptr<PlayerRoutes> m_routes;
    QMetaObject::Connection m_quit;
};

} // namespace kv
