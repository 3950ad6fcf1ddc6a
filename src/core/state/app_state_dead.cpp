// AppState: the dead-stream check of the loaded live channels, with its progress, cancelling and
// the results kept per source.
#include "state/app_state.h"

#include "store/prefs_store.h"
#include "net/stream_check.h"
#include "state/app_state_p.h"
#include "util/clock.h"

#include <QTimer>

namespace kv {

using namespace appstate;

namespace {
const QString kDeadKey = QStringLiteral("deadStreams");
constexpr qint64 kProgressEveryMs = 400;
} // namespace

// The check results are filed by source name, so they follow whichever source is current; with no
// current source, or none kept for it, the set is empty.
QSet<QString> AppState::deadKeys() const {
    if (!m_current) return {};
    const QSet<QString> *keys = m_deadBySource.find(m_current->name);
    return keys ? *keys : QSet<QString>();
}

bool AppState::isDead(const MediaItem &item) const {
    if (!m_current) return false;
    const QSet<QString> *keys = m_deadBySource.find(m_current->name);
    return keys && keys->contains(item.key());
}

// Depends only on the loaded live channels; checkLive still returns at once with no current source
// or while a check runs.
bool AppState::canCheck() const {
    return !m_catalog->live.isEmpty();
}

int AppState::checkedCount() const {
    if (!m_current) return 0;
    return m_checkedBySource.value(m_current->name, 0);
}

// The token taken first lets the code after the await tell whether AppState is gone before it
// touches any member.
QCoro::Task<> AppState::checkLive() {
    const TaskScope::Token alive = m_scope.token();
    if (!m_current || m_checking || m_catalog->live.isEmpty()) co_return;
    // The channel list and source name are copied, so the results are filed under the source the
    // check started with.
    const ItemList channels = m_catalog->live;
    const QString source = m_current->name;
    m_checking = true;
    m_cancelCheck = false;
    m_checkDone = 0;
    m_checkDead = 0;
    m_checkTotal = int(channels.size());
    notify();

    // Xtream servers allow few connections per account: they are probed gently.
    const bool gentle = m_client || !m_extraClients.isEmpty() || m_current->type == SourceType::xtream;
    // Ten probes run side by side, or two when the gentle condition above holds.
    const int workers = gentle ? 2 : 10;
    auto found = std::make_shared<QSet<QString>>();
    qint64 lastProgress = clock().monotonicMs();
    // Handed to checkStreams as its stop condition: true once AppState is gone or cancelling was
    // asked for.
    auto stopped = [this, alive] { return alive.gone() || m_cancelCheck; };
    // Progress is told at most every interval; results that come within one are told an interval
    // later, so the last ones before a slow channel do not wait for it.
    auto trailing = std::make_shared<bool>(false);
    // lastProgress is taken by reference from this coroutine's frame. Example: the check starts at
    // 0 ms; a result at 100 ms is within 400 ms, so it arms one trailing timer that notifies at
    // 500 ms; a result at 450 ms is past the interval and notifies at once.
    StreamResult onResult = [this, found, &lastProgress, trailing](const MediaItemPtr &item,
                                                                   const std::optional<QString> &problem,
                                                                   int finished) {
        // A set, so a key reported dead twice counts once in m_checkDead.
        if (problem) found->insert(item->key());
        m_checkDone = finished;
        m_checkDead = int(found->size());
        const qint64 now = clock().monotonicMs();
        if (now - lastProgress > kProgressEveryMs) {
            lastProgress = now;
            notify();
        } else if (!*trailing) {
            *trailing = true;
            QTimer::singleShot(kProgressEveryMs, this, [this, trailing] {
                *trailing = false;
                // The check may have ended meanwhile, and its final notify was then already given.
                if (m_checking) notify();
            });
        }
    };
    bool failed = false;
    try {
        QCoro::Task<> probing = checkStreams(channels, stopped, onResult, workers);
        co_await probing;
    } catch (...) {
        // Any exception from the probing turns into a partial check instead of leaving the
        // coroutine.
        failed = true;
    }
    if (alive.gone()) co_return;

    // A check that did not run to its end adds what it found to what was known.
    const bool partial = m_cancelCheck || failed;
    // Example: an earlier check found {a, b}; a run cancelled after 30 channels found {c}, so {a,
    // b, c} is kept with 30 checked. A full run replaces the old set.
    QSet<QString> dead = *found;
    if (partial)
        if (const QSet<QString> *before = m_deadBySource.find(source)) dead.unite(*before);
    m_deadBySource.insert(source, dead);
    m_checkedBySource.insert(source, partial ? m_checkDone : int(channels.size()));
    _saveDead();
    m_checking = false;
    m_cancelCheck = false;
    ++m_editVersion;
    notify();
}

// Only the current source's results go, in memory and in the stored text.
void AppState::forgetCheck() {
    if (!m_current) return;
    m_deadBySource.remove(m_current->name);
    m_checkedBySource.remove(m_current->name);
    _saveDead();
    ++m_editVersion;
    notify();
}

// Reading stops at the first malformed entry and keeps the ones read before it; an entry needs an
// object, a "dead" array and a whole-number "n", which is clamped to 0..INT_MAX, so -3 becomes 0.
void AppState::_loadDead() {
    m_deadBySource.clear();
    m_checkedBySource.clear();
    if (!m_prefs) return;
    const std::optional<Json> all = storedJson(*m_prefs, kDeadKey);
    if (!all || !all->is_object()) return;
    for (auto it = all->begin(); it != all->end(); ++it) {
        const Json &entry = it.value();
        const auto dead = entry.is_object() ? entry.find("dead") : entry.end();
        const auto n = entry.is_object() ? entry.find("n") : entry.end();
        if (!entry.is_object() || dead == entry.end() || !dead->is_array() || n == entry.end()) return;
        const std::optional<qint64> count = wholeNumber(*n);
        if (!count) return;
        QSet<QString> keys;
        for (const Json &k : *dead)
            keys.insert(jsonText(k));
        const QString name = fromStd(it.key());
        m_deadBySource.insert(name, keys);
        m_checkedBySource.insert(name, int(std::clamp<qint64>(*count, 0, INT_MAX)));
    }
}

void AppState::_saveDead() {
    Json all = Json::object();
    for (const auto &[name, keys] : m_deadBySource) {
        // Sorting makes the same set always give the same stored text.
        QStringList sorted = keys.values();
        sorted.sort();
        Json dead = Json::array();
        for (const QString &k : sorted)
            dead.push_back(toStd(k));
        Json entry = Json::object();
        entry["dead"] = std::move(dead);
        // A source with dead keys but no checked count is stored with 0.
        entry["n"] = m_checkedBySource.value(name, 0);
        all[toStd(name)] = std::move(entry);
    }
    storeText(kDeadKey, jsonTextOf(all));
}

} // namespace kv
