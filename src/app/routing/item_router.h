#pragma once
// The one way the sheets and tiles leave for another page or the player. ItemRoutes is the
// narrow interface (open an item, open a channel's page, play an item, replay a past programme);
// ItemRouter, the QML singleton, asks the navigation guard, works out what the route needs from
// the application state and the settings, and hands a finished request to the routes installed.
// The default routes announce each request (the pages and the full-screen player pick them up as
// they arrive); a catch-up request without an address ends in its message.
#include "models/guide.h"
#include "models/media.h"
#include "playback/play_choices.h"
#include "playback/watch_episode.h"

#include <QJSEngine>
#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <optional>

namespace kv {

class AppState;
class SettingsState;

// What the full-screen player is asked to play.
struct PlayRequest {
    QString title;
    QString url;
    MediaItem item;
    std::optional<std::chrono::milliseconds> at; // none: from the beginning
    bool catchUp = false;
    std::optional<Headers> headers;
    ItemList queue;       // zapping list; empty for none
    bool replace = false; // replaces the current page
    ItemList episodes = {}; // the playable episodes of the series in playing order; empty for none
    PlayChoices choices = {}; // audio, subtitles and speed for this play only; none: as in the settings
    // The watch page: the series of an episode and the episodes with their records (the full-screen
    // player takes their items as `episodes`); whether the request opens the watch page.
    std::optional<MediaItem> series = std::nullopt;
    QList<WatchEpisode> watchEpisodes = {};
    bool watchPage = false;
};

// Where a routed item goes.
enum class ItemPage { seriesPage, filmPage, player, watchPage };

class ItemRoutes {
public:
    virtual ~ItemRoutes() = default;
    virtual void openPage(ItemPage page, const MediaItem &item, const ItemList &queue) = 0;
    virtual void openChannelPage(const MediaItem &channel) = 0;
    virtual void play(const PlayRequest &request) = 0;
    // A short message in the nearest message area.
    virtual void message(const QString &text) = 0;
};

// The pure part of openItem: where an item goes, and the live channels of the queue it takes
// (none when fewer than two remain; a queue of channels only is the very same list, shared).
ItemPage pageFor(const MediaItem &item, bool watchPageSetting, bool tvMode);
ItemList liveQueue(const ItemList &queue);
// The film-kind item a catch-up replay plays.
MediaItem catchUpItem(const MediaItem &channel, const Programme &programme, const QString &url = {});

class ItemRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool tvMode READ tvMode WRITE setTvMode NOTIFY tvModeChanged FINAL)

public:
    // Not default-constructible, so that QML takes the process-wide router from create().
    explicit ItemRouter(QObject *parent);
    ~ItemRouter() override;

    // The process-wide router (the QML singleton hands out this one).
    static ItemRouter &instance();
    static ItemRouter *create(QQmlEngine *, QJSEngine *);

    // Routes go to these from now on; null puts the default ones back. The caller keeps ownership.
    void setRoutes(ItemRoutes *routes);
    ItemRoutes &routes() const;
    // The routes in use before any were installed (they announce every request).
    ItemRoutes &defaultRoutes() const { return *m_default; }
    void setStates(AppState *app, SettingsState *settings);

    bool tvMode() const { return m_tv; }
    void setTvMode(bool tv);

    // openItem: series to the series page, film to the film page, live to the player or the
    // watch page with the live channels of the queue; nothing when the guard refuses.
    void openItem(const MediaItem &item, const ItemList &queue = {});
    void openChannelPage(const MediaItem &channel);
    // Plays a film or an episode from a position (none: from the beginning); nothing when the
    // guard refuses (askGuard false: the caller asked it already). `episodes`: the playable
    // episodes of the series in playing order, for the skip memory and the next episode; `choices`:
    // what this play uses in place of the settings.
    void play(const MediaItem &item, std::optional<std::chrono::milliseconds> at, bool askGuard = true,
              const ItemList &episodes = {}, const PlayChoices &choices = {});
    // Plays a prepared request (a series' episode with the series and its episode records): on the
    // watch page when the setting asks for it and TV mode is off, else full screen, where the
    // episodes' items become the player's list; nothing when the guard refuses.
    void play(PlayRequest request, bool askGuard = true);
    // Replays a past programme from the channel's catch-up address.
    void openCatchUp(const MediaItem &channel, const Programme &programme, bool replace = false);

    // For QML: items by their key in the library the user sees.
    Q_INVOKABLE void openItemKey(const QString &key, const QStringList &queueKeys = {});
    Q_INVOKABLE void openChannelPageKey(const QString &key);

Q_SIGNALS:
    void tvModeChanged();
    // Every request the default routes take, as a map ("route", "title", "key", ...).
    void requested(const QVariantMap &request);
    void messageShown(const QString &text);

private:
    class DefaultRoutes;
    MediaItemPtr byKey(const QString &key) const;

    AppState *m_app = nullptr;
    SettingsState *m_settings = nullptr;
    ItemRoutes *m_routes = nullptr;
    std::unique_ptr<ItemRoutes> m_default;
    bool m_tv = false;
};

} // namespace kv
