// AppState: the shown library view and the lookups built on it, the favourite test, the ordered
// favourite and collection lists of the view, and the filters of the live, film and series lists.
// Every result is remembered until the object it was built from, or one of its few inputs, changes.
#include "state/app_state.h"

#include "library/library_view.h"
#include "picks/companion.h"
#include "state/app_state_p.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"

#include "system/perf_log.h"
#include "util/parallel.h"

#include <QCoro/QCoroFuture>
#include <QElapsedTimer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace kv {

using namespace appstate;

namespace {

// Adds the category names of a list by prefix and id, the first of a repeated id winning: the
// names the filters read.
void addNames(QHash<QString, QString> &names, const CategoryList &categories, const QString &prefix = {}) {
    // When the same prefixed id appears twice, the name of its first category is kept and later
    // ones are ignored.
    for (const Category &c : categories)
        if (const QString key = prefix + c.id; !names.contains(key)) names.insert(key, c.name);
}

CategoryNameOf namesOf(const CategoryList &categories) {
    QHash<QString, QString> names;
    addNames(names, categories);
    // The lambda owns its own copy of the names, so it does not depend on the local table.
    return [names = std::move(names)](const MediaItem &item) { return names.value(item.cat); };
}

// The positions of a filter's result. When the last result was of the same list with the same
// filter but for a text that the new one only narrows (typing on), its matches are looked through
// alone, keeping its order; otherwise `full` works them out, given the text's matches when the
// text has words.
template <typename Filter, typename Full>
NameMatchIndex::Positions positionsFor(const Filter &filter, const QStringList &words, const NameMatchIndex *names,
                                      const Filter *lastFilter, const NameMatchIndex::Positions *lastPositions,
                                      Full &&full) {
    // Narrowing applies only when the last filter, with its text swapped for the new text, equals
    // the new filter, so only the text differs, and the new words narrow the old ones.
    if (lastFilter && lastFilter->copyWith({.text = filter.text}) == filter &&
        wordsNarrow(filterWords(lastFilter->text), words))
        return names ? names->matchingAmong(words, *lastPositions) : *lastPositions;
    // With no name index, full receives nullptr instead of an empty match set, so it does not
    // treat the result as no matches.
    const NameMatchIndex::Positions matches = names ? names->matching(words) : NameMatchIndex::Positions();
    return full(names ? &matches : nullptr);
}

} // namespace

// Gathers every input a view depends on, so two views with equal inputs are interchangeable.
// Missing settings or profiles read as false, and hideDead counts only when there are dead keys,
// so an empty dead set never makes the inputs differ.
AppState::ViewInputs AppState::_viewInputs() const {
    ViewInputs in;
    in.catalog = m_catalog;
    in.hideAdult = m_settings && m_settings->hideAdult();
    in.sortAz = m_settings && m_settings->sortAz();
    in.merge = m_settings && m_settings->mergeDuplicates();
    in.kids = m_profiles && m_profiles->current().kids;
    in.editVersion = m_editVersion;
    in.hideDead = m_settings && m_settings->hideDead() && !deadKeys().isEmpty();
    return in;
}

QCoro::Task<std::optional<AppState::PreparedView>> AppState::_prepareView(CatalogPtr catalog,
                                                                          QString sourceName) {
    // Catalogs with fewer than viewAwayItems items in all three lists are not built on a worker
    // and give nullopt.
    if (!catalog || catalog->live.size() + catalog->movies.size() + catalog->series.size() < viewAwayItems)
        co_return std::nullopt;
    // The dead keys are those of the given source, not the current ones, and hideDead below is
    // worked out again from them so the inputs match the catalog being prepared.
    const QSet<QString> *deadOfSource = m_deadBySource.find(sourceName);
    const QSet<QString> dead = deadOfSource ? *deadOfSource : QSet<QString>();
    ViewInputs in = _viewInputs();
    in.catalog = catalog;
    in.hideDead = m_settings && m_settings->hideDead() && !dead.isEmpty();
    // Everything the worker reads is a copy (the sets and edits share their data read-only).
    auto build = [in, dead, edits = m_edits] {
        PreparedView p;
        QElapsedTimer watch;
        watch.start();
        // Each step records the milliseconds since the previous step, since restart returns the
        // elapsed time and starts counting again.
        const auto step = [&](const char *name) { p.steps.append({QString::fromLatin1(name), watch.restart()}); };
        p.inputs = in;
        p.dead = dead;
        p.view = buildView(in.catalog, p.alternates, edits, dead, in.hideAdult,
                           in.hideDead ? dead : QSet<QString>(), in.kids, in.merge, in.sortAz);
        step("view made");
        const Catalog &view = *p.view;
        // The comparable form of each name, which the first keystroke in a filter or search would
        // otherwise work out for the whole list, each item by one thread.
        for (const ItemList *list : {&view.live, &view.movies, &view.series}) {
            // The search form is computed only for its side effect, in parts of at most 16384
            // items, so the first filter keystroke finds it ready.
            inParts(size_t(list->size()), 16384, [list](size_t from, size_t to) {
                for (size_t i = from; i < to; ++i)
                    searchKeyOf(*(*list)[qsizetype(i)]);
            });
        }
        step("search forms");
        // The filters' name indexes, which the first keystroke in a filter would otherwise make,
        // on other threads while this one makes the key index.
        auto nameIndex = [](const ItemList *list, const CategoryList *categories) {
            return QtConcurrent::run([list, categories] {
                return std::make_shared<const NameMatchIndex>(*list, namesOf(*categories));
            });
        };
        QFuture<std::shared_ptr<const NameMatchIndex>> live = nameIndex(&view.live, &view.liveCategories);
        QFuture<std::shared_ptr<const NameMatchIndex>> movies = nameIndex(&view.movies, &view.movieCategories);
        QFuture<std::shared_ptr<const NameMatchIndex>> series = nameIndex(&view.series, &view.seriesCategories);
        // The key index is built on this thread while the three name index futures run elsewhere.
        p.index = ItemKeyIndex(p.view);
        step("key index");
        // result blocks until that list's name index is finished, so all three are in p.names
        // before the step is logged.
        p.names.insert(QStringLiteral("live"), live.result());
        p.names.insert(QStringLiteral("movie"), movies.result());
        p.names.insert(QStringLiteral("series"), series.result());
        step("name indexes");
        return p;
    };
    // co_await suspends this coroutine until the worker is done instead of blocking the calling
    // thread.
    QFuture<PreparedView> building = QtConcurrent::run(std::move(build));
    PreparedView prepared = co_await building;
    co_return prepared;
}

void AppState::_adoptView(PreparedView prepared) {
    // A prepared view is dropped if any input or the dead set changed while it was being built,
    // because shown() would otherwise rebuild it at once or show stale hiding.
    if (!(prepared.inputs == _viewInputs()) || prepared.dead != deadKeys()) return;
    for (const auto &[name, ms] : std::as_const(prepared.steps))
        PerfLog::fact(name, QString::number(ms) + u" ms");
    m_shown = prepared.view;
    m_shownInputs = prepared.inputs;
    m_alternates = std::move(prepared.alternates);
    m_index = std::move(prepared.index);
    for (auto it = prepared.names.cbegin(); it != prepared.names.cend(); ++it)
        m_nameIndexes.insert(it.key(), NameIndexSlot{m_shown, it.value()});
    // Counts only views that were built on a worker and adopted.
    ++m_viewsBuiltAway;
}

// Returns the cached view while its inputs are unchanged; otherwise it rebuilds synchronously on
// this thread.
CatalogPtr AppState::shown() {
    const ViewInputs in = _viewInputs();
    if (m_shown && in == m_shownInputs) return m_shown;
    const QSet<QString> dead = deadKeys();
    // buildView fills m_alternates, so the old view's entries are cleared first.
    m_alternates.clear();
    // The name indexes of the old view's lists go with it (on a worker: they may hold its last lists).
    if (!m_nameIndexes.isEmpty())
        QThreadPool::globalInstance()->start([old = std::exchange(m_nameIndexes, {})]() mutable { old.clear(); });
    m_shown = buildView(m_catalog, m_alternates, m_edits, dead, in.hideAdult,
                        in.hideDead ? dead : QSet<QString>(), in.kids, in.merge, in.sortAz);
    m_shownInputs = in;
    return m_shown;
}

ItemList AppState::alternatesFor(const MediaItem &item) {
    // shown() is called first so the alternates belong to the current view.
    shown();
    return m_alternates.value(item.key());
}

void AppState::ensureIndex() {
    const CatalogPtr view = shown();
    // The key index is rebuilt only when it was made for a different catalog than the one shown.
    if (m_index.catalog() != view) m_index = ItemKeyIndex(view);
}

MediaItemPtr AppState::_byKey(const QString &key) {
    ensureIndex();
    return m_index.find(key);
}

QString AppState::liveCategoryName(const MediaItem &item) {
    const CatalogPtr view = shown();
    // The live name table is rebuilt only when the shown view is a different object.
    if (m_liveNamesOf != view) {
        m_liveNames.clear();
        addNames(m_liveNames, view->liveCategories);
        m_liveNamesOf = view;
    }
    return m_liveNames.value(item.cat);
}

void AppState::ensureVodNames() {
    const CatalogPtr view = shown();
    // The VOD name table is rebuilt only when the shown view is a different object.
    if (m_vodNamesView == view) return;
    m_vodNames.clear();
    // The movie: and series: prefixes keep ids apart across kinds: a category id 7 in both lists
    // is stored as movie:7 and series:7.
    addNames(m_vodNames, view->movieCategories, QStringLiteral("movie:"));
    addNames(m_vodNames, view->seriesCategories, QStringLiteral("series:"));
    m_vodNamesView = view;
}

QString AppState::vodCategoryName(const MediaItem &item) {
    ensureVodNames();
    return m_vodNames.value(
        (item.kind == MediaKind::series ? QStringLiteral("series:") : QStringLiteral("movie:")) + item.cat);
}

const SearchIndex &AppState::searchIndex() {
    const CatalogPtr view = shown();
    // The search index is rebuilt only when the shown view is a different object.
    if (m_searchView != view) {
        m_searchIndex = SearchIndex::of(*view);
        m_searchView = view;
    }
    return m_searchIndex;
}

std::pair<CategoryList, ItemList> AppState::animeFor(MediaKind kind) {
    const CatalogPtr view = shown();
    // The per-kind anime cache is emptied whenever the view changes, then filled lazily one kind
    // at a time.
    if (m_animeView != view) {
        m_anime.clear();
        m_animeView = view;
    }
    auto it = m_anime.find(int(kind));
    if (it == m_anime.end()) it = m_anime.insert(int(kind), animeOf(*view, kind));
    return *it;
}

int AppState::animeCount() {
    int n = 0;
    for (MediaKind k : {MediaKind::live, MediaKind::movie, MediaKind::series})
        n += int(animeFor(k).second.size());
    return n;
}

bool AppState::animeVisible() {
    // Without settings the mode is auto, where the page shows once at least one anime item exists
    // in any of the three kinds.
    const QString mode = m_settings ? m_settings->animePage() : QStringLiteral("auto");
    if (mode == u"on") return true;
    if (mode == u"off") return false;
    return animeCount() >= 1;
}

bool AppState::pellixVisible() const {
    // Without settings these defaults apply: an empty URL, the tab setting on, and not a TV.
    return pellixTabVisible(m_settings ? m_settings->pellixUrl() : QString(),
                            m_settings ? m_settings->pellixTab() : true,
                            m_settings ? m_settings->isTv() : false);
}

QList<std::pair<const Language *, int>> AppState::languagesFor(const QString &viewKey) {
    const CatalogPtr view = shown();
    // Results are cached per view key and dropped when the shown view changes.
    if (m_languagesView != view) {
        m_languages.clear();
        m_languagesView = view;
    }
    if (auto it = m_languages.constFind(viewKey); it != m_languages.constEnd()) return *it;
    const CategoryNameOf live = [this](const MediaItem &i) { return liveCategoryName(i); };
    const CategoryNameOf vod = [this](const MediaItem &i) { return vodCategoryName(i); };
    QList<std::pair<const Language *, int>> out;
    if (viewKey == u"live") {
        out = languagesIn(view->live, live);
    } else if (viewKey == u"series") {
        out = languagesIn(view->series, vod);
    } else if (viewKey == u"anime") {
        // The anime key pools the anime items of all three kinds and names their categories
        // through the VOD lookup.
        ItemList::Vector all;
        for (MediaKind k : {MediaKind::live, MediaKind::movie, MediaKind::series}) {
            const ItemList items = animeFor(k).second;
            all.insert(all.end(), items.begin(), items.end());
        }
        out = languagesIn(ItemList(std::move(all)), vod);
    } else {
        // Any key other than live, series or anime is treated as movies.
        out = languagesIn(view->movies, vod);
    }
    m_languages.insert(viewKey, out);
    return out;
}

std::optional<Recommendation> AppState::recommendation() {
    const CatalogPtr view = shown();
    QStringList recentKeys;
    for (const MediaItemPtr &r : m_recents)
        recentKeys.append(r->key());
    // The cache key joins the view's address in hex, the recent keys in order, and the counts of
    // favourites and positions, for example 1a2b|k1,k2|3|5. A recommendation is reused only while
    // all four parts are equal.
    const QString key = QString::number(quintptr(view.get()), 16) + u'|' + recentKeys.join(u',') + u'|' +
                        QString::number(m_favorites.size()) + u'|' + QString::number(m_positions.size());
    if (m_recommendationReady && key == m_recommendationKey) return m_recommendation;
    QHash<QString, qint64> positions;
    for (const auto &[k, v] : m_positions)
        positions.insert(k, v);
    m_recommendation = recommend(*view, m_favorites.set(), positions, m_recents);
    m_recommendationKey = key;
    m_recommendationReady = true;
    return m_recommendation;
}

bool AppState::isFavorite(const MediaItem &item) {
    // The early returns for a direct hit, a non-live item or no favourites skip alternatesFor,
    // which would first make sure the view is built.
    if (m_favorites.contains(item.key())) return true;
    if (item.kind != MediaKind::live || m_favorites.isEmpty()) return false;
    // A live channel also counts as a favourite when any of its merged alternates is a favourite.
    for (const MediaItemPtr &alt : alternatesFor(item))
        if (m_favorites.contains(alt->key())) return true;
    return false;
}

ItemList AppState::favoriteItems() {
    ItemList::Vector out;
    // The stored order is kept, and keys with no item in the shown view are left out.
    for (const QString &key : m_favorites.list())
        if (MediaItemPtr item = _byKey(key)) out.push_back(std::move(item));
    return ItemList(std::move(out));
}

ItemList AppState::collectionItems(const QString &name) {
    ItemList::Vector out;
    // An unknown collection name gives an empty list.
    if (const QStringList *keys = m_collections.find(name))
        for (const QString &key : *keys)
            if (MediaItemPtr item = _byKey(key)) out.push_back(std::move(item));
    return ItemList(std::move(out));
}

void AppState::moveFavorite(const QString &key, int steps, bool toFront) {
    // The keys of the favourites present in the shown view are passed to _moved together with the
    // full stored order.
    QSet<QString> visible;
    for (const MediaItemPtr &item : favoriteItems())
        visible.insert(item->key());
    const std::optional<QStringList> order = _moved(m_favorites.list(), key, steps, toFront, &visible);
    // When _moved gives no order, nothing is saved and no notification is sent.
    if (!order) return;
    m_favorites.setList(*order);
    _saveFavorites();
    notify();
}

void AppState::moveInCollection(const QString &name, const QString &key, int steps, bool toFront) {
    // An unknown collection name is ignored.
    if (!m_collections.contains(name)) return;
    QSet<QString> visible;
    for (const MediaItemPtr &item : collectionItems(name))
        visible.insert(item->key());
    const std::optional<QStringList> order = _moved(*m_collections.find(name), key, steps, toFront, &visible);
    if (!order) return;
    m_collections.insert(name, *order);
    _saveCollections();
}

VodFilter AppState::vodFilter(const QString &viewKey) const {
    return m_vodFilters.value(viewKey, VodFilter());
}

void AppState::setVodFilter(const QString &viewKey, const VodFilter &filter) {
    if (filter == vodFilter(viewKey)) return;
    // A filter equal to the default is removed rather than stored, so the map holds only
    // non-default filters. Listeners are notified only on a real change.
    if (filter == VodFilter())
        m_vodFilters.remove(viewKey);
    else
        m_vodFilters.insert(viewKey, filter);
    notify();
}

const NameMatchIndex &AppState::_nameIndex(const QString &filter, const ItemList &items) {
    const CatalogPtr view = shown();
    auto it = m_nameIndexes.find(filter);
    // The index is rebuilt when it is missing, was made for another view, or does not cover the
    // given items.
    if (it == m_nameIndexes.end() || it->view != view || !it->index->covers(items)) {
        // Live filters read live category names, and every other filter reads the prefixed VOD
        // names.
        const CategoryNameOf names = filter == u"live"
                                         ? CategoryNameOf([this](const MediaItem &i) { return liveCategoryName(i); })
                                         : CategoryNameOf([this](const MediaItem &i) { return vodCategoryName(i); });
        it = m_nameIndexes.insert(filter, NameIndexSlot{view, std::make_shared<const NameMatchIndex>(items, names)});
    }
    return *it->index;
}

ItemList AppState::filterVod(const QString &viewKey, const ItemList &items) {
    const VodFilter filter = vodFilter(viewKey);
    if (!filter.active()) return items;
    // Favourites-only and unwatched-only results depend on state that can change while the items
    // stay the same, so such results are never cached or narrowed from.
    const bool personal = filter.favoritesOnly || filter.unwatchedOnly;
    const auto last = m_vodResults.constFind(viewKey);
    // The last result can be reused or narrowed only if it was made from the same input list.
    const bool lastFits = !personal && last != m_vodResults.constEnd() && last->input.sameAs(items);
    // The same list with the same filter returns the remembered output unchanged.
    if (lastFits && last->filter == filter) return last->output;
    const QStringList words = filterWords(filter.text);
    // A name index is needed only when the text has words; otherwise the name matches are skipped.
    const NameMatchIndex *names = words.isEmpty() ? nullptr : &_nameIndex(viewKey, items);
    NameMatchIndex::Positions positions = positionsFor(
        filter, words, names, lastFits ? &last->filter : nullptr, lastFits ? &last->positions : nullptr,
        [&](const NameMatchIndex::Positions *matches) {
            return vodFilterPositions(
                items, filter, [this](const MediaItem &i) { return vodCategoryName(i); },
                [this](const MediaItem &i) { return isFavorite(i); },
                [this](const MediaItem &i) { return isStarted(i); }, matches);
        });
    const ItemList out = itemsAt(items, positions);
    // Only non-personal results are remembered, with their positions, for the next keystroke to
    // narrow.
    if (!personal) m_vodResults.insert(viewKey, VodResult{items, filter, out, std::move(positions)});
    return out;
}

void AppState::setChannelFilter(const ChannelFilter &filter) {
    // An unchanged filter sends no notification.
    if (filter == m_channelFilter) return;
    m_channelFilter = filter;
    notify();
}

ItemList AppState::filterChannels(const ItemList &channels) {
    const ChannelFilter &filter = m_channelFilter;
    if (!filter.active()) return channels;
    // Favourites-only and guide-only results depend on state beyond the channel list, so they are
    // neither cached nor used to narrow.
    const bool personal = filter.favoritesOnly || filter.guideOnly;
    const bool lastFits = !personal && m_channelResult && m_channelResult->input.sameAs(channels);
    // The same channel list with the same filter returns the remembered output.
    if (lastFits && m_channelResult->filter == filter) return m_channelResult->output;
    const QStringList words = filterWords(filter.text);
    const NameMatchIndex *names = words.isEmpty() ? nullptr : &_nameIndex(QStringLiteral("live"), channels);
    NameMatchIndex::Positions positions = positionsFor(
        filter, words, names, lastFits ? &m_channelResult->filter : nullptr,
        lastFits ? &m_channelResult->positions : nullptr, [&](const NameMatchIndex::Positions *matches) {
            return channelFilterPositions(
                channels, filter, [this](const MediaItem &i) { return liveCategoryName(i); },
                [this](const MediaItem &i) { return !programmesFor(i).isEmpty(); },
                [this](const MediaItem &i) { return isFavorite(i); }, matches);
        });
    const ItemList out = itemsAt(channels, positions);
    // Only non-personal results replace the single remembered channel result.
    if (!personal) m_channelResult = ChannelResult{channels, filter, out, std::move(positions)};
    return out;
}

} // namespace kv
