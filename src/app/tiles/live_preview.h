#pragma once
// The state of one muted live preview: a small player of its own that opens the channel only after
// the view has wanted it for `delay` (600 ms) without a change, shows the picture once the player
// reports playing, and is released the moment the preview is not wanted any more (the tile lost
// the focus, a page covers it, the application left the foreground, the setting is off).
//
// Moving on within the delay cancels the pending open, so a sweep across a row of tiles opens
// nothing. An open that is still pending when the preview stops (the view moved on while the
// player was being prepared) is dropped: it never reaches the released player and is no failure.
// A stream that fails marks the preview failed: it stays on its placeholder for good.
//
// Previews share the provider account's connections: at most as many previews of one account play
// at once as the account allows (its maximum connections, one when unknown). A preview that wants
// to play when all of them are taken takes the stream of the preview of that account that started
// playing first, which goes back to its placeholder and waits (`queued`); when a stream is let go,
// the waiting previews of that account try again, the last one queued first.
//
// QML: `LivePreview` (Kestrovane.Tiles) wraps it with the placeholder and the fading picture.
#include "player/player.h"
#include "player/video_controller.h"
#include "tile_item.h"

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <qcorotask.h>

namespace kv {

class LivePreviewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::TileItem item READ item WRITE setItem NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool audible READ audible WRITE setAudible NOTIFY audibleChanged FINAL)
    Q_PROPERTY(int delay READ delay WRITE setDelay NOTIFY delayChanged FINAL)
    // The view is shown and its page is the topmost one.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY conditionsChanged FINAL)
    // The setting `livePreview`.
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY conditionsChanged FINAL)
    // The application is in the foreground.
    Q_PROPERTY(bool foreground READ foreground WRITE setForeground NOTIFY conditionsChanged FINAL)
    Q_PROPERTY(kv::VideoController *controller READ controller NOTIFY controllerChanged FINAL)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged FINAL)
    Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged FINAL)
    // Wanted, but every stream of its account is taken by other previews.
    Q_PROPERTY(bool queued READ queued NOTIFY queuedChanged FINAL)

public:
    static constexpr int kDefaultDelayMs = 600;

    explicit LivePreviewState(QObject *parent = nullptr);
    ~LivePreviewState() override;

    TileItem item() const { return m_item; }
    void setItem(const TileItem &item);
    bool audible() const { return m_audible; }
    void setAudible(bool audible);
    int delay() const { return m_delay; }
    void setDelay(int ms);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool foreground() const { return m_foreground; }
    void setForeground(bool foreground);

    VideoController *controller() const { return m_controller.get(); }
    Player *player() const { return m_player.get(); }
    bool ready() const { return m_ready; }
    bool failed() const { return m_failed; }
    // The open delay is running.
    bool waiting() const { return m_timer.isActive(); }
    bool queued() const { return m_queued; }
    QString openedKey() const { return m_openedKey; }

    // Every condition for a running preview holds.
    bool wanted() const;

    // What a preview player is made with (tests and benchmarks choose a silent audio output).
    static void setPlayerOptions(const PlayerOptions &options);
    // Streams opened by previews in this process so far (benchmarks).
    static int streamsOpened();
    // Preview players that exist now.
    static int livePlayers();

    // How many streams the account of an item allows at once. By default the application state's
    // answer (AppState::maxConnectionsFor), 1 without a state; tests set their own (none: default).
    using ConnectionLimit = std::function<int(const MediaItem &)>;
    static void setConnectionLimit(ConnectionLimit limit);
    // The account an item's stream counts against: its source (empty for the active source).
    static QString accountOf(const MediaItem &item);
    // Previews holding one of the account's streams now.
    static int streamsHeld(const QString &account);

Q_SIGNALS:
    void itemChanged();
    void audibleChanged();
    void delayChanged();
    void conditionsChanged();
    void controllerChanged();
    void readyChanged();
    void failedChanged();
    void waitingChanged();
    void queuedChanged();

private:
    void sync();
    QCoro::Task<> open(quint64 generation);
    void stop();
    void setReady(bool ready);
    void setQueued(bool queued);
    // Takes one of the account's streams; with `evict`, the oldest holder's when none is free.
    bool takeStream(const QString &account, int limit, bool evict);
    void releaseStream();
    // Another preview took this one's stream: back to the placeholder, waiting.
    void yieldStream();
    // A stream of the account was let go: a waiting preview tries again (without taking another's).
    void retry();

    TileItem m_item;
    bool m_audible = false;
    int m_delay = kDefaultDelayMs;
    bool m_shown = true;
    bool m_enabled = true;
    bool m_foreground = true;

    std::unique_ptr<Player> m_player;
    std::unique_ptr<VideoController> m_controller;
    QList<QMetaObject::Connection> m_subs;
    QTimer m_timer;
    quint64 m_generation = 0;
    bool m_ready = false;
    bool m_failed = false;
    QString m_openedKey;
    bool m_queued = false;
    bool m_holding = false;
    QString m_account;
};

} // namespace kv
