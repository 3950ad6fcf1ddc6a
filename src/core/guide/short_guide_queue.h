#pragma once
// The short guides (now and next) of the channel rows and cards on screen, fetched from the
// provider through one queue that every view shares.
//
//   kv::ShortGuideQueue guides([&state](kv::MediaItem item) { return state.epg(std::move(item)); });
//   connect(&guides, &kv::ShortGuideQueue::ready, view, [view](const QString &key) { view->refresh(key); });
//   guides.show(item);          // a row came on screen (served at once when cached)
//   guides.hide(item.key());    // ... and left it
//
// The rules:
//  - A view says when an item comes on screen (show) and leaves it (hide). Several places may show
//    the same item: each show is counted, and the item stays wanted until as many hides came.
//  - Nothing is asked while the user scrolls: requests start only once no show or hide came for
//    the settle pause (250 ms). Then the wanted items are asked in the order they were shown, at
//    most `maxRunning` (3) at a time; every further show or hide holds back new requests for
//    another pause (running ones go on).
//  - An item hidden before its request started is dropped from the queue and never asked. A
//    request that is already running when its item is hidden runs to its end: its answer is
//    cached, so the item shows at once when it comes back, but no `ready` is sent for it.
//  - Answers are cached by item key (MediaItem::key()). A cached list is served at once and asked
//    again, on a later show, only once it is out of date: when its running programme has ended,
//    or, when nothing was running, when the next programme has started. A list with nothing
//    running or ahead (a channel without guide data) is asked again after half an hour.
//  - A failed request is cached as an empty list; the item is not asked again for a minute, so a
//    server that is down is not asked over and over.
//  - `ready(key)` is sent when a request ends (answered or failed) while its item is shown.
//
// Wall time and the retry stopwatch come from the core's clock (util/clock.h), so tests move them.
#include "sources/xtream_parse.h"
#include "util/task_scope.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <qcorotask.h>

namespace kv {

class Clock;

class ShortGuideQueue : public QObject {
    Q_OBJECT
public:
    using Fetch = std::function<QCoro::Task<QList<EpgEntry>>(MediaItem)>;

    static constexpr std::chrono::milliseconds kSettlePause{250};
    static constexpr int kMaxRunning = 3;
    static constexpr std::chrono::milliseconds kRetryPause{60'000};
    static constexpr std::chrono::milliseconds kQuietKeep{30 * 60'000};

    // `clock` null: the core's current clock (kv::clock()), read each time.
    explicit ShortGuideQueue(Fetch fetch, Clock *clock = nullptr, QObject *parent = nullptr);
    ~ShortGuideQueue() override;

    void show(const MediaItem &item);
    void hide(const QString &key);

    // The cached guide of an item; empty while unknown, or when the last request failed.
    QList<EpgEntry> entries(const QString &key) const { return m_cache.value(key).entries; }
    // True once a request for the item has ended (answered or failed): an empty guide then means
    // "no guide data" rather than "still loading". Stays true while an out-of-date list is asked again.
    bool known(const QString &key) const { return m_cache.contains(key); }
    // True while the item is on screen somewhere.
    bool isShown(const QString &key) const { return m_shown.contains(key); }
    // True when no pause is pending, nothing waits and nothing runs.
    bool idle() const { return !m_settle.isActive() && m_queue.isEmpty() && m_running.isEmpty(); }

    void setSettlePause(std::chrono::milliseconds pause) { m_settle.setInterval(pause); }
    void setMaxRunning(int n) { m_maxRunning = qMax(1, n); }
    void setRetryPause(std::chrono::milliseconds pause) { m_retryPause = pause; }

Q_SIGNALS:
    // A request for a shown item ended; entries(key) holds its answer.
    void ready(const QString &key);

private:
    struct Cached {
        QList<EpgEntry> entries;
        qint64 refreshAtMs = 0;   // wall time from which the list is out of date
        qint64 retryAtMono = -1;  // failed: stopwatch time from which it may be asked again
    };
    struct Wanted {
        MediaItem item;
        int count = 0;
    };

    Clock &clock() const;
    bool needsFetch(const QString &key) const;
    void unsettle();
    void pump();
    QCoro::Task<> run(MediaItem item);
    void finish(const QString &key, std::optional<QList<EpgEntry>> answer);

    Fetch m_fetch;
    Clock *m_clock;
    QTimer m_settle;
    bool m_settled = false;
    int m_maxRunning = kMaxRunning;
    std::chrono::milliseconds m_retryPause = kRetryPause;
    QHash<QString, Wanted> m_shown;
    QList<QString> m_queue;   // keys waiting for a request, in the order they were shown
    QSet<QString> m_running;
    QHash<QString, Cached> m_cache;
    TaskScope m_scope;
};

} // namespace kv
