/*
 * Builds a synthetic catalogue and typed search queries from a single seeded generator, so the
 * same spec or seed yields the same output. The category lists come first, then live channels,
 * films and series, each drawing from the same generator in a fixed order. Adding, removing or
 * reordering any draw therefore changes every item generated after it. Helper functions turn
 * random draws into channel names, category names, titles and ratings. In the real-world shape,
 * some names are swapped for text in other scripts.
 */
#include "library_gen.h"
#include "common/name_mix.h"

namespace kv::bench {

namespace {

// splitmix64: small, fast and the same everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_s(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (m_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Reduces a 64-bit draw modulo n, giving 0 to n-1; n must be positive.
    int below(int n) { return int(next() % std::uint64_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
    // The list must not be empty, since an empty one makes below take a modulus of zero.
    template <typename T> const T &pick(const QList<T> &list) { return list[below(int(list.size()))]; }

private:
    std::uint64_t m_s;
};

const QStringList syllables = {u"ka"_qs,  u"ro"_qs,   u"ne"_qs,  u"mi"_qs,  u"tal"_qs, u"ver"_qs, u"sun"_qs,
                               u"dor"_qs, u"lin"_qs,  u"gar"_qs, u"po"_qs,  u"che"_qs, u"mar"_qs, u"tis"_qs,
                               u"ban"_qs, u"qu"_qs,   u"el"_qs,  u"fi"_qs,  u"ra"_qs,  u"zen"_qs, u"lo"_qs,
                               u"wy"_qs,  u"ston"_qs, u"ha"_qs,  u"bri"_qs, u"cel"_qs, u"mo"_qs,  u"dra"_qs,
                               u"ke"_qs,  u"vin"_qs,  u"sa"_qs,  u"tor"_qs};

const QStringList realWords = {
    u"Night"_qs,  u"Star"_qs,   u"Man"_qs,   u"Love"_qs,   u"War"_qs,    u"Dark"_qs,    u"Last"_qs,
    u"City"_qs,   u"Return"_qs, u"Story"_qs, u"Batman"_qs, u"Spider"_qs, u"Galaxy"_qs,  u"Quest"_qs,
    u"Dragon"_qs, u"King"_qs,   u"House"_qs, u"Blood"_qs,  u"Shadow"_qs, u"Ocean"_qs,   u"Fire"_qs,
    u"Dream"_qs,  u"Secret"_qs, u"Ciné"_qs,  u"Amélie"_qs, u"Élite"_qs,  u"Señor"_qs,   u"Łódź"_qs,
    u"Straße"_qs, u"Кино"_qs,   u"Мир"_qs,   u"Hero"_qs,   u"Legend"_qs, u"Mission"_qs, u"Family"_qs,
    u"Wild"_qs,   u"Game"_qs,   u"Crown"_qs, u"Winter"_qs, u"Summer"_qs};

const QStringList brands = {
    u"BBC"_qs,        u"Sky"_qs,  u"CNN"_qs,     u"Canal+"_qs,    u"TF1"_qs,  u"ARD"_qs,
    u"ZDF"_qs,        u"RAI"_qs,  u"ESPN"_qs,    u"beIN"_qs,      u"DAZN"_qs, u"Eurosport"_qs,
    u"HBO"_qs,        u"Fox"_qs,  u"Nat Geo"_qs, u"Discovery"_qs, u"MTV"_qs,  u"Nickelodeon"_qs,
    u"Ciné+"_qs,      u"Télé"_qs, u"Antena"_qs,  u"Movistar"_qs,  u"TVE"_qs,  u"Россия"_qs,
    u"Al Jazeera"_qs, u"NHK"_qs,  u"Star"_qs,    u"Sony"_qs,      u"Zee"_qs,  u"Arte"_qs};
const QStringList channelKinds = {u"One"_qs,   u"Two"_qs,     u"News"_qs,   u"Sports"_qs,
                                  u"Sport"_qs, u"Cinema"_qs,  u"Movies"_qs, u"Kids"_qs,
                                  u"Music"_qs, u"Premium"_qs, u"Action"_qs, u"Family"_qs,
                                  u"World"_qs, u"Extra"_qs,   u"Plus"_qs,   u"Max"_qs};
// The three empty entries let about three channels in fourteen carry no quality mark.
const QStringList qualities = {QString(),  QString(),   QString(),    u"HD"_qs,    u"FHD"_qs,
                               u"SD"_qs,   u"4K"_qs,    u"UHD"_qs,    u"1080p"_qs, u"720p"_qs,
                               u"HEVC"_qs, u"H.265"_qs, u"50 FPS"_qs, u"backup"_qs};
const QStringList countryCodes = {u"UK"_qs, u"US"_qs, u"FR"_qs, u"DE"_qs, u"ES"_qs, u"IT"_qs,
                                  u"PT"_qs, u"NL"_qs, u"PL"_qs, u"TR"_qs, u"AR"_qs, u"IN"_qs,
                                  u"BR"_qs, u"MX"_qs, u"CA"_qs, u"VIP"_qs};
const QStringList topics = {u"News"_qs,     u"Sports"_qs,      u"Movies"_qs,        u"Kids"_qs,
                            u"Music"_qs,    u"Documentary"_qs, u"Entertainment"_qs, u"General"_qs,
                            u"Cartoons"_qs, u"Adult"_qs,       u"Series"_qs,        u"Religious"_qs,
                            u"Anime"_qs,    u"XXX"_qs,         u"Local"_qs};
const QStringList genres = {u"Action"_qs,     u"Comedy"_qs,      u"Drama"_qs,   u"Horror"_qs,
                            u"Thriller"_qs,   u"Sci-Fi"_qs,      u"Romance"_qs, u"Family"_qs,
                            u"Animation"_qs,  u"Documentary"_qs, u"Crime"_qs,   u"Anime"_qs,
                            u"18+ Movies"_qs, u"Western"_qs,     u"War"_qs,     u"Music"_qs};
// Four empty entries of eleven leave most titles without a language tag; the others bring their
// own leading blank.
const QStringList languageTags = {QString(),       QString(),      QString(),    QString(),
                                  u" (VOSTFR)"_qs, u" [MULTI]"_qs, u" (ITA)"_qs, u" [GER]"_qs,
                                  u" Dublado"_qs,  u" Latino"_qs,  u" (ENG)"_qs};

QString madeUpWord(Rng &rng) {
    QString w;
    // Two or three syllables with the first letter raised, so "ka" followed by "ro" gives "Karo".
    const int n = 2 + rng.below(2);
    for (int i = 0; i < n; ++i)
        w += rng.pick(syllables);
    w[0] = w[0].toUpper();
    return w;
}

QString titleWord(Rng &rng) {
    return rng.chance(45) ? rng.pick(realWords) : madeUpWord(rng);
}

QString categoryName(Rng &rng, const QString &topic) {
    const QString code = rng.pick(countryCodes);
    // Five equally likely forms. With code "UK" and topic "News", these are "UK | News", "[UK]
    // News", "UK: News", "News", or "News" followed by a made-up word.
    switch (rng.below(5)) {
    case 0:
        return code + u" | " + topic;
    case 1:
        return u'[' + code + u"] " + topic;
    case 2:
        return code + u": " + topic;
    case 3:
        return topic;
    default:
        return topic + u" " + madeUpWord(rng);
    }
}

CategoryList makeCategories(Rng &rng, const QString &prefix, const QStringList &pool, int count) {
    CategoryList list;
    for (int i = 0; i < count; ++i)
        list.append({prefix + QString::number(i), categoryName(rng, rng.pick(pool))});
    return list;
}

QString rating(Rng &rng) {
    // One draw in six gives "N/A", and one gives an integer from 40 to 99. The other four give a
    // one-decimal score from 0.0 to 9.9.
    switch (rng.below(6)) {
    case 0:
        return u"N/A"_qs;
    case 1:
        return QString::number(40 + rng.below(60)); // 100-point scale
    default:
        return QString::number(double(rng.below(100)) / 10.0, 'f', 1);
    }
}

// In the real-world shape, a name in another script now and then replaces the plain one.
QString mixed(Rng &rng, const QString &plain, bool realistic) {
    if (!realistic) return plain;
    const kvbench::mix::Script s = kvbench::mix::pickScript(rng);
    // The plain name is kept whenever the drawn script is plain ASCII.
    if (s == kvbench::mix::Script::ascii) return plain;
    return QString::fromStdString(kvbench::mix::words(rng, s));
}

} // namespace

LibrarySpec librarySpec(int entries, std::uint64_t seed, bool realistic) {
    LibrarySpec s;
    // Integer division leaves the rounding to the films. 1000 entries give 150 live, 150 series
    // and 700 films, and 10 entries give 1, 1 and 8.
    s.live = entries * 15 / 100;
    s.series = entries * 15 / 100;
    s.movies = entries - s.live - s.series;
    s.seed = seed;
    s.realistic = realistic;
    return s;
}

Catalog generateLibrary(const LibrarySpec &spec) {
    Rng rng(spec.seed);
    Catalog c;
    // At least 20 categories each; 150000 live channels give 1500 live categories.
    c.liveCategories = makeCategories(rng, u"l"_qs, topics, qMax(20, spec.live / 100));
    c.movieCategories = makeCategories(rng, u"m"_qs, genres, qMax(20, spec.movies / 500));
    c.seriesCategories = makeCategories(rng, u"s"_qs, genres, qMax(20, spec.series / 300));

    ItemList::Vector live;
    live.reserve(size_t(spec.live));
    QList<QString> bases; // channel names without quality, reused for duplicate copies
    for (int i = 0; i < spec.live; ++i) {
        QString base;
        // Three draws in ten reuse an earlier base name. The copies then differ only by quality
        // mark, or not at all when both draw the same mark.
        if (!bases.isEmpty() && rng.chance(30)) {
            base = rng.pick(bases);
        } else {
            base = mixed(rng, rng.pick(brands) + u' ' + rng.pick(channelKinds), spec.realistic);
            if (rng.chance(50)) base += u' ' + QString::number(1 + rng.below(40));
            if (rng.chance(25)) base = rng.pick(countryCodes) + u": " + base;
            if (rng.chance(20)) base += u' ' + madeUpWord(rng);
            bases.append(base);
        }
        const QString q = rng.pick(qualities);
        MediaItem m;
        // Live ids start at 100000, films at 1000000 and series at 5000000, so the ranges stay
        // apart while each count fits below the next base.
        m.id = QString::number(100000 + i);
        m.name = q.isEmpty() ? base : base + u' ' + q;
        m.kind = MediaKind::live;
        m.cat = c.liveCategories[rng.below(int(c.liveCategories.size()))].id;
        m.url = u"http://provider.example/live/u/p/"_qs + m.id + u".ts";
        if (rng.chance(70)) m.poster = u"http://provider.example/logo/"_qs + m.id + u".png";
        // The guide id is the base lowercased with every blank removed, so "Karo News 5" gives
        // "karonews5.tv"; reused bases share a guide id.
        if (rng.chance(60)) m.epg = base.toLower().remove(u' ') + u".tv";
        live.push_back(makeItem(std::move(m)));
    }
    c.live = ItemList(std::move(live));

    auto makeVod = [&](int count, MediaKind kind, const CategoryList &cats, int idBase) {
        ItemList::Vector v;
        v.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            QString name = titleWord(rng);
            // One to four title words, since the first is always taken and up to three more
            // follow.
            const int words = rng.below(4);
            for (int k = 0; k < words; ++k)
                name += u' ' + titleWord(rng);
            name = mixed(rng, name, spec.realistic);
            if (kind == MediaKind::series && rng.chance(20))
                name += u" Season " + QString::number(1 + rng.below(9));
            // The year is 1950 plus up to 75.
            if (rng.chance(70)) name += u" (" + QString::number(1950 + rng.below(76)) + u')';
            if (rng.chance(10)) name += u" 4K"_qs;
            name += rng.pick(languageTags);
            if (rng.chance(2)) name += u" [Anime]"_qs;
            MediaItem m;
            m.id = QString::number(idBase + i);
            m.name = name;
            m.kind = kind;
            m.cat = cats[rng.below(int(cats.size()))].id;
            m.rating = rating(rng);
            if (rng.chance(80)) m.poster = u"http://provider.example/poster/"_qs + m.id + u".jpg";
            v.push_back(makeItem(std::move(m)));
        }
        return ItemList(std::move(v));
    };
    c.movies = makeVod(spec.movies, MediaKind::movie, c.movieCategories, 1000000);
    c.series = makeVod(spec.series, MediaKind::series, c.seriesCategories, 5000000);
    c.guideUrl = u"http://provider.example/xmltv.php"_qs;
    return c;
}

QStringList typedQueries(const Catalog &catalog, int titles, std::uint64_t seed) {
    Rng rng(seed);
    // Returns an empty list when the catalogue has no items, before any draw is made.
    const ItemList all = catalog.all();
    QStringList out;
    if (all.isEmpty()) return out;
    for (int t = 0; t < titles; ++t) {
        // A title of some substance: two words or more, the words joined by blanks.
        QString title;
        // Up to fifty random names are tried for one of eight characters or more. If none is
        // found, the last one drawn is kept even if it is shorter.
        for (int tries = 0; tries < 50; ++tries) {
            title = all[rng.below(int(all.size()))]->name.simplified();
            if (title.size() >= 8) break;
        }
        // Growing prefixes as the viewer types.
        for (qsizetype n = 2; n <= qMin<qsizetype>(title.size(), 16); n += 2)
            out << title.left(n);
        out << title;
        // One slip of the finger in the first word of four letters or more.
        const QStringList words = title.split(u' ', Qt::SkipEmptyParts);
        for (const QString &w : words) {
            // Only words of five characters or more qualify. If none does, the title gets no
            // misspelt queries.
            if (w.size() < 5) continue;
            // The position runs from 1 to size minus 2, so the first letter is never touched and
            // at + 1 stays inside the word. "Dragon" at 2 gives "Drgon", "Drgaon" and "Draagon".
            const int at = 1 + rng.below(int(w.size()) - 2);
            QString dropped = w, swapped = w, doubled = w;
            dropped.remove(at, 1);
            std::swap(swapped[at], swapped[at + 1]);
            doubled.insert(at, w[at]);
            out << dropped << swapped << doubled;
            break;
        }
    }
    return out;
}

} // namespace kv::bench
