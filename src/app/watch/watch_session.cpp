/*
 * Runs one watch page's playback, from the PlayRequest that opened it to the page's close. begin()
 * takes the host's busy flag and wake lock, closes any mini player, makes the player and its
 * controller, loads the title's details and subscribes to the player's reports. The asynchronous
 * start() then opens the source. switchTo and tuneTo change what plays in place, and each bumps
 * m_switches so a start still under way does not open a second source. fullScreen lends the player
 * and controller to a PlayerSession through a MiniSession, and takeBack restores them.
 * pageClosing, also run by the destructor, bumps the generation to stop pending work and releases
 * everything.
 */
#include "watch_session.h"

#include "l10n/l10n.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "platform/app_lifecycle.h"
#include "platform/wake_lock.h"
#include "playback/crash_journal.h"
#include "player/engine_settings.h"
#include "player_routes.h"
#include "util/redact.h"
#include "util/unhandled.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <qcorotimer.h>

#include <algorithm>

namespace kv {

namespace {

// Each page holds the wake lock under a name of its own.
QString nextWakeHolder() {
    // One counter for the whole process, so two pages open at once hold the wake lock under
    // distinct names ("watch:1", "watch:2") and one page's release leaves the other's hold in
    // place.
    static quint64 serial = 0;
    return QStringLiteral("watch:") + QString::number(++serial);
}

// The up-next countdown starts here and drops once per up-next tick. The next episode plays on the
// tick that finds 1: 10 → 9 … 2 → 1 takes nine ticks, and the tenth plays it.
constexpr int kCountdownFrom = 10;

// Only video tracks map. A width, height or bitrate of zero or less stays unset rather than zero.
// The numeric id becomes a string because chooseQuality passes it back to setVideoTrack as text.
std::optional<VideoTrack> videoTrackOf(const PlayerTrack &t) {
    if (t.type != u"video") return std::nullopt;
    VideoTrack v;
    v.id = QString::number(t.id);
    if (t.width > 0) v.width = t.width;
    if (t.height > 0) v.height = t.height;
    if (t.bitrate > 0) v.bitrate = t.bitrate;
    return v;
}

// Maps the platform lifecycle state onto the phase leaveActionFor expects. Detached, and any value
// not listed, gives detached.
AppPhase phaseOf(Lifecycle state) {
    switch (state) {
    case Lifecycle::resumed:
        return AppPhase::resumed;
    case Lifecycle::inactive:
        return AppPhase::inactive;
    case Lifecycle::hidden:
        return AppPhase::hidden;
    case Lifecycle::paused:
        return AppPhase::paused;
    case Lifecycle::detached:
        break;
    }
    return AppPhase::detached;
}

bool hasUrl(const MediaItem &item) {
    // A URL of only spaces counts as none.
    return !item.url.value_or(QString()).trimmed().isEmpty();
}

} // namespace

WatchSession::WatchSession(const PlayRequest &request, PlayerHost *host, QObject *parent)
    : WatchSession(request, host, Timings{}, parent) {}

WatchSession::WatchSession(const PlayRequest &request, PlayerHost *host, Timings timings, QObject *parent)
    : PageModel(parent), m_request(request), m_host(host), m_timings(timings), m_wakeHolder(nextWakeHolder()),
      m_cur(request.item) {
    // m_prefs joins the host's prefs with the request's choices. It feeds the decoder, buffer,
    // languages, subtitles, speed and seek step. Autoplay, auto-resume, pause-on-leave and the
    // controls' hide delay are read again from the host's prefs each time they are needed.
    m_prefs = withChoices(m_host->prefs(), request.choices);
    m_series = request.series;
    m_episodes = request.watchEpisodes;
    // A queue of two or more is the list to zap through. Otherwise the list holds only the current
    // item, so channelCount() is 1 and zapBy does nothing.
    if (request.queue.size() >= 2)
        m_channels = request.queue;
    else
        m_channels = ItemList(ItemList::Vector{std::make_shared<const MediaItem>(request.item)});
    // A start offset counts only for films and episodes. A live channel keeps position 0.
    if (request.at && !live()) m_position = request.at->count();

    m_saveTimer.setInterval(m_timings.saveMs);
    m_tickTimer.setInterval(m_timings.tickMs);
    m_upNextTimer.setInterval(m_timings.upNextTickMs);
    // Stall, flash and zap timers fire once per start. The hide timer gets its interval only when
    // scheduleHide starts it.
    m_stallTimer.setSingleShot(true);
    m_stallTimer.setInterval(m_timings.stallMs);
    m_flashTimer.setSingleShot(true);
    m_flashTimer.setInterval(m_timings.flashMs);
    m_zapTimer.setSingleShot(true);
    m_zapTimer.setInterval(m_timings.zapMs);
    m_hideTimer.setSingleShot(true);

    connect(&m_saveTimer, &QTimer::timeout, this, [this] { savePosition(false); });
    connect(&m_tickTimer, &QTimer::timeout, this, &WatchSession::onTick);
    connect(&m_upNextTimer, &QTimer::timeout, this, &WatchSession::upNextTick);
    connect(&m_stallTimer, &QTimer::timeout, this, [this] {
        // A live open that has reported no positive position by the end of the stall window moves
        // on to another copy.
        if (shownAndHeld() && !m_started) failover();
    });
    connect(&m_flashTimer, &QTimer::timeout, this, [this] {
        if (m_toast.isEmpty()) return;
        m_toast.clear();
        Q_EMIT toastChanged();
    });
    // Zapping only chooses a target. The channel is tuned once the zap timer runs out after the
    // last press. A target that is the current channel, or lies outside a list that has since
    // changed, is dropped.
    connect(&m_zapTimer, &QTimer::timeout, this, [this] {
        const std::optional<int> target = m_zap.take();
        if (m_closed || !target || *target == index() || *target < 0 || *target >= channelCount()) return;
        tuneTo(*m_channels[*target]);
    });
    connect(&m_hideTimer, &QTimer::timeout, this, &WatchSession::onHideTimer);
}

WatchSession::~WatchSession() {
    // Destroying the session closes the page too. pageClosing returns at once if it already ran.
    pageClosing();
}

const QUrl &WatchSession::page() {
    static const QUrl url(QStringLiteral("qrc:/qt/qml/Kestrovane/Watch/WatchScreen.qml"));
    return url;
}

// --- Opening ---

void WatchSession::begin() {
    // Runs once. A page closed before begin() never makes a player.
    if (m_begun || m_closed) return;
    m_begun = true;
    // Matched by setBusy(false) in pageClosing, which runs only for a page that has begun.
    m_host->setBusy(true);
    // One player plays at a time: a running mini player goes, right after these steps.
    QTimer::singleShot(0, &MiniPlayer::instance(), [] { MiniPlayer::instance().close(); });
    beginJournal();
    if (auto *l = qobject_cast<AppLifecycle *>(m_host->lifecycle()))
        m_lifeSub = connect(l, &AppLifecycle::stateChanged, this, &WatchSession::onLifecycle);
    if (WakeLock *w = m_host->wakeLock()) w->hold(m_wakeHolder);

    m_player = m_host->makePlayer(PlayerOptions::fullScreen(m_prefs.tv));
    m_controller =
        std::make_unique<VideoController>(m_player.get(), m_prefs.decoder != QLatin1String("software"));
    // The end of the first frame: the item counts as watched, a channel as tuned.
    m_firstFrame = connect(m_controller.get(), &VideoController::frameRendered, this, [this] {
        // Disconnected on the first frame, so later frames, including those after a switch, mark
        // nothing. switchTo and tuneTo mark what they open themselves.
        disconnect(m_firstFrame);
        if (m_closed) return;
        m_host->markWatched(makeItem(MediaItem(m_cur)));
        if (live()) onTuned();
    });
    Q_EMIT controllerChanged();

    // The title's details, once: the series' for an episode; a channel has none.
    if (live()) {
        // A channel has no details to wait for, so its details count as ready at once.
        m_infoReady = true;
        Q_EMIT infoChanged();
    } else {
        startDetached(loadInfo(m_series ? *m_series : m_cur));
    }

    // Reports are connected before start() opens the source, so the first ones are caught.
    subscribe();
    m_saveTimer.start();
    // startDetached runs start() without waiting for it; begin() carries on at its first await.
    startDetached(start());
    scheduleHide();
    if (live()) m_tickTimer.start();
}

void WatchSession::beginJournal() {
    // On a live page the journal names the copy in use after a failover. A source without a URL
    // falls back to the request's URL.
    const MediaItem source = live() ? m_copyOf.value(m_cur.key(), m_cur) : m_cur;
    CrashGuard::begin(journalBeginLabel(live(), source.url.value_or(m_request.url), m_prefs.decoder));
}

void WatchSession::subscribe() {
    Player *p = m_player.get();
    m_subs << connect(p, &Player::playingChanged, this, [this](bool v) {
        // Each report is ignored unless shownAndHeld(). A value equal to the cached one emits
        // nothing.
        if (!shownAndHeld() || m_playing == v) return;
        m_playing = v;
        Q_EMIT stateChanged();
    });
    m_subs << connect(p, &Player::bufferingChanged, this, [this](bool v) {
        if (!shownAndHeld() || m_buffering == v) return;
        m_buffering = v;
        Q_EMIT stateChanged();
    });
    m_subs << connect(p, &Player::durationChanged, this, [this](qint64 ms) {
        if (!shownAndHeld() || m_duration == ms) return;
        m_duration = ms;
        Q_EMIT stateChanged();
        Q_EMIT positionChanged();
    });
    m_subs << connect(p, &Player::positionChanged, this, &WatchSession::onPosition);
    m_subs << connect(p, &Player::volumeChanged, this, [this](double v) {
        if (!shownAndHeld()) return;
        m_volume = v;
        Q_EMIT stateChanged();
    });
    m_subs << connect(p, &Player::tracksChanged, this, [this](const QList<PlayerTrack> &tracks) {
        if (!shownAndHeld()) return;
        QList<VideoTrack> video;
        for (const PlayerTrack &t : tracks)
            if (const std::optional<VideoTrack> v = videoTrackOf(t)) video << *v;
        // The choices are rebuilt from the video tracks alone. Layout is notified too because the
        // bar's items depend on how many qualities there are.
        m_qualities = qualityChoices(video);
        Q_EMIT qualitiesChanged();
        Q_EMIT layoutChanged();
    });
    m_subs << connect(p, &Player::videoTrackChanged, this, [this](const std::optional<PlayerTrack> &track) {
        if (!shownAndHeld()) return;
        m_videoTrack = track ? videoTrackOf(*track) : std::nullopt;
        Q_EMIT qualitiesChanged();
    });
    m_subs << connect(p, &Player::errorOccurred, this, &WatchSession::onError);
    m_subs << connect(p, &Player::completedChanged, this, &WatchSession::onCompleted);
    m_subs << connect(p, &Player::logLine, this,
                      [this](const QString &level, const QString &prefix, const QString &text) {
                          // While lent, the full-screen player writes the engine's lines.
                          if (m_lent) return;
                          // URLs are redacted before engine lines reach the crash journal.
                          CrashGuard::log(level + u' ' + prefix + QStringLiteral(": ") + redactUrls(text));
                      });
}

void WatchSession::unsubscribe() {
    for (const QMetaObject::Connection &c : std::as_const(m_subs))
        disconnect(c);
    // Cleared so a later subscribe() starts from an empty list.
    m_subs.clear();
}

QCoro::Task<> WatchSession::start() {
    // The page may close at any await below: `self` tells whether it still exists, the generation
    // whether it is still the one this start belongs to.
    QPointer<WatchSession> self(this);
    // pageClosing bumps m_generation, so alive() turns false after a close even if the object
    // still exists.
    const quint64 gen = m_generation;
    const quint64 switches = m_switches;
    const auto alive = [&] { return self && !m_closed && m_generation == gen && m_player; };
    // A zero-length sleep hands the turn back to the event loop between setup steps, so the page
    // can draw or close between them.
    const auto yieldTurn = [] { return QCoro::sleepFor(std::chrono::milliseconds(0)); };
    try {
        applyBuffer(*m_player, m_prefs.bufferSecs);
        {
            auto turn = yieldTurn();
            co_await turn;
        }
        if (!alive()) co_return;
        if (live()) {
            // The rewind allowance on a TV is half the one elsewhere.
            allowRewind(*m_player, m_prefs.tv ? 24 : 48);
            applyFastStart(*m_player, m_prefs.fastStart);
            auto turn = yieldTurn();
            co_await turn;
            if (!alive()) co_return;
        }
        applyPlaybackPrefs(*m_player, m_prefs.audioLang, m_prefs.subLang, m_prefs.subsOn, m_prefs.userAgent);
        // Subtitles in the style of the settings, as the smaller stage draws them.
        applySubtitleStyle(*m_player, stageSubtitles(m_prefs.subtitles));
        {
            auto turn = yieldTurn();
            co_await turn;
        }
        if (!alive()) co_return;
        // Another item was switched or tuned to meanwhile: it is open already.
        if (m_switches != switches) co_return;
        if (live()) {
            // A copy chosen by an earlier failover is opened in place of the channel itself.
            const MediaItem source = m_copyOf.value(m_cur.key(), m_cur);
            // m_started stays false until a positive position arrives. Until then the stall timer
            // may fail over.
            m_started = false;
            m_player->open(source.url.value_or(QString()), source.hdr.value_or(Headers()), std::nullopt);
            armStall();
        } else {
            MediaItem source = m_cur;
            // A film or episode without its own URL or headers uses the request's.
            if (!hasUrl(source)) source.url = m_request.url;
            if (!source.hdr && m_request.headers) source.hdr = m_request.headers;
            m_started = false;
            m_player->open(source.url.value_or(QString()), source.hdr.value_or(Headers()),
                           m_request.at ? std::optional<qint64>(m_request.at->count()) : std::nullopt);
            // A speed of exactly 1.0 leaves the player's rate alone.
            if (m_prefs.speed != 1.0) m_player->setRate(m_prefs.speed);
        }
    } catch (const std::exception &e) {
        // A failure that lands after the page closed, or after a newer start took over, is
        // dropped.
        if (!alive()) co_return;
        failed(QString::fromUtf8(e.what()));
    }
}

void WatchSession::failed(const QString &what) {
    const QString text = redactUrls(what);
    CrashGuard::log(QStringLiteral("exception ") + text);
    // The same text twice is logged each time but emits only once.
    if (!shownAndHeld() || m_error == text) return;
    m_error = text;
    Q_EMIT errorChanged();
    Q_EMIT stateChanged();
}

void WatchSession::setWindow(QQuickWindow *window) {
    m_window = window;
}

QString WatchSession::heading() const {
    const std::optional<WatchEpisode> e = episode();
    // The heading uses the episode's data only when the current item is found in the episode list.
    return watchHeading(e ? std::optional<Episode>(e->episode) : std::nullopt, m_cur,
                        m_series ? &*m_series : nullptr)
        .title;
}

int WatchSession::index() const {
    return channelPosition(m_channels, m_cur.key());
}

std::optional<WatchEpisode> WatchSession::episode() const {
    if (!isEpisode()) return std::nullopt;
    const QString key = m_cur.key();
    // The first match wins. nullopt comes back when the current item is not in the list, even on
    // an episode page.
    for (const WatchEpisode &e : m_episodes)
        if (e.item && e.item->key() == key) return e;
    return std::nullopt;
}

double WatchSession::shownPositionMs() const {
    return double(watchShownPosition(m_drag, m_position, m_duration));
}

QString WatchSession::timeText() const {
    return watchClock(qint64(shownPositionMs())) + QStringLiteral(" / ") + watchClock(m_duration);
}

double WatchSession::sliderValue() const {
    return watchSliderValue(m_drag, m_position, m_duration);
}

QString WatchSession::upNextLine() const {
    // Empty while no next episode is offered.
    if (!m_upNext) return {};
    return episodeTag(m_upNext->episode) + QStringLiteral(" · ") + m_upNext->episode.title;
}

QVariantList WatchSession::qualities() const {
    QVariantList out;
    for (const QualityChoice &c : m_qualities)
        out << QVariantMap{{QStringLiteral("label"), c.label},
                           {QStringLiteral("ticked"), qualityTicked(c, m_videoTrack)}};
    return out;
}

void WatchSession::setWindowWidth(double width) {
    // An unchanged width emits nothing. Body, side width, stage rounding and bar items are all
    // worked out again from width and height on every read.
    if (qFuzzyCompare(width, m_width)) return;
    m_width = width;
    Q_EMIT layoutChanged();
}

void WatchSession::setWindowHeight(double height) {
    if (qFuzzyCompare(height, m_height)) return;
    m_height = height;
    Q_EMIT layoutChanged();
}

QString WatchSession::body() const {
    // QML compares against these strings. Any other value gives "oneColumn".
    switch (watchLayout(m_width, m_height).body) {
    case WatchBody::twoColumns:
        return QStringLiteral("twoColumns");
    case WatchBody::fixedStage:
        return QStringLiteral("fixedStage");
    case WatchBody::oneColumn:
        break;
    }
    return QStringLiteral("oneColumn");
}

int WatchSession::sideWidth() const {
    return watchLayout(m_width, m_height).sideWidth;
}

bool WatchSession::roundedStage() const {
    return watchLayout(m_width, m_height).roundedStage;
}

bool WatchSession::zapButtons() const {
    // The bar's items depend on live, the channel count, the width and the number of qualities,
    // and are worked out again on each read.
    return watchBarItems(live(), channelCount(), m_width, int(m_qualities.size())).zapButtons;
}

bool WatchSession::seekButtons() const {
    return watchBarItems(live(), channelCount(), m_width, int(m_qualities.size())).seekButtons;
}

bool WatchSession::hasSlider() const {
    return watchBarItems(live(), channelCount(), m_width, int(m_qualities.size())).slider;
}

int WatchSession::season() const {
    // A season picked in the side pane wins. Otherwise it is the current item's season. Switching
    // and taking back reset the pick.
    if (m_season) return *m_season;
    return seasonOfItem(m_episodes, m_cur.key());
}

std::optional<MediaItem> WatchSession::copyOf(const QString &channelKey) const {
    const auto it = m_copyOf.constFind(channelKey);
    if (it == m_copyOf.constEnd()) return std::nullopt;
    return *it;
}

Player *WatchSession::activePlayer() const {
    // While lent, m_player is empty and the borrower's player is the active one. Null when neither
    // has an unreleased player.
    if (m_player && !m_player->isReleased()) return m_player.get();
    if (m_borrower && m_borrower->player() && !m_borrower->player()->isReleased()) return m_borrower->player();
    return nullptr;
}

// --- The player's reports ---

void WatchSession::onPosition(qint64 ms) {
    if (!shownAndHeld()) return;
    // The first positive position marks the source as started, which keeps the stall timer from
    // failing over.
    if (ms > 0) m_started = true;
    // Films and episodes update only when the whole second changes and no drag is under way. From
    // 1500 to 1999 ms nothing emits; at 2000 it does.
    if (!live() && ms / 1000 != m_position / 1000 && !m_drag) {
        m_position = ms;
        Q_EMIT positionChanged();
    }
    // A playing position clears any error shown.
    if (!m_error.isEmpty() && ms > 0) {
        m_error.clear();
        Q_EMIT errorChanged();
        Q_EMIT stateChanged();
    }
}

void WatchSession::onError(const QString &text) {
    const QString redacted = redactUrls(text);
    CrashGuard::log(QStringLiteral("error ") + redacted);
    // On a live page an error first tries another copy. Only when no copy is left is the error
    // shown.
    if (live() && shownAndHeld() && failover()) return;
    if (!shownAndHeld() || m_error == redacted) return;
    m_error = redacted;
    Q_EMIT errorChanged();
    Q_EMIT stateChanged();
}

void WatchSession::onCompleted(bool done) {
    // An ended film or episode saves its position and offers the next episode.
    if (done && shownAndHeld() && !live()) offerNext();
}

// --- Stalls and other copies ---

void WatchSession::armStall() {
    // Each live open restarts the stall window; a film or episode never arms it.
    m_stallTimer.stop();
    if (live() && !m_closed) m_stallTimer.start();
}

bool WatchSession::failover() {
    if (!live() || m_closed) return false;
    const ItemList alternates = m_host->alternatesFor(m_cur);
    const QString key = m_cur.key();
    // m_copyIndex holds, per channel key, the next alternate to try. With alternates [A without
    // URL, B, C], the first failover skips A, opens B and stores 2. The second opens C and stores
    // 3. The third finds none and returns false.
    int at = m_copyIndex.value(key, 0);
    while (at < alternates.size() && (!alternates[at] || !hasUrl(*alternates[at])))
        ++at;
    if (at >= alternates.size()) return false;
    const MediaItem copy = *alternates[at];
    m_copyIndex.insert(key, at + 1);
    // m_copyOf keeps the copy in use, so a later start, a tune back or the journal reopens that
    // copy rather than the channel.
    m_copyOf.insert(key, copy);
    m_started = false;
    flash(kv::trf(QStringLiteral("Trying another copy of {name}"), {{QStringLiteral("name"), m_cur.name}}));
    openLive(copy);
    return true;
}

void WatchSession::openLive(const MediaItem &copy) {
    // Returns without a word when there is no unreleased player, such as while the player is lent.
    if (!m_player || m_player->isReleased()) return;
    try {
        m_player->open(copy.url.value_or(QString()), copy.hdr.value_or(Headers()), std::nullopt);
        armStall();
    } catch (const std::exception &e) {
        failed(QString::fromUtf8(e.what()));
    }
}

void WatchSession::flash(const QString &text) {
    if (m_closed) return;
    // Restarting the timer gives each new toast the full flash time.
    m_flashTimer.stop();
    m_toast = text;
    Q_EMIT toastChanged();
    m_flashTimer.start();
}

// --- The live tick and the guide ---

void WatchSession::onTick() {
    if (!shownAndHeld()) return;
    ++m_ticks;
    // The guide is fetched again on every tenth tick. The other ticks only move the now and next
    // lines along the clock.
    if (m_ticks % 10 == 0) startDetached(loadEpg());
    // The now and next lines follow the clock.
    Q_EMIT guideChanged();
}

QCoro::Task<> WatchSession::loadEpg() {
    QPointer<WatchSession> self(this);
    const MediaItem channel = m_cur;
    const QString key = channel.key();
    try {
        auto ask = m_host->epg(channel);
        const QList<EpgEntry> entries = co_await ask;
        // A guide that arrives after the page closed, or after another channel was tuned, is
        // dropped.
        if (!self || m_closed || m_cur.key() != key) co_return;
        m_guide = entries;
        Q_EMIT guideChanged();
    } catch (const std::exception &) {
        // no short guide: the lines stay as they were
    }
}

void WatchSession::onTuned() {
    if (m_closed || !live()) return;
    // Remembers the channel and that live is open; pageClosing sets lastLiveOpen back to false.
    m_host->setSetting(QStringLiteral("lastLive"), Json(m_cur.key().toStdString()), false);
    m_host->setSetting(QStringLiteral("lastLiveOpen"), Json(true), false);
    startDetached(loadEpg());
}

QCoro::Task<> WatchSession::loadInfo(MediaItem item) {
    QPointer<WatchSession> self(this);
    // Each load bumps m_infoRequest, and only the latest load stores its result, so a slow answer
    // for an earlier title cannot overwrite a newer one.
    const quint64 request = ++m_infoRequest;
    std::optional<TmdbInfo> info;
    try {
        auto ask = m_host->details(item);
        info = co_await ask;
    } catch (const std::exception &) {
        // A failed load still marks the details ready, only with none to show.
        info.reset(); // no details shown
    }
    if (!self || m_closed || request != m_infoRequest) co_return;
    m_info = std::move(info);
    m_infoReady = true;
    Q_EMIT infoChanged();
}

// --- Positions and the next episode ---

void WatchSession::savePosition(bool notify) {
    // A channel has no position to keep. While lent, the active player is the borrower's, so its
    // position is saved.
    if (live()) return;
    Player *p = activePlayer();
    if (!p) return;
    m_host->savePosition(m_cur, std::chrono::milliseconds(p->position()), std::chrono::milliseconds(p->duration()),
                         notify);
}

void WatchSession::offerNext() {
    savePosition(true);
    // The position is saved first, even when no next episode exists or autoplay is off.
    const std::optional<WatchEpisode> next = episodeAfter(m_episodes, m_cur.key());
    if (!next || !next->item) return;
    if (!m_host->prefs().autoplayNext) return;
    m_upNext = next;
    m_countdown = kCountdownFrom;
    Q_EMIT upNextChanged();
    // Stopping before starting makes the countdown start from a full interval.
    m_upNextTimer.stop();
    m_upNextTimer.start();
}

void WatchSession::upNextTick() {
    if (m_closed || !m_upNext) {
        m_upNextTimer.stop();
        return;
    }
    // The timer keeps running; the countdown holds at its value until the picture comes back.
    if (m_lent) return; // the count waits while the full-screen player has the picture
    if (m_countdown > 1) {
        --m_countdown;
        Q_EMIT upNextChanged();
        return;
    }
    m_upNextTimer.stop();
    playUpNext();
}

void WatchSession::playUpNext() {
    m_upNextTimer.stop();
    if (!m_upNext || !m_upNext->item) return;
    // Copied first because switchTo resets m_upNext.
    const MediaItem next = *m_upNext->item;
    switchTo(next, qint64(0));
}

void WatchSession::cancelUpNext() {
    m_upNextTimer.stop();
    if (!m_upNext) return;
    m_upNext.reset();
    Q_EMIT upNextChanged();
}

// --- Switching and tuning ---

void WatchSession::switchTo(const MediaItem &item, std::optional<qint64> atMs) {
    if (!shownAndHeld() || !m_player || !hasUrl(item)) return;
    // A live item takes the tuning path with its own resets.
    if (item.kind == MediaKind::live) {
        tuneTo(item);
        return;
    }
    // The old item's position is saved before m_cur changes.
    savePosition(false);
    m_upNextTimer.stop();
    // A start() still under way sees the change and stops before opening.
    ++m_switches;
    // An explicit position wins. Without one, a saved resume point is used when auto-resume is on.
    // playUpNext passes 0, so the next episode starts from the beginning.
    if (!atMs && m_host->prefs().autoResume)
        if (const std::optional<std::chrono::milliseconds> saved = m_host->resumeFor(item)) atMs = saved->count();

    // Only a film page changes its details; every episode shares the series' details.
    if (!isEpisode() && item.key() != m_cur.key()) {
        // A film page shows the details of the title now playing; an episode page keeps the series'.
        m_info.reset();
        m_infoReady = false;
        Q_EMIT infoChanged();
        startDetached(loadInfo(item));
    }
    m_cur = item;
    m_upNext.reset();
    m_error.clear();
    m_season.reset();
    m_qualities.clear();
    m_position = atMs.value_or(0);
    m_duration = 0;
    m_started = false;
    Q_EMIT itemChanged();
    Q_EMIT upNextChanged();
    Q_EMIT errorChanged();
    Q_EMIT paneStateChanged();
    Q_EMIT qualitiesChanged();
    Q_EMIT layoutChanged();
    Q_EMIT stateChanged();
    Q_EMIT positionChanged();

    // A switched-to item counts as watched at once, not at its first frame.
    m_host->markWatched(makeItem(MediaItem(item)));
    openItem(item, atMs);
}

void WatchSession::openItem(const MediaItem &item, std::optional<qint64> atMs) {
    try {
        // An open that throws shows as the page's error.
        m_player->open(item.url.value_or(QString()), item.hdr.value_or(Headers()), atMs);
    } catch (const std::exception &e) {
        failed(QString::fromUtf8(e.what()));
    }
}

void WatchSession::tuneTo(const MediaItem &item) {
    // Tuning to the channel already playing does nothing.
    if (!shownAndHeld() || !m_player || !hasUrl(item) || item.key() == m_cur.key()) return;
    m_stallTimer.stop();
    ++m_switches;
    m_cur = item;
    m_error.clear();
    m_qualities.clear();
    // The old channel's guide goes. onTuned fetches the new one.
    m_guide.clear();
    m_started = false;
    Q_EMIT itemChanged();
    Q_EMIT errorChanged();
    Q_EMIT qualitiesChanged();
    Q_EMIT layoutChanged();
    Q_EMIT guideChanged();
    Q_EMIT stateChanged();

    m_host->markWatched(makeItem(MediaItem(item)));
    onTuned();
    // A copy chosen earlier for this channel is reopened in its place.
    openLive(m_copyOf.value(item.key(), item));
}

MediaItemPtr WatchSession::findItem(const QString &key) const {
    // Looks in the episodes first, then the channels, then the host.
    for (const WatchEpisode &e : m_episodes)
        if (e.item && e.item->key() == key) return e.item;
    for (const MediaItemPtr &c : m_channels)
        if (c && c->key() == key) return c;
    return m_host->itemByKey(key);
}

void WatchSession::switchToKey(const QString &key, double atMs) {
    if (const MediaItemPtr found = findItem(key))
        switchTo(*found, atMs < 0 ? std::nullopt : std::optional<qint64>(qRound64(atMs)));
}

void WatchSession::tuneToKey(const QString &key) {
    if (const MediaItemPtr found = findItem(key)) tuneTo(*found);
}

// --- Leaving and returning to the foreground ---

void WatchSession::onLifecycle(Lifecycle state) {
    // While lent, leaving the foreground is left to the full-screen player.
    if (m_closed || m_lent || !m_player || m_player->isReleased()) return;
    // m_pausedByLeave goes in so that only a pause made on leaving is undone on return.
    switch (leaveActionFor(m_host->prefs().pauseOnLeave, phaseOf(state), m_player->playing(), m_pausedByLeave)) {
    case LeaveAction::pause:
        m_pausedByLeave = true;
        m_player->pause();
        break;
    case LeaveAction::resume:
        m_pausedByLeave = false;
        m_player->play();
        break;
    case LeaveAction::none:
        break;
    }
}

// --- The controls and the keys ---

bool WatchSession::handleKey(int key, int modifiers, bool autoRepeat) {
    Q_UNUSED(modifiers);
    if (m_closed) return false;
    // While lent, keys act as if there were no player.
    const bool hasPlayer = m_player && !m_player->isReleased() && !m_lent;
    switch (watchKeyAction(key, autoRepeat ? KeyPhase::repeat : KeyPhase::down, hasPlayer, live())) {
    case WatchKeyAction::passOn:
        return false;
    case WatchKeyAction::togglePlay:
        togglePlay();
        break;
    case WatchKeyAction::zapPrevious:
        zapBy(-1);
        break;
    case WatchKeyAction::zapNext:
        zapBy(1);
        break;
    case WatchKeyAction::seekBack:
        seekBy(-m_prefs.seekSecs);
        break;
    case WatchKeyAction::seekForward:
        seekBy(m_prefs.seekSecs);
        break;
    case WatchKeyAction::fullScreen:
        fullScreen();
        break;
    case WatchKeyAction::toggleMute:
        toggleMute();
        break;
    }
    // Every key handled here shows the controls and restarts their hide delay.
    showControls();
    return true;
}

void WatchSession::togglePlay() {
    if (m_closed || !m_player || m_player->isReleased()) return;
    m_player->playOrPause();
}

void WatchSession::toggleMute() {
    if (m_closed || !m_player || m_player->isReleased()) return;
    const MuteChange change = watchMuteToggle(m_volume, m_volumeBeforeMute);
    // The volume to restore is remembered only when the toggle returns one.
    if (change.rememberAs) m_volumeBeforeMute = *change.rememberAs;
    m_player->setVolume(change.volume);
}

void WatchSession::seekBy(int seconds) {
    if (m_closed || !m_player || m_player->isReleased()) return;
    m_player->seek(watchSeekTarget(m_player->position(), seconds, m_duration));
    showControls();
}

void WatchSession::zapBy(int step) {
    if (!shownAndHeld() || !live() || channelCount() < 2) return;
    const int target = m_zap.step(index(), step, channelCount());
    // The flash shows the target's place counted from 1, then its name.
    flash(QString::number(target + 1) + QStringLiteral(" · ") + m_channels[target]->name);
    // Each press restarts the zap timer, so only the target after the last press is tuned.
    armZap();
}

void WatchSession::armZap() {
    m_zapTimer.stop();
    if (!m_closed) m_zapTimer.start();
}

void WatchSession::showControls() {
    if (m_closed) return;
    if (!m_controls) {
        m_controls = true;
        Q_EMIT controlsChanged();
    }
    scheduleHide();
}

void WatchSession::scheduleHide() {
    m_hideTimer.stop();
    if (m_closed) return;
    const int secs = m_host->prefs().controlsHideSecs;
    // A delay of 0 or less leaves the controls shown.
    if (secs > 0) m_hideTimer.start(secs * 1000);
}

void WatchSession::onHideTimer() {
    // Hides only when the page is neither closed nor lent and watchHidesControls allows it for the
    // play, drag and shown states.
    if (!watchHidesControls(!m_closed && !m_lent, m_playing, m_drag.has_value(), m_controls)) return;
    m_controls = false;
    Q_EMIT controlsChanged();
}

void WatchSession::dragTo(double value) {
    if (!shownAndHeld()) return;
    // The drag is a fraction of the duration, held in 0 to 1.
    m_drag = std::clamp(value, 0.0, 1.0);
    Q_EMIT positionChanged();
}

void WatchSession::endDrag(double value) {
    if (!shownAndHeld()) return;
    const double v = std::clamp(value, 0.0, 1.0);
    // A duration of 120000 ms and a value of 0.25 seek to 30000 ms.
    const qint64 target = qRound64(double(m_duration) * v);
    if (m_player && !m_player->isReleased()) m_player->seek(target);
    // The position is set at once so the slider does not jump back before the player reports.
    m_position = target;
    m_drag.reset();
    Q_EMIT positionChanged();
    showControls();
}

void WatchSession::chooseQuality(int index) {
    if (m_closed || !m_player || m_player->isReleased() || index < 0 || index >= m_qualities.size()) return;
    const QualityChoice &choice = m_qualities[index];
    // A choice without a track selects "auto".
    m_player->setVideoTrack(choice.track ? choice.track->id : QStringLiteral("auto"));
    showControls();
}

void WatchSession::openDetails() {
    if (m_closed || !NavGuard::allow()) return;
    // The player pauses before the details page opens over this one.
    if (m_player && !m_player->isReleased()) m_player->pause();
    if (m_series)
        ItemRouter::instance().routes().openPage(ItemPage::seriesPage, *m_series, {});
    else
        ItemRouter::instance().routes().openPage(ItemPage::filmPage, m_cur, {});
}

void WatchSession::setSeason(int season) {
    m_season = season;
    Q_EMIT paneStateChanged();
}

void WatchSession::togglePlot() {
    m_plotOpen = !m_plotOpen;
    Q_EMIT paneStateChanged();
}

void WatchSession::back() {
    // Only a page still on the stack is closed.
    if (Pages::instance().contains(this)) Pages::instance().close(this);
}

// --- Full screen and back ---

void WatchSession::fullScreen() {
    if (!shownAndHeld() || !m_player || m_player->isReleased() || !m_controller) return;
    if (!NavGuard::allow()) return;
    // Saved before lending, as the player leaves this session's hands.
    savePosition(false);
    m_lent = true;
    m_hideTimer.stop();
    Q_EMIT lentChanged();
    Q_EMIT controllerChanged(); // the stage's video lets go of the picture
    Q_EMIT stateChanged();

    // The full-screen page shows the picture once the stage has drawn its last frame without it.
    QQuickWindow *window = m_window.data();
    if (!window) window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow());
    if (!window) {
        for (QWindow *w : QGuiApplication::topLevelWindows())
            if (auto *q = qobject_cast<QQuickWindow *>(w); q && q->isVisible()) {
                window = q;
                break;
            }
    }
    if (!window) {
        lend();
        return;
    }
    // lend() runs once, on whichever comes first: the window's next swapped frame or the
    // frameWaitMs timeout. The shared flag and connection let either path disconnect the other.
    auto fired = std::make_shared<bool>(false);
    auto conn = std::make_shared<QMetaObject::Connection>();
    const auto go = [this, fired, conn] {
        if (*fired) return;
        *fired = true;
        disconnect(*conn);
        lend();
    };
    *conn = connect(window, &QQuickWindow::frameSwapped, this, go, Qt::QueuedConnection);
    QTimer::singleShot(std::max(0, m_timings.frameWaitMs), this, go);
    // Asks the window for a frame so frameSwapped follows.
    window->update();
}

void WatchSession::lend() {
    if (!m_lent) return;
    // The player went away while waiting: the lent state is undone, unless the page has closed.
    if (m_closed || !m_player || m_player->isReleased() || !m_controller) {
        if (!m_closed) {
            m_lent = false;
            Q_EMIT lentChanged();
            Q_EMIT controllerChanged();
            Q_EMIT stateChanged();
        }
        return;
    }
    PlayRequest request;
    request.title = m_cur.name;
    request.url = m_cur.url.value_or(QString());
    request.item = m_cur;
    request.headers = m_cur.hdr;
    // The channel list goes along only when the original request brought a queue.
    if (live() && m_request.queue.size() >= 2) request.queue = m_channels;
    ItemList::Vector episodeItems;
    for (const WatchEpisode &e : std::as_const(m_episodes))
        if (e.item) episodeItems.push_back(e.item);
    if (!episodeItems.empty()) request.episodes = ItemList(std::move(episodeItems));

    auto lent = std::make_shared<MiniSession>();
    lent->item = m_cur;
    lent->title = m_cur.name;
    lent->catchUp = false;
    // The player and controller move into the MiniSession, leaving m_player empty while lent.
    lent->player = std::move(m_player);
    lent->controller = std::move(m_controller);
    m_lender = lent;

    auto *borrower = new PlayerSession(request, m_host);
    QPointer<WatchSession> self(this);
    // The callback keeps m_cur on whatever the full-screen page plays.
    borrower->borrow(lent, [self](const MediaItem &item) {
        if (self && !self->m_closed) self->m_cur = item;
    });
    m_borrower = borrower;
    // The borrower's close brings the player back through takeBack.
    connect(borrower, &PlayerSession::closedChanged, this, &WatchSession::takeBack);
    Pages::instance().push(PlayerRoutes::playerPage(), borrower,
                           {{QStringLiteral("session"), QVariant::fromValue<QObject *>(borrower)}});
    borrower->begin();
}

void WatchSession::takeBack() {
    if (!m_lender) return;
    // Clearing m_lender first makes a second call return at once.
    const MiniSessionPtr lent = std::exchange(m_lender, nullptr);
    // Dropping the borrower's connections stops its later signals from calling takeBack again.
    if (m_borrower) disconnect(m_borrower, nullptr, this, nullptr);
    m_borrower = nullptr;
    m_player = std::move(lent->player);
    m_controller = std::move(lent->controller);
    if (m_closed) return; // the page's own close releases them
    m_lent = false;
    if (m_player && !m_player->isReleased()) {
        m_playing = m_player->playing();
        m_buffering = m_player->buffering();
        m_duration = m_player->duration();
        // A channel keeps its position; a film or episode takes the player's.
        m_position = live() ? m_position : m_player->position();
    }
    m_season.reset();
    m_error.clear();
    // The full-screen player drew the subtitles at its own size.
    if (m_player && !m_player->isReleased()) applySubtitleStyle(*m_player, stageSubtitles(m_prefs.subtitles));
    // Starts a new journal entry, since the full-screen page's session played meanwhile.
    beginJournal();
    Q_EMIT controllerChanged();
    Q_EMIT lentChanged();
    Q_EMIT itemChanged();
    Q_EMIT stateChanged();
    Q_EMIT positionChanged();
    Q_EMIT errorChanged();
    Q_EMIT paneStateChanged();
    Q_EMIT layoutChanged();
    if (live()) {
        // The channel may have changed in full screen, so the guide is cleared, fetched again and
        // the tune recorded.
        m_guide.clear();
        Q_EMIT guideChanged();
        onTuned();
    }
    showControls();
    Q_EMIT focusRequested();
    // A past programme chosen in full screen takes the full-screen page's place: the page's own
    // player, back under it, stays paused rather than playing unseen.
    QTimer::singleShot(0, this, [this] {
        if (m_closed || m_lent || !m_player || m_player->isReleased()) return;
        if (Pages::instance().contains(this) && !Pages::instance().isTop(this)) m_player->pause();
    });
}

// --- Closing ---

void WatchSession::pageClosing() {
    if (m_closed) return;
    m_closed = true;
    // A start() still awaiting sees the new generation and stops.
    ++m_generation;
    // A page that never began holds nothing to release.
    if (!m_begun) {
        Q_EMIT closedChanged();
        return;
    }
    // A full-screen page still holding the player gives it back first.
    if (m_borrower) m_borrower->closePage();
    // With m_closed set, takeBack moves the player back and returns early, so the releases below
    // cover it.
    if (m_lender) takeBack();

    disconnect(m_lifeSub);
    m_host->setBusy(false);
    // The final save notifies, unlike the periodic ones.
    if (!live() && m_player && !m_player->isReleased())
        m_host->savePosition(m_cur, std::chrono::milliseconds(m_player->position()),
                             std::chrono::milliseconds(m_player->duration()), true);
    unsubscribe();
    disconnect(m_firstFrame);
    for (QTimer *t : {&m_hideTimer, &m_saveTimer, &m_upNextTimer, &m_zapTimer, &m_stallTimer, &m_tickTimer,
                      &m_flashTimer})
        t->stop();
    (void)m_zap.take();
    if (live()) m_host->setSetting(QStringLiteral("lastLiveOpen"), Json(false), false);
    if (WakeLock *w = m_host->wakeLock()) w->release(m_wakeHolder);
    // The controller is released before the player.
    if (m_controller) m_controller->release();
    if (m_player) m_player->release();
    CrashGuard::end();
    Q_EMIT controllerChanged();
    Q_EMIT closedChanged();
}

} // namespace kv
