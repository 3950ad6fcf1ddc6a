// Speed of the library logic on large libraries: the search index (build and typed queries), the
// duplicate merge and the channel filter over 30k live channels, the library view, and the film
// filter over 150k films. Runs on generated libraries of 100k, 200k and 1M entries and on any
// playlist file named on the command line.
//
//   bench_library [--sizes=100000,1000000] [--playlist-entries=N] [--only=search|view|live|vod]
//                 [--query=text ...] [--repeat=n] [--verbose] [playlist.m3u ...]
//
// --playlist-entries runs the library suites on a generated playlist of N entries, parsed by the
// playlist parser (100000 unless given; 0 for none).
//
// "cold" runs meet items whose per-item facts (normalised name, quality, year, language) are not
// yet known; "warm" runs reuse them, as every later keystroke and view rebuild does.
#include "common/bench_util.h"
#include "common/library_gen.h"
#include "common/m3u_gen.h"
#include "library/channel_filter.h"
#include "library/channel_merge.h"
#include "library/library_view.h"
#include "library/name_match.h"
#include "library/search.h"
#include "library/vod_filter.h"
#include "sources/m3u_parser.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kv;
using namespace kv::bench;

namespace {

// Set by --verbose; when on, searchSuite prints the median time of each query on its own line.
bool verbose = false;
// An empty value runs every part; otherwise the match is exact, so an unknown value runs none of
// them.
QString only;           // run only this part: search, view, live or vod
QStringList ownQueries; // queries given on the command line, in place of the typed ones
// Set by --repeat, which clamps it to at least 1, so each query's list of runs is never empty and
// taking its median is always valid.
int repeat = 3;         // runs of each query; the median counts

// Returns true when no --only was given or when it names this part exactly; main also gates the
// live and vod suites with it.
bool runs(const char *part) {
    return only.isEmpty() || only == QLatin1String(part);
}

// Wall-clock time of one call, in milliseconds: for example, 2,500,000 ns elapsed gives 2.5 ms.
template <typename F> double timeMs(F &&f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Items per second are items / ms * 1000: for example, 30,000 items in 15 ms give 2,000,000
// items/s. A zero time prints 0 rather than dividing by it.
void report(const char *what, double ms, qsizetype items) {
    std::printf("  %-44s %9.2f ms  %12.0f items/s\n", what, ms, ms > 0 ? double(items) / ms * 1000.0 : 0.0);
}

// Printed after each group of suites; being a peak, it shows the largest footprint reached so far
// in the process, not only that of the last suite.
void memory() {
    std::printf("  %-44s %9lld KiB\n", "peak memory (VmHWM)", (long long)kvbench::peakKiB());
}

// Maps category id to category name; if an id appears twice, QHash::insert keeps the later name.
QHash<QString, QString> categoryMap(const CategoryList &cats) {
    QHash<QString, QString> m;
    for (const Category &c : cats)
        m.insert(c.id, c.name);
    return m;
}

// n counts live channels, films and series together, so the build rate is per entry of the whole
// catalogue.
void searchSuite(const Catalog &c) {
    const qsizetype n = c.live.size() + c.movies.size() + c.series.size();
    SearchIndex index;
    // The wall clock, and in brackets the thread's CPU time (steadier on a shared machine).
    auto build = [&](const char *what) {
        const qint64 cpu0 = kvbench::threadCpuNs();
        // Each build replaces the index held before; the second call reuses the per-item facts
        // that the first one computed.
        const double ms = timeMs([&] { index = SearchIndex::of(c); });
        const double cpuMs = double(kvbench::threadCpuNs() - cpu0) / 1e6;
        std::printf("  %-44s %9.2f ms  %12.0f items/s  (CPU %.2f ms)\n", what, ms,
                    ms > 0 ? double(n) / ms * 1000.0 : 0.0, cpuMs);
    };
    build("search index build (cold)");
    build("search index build (warm)");
    // Measured on the index from the warm build; bytes per entry print 0 for an empty catalogue
    // instead of dividing by zero.
    std::printf("  %-44s %9.1f MB  (%.0f bytes per entry)\n", "search index size", index.memoryBytes() / 1e6,
                n ? double(index.memoryBytes()) / double(n) : 0.0);

    const QStringList queries = ownQueries.isEmpty() ? typedQueries(c) : ownQueries;
    // The favourite set holds the first channel's key, or a single empty string when there are no
    // live channels.
    const QSet<QString> favorites = {c.live.isEmpty() ? QString() : c.live[0]->key()};
    // One untimed pass over every query, so that first-use costs stay out of the timed runs below.
    for (const QString &q : queries)
        index.search(q, favorites); // warm-up
    std::vector<double> times;
    qsizetype results = 0;
    QString worstQuery;
    double worst = 0;
    for (const QString &q : queries) {
        std::vector<double> runs;
        for (int r = 0; r < repeat; ++r)
            runs.push_back(timeMs([&] { results += index.search(q, favorites).size(); }));
        std::sort(runs.begin(), runs.end());
        // Middle of the sorted runs: index 1 of 3, and the upper middle, index 2, of 4.
        const double median = runs[runs.size() / 2];
        times.push_back(median);
        if (verbose) std::printf("    %8.3f ms  %s\n", median, qPrintable(q));
        // The worst query is judged by its median; the strict comparison keeps the first of equal
        // medians.
        if (median > worst) {
            worst = median;
            worstQuery = q;
        }
    }
    // Sorting the per-query medians gives the median across queries; with no queries the list is
    // empty, hence the guard.
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        std::printf("  %-44s %9.3f ms  (%lld queries, %lld results in all)\n", "query median",
                    times[times.size() / 2], (long long)queries.size(), (long long)results / repeat);
        std::printf("  %-44s %9.3f ms  (\"%s\")\n", "query worst", worst, qPrintable(worstQuery));
    }
}

void liveSuite(const Catalog &c) {
    const ItemList &live = c.live;
    const qsizetype n = live.size();
    // Returns early on an empty list because the dead set below indexes live[0] and live[n / 2].
    if (n == 0) return;
    MergedChannels merged;
    // The cold merge passes no dead keys; the warm one marks the first and middle channels dead,
    // so the two runs also differ in that input.
    report("duplicate merge (cold)", timeMs([&] { merged = mergeDuplicateChannels(live, {}); }), n);
    const QSet<QString> dead = {live[0]->key(), live[n / 2]->key()};
    report("duplicate merge (warm)", timeMs([&] { merged = mergeDuplicateChannels(live, dead); }), n);
    // Both counts come from the warm merge, the last one assigned.
    std::printf("  %-44s %9lld channels, %lld groups with copies\n", "  merged into",
                (long long)merged.channels.size(), (long long)merged.alternates.size());

    const QHash<QString, QString> names = categoryMap(c.liveCategories);
    // Captures names by reference, which outlives the lambda within this function; a category id
    // missing from the map yields an empty name through value().
    const CategoryNameOf categoryName = [&](const MediaItem &i) { return names.value(i.cat); };
    const ItemTest guide = [](const MediaItem &i) { return i.epg.has_value(); };
    // Favourites are the channels whose id ends in 7.
    const ItemTest favourite = [](const MediaItem &i) { return i.id.endsWith(u'7'); };
    struct Case {
        const char *name;
        ChannelFilter filter;
    };
    // Designated initialisers leave every unnamed field at its default, so each case changes one
    // criterion, except the last, which sets every field.
    const Case cases[] = {
        {"channel filter: text \"sport hd\"", ChannelFilter{.text = u"sport hd"_qs}},
        {"channel filter: quality fhd", ChannelFilter{.quality = QualityFilter::fhd}},
        {"channel filter: countries GB, FR", ChannelFilter{.countries = {u"GB"_qs, u"FR"_qs}}},
        {"channel filter: language en", ChannelFilter{.languages = {u"en"_qs}}},
        {"channel filter: sort by name", ChannelFilter{.sort = ChannelSort::name}},
        {"channel filter: all criteria, by quality",
         ChannelFilter{.text = u"s"_qs,
                       .quality = QualityFilter::hd,
                       .countries = {u"GB"_qs, u"US"_qs, u"FR"_qs},
                       .languages = {u"en"_qs, u"fr"_qs},
                       .favoritesOnly = false,
                       .guideOnly = true,
                       .sort = ChannelSort::quality}},
    };
    for (const Case &k : cases) {
        ItemList out;
        // The same filter runs twice: the first run meets items whose facts are not yet known, the
        // second reuses them; the warm time is printed first.
        const double cold =
            timeMs([&] { out = applyChannelFilter(live, k.filter, categoryName, guide, favourite); });
        const double warm =
            timeMs([&] { out = applyChannelFilter(live, k.filter, categoryName, guide, favourite); });
        std::printf("  %-44s %9.2f ms  (cold %.2f ms, %lld kept)\n", k.name, warm, cold,
                    (long long)out.size());
    }
}

void vodSuite(const Catalog &c) {
    const ItemList &films = c.movies;
    if (films.isEmpty()) return;
    const QHash<QString, QString> names = categoryMap(c.movieCategories);
    const CategoryNameOf categoryName = [&](const MediaItem &i) { return names.value(i.cat); };
    // Favourite and started films are told apart by the last digit of their id (3 and 5), so the
    // two sets never overlap.
    const ItemTest favourite = [](const MediaItem &i) { return i.id.endsWith(u'3'); };
    const ItemTest started = [](const MediaItem &i) { return i.id.endsWith(u'5'); };
    struct Case {
        const char *name;
        VodFilter filter;
    };
    const Case cases[] = {
        {"film filter: text \"night\"", VodFilter{.text = u"night"_qs}},
        {"film filter: era 2010s", VodFilter{.era = Era::y2010}},
        {"film filter: language fr", VodFilter{.languages = {u"fr"_qs}}},
        {"film filter: rating 7+, by rating", VodFilter{.minRating = 7.0, .sort = VodSort::rating}},
        {"film filter: sort by name", VodFilter{.sort = VodSort::name}},
        {"film filter: newest", VodFilter{.sort = VodSort::newest}},
        {"film filter: all criteria", VodFilter{.text = u"a"_qs,
                                                .minRating = 5.0,
                                                .era = Era::y2000,
                                                .languages = {u"en"_qs, u"fr"_qs, u"it"_qs},
                                                .favoritesOnly = false,
                                                .unwatchedOnly = true,
                                                .sort = VodSort::name}},
    };
    for (const Case &k : cases) {
        ItemList out;
        const double cold =
            timeMs([&] { out = applyVodFilter(films, k.filter, categoryName, favourite, started); });
        const double warm =
            timeMs([&] { out = applyVodFilter(films, k.filter, categoryName, favourite, started); });
        std::printf("  %-44s %9.2f ms  (cold %.2f ms, %lld kept of %lld)\n", k.name, warm, cold,
                    (long long)out.size(), (long long)films.size());
    }

    // The words through the name index the application keeps for each filtered list.
    NameMatchIndex index;
    const double made = timeMs([&] { index = NameMatchIndex(films, categoryName); });
    std::printf("  %-44s %9.2f ms  (%.1f MiB)\n", "name index made", made,
                double(index.memoryBytes()) / 1048576.0);
    // Successive prefixes, as a user types "night" one letter at a time.
    const QStringList typed = {u"n"_qs, u"ni"_qs, u"nig"_qs, u"nigh"_qs, u"night"_qs};
    NameMatchIndex::Positions last;
    // Each prefix is timed as a full match over all films and as a match among the previous
    // prefix's positions; the first prefix has no previous result, so it shows 0.
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QStringList words = filterWords(typed[i]);
        NameMatchIndex::Positions matches;
        const double full = timeMs([&] { matches = index.matching(words); });
        // Only the time of matchingAmong is kept; the positions from the full match feed the item
        // list and the next step.
        const double among = i == 0 ? 0.0 : timeMs([&] { index.matchingAmong(words, last); });
        ItemList out;
        // Turns the matched positions into the list of items, the step a filtered list needs after
        // each keystroke.
        const double list = timeMs([&] { out = itemsAt(films, matches); });
        // The label is cut off by snprintf if the text would exceed 63 characters.
        char label[64];
        std::snprintf(label, sizeof label, "name index: \"%s\"", qPrintable(typed[i]));
        std::printf("  %-44s %9.2f ms  (among the last %.2f ms, list made %.2f ms, %lld kept)\n", label, full,
                    among, list, (long long)matches.size());
        // Moved, not copied, into last, which the next prefix's matchingAmong searches within.
        last = std::move(matches);
    }
}

void viewSuite(const CatalogPtr &c) {
    const qsizetype n = c->live.size() + c->movies.size() + c->series.size();
    QSet<QString> dead;
    // Every 50th channel is marked dead (0, 50, 100, …); for example, 30,000 channels give 600
    // dead keys.
    for (qsizetype i = 0; i < c->live.size(); i += 50)
        dead.insert(c->live[i]->key());
    ChannelEdits edits;
    if (!c->live.isEmpty()) {
        // Pins the middle channel and renames the first, so the runs with edits have both kinds to
        // apply.
        edits.pins = {c->live[c->live.size() / 2]->key()};
        edits.edits.insert(c->live[0]->key(), ChannelEdit{u"Renamed"_qs, c->live[0]->name, false});
    }
    // Cleared before each later call, so every call starts with it empty.
    QHash<QString, ItemList> alternates;
    CatalogPtr v;
    // The five calls differ only in the edits, the dead set passed a second time, and the boolean
    // flags; each label names the combination it measures.
    report("buildView: merge only (cold)",
           timeMs([&] { v = buildView(c, alternates, {}, dead, false, {}, false, true, false); }), n);
    alternates.clear();
    report("buildView: merge only (warm)",
           timeMs([&] { v = buildView(c, alternates, {}, dead, false, {}, false, true, false); }), n);
    alternates.clear();
    report("buildView: everything on (cold sort)",
           timeMs([&] { v = buildView(c, alternates, edits, dead, true, dead, false, true, true); }), n);
    alternates.clear();
    report("buildView: everything on (warm)",
           timeMs([&] { v = buildView(c, alternates, edits, dead, true, dead, false, true, true); }), n);
    alternates.clear();
    report("buildView: kids profile",
           timeMs([&] { v = buildView(c, alternates, {}, dead, false, {}, true, false, false); }), n);
}

void librarySuite(const QString &title, const CatalogPtr &c) {
    std::printf("\n%s: %lld live, %lld films, %lld series\n", qPrintable(title), (long long)c->live.size(),
                (long long)c->movies.size(), (long long)c->series.size());
    if (runs("search")) searchSuite(*c);
    if (runs("view")) viewSuite(c);
    // Printed even when --only skips both suites above.
    memory();
}

} // namespace

int main(int argc, char **argv) {
    QList<int> sizes = {100000, 200000, 1000000};
    int playlistEntries = 100000;
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == u"--verbose") {
            verbose = true;
        } else if (a.startsWith(u"--repeat=")) {
            // mid(9) drops "--repeat="; a value that is not a number gives 0 and is raised to 1.
            repeat = qMax(1, a.mid(9).toInt());
        } else if (a.startsWith(u"--query=")) {
            ownQueries.append(a.mid(8));
        } else if (a.startsWith(u"--only=")) {
            only = a.mid(7);
        } else if (a.startsWith(u"--playlist-entries=")) {
            // A value that is not a number gives 0, which turns the generated playlists off.
            playlistEntries = a.mid(19).toInt();
        } else if (a.startsWith(u"--sizes=")) {
            sizes.clear();
            // Empty parts are skipped; a part that is not a number adds a size of 0.
            for (const QString &s : a.mid(8).split(u',', Qt::SkipEmptyParts))
                sizes.append(s.toInt());
        } else {
            // Every other argument, an unknown option included, is taken as a playlist path.
            files.append(a);
        }
    }

    // The live and vod suites run once, on their own fixed-size libraries, before the sized
    // libraries below.
    if (runs("live")) {
        const Catalog live = generateLibrary({.live = 30000, .movies = 0, .series = 0, .seed = 3});
        std::printf("30k live channels\n");
        liveSuite(live);
    }
    if (runs("vod")) {
        const Catalog films = generateLibrary({.live = 0, .movies = 150000, .series = 0, .seed = 4});
        std::printf("\n150k films\n");
        vodSuite(films);
        memory();
    }

    // Each size is built twice, with plain and with real-world names; the time to build it is
    // printed in the title and kept out of the suites.
    for (int size : sizes) {
        for (bool realistic : {false, true}) {
            QElapsedTimer t;
            t.start();
            const CatalogPtr c = makeCatalog(generateLibrary(librarySpec(size, 1, realistic)));
            const double gen = double(t.nsecsElapsed()) / 1e6;
            librarySuite(QStringLiteral("generated library of %1 entries, %2 (made in %3 ms)")
                             .arg(size)
                             .arg(realistic ? u"real-world names"_qs : u"plain names"_qs)
                             .arg(gen, 0, 'f', 0),
                         c);
        }
    }

    // Times the parse into a catalogue, then runs the library suites and, unlike the generated
    // libraries, the live and vod suites on the same parsed catalogue.
    auto playlistSuite = [&](const QString &title, const QByteArray &bytes) {
        CatalogPtr c;
        const double parse = timeMs([&] { c = makeCatalog(parseM3uUtf8(bytes)); });
        librarySuite(QStringLiteral("%1 (%2 MB, parsed in %3 ms)")
                         .arg(title)
                         .arg(bytes.size() / 1e6, 0, 'f', 1)
                         .arg(parse, 0, 'f', 0),
                     c);
        if (runs("live")) liveSuite(*c);
        if (runs("vod")) vodSuite(*c);
        // A second memory line, since librarySuite printed one before the live and vod suites ran.
        if (runs("live") || runs("vod")) memory();
    };
    if (playlistEntries > 0) {
        for (bool realistic : {false, true}) {
            kvbench::M3uGenOptions o;
            o.entries = playlistEntries;
            o.realistic = realistic;
            playlistSuite(QStringLiteral("generated playlist of %1 entries, %2")
                              .arg(playlistEntries)
                              .arg(realistic ? u"real-world"_qs : u"plain"_qs),
                          kvbench::generateM3u(o));
        }
    }
    // Each file named on the command line is read whole and titled by its file name alone.
    for (const QString &path : files)
        playlistSuite(QFileInfo(path).fileName(), kvbench::readFileOrDie(path));
    return 0;
}
