#pragma once
// The full-screen player's state: one session plays a live channel (with the queue it zaps
// through), a film or episode, or a past programme. It makes the player, writes the engine
// settings, records the crash journal's steps, opens the stream, follows the player's reports,
// recovers a stalled or failing channel through its other copies, saves positions, and carries
// everything the overlay draws and the keys change.
//
// The start is one sequence that checks, after every await, that the session is still open; once
// the page closes nothing of it touches the (released) player or writes to the journal.
#include "channel_rows.h"
#include "mini_player.h"
#include "item_router.h"
#include "option_sheet.h"
#include "metadata/subtitle_client.h"
#include "models/guide.h"
#include "playback/intro_memory.h"
#include "page_stack.h"
#include "playback/player_rules.h"
#include "player/video_controller.h"
#include "player_host.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <functional>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace kv {

enum class Lifecycle;

class PlayerSession : public kv::PageModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A player session is made by the routes.")

    Q_PROPERTY(kv::VideoController *controller READ controller NOTIFY controllerChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY channelChanged FINAL)
    Q_PROPERTY(QString itemKey READ itemKey NOTIFY channelChanged FINAL)
    Q_PROPERTY(bool live READ live NOTIFY channelChanged FINAL)
    Q_PROPERTY(bool hasQueue READ hasQueue CONSTANT FINAL)
    Q_PROPERTY(int queueSize READ queueSize CONSTANT FINAL)
    Q_PROPERTY(int index READ index NOTIFY channelChanged FINAL)
    Q_PROPERTY(bool favorite READ favorite NOTIFY channelChanged FINAL)
    Q_PROPERTY(bool playing READ playing NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool buffering READ buffering NOTIFY stateChanged FINAL)
    Q_PROPERTY(double duration READ durationMs NOTIFY stateChanged FINAL)
    Q_PROPERTY(double rate READ rate NOTIFY stateChanged FINAL)
    Q_PROPERTY(double position READ positionMs NOTIFY positionChanged FINAL)
    Q_PROPERTY(QString positionText READ positionText NOTIFY positionChanged FINAL)
    Q_PROPERTY(QString durationText READ durationText NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString flashText READ flashText NOTIFY flashChanged FINAL)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorChanged FINAL)
    Q_PROPERTY(bool errorSuggestsDecoder READ errorSuggestsDecoder NOTIFY errorChanged FINAL)
    Q_PROPERTY(QString typed READ typed NOTIFY typedChanged FINAL)
    Q_PROPERTY(QString typedName READ typedName NOTIFY typedChanged FINAL)
    Q_PROPERTY(bool typedValid READ typedValid NOTIFY typedChanged FINAL)
    Q_PROPERTY(bool controlsShown READ controlsShown NOTIFY controlsChanged FINAL)
    Q_PROPERTY(bool showStats READ showStats NOTIFY statsChanged FINAL)
    Q_PROPERTY(QString statsText READ statsText NOTIFY statsChanged FINAL)
    Q_PROPERTY(QString nowTitle READ nowTitle NOTIFY epgChanged FINAL)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY epgChanged FINAL)
    Q_PROPERTY(QString shape READ shape NOTIFY shapeChanged FINAL)
    Q_PROPERTY(QString shapeLabel READ shapeLabel NOTIFY shapeChanged FINAL)
    Q_PROPERTY(int seekSecs READ seekSecs NOTIFY prefsChanged FINAL)
    Q_PROPERTY(int skipSecs READ skipSecs NOTIFY prefsChanged FINAL)
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetOpenChanged FINAL)
    Q_PROPERTY(bool covered READ covered WRITE setCovered NOTIFY coveredChanged FINAL)
    Q_PROPERTY(bool closed READ closed NOTIFY closedChanged FINAL)
    // Chapters, the skip hint and the up-next offer of a film or episode.
    Q_PROPERTY(int chapterCount READ chapterCount NOTIFY chaptersChanged FINAL)
    Q_PROPERTY(bool hasSkip READ hasSkip NOTIFY skipChanged FINAL)
    Q_PROPERTY(QString skipLabel READ skipLabel NOTIFY skipChanged FINAL)
    Q_PROPERTY(bool hasUpNext READ hasUpNext NOTIFY upNextChanged FINAL)
    Q_PROPERTY(QString upNextName READ upNextName NOTIFY upNextChanged FINAL)
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged FINAL)
    // Option sheets, sleep timer, chapters, the live edge and catch-up (player_session_sheets.cpp).
    Q_PROPERTY(kv::OptionSheetModel *optionSheet READ optionSheet NOTIFY optionSheetChanged FINAL)
    Q_PROPERTY(bool sleepOn READ sleepOn NOTIFY clockTicked FINAL)
    Q_PROPERTY(QString sleepLeft READ sleepLeft NOTIFY clockTicked FINAL)
    Q_PROPERTY(bool behindLive READ behindLive NOTIFY clockTicked FINAL)
    Q_PROPERTY(QString behindText READ behindText NOTIFY clockTicked FINAL)
    Q_PROPERTY(bool canCatchUp READ canCatchUp NOTIFY channelChanged FINAL)
    Q_PROPERTY(bool shadersOn READ shadersOn NOTIFY shadersChanged FINAL)
    // The player belongs to another view (the watch page) that lent it: no mini player from here.
    Q_PROPERTY(bool borrowed READ borrowed CONSTANT FINAL)

public:
    // The intervals of the session's timers; tests shorten them.
    struct Timings {
        int stallMs = 15000;
        int flashMs = 2000;
        int saveMs = 5000;
        int tickMs = 1000;
        int seekGuardMs = 160;
        // The waits before each read of the chapter list (about 2, 7 and 19 s after the open).
        QList<int> chapterWaitsMs{2000, 5000, 12000};
        // One step of the up-next countdown.
        int countdownTickMs = 1000;
        // The sleep timer looks at the clock at least this often (tests move the clock by hand).
        int sleepPollMs = 60000;
    };

    PlayerSession(const PlayRequest &request, PlayerHost *host, QObject *parent = nullptr);
    PlayerSession(const PlayRequest &request, PlayerHost *host, Timings timings, QObject *parent = nullptr);
    ~PlayerSession() override;

    // Takes over the running player of a mini player session instead of making one (call before
    // begin()): nothing is written to it and nothing is reopened.
    void adopt(MiniSessionPtr session);
    // Plays on the running player of another view, lent for as long as this page is open (call
    // before begin()): like adopt(), nothing is written to it and nothing is reopened. `onChanged`
    // hears the item playing at the start and after every change of channel or episode. When the
    // page closes, the player and its controller go back into `session` (neither released nor
    // handed to the mini player) and lastLiveOpen is left as it is; minimize() only closes the page.
    void borrow(MiniSessionPtr session, std::function<void(const MediaItem &)> onChanged);
    bool borrowed() const { return m_lender != nullptr; }
    // Starts the view: busy count, journal, player, wake lock, subscriptions, timers, then the
    // stream (not awaited). Without an adopted session the mini player closes right after.
    // Called once.
    void begin();
    // The view ends: journal "closing", last position, timers and reports cancelled, wake lock and
    // player released, journal closed. Idempotent.
    void pageClosing() override;

    // --- State ---
    VideoController *controller() const { return m_controller.get(); }
    Player *player() const { return m_player.get(); }
    QString title() const;
    QString itemKey() const { return current().key(); }
    bool live() const { return current().kind == MediaKind::live; }
    bool hasQueue() const { return !m_queue.isEmpty(); }
    int queueSize() const { return int(m_queue.size()); }
    int index() const { return m_index; }
    bool favorite() const;
    // False while the error banner shows.
    bool playing() const { return m_playing && m_error.isEmpty(); }
    bool buffering() const { return m_buffering; }
    qint64 duration() const { return m_duration; }
    double rate() const { return m_rate; }
    qint64 position() const { return m_position; }
    double positionMs() const { return double(m_position); }
    double durationMs() const { return double(m_duration); }
    QString positionText() const { return formatClock(m_position); }
    QString durationText() const { return formatClock(m_duration); }
    QString flashText() const { return m_flash; }
    bool hasError() const { return !m_error.isEmpty(); }
    QString errorText() const { return m_error; }
    QString errorMessage() const;
    bool errorSuggestsDecoder() const;
    QString typed() const { return m_zapper.typed(); }
    QString typedName() const;
    bool typedValid() const { return m_zapper.typedTarget().has_value(); }
    bool controlsShown() const { return m_controlsShown; }
    bool showStats() const { return m_showStats; }
    QString statsText() const;
    QString nowTitle() const;
    QString nextTitle() const;
    QString shape() const;
    QString shapeLabel() const;
    int seekSecs() const { return m_prefs.seekSecs; }
    int skipSecs() const { return m_prefs.skipSecs; }
    bool sheetOpen() const { return m_sheetOpen; }
    bool covered() const { return m_covered; }
    void setCovered(bool covered);
    bool closed() const { return m_closed; }
    bool started() const { return m_started; }
    const MediaItem &current() const;
    const ChannelZapper &zapper() const { return m_zapper; }

    // --- Operations the overlay and the keys call ---
    // The key map; true when the key was taken.
    Q_INVOKABLE bool handleKey(int key, int modifiers, bool autoRepeat);
    // Escape or the platform's Back: hides the controls while they are shown (true: handled, the
    // page stays), else closes the page.
    Q_INVOKABLE void backRequest();
    // The "Back" button: closes the page at once.
    Q_INVOKABLE void closePage();
    Q_INVOKABLE void togglePlay();
    // Hands the running player to the mini player and closes the page; refused (false) while an
    // error shows or before the stream was opened.
    Q_INVOKABLE bool minimize();
    bool handedOff() const { return m_handedOff; }
    // The name under which this page holds the screen wake lock (one hold per page).
    QString wakeHolder() const { return m_wakeHolder; }
    Q_INVOKABLE void zapBy(int delta);
    Q_INVOKABLE void zapTo(int position);
    Q_INVOKABLE void goLast();
    Q_INVOKABLE void typeDigit(const QString &digit);
    Q_INVOKABLE void commitTyped();
    Q_INVOKABLE void seekBy(int seconds);
    // A live channel: back by `seconds` within what the engine still holds (a flash tells how far
    // behind live, or that nothing earlier is kept), and forward again while behind.
    Q_INVOKABLE void rewindLive(int seconds);
    Q_INVOKABLE void forwardLive(int seconds);
    // How far the picture is behind the live edge (estimated from the first position after the
    // channel opened); zero when not live or not known yet.
    qint64 behindMs() const;
    Q_INVOKABLE void seekTo(double ms);
    Q_INVOKABLE void cycleShape();
    Q_INVOKABLE void toggleStats();
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void showControls();
    Q_INVOKABLE void scheduleHide();
    Q_INVOKABLE void hideControls();
    // A tap that no control took.
    Q_INVOKABLE void toggleControls();
    // The channel list and the channel sheet: asked of the page, which opens them and reports
    // their closing.
    Q_INVOKABLE void pickChannel();
    Q_INVOKABLE void channelMenu();
    Q_INVOKABLE void sheetClosed();
    // The rows of the channel list for a query, each {position, number, name, dead, current}, over
    // the shared queue (a list model; the caller, QML, owns it).
    Q_INVOKABLE kv::ChannelRows *channelRows(const QString &query) const;
    // The Cast entry: asks the page for the Cast sheet with what plays (the copy of the channel in
    // use), or flashes "Nothing to cast yet" when it has no address.
    Q_INVOKABLE void cast();
    // The Cast sheet reports that the device took the stream: playing here pauses.
    Q_INVOKABLE void castStarted();

    // --- Chapters, skipping and the next episode (films and episodes only) ---
    const QList<Chapter> &chapters() const { return m_chapters; }
    int chapterCount() const { return int(m_chapters.size()); }
    const std::optional<SkipHint> &skipHint() const { return m_skip; }
    bool hasSkip() const { return m_skip.has_value(); }
    // "Next episode" for the credits when a next episode exists, else "Skip intro" or "Skip credits".
    QString skipLabel() const;
    bool hasUpNext() const { return m_upNext != nullptr; }
    QString upNextName() const { return m_upNext ? m_upNext->name : QString(); }
    int countdown() const { return m_countdown; }
    // The episode after the one playing, or null (always for a live channel).
    MediaItemPtr nextEpisode() const;
    // The series of the episodes (the item key of the first one); empty without episodes.
    QString seriesKey() const;
    // Acts on the skip hint: the next episode at the credits when there is one, else a seek past
    // the intro (learning it) or the credits.
    Q_INVOKABLE void doSkip();
    // Learns the series' intro from a skip forward from `fromMs` to `toMs`.
    void learnSkip(qint64 fromMs, qint64 toMs);
    // The up-next card: offered at the end of an episode (and at its credits), counting down.
    void offerNextEpisode();
    Q_INVOKABLE void playNext();
    Q_INVOKABLE void cancelNext();
    // --- Option sheets, sleep timer, catch-up and subtitle search (player_session_sheets.cpp) ---
    OptionSheetModel *optionSheet() const { return m_sheet.data(); }
    // The common sheet: asks the page to show it; shows nothing (false) while another sheet of the
    // player is open. `switches`: a sheet of switch rows that stays open when one is turned.
    bool openSheet(const QString &title, QList<SheetEntry> entries, bool switches = false);
    // The page closed the option sheet; `chosen` is the row chosen (-1: none), whose action runs
    // now, after the sheet is gone.
    Q_INVOKABLE void optionSheetClosed(int chosen);
    Q_INVOKABLE void pickSleep();
    Q_INVOKABLE void pickSpeed();
    Q_INVOKABLE void pickAudio();
    Q_INVOKABLE void pickSubtitle();
    Q_INVOKABLE void pickShaders();
    Q_INVOKABLE void pickChapter();
    // Back to the live edge of a channel 2 seconds or more behind: the stream opens again.
    Q_INVOKABLE void goLive();
    // The catch-up sheet of the current channel (after the guide is loaded).
    Q_INVOKABLE void pickCatchUp();
    // Searches OpenSubtitles for what plays and loads the chosen result as a subtitle track.
    Q_INVOKABLE void findSubtitles();
    // The catch-up sheet of a channel over these guide programmes, and the sheet of subtitle
    // results (choosing one downloads it through `client`); false when another sheet is open.
    bool showCatchUp(const MediaItem &channel, const ProgrammeList &programmes, bool canReplay);
    bool showSubtitleResults(const QString &name, const QList<SubtitleHit> &hits,
                             std::shared_ptr<SubtitleSearch> client);
    // Starts the sleep timer (0: off).
    void sleepFor(int minutes);
    // Time left on the sleep timer; none when it is off.
    std::optional<qint64> sleepLeftMs() const;
    bool sleepOn() const { return m_sleepAt.has_value(); }
    QString sleepLeft() const;
    bool behindLive() const { return behindMs() >= 2000; }
    QString behindText() const;
    bool canCatchUp() const;
    bool shadersOn() const;
    void setChaptersForTesting(QList<Chapter> chapters);

    // Shows a message for two seconds in the toast bar.
    void flash(const QString &text);
    // Opens the next copy of the current live channel; false when none is left.
    bool failover();

Q_SIGNALS:
    void controllerChanged();
    void channelChanged();
    void stateChanged();
    void positionChanged();
    void flashChanged();
    void errorChanged();
    void typedChanged();
    void controlsChanged();
    void statsChanged();
    void epgChanged();
    void shapeChanged();
    void prefsChanged();
    void sheetOpenChanged();
    void coveredChanged();
    void closedChanged();
    void chaptersChanged();
    void skipChanged();
    void upNextChanged();
    void countdownChanged();
    // The page gives the focus to the Play / pause button (after the controls show) or to itself.
    void focusPlayRequested();
    void focusRootRequested();
    // The page opens the channel list or the channel sheet of `itemKey` (without details).
    void channelListRequested();
    void channelMenuRequested(const QString &itemKey);
    // The page opens the Cast sheet for this stream.
    void castRequested(bool live, const QString &poster, const QString &title, const QString &url);
    // After every start and change of item.
    void itemChanged(const QString &itemKey, const QString &title);
    // Option sheets: the page shows `optionSheet` (and reports its closing), and shows messages in
    // its message bar.
    void optionSheetChanged();
    void optionSheetRequested();
    void clockTicked();
    void shadersChanged();
    void messageRequested(const QString &text);

private:
    QCoro::Task<> start();
    void resume();
    QCoro::Task<> loadEpg(quint64 generation, int index);
    QCoro::Task<> rewindLiveSteps(int seconds);
    void subscribe();
    void armStall();
    void openQueue();
    void openSource(const MediaItem &source, std::optional<qint64> startMs);
    void tune(int position);
    void onChannelChanged();
    void savePosition(bool notify);
    void onPosition(qint64 ms);
    void onError(const QString &text);
    void onLifecycle(Lifecycle state);
    void onPrefsChanged();
    void applyZap(const ZapOutcome &outcome);
    void armZapTimer();
    // `engine`: the player's own report (read for the viewer), else a refusal of ours.
    void setError(const QString &text, bool engine);
    void clearError();
    // The current item as the error banner names it: "3 · Name" in a queue, else the title.
    QString errorSubject() const;
    void setPlaying(bool playing);
    bool aliveFor(quint64 generation) const { return !m_closed && generation == m_generation; }
    MediaItem sourceAt(int position) const;
    // Chapters, skipping and the next episode.
    QCoro::Task<> loadChapters();
    void updateSkip(qint64 positionMs);
    std::optional<SkipHint> memoryHint(qint64 positionMs) const;
    void creditsStarted();
    void countdownTick();
    // Option sheets, sleep timer, catch-up and subtitle search (player_session_sheets.cpp).
    void initSheets();
    void onSheetPrefsChanged();
    QList<SheetEntry> shaderEntries();
    QList<SheetEntry> trackEntries(const QString &type) const;
    void sleepCheck();
    void showMessage(const QString &text);
    QCoro::Task<> catchUpSteps();
    QCoro::Task<> findSubtitleSteps();

    PlayRequest m_request;
    PlayerHost *m_host;
    MiniSessionPtr m_adopted;
    MiniSessionPtr m_lender; // the lending view's session while borrowed
    std::function<void(const MediaItem &)> m_onBorrowedChange;
    bool m_handedOff = false;
    bool m_opened = false;
    QString m_wakeHolder;
    Timings m_timings;
    PlayerPrefs m_prefs;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<VideoController> m_controller;
    QList<QMetaObject::Connection> m_subs;

    ItemList m_queue;
    int m_index = 0;
    MediaItem m_vod;
    QString m_vodTitle;
    ChannelZapper m_zapper;

    qint64 m_position = 0;
    qint64 m_duration = 0;
    double m_rate = 1.0;
    bool m_playing = true;
    bool m_buffering = true;
    bool m_started = false;
    bool m_pausedByLeave = false;
    bool m_begun = false;
    bool m_closed = false;
    quint64 m_generation = 0;
    std::optional<qint64> m_liveStart;
    qint64 m_liveStartAt = 0; // monotonic clock reading of m_liveStart
    QString m_flash;
    QString m_error;
    bool m_errorFromEngine = false;
    QString m_errorWhat;
    QList<EpgEntry> m_epg;
    QHash<int, MediaItem> m_altFor;
    QHash<QString, int> m_altNext;

    bool m_controlsShown = true;
    bool m_showStats = false;
    bool m_sheetOpen = false;
    bool m_covered = false;
    std::optional<qint64> m_lastSeek;

    QTimer m_saveTimer;
    QTimer m_tickTimer;
    QTimer m_stallTimer;
    QTimer m_flashTimer;
    QTimer m_zapTimer;
    QTimer m_hideTimer;
    QTimer m_statsTimer;

    // Chapters, skipping and the next episode.
    ItemList m_episodes;
    QList<Chapter> m_chapters;
    int m_chapterRun = 0;
    std::optional<SkipHint> m_skip;
    MediaItemPtr m_upNext;
    int m_countdown = 0;
    bool m_creditsOffered = false;
    QTimer m_nextTimer;
    QPointer<OptionSheetModel> m_sheet;
    std::optional<qint64> m_sleepAt; // monotonic clock reading when the sleep timer ends
    QTimer m_sleepTimer;
};

} // namespace kv
