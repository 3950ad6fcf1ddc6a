/*
 * Implements the mini player's session handover: `start` adopts a session, `take` detaches it and
 * hands it out, and `close` and `expand` both build on `take`. `attach` and `detach` bracket each
 * held session, wiring the player's playing and buffering reports and the periodic position save.
 * `detach` always runs while the session is still in `m_session`, so its last save still reaches
 * it. The busy count is raised only when going from no session to one and lowered in `take`, so a
 * held session carries exactly one count however often it is replaced.
 */
#include "mini_player.h"

#include "idle_watch.h"
#include "platform/wake_lock.h"
#include "util/redact.h"

#include <QJSEngine>
#include <QLoggingCategory>

namespace kv {

namespace {
Q_LOGGING_CATEGORY(lcMini, "kv.mini")
} // namespace

MediaItem MiniSession::now() const {
    // A non-null queue entry at `index` wins; an index out of range (such as -1) or a null entry
    // falls back to `item`. The result is a copy.
    if (index >= 0 && index < queue.size() && queue[index]) return *queue[index];
    return item;
}

void MiniSession::dispose() {
    // The objects' own `release` calls come first; `unique_ptr::release` then nulls each pointer
    // while handing it to `deleteLater`, so a second `dispose` finds both null and does nothing.
    if (controller) controller->release();
    if (player) player->release();
    // Both go once the event loop runs again: a report already queued finds them released.
    if (controller) controller.release()->deleteLater();
    if (player) player.release()->deleteLater();
}

MiniPlayer::MiniPlayer(QObject *parent) : QObject(parent) {
    // Runs only between `attach` and `detach`; each timeout saves the current session's position.
    m_saveTimer.setInterval(kSaveIntervalMs);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { savePosition(); });
}

MiniPlayer &MiniPlayer::instance() {
    static MiniPlayer *m = new MiniPlayer(); // lives for the whole process
    return *m;
}

MiniPlayer *MiniPlayer::create(QQmlEngine *, QJSEngine *) {
    MiniPlayer *m = &instance();
    // C++ ownership keeps the QML engine from deleting the object that `instance` also gives to
    // C++ callers.
    QJSEngine::setObjectOwnership(m, QJSEngine::CppOwnership);
    return m;
}

void MiniPlayer::setWakeLock(WakeLock *lock) {
    m_wake = lock;
}

WakeLock *MiniPlayer::wakeLock() const {
    return m_wake;
}

void MiniPlayer::setSaver(Saver saver) {
    m_saver = std::move(saver);
}

void MiniPlayer::setExpander(Expander expander) {
    m_expander = std::move(expander);
}

void MiniPlayer::start(MiniSessionPtr s) {
    if (!s) return;
    // The session already held is not replaced: only the wake-lock hold and the three signals
    // follow.
    if (m_session != s) {
        if (m_session) {
            // The old session is detached before its player is disposed, so its last position is
            // saved while the player still exists; the busy count already carries a count for the
            // held session, so it is not raised again.
            detach();
            MiniSessionPtr old = std::move(m_session);
            old->dispose();
        } else {
            Screensaver::instance().raiseBusy();
        }
        m_session = std::move(s);
        // Without a known position, the first queue entry whose key matches `item` becomes
        // current; e.g. keys [a, b, c] with item b give index 1, and no match leaves -1.
        if (m_session->index < 0 && !m_session->queue.isEmpty()) {
            const QString key = m_session->item.key();
            for (int i = 0; i < m_session->queue.size(); ++i)
                if (m_session->queue[i] && m_session->queue[i]->key() == key) {
                    m_session->index = i;
                    break;
                }
        }
        // A new id makes the window start afresh for the new player.
        ++m_sessionId;
        attach();
    }
    if (m_wake) m_wake->hold(kWakeHolder);
    Q_EMIT sessionChanged();
    Q_EMIT nowChanged();
    Q_EMIT stateChanged();
}

MiniSessionPtr MiniPlayer::take() {
    if (!m_session) return nullptr;
    // Detached while `m_session` still holds the session, so the final `savePosition` can reach
    // it.
    detach();
    MiniSessionPtr s = std::move(m_session);
    m_session.reset();
    Screensaver::instance().lowerBusy();
    Q_EMIT sessionChanged();
    Q_EMIT nowChanged();
    return s;
}

void MiniPlayer::close() {
    MiniSessionPtr s = take();
    if (!s) return;
    // The mini hold ends before the player is disposed; with no session `take` returns null and
    // nothing is released.
    if (m_wake) m_wake->release(kWakeHolder);
    s->dispose();
}

void MiniPlayer::expand() {
    if (!m_session || !m_expander) return;
    MiniSessionPtr s = take();
    // Undoes a mute set in the window; a released player is left alone, and a thrown error does
    // not stop the handover.
    if (s->player && !s->player->isReleased()) {
        try {
            s->player->setVolume(100);
        } catch (const std::exception &) {
            // the full-screen player still plays what runs
        }
    }
    // The expander runs after `take`, so the mini player holds no session while it runs; if the
    // expander sets a session again, the release below is skipped.
    m_expander(s);
    // The full-screen player holds the wake lock from now on; the hold of the mini player goes
    // only after it, so the lock never drops in between.
    if (m_wake && !m_session) m_wake->release(kWakeHolder);
}

VideoController *MiniPlayer::controller() const {
    return m_session ? m_session->controller.get() : nullptr;
}

QString MiniPlayer::title() const {
    return m_session ? m_session->now().name : QString();
}

void MiniPlayer::attach() {
    Player *p = m_session->player.get();
    // Reports count only from the player recorded here; the check in each handler ignores a player
    // no longer attached, and a repeated value emits nothing.
    m_attached = p;
    // Every newly attached session starts unmuted in the window's state.
    m_muted = false;
    // Playing and buffering start from what the player reports now; with no player both are false.
    m_playing = p ? p->playing() : false;
    m_buffering = p ? p->buffering() : false;
    if (p) {
        m_subs << connect(p, &Player::playingChanged, this, [this, p](bool v) {
            if (m_attached != p || m_playing == v) return;
            m_playing = v;
            Q_EMIT stateChanged();
        });
        m_subs << connect(p, &Player::bufferingChanged, this, [this, p](bool v) {
            if (m_attached != p || m_buffering == v) return;
            m_buffering = v;
            Q_EMIT stateChanged();
        });
    }
    // The save timer starts even without a player; `savePosition` then returns early.
    m_saveTimer.start();
}

void MiniPlayer::detach() {
    // The window goes: the position once more, then its timer and subscriptions.
    savePosition();
    m_saveTimer.stop();
    for (const QMetaObject::Connection &c : std::as_const(m_subs))
        disconnect(c);
    m_subs.clear();
    m_attached = nullptr;
}

void MiniPlayer::savePosition() {
    // Nothing is saved without a session or a saver, for catch-up, or when `item` is live; the
    // kind checked is that of `item`.
    if (!m_session || !m_saver || m_session->catchUp || m_session->item.kind == MediaKind::live) return;
    const Player *p = m_session->player.get();
    if (!p || p->isReleased()) return;
    m_saver(m_session->item, std::chrono::milliseconds(p->position()), std::chrono::milliseconds(p->duration()));
}

void MiniPlayer::togglePlay() {
    if (!m_session || !m_session->player || m_session->player->isReleased()) return;
    m_session->player->playOrPause();
}

void MiniPlayer::toggleMute() {
    if (!m_session || !m_session->player || m_session->player->isReleased()) return;
    // The mute is the window's own flag; the volume becomes 0 or 100, not any earlier level.
    m_muted = !m_muted;
    m_session->player->setVolume(m_muted ? 0 : 100);
    Q_EMIT stateChanged();
}

void MiniPlayer::step(int delta) {
    if (!m_session || m_session->queue.isEmpty() || !m_session->player || m_session->player->isReleased())
        return;
    const int count = int(m_session->queue.size());
    // An index of -1 counts as position 0. The double modulo wraps both ways: with 5 entries, from
    // 0 and delta -1 gives ((0 - 1) % 5 + 5) % 5 = 4; from 4 and delta 1 gives 0.
    const int from = std::max(0, m_session->index);
    const int to = ((from + delta) % count + count) % count;
    if (to == m_session->index) return;
    const MediaItemPtr next = m_session->queue[to];
    // A null entry or one without a URL opens nothing.
    if (!next || !next->url || next->url->isEmpty()) return;
    try {
        m_session->player->open(*next->url, next->hdr.value_or(Headers()));
    } catch (const std::exception &e) {
        qCWarning(lcMini) << "the next channel could not be opened:" << redactUrls(QString::fromUtf8(e.what()));
        return;
    }
    // The index moves only after `open` succeeded; a thrown error leaves the channel and index as
    // they were.
    m_session->index = to;
    Q_EMIT nowChanged();
}

} // namespace kv
