/*
 * Runs one full-screen play. The constructor sets up the queue, the zapper and the timers. begin()
 * takes a player, either adopted from a mini player or made by the host, subscribes to its
 * signals, and either resumes it or starts the coroutine that applies settings and opens the
 * stream. pageClosing() undoes all of this once. Asynchronous steps capture a QPointer and
 * m_generation and stop when either no longer matches; closing bumps the generation. Live queues
 * change channel through m_zapper, whose outcomes applyZap carries out, and a stalled or failing
 * live stream tries the host's alternates through failover(). In the end the player goes back to a
 * lender, moves to the mini player, or is released.
 */
#include "player_session.h"

#include "l10n/l10n.h"
#include "net/provider_url.h"
#include "platform/app_lifecycle.h"
#include "platform/wake_lock.h"
#include "playback/crash_journal.h"
#include "player/engine_settings.h"
#include "util/clock.h"
#include "util/redact.h"
#include "util/unhandled.h"

#include <QCoreApplication>
#include <QDateTime>
#include <qcorotimer.h>

namespace kv {

namespace {

// Each page holds the wake lock under a name of its own.
QString nextWakeHolder() {
    // The counter counts up for the whole process, so each page gets a distinct holder name, for
    // example "player:1" and then "player:2".
    static quint64 serial = 0;
    return QStringLiteral("player:") + QString::number(++serial);
}

void oneShot(QTimer &t, int ms) {
    // Only configures the timer; callers start it when needed.
    t.setSingleShot(true);
    t.setInterval(ms);
}

} // namespace

PlayerSession::PlayerSession(const PlayRequest &request, PlayerHost *host, QObject *parent)
    : PlayerSession(request, host, Timings{}, parent) {}

PlayerSession::PlayerSession(const PlayRequest &request, PlayerHost *host, Timings timings, QObject *parent)
    : PageModel(parent), m_request(request), m_host(host), m_wakeHolder(nextWakeHolder()), m_timings(timings),
      m_prefs(withChoices(host->prefs(), request.choices)), m_vod(request.item), m_vodTitle(request.title) {
    const QueueStart start = queueStart(request.item, request.queue);
    m_queue = start.queue;
    m_index = start.index;
    m_zapper.setQueue(m_queue, m_index);

    m_saveTimer.setInterval(m_timings.saveMs);
    m_tickTimer.setInterval(m_timings.tickMs);
    m_statsTimer.setInterval(1000);
    oneShot(m_stallTimer, m_timings.stallMs);
    oneShot(m_flashTimer, m_timings.flashMs);
    // A negative hide delay is clamped to 0 here, and scheduleHide() starts the timer only when
    // the delay is positive.
    oneShot(m_hideTimer, std::max(0, m_prefs.controlsHideSecs) * 1000);
    m_zapTimer.setSingleShot(true);
    m_episodes = request.episodes;
    m_nextTimer.setInterval(m_timings.countdownTickMs);
    connect(&m_nextTimer, &QTimer::timeout, this, &PlayerSession::countdownTick);

    connect(&m_saveTimer, &QTimer::timeout, this, [this] { savePosition(false); });
    connect(&m_tickTimer, &QTimer::timeout, this, [this] {
        // The guide is re-announced each tick only for live streams while the controls are
        // visible.
        if (!m_closed && live() && m_controlsShown) Q_EMIT epgChanged();
    });
    connect(&m_stallTimer, &QTimer::timeout, this, [this] {
        // If a live stream has not shown a positive position within stallMs, the next alternate is
        // tried.
        if (!m_closed && !m_started) failover();
    });
    connect(&m_flashTimer, &QTimer::timeout, this, [this] {
        if (m_closed) return;
        m_flash.clear();
        Q_EMIT flashChanged();
    });
    connect(&m_zapTimer, &QTimer::timeout, this, [this] {
        if (m_closed) return;
        applyZap(m_zapper.due());
        armZapTimer();
    });
    connect(&m_hideTimer, &QTimer::timeout, this, [this] {
        // Hiding is skipped while paused, covered, while a sheet is open, or while another page
        // lies on top of this one.
        if (m_closed || !playing() || m_covered || m_sheetOpen) return;
        if (Pages::instance().contains(this) && !Pages::instance().isTop(this)) return;
        hideControls();
    });
    connect(&m_statsTimer, &QTimer::timeout, this, [this] {
        if (!m_closed) Q_EMIT statsChanged();
    });
    initSheets();
}

PlayerSession::~PlayerSession() {
    // pageClosing() returns at once when closing already ran, so an earlier close is not repeated.
    pageClosing();
}

const MediaItem &PlayerSession::current() const {
    // Whenever the queue is non-empty, m_index is expected to be a valid position in it.
    if (!m_queue.isEmpty()) return *m_queue[m_index];
    return m_vod;
}

QString PlayerSession::title() const {
    return m_queue.isEmpty() ? m_vodTitle : current().name;
}

MediaItem PlayerSession::sourceAt(int position) const {
    // The lookup order is: an alternate failover chose for this position, then the queue item at
    // that position, then the request's own item.
    if (const auto it = m_altFor.constFind(position); it != m_altFor.constEnd()) return *it;
    if (!m_queue.isEmpty() && position >= 0 && position < m_queue.size()) return *m_queue[position];
    return m_request.item;
}

// --- Start ---

void PlayerSession::adopt(MiniSessionPtr session) {
    // Adoption is ignored after begin() or without a player.
    if (m_begun || !session || !session->player) return;
    m_adopted = std::move(session);
}

void PlayerSession::borrow(MiniSessionPtr session, std::function<void(const MediaItem &)> onChanged) {
    if (m_begun || !session || !session->player) return;
    // m_lender keeps a second reference, so pageClosing can hand the player and controller back to
    // the view that lent them.
    m_lender = session;
    m_onBorrowedChange = std::move(onChanged);
    m_adopted = std::move(session);
}

void PlayerSession::begin() {
    if (m_begun || m_closed) return;
    m_begun = true;
    m_host->setBusy(true);
    // One player plays at a time: a running mini player goes, right after this step.
    if (!m_adopted) QTimer::singleShot(0, &MiniPlayer::instance(), [] { MiniPlayer::instance().close(); });
    if (auto *l = qobject_cast<AppLifecycle *>(m_host->lifecycle()))
        m_subs << connect(l, &AppLifecycle::stateChanged, this, &PlayerSession::onLifecycle);
    CrashGuard::begin(journalBeginLabel(live(), m_request.url, m_prefs.decoder));

    if (m_adopted) {
        m_opened = true;
        m_player = std::move(m_adopted->player);
        m_controller = std::move(m_adopted->controller);
        // An adopted session may carry no controller. Then one is built, using hardware unless the
        // decoder setting is "software".
        if (!m_controller)
            m_controller =
                std::make_unique<VideoController>(m_player.get(), m_prefs.decoder != QLatin1String("software"));
        m_adopted.reset();
        // The adopted player is already running, so its present state is read directly instead of
        // waiting for signals.
        m_playing = m_player->playing();
        m_buffering = m_player->buffering();
        m_duration = m_player->duration();
        m_position = m_player->position();
        m_rate = m_player->rate();
    } else {
        PlayerOptions options = PlayerOptions::fullScreen(m_prefs.tv);
        m_player = m_host->makePlayer(options);
        m_controller =
            std::make_unique<VideoController>(m_player.get(), m_prefs.decoder != QLatin1String("software"));
    }
    Q_EMIT controllerChanged();

    // The host may give no wake lock; the session then plays without one.
    if (WakeLock *w = m_host->wakeLock()) w->hold(m_wakeHolder);
    subscribe();
    m_subs << m_host->watchPrefs(this, [this] { onPrefsChanged(); });
    m_saveTimer.start();
    m_tickTimer.start();
    // An adopted player is already open, so it only resumes. Otherwise the start coroutine runs
    // detached.
    if (m_opened)
        resume();
    else
        startDetached(start());
    scheduleHide();
}

// The adopted player plays on: its present state, the journal's "playing", the bookkeeping.
void PlayerSession::resume() {
    // Marking the session started keeps the stall timer from failing over a player that is already
    // playing.
    m_started = true;
    CrashGuard::mark(QStringLiteral("playing"));
    Q_EMIT stateChanged();
    Q_EMIT positionChanged();
    startDetached(loadChapters());
    // Announces the item, records it as watched and, for live streams, loads the short guide.
    onChannelChanged();
}

void PlayerSession::subscribe() {
    Player *p = m_player.get();
    m_subs << connect(p, &Player::playingChanged, this, [this](bool v) { setPlaying(v); });
    m_subs << connect(p, &Player::logLine, this,
                      [](const QString &level, const QString &prefix, const QString &text) {
                          CrashGuard::log(level + u' ' + prefix + QStringLiteral(": ") + redactUrls(text));
                      });
    m_subs << connect(p, &Player::errorOccurred, this, &PlayerSession::onError);
    m_subs << connect(p, &Player::bufferingChanged, this, [this](bool v) {
        // Unchanged buffering values emit nothing.
        if (m_buffering == v) return;
        m_buffering = v;
        Q_EMIT stateChanged();
    });
    m_subs << connect(p, &Player::durationChanged, this, [this](qint64 ms) {
        m_duration = ms;
        Q_EMIT stateChanged();
    });
    m_subs << connect(p, &Player::rateChanged, this, [this](double r) {
        m_rate = r;
        Q_EMIT stateChanged();
    });
    m_subs << connect(p, &Player::positionChanged, this, &PlayerSession::onPosition);
    m_subs << connect(p, &Player::completedChanged, this, [this](bool done) {
        // Reaching the end offers the next episode only for non-live plays.
        if (done && !m_closed && !live()) offerNextEpisode();
    });
}

QCoro::Task<> PlayerSession::start() {
    // The session may close at any await below: `self` tells whether it still exists, the
    // generation whether it is still the one this start belongs to.
    QPointer<PlayerSession> self(this);
    const quint64 gen = m_generation;
    // A zero-length sleep gives the event loop a turn between groups of engine settings. After
    // each turn the code checks again that the session exists and still belongs to this start.
    const auto yieldTurn = [] { return QCoro::sleepFor(std::chrono::milliseconds(0)); };
    try {
        applyBuffer(*m_player, m_prefs.bufferSecs);
        {
            auto turn = yieldTurn();
            co_await turn;
        }
        if (!self || !aliveFor(gen)) co_return;
        if (live()) {
            // Rewind allowance and fast start apply only to live streams; the tv setting selects
            // the first value passed, otherwise the second.
            allowRewind(*m_player, m_prefs.tv ? 24 : 48);
            applyFastStart(*m_player, m_prefs.fastStart);
            auto turn = yieldTurn();
            co_await turn;
            if (!self || !aliveFor(gen)) co_return;
        }
        applyPlaybackPrefs(*m_player, m_prefs.audioLang, m_prefs.subLang, m_prefs.subsOn, m_prefs.userAgent);
        applySubtitleStyle(*m_player, m_prefs.subtitles);
        {
            auto turn = yieldTurn();
            co_await turn;
        }
        if (!self || !aliveFor(gen)) co_return;
        applyShaders(*m_player, m_prefs.shaders);
        {
            auto turn = yieldTurn();
            co_await turn;
        }
        if (!self || !aliveFor(gen)) co_return;
        CrashGuard::mark(QStringLiteral("props"));
        CrashGuard::mark(QStringLiteral("open"));
        // Without a queue, a copy of the item is opened with the request's URL and headers, at the
        // request's start position in milliseconds if one was given.
        if (m_queue.isEmpty()) {
            MediaItem source = m_vod;
            source.url = m_request.url;
            if (m_request.headers) source.hdr = *m_request.headers;
            openSource(source, m_request.at ? std::optional<qint64>(m_request.at->count()) : std::nullopt);
        } else {
            openQueue();
        }
        CrashGuard::mark(QStringLiteral("opened"));
        // m_opened is set only after the open returned without throwing; minimize() refuses
        // sessions that are not opened.
        m_opened = true;
        armStall();
        startDetached(loadChapters());
        // The speed setting applies only to non-live plays, and only when it differs from 1.0.
        if (!live() && !qFuzzyCompare(m_prefs.speed, 1.0)) m_player->setRate(m_prefs.speed);
        onChannelChanged();
    } catch (const std::exception &e) {
        // An exception that arrives after the session closed or restarted is dropped.
        if (!self || !aliveFor(gen)) co_return;
        const QString text = redactUrls(QString::fromUtf8(e.what()));
        CrashGuard::log(QStringLiteral("exception ") + text);
        setError(text, false);
    }
}

void PlayerSession::openSource(const MediaItem &source, std::optional<qint64> startMs) {
    // A missing URL or missing headers become empty values.
    m_player->open(source.url.value_or(QString()), source.hdr.value_or(Headers()), startMs);
}

void PlayerSession::openQueue() {
    openSource(sourceAt(m_index), std::nullopt);
}

void PlayerSession::armStall() {
    // The stall timer is always stopped, and restarted only for a live session that is still open.
    m_stallTimer.stop();
    if (live() && !m_closed) m_stallTimer.start();
}

bool PlayerSession::failover() {
    if (!live() || m_closed) return false;
    const MediaItem cur = current();
    const ItemList alternates = m_host->alternatesFor(cur);
    const QString key = cur.key();
    // m_altNext remembers, per item key, which alternate comes next. With alternates [null, A
    // without URL, B, C], the first call skips to index 2 and plays B, storing 3. The next call
    // plays C, and the one after returns false.
    int at = m_altNext.value(key, 0);
    while (at < alternates.size() && (!alternates[at] || alternates[at]->url.value_or(QString()).isEmpty()))
        ++at;
    if (at >= alternates.size()) return false;
    const MediaItem alt = *alternates[at];
    m_altNext.insert(key, at + 1);
    // The alternate is stored for this queue position, so sourceAt() and openQueue() pick it up.
    m_altFor.insert(m_index, alt);
    // Clearing m_started lets the stall timer fail over again if the alternate also never plays.
    m_started = false;
    flash(QStringLiteral("Trying another copy of ") + cur.name);
    try {
        if (m_queue.isEmpty())
            openSource(alt, std::nullopt);
        else
            openQueue();
        armStall();
    } catch (const std::exception &) {
        // the player's own error report follows
    }
    // Returns true even when opening threw, because an alternate was tried and the player reports
    // its own error.
    return true;
}

void PlayerSession::flash(const QString &text) {
    if (m_closed) return;
    // The timer restarts, so each new text stays for the full flashMs.
    m_flashTimer.stop();
    m_flash = text;
    Q_EMIT flashChanged();
    m_flashTimer.start();
}

void PlayerSession::setError(const QString &text, bool engine) {
    if (m_closed) return;
    // The picture of what played before is stale: black until the next stream plays.
    if (m_controller) m_controller->setBlank(true);
    // An identical error about the same subject emits nothing.
    if (m_error == text && m_errorFromEngine == engine && m_errorWhat == errorSubject()) return;
    m_error = text;
    m_errorFromEngine = engine;
    m_errorWhat = errorSubject();
    Q_EMIT errorChanged();
    Q_EMIT stateChanged(); // the playing state reads false on the error page
}

void PlayerSession::clearError() {
    if (m_error.isEmpty()) return;
    m_error.clear();
    m_errorWhat.clear();
    Q_EMIT errorChanged();
    Q_EMIT stateChanged();
}

QString PlayerSession::errorSubject() const {
    return m_queue.isEmpty() ? title() : queueLabel(m_index, current().name);
}

void PlayerSession::setPlaying(bool playing) {
    if (m_playing == playing) return;
    m_playing = playing;
    Q_EMIT stateChanged();
}

void PlayerSession::onPosition(qint64 ms) {
    m_position = ms;
    Q_EMIT positionChanged();
    // The first positive position and the monotonic time it arrived form the baseline for
    // behindMs(); onChannelChanged clears it for each new channel.
    if (!m_liveStart && ms > 0) {
        m_liveStart = ms;
        m_liveStartAt = clock().monotonicMs();
    }
    if (!live()) updateSkip(ms);
    // The first positive position counts as playing: the error clears, the picture shows again,
    // and the stall timer no longer fails over.
    if (ms > 0 && !m_started) {
        m_started = true;
        CrashGuard::mark(QStringLiteral("playing"));
        clearError();
        if (m_controller) m_controller->setBlank(false);
    }
}

void PlayerSession::onError(const QString &text) {
    if (m_closed) return;
    const QString redacted = redactUrls(text);
    CrashGuard::log(QStringLiteral("error ") + redacted);
    // Alternates are tried first; the error page appears only when none are left.
    if (!failover()) setError(redacted, true);
}

void PlayerSession::onPrefsChanged() {
    if (m_closed) return;
    onSheetPrefsChanged();
    // The subtitle style applies at once, also to what plays now.
    const SubtitleStyle style = m_host->prefs().subtitles;
    // Only the subtitle style is taken up here; the other settings go through onSheetPrefsChanged.
    if (style == m_prefs.subtitles) return;
    m_prefs.subtitles = style;
    if (m_player && !m_player->isReleased()) applySubtitleStyle(*m_player, style);
}

void PlayerSession::savePosition(bool notify) {
    // Nothing is saved for live streams or catch-up, or when the player is missing or released.
    if (live() || m_request.catchUp || !m_player || m_player->isReleased()) return;
    m_host->savePosition(m_vod, std::chrono::milliseconds(m_player->position()),
                         std::chrono::milliseconds(m_player->duration()), notify);
}

void PlayerSession::onChannelChanged() {
    m_liveStart.reset();
    const MediaItem cur = current();
    Q_EMIT itemChanged(cur.key(), title());
    if (m_onBorrowedChange) m_onBorrowedChange(cur);
    if (!m_request.catchUp) {
        // A queue item is passed as its shared pointer; a single item is wrapped by makeItem.
        // Catch-up neither marks items watched nor records the last live channel.
        m_host->markWatched(m_queue.isEmpty() ? makeItem(MediaItem(cur)) : m_queue[m_index]);
        if (live()) {
            // Both settings are written without notifying. lastLiveOpen goes back to false when
            // the page ends the live play itself.
            m_host->setSetting(QStringLiteral("lastLive"), Json(cur.key().toStdString()), false);
            m_host->setSetting(QStringLiteral("lastLiveOpen"), Json(true), false);
        }
    }
    m_epg.clear();
    Q_EMIT epgChanged();
    Q_EMIT channelChanged();
    // The generation and index go along, so a late guide for an earlier channel or session is
    // dropped.
    if (live()) startDetached(loadEpg(m_generation, m_index));
}

QCoro::Task<> PlayerSession::loadEpg(quint64 generation, int index) {
    QPointer<PlayerSession> self(this);
    try {
        auto ask = m_host->epg(current());
        const QList<EpgEntry> entries = co_await ask;
        // For example, if the user zaps from position 3 to 4 before the reply arrives, the index
        // no longer matches and the entries are discarded.
        if (!self || !aliveFor(generation) || m_index != index) co_return;
        m_epg = entries;
        Q_EMIT epgChanged();
    } catch (const std::exception &) {
        // no short guide
    }
}

void PlayerSession::onLifecycle(Lifecycle state) {
    if (m_closed) return;
    if (state == Lifecycle::paused) CrashGuard::mark(QStringLiteral("background"));
    // Pausing on leave applies only to non-live plays with the setting on and a player present.
    if (live() || !m_prefs.pauseOnLeave || !m_player) return;
    if ((state == Lifecycle::hidden || state == Lifecycle::paused) && m_playing) {
        m_player->pause();
        // The flag makes a return resume only what leaving paused, not what the user paused.
        m_pausedByLeave = true;
    } else if (state == Lifecycle::resumed && m_pausedByLeave) {
        m_player->play();
        m_pausedByLeave = false;
    }
}

// --- End ---

void PlayerSession::pageClosing() {
    if (m_closed) return;
    m_closed = true;
    // Bumping the generation makes every pending coroutine stop at its next check.
    ++m_generation;
    // A page that never began holds nothing to undo.
    if (!m_begun) {
        Q_EMIT closedChanged();
        return;
    }
    m_host->setBusy(false);
    CrashGuard::mark(QStringLiteral("closing"));
    // A live play that moved to the mini player, or that was borrowed, keeps lastLiveOpen as it
    // is.
    if (live() && !m_handedOff && !borrowed()) m_host->setSetting(QStringLiteral("lastLiveOpen"), Json(false), false);
    // The final save notifies, unlike the periodic saves.
    if (!live() && !m_request.catchUp && m_player && !m_player->isReleased())
        m_host->savePosition(m_vod, std::chrono::milliseconds(m_player->position()),
                             std::chrono::milliseconds(m_player->duration()), true);
    // Connections are dropped before the timers stop and the player is released, so signals
    // emitted during release do not reach a closed session.
    for (const QMetaObject::Connection &c : std::as_const(m_subs))
        disconnect(c);
    m_subs.clear();
    for (QTimer *t :
         {&m_saveTimer, &m_tickTimer, &m_stallTimer, &m_flashTimer, &m_zapTimer, &m_hideTimer, &m_statsTimer,
          &m_nextTimer})
        t->stop();
    m_zapper.cancel();
    if (WakeLock *w = m_host->wakeLock()) w->release(m_wakeHolder);
    // A borrowed player and controller go back to the lender still playing, and are not released.
    if (m_lender) {
        // Back to the view that lent it, playing on.
        m_lender->player = std::move(m_player);
        m_lender->controller = std::move(m_controller);
        m_onBorrowedChange = nullptr;
        Q_EMIT controllerChanged();
    } else {
        if (m_controller) m_controller->release();
        if (m_player) m_player->release();
    }
    CrashGuard::end();
    Q_EMIT closedChanged();
}

bool PlayerSession::minimize() {
    // A borrowed player is closed back to its lender instead of being handed to the mini player.
    if (borrowed() && !m_closed) {
        // The player is not ours to hand on: the lending view takes it back.
        closePage();
        return true;
    }
    // Only an opened, error-free session whose player is still live can be handed off.
    if (m_closed || !m_begun || !m_opened || hasError() || !m_player || m_player->isReleased()) return false;
    m_handedOff = true;
    // The position is saved with notify before the hand-off.
    savePosition(true);
    // The page's reports stop here; the mini player follows the player from now on.
    for (const QMetaObject::Connection &c : std::as_const(m_subs))
        disconnect(c);
    m_subs.clear();
    auto s = std::make_shared<MiniSession>();
    s->item = current();
    s->title = title();
    s->queue = m_queue;
    s->episodes = m_episodes;
    // The index is -1 when there is no queue.
    s->index = m_queue.isEmpty() ? -1 : m_index;
    s->catchUp = m_request.catchUp;
    s->player = std::move(m_player);
    s->controller = std::move(m_controller);
    Q_EMIT controllerChanged();
    // Because m_handedOff is set and m_player was moved out, the pageClosing that closePage()
    // leads to releases nothing and leaves lastLiveOpen as it is.
    MiniPlayer::instance().start(std::move(s));
    closePage();
    return true;
}

void PlayerSession::closePage() {
    // A page on the stack closes through the page stack; otherwise pageClosing runs directly.
    if (Pages::instance().contains(this))
        Pages::instance().close(this);
    else
        pageClosing();
}

// --- Zapping ---

void PlayerSession::applyZap(const ZapOutcome &outcome) {
    if (m_closed) return;
    if (outcome.hideControls && m_controlsShown) hideControls();
    if (!outcome.flash.isEmpty()) flash(outcome.flash);
    if (outcome.tune) tune(*outcome.tune);
    // typedChanged is emitted after every outcome, because the typed digits may have changed.
    Q_EMIT typedChanged();
}

void PlayerSession::armZapTimer() {
    m_zapTimer.stop();
    if (m_closed) return;
    if (const std::optional<qint64> at = m_zapper.nextDeadline())
        m_zapTimer.start(int(std::max<qint64>(0, *at - clock().monotonicMs())));
}

void PlayerSession::zapBy(int delta) {
    // Stepping needs a queue to step through.
    if (m_queue.isEmpty()) return;
    applyZap(m_zapper.stepBy(delta));
    armZapTimer();
}

void PlayerSession::zapTo(int position) {
    applyZap(m_zapper.jumpTo(position));
    armZapTimer();
}

void PlayerSession::goLast() {
    applyZap(m_zapper.goLast());
    armZapTimer();
}

void PlayerSession::typeDigit(const QString &digit) {
    // Only a single character is taken as a digit.
    if (m_queue.isEmpty() || digit.size() != 1) return;
    applyZap(m_zapper.typeDigit(digit[0]));
    armZapTimer();
}

void PlayerSession::commitTyped() {
    applyZap(m_zapper.commitTyped());
    armZapTimer();
}

void PlayerSession::tune(int position) {
    // Out-of-range positions, the current channel and closed sessions are ignored.
    if (m_queue.isEmpty() || position < 0 || position >= m_queue.size() || position == m_index || m_closed)
        return;
    // The zapper learns the tuned position before the index changes.
    m_zapper.tuned(position);
    m_index = position;
    // The new channel starts unplayed, so the stall timer may fail it over.
    m_started = false;
    clearError();
    onChannelChanged();
    try {
        openQueue();
        armStall();
    } catch (const std::exception &e) {
        const QString text = redactUrls(QString::fromUtf8(e.what()));
        CrashGuard::log(QStringLiteral("exception ") + text);
        setError(text, false);
    }
}

QString PlayerSession::typedName() const {
    const std::optional<int> target = m_zapper.typedTarget();
    // When the typed number matches no channel, this message is shown instead of a name.
    if (!target) return kv::tr(QStringLiteral("No such channel"));
    return m_queue[*target]->name;
}

ChannelRows *PlayerSession::channelRows(const QString &query) const {
    PlayerHost *host = m_host;
    // The dead-channel check captures the host, not the session.
    return new ChannelRows(m_queue, m_index, query, [host](const MediaItem &c) { return host->isDead(c); });
}

void PlayerSession::pickChannel() {
    // The hide timer stops while the sheet is open; sheetClosed() schedules it again.
    if (m_queue.isEmpty() || m_sheetOpen || m_closed) return;
    m_sheetOpen = true;
    m_hideTimer.stop();
    Q_EMIT sheetOpenChanged();
    Q_EMIT channelListRequested();
}

void PlayerSession::channelMenu() {
    if (m_sheetOpen || m_closed) return;
    m_sheetOpen = true;
    m_hideTimer.stop();
    Q_EMIT sheetOpenChanged();
    Q_EMIT channelMenuRequested(current().key());
}

void PlayerSession::sheetClosed() {
    if (!m_sheetOpen) return;
    m_sheetOpen = false;
    Q_EMIT sheetOpenChanged();
    if (m_closed) return;
    scheduleHide();
    Q_EMIT channelChanged(); // favourites or edits may have changed
}

bool PlayerSession::favorite() const {
    return m_host->isFavorite(current());
}

void PlayerSession::toggleFavorite() {
    if (m_closed) return;
    m_host->toggleFavorite(current());
    // favorite() is read after the toggle, so the flash reports the new state.
    flash(favorite() ? kv::tr(QStringLiteral("Added to My list"))
                     : kv::tr(QStringLiteral("Removed from My list")));
    Q_EMIT channelChanged();
}

// --- Overlay ---

void PlayerSession::togglePlay() {
    if (m_player && !m_player->isReleased()) m_player->playOrPause();
}

void PlayerSession::seekBy(int seconds) {
    if (!m_player || m_player->isReleased() || m_closed) return;
    const qint64 now = clock().monotonicMs();
    // Seeks closer together than seekGuardMs are dropped. With a 250 ms guard, seeks at 1000 and
    // 1200 ms drop the second; a clock that went backwards drops nothing.
    if (m_lastSeek && now - *m_lastSeek < m_timings.seekGuardMs && now >= *m_lastSeek) return;
    // Only accepted seeks move m_lastSeek.
    m_lastSeek = now;
    const qint64 from = m_player->position();
    const qint64 target = from + qint64(seconds) * 1000;
    // A long jump forward may teach the series its intro.
    if (seconds >= 20) learnSkip(from, target);
    // The target is clamped at 0: at 10 s, a seek of -30 s gives -20000 ms and lands at 0.
    m_player->seek(std::max<qint64>(0, target));
}

qint64 PlayerSession::behindMs() const {
    if (!live() || !m_liveStart) return 0;
    // The edge is the first position plus the time elapsed since. With a start of 60000 ms, 30 s
    // later the edge is 90000, and at position 75000 the stream is 15000 ms behind.
    const qint64 edge = *m_liveStart + (clock().monotonicMs() - m_liveStartAt);
    return std::max<qint64>(0, edge - m_position);
}

void PlayerSession::rewindLive(int seconds) {
    if (!m_player || m_player->isReleased() || m_closed) return;
    startDetached(rewindLiveSteps(seconds));
}

QCoro::Task<> PlayerSession::rewindLiveSteps(int seconds) {
    QPointer<PlayerSession> self(this);
    const quint64 gen = m_generation;
    // What the engine plays now, not the position the player already assumes after a seek.
    const auto playingAt = [this] {
        // time-pos is in seconds and is converted to milliseconds; without it, the player's own
        // position is used.
        const QVariant pos = m_player->propertyValue(QStringLiteral("time-pos"));
        return pos.isValid() ? qint64(pos.toDouble() * 1000.0) : m_player->position();
    };
    const qint64 from = playingAt();
    m_player->seek(std::max<qint64>(0, from - qint64(seconds) * 1000));
    auto wait = QCoro::sleepFor(std::chrono::milliseconds(500));
    co_await wait;
    if (!self || !aliveFor(gen) || !m_player || m_player->isReleased()) co_return;
    // The rewind counts only if the engine moved more than 1 s back: from 120000, a reading of
    // 111000 is below 119000 and reports the gap behind live.
    if (playingAt() < from - 1000)
        flash(formatClock(behindMs()) + QStringLiteral(" behind live"));
    else
        flash(kv::tr(QStringLiteral("Nothing earlier is saved for this channel")));
}

void PlayerSession::forwardLive(int seconds) {
    if (m_closed) return;
    // Forward seeks happen only when at least 2 s behind the live edge.
    if (behindMs() >= 2000)
        seekBy(seconds);
    else
        flash(kv::tr(QStringLiteral("Already live")));
}

void PlayerSession::seekTo(double ms) {
    scheduleHide();
    if (m_player && !m_player->isReleased()) m_player->seek(qRound64(ms));
}

QString PlayerSession::shape() const {
    return pictureShapes()[shapeIndex(m_prefs.aspect)].key;
}

QString PlayerSession::shapeLabel() const {
    return kv::shapeLabel(pictureShapes()[shapeIndex(m_prefs.aspect)]);
}

void PlayerSession::cycleShape() {
    const PictureShape &next = nextShape(m_prefs.aspect);
    m_prefs.aspect = next.key;
    // The new shape is saved with notify, so other watchers of the settings see it.
    m_host->setSetting(QStringLiteral("aspect"), Json(next.key.toStdString()), true);
    Q_EMIT shapeChanged();
    flash(QStringLiteral("Picture: ") + kv::shapeLabel(next));
}

void PlayerSession::toggleStats() {
    m_showStats = !m_showStats;
    m_statsTimer.stop();
    // The stats timer runs only while the stats are shown.
    if (m_showStats) m_statsTimer.start();
    Q_EMIT statsChanged();
}

QString PlayerSession::statsText() const {
    if (!m_showStats) return {};
    QString size = QStringLiteral("?x?");
    double buffer = 0;
    if (m_player && !m_player->isReleased()) {
        // The size stays "?x?" unless the video track reports a positive width and height.
        if (const std::optional<PlayerTrack> v = m_player->videoTrack(); v && v->width > 0 && v->height > 0)
            size = QString::number(v->width) + u'x' + QString::number(v->height);
        buffer = m_player->rawProperty(QStringLiteral("demuxer-cache-duration")).toDouble();
    }
    QString speed = QString::number(m_rate, 'f', 2);
    // Trailing zeros are trimmed down to one decimal: "1.50" becomes "1.5", "1.00" stops at "1.0",
    // and "1.25" stays.
    while (speed.endsWith(u'0') && !speed.endsWith(QStringLiteral(".0")))
        speed.chop(1);
    return QStringLiteral("Video   ") + size + QStringLiteral("\nBuffer  ") +
           QString::number(qint64(buffer)) + QStringLiteral("s (target ") +
           QString::number(m_prefs.bufferSecs) + QStringLiteral("s)\nDecoder ") + m_prefs.decoder +
           QStringLiteral("\nSpeed   ") + speed + QStringLiteral("x\nPos     ") + formatClock(m_position) +
           QStringLiteral(" / ") + formatClock(m_duration);
}

QString PlayerSession::nowTitle() const {
    const qint64 now = clock().nowMs();
    for (const EpgEntry &e : m_epg)
        if (e.isNow(now)) return e.title;
    return {};
}

QString PlayerSession::nextTitle() const {
    const qint64 now = clock().nowMs();
    // Returns the first entry, in list order, that starts after now.
    for (const EpgEntry &e : m_epg)
        if (e.start > now) return e.title;
    return {};
}

QString PlayerSession::errorMessage() const {
    if (m_error.isEmpty()) return {};
    // Our own refusals are already written for the viewer; the engine's reports are not.
    if (!m_errorFromEngine)
        return kv::trf(QStringLiteral("{what} could not be played."), {{QStringLiteral("what"), m_errorWhat}}) +
               u' ' + m_error;
    return playerErrorView(m_error, m_errorWhat).message;
}

bool PlayerSession::errorSuggestsDecoder() const {
    // A decoder change is suggested only for engine errors.
    return !m_error.isEmpty() && m_errorFromEngine && playerErrorView(m_error, m_errorWhat).suggestDecoder;
}

void PlayerSession::setCovered(bool covered) {
    if (m_covered == covered) return;
    m_covered = covered;
    Q_EMIT coveredChanged();
}

void PlayerSession::showControls() {
    if (m_closed) return;
    if (!m_controlsShown) {
        m_controlsShown = true;
        Q_EMIT controlsChanged();
    }
    Q_EMIT focusPlayRequested();
    // Each call asks for focus on play and restarts the hide delay, even when the controls were
    // already shown.
    scheduleHide();
}

void PlayerSession::scheduleHide() {
    m_hideTimer.stop();
    if (m_closed) return;
    if (m_prefs.controlsHideSecs > 0) m_hideTimer.start(m_prefs.controlsHideSecs * 1000);
}

void PlayerSession::hideControls() {
    m_hideTimer.stop();
    if (m_controlsShown) {
        m_controlsShown = false;
        Q_EMIT controlsChanged();
        // Focus returns to the root only when the controls actually hide.
        Q_EMIT focusRootRequested();
    }
}

void PlayerSession::toggleControls() {
    if (m_controlsShown)
        hideControls();
    else
        showControls();
}

void PlayerSession::backRequest() {
    // A first back hides the controls; a back with the controls hidden closes the page.
    if (m_controlsShown)
        hideControls();
    else
        closePage();
}

bool PlayerSession::handleKey(int key, int modifiers, bool autoRepeat) {
    if (m_closed) return false;
    const QString name = keyEventName(key, modifiers & Qt::KeypadModifier);
    // An unnamed key that is not a repeat only keeps visible controls up longer, and is reported
    // as unhandled.
    if (name.isEmpty() && !autoRepeat) {
        if (m_controlsShown) scheduleHide();
        return false;
    }
    KeyContext ctx;
    ctx.controlsShown = m_controlsShown;
    ctx.live = live();
    ctx.queue = !m_queue.isEmpty();
    ctx.typed = !m_zapper.typed().isEmpty();
    ctx.skipHint = hasSkip();
    // decideKey picks the action from the key name and the context; its handled flag is returned
    // whatever the action did.
    const KeyDecision d = decideKey(name, autoRepeat, ctx);
    switch (d.action) {
    case PlayerAction::back:
        backRequest();
        break;
    case PlayerAction::togglePlay:
        togglePlay();
        break;
    case PlayerAction::zapNext:
        zapBy(1);
        break;
    case PlayerAction::zapPrevious:
        zapBy(-1);
        break;
    case PlayerAction::seekForward30:
        seekBy(30);
        break;
    case PlayerAction::seekBack30:
        seekBy(-30);
        break;
    case PlayerAction::typeDigit:
        typeDigit(QString(d.digit));
        break;
    case PlayerAction::commitTyped:
        commitTyped();
        break;
    case PlayerAction::goLast:
        goLast();
        break;
    case PlayerAction::toggleFavorite:
        toggleFavorite();
        break;
    case PlayerAction::channelMenu:
        channelMenu();
        break;
    case PlayerAction::pickChannel:
        pickChannel();
        break;
    case PlayerAction::scheduleHide:
        scheduleHide();
        break;
    case PlayerAction::playAndShow:
        togglePlay();
        showControls();
        break;
    case PlayerAction::seekBack:
        seekBy(-m_prefs.seekSecs);
        break;
    case PlayerAction::seekForward:
        seekBy(m_prefs.seekSecs);
        break;
    case PlayerAction::showControls:
        showControls();
        break;
    case PlayerAction::rewindLive:
        rewindLive(m_prefs.seekSecs);
        break;
    case PlayerAction::forwardLive:
        forwardLive(m_prefs.seekSecs);
        break;
    case PlayerAction::minimize:
        minimize();
        break;
    case PlayerAction::skip:
        doSkip();
        break;
    case PlayerAction::none:
    case PlayerAction::ignored:
        break;
    }
    return d.handled;
}

void PlayerSession::cast() {
    if (m_closed) return;
    // With a queue, the cast uses any alternate failover chose for the current position.
    const MediaItem item = m_queue.isEmpty() ? m_vod : sourceAt(m_index);
    const QString url = item.url.value_or(QString()).trimmed();
    if (url.isEmpty()) {
        flash(kv::tr(QStringLiteral("Nothing to cast yet")));
        return;
    }
    Q_EMIT castRequested(live(), item.poster.value_or(QString()), title(), url);
}

void PlayerSession::castStarted() {
    if (m_closed) return;
    // Local playback pauses while casting.
    if (m_player && !m_player->isReleased()) m_player->pause();
    flash(kv::tr(QStringLiteral("Casting. Playing here is paused.")));
}

} // namespace kv
