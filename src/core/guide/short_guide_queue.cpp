/*
 * Runs the shared short-guide queue. show and hide keep a per-key count in m_shown and queue keys
 * whose cache entry is missing or out of date. Each of them restarts the single-shot settle timer,
 * whose timeout calls pump. pump starts detached run coroutines up to m_maxRunning. finish stores
 * the answer or a retry time in m_cache, pumps again and emits ready for a key that is still
 * shown.
 */
#include "guide/short_guide_queue.h"

#include "util/clock.h"
#include "util/log.h"
#include "util/unhandled.h"


namespace kv {

namespace {

// The first moment after `nowMs` at which the list's "now" or "next" changes: the end of the
// running programme, or the start of the next one; none when nothing is running or ahead.
std::optional<qint64> nextChange(const QList<EpgEntry> &entries, qint64 nowMs) {
    std::optional<qint64> out;
    for (const EpgEntry &e : entries) {
        for (qint64 t : {e.start, e.stop}) {
            // Both ends count: with programmes 10:00–11:00 and 11:00–12:00 and now 10:30, the
            // candidates are 11:00, 11:00 and 12:00, so the change is at 11:00.
            if (t > nowMs && (!out || t < *out)) out = t;
        }
    }
    return out;
}

} // namespace

ShortGuideQueue::ShortGuideQueue(Fetch fetch, Clock *clock, QObject *parent)
    : QObject(parent), m_fetch(std::move(fetch)), m_clock(clock) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettlePause);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        m_settled = true;
        pump();
    });
}

ShortGuideQueue::~ShortGuideQueue() { m_scope.disarm(); }

Clock &ShortGuideQueue::clock() const { return m_clock ? *m_clock : kv::clock(); }

void ShortGuideQueue::show(const MediaItem &item) {
    const QString key = item.key();
    Wanted &wanted = m_shown[key];
    wanted.item = item;
    ++wanted.count;
    // A key that is already running or queued is not added twice. A fresh cache entry means no
    // request, and the view reads entries() at once.
    if (!m_running.contains(key) && !m_queue.contains(key) && needsFetch(key)) m_queue.append(key);
    unsettle();
}

void ShortGuideQueue::hide(const QString &key) {
    auto it = m_shown.find(key);
    if (it == m_shown.end()) return;
    if (--it->count <= 0) {
        m_shown.erase(it);
        m_queue.removeOne(key);
    }
    unsettle();
}

bool ShortGuideQueue::needsFetch(const QString &key) const {
    const auto it = m_cache.constFind(key);
    if (it == m_cache.constEnd()) return true;
    // A failed entry waits on the monotonic stopwatch, so changing the wall clock does not move
    // its retry. An answered entry waits on wall time, because its refresh time comes from
    // programme times.
    if (it->retryAtMono >= 0) return clock().monotonicMs() >= it->retryAtMono;
    return clock().nowMs() >= it->refreshAtMs;
}

void ShortGuideQueue::unsettle() {
    m_settled = false;
    m_settle.start();
}

void ShortGuideQueue::pump() {
    while (m_settled && m_running.size() < m_maxRunning && !m_queue.isEmpty()) {
        const QString key = m_queue.takeFirst();
        m_running.insert(key);
        const TaskScope::Token alive = m_scope.token();
        startDetached(run(m_shown.value(key).item)); // may end at once, and a `ready` slot may delete us
        // The token tells whether the queue was destroyed while the request started; if it was, no
        // member may be touched.
        if (alive.gone()) return;
    }
}

QCoro::Task<> ShortGuideQueue::run(MediaItem item) {
    const QString key = item.key();
    std::optional<QList<EpgEntry>> answer;
    try {
        QCoro::Task<QList<EpgEntry>> fetching = m_scope.guard(m_fetch(item));
        answer = co_await fetching;
    } catch (const TaskScopeGone &) {
        throw;
    } catch (...) {
        logFailure(lcGuide(), QStringLiteral("A channel's short guide could not be read"));
    }
    finish(key, std::move(answer));
}

void ShortGuideQueue::finish(const QString &key, std::optional<QList<EpgEntry>> answer) {
    m_running.remove(key);
    Cached cached;
    if (answer) {
        const qint64 now = clock().nowMs();
        cached.entries = std::move(*answer);
        // When nothing is running or ahead, the list is kept for kQuietKeep (30 minutes) from now.
        // A failure leaves entries empty and refreshAtMs 0.
        cached.refreshAtMs = nextChange(cached.entries, now).value_or(now + kQuietKeep.count());
    } else {
        cached.retryAtMono = clock().monotonicMs() + m_retryPause.count();
    }
    m_cache.insert(key, std::move(cached));
    const TaskScope::Token alive = m_scope.token();
    pump();
    // pump may start further requests first. ready is emitted only if the queue outlived that and
    // the item is still shown.
    if (!alive.gone() && m_shown.contains(key)) Q_EMIT ready(key);
}

} // namespace kv
