/*
 * Normalises names and queries into lower-case, accent-folded words, caches per-item keys and
 * ratings in each item's memo, and builds a SearchIndex that scores catalog items against a query.
 * SearchIndex::of copies every normalised name into one pool, splits it into words carrying 64-bit
 * character masks, and maps each item's category to an index into a deduplicated list of
 * normalised category names. prepareQuery splits the query into tokens and records which
 * categories hold each token. Data::score adds up each token's best word match, or a small score
 * when only the category holds the token, plus bonuses when the whole query lies in the name.
 * search applies kind, category and rating filters, adds favourite and recent bonuses, and orders
 * the best maxResults hits.
 */
#include "services/search.h"

#include "util/text.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kv {

// ---------------------------------------------------------------------------------------------
// Normalisation

namespace {

// Accented lower-case letters and the base letter each one folds to.
struct FoldGroup {
    const char16_t *letters;
    char16_t base;
};
constexpr FoldGroup foldGroups[] = {
    {u"àáâãäåāăą", u'a'}, {u"çćčĉċ", u'c'},     {u"ďđ", u'd'},        {u"èéêëēĕėęě", u'e'},
    {u"ĝğġģ", u'g'},      {u"ìíîïĩīĭįı", u'i'}, {u"ķ", u'k'},         {u"ĺļľłŀ", u'l'},
    {u"ñńņňŉ", u'n'},     {u"òóôõöøōŏő", u'o'}, {u"ŕŗř", u'r'},       {u"śŝşš", u's'},
    {u"ţťŧ", u't'},       {u"ùúûüũūŭůűų", u'u'}, {u"ŵ", u'w'},        {u"ýÿŷ", u'y'},
    {u"źżž", u'z'},
};

// Every folded letter lies below U+0180, so the map is a flat table.
constexpr char16_t foldLimit = 0x180;

// The table is filled on the first call and indexed by code unit; a zero entry means the character
// is not folded.
const std::array<char16_t, foldLimit> &foldMap() {
    static const std::array<char16_t, foldLimit> map = [] {
        std::array<char16_t, foldLimit> m{};
        for (const auto &g : foldGroups)
            for (const char16_t *p = g.letters; *p; ++p) {
                Q_ASSERT(*p < foldLimit);
                m[*p] = g.base;
            }
        return m;
    }();
    return map;
}

// Writes the normalised form of an already lower-cased text (ASCII capitals are lowered here as
// well) to out, which must have room for src.size() code units; gives the length written.
qsizetype normaliseLowered(QStringView src, char16_t *out) {
    const auto &fold = foldMap();
    qsizetype n = 0;
    for (const QChar qc : src) {
        char16_t c = qc.unicode();
        // ASCII letters and digits are kept. Any other ASCII character becomes one separator
        // space, never at the start and never twice in a row, so "  Hello,  World!" gives "hello
        // world " before the trailing trim.
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
            if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
                out[n++] = c;
            } else if (n > 0 && out[n - 1] != u' ') {
                out[n++] = u' ';
            }
        } else {
            // Above U+007F: folded when in the table, else kept (surrogate halves included, so
            // a pair passes whole).
            const char16_t f = c < foldLimit ? fold[c] : 0;
            // Non-ASCII characters never become separators, so letters of other scripts stay
            // inside their word.
            out[n++] = f ? f : c;
        }
    }
    // Only one trailing space can remain, so after this the result has no leading, trailing or
    // doubled spaces. Both the query splitting and the index build rely on that when they split at
    // single spaces.
    if (n > 0 && out[n - 1] == u' ') --n;
    return n;
}

} // namespace

// An all-ASCII text skips the toLower copy, because normaliseLowered lowers ASCII capitals itself.
QString normalizeSearch(QStringView text) {
    bool ascii = true;
    for (const QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        QString out(text.size(), Qt::Uninitialized);
        // normaliseLowered writes at most one code unit per code unit read, so a buffer of
        // text.size() is enough, and truncate cuts it to the length actually written.
        out.truncate(normaliseLowered(text, reinterpret_cast<char16_t *>(out.data())));
        return out;
    }
    // Full Unicode lower-casing may change the length (İ gives two code units).
    const QString lowered = text.toString().toLower();
    // The buffer is sized from the lowered text, not the input, because lowering may lengthen it.
    QString out(lowered.size(), Qt::Uninitialized);
    out.truncate(normaliseLowered(lowered, reinterpret_cast<char16_t *>(out.data())));
    return out;
}

// The memo is written through a const reference, so its fields must be mutable. The key is
// computed on the first call and then reused by the index build and by VOD filtering and sorting.
const QString &searchKeyOf(const MediaItem &item) {
    if (!item.memo.searchReady) {
        item.memo.searchKey = normalizeSearch(item.name);
        item.memo.searchReady = true;
    }
    return item.memo.searchKey;
}

// Caches item.key(), which search uses to look items up in the favourite and recent sets.
const QString &keyOf(const MediaItem &item) {
    if (!item.memo.keyReady) {
        item.memo.itemKey = item.key();
        item.memo.keyReady = true;
    }
    return item.memo.itemKey;
}

// Accepts an optional sign, then digits with an optional fraction, with at least one digit in
// total, so ".5" and "5." pass but "." fails. An optional exponent must carry digits. " -3.5e2 "
// gives -350, while "1e" gives nullopt.
std::optional<double> parseDecimal(QStringView text) {
    const QStringView t = trimmedView(text);
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digitAt = [&](qsizetype k) { return k < n && t[k].unicode() >= u'0' && t[k].unicode() <= u'9'; };
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    qsizetype digits = 0;
    while (digitAt(i)) ++i, ++digits;
    if (i < n && t[i] == u'.') {
        ++i;
        while (digitAt(i)) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
        if (!digitAt(i)) return std::nullopt;
        while (digitAt(i)) ++i;
    }
    // Trailing text such as "7.5/10" makes the whole text fail instead of being read as a prefix.
    if (i != n) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A value like "1e999" fits the grammar but overflows, so non-finite results are refused as
    // well.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

double ratingValueOf(const MediaItem &item) {
    if (!item.memo.ratingReady) {
        // A missing or unparsable rating is cached as 0.
        item.memo.rating = item.rating ? parseDecimal(*item.rating).value_or(0.0) : 0.0;
        item.memo.ratingReady = true;
    }
    return item.memo.rating;
}

// ---------------------------------------------------------------------------------------------
// Edit distance

int editDistance(QStringView a, QStringView b) {
    // Distance with insertions, deletions, substitutions and swaps of adjacent characters each
    // costing 1: "ab" to "ba" is 1, and "kitten" to "sitting" is 3.
    const qsizetype la = a.size(), lb = b.size();
    if (la == 0) return int(lb);
    if (lb == 0) return int(la);
    // Three rows: the one before the previous (for swaps), the previous and the current.
    std::vector<int> before(size_t(lb + 1)), prev(size_t(lb + 1)), cur(size_t(lb + 1));
    for (qsizetype j = 0; j <= lb; ++j) prev[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= la; ++i) {
        cur[0] = int(i);
        for (qsizetype j = 1; j <= lb; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int v = std::min({prev[size_t(j)] + 1, cur[size_t(j - 1)] + 1, prev[size_t(j - 1)] + cost});
            // When the last two characters are swapped between a and b, the cell can be reached
            // from the row two back at a cost of 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                v = std::min(v, before[size_t(j - 2)] + 1);
            cur[size_t(j)] = v;
        }
        // After these two swaps prev holds the row just computed and before holds the row ahead of
        // it. cur keeps stale values, which the next pass overwrites before reading.
        std::swap(before, prev);
        std::swap(prev, cur);
    }
    // After the final rotation the last row sits in prev.
    return prev[size_t(lb)];
}

// Checks for at most one insertion, deletion, substitution or adjacent swap in linear time,
// without a table. a is made the longer text, so the unsigned la - lb below cannot wrap.
bool withinOneEdit(std::u16string_view a, std::u16string_view b) {
    if (a.size() < b.size()) std::swap(a, b);
    const size_t la = a.size(), lb = b.size();
    if (la - lb > 1) return false;
    size_t i = 0;
    while (i < lb && a[i] == b[i]) ++i;
    // i is the first position where the texts differ, or lb if b is a prefix of a.
    if (i == lb) return true; // equal, or one extra character at the end
    if (la == lb) {
        // One substitution, or two neighbours swapped.
        if (a.substr(i + 1) == b.substr(i + 1)) return true;
        return i + 1 < la && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);
    }
    // One character of the longer text left out.
    return a.substr(i + 1) == b.substr(i);
}

// w is a word and t a token. They match when they are within one edit of each other, or, for a
// longer w, when its first lt or lt + 1 characters are. So "interstellar" matches "intr" (the
// prefix "inte", one substitution).
bool typoMatch(std::u16string_view w, std::u16string_view t) {
    if (w == t) return true;
    const size_t lw = w.size(), lt = t.size();
    if ((lw > lt ? lw - lt : lt - lw) <= 1 && withinOneEdit(w, t)) return true;
    if (lw <= lt) return false;
    if (withinOneEdit(w.substr(0, lt), t)) return true;
    // The longer prefix catches a token that left a letter out: the prefix "inter" is one deletion
    // from "iner".
    return lw >= lt + 2 && withinOneEdit(w.substr(0, lt + 1), t);
}

// ---------------------------------------------------------------------------------------------
// Index

namespace {

// One bit per character that a text holds: a-z and 0-9 each have their own bit, every other
// code unit shares one of 28 bits. A text can hold another only when its mask covers the other's.
inline std::uint64_t bitOf(char16_t c) {
    if (c >= u'a' && c <= u'z') return std::uint64_t(1) << (c - u'a');
    if (c >= u'0' && c <= u'9') return std::uint64_t(1) << (26 + (c - u'0'));
    // c % 28 spreads every other code unit over bits 36 to 63, so different characters can share a
    // bit. The mask test can therefore only rule a word out and never proves a match.
    return std::uint64_t(1) << (36 + c % 28);
}

inline std::uint64_t maskOf(std::u16string_view s) {
    std::uint64_t m = 0;
    for (char16_t c : s) m |= bitOf(c);
    return m;
}

// The view borrows the string's buffer and is valid only while that string lives unchanged.
inline std::u16string_view view(const QString &s) {
    return {reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size())};
}

// names and kindAllowed each have three slots indexed by this value.
inline int kindIndex(MediaKind k) { return int(k); }

// Scores are kept in half points so that they stay whole numbers.
constexpr int exactWord = 20, wordStart = 16, insideWord = 10, typo = 6, categoryOnly = 3;
// In half points, an exact word beats a word start, which beats a substring, which beats a typo,
// and a category-only hit is lowest. The name bonuses stack, so a query equal to the whole name
// earns 100 + 60 + 20 = 180.
constexpr int wholeName = 100, nameStart = 60, nameInside = 20, favoriteBonus = 10, recentBonus = 6;

struct Token {
    std::u16string_view text;
    std::uint64_t mask;
    int allowedMissing; // characters of the token that a matching word may lack
};

} // namespace

// entries[i] describes items[i]. Names are stored once in pool, and words and entries refer to
// them by 32-bit offset and length.
struct SearchIndex::Data {
    struct Word {
        std::uint32_t off;
        std::uint32_t len;
        std::uint64_t mask;
    };
    struct Entry {
        std::uint32_t nameOff;
        std::uint32_t nameLen;
        std::uint32_t firstWord;
        std::uint32_t wordCount;
        std::uint32_t cat; // index into cats; 0 is the empty category
        MediaKind kind;
        std::uint64_t mask; // union of the word masks
        double rating;
    };

    std::u16string pool; // every normalised name, back to back
    std::vector<Word> words;
    std::vector<Entry> entries;
    std::vector<MediaItemPtr> items;
    std::vector<QString> cats; // normalised category names; cats[0] is ""
    // Raw category names per kind in catalog order, repeats included, as categoryNames returns
    // them.
    QStringList names[3];

    std::u16string_view nameOf(const Entry &e) const { return std::u16string_view(pool).substr(e.nameOff, e.nameLen); }
    std::u16string_view wordOf(const Word &w) const { return std::u16string_view(pool).substr(w.off, w.len); }

    // The token's score against the entry's words (0 when no word matches).
    int tokenScore(const Entry &e, const Token &t) const {
        // If the token has more character bits absent from the whole name than it may lack, no
        // single word can match, so the word loop is skipped.
        if (std::popcount(t.mask & ~e.mask) > t.allowedMissing) return 0;
        const size_t lt = t.text.size();
        int v = 0;
        const Word *w = words.data() + e.firstWord;
        const Word *end = w + e.wordCount;
        for (; w != end; ++w) {
            const int missing = std::popcount(t.mask & ~w->mask);
            if (missing > t.allowedMissing) continue;
            const size_t lw = w->len;
            const std::u16string_view word = wordOf(*w);
            // Only a word holding every character bit of the token can equal it, start with it or
            // contain it. A word lacking one bit can still be a typo match.
            if (missing == 0) {
                // An exact word is the highest possible result, so the search stops there.
                if (lw == lt && word == t.text) return exactWord;
                if (lw > lt && word.substr(0, lt) == t.text) {
                    // After a word start, later words can change v only to an exact match, because
                    // the substring and typo tests need a lower v.
                    v = wordStart;
                    continue;
                }
                // Substrings need a token of three or more characters, so one- and two-letter
                // tokens match only whole words or word starts. The token "man" inside "batman"
                // scores 10.
                if (v < insideWord && lt >= 3 && lw > lt && word.find(t.text) != std::u16string_view::npos) {
                    v = insideWord;
                    continue;
                }
            }
            // Typo matching runs only when both the token and the word have four or more
            // characters, and only when nothing better was found.
            if (v < typo && lt >= 4 && lw >= 4 && typoMatch(word, t.text)) v = typo;
        }
        return v;
    }

    // The entry's score (0 when some token matches nothing), without personal bonuses.
    // catHits holds, per category and token, whether the category contains the token.
    int score(const Entry &e, std::u16string_view n, const std::vector<Token> &tokens,
              const std::vector<std::uint8_t> &catHits) const {
        int total = 0;
        const size_t nt = tokens.size();
        for (size_t k = 0; k < nt; ++k) {
            int v = tokenScore(e, tokens[k]);
            if (v == 0) {
                // An item that matches no word for a token survives only if its category holds
                // that token. Row 0, the empty category, never does, so every token must be found
                // somewhere.
                if (!catHits[e.cat * nt + k]) return 0;
                v = categoryOnly;
            }
            total += v;
        }
        const std::u16string_view name = nameOf(e);
        // The name bonuses compare the whole normalised query, spaces included. "star wars"
        // against "star wars episode iv" scores 20 + 20 for the exact words, plus 60 for the name
        // start and 20 for the name containing it, giving 120 half points.
        if (name.size() >= n.size()) {
            if (name == n) total += wholeName;
            if (name.substr(0, n.size()) == n) total += nameStart;
            if (name.find(n) != std::u16string_view::npos) total += nameInside;
        }
        return total;
    }
};

namespace {

struct Query {
    QString normalised;
    std::vector<Token> tokens;
    std::vector<std::uint8_t> catHits;
};

// Splits the normalised query into tokens and finds the categories that hold each one. False when
// the query is too short to search.
bool prepareQuery(const SearchIndex::Data &d, const QString &query, Query &q) {
    q.normalised = normalizeSearch(query);
    // A query shorter than two code units after normalisation, such as "a" or "!!", is not
    // searched.
    if (q.normalised.size() < 2) return false;
    const std::u16string_view n = view(q.normalised);
    size_t start = 0;
    // The normalised query has no edge or doubled spaces, so every token is non-empty. The loop
    // ends when start passes the end.
    while (start <= n.size()) {
        size_t end = n.find(u' ', start);
        if (end == std::u16string_view::npos) end = n.size();
        const std::u16string_view t = n.substr(start, end - start);
        // Tokens of four or more characters may lack one character bit in a word, which leaves
        // room for a typo.
        q.tokens.push_back(Token{t, maskOf(t), t.size() >= 4 ? 1 : 0});
        start = end + 1;
    }
    const size_t nt = q.tokens.size();
    // catHits is a flattened table with one row per category and one column per token: c * nt + k
    // tells whether category c holds token k. Row 0 stays zero.
    q.catHits.assign(d.cats.size() * nt, 0);
    for (size_t c = 1; c < d.cats.size(); ++c) {
        const std::u16string_view cat = view(d.cats[c]);
        for (size_t k = 0; k < nt; ++k)
            q.catHits[c * nt + k] = cat.find(q.tokens[k].text) != std::u16string_view::npos;
    }
    return true;
}

} // namespace

// Every default index shares one empty Data that holds only the empty category, so m_d is never
// null and cats[0] always exists.
SearchIndex::SearchIndex() {
    static const std::shared_ptr<const Data> empty = [] {
        auto d = std::make_shared<Data>();
        d->cats.emplace_back();
        return d;
    }();
    m_d = empty;
}

// Reading the items fills each item's search-key and rating memo as a side effect.
SearchIndex SearchIndex::of(const Catalog &catalog) {
    auto d = std::make_shared<Data>();
    d->cats.emplace_back();
    QHash<QString, std::uint32_t> catByNormalised;
    // Index 0 stands for the empty name. It also covers items with an unknown category id, and
    // categories whose name normalises to nothing.
    catByNormalised.insert(QString(), 0);

    size_t total = 0;
    for (MediaKind k : {MediaKind::live, MediaKind::movie, MediaKind::series}) total += size_t(catalog.itemsOf(k).size());
    d->entries.reserve(total);
    d->items.reserve(total);
    // The word and pool reservations assume about three words and 24 code units per name. The
    // vectors grow if that is exceeded.
    d->words.reserve(total * 3);
    d->pool.reserve(total * 24);

    for (MediaKind kind : {MediaKind::live, MediaKind::movie, MediaKind::series}) {
        // Category id -> index of its normalised name; a repeated id keeps the later name.
        QHash<QString, QString> nameById;
        QStringList &names = d->names[kindIndex(kind)];
        for (const Category &c : catalog.categoriesOf(kind)) {
            nameById.insert(c.id, c.name);
            names.append(c.name);
        }
        QHash<QString, std::uint32_t> catById;
        // Categories of any kind and id that share a normalised name share one cats index, so
        // catHits is computed once per distinct name.
        for (auto it = nameById.cbegin(); it != nameById.cend(); ++it) {
            const QString norm = normalizeSearch(it.value());
            auto found = catByNormalised.constFind(norm);
            std::uint32_t index;
            if (found == catByNormalised.constEnd()) {
                index = std::uint32_t(d->cats.size());
                d->cats.push_back(norm);
                catByNormalised.insert(norm, index);
            } else {
                index = *found;
            }
            catById.insert(it.key(), index);
        }

        const QString *lastCat = nullptr;
        std::uint32_t lastCatIndex = 0;
        for (const MediaItemPtr &item : catalog.itemsOf(kind)) {
            // Items of one category usually follow each other: reuse the last look-up.
            if (!lastCat || *lastCat != item->cat) {
                // An item whose category id is unknown gets category 0.
                lastCatIndex = catById.value(item->cat, 0);
                lastCat = &item->cat;
            }
            const std::u16string_view name = view(searchKeyOf(*item));
            Data::Entry e{};
            e.nameOff = std::uint32_t(d->pool.size());
            e.nameLen = std::uint32_t(name.size());
            e.firstWord = std::uint32_t(d->words.size());
            e.cat = lastCatIndex;
            e.kind = kind;
            e.rating = ratingValueOf(*item);
            d->pool.append(name);
            size_t start = 0;
            // An empty name adds no words. Since normalised names have no edge or doubled spaces,
            // every word added is non-empty.
            while (!name.empty() && start <= name.size()) {
                size_t end = name.find(u' ', start);
                if (end == std::u16string_view::npos) end = name.size();
                const std::uint64_t m = maskOf(name.substr(start, end - start));
                // A word's offset is the name's offset in the pool plus the word's position within
                // the name.
                d->words.push_back(Data::Word{std::uint32_t(e.nameOff + start), std::uint32_t(end - start), m});
                e.mask |= m;
                start = end + 1;
            }
            e.wordCount = std::uint32_t(d->words.size() - e.firstWord);
            d->entries.push_back(e);
            d->items.push_back(item);
        }
    }
    SearchIndex index;
    index.m_d = std::move(d);
    return index;
}

qsizetype SearchIndex::length() const { return qsizetype(m_d->entries.size()); }

QStringList SearchIndex::categoryNames(MediaKind kind) const { return m_d->names[kindIndex(kind)]; }

// Scores one entry in points (half points divided by 2), with no filters and no personal bonuses.
// It gives 0 for an index out of range or a query too short to search. Each call splits the query
// and scans the categories again.
double SearchIndex::scoreOf(qsizetype i, const QString &query) const {
    const Data &d = *m_d;
    Query q;
    if (i < 0 || size_t(i) >= d.entries.size() || !prepareQuery(d, query, q)) return 0;
    return d.score(d.entries[size_t(i)], view(q.normalised), q.tokens, q.catHits) / 2.0;
}

ItemList SearchIndex::search(const QString &query, const QSet<QString> &favorites, const SearchFilters &filters,
                             const QSet<QString> &recent) const {
    const Data &d = *m_d;
    Query q;
    if (!prepareQuery(d, query, q)) return {};
    const std::u16string_view n = view(q.normalised);

    bool kindAllowed[3] = {true, true, true};
    // An empty kinds set allows every kind.
    if (!filters.kinds.empty())
        for (int k = 0; k < 3; ++k) kindAllowed[k] = filters.kinds.count(MediaKind(k)) > 0;

    std::vector<std::uint8_t> catAllowed;
    // The category filter matches by normalised name, so it allows every cats index with that
    // name, across all kinds.
    if (filters.category) {
        const QString wanted = normalizeSearch(*filters.category);
        catAllowed.resize(d.cats.size());
        for (size_t c = 0; c < d.cats.size(); ++c) catAllowed[c] = d.cats[c] == wanted;
    }
    // keyOf is computed only when there is a favourite or recent set to check.
    const bool personal = !favorites.isEmpty() || !recent.isEmpty();

    struct Hit {
        int score;
        std::uint32_t index;
    };
    std::vector<Hit> hits;
    const size_t count = d.entries.size();
    for (size_t i = 0; i < count; ++i) {
        const Data::Entry &e = d.entries[i];
        if (!kindAllowed[kindIndex(e.kind)]) continue;
        if (!catAllowed.empty() && !catAllowed[e.cat]) continue;
        // An item with a missing or unparsable rating counts as 0 here.
        if (filters.minRating && e.rating < *filters.minRating) continue;
        int s = d.score(e, n, q.tokens, q.catHits);
        if (s == 0) continue;
        if (personal) {
            const QString &key = keyOf(*d.items[i]);
            // The bonuses apply only to items that already matched: 5 points for a favourite, 3
            // for a recent item, and both for an item that is both.
            if (favorites.contains(key)) s += favoriteBonus;
            if (recent.contains(key)) s += recentBonus;
        }
        hits.push_back(Hit{s, std::uint32_t(i)});
    }

    // Ties that the order leaves open keep the index order.
    const size_t keep = std::min(hits.size(), size_t(maxResults));
    // Only the first keep hits are ordered. partial_sort leaves the rest unsorted, and they are
    // dropped.
    auto take = [&](auto less) { std::partial_sort(hits.begin(), hits.begin() + ptrdiff_t(keep), hits.end(), less); };
    auto byName = [&](const Hit &a, const Hit &b) {
        const int c = d.nameOf(d.entries[a.index]).compare(d.nameOf(d.entries[b.index]));
        // Names compare by code unit, and equal names fall back to the index, so every order is
        // total and repeatable.
        return c != 0 ? c < 0 : a.index < b.index;
    };
    switch (filters.sort) {
    case SearchSort::best:
        // Higher score first, then the shorter name, then name and index. Of two hits scoring 40,
        // the one with a 5-unit name comes before the one with a 9-unit name.
        take([&](const Hit &a, const Hit &b) {
            if (a.score != b.score) return a.score > b.score;
            const auto la = d.entries[a.index].nameLen, lb = d.entries[b.index].nameLen;
            if (la != lb) return la < lb;
            return byName(a, b);
        });
        break;
    case SearchSort::az:
        take(byName);
        break;
    case SearchSort::rating:
        // Higher rating first, then higher score, then index.
        take([&](const Hit &a, const Hit &b) {
            const double ra = d.entries[a.index].rating, rb = d.entries[b.index].rating;
            if (ra != rb) return ra > rb;
            if (a.score != b.score) return a.score > b.score;
            return a.index < b.index;
        });
        break;
    }

    ItemList::Vector out;
    out.reserve(keep);
    for (size_t i = 0; i < keep; ++i) out.push_back(d.items[hits[i].index]);
    return ItemList(std::move(out));
}

} // namespace kv
