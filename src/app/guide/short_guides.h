#pragma once
// The short guides (the current and the next programme) of the channels that the guide's list
// shows, fetched as the list needs them: only for the rows on screen, once the scrolling has
// rested for a short pause, a few at a time. A row that leaves the screen before its request went
// out is dropped from the queue; a request already under way ends and its answer is kept.
// Answers are kept by the item's key (source and id), so two sources' channels with the same id
// never share one; a failed request counts as an empty guide.
#include "models/media.h"
#include "sources/xtream_parse.h"
#include "util/task_scope.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <qcorotask.h>

namespace kv {

class ShortGuides : public QObject {
    Q_OBJECT
public:
    using Fetch = std::function<QCoro::Task<QList<EpgEntry>>(MediaItem)>;
    enum class Status { unknown, pending, done };

    static constexpr int defaultPauseMs = 250;
    static constexpr int defaultParallel = 3;

    explicit ShortGuides(QObject *parent = nullptr);
    ~ShortGuides() override;

    void setFetch(Fetch fetch) { m_fetch = std::move(fetch); }
    void setPause(int ms) { m_pause.setInterval(ms); }
    void setParallel(int n) { m_parallel = std::max(1, n); }

    // The channels whose rows are on screen now, top to bottom. Every call restarts the pause.
    void setOnScreen(const ItemList &items);
    Status status(const QString &key) const;
    QList<EpgEntry> entries(const QString &key) const { return m_done.value(key); }
    // Forgets every answer (a new list asks again).
    void clear();

    int started() const { return m_started; }
    int running() const { return int(m_running.size()); }

Q_SIGNALS:
    // A channel's request began or ended.
    void changed(const QString &key);

private:
    void pump();
    QCoro::Task<> fetchOne(MediaItemPtr item);

    Fetch m_fetch;
    QTimer m_pause;
    int m_parallel = defaultParallel;
    ItemList m_onScreen;
    QHash<QString, QList<EpgEntry>> m_done;
    QSet<QString> m_running;
    int m_started = 0;
    quint64 m_generation = 0;
    TaskScope m_scope;
};

} // namespace kv
