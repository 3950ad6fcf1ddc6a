#pragma once
// The player object: one libmpv core, driven from the interface thread and reporting through typed
// Qt signals.
//
// libmpv calls the wake-up callback on its own threads; the callback only posts a queued call to
// this object, which drains mpv's events on the interface thread and turns them into signals. The
// position is reported at most every `kPositionIntervalMs`, never once per frame.
//
// Release (`release()` or the destructor) is safe in every order and at any time, a pending open
// included: playback stops at once, no call reaches the handle afterwards, and the core itself is
// destroyed on a worker thread once the render context of a video controller (if any) has been
// freed, since the render context must go before its core.
#include "models/media.h"
#include "util/error.h"
#include "util/log.h"

#include <QElapsedTimer>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

struct mpv_handle;
class QTimer;

namespace kv {

// A refused request to the player (bad stream address or header, a property mpv refused).
class PlayerError : public AppError {
public:
    using AppError::AppError;
};

// What a new player object is created with.
struct PlayerOptions {
    // The lowest level of mpv's log lines reported through `logLine` ("warn", "error", ...).
    QString logLevel = QStringLiteral("warn");
    qint64 demuxerMaxBytes = 32 * 1024 * 1024;
    // mpv's audio output; empty leaves mpv's own choice ("null" in tests and benchmarks).
    QString audioOutput;

    // Full-screen player, watch page: warn, 16 MiB in TV mode, else 32 MiB.
    static PlayerOptions fullScreen(bool tv);
    // The mini player starting a channel: error, 16 MiB in TV mode, else 32 MiB.
    static PlayerOptions miniPlayer(bool tv);
    // A muted live preview: error, 4 MiB.
    static PlayerOptions preview();
};

// Where a stream address came from: provider and playlist streams may use network protocols
// only; files and data addresses are opened only for items the user picked from disk.
enum class StreamOrigin { network, userFile };

// One track of the playing stream, as mpv lists it.
struct PlayerTrack {
    int id = 0;
    QString type; // "video", "audio" or "sub"
    QString title;
    QString lang;
    QString codec;
    bool selected = false;
    bool isDefault = false;
    int width = 0;  // video only
    int height = 0; // video only
    qint64 bitrate = 0;
    bool operator==(const PlayerTrack &o) const = default;
};

namespace detail {
struct MpvCore;
}

class Player : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool buffering READ buffering NOTIFY bufferingChanged)
    Q_PROPERTY(double rate READ rate NOTIFY rateChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool completed READ completed NOTIFY completedChanged)

public:
    static constexpr int kPositionIntervalMs = 250;

    explicit Player(const PlayerOptions &options = {}, QObject *parent = nullptr);
    ~Player() override;

    // False when libmpv could not make or start a core here (every call then does nothing).
    bool isValid() const { return m_core != nullptr; }
    bool isReleased() const { return m_released; }
    const PlayerOptions &options() const { return m_options; }

    // Opens a stream and plays it (or stays paused when `play` is false). The headers go to mpv
    // as a list of fields; a header name or value holding a line break or any other control
    // character is refused, as is an address whose scheme the origin does not allow or that could
    // make the player listen or bind (see checkStreamAddress). Throws PlayerError for refused
    // input; failures while loading arrive through `errorOccurred`.
    void open(const QString &url, const Headers &headers = {}, std::optional<qint64> startMs = {},
              StreamOrigin origin = StreamOrigin::network, bool play = true);
    void play();
    void pause();
    void playOrPause();
    // Absolute seek in milliseconds (below zero goes to zero).
    void seek(qint64 ms);
    void setRate(double rate);
    // 0 to 100.
    void setVolume(double volume);
    // A track id, or "no" for none, "auto" for mpv's choice.
    void setAudioTrack(const QString &id);
    void setSubtitleTrack(const QString &id);
    // Adds subtitle text (SubRip, WebVTT, ASS, ...) as a new subtitle track with a title and a
    // language, and shows it. Throws PlayerError when the player cannot read it.
    void addSubtitleText(const QString &text, const QString &title, const QString &lang);
    void setVideoTrack(const QString &id);
    // Stops playback; the core stays ready for the next open.
    void stop();

    // Raw properties: written as text, read as text (empty when unavailable). setRawProperty
    // throws PlayerError when mpv refuses the write.
    void setRawProperty(const QString &name, const QString &value);
    // A list-valued option written as a list (each entry one element, never joined).
    void setRawPropertyList(const QString &name, const QStringList &values);
    QString rawProperty(const QString &name) const;
    // The property as a variant (maps, lists, numbers), invalid when unavailable.
    QVariant propertyValue(const QString &name) const;

    qint64 position() const { return m_positionMs; }
    qint64 duration() const { return m_durationMs; }
    bool playing() const { return m_playing; }
    bool buffering() const { return m_buffering; }
    double rate() const { return m_rate; }
    double volume() const { return m_volume; }
    bool completed() const { return m_completed; }
    QList<PlayerTrack> tracks() const { return m_tracks; }
    std::optional<PlayerTrack> videoTrack() const;
    QString lastError() const { return m_lastError; }

    // Stops everything and lets the core go; idempotent. Signals stop at once.
    void release();

    // For the video controller.
    std::shared_ptr<detail::MpvCore> core() const { return m_core; }

Q_SIGNALS:
    void playingChanged(bool playing);
    void bufferingChanged(bool buffering);
    void positionChanged(qint64 ms);
    void durationChanged(qint64 ms);
    void rateChanged(double rate);
    void volumeChanged(double volume);
    void tracksChanged(const QList<kv::PlayerTrack> &tracks);
    void videoTrackChanged(const std::optional<kv::PlayerTrack> &track);
    void completedChanged(bool completed);
    // The stream opened (its tracks and duration are known).
    void fileLoaded();
    // The first picture or sound after an open or a seek is out.
    void playbackStarted();
    // Loading or playing failed; the text names the cause as mpv and the network reported it.
    void errorOccurred(const QString &text);
    // One of mpv's log lines at or above the chosen level: level, prefix (module), text.
    void logLine(const QString &level, const QString &prefix, const QString &text);
    void released();

private:
    void drainEvents();
    void handlePropertyChange(const char *name, const QVariant &value);
    void flushPosition();
    void setPlaying(bool v);
    void setBuffering(bool v);
    void setCompleted(bool v);
    void updateBuffering();
    bool command(const QVariantList &args);
    void setOrThrow(const char *name, const QVariant &value);

    PlayerOptions m_options;
    std::shared_ptr<detail::MpvCore> m_core;
    mpv_handle *m_handle = nullptr; // owned by m_core; null after release
    bool m_released = false;

    qint64 m_positionMs = 0;
    qint64 m_reportedPositionMs = -1;
    QTimer *m_positionTimer = nullptr;
    qint64 m_durationMs = 0;
    bool m_playing = false;
    bool m_buffering = false;
    bool m_paused = false;
    bool m_loading = false;
    bool m_pausedForCache = false;
    bool m_seeking = false;
    bool m_loaded = false;
    bool m_completed = false;
    double m_rate = 1.0;
    double m_volume = 100.0;
    QList<PlayerTrack> m_tracks;
    QString m_lastError;
    QStringList m_recentErrors; // error log lines since the last open
    QString m_openedUrl;
    qint64 m_openedAt = 0;

    friend struct WakeupBridge;
};

} // namespace kv

Q_DECLARE_METATYPE(kv::PlayerTrack)
