/*
 * Gets a title's details from two sides, a film-data service and the application's provider, each
 * failing quietly, and merges them. The state-based loadDetails wires TmdbService and
 * AppState::providerInfo into the generic form. DetailsLoad drives one load for QML: a known item
 * key starts run at most once, and the result is kept only while the object is alive and not
 * closed. infoToMap turns the merged info into a map, leaving out blank texts and absent numbers.
 */
#include "details_loader.h"

#include "qml_states.h"
#include "state/app_state.h"
#include "state/settings_state.h"

#include <QVariantList>

namespace kv {

namespace {

// One side of the look-up; any failure is "nothing from this side".
QCoro::Task<std::optional<TmdbInfo>> quietly(DetailsLookup lookup, MediaItem item) {
    // An empty lookup counts as nothing from this side, the same as a failure.
    if (!lookup) co_return std::nullopt;
    try {
        QCoro::Task<std::optional<TmdbInfo>> asking = lookup(item);
        std::optional<TmdbInfo> info = co_await asking;
        co_return info;
    } catch (...) {
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<std::optional<TmdbInfo>> loadDetails(DetailsLookup filmData, DetailsLookup provider,
                                                 MediaItem item) {
    // Both start here (tasks run at once up to their first wait), then are awaited together.
    QCoro::Task<std::optional<TmdbInfo>> film = quietly(std::move(filmData), item);
    QCoro::Task<std::optional<TmdbInfo>> own = quietly(std::move(provider), item);
    // a is the film side and b the provider's; mergeInfo gets them in that order, and either may
    // be nullopt.
    const std::optional<TmdbInfo> a = co_await film;
    const std::optional<TmdbInfo> b = co_await own;
    co_return mergeInfo(a, b);
}

QCoro::Task<std::optional<TmdbInfo>> loadDetails(AppState *app, SettingsState *settings, MediaItem item) {
    // Without settings the key is empty; the service is made all the same.
    const QString key = settings ? settings->tmdbKey() : QString();
    // The lookup closure holds the service through this shared_ptr, so it lives as long as the
    // closure does.
    auto tmdb = std::make_shared<TmdbService>(key);
    DetailsLookup film = [tmdb](MediaItem i) { return tmdb->lookup(std::move(i)); };
    DetailsLookup own;
    if (app) {
        // Held through a QPointer and checked when the lookup is called, so a state that is gone
        // by then yields nothing; without an app `own` stays empty.
        QPointer<AppState> state(app);
        own = [state](MediaItem i) -> QCoro::Task<std::optional<TmdbInfo>> {
            if (!state) co_return std::nullopt;
            QCoro::Task<std::optional<TmdbInfo>> asking = state->providerInfo(std::move(i));
            std::optional<TmdbInfo> info = co_await asking;
            co_return info;
        };
    }
    QCoro::Task<std::optional<TmdbInfo>> both = loadDetails(std::move(film), std::move(own), std::move(item));
    std::optional<TmdbInfo> out = co_await both;
    co_return out;
}

QVariantMap infoToMap(const TmdbInfo &info) {
    QVariantMap m;
    auto text = [&m](const char *name, const std::optional<QString> &v) {
        // Whitespace-only texts are left out; kept texts are stored untrimmed.
        if (v && !v->trimmed().isEmpty()) m.insert(QString::fromLatin1(name), *v);
    };
    text("overview", info.overview);
    text("year", info.year);
    text("backdrop", info.backdrop);
    text("poster", info.poster);
    text("tagline", info.tagline);
    text("certification", info.certification);
    text("status", info.status);
    text("network", info.network);
    if (info.voteAverage) m.insert(QStringLiteral("voteAverage"), *info.voteAverage);
    if (info.runtime) m.insert(QStringLiteral("runtime"), *info.runtime);
    if (info.numberOfSeasons) m.insert(QStringLiteral("seasons"), *info.numberOfSeasons);
    if (info.numberOfEpisodes) m.insert(QStringLiteral("episodes"), *info.numberOfEpisodes);
    // The three lists and the cast are always present in the map, even when empty.
    m.insert(QStringLiteral("genres"), info.genres);
    m.insert(QStringLiteral("directors"), info.directors);
    m.insert(QStringLiteral("countries"), info.countries);
    QVariantList cast;
    for (const Person &p : info.cast)
        cast.append(QVariantMap{{QStringLiteral("name"), p.name},
                                {QStringLiteral("character"), p.character.value_or(QString())},
                                {QStringLiteral("photo"), p.photo.value_or(QString())}});
    m.insert(QStringLiteral("cast"), cast);
    return m;
}

// Clears the shared flag; a run still waiting holds its own copy and checks it before touching any
// member.
DetailsLoad::~DetailsLoad() {
    *m_alive = false;
}

void DetailsLoad::setItemKey(const QString &key) {
    if (m_key == key) return;
    m_key = key;
    Q_EMIT itemKeyChanged();
    // Only the first non-empty key whose item is found starts a load; an unknown key starts
    // nothing, so a later key still can.
    if (m_started || key.isEmpty()) return;
    AppState *app = QmlStates::objects().app;
    if (const MediaItemPtr item = app ? app->_byKey(key) : nullptr) start(*item);
}

void DetailsLoad::start(const MediaItem &item) {
    if (m_started || m_closed) return;
    m_started = true;
    Q_EMIT stateChanged();
    // The task is not awaited: it runs up to its first wait here and then carries on by itself.
    QCoro::Task<> running = run(item);
    Q_UNUSED(running);
}

void DetailsLoad::close() {
    m_closed = true;
}

QCoro::Task<> DetailsLoad::run(MediaItem item) {
    // Copied before the first wait, since the object may be destroyed during it.
    const std::shared_ptr<bool> alive = m_alive;
    Loader loader = m_loader;
    // An injected m_loader is used as given; otherwise the state objects are read now and held
    // through QPointers.
    if (!loader) {
        const QmlStateObjects &s = QmlStates::objects();
        QPointer<AppState> app(s.app);
        QPointer<SettingsState> settings(s.settings);
        loader = [app, settings](MediaItem i) {
            return loadDetails(app.data(), settings.data(), std::move(i));
        };
    }
    QCoro::Task<std::optional<TmdbInfo>> asking = loader(std::move(item));
    std::optional<TmdbInfo> info = co_await asking;
    // After destruction or close the result is dropped and m_finished stays false.
    if (!*alive || m_closed) co_return;
    m_info = std::move(info);
    m_finished = true;
    Q_EMIT stateChanged();
}

} // namespace kv
