#pragma once
// What the full-screen player session needs from the rest of the application, behind one small
// interface: the settings it reads and writes, the personal data it records, the channel facts it
// asks, the wake lock, the lifecycle and the screensaver's busy count, and a factory for the
// player object. StatePlayerHost is the application's own, over AppState and SettingsState; tests
// give their own.
#include "metadata/subtitle_client.h"
#include "models/guide.h"
#include "models/media.h"
#include "models/tmdb_models.h"
#include "playback/intro_memory.h"
#include "playback/play_choices.h"
#include "playback/shaders.h"
#include "player/engine_settings.h"
#include "player/player.h"
#include "sources/xtream_parse.h"
#include "util/json.h"

#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <utility>

namespace kv {

class AppState;
class SettingsState;
class WakeLock;

// The settings a session reads, taken when it needs them.
struct PlayerPrefs {
    int bufferSecs = 10;
    bool fastStart = true;
    QString audioLang;
    QString subLang;
    bool subsOn = false;
    QString userAgent;
    QString decoder = QStringLiteral("auto");
    double speed = 1.0;
    bool pauseOnLeave = true;
    int controlsHideSecs = 4;
    int seekSecs = 10;
    int skipSecs = 85;
    QString aspect = QStringLiteral("auto");
    QList<std::pair<QString, QString>> shaders; // id, source text
    SubtitleStyle subtitles;
    bool tv = false;
    bool autoplayNext = true; // the next episode is offered at the end
    bool creditsNext = true;  // ... and already when the credits begin
    bool autoResume = true;   // a film or episode switched to resumes at its saved position
};

// The settings with one play's choices in place of the matching ones (audio language, subtitle
// language, subtitles on, speed); what the play leaves open stays as in the settings.
PlayerPrefs withChoices(PlayerPrefs prefs, const PlayChoices &choices);

class PlayerHost {
public:
    virtual ~PlayerHost() = default;

    virtual PlayerPrefs prefs() const = 0;
    virtual void setSetting(const QString &key, const Json &value, bool notify) = 0;
    // Calls `onChange` (on `context`'s thread, while `context` lives) after any setting changed,
    // so that a running session can take up what applies while it plays. None by default.
    virtual QMetaObject::Connection watchPrefs(QObject *context, std::function<void()> onChange) {
        Q_UNUSED(context);
        Q_UNUSED(onChange);
        return {};
    }

    virtual ItemList alternatesFor(const MediaItem &item) = 0;
    virtual void savePosition(const MediaItem &item, std::chrono::milliseconds position,
                              std::chrono::milliseconds duration, bool notify) = 0;
    virtual void markWatched(const MediaItemPtr &item) = 0;
    virtual QCoro::Task<QList<EpgEntry>> epg(MediaItem item) = 0;
    virtual bool isFavorite(const MediaItem &item) = 0;
    virtual void toggleFavorite(const MediaItem &item) = 0;
    virtual bool isDead(const MediaItem &item) = 0;
    // The intro learned for a series (by the item key of its first episode), and learning one.
    virtual std::optional<IntroWindow> introWindow(const QString &seriesKey) {
        Q_UNUSED(seriesKey);
        return std::nullopt;
    }
    virtual void rememberIntro(const QString &seriesKey, const IntroWindow &window) {
        Q_UNUSED(seriesKey);
        Q_UNUSED(window);
    }

    // --- The watch page (none by default) ---
    // The saved position of a film or episode, if any.
    virtual std::optional<std::chrono::milliseconds> resumeFor(const MediaItem &item) {
        Q_UNUSED(item);
        return std::nullopt;
    }
    // An item of the library the user sees, by its key (null when there is none).
    virtual MediaItemPtr itemByKey(const QString &key) {
        Q_UNUSED(key);
        return nullptr;
    }
    // The film data and provider details of a title, merged; none when nothing was found.
    virtual QCoro::Task<std::optional<TmdbInfo>> details(MediaItem item) {
        Q_UNUSED(item);
        co_return std::nullopt;
    }

    // Null when there is none (the session then goes without).
    virtual WakeLock *wakeLock() = 0;
    // The application's lifecycle: an AppLifecycle (platform/app_lifecycle.h), given as a plain
    // object because the core's watch rules have a lifecycle type of that name too.
    virtual QObject *lifecycle() = 0;
    // One count for each open player page.
    virtual void setBusy(bool busy) = 0;

    virtual std::unique_ptr<Player> makePlayer(const PlayerOptions &options) = 0;

    // --- The option sheets, catch-up and the subtitle search (none by default) ---
    // Every shader in the user's order, and the ids of those switched on.
    virtual QList<ShaderDef> shaders() const { return {}; }
    virtual QStringList enabledShaders() const { return {}; }
    // Saves the ids switched on (and tells everyone who watches the settings).
    virtual void setEnabledShaders(const QStringList &ids) { Q_UNUSED(ids); }
    virtual bool use24h() const { return false; }
    // Loads the guide once (returns at once when it is loaded or cannot be).
    virtual QCoro::Task<> loadGuide() { co_return; }
    virtual ProgrammeList programmesFor(const MediaItem &channel) const {
        Q_UNUSED(channel);
        return {};
    }
    virtual bool canCatchUp(const MediaItem &channel) const {
        Q_UNUSED(channel);
        return false;
    }
    // Replaces the player with one that replays the programme (or says the channel has none).
    virtual void openCatchUp(const MediaItem &channel, const Programme &programme) {
        Q_UNUSED(channel);
        Q_UNUSED(programme);
    }
    // The user's OpenSubtitles key, name and password, and the service's address.
    struct SubtitleAccount {
        QString key, user, pass;
        QString base = SubtitleSearch::defaultBase;
    };
    virtual SubtitleAccount subtitleAccount() const { return {}; }
};

class StatePlayerHost final : public PlayerHost {
public:
    StatePlayerHost(AppState *app, SettingsState *settings, WakeLock *wakeLock, QObject *lifecycle);

    PlayerPrefs prefs() const override;
    void setSetting(const QString &key, const Json &value, bool notify) override;
    QMetaObject::Connection watchPrefs(QObject *context, std::function<void()> onChange) override;
    ItemList alternatesFor(const MediaItem &item) override;
    void savePosition(const MediaItem &item, std::chrono::milliseconds position,
                      std::chrono::milliseconds duration, bool notify) override;
    void markWatched(const MediaItemPtr &item) override;
    QCoro::Task<QList<EpgEntry>> epg(MediaItem item) override;
    bool isFavorite(const MediaItem &item) override;
    void toggleFavorite(const MediaItem &item) override;
    bool isDead(const MediaItem &item) override;
    std::optional<std::chrono::milliseconds> resumeFor(const MediaItem &item) override;
    MediaItemPtr itemByKey(const QString &key) override;
    QCoro::Task<std::optional<TmdbInfo>> details(MediaItem item) override;
    std::optional<IntroWindow> introWindow(const QString &seriesKey) override;
    void rememberIntro(const QString &seriesKey, const IntroWindow &window) override;
    WakeLock *wakeLock() override { return m_wake; }
    QObject *lifecycle() override { return m_lifecycle; }
    void setBusy(bool busy) override;
    std::unique_ptr<Player> makePlayer(const PlayerOptions &options) override;
    QList<ShaderDef> shaders() const override;
    QStringList enabledShaders() const override;
    void setEnabledShaders(const QStringList &ids) override;
    bool use24h() const override;
    QCoro::Task<> loadGuide() override;
    ProgrammeList programmesFor(const MediaItem &channel) const override;
    bool canCatchUp(const MediaItem &channel) const override;
    void openCatchUp(const MediaItem &channel, const Programme &programme) override;
    SubtitleAccount subtitleAccount() const override;

private:
    AppState *m_app;
    SettingsState *m_settings;
    WakeLock *m_wake;
    QObject *m_lifecycle;
};

} // namespace kv
