// AppState: posters found on TMDB for films and series that come without one. Look-ups are shared
// by everyone asking for the same item, run at most three at a time in arrival order, and what
// they found is remembered across runs.
#include "state/app_state.h"

#include "store/prefs_store.h"
#include "state/app_state_p.h"
#include "state/settings_state.h"

namespace kv {

using namespace appstate;

namespace {
// Read and written without _k, so one poster cache is shared by all profiles.
const QString kPosterKey = QStringLiteral("posterCache");
// After each new poster is stored, entries are removed from the front of the map until no more
// than this many remain.
constexpr int kMaxPosters = 4000;
// The most TMDB look-ups running at once; further requests queue in m_lookupWaiters.
constexpr int kMaxLookups = 3;
} // namespace

// Waits until a shared look-up has its result.
class AppState::LookupAwaiter {
public:
    // The awaiter is ready once the shared record is done. Otherwise its handle joins the record's
    // waiting list, and the settling task resumes it.
    explicit LookupAwaiter(std::shared_ptr<PosterLookup> lookup) : m_lookup(std::move(lookup)) {}
    bool await_ready() const noexcept { return m_lookup->done; }
    void await_suspend(std::coroutine_handle<> h) { m_lookup->waiting.push_back(h); }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<PosterLookup> m_lookup;
};

// Waits for a free place among the running look-ups.
class AppState::SlotAwaiter {
public:
    explicit SlotAwaiter(AppState *state) : m_state(state) {}
    // Always suspends. The handle goes to the back of m_lookupWaiters, and a finishing _askTmdb
    // resumes the front one, so waiters wake in arrival order.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { m_state->m_lookupWaiters.push_back(h); }
    void await_resume() const noexcept {}

private:
    AppState *m_state;
};

bool AppState::canResolvePosters() const {
    // Posters are looked up only with settings present, a non-empty TMDB key and the realPosters
    // setting on.
    return m_settings && !m_settings->tmdbKey().isEmpty() && m_settings->realPosters();
}

TmdbService AppState::tmdb() const {
    return TmdbService(m_settings ? m_settings->tmdbKey() : QString());
}

void AppState::ensurePosters() {
    // The flag is set before reading, so a missing store or a damaged cache is not read again on
    // later calls.
    if (m_postersLoaded) return;
    m_postersLoaded = true;
    if (!m_prefs) return;
    const std::optional<Json> all = storedJson(*m_prefs, kPosterKey);
    if (!all || !all->is_object()) return;
    for (auto it = all->begin(); it != all->end(); ++it)
        m_posters.insert(fromStd(it.key()), jsonText(it.value()));
}

QCoro::Task<std::optional<QString>> AppState::posterFor(MediaItem item) {
    // The item's own poster wins, and live items are never looked up.
    if (item.poster && !item.poster->isEmpty()) co_return item.poster;
    if (!canResolvePosters() || item.kind == MediaKind::live) co_return std::nullopt;
    ensurePosters();
    const QString key = item.key();
    if (const QString *known = m_posters.find(key)) {
        // A cached empty text means a look-up has already found nothing, so no new request is
        // made.
        if (known->isEmpty()) co_return std::nullopt;
        co_return *known;
    }
    // Callers asking for the same key share one PosterLookup record and one TMDB request.
    std::shared_ptr<PosterLookup> lookup = m_lookups.value(key);
    if (!lookup) {
        lookup = std::make_shared<PosterLookup>();
        m_lookups.insert(key, lookup);
        QCoro::Task<std::optional<QString>> asking = _askTmdb(item);
        // The look-up settles the shared record when it ends; everyone waiting on it wakes then.
        auto settle = [](QCoro::Task<std::optional<QString>> task,
                         std::shared_ptr<PosterLookup> shared) -> QCoro::Task<> {
            try {
                shared->result = co_await task;
            } catch (...) {
                shared->error = std::current_exception();
            }
            shared->done = true;
            const auto waiting = std::move(shared->waiting);
            shared->waiting.clear();
            for (std::coroutine_handle<> h : waiting)
                h.resume();
        };
        QCoro::Task<> settling = settle(std::move(asking), lookup);
        Q_UNUSED(settling);
    }
    QCoro::Task<std::optional<QString>> waiting = _awaitLookup(lookup);
    std::optional<QString> result = co_await waiting;
    co_return result;
}

QCoro::Task<std::optional<QString>> AppState::_awaitLookup(std::shared_ptr<PosterLookup> lookup) {
    LookupAwaiter awaiter(lookup);
    co_await awaiter;
    // A failure of the shared look-up is thrown to every waiter.
    if (lookup->error) std::rethrow_exception(lookup->error);
    co_return lookup->result;
}

QCoro::Task<std::optional<QString>> AppState::_askTmdb(MediaItem item) {
    // After every suspension, the token tells whether AppState's scope has ended; if it has, the
    // method returns none without touching state.
    const TaskScope::Token alive = m_scope.token();
    // The count is checked again after each wake, because another request may have taken the freed
    // place first.
    while (m_runningLookups >= kMaxLookups) {
        SlotAwaiter slot(this);
        co_await slot;
        if (alive.gone()) co_return std::nullopt;
    }
    ++m_runningLookups;
    std::optional<QString> found;
    std::exception_ptr failure;
    try {
        TmdbService service = tmdb();
        QCoro::Task<std::optional<QString>> asking = service.posterFor(item);
        found = co_await asking;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.gone()) co_return std::nullopt;
    // Only a successful answer is cached, and the whole cache is rewritten after each one.
    if (!failure && found) {
        m_posters.insert(item.key(), *found);
        while (m_posters.size() > kMaxPosters)
            m_posters.remove(m_posters.entries().first().first);
        Json all = Json::object();
        for (const auto &[k, v] : m_posters)
            all[toStd(k)] = toStd(v);
        storeText(kPosterKey, jsonTextOf(all));
    }
    // The place is released and the next queued request is woken before any failure is rethrown,
    // so a failed look-up does not stall the queue.
    --m_runningLookups;
    if (!m_lookupWaiters.empty()) {
        const std::coroutine_handle<> next = m_lookupWaiters.front();
        m_lookupWaiters.pop_front();
        next.resume();
    }
    if (failure) std::rethrow_exception(failure);
    // An empty answer is reported as none.
    if (found && found->isEmpty()) co_return std::nullopt;
    co_return found;
}

} // namespace kv
