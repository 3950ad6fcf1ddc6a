// AppState: construction, binding to the settings and profiles, the restore at start-up, the
// reload after a sync run, and the storing helpers shared by its parts.
#include "state/app_state.h"

#include "net/http_client.h"
#include "net/provider_url.h"
#include "state/app_state_p.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "store/prefs_store.h"
#include "util/log.h"

#include <QThreadPool>
#include <cmath>
#include <utility>

namespace kv {

namespace appstate {

// Yields an empty list when the key is absent or not a JSON array; elements that are not strings
// are skipped, so ["a", 3, "b"] gives "a" and "b".
QStringList textList(const PrefsStore &store, const QString &key) {
    QStringList out;
    const std::optional<Json> v = store.value(key);
    if (!v || !v->is_array()) return out;
    for (const Json &e : *v)
        if (e.is_string()) out.append(fromStd(e.get_ref<const std::string &>()));
    return out;
}

// Objects and arrays come back as stored; a string is taken as JSON text and parsed, so a value
// saved as text still reads as structure. Any other kind, or text that does not parse, gives none;
// only the parse failure is logged.
std::optional<Json> storedJson(const PrefsStore &store, const QString &key) {
    const std::optional<Json> v = store.value(key);
    if (!v) return std::nullopt;
    if (v->is_object() || v->is_array()) return v;
    if (!v->is_string()) return std::nullopt;
    std::optional<Json> parsed = tryParseJson(v->get_ref<const std::string &>());
    if (!parsed)
        logFailure(lcState(),
                   QStringLiteral("The stored value of ") + key + QStringLiteral(" could not be read"),
                   QString());
    return parsed;
}

QString jsonTextOf(const Json &value) {
    return QString::fromUtf8(dumpJson(value));
}

// Rethrowing is how the exception's type is reached. Any std::exception is worded by
// friendlyError, anything else becomes the worded "Unknown error". The pointer must hold an
// exception, since rethrowing an empty one is undefined.
QString sentenceOf(const std::exception_ptr &error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return friendlyError(e);
    } catch (...) {
        return friendlyError(QStringLiteral("Unknown error"));
    }
}

std::optional<qint64> wholeNumber(const Json &value) {
    return jsonWholeNumber(value);
}

} // namespace appstate

using namespace appstate;

// The set is checked first, so a duplicate keeps its first position, and the list and the set
// always hold the same keys.
bool KeyList::add(const QString &k) {
    if (m_set.contains(k)) return false;
    m_set.insert(k);
    m_list.append(k);
    return true;
}

// The set decides whether the key was present; the list removal is a linear search.
bool KeyList::remove(const QString &k) {
    if (!m_set.remove(k)) return false;
    m_list.removeOne(k);
    return true;
}

// Duplicates in the input collapse to their first occurrence: ["a", "b", "a"] becomes ["a", "b"].
void KeyList::setList(const QStringList &keys) {
    clear();
    for (const QString &k : keys)
        add(k);
}

// The catalogue starts as the empty one and is never null. Each timeout of the single-shot timer
// starts a publishing coroutine that is not awaited and runs on by itself. The reminder timer is
// only connected here, not started.
AppState::AppState(QObject *parent) : QObject(parent), m_catalog(emptyCatalog()) {
    m_watchNextTimer.setSingleShot(true);
    connect(&m_watchNextTimer, &QTimer::timeout, this, [this] {
        QCoro::Task<> publishing = publishWatchNext();
        Q_UNUSED(publishing);
    });
    connect(&m_reminderTimer, &QTimer::timeout, this, &AppState::checkReminders);
}

// Disarming comes before any member is destroyed, so no guarded coroutine resumes into a dying
// object.
AppState::~AppState() {
    m_scope.disarm();
}

Source AppState::demoSource() {
    Source s;
    s.name = QStringLiteral("Demo");
    s.type = SourceType::demo;
    return s;
}

HttpClient &AppState::http() const {
    return m_http ? *m_http : appHttp();
}

// The four remembered values make a settings change notify only when one that shapes the library
// view differs; other settings changes stay silent. The guard covers a settings object destroyed
// after binding, which empties the QPointer.
void AppState::bindSettings(SettingsState *settings) {
    m_settings = settings;
    if (!settings) return;
    m_lastHideAdult = settings->hideAdult();
    m_lastSortAz = settings->sortAz();
    m_lastHideDead = settings->hideDead();
    m_lastMerge = settings->mergeDuplicates();
    connect(settings, &SettingsState::changed, this, [this] {
        if (!m_settings) return;
        const bool hideAdult = m_settings->hideAdult(), sortAz = m_settings->sortAz(),
                   hideDead = m_settings->hideDead(), merge = m_settings->mergeDuplicates();
        if (hideAdult == m_lastHideAdult && sortAz == m_lastSortAz && hideDead == m_lastHideDead &&
            merge == m_lastMerge)
            return;
        m_lastHideAdult = hideAdult;
        m_lastSortAz = sortAz;
        m_lastHideDead = hideDead;
        m_lastMerge = merge;
        notify();
    });
}

// A profile switch reloads the personal data and starts a reminder reschedule without waiting for
// it. An id or kids change bumps editVersion, which is part of the view inputs, so the shown view
// is rebuilt.
void AppState::bindProfiles(ProfilesState *profiles) {
    m_profiles = profiles;
    if (!profiles) return;
    const Profile p = profiles->current();
    m_profileId = p.id;
    m_kids = p.kids;
    connect(profiles, &ProfilesState::changed, this, [this] {
        if (!m_profiles) return;
        const Profile p = m_profiles->current();
        const bool idChanged = p.id != m_profileId;
        if (idChanged) {
            m_profileId = p.id;
            _loadPersonal();
            // The reminders of the profile now current are the ones the system should show.
            QCoro::Task<> rescheduling = rescheduleReminders();
            Q_UNUSED(rescheduling);
        }
        if (idChanged || p.kids != m_kids) {
            m_kids = p.kids;
            ++m_editVersion;
            notify();
        }
    });
}

// Each non-demo source's password is read from the keychain one at a time before the list is set.
// When stored addresses still carried passwords, every source is written to the keychain and the
// list is saved again without them. The active source's load is started but not awaited, so
// start-up never waits for the library; `changed` is emitted once at the end.
QCoro::Task<> AppState::init(PrefsStore *store) {
    m_prefs = store ? store : &PrefsStore::instance();
    connect(m_prefs, &PrefsStore::saveTroubleChanged, this, [this] { notify(); });

    bool carriedSecrets = false;
    const QList<Source> stored = readStoredSources(&carriedSecrets);
    QList<Source> restored;
    for (const Source &s : stored) {
        std::optional<QString> secret;
        if (s.type != SourceType::demo) {
            QCoro::Task<std::optional<QString>> reading = m_scope.guard(_readSecret(s.name));
            secret = co_await reading;
        }
        restored.append(withSecret(s, secret));
    }
    m_sources = restored;
    // Addresses stored with their passwords (by an older version, or by hand) move them into the
    // keychain now.
    if (carriedSecrets) {
        for (const Source &s : std::as_const(m_sources)) {
            QCoro::Task<> keeping = m_scope.guard(_writeSecret(s));
            co_await keeping;
        }
        _saveSources();
    }

    _loadPersonal();
    _cleanStoredRecents();
    _loadDead();
    for (const QString &name : textList(*m_prefs, QStringLiteral("extraSources")))
        m_extraSources.add(name);

    // The stored active name may be a saved source or the demo, which is never in the saved list.
    if (const std::optional<QString> active = m_prefs->getString(QStringLiteral("active"))) {
        std::optional<Source> found;
        if (const Source *s = findSource(*active))
            found = *s;
        else if (*active == demoSource().name)
            found = demoSource();
        if (found) {
            m_current = *found;
            m_loading = true;
            // The current activation number goes along; if a later activation moves m_activation,
            // this load stops applying.
            QCoro::Task<> loading = _startActiveLoad(*found, m_activation);
            Q_UNUSED(loading);
        }
    }
    notify();
}

// The saved copy is shown first. Only when none was shown (not superseded) and no newer activation
// began does a full activation download the source.
QCoro::Task<> AppState::_startActiveLoad(Source source, quint64 generation) {
    QCoro::Task<SavedShow> showing = m_scope.guard(_showSaved(source, generation));
    const SavedShow shown = co_await showing;
    if (shown != SavedShow::none || generation != m_activation) co_return;
    QCoro::Task<> activating = activate(source);
    co_await activating;
}

void AppState::reloadFromPrefs() {
    if (!m_prefs) return;
    QList<Source> rebuilt;
    bool carried = false;
    // Passwords are never read from the stored list; they come from the sources in memory and, for
    // those still missing, from the keychain fill started below.
    for (const Source &stored : readStoredSources(&carried)) {
        // Each source keeps what this device knows of its password: the one in memory for an
        // Xtream account, the secrets of the address held in memory for a playlist.
        const Source *mine = findSource(stored.name);
        // When keepsPassword rejects the stored entry, the in-memory password is dropped.
        if (mine && !keepsPassword(stored, *mine)) mine = nullptr; // moved to another host or user
        Source s = stored;
        s.pass = mine ? mine->pass : QString();
        if (mine && s.type == SourceType::m3u)
            s.url = fillAddressSecrets(stored.url, addressSecrets(mine->url));
        rebuilt.append(s);
    }
    m_sources = rebuilt;
    m_extraSources.setList(textList(*m_prefs, QStringLiteral("extraSources")));
    _loadPersonal();
    ++m_editVersion;
    notify();

    QCoro::Task<> filling = _fillSecrets();
    Q_UNUSED(filling);
    QCoro::Task<> rescheduling = rescheduleReminders();
    Q_UNUSED(rescheduling);

    // With nothing active, the stored active source is picked, else the first source, and it is
    // activated only when it needs no password; otherwise nothing loads until one is given.
    if (!m_current && !m_sources.isEmpty()) {
        const std::optional<QString> active = m_prefs->getString(QStringLiteral("active"));
        const Source *pick = active ? findSource(*active) : nullptr;
        if (!pick) pick = &m_sources.first();
        if (!sourceNeedsPassword(*pick)) {
            QCoro::Task<> activating = activate(*pick);
            Q_UNUSED(activating);
        }
    }
}

QString AppState::saveError() const {
    return m_prefs ? m_prefs->saveTrouble() : QString();
}

// The first source of that name; the pointer points into m_sources and holds only until that list
// changes.
const Source *AppState::findSource(const QString &name) const {
    for (const Source &s : m_sources)
        if (s.name == name) return &s;
    return nullptr;
}

QStringList AppState::sourceNames() const {
    QStringList out;
    for (const Source &s : m_sources)
        out.append(s.name);
    return out;
}

// The zero delay emits on the next turn of the event loop; tying it to this object drops the call
// if the object is gone.
void AppState::notifySoon() {
    QTimer::singleShot(0, this, [this] { notify(); });
}

// A null catalogue becomes the empty one. Everything built on the old catalogue is moved into an
// OldLibrary instead of being freed here.
void AppState::setCatalog(CatalogPtr catalog) {
    auto old = std::make_shared<OldLibrary>();
    old->catalog = std::exchange(m_catalog, catalog ? std::move(catalog) : emptyCatalog());
    old->shown = std::exchange(m_shown, nullptr);
    // Default inputs hold a null catalogue, which never matches the current one, so the next
    // shown() rebuilds the view.
    m_shownInputs = ViewInputs();
    old->alternates = std::exchange(m_alternates, {});
    old->index = std::exchange(m_index, {});
    old->searchView = std::exchange(m_searchView, nullptr);
    old->search = std::exchange(m_searchIndex, SearchIndex());
    old->animeView = std::exchange(m_animeView, nullptr);
    old->anime = std::exchange(m_anime, {});
    old->languagesView = std::exchange(m_languagesView, nullptr);
    old->vodResults = std::exchange(m_vodResults, {});
    old->channelResult = std::exchange(m_channelResult, std::nullopt);
    old->nameIndexes = std::exchange(m_nameIndexes, {});
    m_liveNamesOf.reset();
    m_vodNamesView.reset();
    m_recommendationReady = false;
    m_oldLibraries.push_back(std::move(old));
    // The screens let the old library go when they hear of the new one; whatever they still hold
    // then is freed on the interface thread when they drop it.
    QTimer::singleShot(oldLibraryDelay, this, [this] {
        if (m_oldLibraries.empty()) return;
        QThreadPool::globalInstance()->start(
            [gone = std::exchange(m_oldLibraries, {})]() mutable { gone.clear(); });
    });
    // Moving the library number stops a guide load begun for the old library from applying its
    // result.
    ++m_library;
    m_guide = XmltvData();
    m_guideLoaded = false;
    m_guideLoading = false;
    m_guideError.reset();
}

// Each store helper does nothing before init has set a preferences store.
void AppState::storeList(const QString &key, const QStringList &list) {
    if (m_prefs) m_prefs->setStringList(key, list);
}

void AppState::storeText(const QString &key, const QString &text) {
    if (m_prefs) m_prefs->setString(key, text);
}

void AppState::removeKey(const QString &key) {
    if (m_prefs) m_prefs->remove(key);
}

// The main profile uses the bare name; any other appends its id, so "favorites" becomes
// "favorites:p2" for profile "p2".
QString AppState::_k(const QString &base) const {
    return m_profileId == u"main" ? base : base + u':' + m_profileId;
}

} // namespace kv
