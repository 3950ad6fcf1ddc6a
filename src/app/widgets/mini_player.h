#pragma once
// The mini player: the process-wide controller that holds at most one running player session and
// hands it over between the full-screen player and the floating window in the corner.
//
// A session (`MiniSession`) is the running libmpv player with its video controller, the item it
// plays and what the full-screen player needs to take it back (queue, episodes, title,
// catch-up). Whoever holds the session owns the player: `start` takes it (disposing the player of
// a session it replaces), `take` gives it away (expanding to full screen), `close` disposes it.
// While a session is held the screensaver's busy count carries one count for it and the wake lock
// one hold named "mini"; the full-screen player keeps its own hold, so closing the mini player
// never ends a page's hold.
//
// The window (Kestrovane.Widgets MiniPlayerOverlay) reads the session through this object: the
// controller to show, the title of the channel now playing, playing and buffering as the player
// reports them, the mute of the window; its buttons call the operations below. The position of a
// film or an episode is saved every 5 seconds while the window shows it and once more when it goes.
#include "models/media.h"
#include "player/player.h"
#include "player/video_controller.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace kv {

class WakeLock;

struct MiniSession {
    std::unique_ptr<Player> player;
    std::unique_ptr<VideoController> controller;
    MediaItem item;
    ItemList queue;    // the live channels to step through; empty for none
    ItemList episodes; // the playable episodes of the series; empty for none
    QString title;     // the title shown for `item`
    bool catchUp = false;
    // The position in `queue` of the channel now playing (-1 without a queue); the window's
    // channel buttons move it, and expanding reads it.
    int index = -1;

    // The channel now playing: the queue entry at `index`, else `item`.
    MediaItem now() const;
    // Stops the player and lets it and its controller go (idempotent; never blocks).
    void dispose();
};
using MiniSessionPtr = std::shared_ptr<MiniSession>;

class MiniPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool active READ active NOTIFY sessionChanged FINAL)
    // Changes whenever a session with another player is set: the window starts afresh then.
    Q_PROPERTY(int sessionId READ sessionId NOTIFY sessionChanged FINAL)
    Q_PROPERTY(kv::VideoController *controller READ controller NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY nowChanged FINAL)
    Q_PROPERTY(bool hasQueue READ hasQueue NOTIFY sessionChanged FINAL)
    Q_PROPERTY(bool playing READ playing NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool buffering READ buffering NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool muted READ muted NOTIFY stateChanged FINAL)

public:
    // How a film's position is saved (AppState::savePosition); how a session goes full screen (a
    // new full-screen player page adopting it).
    using Saver = std::function<void(const MediaItem &item, std::chrono::milliseconds position,
                                     std::chrono::milliseconds duration)>;
    using Expander = std::function<void(MiniSessionPtr session)>;

    static constexpr int kSaveIntervalMs = 5000;
    static inline const QString kWakeHolder = QStringLiteral("mini");

    static MiniPlayer &instance();
    static MiniPlayer *create(QQmlEngine *, QJSEngine *);

    // Set by start-up (and by tests); any of them may be null.
    void setWakeLock(WakeLock *lock);
    void setSaver(Saver saver);
    void setExpander(Expander expander);
    WakeLock *wakeLock() const;

    // Makes `s` the current session (see the header comment). The same session again changes
    // nothing but the wake lock and the notification.
    void start(MiniSessionPtr s);
    // Gives the current session away (none when there is none; then nothing changes).
    MiniSessionPtr take();
    // Takes the session and disposes its player; the mini player's wake-lock hold ends.
    Q_INVOKABLE void close();
    // Opens the full-screen player on the running player (nothing without a session or a way to
    // open pages). The volume goes back to 100.
    Q_INVOKABLE void expand();

    const MiniSessionPtr &session() const { return m_session; }
    bool active() const { return bool(m_session); }
    int sessionId() const { return m_sessionId; }
    VideoController *controller() const;
    QString title() const;
    bool hasQueue() const { return m_session && !m_session->queue.isEmpty(); }
    bool playing() const { return m_playing; }
    bool buffering() const { return m_buffering; }
    bool muted() const { return m_muted; }

    // The window's buttons.
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void toggleMute();
    // Moves to the neighbouring channel of the queue (wrapping at either end) on the same player.
    Q_INVOKABLE void step(int delta);
    // A film or an episode: its position now (live channels and catch-up save nothing).
    void savePosition();

Q_SIGNALS:
    void sessionChanged();
    void nowChanged();
    void stateChanged();

private:
    explicit MiniPlayer(QObject *parent = nullptr);
    // The window comes and goes with the session's player.
    void attach();
    void detach();

    MiniSessionPtr m_session;
    int m_sessionId = 0;
    const Player *m_attached = nullptr;
    QList<QMetaObject::Connection> m_subs;
    QTimer m_saveTimer;
    bool m_playing = true;
    bool m_buffering = true;
    bool m_muted = false;
    QPointer<WakeLock> m_wake;
    Saver m_saver;
    Expander m_expander;
};

} // namespace kv
