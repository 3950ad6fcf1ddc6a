#pragma once
// The watch page's playback: one live channel, film or episode plays in the page's stage beside its
// panes. The session makes its own player when the page opens and releases it when the page
// closes; it lends the running player to the full-screen player for a while and takes it back
// (nothing is reopened). It follows the player's reports, recovers a live channel that stalls or
// fails through its other copies, reloads the channel's guide, saves positions, offers the next
// episode, switches to another episode, title or channel, pauses while the application is away,
// and carries what the control bar, the stage and the keys show and change.
//
// The page keeps its own playback journal session: begun when the page opens (and again when the
// player comes back from full screen), ended when it closes, so that nothing it logs outside one
// reads as a crash at the next start.
#include "item_router.h"
#include "page_stack.h"
#include "player/video_controller.h"
#include "player_host.h"
#include "player_session.h"
#include "playback/player_rules.h"
#include "playback/watch_logic.h"
#include "playback/watch_page_rules.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class QQuickWindow;

namespace kv {

enum class Lifecycle;

class WatchSession : public kv::PageModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A watch page session is made by the watch page's route.")

    // --- What plays ---
    Q_PROPERTY(kv::VideoController *controller READ controller NOTIFY controllerChanged FINAL)
    Q_PROPERTY(bool live READ live NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool isEpisode READ isEpisode CONSTANT FINAL)
    Q_PROPERTY(QString itemKey READ itemKey NOTIFY itemChanged FINAL)
    // The top bar's title: the series' name for an episode, else the item's name.
    Q_PROPERTY(QString heading READ heading NOTIFY itemChanged FINAL)
    Q_PROPERTY(int channelCount READ channelCount CONSTANT FINAL)
    // --- The player's state as the page shows it ---
    Q_PROPERTY(bool playing READ playing NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool buffering READ buffering NOTIFY stateChanged FINAL)
    // The busy ring: buffering, no error shown and the player not lent.
    Q_PROPERTY(bool showBusy READ showBusy NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool lent READ lent NOTIFY lentChanged FINAL)
    Q_PROPERTY(bool controlsShown READ controlsShown NOTIFY controlsChanged FINAL)
    Q_PROPERTY(double volume READ volume NOTIFY stateChanged FINAL)
    Q_PROPERTY(double duration READ durationMs NOTIFY stateChanged FINAL)
    // The shown position (the dragged one during a slider drag), in milliseconds.
    Q_PROPERTY(double position READ shownPositionMs NOTIFY positionChanged FINAL)
    // "12:34 / 1:02:03" for a film or an episode ("0:00 / 0:00" while the duration is unknown).
    Q_PROPERTY(QString timeText READ timeText NOTIFY positionChanged FINAL)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY positionChanged FINAL)
    Q_PROPERTY(bool sliderEnabled READ sliderEnabled NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool dragging READ dragging NOTIFY positionChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged FINAL)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged FINAL)
    Q_PROPERTY(QString toast READ toast NOTIFY toastChanged FINAL)
    Q_PROPERTY(int seekSecs READ seekSecs CONSTANT FINAL)
    // --- Up next ---
    Q_PROPERTY(bool hasUpNext READ hasUpNext NOTIFY upNextChanged FINAL)
    // "S1 · E3 · Title" of the offered episode.
    Q_PROPERTY(QString upNextLine READ upNextLine NOTIFY upNextChanged FINAL)
    Q_PROPERTY(int countdown READ countdown NOTIFY upNextChanged FINAL)
    // --- Quality menu: [{label, ticked}], empty for no menu ---
    Q_PROPERTY(QVariantList qualities READ qualities NOTIFY qualitiesChanged FINAL)
    // --- Layout by the window's size (the page writes the size) ---
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double windowHeight READ windowHeight WRITE setWindowHeight NOTIFY layoutChanged FINAL)
    // "twoColumns", "fixedStage" or "oneColumn".
    Q_PROPERTY(QString body READ body NOTIFY layoutChanged FINAL)
    Q_PROPERTY(int sideWidth READ sideWidth NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool roundedStage READ roundedStage NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool zapButtons READ zapButtons NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool seekButtons READ seekButtons NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool slider READ hasSlider NOTIFY layoutChanged FINAL)
    // --- The panes' page state ---
    Q_PROPERTY(bool plotOpen READ plotOpen NOTIFY paneStateChanged FINAL)
    // The season the side pane shows: the chosen one, else the current episode's.
    Q_PROPERTY(int season READ season NOTIFY paneStateChanged FINAL)
    Q_PROPERTY(bool closed READ closed NOTIFY closedChanged FINAL)

public:
    // The intervals of the session's timers; tests shorten them.
    struct Timings {
        int stallMs = 15000;
        int tickMs = 30000;
        int saveMs = 5000;
        int flashMs = 1600;
        int zapMs = 450;
        int upNextTickMs = 1000;
        // The longest wait for the frame after the stage let go of the picture (no window: at once).
        int frameWaitMs = 100;
    };

    // `request`: the item, and for a film or an episode `at`, `choices`, `series` and
    // `watchEpisodes`; for a channel `queue` (the channels to step through, two or more).
    WatchSession(const PlayRequest &request, PlayerHost *host, QObject *parent = nullptr);
    WatchSession(const PlayRequest &request, PlayerHost *host, Timings timings, QObject *parent = nullptr);
    ~WatchSession() override;

    // The page's file.
    static const QUrl &page();

    // Starts the page: busy count, journal, mini player closed, lifecycle, wake lock, player,
    // subscriptions, timers, then the stream (not awaited). Called once.
    void begin();
    // The page closes: lifecycle, busy count, position saved with notification, subscriptions and
    // timers cancelled, lastLiveOpen cleared for a channel, wake lock and player released, journal
    // ended. Idempotent.
    void pageClosing() override;
    // The window the stage draws in: the full-screen hand-over waits for its next frame. Without
    // one, the window that has the focus (else the first visible one) is taken.
    void setWindow(QQuickWindow *window);

    // --- State ---
    VideoController *controller() const { return m_lent ? nullptr : m_controller.get(); }
    Player *player() const { return m_player.get(); }
    const MediaItem &current() const { return m_cur; }
    QString itemKey() const { return m_cur.key(); }
    bool live() const { return m_cur.kind == MediaKind::live; }
    bool isEpisode() const { return m_series.has_value() && !m_episodes.isEmpty(); }
    QString heading() const;
    const std::optional<MediaItem> &series() const { return m_series; }
    const QList<WatchEpisode> &episodes() const { return m_episodes; }
    // The channels to step through, or the first item alone.
    const ItemList &channels() const { return m_channels; }
    int channelCount() const { return int(m_channels.size()); }
    // The position of the current channel in channels(), 0 when it is not there.
    int index() const;
    // The entry of episodes() playing now, if any.
    std::optional<WatchEpisode> episode() const;
    // The details of the title (the series' for an episode); none while loading or when none were
    // found; infoReady() once the answer came.
    const std::optional<TmdbInfo> &info() const { return m_info; }
    bool infoReady() const { return m_infoReady; }
    const QList<EpgEntry> &guide() const { return m_guide; }
    bool playing() const { return m_playing; }
    bool buffering() const { return m_buffering; }
    bool showBusy() const { return m_buffering && m_error.isEmpty() && !m_lent; }
    bool lent() const { return m_lent; }
    bool controlsShown() const { return m_controls; }
    double volume() const { return m_volume; }
    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    double durationMs() const { return double(m_duration); }
    double shownPositionMs() const;
    QString timeText() const;
    double sliderValue() const;
    bool sliderEnabled() const { return m_duration > 0; }
    bool dragging() const { return m_drag.has_value(); }
    QString errorText() const { return m_error; }
    bool hasError() const { return !m_error.isEmpty(); }
    QString toast() const { return m_toast; }
    int seekSecs() const { return m_prefs.seekSecs; }
    bool hasUpNext() const { return m_upNext.has_value(); }
    QString upNextLine() const;
    const std::optional<WatchEpisode> &upNext() const { return m_upNext; }
    int countdown() const { return m_countdown; }
    QVariantList qualities() const;
    const QList<QualityChoice> &qualityList() const { return m_qualities; }
    double windowWidth() const { return m_width; }
    double windowHeight() const { return m_height; }
    void setWindowWidth(double width);
    void setWindowHeight(double height);
    QString body() const;
    int sideWidth() const;
    bool roundedStage() const;
    bool zapButtons() const;
    bool seekButtons() const;
    bool hasSlider() const;
    bool plotOpen() const { return m_plotOpen; }
    int season() const;
    bool closed() const { return m_closed; }
    bool started() const { return m_started; }
    int ticks() const { return m_ticks; }
    // The copy of a channel in use (by the channel's key), if any.
    std::optional<MediaItem> copyOf(const QString &channelKey) const;
    const PlayerPrefs &prefs() const { return m_prefs; }

    // --- Operations of the controls, the keys and the panes ---
    // The key map; true when the key was taken (the controls then show).
    Q_INVOKABLE bool handleKey(int key, int modifiers, bool autoRepeat);
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void seekBy(int seconds);
    Q_INVOKABLE void zapBy(int step);
    Q_INVOKABLE void showControls();
    Q_INVOKABLE void scheduleHide();
    // The slider: moving sets the drag (no seek), releasing seeks there.
    Q_INVOKABLE void dragTo(double value);
    Q_INVOKABLE void endDrag(double value);
    // The quality menu's entry (its place in `qualities`).
    Q_INVOKABLE void chooseQuality(int index);
    Q_INVOKABLE void playUpNext();
    Q_INVOKABLE void cancelUpNext();
    // Lends the player to the full-screen player and takes it back when that page closes.
    Q_INVOKABLE void fullScreen();
    // Pauses and opens the series' page, else the film's page.
    Q_INVOKABLE void openDetails();
    // Plays another item in the page by its key (an episode, a related film, another copy, a
    // channel of the list); at < 0: no start position given.
    Q_INVOKABLE void switchToKey(const QString &key, double atMs = -1);
    Q_INVOKABLE void tuneToKey(const QString &key);
    Q_INVOKABLE void setSeason(int season);
    Q_INVOKABLE void togglePlot();
    // The top bar's back action: closes the page through the navigation stack.
    Q_INVOKABLE void back();

    void switchTo(const MediaItem &item, std::optional<qint64> atMs = std::nullopt);
    void tuneTo(const MediaItem &item);
    void savePosition(bool notify = false);
    void flash(const QString &text);
    // Opens the next copy of the current channel; false when none is left.
    bool failover();
    // The full-screen page the player is lent to (null when not lent).
    PlayerSession *borrower() const { return m_borrower.data(); }

Q_SIGNALS:
    void controllerChanged();
    void itemChanged();
    void stateChanged();
    void positionChanged();
    void lentChanged();
    void controlsChanged();
    void errorChanged();
    void toastChanged();
    void upNextChanged();
    void qualitiesChanged();
    void layoutChanged();
    void paneStateChanged();
    void closedChanged();
    // The details of the title arrived (with a value or none).
    void infoChanged();
    // The guide lines changed, and every live tick (the now and next lines follow the clock).
    void guideChanged();
    // The page gives the focus back to itself (after the full-screen player closed).
    void focusRequested();

private:
    QCoro::Task<> start();
    QCoro::Task<> loadEpg();
    QCoro::Task<> loadInfo(MediaItem item);
    void subscribe();
    void unsubscribe();
    void armStall();
    void openLive(const MediaItem &copy);
    void onTuned();
    void onPosition(qint64 ms);
    void onError(const QString &text);
    void onCompleted(bool done);
    void onLifecycle(Lifecycle state);
    void offerNext();
    void upNextTick();
    void armZap();
    void takeBack();
    void failed(const QString &what);
    bool shownAndHeld() const { return !m_closed && !m_lent; }
    MediaItemPtr findItem(const QString &key) const;
    // The player that plays for the page: its own, or while lent the borrower's.
    Player *activePlayer() const;
    void lend();
    void openItem(const MediaItem &item, std::optional<qint64> atMs);
    void onTick();
    void onHideTimer();
    void beginJournal();

    PlayRequest m_request;
    PlayerHost *m_host;
    Timings m_timings;
    PlayerPrefs m_prefs;
    std::optional<MediaItem> m_series;
    QList<WatchEpisode> m_episodes;
    ItemList m_channels;
    QPointer<QQuickWindow> m_window;

    std::unique_ptr<Player> m_player;
    std::unique_ptr<VideoController> m_controller;
    QList<QMetaObject::Connection> m_subs;
    QMetaObject::Connection m_lifeSub;
    QMetaObject::Connection m_firstFrame;
    QPointer<PlayerSession> m_borrower;
    MiniSessionPtr m_lender; // the player and controller while the full-screen player has them
    quint64 m_infoRequest = 0;
    quint64 m_switches = 0; // items switched or tuned to (a start still running then opens nothing)
    QString m_wakeHolder;
    bool m_begun = false;
    bool m_closed = false;
    quint64 m_generation = 0;

    MediaItem m_cur;
    std::optional<TmdbInfo> m_info;
    bool m_infoReady = false;
    std::optional<int> m_season;
    QList<QualityChoice> m_qualities;
    std::optional<VideoTrack> m_videoTrack;
    bool m_pausedByLeave = false;
    bool m_playing = true;
    bool m_buffering = true;
    bool m_controls = true;
    bool m_lent = false;
    bool m_plotOpen = false;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    double m_volume = 100;
    double m_volumeBeforeMute = 100;
    std::optional<double> m_drag;
    QString m_error;
    std::optional<WatchEpisode> m_upNext;
    int m_countdown = 0;
    QList<EpgEntry> m_guide;
    QHash<QString, MediaItem> m_copyOf;
    QHash<QString, int> m_copyIndex;
    Zap m_zap;
    bool m_started = false;
    QString m_toast;
    int m_ticks = 0;
    double m_width = 1280;
    double m_height = 800;

    QTimer m_hideTimer;
    QTimer m_saveTimer;
    QTimer m_upNextTimer;
    QTimer m_zapTimer;
    QTimer m_stallTimer;
    QTimer m_tickTimer;
    QTimer m_flashTimer;
};

} // namespace kv
