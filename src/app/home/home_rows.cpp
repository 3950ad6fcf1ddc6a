/*
 * Builds the rows of each home as plain values from a HomeFacts snapshot taken once from the
 * application state, and compares two snapshots so that the model can skip work when nothing
 * changed. homeFacts reads the state; sameFacts and sameItems decide whether a rebuild is needed.
 * Then one of the row builders (marquee, dense, daylight, glass, spotlight) turns the snapshot
 * into titled HomeRow lists. The builders share their helpers: personal shelves in the middle,
 * catalog shelves cut to a fixed length, and empty rows dropped. The functions only read their
 * arguments and keep no state.
 */
#include "home_rows.h"

#include "l10n/l10n.h"
#include "state/app_state.h"

#include <QSet>

namespace kv {

namespace {

// The longest each catalog shelf may be on the shelf homes; the personal lists (recents,
// favourites, collections) are never cut.
constexpr qsizetype kShelfLive = 20, kShelfFilms = 30, kShelfSeries = 30;
// How many items of each catalog list go into the spotlight "All" section before duplicates are
// removed.
constexpr qsizetype kAllFilms = 40, kAllSeries = 40, kAllLive = 20;
constexpr qsizetype kSectionMax = 60;

HomeRow row(const char *id, const char *title, const ItemList &items) {
    // The row gets a fixed English title that is translated when shown; personalShelves builds its
    // rows directly with fixedTitle false instead.
    return HomeRow{QString::fromLatin1(id), QString::fromLatin1(title), true, items};
}

void appendNonEmpty(QList<HomeRow> &out, const QList<HomeRow> &rows) {
    for (const HomeRow &r : rows)
        if (!r.items.isEmpty()) out.append(r);
}

bool sameRecommendation(const std::optional<Recommendation> &a, const std::optional<Recommendation> &b) {
    if (a.has_value() != b.has_value()) return false;
    // Both empty counts as the same; both present must have the same title and the same items in
    // the same order.
    return !a || (a->title == b->title && sameItems(a->items, b->items));
}

} // namespace

HomeFacts homeFacts(AppState &app) {
    HomeFacts f;
    f.shown = app.shown();
    f.recents = app.recents();
    f.favorites = app.favoriteItems();
    f.recommendation = app.recommendation();
    // Only the collection names are used here; the items are asked for by name, which gives each
    // collection's items in the shown view.
    for (const auto &[name, keys] : app.collections())
        f.collections.append({name, app.collectionItems(name)});
    return f;
}

bool sameItems(const ItemList &a, const ItemList &b) {
    // The sameAs check comes first as a short cut; only when it fails are the lists compared
    // element by element, sizes first.
    if (a.sameAs(b)) return true;
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool sameFacts(const HomeFacts &a, const HomeFacts &b) {
    // The library view is compared with !=, so a new catalog object counts as a change even if its
    // contents match.
    if (a.shown != b.shown || !sameItems(a.recents, b.recents) || !sameItems(a.favorites, b.favorites))
        return false;
    if (!sameRecommendation(a.recommendation, b.recommendation)) return false;
    // Collections are compared by position, so renaming, reordering, adding or dropping one counts
    // as a change.
    if (a.collections.size() != b.collections.size()) return false;
    for (qsizetype i = 0; i < a.collections.size(); ++i)
        if (a.collections[i].first != b.collections[i].first ||
            !sameItems(a.collections[i].second, b.collections[i].second))
            return false;
    return true;
}

// Keeps the first item for each key() and drops the later ones while keeping the order: the keys
// a, b, a, c give a, b, c. An empty list gives an empty list.
ItemList uniqItems(const ItemList &items) {
    QSet<QString> seen;
    seen.reserve(items.size());
    ItemList::Vector out;
    out.reserve(size_t(items.size()));
    for (const MediaItemPtr &item : items) {
        const QString key = item->key();
        if (seen.contains(key)) continue;
        seen.insert(key);
        out.push_back(item);
    }
    return ItemList(std::move(out));
}

ItemList firstItems(const ItemList &items, qsizetype n) {
    // A list of n or fewer items is handed back as it is, so no new vector is built; n of 0 gives
    // an empty list for any non-empty input.
    if (items.size() <= n) return items;
    return ItemList(ItemList::Vector(items.begin(), items.begin() + n));
}

MediaItemPtr featuredItem(const Catalog &shown) {
    if (!shown.movies.isEmpty()) return shown.movies.at(0);
    if (!shown.live.isEmpty()) return shown.live.at(0);
    return nullptr;
}

FeaturedPick resumeOrFeatured(const ItemList &recents, const Catalog *shown) {
    // The front of the recents is taken as the most recent and is flagged to resume; the featured
    // item is only used when the recents are empty.
    if (!recents.isEmpty()) return {recents.at(0), true};
    return {shown ? featuredItem(*shown) : nullptr, false};
}

QString kindAndRating(const MediaItem &item) {
    // Every kind other than live and series is shown as "Movie".
    const char *word = item.kind == MediaKind::live     ? "Live"
                       : item.kind == MediaKind::series ? "Series"
                                                        : "Movie";
    QString line = L10n::instance().t(QString::fromLatin1(word));
    const QString rating = item.rating ? item.rating->trimmed() : QString();
    // The rating is trimmed before the check, so " 0 " is dropped as well. With a film rated "7.5"
    // the line is the translated "Movie" followed by "  ·  ★ 7.5".
    if (!rating.isEmpty() && rating != u"0") line += QStringLiteral("  ·  ★ ") + rating;
    return line;
}

QList<HomeRow> personalShelves(const HomeFacts &facts) {
    QList<HomeRow> out;
    if (facts.recommendation)
        out.append(HomeRow{QStringLiteral("recommended"), facts.recommendation->title, false,
                           facts.recommendation->items});
    for (const auto &[name, items] : facts.collections)
        out.append(HomeRow{QStringLiteral("collection:") + name, name, false, items});
    return out;
}

QList<HomeRow> personalSections(const HomeFacts &facts) {
    QList<HomeRow> out;
    appendNonEmpty(out, personalShelves(facts));
    return out;
}

QList<HomeRow> marqueeRows(const HomeFacts &facts) {
    // Without a library view, the shared empty catalog stands in, so the catalog shelves come out
    // empty and are dropped.
    const Catalog &view = facts.shown ? *facts.shown : *emptyCatalog();
    QList<HomeRow> out;
    // Shelf order on the marquee home: continue, my list, personal shelves, then live, movies and
    // series. Each group drops its rows without items.
    appendNonEmpty(out, {row("continue", "Continue watching", facts.recents),
                         row("mylist", "My list", facts.favorites)});
    appendNonEmpty(out, personalShelves(facts));
    appendNonEmpty(out, {row("live", "Live now", firstItems(view.live, kShelfLive)),
                         row("movies", "Movies", firstItems(view.movies, kShelfFilms)),
                         row("series", "Series", firstItems(view.series, kShelfSeries))});
    return out;
}

QList<HomeRow> denseRows(const HomeFacts &facts) {
    const Catalog &view = facts.shown ? *facts.shown : *emptyCatalog();
    QList<HomeRow> out;
    // The dense home puts "Live now" first, ahead of the personal lists.
    appendNonEmpty(out, {row("live", "Live now", firstItems(view.live, kShelfLive)),
                         row("continue", "Continue watching", facts.recents),
                         row("mylist", "My list", facts.favorites)});
    appendNonEmpty(out, personalShelves(facts));
    appendNonEmpty(out, {row("movies", "Movies", firstItems(view.movies, kShelfFilms)),
                         row("series", "Series", firstItems(view.series, kShelfSeries))});
    return out;
}

QList<HomeRow> daylightRows(const HomeFacts &facts) {
    const Catalog &view = facts.shown ? *facts.shown : *emptyCatalog();
    QList<HomeRow> out;
    appendNonEmpty(out, {row("continue", "Continue watching", facts.recents),
                         row("mylist", "My list", facts.favorites)});
    appendNonEmpty(out, personalShelves(facts));
    appendNonEmpty(out, {row("movies", "Movies", firstItems(view.movies, kShelfFilms)),
                         row("series", "Series", firstItems(view.series, kShelfSeries))});
    return out;
}

QList<HomeRow> glassRows(const HomeFacts &facts) {
    const Catalog &view = facts.shown ? *facts.shown : *emptyCatalog();
    QList<HomeRow> out;
    // No "Continue watching" shelf here, and no live shelf in either this or the daylight list.
    appendNonEmpty(out, {row("mylist", "My list", facts.favorites)});
    appendNonEmpty(out, personalShelves(facts));
    appendNonEmpty(out, {row("movies", "Movies", firstItems(view.movies, kShelfFilms)),
                         row("series", "Series", firstItems(view.series, kShelfSeries))});
    return out;
}

QList<HomeRow> spotlightSections(const HomeFacts &facts) {
    const Catalog &view = facts.shown ? *facts.shown : *emptyCatalog();
    ItemList::Vector all;
    // "All" joins the recents, the favourites and the capped catalog lists in that order.
    // uniqItems then keeps each key where it first shows up, so a title that is both recent and a
    // favourite sits at its recents position.
    for (const ItemList &part : {facts.recents, facts.favorites, firstItems(view.movies, kAllFilms),
                                 firstItems(view.series, kAllSeries), firstItems(view.live, kAllLive)})
        all.insert(all.end(), part.begin(), part.end());
    // Added without appendNonEmpty, so "All" is the first section even when it has no items.
    QList<HomeRow> out{row("all", "All", uniqItems(ItemList(std::move(all))))};
    appendNonEmpty(out,
                   {row("continue", "Continue", facts.recents), row("mylist", "My list", facts.favorites)});
    // personalSections has already dropped the empty rows, so it is appended as it is.
    out.append(personalSections(facts));
    // The spotlight sections use the larger kSectionMax cap, and their order is movies, series,
    // then live.
    appendNonEmpty(out, {row("movies", "Movies", firstItems(view.movies, kSectionMax)),
                         row("series", "Series", firstItems(view.series, kSectionMax)),
                         row("live", "Live", firstItems(view.live, kSectionMax))});
    return out;
}

} // namespace kv
