// AppState: the saved sources with their passwords, and the loading pipeline that turns the active
// source and the extra sources into the library.
#include "state/app_state.h"

#include "net/address_secrets.h"
#include "net/http_client.h"
#include "net/net_config.h"
#include "sources/combine_sources.h"
#include "sources/demo_catalog.h"
#include "sources/free_playlists.h"
#include "sources/m3u_parser.h"
#include "sources/xtream_client.h"
#include "state/app_state_p.h"
#include "store/catalog_cache.h"
#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "system/perf_log.h"
#include "util/clock.h"
#include "util/log.h"
#include "util/text.h"

#include <algorithm>
#include <QRegularExpression>

namespace kv {

using namespace appstate;
using namespace std::chrono_literals;

namespace {

// What the library cache knows a source by: its address without passwords, so that a changed
// password keeps the saved copy.
Source cacheIdentity(const Source &s) {
    // Playlist addresses are blanked and passwords cleared. Two sources that differ only in their
    // passwords therefore share one cache key.
    Source id = s;
    if (id.type == SourceType::m3u) id.url = blankAddress(id.url);
    id.pass.clear();
    return id;
}

// What the keychain keeps for a source: the password of an Xtream account; for a playlist the
// passwords its addresses carry (with a password of its own, should it have one). None when there
// is nothing to keep.
std::optional<QString> secretOf(const Source &s) {
    // Demo sources, Xtream accounts without a password, and playlists whose lines carry no secrets
    // and have no pass all give none. _writeSecret then removes the keychain entry.
    switch (s.type) {
    case SourceType::xtream:
        return s.pass.isEmpty() ? std::nullopt : std::optional<QString>(s.pass);
    case SourceType::m3u: {
        const AddressSecrets secrets = addressSecrets(s.url);
        bool any = !s.pass.isEmpty();
        for (const LineSecrets &l : secrets)
            any |= l.any();
        if (!any) return std::nullopt;
        // Stored as {"lines": ..., "pass": ...}, the form that withSecret reads back.
        Json j = Json::object();
        j["lines"] = secretsToJson(secrets);
        if (!s.pass.isEmpty()) j["pass"] = toStd(s.pass);
        return jsonTextOf(j);
    }
    case SourceType::demo:
        break;
    }
    return std::nullopt;
}

// The addresses of an address field, without empty lines (split as the blanking of passwords
// splits it).
QStringList playlistAddresses(const QString &field) {
    QStringList out;
    for (const AddressLine &l : addressLines(field))
        if (!l.address.isEmpty()) out.append(l.address);
    return out;
}

// A guide address announced by a playlist, when it is one.
std::optional<QUrl> guideAddress(const std::optional<QString> &text) {
    // The address must parse in strict mode and have both a scheme and a host, so a relative
    // "guide.xml" is rejected.
    if (!text) return std::nullopt;
    const QUrl url(trimmed(*text), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) return std::nullopt;
    return url;
}

QString megabytes(qint64 bytes) {
    // Divides by 1,048,576, so 1,572,864 bytes gives "1.5 MB".
    return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

// Runs a task that gives nothing and records how long it took, also when it fails.
QCoro::Task<> timedVoid(QString label, QCoro::Task<> task) {
    // The time is logged both on success and on failure, and the failure is rethrown.
    const qint64 start = clock().monotonicMs();
    try {
        co_await task;
    } catch (...) {
        PerfLog::fact(label, QString::number(clock().monotonicMs() - start) + QStringLiteral(" ms"));
        throw;
    }
    PerfLog::fact(label, QString::number(clock().monotonicMs() - start) + QStringLiteral(" ms"));
}

// Kept without _k, so the clock offsets are shared by all profiles.
const QString kClockKey = QStringLiteral("providerClock");

} // namespace

// ---------------------------------------------------------------------------------------------
// The stored source list and the keychain

Json AppState::storedSourceJson(const Source &s) const {
    // The same blanking as cacheIdentity. Passwords are kept only in the keychain, never in the
    // stored list.
    Source stored = s;
    if (stored.type == SourceType::m3u) stored.url = blankAddress(stored.url);
    stored.pass.clear();
    return stored.toJson();
}

QList<Source> AppState::readStoredSources(bool *carriedSecrets) const {
    QList<Source> out;
    if (!m_prefs) return out;
    for (const QString &text : textList(*m_prefs, QStringLiteral("sources"))) {
        try {
            Source s = Source::fromJson(parseJson(text.toStdString()));
            // Only ever sets *carriedSecrets to true, never back to false, and it dereferences the
            // pointer without a check. Callers must pass a valid pointer.
            if (!s.pass.isEmpty() || (s.type == SourceType::m3u && blankAddress(s.url) != s.url))
                *carriedSecrets = true;
            out.append(s);
        } catch (const std::exception &) {
            // An entry that is not a source is skipped; the others are restored.
            logFailure(lcState(), QStringLiteral("A stored entry that is not a source was skipped"));
        }
    }
    return out;
}

void AppState::_saveSources() {
    QStringList list;
    for (const Source &s : std::as_const(m_sources))
        list.append(jsonTextOf(storedSourceJson(s)));
    storeList(QStringLiteral("sources"), list);
}

Source AppState::withSecret(const Source &stored, const std::optional<QString> &secret) const {
    Source s = stored;
    // With no secret, the source is returned unchanged; the same happens for demo sources.
    if (!secret) return s;
    if (s.type == SourceType::xtream) {
        s.pass = *secret;
    } else if (s.type == SourceType::m3u) {
        std::optional<Json> j;
        try {
            j = parseJson(secret->toStdString());
        } catch (const std::exception &) {
            // Without the parser's text: it may quote the secret.
            logFailure(lcState(), QStringLiteral("A keychain entry is not in the form of address secrets"),
                       QString());
        }
        // Text that does not parse as JSON, or an object without "lines", is treated as a bare
        // password.
        const std::optional<AddressSecrets> lines =
            j && j->is_object() && j->contains("lines") ? secretsFromJson((*j)["lines"]) : std::nullopt;
        if (lines) {
            s.url = fillAddressSecrets(s.url, *lines);
            if (const auto p = jsonString(*j, "pass")) s.pass = *p;
        } else {
            // A bare password: it goes into each line's empty place.
            s.url = mapAddressLines(s.url, [&](const QString &line) {
                // Only lines with an empty password slot get the bare password; lines that already
                // have a password keep it.
                return urlPasswordBlank(line) ? fillUrlPassword(line, *secret) : line;
            });
        }
    }
    return s;
}

void AppState::reportSecretError(const QString &text) {
    m_secretError = text;
    notify();
}

QCoro::Task<> AppState::_writeSecret(Source source) {
    // The entry's key is the prefix followed by the source name, so renaming a source leaves its
    // old entry under the old name.
    const QString key = kSecretPrefix + source.name;
    const std::optional<QString> secret = secretOf(source);
    // Without a keychain, an error is reported only when there is something to keep.
    if (!m_secrets) {
        if (secret)
            reportSecretError(
                QStringLiteral("The password of %1 could not be kept: this device has no keychain.")
                    .arg(source.name));
        co_return;
    }
    try {
        if (secret) {
            QCoro::Task<> writing = m_scope.guard(m_secrets->write(key, *secret));
            co_await writing;
        } else {
            QCoro::Task<> removing = m_scope.guard(m_secrets->remove(key));
            co_await removing;
        }
    } catch (const std::exception &e) {
        reportSecretError(
            secret ? QStringLiteral("The password of %1 could not be kept in the keychain: %2")
                         .arg(source.name, errorText(e))
                   : QStringLiteral("The password of %1 could not be removed from the keychain: %2")
                         .arg(source.name, errorText(e)));
        co_return;
    }
    if (!m_secretError.isEmpty()) {
        m_secretError.clear();
        notify();
    }
}

QCoro::Task<std::optional<QString>> AppState::_readSecret(QString name) {
    if (!m_secrets) co_return std::nullopt;
    try {
        QCoro::Task<std::optional<QString>> reading = m_scope.guard(m_secrets->read(kSecretPrefix + name));
        std::optional<QString> value = co_await reading;
        co_return value;
    } catch (const std::exception &e) {
        // Sets the error without notifying, and the caller gets none.
        m_secretError = QStringLiteral("The password of %1 could not be read from the keychain: %2")
                            .arg(name, errorText(e));
    }
    co_return std::nullopt;
}

QCoro::Task<> AppState::_deleteSecret(QString name) {
    Source s;
    s.name = name;
    // A demo source has no secret, so _writeSecret removes the entry instead of writing one.
    s.type = SourceType::demo; // nothing to keep: the entry goes
    QCoro::Task<> removing = _writeSecret(s);
    co_await removing;
}

QCoro::Task<> AppState::_fillSecrets() {
    bool changed = false;
    // Works on a snapshot because m_sources may change during each keychain read.
    const QList<Source> snapshot = m_sources;
    for (const Source &s : snapshot) {
        const bool wants = (s.type == SourceType::xtream && s.pass.isEmpty()) ||
                           (s.type == SourceType::m3u && addressNeedsPassword(s.url));
        if (!wants) continue;
        QCoro::Task<std::optional<QString>> reading = m_scope.guard(_readSecret(s.name));
        const std::optional<QString> secret = co_await reading;
        if (!secret || secret->isEmpty()) continue;
        for (Source &mine : m_sources) {
            // After a read, only entries that still equal the snapshot's source are filled, so a
            // source edited in the meantime is not overwritten.
            if (mine.name != s.name || !(mine == s)) continue;
            const Source filled = withSecret(mine, secret);
            if (!(filled == mine)) {
                mine = filled;
                changed = true;
            }
        }
    }
    if (changed) notify();
}

// ---------------------------------------------------------------------------------------------
// Source operations

QCoro::Task<> AppState::addSource(Source source) {
    // A source of the same name that this one replaces, and where it stood.
    std::optional<Source> replaced;
    qsizetype replacedAt = -1;
    for (qsizetype i = 0; i < m_sources.size(); ++i)
        if (m_sources[i].name == source.name) {
            replaced = m_sources[i];
            replacedAt = i;
            break;
        }
    // Every source with the same name is removed, and the new one goes at the end of the list.
    m_sources.removeIf([&](const Source &s) { return s.name == source.name; });
    m_sources.append(source);
    // The secret is written before the list is saved.
    QCoro::Task<> keeping = m_scope.guard(_writeSecret(source));
    co_await keeping;
    // The new source is stored as the active one together with the list, so that a run that ends
    // during its first load (a crash, a kill) starts the next time with it, never with a saved
    // source and no active one.
    const std::optional<QString> previousActive =
        m_prefs ? m_prefs->getString(QStringLiteral("active")) : std::nullopt;
    // The list and the active name are saved and flushed before loading starts; previousActive
    // keeps the old name for the rollback below.
    _saveSources();
    storeText(QStringLiteral("active"), source.name);
    if (m_prefs) {
        QCoro::Task<bool> flushing = m_scope.guard(m_prefs->flush());
        co_await flushing;
    }
    QCoro::Task<> activating = activate(source);
    co_await activating;

    // A source whose first load failed is not kept: the saved list, and the keychain entry of the
    // source it replaced, are as they were before. The failure stays shown; the source stays
    // current (unsaved) until another is chosen. An activation that came later decides alone.
    const bool failed = m_error && m_current && *m_current == source && !m_loading;
    if (!failed) co_return;
    const qsizetype at = [&] {
        for (qsizetype i = 0; i < m_sources.size(); ++i)
            if (m_sources[i] == source) return i;
        return qsizetype(-1);
    }();
    // The source is looked up again by equality, because the list may have changed while it was
    // loading.
    if (at < 0) co_return; // changed meanwhile: the newer state stands
    m_sources.removeAt(at);
    // The replaced source returns to its old index, or to the end if the list has become shorter.
    if (replaced) m_sources.insert(std::min(replacedAt, m_sources.size()), *replaced);
    // Restores the replaced source's keychain entry, or deletes the new source's entry if nothing
    // was replaced.
    QCoro::Task<> restoring = m_scope.guard(replaced ? _writeSecret(*replaced) : _deleteSecret(source.name));
    co_await restoring;
    _saveSources();
    if (previousActive)
        storeText(QStringLiteral("active"), *previousActive);
    else
        removeKey(QStringLiteral("active"));
    if (m_prefs) {
        QCoro::Task<bool> flushing = m_scope.guard(m_prefs->flush());
        co_await flushing;
    }
    notify();
}

QCoro::Task<> AppState::removeSource(Source source) {
    const QString name = source.name;
    QList<Source> removed;
    for (const Source &s : std::as_const(m_sources))
        if (s.name == name) removed.append(s);
    m_sources.removeIf([&](const Source &s) { return s.name == name; });
    // If the source was used as an extra, the list of extras is stored and flushed at once.
    if (m_extraSources.remove(name)) {
        storeList(QStringLiteral("extraSources"), m_extraSources.list());
        if (m_prefs) {
            QCoro::Task<bool> flushing = m_scope.guard(m_prefs->flush());
            co_await flushing;
        }
    }
    QCoro::Task<> deleting = m_scope.guard(_deleteSecret(name));
    co_await deleting;
    _saveSources();
    // Its saved library goes too, unless another saved source is known by the same address.
    for (const Source &s : std::as_const(removed)) {
        const QString key = CatalogCache::keyOf(cacheIdentity(s));
        bool shared = false;
        for (const Source &other : std::as_const(m_sources))
            shared |= CatalogCache::keyOf(cacheIdentity(other)) == key;
        if (shared) continue;
        _forgetClock(s);
        QCoro::Task<> clearing = m_scope.guard(CatalogCache::remove(cacheIdentity(s)));
        co_await clearing;
    }
    if (m_prefs) {
        QCoro::Task<bool> flushing = m_scope.guard(m_prefs->flush());
        co_await flushing;
    }
    // dropCurrentSource raises m_activation, so any load still running for this source discards
    // its result.
    if (m_current && m_current->name == name) {
        // A load of the removed source still running must not bring it back.
        dropCurrentSource();
        if (m_prefs) {
            QCoro::Task<bool> flushing = m_scope.guard(m_prefs->flush());
            co_await flushing;
        }
    }
    notify();
}

QCoro::Task<> AppState::setSourcePassword(Source source, QString password) {
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_sources.size(); ++i)
        if (m_sources[i].name == source.name) {
            at = i;
            break;
        }
    if (at < 0) co_return;
    Source copy = m_sources[at];
    // For Xtream accounts, the password is set on the source. For playlists, it goes into every
    // address line and pass is cleared.
    if (copy.type == SourceType::xtream) {
        copy.pass = password;
    } else {
        copy.url =
            mapAddressLines(copy.url, [&](const QString &line) { return fillUrlPassword(line, password); });
        copy.pass.clear();
    }
    m_sources[at] = copy;
    QCoro::Task<> keeping = m_scope.guard(_writeSecret(copy));
    co_await keeping;
    _saveSources();
    if (m_prefs) {
        QCoro::Task<bool> flushing = m_scope.guard(m_prefs->flush());
        co_await flushing;
    }
    // Reloads the source when nothing is current or when this source is current; otherwise only
    // notifies.
    if (!m_current || m_current->name == copy.name) {
        QCoro::Task<> activating = activate(copy);
        co_await activating;
    } else {
        notify();
    }
}

// Xtream sources need a password when theirs is empty, playlists when addressNeedsPassword says
// so, and demo sources never do.
bool AppState::sourceNeedsPassword(const Source &source) const {
    switch (source.type) {
    case SourceType::xtream:
        return source.pass.isEmpty();
    case SourceType::m3u:
        return addressNeedsPassword(source.url);
    case SourceType::demo:
        break;
    }
    return false;
}

bool AppState::sourceNeedsPasswordByName(const QString &name) const {
    const Source *s = findSource(name);
    return s && sourceNeedsPassword(*s);
}

QCoro::Task<> AppState::setExtraSource(QString name, bool on) {
    // Adding an existing name or removing a missing one does nothing at all.
    const bool changed = on ? m_extraSources.add(name) : m_extraSources.remove(name);
    if (!changed) co_return;
    storeList(QStringLiteral("extraSources"), m_extraSources.list());
    if (m_prefs) {
        QCoro::Task<bool> flushing = m_scope.guard(m_prefs->flush());
        co_await flushing;
    }
    // The current source is activated again so that its library gains or loses the extra.
    if (m_current) {
        QCoro::Task<> activating = activate(*m_current);
        co_await activating;
    } else {
        notify();
    }
}

int AppState::sourceCount() const {
    // Counts the current source plus each extra that is saved and is not the current source. With
    // a current source A and extras [A, B, Z], where Z is not saved, the count is 2.
    if (!m_current) return 0;
    int n = 1;
    for (const QString &name : m_extraSources.list())
        if (name != m_current->name && findSource(name)) ++n;
    return n;
}

void AppState::dropCurrentSource() {
    // Raising the generation makes every activation still running end without applying its result.
    ++m_activation;
    m_current.reset();
    m_loading = false;
    m_refreshing = false;
    m_client.reset();
    m_extraClients.clear();
    m_extraGuideUris.clear();
    m_extraErrors.clear();
    setCatalog(emptyCatalog());
    removeKey(QStringLiteral("active"));
}

void AppState::signOut() {
    // A load still running must not bring the library back.
    m_error.reset();
    dropCurrentSource();
    notify();
}

// ---------------------------------------------------------------------------------------------
// Loading

QCoro::Task<> AppState::activate(Source source, bool quiet) {
    // Every call takes a new generation, and only the latest applies its result. A quiet call (a
    // refresh) leaves m_loading, m_refreshing and m_savedAt as they were, so the saved library
    // stays shown with its age.
    const quint64 generation = ++m_activation;
    if (!quiet) {
        m_loading = true;
        m_refreshing = false;
        m_savedAt.reset();
    }
    m_error.reset();
    m_current = source;
    notify();

    LoadResult primary;
    std::exception_ptr failure;
    try {
        QCoro::Task<LoadResult> loading = m_scope.guard(_load(source));
        primary = co_await loading;
    } catch (const TaskScopeGone &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the latest activation applies what it loaded; an older one ends quietly.
    if (generation != m_activation) co_return;

    if (failure) {
        const QString text = sentenceOf(failure);
        // A quiet failure sets m_refreshError and keeps the library on screen. A normal failure
        // shows the error with an empty library.
        if (quiet) {
            m_refreshError = text;
        } else {
            m_error = text;
            setCatalog(emptyCatalog());
        }
        m_loading = false;
        m_refreshing = false;
        notify();
        co_return;
    }

    QList<Source> extras;
    for (const Source &s : std::as_const(m_sources))
        if (s.name != source.name && m_extraSources.contains(s.name)) extras.append(s);
    std::vector<QCoro::Task<SourceOutcome>> running;
    running.reserve(size_t(extras.size()));
    // All extra loads are started before any is awaited. _settle never throws, and outcomes stay
    // in the same order as extras.
    for (const Source &s : std::as_const(extras))
        running.push_back(_settle(s));
    QList<SourceOutcome> outcomes;
    for (auto &task : running) {
        QCoro::Task<SourceOutcome> settling = m_scope.guard(std::move(task));
        SourceOutcome o = co_await settling;
        outcomes.append(std::move(o));
    }
    if (generation != m_activation) co_return;

    QList<ExtraCatalog> kept;
    for (qsizetype i = 0; i < extras.size(); ++i)
        if (outcomes[i].result) kept.append({extras[i].name, outcomes[i].result->catalog});
    const CatalogPtr combined = combineSources(primary.catalog, kept);
    QCoro::Task<std::optional<PreparedView>> preparing = m_scope.guard(_prepareView(combined, source.name));
    std::optional<PreparedView> prepared = co_await preparing;
    if (generation != m_activation) co_return;

    m_client = primary.client;
    m_extraClients.clear();
    m_extraGuideUris.clear();
    m_extraErrors.clear();
    // An extra that failed leaves its message in m_extraErrors. An Xtream extra adds its client
    // and its xmltvUri. A playlist extra adds its guideUrl only when guideAddress accepts it.
    for (qsizetype i = 0; i < extras.size(); ++i) {
        const QString &name = extras[i].name;
        const SourceOutcome &o = outcomes[i];
        if (!o.result) {
            m_extraErrors.insert(name, o.error);
            continue;
        }
        if (o.result->client) {
            m_extraClients.insert(name, o.result->client);
            m_extraGuideUris.append(o.result->client->xmltvUri());
        } else if (const auto guide = guideAddress(o.result->catalog->guideUrl)) {
            m_extraGuideUris.append(*guide);
        }
    }
    setCatalog(combined);
    if (prepared) _adoptView(std::move(*prepared));
    m_savedAt.reset();
    m_loading = false;
    m_refreshing = false;
    PerfLog::fact(QStringLiteral("library from"), QStringLiteral("provider"));
    PerfLog::mark(quiet ? QStringLiteral("library refreshed") : QStringLiteral("library on screen"));
    // The active name is stored only after a successful load.
    storeText(QStringLiteral("active"), source.name);
    if (m_prefs) {
        QCoro::Task<bool> flushing = m_scope.guard(m_prefs->flush());
        co_await flushing;
    }
    notify();
}

QCoro::Task<AppState::SourceOutcome> AppState::_settle(Source source) {
    // Turns a load failure into a message, so one broken extra does not fail the whole activation.
    SourceOutcome out;
    try {
        QCoro::Task<LoadResult> loading = _load(source);
        out.result = co_await loading;
    } catch (...) {
        out.error = sentenceOf(std::current_exception());
    }
    co_return out;
}

QCoro::Task<bool> AppState::activateFromSaved(Source source) {
    QCoro::Task<SavedShow> showing = _showSaved(source, m_activation);
    const SavedShow shown = co_await showing;
    // Returns true both when the saved library was shown and when a newer activation superseded
    // this one; only a missing saved copy gives false.
    co_return shown != SavedShow::none;
}

QCoro::Task<AppState::SavedShow> AppState::_showSaved(Source source, quint64 generation) {
    QCoro::Task<std::optional<LoadResult>> reading = m_scope.guard(_fromCache(source));
    const std::optional<LoadResult> primary = co_await reading;
    // The generation is checked after each await, so a newer activation makes this call return
    // superseded before it changes anything.
    if (generation != m_activation) co_return SavedShow::superseded;
    if (!primary) co_return SavedShow::none;

    QList<ExtraCatalog> kept;
    OrderedMap<QString, std::shared_ptr<XtreamClient>> clients;
    const QList<Source> snapshot = m_sources;
    // Saved copies of the extras are read one at a time, and extras without a saved copy are left
    // out.
    for (const Source &s : snapshot) {
        if (s.name == source.name || !m_extraSources.contains(s.name)) continue;
        QCoro::Task<std::optional<LoadResult>> extra = m_scope.guard(_fromCache(s));
        const std::optional<LoadResult> r = co_await extra;
        if (!r) continue;
        kept.append({s.name, r->catalog});
        if (r->client) clients.insert(s.name, r->client);
    }
    if (generation != m_activation) co_return SavedShow::superseded;
    const CatalogPtr combined = combineSources(primary->catalog, kept);
    QCoro::Task<std::optional<PreparedView>> preparing = m_scope.guard(_prepareView(combined, source.name));
    std::optional<PreparedView> prepared = co_await preparing;
    if (generation != m_activation) co_return SavedShow::superseded;

    m_current = source;
    m_client = primary->client;
    m_extraClients = clients;
    m_extraGuideUris.clear();
    m_extraErrors.clear();
    setCatalog(combined);
    if (prepared) _adoptView(std::move(*prepared));
    m_error.reset();
    m_loading = false;
    // m_refreshing stays true until the quiet refresh started below finishes, whether it succeeds
    // or fails.
    m_refreshing = true;
    m_savedAt = primary->savedAt;
    // The age is given in whole minutes: 5,400,000 ms gives 90. A copy with no time, such as the
    // demo catalog, is shown as "demo".
    const QString age = primary->savedAt ? QString::number(primary->savedAt->msecsTo(clock().now()) / 60000) +
                                               QStringLiteral(" min old")
                                         : QStringLiteral("demo");
    PerfLog::fact(QStringLiteral("library shown from"), QStringLiteral("saved copy (") + age + u')');
    PerfLog::mark(QStringLiteral("library on screen"));
    notify();
    // The refresh is started and not awaited here. Its result arrives through activate.
    QCoro::Task<> refreshing = _refresh(source);
    Q_UNUSED(refreshing);
    co_return SavedShow::shown;
}

QCoro::Task<> AppState::_refresh(Source source) {
    // Errors other than the end of the scope are logged. Quiet activate has already recorded its
    // own failure in m_refreshError.
    m_refreshError.reset();
    try {
        QCoro::Task<> activating = activate(source, true);
        co_await activating;
    } catch (const TaskScopeGone &) {
    } catch (...) {
        logFailure(lcState(), QStringLiteral("A quiet refresh failed"));
    }
}

QCoro::Task<AppState::LoadResult> AppState::_load(Source source) {
    switch (source.type) {
    case SourceType::demo: {
        LoadResult r;
        r.catalog = makeCatalog(demoCatalog());
        co_return r;
    }
    case SourceType::xtream: {
        auto client = std::make_shared<XtreamClient>(source.url, source.user, source.pass, &http());
        QCoro::Task<LoadResult> loading = _loadXtream(source, client);
        LoadResult r = co_await loading;
        co_return r;
    }
    case SourceType::m3u:
        break;
    }

    const QStringList lines = playlistAddresses(source.url);
    // Two or more playlist lines are loaded as merged playlists, and no line is tried as a
    // provider account.
    if (lines.size() >= 2) {
        QCoro::Task<Catalog> merging = loadMergedPlaylists(lines);
        Catalog merged = co_await merging;
        LoadResult r;
        r.catalog = makeCatalog(std::move(merged));
        co_return r;
    }
    // A single get.php link is tried as an Xtream account first. Any failure other than the end of
    // the scope falls back to downloading the link as a playlist.
    if (const std::optional<ProviderLogin> login = _xtreamLogin(source)) {
        try {
            auto client =
                std::make_shared<XtreamClient>(login->server, login->username, login->password, &http());
            QCoro::Task<LoadResult> loading = m_scope.guard(_loadXtream(source, client));
            LoadResult r = co_await loading;
            co_return r;
        } catch (const TaskScopeGone &) {
            throw;
        } catch (...) {
            // The address is a playlist after all: it is downloaded as one.
            logFailure(
                lcState(),
                QStringLiteral("The address did not answer as a provider account; read as a playlist"));
        }
    }
    // A field with no address at all fails with a message.
    if (lines.isEmpty()) throw AppError(QStringLiteral("This source has no playlist address."));
    QCoro::Task<CatalogPtr> downloading = _downloadPlaylist(source, lines.first());
    LoadResult r;
    r.catalog = co_await downloading;
    co_return r;
}

QCoro::Task<CatalogPtr> AppState::_downloadPlaylist(Source source, QString address) {
    HttpRequest request;
    request.url = QUrl(address);
    request.headers = NetConfig::headers();
    request.totalTimeout = 60s;
    HttpClient *client = &http();
    auto fetching = [client, request] { return client->fetch(request); };
    QCoro::Task<HttpResponse> timed = PerfLog::time<HttpResponse>(QStringLiteral("fetch library"), fetching);
    const HttpResponse response = co_await timed;
    // Any status other than 200 fails and shows the status code. The raw body is saved under kind
    // "m" without waiting for the save to finish.
    if (response.status != 200) throw AppError(QStringLiteral("Playlist returned %1").arg(response.status));
    QCoro::Task<> saving = CatalogCache::save(cacheIdentity(source), QStringLiteral("m"), {response.body});
    Q_UNUSED(saving);
    const QByteArray body = response.body;
    QCoro::Task<CatalogPtr> parsing =
        parseAway(QStringLiteral("parse library"), body.size(), [body] { return m3uParseJob(body); });
    CatalogPtr catalog = co_await parsing;
    co_return catalog;
}

std::optional<ProviderLogin> AppState::_xtreamLogin(const Source &source) const {
    if (source.type == SourceType::xtream) return ProviderLogin{source.url, source.user, source.pass};
    if (source.type != SourceType::m3u) return std::nullopt;
    const QString field = trimmed(source.url);
    // Only a single-line address with a scheme, whose path ends in "get.php", can be a provider
    // link. parseProviderLink decides the rest.
    if (field.contains(u'\n') || field.contains(u'\r')) return std::nullopt;
    const QUrl url(field);
    if (!url.isValid() || url.scheme().isEmpty() || !url.path().endsWith(QStringLiteral("get.php")))
        return std::nullopt;
    return parseProviderLink(field);
}

QCoro::Task<AppState::LoadResult> AppState::_loadXtream(Source source, std::shared_ptr<XtreamClient> client) {
    QCoro::Task<> signingIn = m_scope.guard(timedVoid(QStringLiteral("sign in"), client->authenticate()));
    co_await signingIn;
    // The clock offset from sign-in is stored before the library is fetched, so it is recorded
    // even if the fetch fails.
    _rememberClock(source, client->clockOffset);
    auto fetching = [client] { return client->fetchRaw(); };
    QCoro::Task<QList<QByteArray>> timed =
        PerfLog::time<QList<QByteArray>>(QStringLiteral("fetch library"), fetching);
    const QList<QByteArray> raw = co_await timed;
    // The raw lists are saved under kind "x" without waiting for the save. _fromCache requires
    // exactly kXtreamListCount of them.
    QCoro::Task<> saving = CatalogCache::save(cacheIdentity(source), QStringLiteral("x"), raw);
    Q_UNUSED(saving);
    qint64 total = 0;
    for (const QByteArray &b : raw)
        total += b.size();
    PerfLog::fact(QStringLiteral("library download"), megabytes(total));
    const XtreamParseJob job = xtreamParseJob(client->base, client->username, client->password, raw);
    QCoro::Task<CatalogPtr> parsing =
        parseAway(QStringLiteral("parse library"), total, [job] { return makeCatalog(job()); });
    LoadResult r;
    r.catalog = co_await parsing;
    r.client = client;
    co_return r;
}

QCoro::Task<std::optional<AppState::LoadResult>> AppState::_fromCache(Source source) {
    if (source.type == SourceType::demo) {
        LoadResult r;
        r.catalog = makeCatalog(demoCatalog());
        co_return r;
    }
    try {
        const Source id = cacheIdentity(source);
        auto reading = [id] { return CatalogCache::load(id); };
        QCoro::Task<std::optional<CachedLibrary>> timed = m_scope.guard(
            PerfLog::time<std::optional<CachedLibrary>>(QStringLiteral("read saved library"), reading));
        const std::optional<CachedLibrary> lib = co_await timed;
        if (!lib) co_return std::nullopt;
        qint64 size = 0;
        for (const QByteArray &b : lib->blobs)
            size += b.size();

        if (lib->kind == u"x") {
            const std::optional<ProviderLogin> login = _xtreamLogin(source);
            // A saved copy of kind "x" needs a login and exactly kXtreamListCount blobs; anything
            // else counts as no copy.
            if (!login || lib->blobs.size() != kXtreamListCount) co_return std::nullopt;
            const XtreamParseJob job =
                xtreamParseJob(_trimBase(login->server), login->username, login->password, lib->blobs);
            QCoro::Task<CatalogPtr> parsing = m_scope.guard(
                parseAway(QStringLiteral("parse saved library"), size, [job] { return makeCatalog(job()); }));
            LoadResult r;
            r.catalog = co_await parsing;
            r.client =
                std::make_shared<XtreamClient>(login->server, login->username, login->password, &http());
            // Catch-up addresses need the provider's clock before the next sign-in tells it.
            r.client->clockOffset = _knownClock(source).value_or(0);
            r.savedAt = lib->savedAt;
            co_return r;
        }
        // Kind "m" needs exactly one blob. Any other kind or count falls through to none.
        if (lib->kind == u"m" && lib->blobs.size() == 1) {
            const QByteArray body = lib->blobs.first();
            QCoro::Task<CatalogPtr> parsing =
                parseAway(QStringLiteral("parse saved library"), size, [body] { return m3uParseJob(body); });
            LoadResult r;
            r.catalog = co_await parsing;
            r.savedAt = lib->savedAt;
            co_return r;
        }
    } catch (const TaskScopeGone &) {
        throw;
    } catch (...) {
        // A saved copy that cannot be read counts as none.
        logFailure(lcState(),
                   QStringLiteral("The saved copy of ") + source.name + QStringLiteral(" could not be read"));
    }
    co_return std::nullopt;
}

QString AppState::_trimBase(const QString &address) {
    QString out = trimmed(address);
    while (out.endsWith(u'/'))
        out.chop(1);
    return out;
}

// The provider's clock offset, kept beside its saved copy under the copy's key.
void AppState::_rememberClock(const Source &source, qint64 offsetSecs) {
    if (!m_prefs) return;
    Json all = storedJson(*m_prefs, kClockKey).value_or(Json::object());
    if (!all.is_object()) all = Json::object();
    const std::string key = toStd(CatalogCache::keyOf(cacheIdentity(source)));
    // Nothing is written when the stored offset is already the same.
    if (all.contains(key) && all[key] == Json(offsetSecs)) return;
    all[key] = offsetSecs;
    storeText(kClockKey, jsonTextOf(all));
}

std::optional<qint64> AppState::_knownClock(const Source &source) const {
    if (!m_prefs) return std::nullopt;
    const std::optional<Json> all = storedJson(*m_prefs, kClockKey);
    if (!all || !all->is_object()) return std::nullopt;
    const auto it = all->find(toStd(CatalogCache::keyOf(cacheIdentity(source))));
    if (it == all->end()) return std::nullopt;
    // Offsets are quarter hours within 14 hours; anything else in the file is not one.
    const std::optional<qint64> offset = wholeNumber(*it);
    // 14 hours is 50,400 seconds, so an offset of 3600 is accepted and 60000 is ignored.
    if (!offset || std::llabs(*offset) > 50400) return std::nullopt;
    return offset;
}

void AppState::_forgetClock(const Source &source) {
    if (!m_prefs) return;
    std::optional<Json> all = storedJson(*m_prefs, kClockKey);
    if (!all || !all->is_object()) return;
    // Writes only when an entry was actually removed.
    if (all->erase(toStd(CatalogCache::keyOf(cacheIdentity(source)))) == 0) return;
    storeText(kClockKey, jsonTextOf(*all));
}

// ---------------------------------------------------------------------------------------------
// Provider pass-throughs

std::shared_ptr<XtreamClient> AppState::_clientOf(const MediaItem &item) const {
    // An item from an extra source uses that source's client, found by name. An extra without a
    // client, such as a playlist, gives none, and items without a source use the primary client.
    if (item.src) {
        const std::shared_ptr<XtreamClient> *c = m_extraClients.find(*item.src);
        return c ? *c : nullptr;
    }
    return m_client;
}

QCoro::Task<QList<EpgEntry>> AppState::epg(MediaItem item) {
    const std::shared_ptr<XtreamClient> client = _clientOf(item);
    if (!client) co_return QList<EpgEntry>();
    QCoro::Task<QList<EpgEntry>> asking = client->shortEpg(item.id);
    QList<EpgEntry> out = co_await asking;
    co_return out;
}

int AppState::maxConnectionsFor(const MediaItem &item) const {
    const std::shared_ptr<XtreamClient> client = _clientOf(item);
    // Without a client or a known limit the answer is 1, and a limit below 1 also gives 1.
    if (!client || !client->userInfo || !client->userInfo->maxConnections) return 1;
    return std::max(1, *client->userInfo->maxConnections);
}

QCoro::Task<std::optional<TmdbInfo>> AppState::providerInfo(MediaItem item) {
    const std::shared_ptr<XtreamClient> client = _clientOf(item);
    // Live items, items without a client, and ids starting with "ep" get none, as does any request
    // that fails.
    if (item.kind == MediaKind::live || !client || item.id.startsWith(QStringLiteral("ep")))
        co_return std::nullopt;
    try {
        QCoro::Task<std::optional<TmdbInfo>> asking =
            item.kind == MediaKind::series ? client->seriesInfo(item.id) : client->vodInfo(item.id);
        std::optional<TmdbInfo> info = co_await asking;
        co_return info;
    } catch (...) {
        logFailure(lcState(), QStringLiteral("The provider's details of a title could not be read"));
    }
    co_return std::nullopt;
}

QCoro::Task<QList<Episode>> AppState::episodes(MediaItem item) {
    const std::shared_ptr<XtreamClient> client = _clientOf(item);
    // Without a client, the list is empty.
    if (!client) co_return QList<Episode>();
    QCoro::Task<QList<Episode>> asking = client->episodes(item.id);
    QList<Episode> out = co_await asking;
    co_return out;
}

} // namespace kv
