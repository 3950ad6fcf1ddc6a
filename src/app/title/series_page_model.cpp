/*
 * Backs the series page. The constructor fills in default lookups, builds a first state and starts
 * load, which asks for the details and episodes concurrently and then stores them with one item
 * per episode. rebuild derives every shown property from the stored answers, the application state
 * and the chosen season. It runs again on each AppState::changed (when an AppState is given) and
 * on chooseSeason. Actions go to AppState or ItemRouter, and their effect returns through the next
 * rebuild; a shared alive flag, cleared by the destructor, stops a pending load from touching a
 * destroyed model.
 */
#include "series_page_model.h"

#include "images/net_image_provider.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "library/language.h"
#include "metadata/detail_logic.h"
#include "qml_states.h"
#include "series_rules.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "title_common.h"
#include "util/clock.h"

#include <algorithm>

namespace kv {

namespace {

// The episode list, or an empty one when the request fails.
QCoro::Task<QList<Episode>> quietEpisodes(SeriesPageModel::EpisodesLookup lookup, MediaItem series) {
    // A missing lookup or any exception yields an empty list, so load always gets a value and the
    // page falls back to its no-episodes text.
    if (!lookup) co_return QList<Episode>();
    try {
        QCoro::Task<QList<Episode>> asking = lookup(std::move(series));
        QList<Episode> out = co_await asking;
        co_return out;
    } catch (...) {
    }
    co_return QList<Episode>();
}

// A missing lookup or any exception yields nullopt; the getters then fall back to the series' own
// fields or empty values.
QCoro::Task<std::optional<TmdbInfo>> quietDetails(DetailsLookup lookup, MediaItem series) {
    if (!lookup) co_return std::nullopt;
    try {
        QCoro::Task<std::optional<TmdbInfo>> asking = lookup(std::move(series));
        std::optional<TmdbInfo> out = co_await asking;
        co_return out;
    } catch (...) {
    }
    co_return std::nullopt;
}

} // namespace

SeriesPageModel::SeriesPageModel(AppState *app, SettingsState *settings, MediaItemPtr series, Lookups lookups,
                                 QObject *parent)
    : PageModel(parent), m_app(app), m_settings(settings), m_series(std::move(series)) {
    // Every method dereferences m_series, so a null series is a precondition; open refuses one
    // before constructing.
    Q_ASSERT(m_series);
    if (m_app) connect(m_app, &AppState::changed, this, &SeriesPageModel::rebuild);
    if (!lookups.details) {
        // The default lookups capture QPointers, so a deleted AppState or SettingsState reaches
        // loadDetails as null, and the episodes lookup returns an empty list.
        QPointer<AppState> a(m_app);
        QPointer<SettingsState> s(m_settings);
        lookups.details = [a, s](MediaItem item) { return loadDetails(a.data(), s.data(), std::move(item)); };
    }
    if (!lookups.episodes) {
        QPointer<AppState> a(m_app);
        lookups.episodes = [a](MediaItem item) -> QCoro::Task<QList<Episode>> {
            if (!a) co_return QList<Episode>();
            QCoro::Task<QList<Episode>> asking = a->episodes(std::move(item));
            QList<Episode> out = co_await asking;
            co_return out;
        };
    }
    // The first rebuild gives the page its loading state, with no rows and "Loading episodes…",
    // before either answer arrives.
    rebuild();
    // The task is not awaited here; load guards itself with its copy of the alive flag.
    QCoro::Task<> running = load(std::move(lookups));
    Q_UNUSED(running);
}

// load holds its own shared_ptr to this flag, so it can still read false after the model is gone.
SeriesPageModel::~SeriesPageModel() {
    *m_alive = false;
}

const QUrl &SeriesPageModel::page() {
    static const QUrl url(QStringLiteral("qrc:/qt/qml/Kestrovane/Title/SeriesScreen.qml"));
    return url;
}

SeriesPageModel *SeriesPageModel::open(AppState *app, MediaItemPtr series, Lookups lookups) {
    // A null series pushes nothing and returns nullptr.
    if (!series) return nullptr;
    auto *model = new SeriesPageModel(app, QmlStates::objects().settings, std::move(series), std::move(lookups));
    Pages::instance().push(page(), model, {{QStringLiteral("model"), QVariant::fromValue<QObject *>(model)}});
    return model;
}

QCoro::Task<> SeriesPageModel::load(Lookups lookups) {
    const std::shared_ptr<bool> alive = m_alive;
    // The series is copied so each lookup gets its own item value.
    const MediaItem series = *m_series;
    // Both start here and are awaited together.
    QCoro::Task<std::optional<TmdbInfo>> details = quietDetails(std::move(lookups.details), series);
    QCoro::Task<QList<Episode>> episodes = quietEpisodes(std::move(lookups.episodes), series);
    std::optional<TmdbInfo> info = co_await details;
    QList<Episode> list = co_await episodes;
    // The model may have been destroyed during the awaits; only the local flag copy is read before
    // any member is touched.
    if (!*alive) co_return;
    m_info = std::move(info);
    m_episodes = std::move(list);
    ItemList::Vector items;
    items.reserve(size_t(m_episodes.size()));
    // m_items runs index for index with m_episodes; rebuild, play and markSeason rely on that.
    for (const Episode &e : std::as_const(m_episodes))
        items.push_back(makeItem(series::episodeItem(*m_series, e)));
    m_items = ItemList(std::move(items));
    // Set before rebuild so loading turns false and emptyText switches to the no-episodes text in
    // the same changed notification.
    m_done = true;
    rebuild();
    Q_EMIT loaded();
}

void SeriesPageModel::setTab(int tab) {
    // Values outside 0..4 select the nearest tab; an unchanged tab emits nothing.
    tab = std::clamp(tab, 0, 4);
    if (tab == m_tab) return;
    m_tab = tab;
    Q_EMIT tabChanged();
}

QString SeriesPageModel::poster() const {
    // A non-blank poster from the details wins, returned untrimmed; otherwise the series' own
    // poster or empty.
    if (m_info && m_info->poster && !m_info->poster->trimmed().isEmpty()) return *m_info->poster;
    return m_series->poster.value_or(QString());
}

QUrl SeriesPageModel::posterSource() const {
    const QString address = poster();
    // The provider's headers go only with the provider's own picture.
    const bool own = m_series->poster && *m_series->poster == address;
    return netImageSource(address, own ? m_series->hdr.value_or(Headers()) : Headers());
}

QString SeriesPageModel::backdrop() const {
    return m_info && m_info->backdrop ? m_info->backdrop->trimmed() : QString();
}

QString SeriesPageModel::tagline() const {
    return m_info && m_info->tagline ? m_info->tagline->trimmed() : QString();
}

bool SeriesPageModel::hasTrailer() const {
    // A trailer key whose address comes out empty counts as no trailer.
    return m_info && m_info->trailerKey && !titles::trailerAddress(*m_info->trailerKey).isEmpty();
}

QString SeriesPageModel::emptyText() const {
    // Empty once any episode is listed; otherwise the loading text until load finishes, then the
    // no-episodes text.
    if (!m_episodes.isEmpty()) return {};
    return m_done ? kv::tr(QStringLiteral("No episodes listed by your provider."))
                  : kv::tr(QStringLiteral("Loading episodes…"));
}

QString SeriesPageModel::description() const {
    return titles::description(m_info, *m_series)
        .value_or(kv::tr(QStringLiteral("No description from your provider yet.")));
}

QStringList SeriesPageModel::genres() const {
    return m_info ? m_info->genres : QStringList();
}

QString SeriesPageModel::creators() const {
    return m_info ? m_info->directors.join(QStringLiteral(", ")) : QString();
}

QVariantList SeriesPageModel::cast() const {
    return m_info ? infoToMap(*m_info).value(QStringLiteral("cast")).toList() : QVariantList();
}

std::optional<QString> SeriesPageModel::languageCode() const {
    // The category name is passed along so languageCodeOf can use it as well as the series itself.
    const QString category = m_app ? m_app->vodCategoryName(*m_series) : QString();
    return languageCodeOf(*m_series, category);
}

// The order matters: the watched and started flags feed the next-up index, that feeds the shown
// season, and the shown season filters the rows and the season line.
void SeriesPageModel::rebuild() {
    const MediaItem &s = *m_series;
    const std::optional<QString> language = languageCode();

    QList<bool> watched, started;
    watched.reserve(m_items.size());
    started.reserve(m_items.size());
    // One flag per item, aligned with the episodes; without an AppState nothing counts as watched
    // or started.
    for (const MediaItemPtr &item : m_items) {
        watched << (m_app && m_app->isWatched(*item));
        started << (m_app && m_app->positions().contains(item->key()));
    }
    m_nextUp = nextUpIndex(watched, started);
    m_seasons = series::seasonsOf(m_episodes);
    m_shownSeason = series::shownSeason(m_chosenSeason, m_episodes, m_nextUp);

    m_meta = series::heroMeta(m_info, s, m_episodes, language);
    m_favourite = m_app && m_app->isFavorite(s);
    m_inCollection = false;
    if (m_app) {
        const QString key = s.key();
        // The series is in a collection when any collection's key list contains its key.
        for (const auto &[name, keys] : m_app->collections())
            if (keys.contains(key)) m_inCollection = true;
    }

    m_playLabel.clear();
    m_playAgain = false;
    m_nextLine.clear();
    // With no episodes the label stays empty, which the page reads as no continue button.
    if (!m_episodes.isEmpty()) {
        if (m_nextUp) {
            const Episode &e = m_episodes.at(*m_nextUp);
            const QString key = m_items.at(*m_nextUp)->key();
            m_playLabel = series::continueLabel(e);
            // The saved position and length are looked up by the next-up item's key; either may be
            // absent and is passed on as nullopt.
            const qint64 *position = m_app ? m_app->positions().find(key) : nullptr;
            const qint64 *duration = m_app ? m_app->durations().find(key) : nullptr;
            m_nextLine = series::nextUpLine(e, position ? std::optional<qint64>(*position) : std::nullopt,
                                            duration ? std::optional<qint64>(*duration) : std::nullopt);
        } else {
            // Without a next-up episode the button starts over, and playNext clears the marks.
            m_playLabel = kv::tr(QStringLiteral("Watch again from the start"));
            m_playAgain = true;
        }
    }

    QStringList labels;
    m_seasonIndex = -1;
    // One season or none gives no chips and a seasonIndex of -1.
    if (m_seasons.size() > 1) {
        for (int season : std::as_const(m_seasons))
            labels << series::seasonLabel(season);
        m_seasonIndex = int(m_seasons.indexOf(m_shownSeason));
    }
    // Compared before storing, so seasonsChanged fires only on a real difference.
    const bool seasonsDiffer = labels != m_seasonLabels;
    m_seasonLabels = labels;

    m_rows.clear();
    int count = 0, seen = 0;
    const qint64 now = clock().nowMs();
    // Rows cover only the shown season, but each keeps its index into the whole list, which
    // playEpisode and toggleWatched expect.
    for (int i = 0; i < m_episodes.size(); ++i) {
        const Episode &e = m_episodes.at(i);
        if (e.season != m_shownSeason) continue;
        ++count;
        if (watched.value(i)) ++seen;
        const MediaItem &item = *m_items.at(i);
        // Watched episodes, or a missing AppState, give no progress; the row carries -1.0 instead.
        const std::optional<double> progress =
            watched.value(i) || !m_app ? std::nullopt : m_app->progressOf(item);
        m_rows << QVariantMap{{QStringLiteral("index"), i},
                              {QStringLiteral("number"), e.episodeNum},
                              {QStringLiteral("title"), e.title},
                              {QStringLiteral("detail"), series::episodeDetail(e)},
                              {QStringLiteral("watched"), watched.value(i)},
                              {QStringLiteral("isNew"), isRecentEpisode(e.released, now)},
                              {QStringLiteral("progress"), progress.value_or(-1.0)},
                              {QStringLiteral("label"), series::spokenLabel(e)}};
    }
    // True only when the shown season has rows and every one is watched; markSeason reads it to
    // decide whether to clear.
    m_seasonWatched = count > 0 && seen == count;
    // For example, 10 episodes with 4 watched gives "10 episodes · 4 watched"; a season with no
    // rows gives empty text.
    m_seasonLine = count > 0 ? kv::trf(QStringLiteral("{n} episodes · {seen} watched"),
                                       {{QStringLiteral("n"), count}, {QStringLiteral("seen"), seen}})
                             : QString();

    QVariantList similar;
    if (m_app) {
        const CatalogPtr shown = m_app->shown();
        // At most kSimilarMax (18) series are taken from the shown catalogue's series.
        for (const MediaItemPtr &other : similarTo(s, shown->series, kSimilarMax))
            similar << QVariantMap{{QStringLiteral("key"), other->key()},
                                     {QStringLiteral("name"), other->name},
                                     {QStringLiteral("poster"), other->poster.value_or(QString())}};
    }

    const bool similarDiffers = similar != m_similar;
    m_similar = similar;

    m_facts.clear();
    const QString category = m_app ? m_app->vodCategoryName(s) : QString();
    // Each fact becomes a two-item list, whose value is an invalid QVariant when unknown.
    for (const auto &[label, value] : series::facts(m_info, m_episodes, language, category))
        m_facts << QVariant(QVariantList{label, value ? QVariant(*value) : QVariant()});
    // The chips first, so that the chip row's current chip follows the season shown.
    if (seasonsDiffer) Q_EMIT seasonsChanged();
    if (similarDiffers) Q_EMIT similarChanged();
    // Unlike the two signals above, changed fires on every rebuild.
    Q_EMIT changed();
}

void SeriesPageModel::play(int index, std::optional<std::chrono::milliseconds> at) {
    // An out-of-range index does nothing. An explicit start wins; otherwise the saved resume point
    // is used when autoResume is on or there are no settings.
    if (index < 0 || index >= m_items.size()) return;
    const MediaItemPtr &item = m_items.at(index);
    std::optional<std::chrono::milliseconds> start = at;
    if (!start && m_app && (!m_settings || m_settings->autoResume())) start = m_app->resumeFor(*item);
    PlayRequest request{item->name, item->url.value_or(QString()), *item, start, false, item->hdr, {}, false,
                        m_items};
    request.series = *m_series;
    // Each episode is paired with its item, up to the shorter of the two lists.
    for (int i = 0; i < m_items.size() && i < m_episodes.size(); ++i)
        request.watchEpisodes << WatchEpisode{m_episodes.at(i), m_items.at(i)};
    ItemRouter::instance().play(std::move(request));
}

void SeriesPageModel::playNext() {
    // No items does nothing. Without a next-up episode, every item's mark is cleared and the first
    // listed episode plays from an explicit 0 ms, so no resume point applies.
    if (m_items.isEmpty()) return;
    if (m_nextUp) {
        play(*m_nextUp, std::nullopt);
        return;
    }
    if (m_app) m_app->setWatched(QList<MediaItemPtr>(m_items.begin(), m_items.end()), false);
    play(0, std::chrono::milliseconds(0));
}

void SeriesPageModel::playEpisode(int index) {
    play(index, std::nullopt);
}

void SeriesPageModel::toggleWatched(int index) {
    if (!m_app || index < 0 || index >= m_items.size()) return;
    const MediaItemPtr item = m_items.at(index);
    // The mark is flipped in AppState; the row updates through the changed notification and the
    // rebuild that follows.
    m_app->setWatched({item}, !m_app->isWatched(*item));
}

void SeriesPageModel::markSeason() {
    if (!m_app || m_items.isEmpty()) return;
    const int season = m_shownSeason;
    const bool all = m_seasonWatched;
    // The shown season is stored as the chosen one, so the rebuild after the marks change keeps it
    // on screen instead of following next-up.
    m_chosenSeason = season;
    QList<MediaItemPtr> items;
    for (int i = 0; i < m_episodes.size(); ++i)
        if (m_episodes.at(i).season == season) items << m_items.at(i);
    // If every episode of the season was watched, all are cleared; otherwise all are set.
    m_app->setWatched(items, !all);
}

void SeriesPageModel::chooseSeason(int chip) {
    // Chip indices follow m_seasons; an out-of-range chip is ignored.
    if (chip < 0 || chip >= m_seasons.size()) return;
    m_chosenSeason = m_seasons.at(chip);
    rebuild();
}

void SeriesPageModel::toggleFavourite() {
    if (m_app) m_app->toggleFavorite(*m_series);
}

bool SeriesPageModel::openTrailer() {
    // Returns false without info or a trailer key; otherwise whatever openInBrowser reports.
    if (!m_info || !m_info->trailerKey) return false;
    return titles::openInBrowser(titles::trailerAddress(*m_info->trailerKey));
}

void SeriesPageModel::openTitle(const QString &key) {
    if (!m_app) return;
    // A key with no item opens nothing.
    if (const MediaItemPtr item = m_app->_byKey(key)) ItemRouter::instance().openItem(*item);
}

// Reacts only to router requests whose route is "series". It falls back to the global AppState
// when its own was never given or is gone, and opens nothing for an unknown key.
SeriesRoute::SeriesRoute(AppState *app, QObject *parent) : QObject(parent), m_app(app) {
    connect(&ItemRouter::instance(), &ItemRouter::requested, this, [this](const QVariantMap &request) {
        if (request.value(QStringLiteral("route")).toString() != u"series") return;
        AppState *app = m_app ? m_app.data() : QmlStates::objects().app;
        if (!app) return;
        if (MediaItemPtr series = app->_byKey(request.value(QStringLiteral("key")).toString()))
            SeriesPageModel::open(app, std::move(series));
    });
}

} // namespace kv
