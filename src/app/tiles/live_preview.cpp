#include "live_preview.h"

#include "player/engine_settings.h"
#include "player_engine.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "util/redact.h"
#include "util/unhandled.h"

#include <QLoggingCategory>
#include <QPointer>
#include <qcorotimer.h>

namespace kv {

namespace {
Q_LOGGING_CATEGORY(lcPreview, "kv.preview")

PlayerOptions &previewOptions() {
    static PlayerOptions options = PlayerOptions::preview();
    return options;
}
int g_streamsOpened = 0;
int g_livePlayers = 0;

LivePreviewState::ConnectionLimit &connectionLimit() {
    static LivePreviewState::ConnectionLimit limit;
    return limit;
}

// The previews holding a stream, in the order they took it, and those waiting for one.
struct Streams {
    QList<QPointer<LivePreviewState>> holders;
    QList<QPointer<LivePreviewState>> queued;
};
Streams &streams() {
    static Streams s;
    return s;
}
} // namespace

void LivePreviewState::setConnectionLimit(ConnectionLimit limit) {
    connectionLimit() = std::move(limit);
}

QString LivePreviewState::accountOf(const MediaItem &item) {
    return item.src.value_or(QString());
}

int LivePreviewState::streamsHeld(const QString &account) {
    int n = 0;
    for (const QPointer<LivePreviewState> &p : std::as_const(streams().holders))
        if (p && p->m_account == account) ++n;
    return n;
}

void LivePreviewState::setPlayerOptions(const PlayerOptions &options) {
    previewOptions() = options;
}

int LivePreviewState::streamsOpened() {
    return g_streamsOpened;
}

int LivePreviewState::livePlayers() {
    return g_livePlayers;
}

LivePreviewState::LivePreviewState(QObject *parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        Q_EMIT waitingChanged();
        startDetached(open(m_generation));
    });
}

LivePreviewState::~LivePreviewState() {
    stop();
    streams().queued.removeAll(this);
}

void LivePreviewState::setItem(const TileItem &item) {
    if (m_item == item) return;
    const bool otherChannel = m_item.key() != item.key();
    m_item = item;
    Q_EMIT itemChanged();
    if (otherChannel) setReady(false); // the old picture fades out
    sync();
}

void LivePreviewState::setAudible(bool audible) {
    if (m_audible == audible) return;
    m_audible = audible;
    Q_EMIT audibleChanged();
    if (m_player && !m_player->isReleased()) m_player->setVolume(m_audible ? 100 : 0);
}

void LivePreviewState::setDelay(int ms) {
    if (m_delay == ms) return;
    m_delay = std::max(0, ms);
    Q_EMIT delayChanged();
}

void LivePreviewState::setShown(bool shown) {
    if (m_shown == shown) return;
    m_shown = shown;
    Q_EMIT conditionsChanged();
    sync();
}

void LivePreviewState::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    Q_EMIT conditionsChanged();
    sync();
}

void LivePreviewState::setForeground(bool foreground) {
    if (m_foreground == foreground) return;
    m_foreground = foreground;
    Q_EMIT conditionsChanged();
    sync();
}

bool LivePreviewState::wanted() const {
    const MediaItemPtr &it = m_item.item();
    return livePreviewReady() && !m_failed && m_shown && m_enabled && m_foreground && it &&
           it->kind == MediaKind::live && it->url && !it->url->isEmpty();
}

void LivePreviewState::sync() {
    if (!wanted()) {
        stop();
        setQueued(false);
        return;
    }
    if (m_player && m_openedKey == m_item.key()) return; // already shows this channel
    // Wanted anew (another channel, shown again): it may take a stream from an older preview.
    setQueued(false);
    // A new channel or a first open: (re)start the delay; an open still pending goes stale.
    ++m_generation;
    m_timer.start(m_delay);
    Q_EMIT waitingChanged();
}

QCoro::Task<> LivePreviewState::open(quint64 generation) {
    QPointer<LivePreviewState> self(this);
    if (generation != m_generation || !wanted()) co_return;
    const MediaItemPtr item = m_item.item();
    const QString account = accountOf(*item);
    if (m_holding && m_account != account) releaseStream();
    if (!m_holding) {
        m_account = account;
        int limit = 1;
        if (connectionLimit()) limit = connectionLimit()(*item);
        else if (AppState *app = QmlStates::objects().app) limit = app->maxConnectionsFor(*item);
        if (!takeStream(account, std::max(1, limit), !m_queued)) {
            setQueued(true);
            co_return;
        }
        setQueued(false);
    }
    try {
        if (!m_player) {
            m_player = std::make_unique<Player>(previewOptions());
            ++g_livePlayers;
            m_controller = std::make_unique<VideoController>(m_player.get());
            applyPreview(*m_player);
            Player *p = m_player.get();
            m_subs << connect(p, &Player::playingChanged, this, [this](bool playing) { setReady(playing); });
            m_subs << connect(p, &Player::errorOccurred, this, [this](const QString &text) {
                qCInfo(lcPreview) << "a preview stream failed:" << redactUrls(text);
                setReady(false);
            });
            Q_EMIT controllerChanged();
            // Whoever listened may have stopped the preview.
            if (!self || generation != m_generation || !m_player) co_return;
        }
        m_openedKey = item->key();
        m_player->setVolume(m_audible ? 100 : 0);
        // The video item is placed first (still transparent); the stream goes out on the next turn.
        {
            auto turn = QCoro::sleepFor(std::chrono::milliseconds(0));
            co_await turn;
        }
        // Stopped or moved on meanwhile: this open is stale and dropped, never a failure.
        if (!self || generation != m_generation || !m_player || m_player->isReleased()) co_return;
        m_player->open(*item->url, item->hdr.value_or(Headers()));
        ++g_streamsOpened;
    } catch (const std::exception &e) {
        if (!self || generation != m_generation) co_return;
        qCInfo(lcPreview) << "a preview could not open:" << redactUrls(QString::fromUtf8(e.what()));
        m_failed = true;
        stop();
        Q_EMIT failedChanged();
    }
}

void LivePreviewState::stop() {
    const bool wasWaiting = m_timer.isActive();
    m_timer.stop();
    ++m_generation; // a pending open is stale from now on
    for (const QMetaObject::Connection &c : std::as_const(m_subs))
        disconnect(c);
    m_subs.clear();
    m_openedKey.clear();
    setReady(false);
    releaseStream();
    if (m_controller || m_player) {
        if (m_controller) m_controller->release();
        if (m_player) {
            m_player->release();
            --g_livePlayers;
        }
        // Gone once the event loop runs again (the video item lets the controller go first).
        if (m_controller) m_controller.release()->deleteLater();
        if (m_player) m_player.release()->deleteLater();
        Q_EMIT controllerChanged();
    }
    if (wasWaiting) Q_EMIT waitingChanged();
}

bool LivePreviewState::takeStream(const QString &account, int limit, bool evict) {
    Streams &all = streams();
    all.holders.removeAll(nullptr);
    if (streamsHeld(account) >= limit) {
        if (!evict) return false;
        // The preview of the account that has played longest gives its stream up.
        for (const QPointer<LivePreviewState> &p : std::as_const(all.holders))
            if (p && p != this && p->m_account == account) {
                p->yieldStream();
                break;
            }
        if (streamsHeld(account) >= limit) return false;
    }
    all.queued.removeAll(this);
    all.holders.append(this);
    m_holding = true;
    m_account = account;
    return true;
}

void LivePreviewState::releaseStream() {
    if (!m_holding) return;
    m_holding = false;
    streams().holders.removeAll(this);
    // The waiting previews of the account try again once this turn is over, the last queued first.
    const QString account = m_account;
    QTimer::singleShot(0, [account] {
        const QList<QPointer<LivePreviewState>> waiting = streams().queued;
        for (auto it = waiting.crbegin(); it != waiting.crend(); ++it)
            if (*it && (*it)->m_account == account) (*it)->retry();
    });
}

void LivePreviewState::yieldStream() {
    stop();
    if (wanted()) setQueued(true);
}

void LivePreviewState::retry() {
    if (!m_queued || !wanted() || m_timer.isActive()) return;
    ++m_generation;
    m_timer.start(m_delay);
    Q_EMIT waitingChanged();
}

void LivePreviewState::setQueued(bool queued) {
    if (queued) {
        // A retry that found no stream keeps its place in the queue.
        if (!streams().queued.contains(this)) streams().queued.append(this);
    } else {
        streams().queued.removeAll(this);
    }
    if (m_queued == queued) return;
    m_queued = queued;
    Q_EMIT queuedChanged();
}

void LivePreviewState::setReady(bool ready) {
    if (m_ready == ready) return;
    m_ready = ready;
    Q_EMIT readyChanged();
}

} // namespace kv
