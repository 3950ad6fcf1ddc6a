// Search normalisation, typo distance and the search index: scores, order, filters and the cap.
#include "library/item_index.h"
#include "library/search.h"
#include "support/items.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace kv;
using kv::test::item;
using kv::test::names;

namespace {

// Scores as the rules state them, written plainly, to check the index's fast paths against.
double referenceTokenScore(const QStringList &words, const QString &cat, const QString &t) {
    // v keeps the best tier reached over all the name's words. An exact word returns 10 at once,
    // because no other tier can beat it.
    double v = 0;
    for (const QString &w : words) {
        if (w == t) return 10;
        // A word start is the highest tier after an exact word, so it overwrites whatever lower
        // tier an earlier word gave.
        if (w.startsWith(t))
            v = 8;
        else if (v < 5 && t.size() >= 3 && w.contains(t))
            v = 5;
        else if (v < 3 && t.size() >= 4 && w.size() >= 4) {
            // The typo tier needs both the token and the word to have at least four characters. It
            // accepts a whole word within one edit, or, for a longer word, its first t.size() or
            // t.size()+1 characters: "batmn" meets "batmanbegins" through the start "batma", one
            // edit away.
            bool within = false;
            if (qAbs(w.size() - t.size()) <= 1 && editDistance(w, t) <= 1)
                within = true;
            else if (w.size() > t.size())
                within =
                    editDistance(QStringView(w).left(t.size()), t) <= 1 ||
                    (w.size() >= t.size() + 2 && editDistance(QStringView(w).left(t.size() + 1), t) <= 1);
            if (within) v = 3;
        }
    }
    // The category is read only when no word scored, and it gives 1.5 when the normalised category
    // contains the token.
    if (v > 0) return v;
    return !cat.isEmpty() && cat.contains(t) ? 1.5 : 0;
}

// This is the scoring rule written out plainly. A query under two characters after normalising
// ("a." becomes "a") scores 0, and so does a query with any token that scores 0. The name bonuses
// add up, so a name equal to the query gets 50 + 30 + 10: "Ciné+" against "Cine" gives 10 + 90 =
// 100.
double referenceScore(const QString &name, const QString &category, const QString &query) {
    const QString n = normalizeSearch(query);
    if (n.size() < 2) return 0;
    const QString nn = normalizeSearch(name);
    // Splitting an empty string yields one empty word; leaving it out keeps a nameless item from
    // holding a word at all.
    const QStringList words = nn.isEmpty() ? QStringList() : nn.split(u' ');
    const QString cat = normalizeSearch(category);
    double total = 0;
    for (const QString &t : n.split(u' ')) {
        const double s = referenceTokenScore(words, cat, t);
        if (s == 0) return 0;
        total += s;
    }
    if (nn == n) total += 50;
    if (nn.startsWith(n)) total += 30;
    if (nn.contains(n)) total += 10;
    return total;
}

// Fills only the live and film lists and their category lists; the series stay empty.
Catalog catalogOf(const CategoryList &liveCats, const ItemList::Vector &live,
                  const ItemList::Vector &movies = {}, const CategoryList &movieCats = {}) {
    Catalog c;
    c.liveCategories = liveCats;
    c.live = ItemList(live);
    c.movies = ItemList(movies);
    c.movieCategories = movieCats;
    return c;
}

} // namespace

class TestSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalize_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("accents, symbols, brackets") << u"Ciné+ HD (FR)"_qs << u"cine hd fr"_qs;
        QTest::newRow("dots") << u"A.B.C"_qs << u"a b c"_qs;
        QTest::newRow("runs of separators, ends") << u"  --Hello__World!! "_qs << u"hello world"_qs;
        QTest::newRow("controls and tabs") << u"a\tb\u0001c\u007fd"_qs << u"a b c d"_qs;
        QTest::newRow("capital accents fold") << u"ŁÓDŹ ÇA"_qs << u"lodz ca"_qs;
        QTest::newRow("dotless i and n-apostrophe") << u"ı ŉ"_qs << u"i n"_qs;
        QTest::newRow("letters outside the table stay") << u"Straße Ærø"_qs << u"straße æro"_qs;
        QTest::newRow("cyrillic lower-cased") << u"Кино ТВ"_qs << u"кино тв"_qs;
        QTest::newRow("no-break space is kept") << u"a\u00a0b"_qs << u"a\u00a0b"_qs;
        // Lower-casing İ gives i followed by a combining dot above, and the dot is kept rather
        // than folded away.
        QTest::newRow("dotted capital I") << u"İz"_qs << u"i\u0307z"_qs;
        QTest::newRow("surrogate pair kept") << u"😀 TV"_qs << u"😀 tv"_qs;
        // A text made only of separators normalises to an empty string.
        QTest::newRow("only punctuation") << u"!!!"_qs << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("digits") << u"Sky Sports 1 [1080p]"_qs << u"sky sports 1 1080p"_qs;
    }
    void normalize() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(normalizeSearch(text), expected);
    }

    // Names are lowered one code point at a time: for every character of the Basic Multilingual
    // Plane and the cased letters beyond it, alone and between letters, the result is that of the
    // whole text lowered first.
    void normalizeLowersLikeTheWholeText() {
        // Collects, in hex, each code point whose result in any of the three texts differs from
        // that of the text lowered as a whole.
        QStringList differ;
        auto check = [&](char32_t c) {
            const QString ch = QString::fromUcs4(&c, 1);
            // Each character is tried alone, between two letters, and on both sides of a letter,
            // so any lowering that depends on neighbouring characters would show up.
            for (const QString &text : QStringList{ch, u"A"_qs + ch + u"b"_qs, ch + u"Z"_qs + ch}) {
                if (normalizeSearch(text) != normalizeSearch(text.toLower()))
                    differ << QString::number(uint(c), 16);
            }
        };
        // Lone surrogates are skipped, since one of them does not form a character by itself.
        for (char32_t c = 0x80; c < 0x10000; ++c)
            if (!QChar::isSurrogate(c)) check(c);
        for (char32_t c = 0x10400; c < 0x10450; ++c)
            check(c); // Deseret capitals and small letters
        for (char32_t c = 0x1E900; c < 0x1E944; ++c)
            check(c); // Adlam
        QCOMPARE(differ, QStringList());
    }

    void decimal_data() {
        QTest::addColumn<QString>("text");
        // The sentinel −1 works because no valid row expects a negative value.
        QTest::addColumn<double>("expected"); // -1 for none
        QTest::newRow("plain") << u"7.2"_qs << 7.2;
        QTest::newRow("blanks") << u" 8 "_qs << 8.0;
        QTest::newRow("leading dot") << u".5"_qs << 0.5;
        QTest::newRow("exponent") << u"1e1"_qs << 10.0;
        QTest::newRow("words") << u"N/A"_qs << -1.0;
        // A comma is not taken as a decimal point, and nan and inf are refused, so only finite
        // numbers written with a dot parse.
        QTest::newRow("comma") << u"7,5"_qs << -1.0;
        QTest::newRow("nan") << u"nan"_qs << -1.0;
        QTest::newRow("infinity") << u"inf"_qs << -1.0;
        QTest::newRow("empty") << QString() << -1.0;
    }
    void decimal() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        const auto v = parseDecimal(text);
        if (expected < 0)
            QVERIFY(!v);
        else
            QCOMPARE(*v, expected);
    }

    void editDistance_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty") << QString() << u"abc"_qs << 3;
        QTest::newRow("equal") << u"batman"_qs << u"batman"_qs << 0;
        QTest::newRow("deletion") << u"batman"_qs << u"batmn"_qs << 1;
        QTest::newRow("insertion") << u"batman"_qs << u"bataman"_qs << 1;
        QTest::newRow("swap") << u"batman"_qs << u"btaman"_qs << 1;
        QTest::newRow("substitution") << u"batman"_qs << u"batmen"_qs << 1;
        // "ca" to "abc" needs 3 edits here: a transposed pair may not be edited again, which is
        // the optimal string alignment distance and not full Damerau (which gives 2).
        QTest::newRow("swap is not reused") << u"ca"_qs << u"abc"_qs << 3;
        QTest::newRow("two") << u"kitten"_qs << u"sitting"_qs << 3;
    }
    void editDistance() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(kv::editDistance(a, b), expected);
        // Both argument orders are checked, so the distance must be symmetric.
        QCOMPARE(kv::editDistance(b, a), expected);
    }

    // The one-pass test agrees with the distance on many short texts over a small alphabet.
    void withinOneEditAgreesWithDistance() {
        // A fixed seed makes the 20 000 pairs reproducible. Texts of 0 to 6 letters drawn from a,
        // b and c make near misses and equal texts common.
        QRandomGenerator rng(7);
        auto randomText = [&] {
            QString s;
            const int len = rng.bounded(0, 7);
            for (int i = 0; i < len; ++i)
                s.append(QChar(u'a' + rng.bounded(0, 3)));
            return s;
        };
        for (int i = 0; i < 20000; ++i) {
            const QString a = randomText(), b = randomText();
            // The views wrap each QString's UTF-16 buffer without copying it, and they stay valid
            // while a and b live in this iteration.
            const std::u16string_view va(reinterpret_cast<const char16_t *>(a.utf16()), size_t(a.size()));
            const std::u16string_view vb(reinterpret_cast<const char16_t *>(b.utf16()), size_t(b.size()));
            QVERIFY2(withinOneEdit(va, vb) == (kv::editDistance(a, b) <= 1), qPrintable(a + u" / " + b));
        }
    }

    void score_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("query");
        QTest::addColumn<double>("expected");
        // Token scores: whole word 10, word start 8, inside a word 5, one typo 3, category 1.5;
        // name bonuses: equal 50 + starts 30 + contains 10.
        QTest::newRow("typo: letter left out") << u"Batman"_qs << QString() << u"batmn"_qs << 3.0;
        QTest::newRow("typo: letter added") << u"Batman"_qs << QString() << u"bataman"_qs << 3.0;
        QTest::newRow("typo: letters swapped") << u"Batman"_qs << QString() << u"btaman"_qs << 3.0;
        QTest::newRow("typo in the start of a long word")
            << u"Batmanbegins"_qs << QString() << u"batmn"_qs << 3.0;
        // "spider" starts the word "spiderman": 8 + starts 30 + contains 10 = 48, with no equal
        // bonus because the names differ.
        QTest::newRow("prefix beats typo") << u"Spiderman"_qs << QString() << u"spider"_qs << 8.0 + 30 + 10;
        QTest::newRow("whole name") << u"Ciné+"_qs << QString() << u"Cine"_qs << 10.0 + 90;
        QTest::newRow("accented query") << u"cine"_qs << QString() << u"CINÉ"_qs << 10.0 + 90;
        QTest::newRow("every token must match") << u"BBC One"_qs << QString() << u"bbc world"_qs << 0.0;
        // Two whole words give 10 + 10, and the name starts with and contains "bbc world" for
        // another 30 + 10.
        QTest::newRow("two tokens") << u"BBC World News"_qs << QString() << u"bbc world"_qs << 20.0 + 40;
        QTest::newRow("category only") << u"Eurosport 1"_qs << u"Sports"_qs << u"sports"_qs << 1.5;
        // "bbc" is a word (10) and "news" is found only in the category (1.5); the whole query is
        // not in the name, so there is no bonus.
        QTest::newRow("word and category") << u"BBC One"_qs << u"UK News"_qs << u"bbc news"_qs << 11.5;
        // "hd" starts the word "hdx" for 8, and the name contains "hd" for 10, but the name does
        // not start with it.
        QTest::newRow("two letters: word start") << u"Channel HDX"_qs << QString() << u"hd"_qs << 8.0 + 10;
        // A two-letter token found inside a word scores nothing, because the inside-word tier
        // needs three letters.
        QTest::newRow("two letters: not inside") << u"Ahd"_qs << QString() << u"hd"_qs << 0.0;
        QTest::newRow("three letters inside") << u"Eurosport"_qs << QString() << u"osp"_qs << 5.0 + 10;
        QTest::newRow("no typo under four letters") << u"Bat Cave"_qs << QString() << u"bta"_qs << 0.0;
        // "cavx" is one edit from "cav", but the word has fewer than four letters, so the typo
        // tier does not apply.
        QTest::newRow("no typo against short words") << u"Bat Cav"_qs << QString() << u"cavx"_qs << 0.0;
        QTest::newRow("one character") << u"A"_qs << QString() << u"a"_qs << 0.0;
        QTest::newRow("one character after normalising") << u"A"_qs << QString() << u"a."_qs << 0.0;
        QTest::newRow("two typos") << u"Batman"_qs << QString() << u"bxtmxn"_qs << 0.0;
        // Cyrillic words score like any others: a whole word 10, plus the starts 30 and contains
        // 10 bonuses.
        QTest::newRow("non-ASCII word") << u"Кино Один"_qs << QString() << u"кино"_qs << 10.0 + 40;
    }
    void score() {
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, query);
        QFETCH(double, expected);
        // The catalogue holds one live item whose category id is "c", so scoreOf(0, …) scores that
        // item against the category given in the row.
        const Catalog c = catalogOf({{u"c"_qs, category}}, {item(u"1"_qs, name, MediaKind::live, u"c"_qs)});
        const SearchIndex index = SearchIndex::of(c);
        QCOMPARE(index.scoreOf(0, query), expected);
        // The plain reference must give the same value, so each row checks both the index and the
        // stated rule.
        QCOMPARE(referenceScore(name, category, query), expected);
    }

    // The index's shortcuts (character masks, the word dictionary, the postings of one-word
    // queries, the narrowing of many hits) give the scores and the order of the plain rules.
    void agreesWithPlainRules_data() {
        QTest::addColumn<int>("sort");
        QTest::newRow("best") << int(SearchSort::best);
        QTest::newRow("az") << int(SearchSort::az);
        QTest::newRow("rating") << int(SearchSort::rating);
    }
    void agreesWithPlainRules() {
        QFETCH(int, sort);
        QRandomGenerator rng(11);
        const QStringList vocabulary = {u"batman"_qs, u"begins"_qs, u"news"_qs, u"world"_qs, u"sport"_qs,
                                        u"sports"_qs, u"hd"_qs,     u"bbc"_qs,  u"one"_qs,   u"eurosport"_qs,
                                        u"cine"_qs,   u"ciné"_qs,   u"arte"_qs, u"tv5"_qs,   u"канал"_qs,
                                        u"spider"_qs, u"man"_qs,    u"star"_qs, u"wars"_qs,  u"starz"_qs,
                                        u"a"_qs,      u"an"_qs,     u"stan"_qs, u"st"_qs};
        // Returns the word with one random change: a letter deleted, a letter inserted, two
        // neighbours swapped, no change, or cut to a prefix of 1 to all of its letters. Since at ≤
        // size − 2, at + 1 is always in range for the swap.
        auto mutate = [&](QString w) {
            if (w.size() < 2) return w;
            const int at = rng.bounded(0, int(w.size()) - 1);
            switch (rng.bounded(0, 5)) {
            case 0:
                w.remove(at, 1);
                break;
            case 1:
                w.insert(at, QChar(u'a' + rng.bounded(0, 26)));
                break;
            case 2:
                std::swap(w[at], w[at + 1]);
                break;
            case 3:
                break;
            default:
                w = w.left(rng.bounded(1, int(w.size()) + 1));
                break;
            }
            return w;
        };
        const int count = 1500;
        ItemList::Vector items;
        QStringList itemNames, cats, keys;
        QList<double> ratings;
        CategoryList categories;
        // About two thirds of the categories are named with a vocabulary word; the rest have an
        // empty name, which can never match.
        for (int i = 0; i < 40; ++i)
            categories.append({QString::number(i), rng.bounded(0, 3)
                                                       ? vocabulary[rng.bounded(0, int(vocabulary.size()))]
                                                       : QString()});
        for (int i = 0; i < count; ++i) {
            QStringList parts;
            const int n = rng.bounded(0, 4);
            for (int k = 0; k < n; ++k)
                parts << vocabulary[rng.bounded(0, int(vocabulary.size()))];
            // One name in four is joined with hyphens, which normalising turns into spaces, so
            // those names score like spaced ones.
            itemNames << parts.join(rng.bounded(0, 4) ? u" "_qs : u"-"_qs);
            // Id 40 has no category in the list, so such items take an empty category name in the
            // reference.
            const int cat = rng.bounded(0, 41); // 40: a category id that is not listed
            cats << (cat < 40 ? categories[cat].name : QString());
            // Ratings run from 0 to 9.5 in steps of 0.5, so equal ratings are common and the
            // tie-break matters.
            const double rating = rng.bounded(0, 20) / 2.0;
            ratings << rating;
            items.push_back(item(QString::number(i), itemNames.last(), MediaKind::live, QString::number(cat),
                                 QString::number(rating)));
            keys << items.back()->key();
        }
        const SearchIndex index = SearchIndex::of(catalogOf(categories, items));
        QSet<QString> favorites, recent;
        // Every 7th item is a favourite and every 11th a recent, so items at multiples of 77 get
        // both bonuses, 5 + 3.
        for (int i = 0; i < count; i += 7)
            favorites.insert(keys[i]);
        for (int i = 0; i < count; i += 11)
            recent.insert(keys[i]);
        SearchFilters filters;
        filters.sort = SearchSort(sort);
        for (int q = 0; q < 120; ++q) {
            QStringList parts;
            const int n = rng.bounded(1, 3);
            for (int k = 0; k < n; ++k)
                parts << mutate(vocabulary[rng.bounded(0, int(vocabulary.size()))]);
            const QString query = parts.join(u' ');
            struct Expected {
                double score;
                int index;
            };
            QList<Expected> expected;
            for (int i = 0; i < count; ++i) {
                double s = referenceScore(itemNames[i], cats[i], query);
                // Only the first five queries compare each item's raw score, which keeps the loop
                // short while still covering the per-item path.
                if (q < 5) QCOMPARE(index.scoreOf(i, query), s);
                if (s == 0) continue;
                // Bonuses are added only to items that already match, so a favourite that scores 0
                // never enters the results.
                if (favorites.contains(keys[i])) s += 5;
                if (recent.contains(keys[i])) s += 3;
                expected.append({s, i});
            }
            auto name = [&](int i) { return normalizeSearch(itemNames[i]); };
            // The sort is stable, so items with equal keys keep catalogue order. That is the last
            // tie-break the index must reproduce.
            std::stable_sort(expected.begin(), expected.end(), [&](const Expected &a, const Expected &b) {
                switch (SearchSort(sort)) {
                case SearchSort::best:
                    if (a.score != b.score) return a.score > b.score;
                    if (name(a.index).size() != name(b.index).size())
                        return name(a.index).size() < name(b.index).size();
                    return compareUnits(name(a.index), name(b.index)) < 0;
                case SearchSort::az:
                    return compareUnits(name(a.index), name(b.index)) < 0;
                case SearchSort::rating:
                    if (ratings[a.index] != ratings[b.index]) return ratings[a.index] > ratings[b.index];
                    return a.score > b.score;
                }
                return false;
            });
            QStringList want;
            // The reference is cut to 400 only after the full sort, so the index must return the
            // same best 400 that a complete ranking would give.
            for (qsizetype k = 0; k < qMin<qsizetype>(expected.size(), 400); ++k)
                want << QString::number(expected[k].index);
            QStringList got;
            for (const auto &i : index.search(query, favorites, filters, recent))
                got << i->id;
            QVERIFY2(got == want, qPrintable(u"query \""_qs + query + u"\""_qs));
        }
    }

    void rankingAndBonuses() {
        // For "star": "Star" 10 + 90 = 100, "Star Wars" 10 + 30 + 10 = 50, "Starlight" 8 + 30 + 10
        // = 48, "Lone Star" 10 + 10 = 20, and "Nothing" is not returned.
        const Catalog c = catalogOf({}, {item(u"1"_qs, u"Lone Star"_qs), item(u"2"_qs, u"Starlight"_qs),
                                         item(u"3"_qs, u"Star Wars"_qs), item(u"4"_qs, u"Star"_qs),
                                         item(u"5"_qs, u"Nothing"_qs)});
        const SearchIndex index = SearchIndex::of(c);
        // Whole name 100, then "star wars" 50, "starlight" 48, "lone star" 20.
        QCOMPARE(names(index.search(u"star"_qs)),
                 (QStringList{u"Star"_qs, u"Star Wars"_qs, u"Starlight"_qs, u"Lone Star"_qs}));
        // A favourite gains 5 and a recent title 3: Lone Star 20 + 5 + 3 = 28 stays last, while
        // Starlight 48 + 3 = 51 passes Star Wars.
        QCOMPARE(names(index.search(u"star"_qs, {u"live:1"_qs}, {}, {u"live:1"_qs, u"live:2"_qs})),
                 (QStringList{u"Star"_qs, u"Starlight"_qs, u"Star Wars"_qs, u"Lone Star"_qs}));
    }

    void bonusesFindItemsOfExtraSources() {
        // An item from an extra source puts the source name in its key, "live:Backup:7", so
        // bonuses must be looked up by that key.
        MediaItem extra;
        extra.id = u"7"_qs;
        extra.name = u"Star Ba"_qs;
        extra.src = u"Backup"_qs;
        const SearchIndex index =
            SearchIndex::of(catalogOf({}, {item(u"1"_qs, u"Star Ab"_qs), makeItem(std::move(extra))}));
        // Equal scores and lengths: name order, unless the bonus goes to the extra source's item,
        // whose key holds the source name.
        QCOMPARE(names(index.search(u"star"_qs)), (QStringList{u"Star Ab"_qs, u"Star Ba"_qs}));
        QCOMPARE(names(index.search(u"star"_qs, {u"live:Backup:7"_qs})),
                 (QStringList{u"Star Ba"_qs, u"Star Ab"_qs}));
        QCOMPARE(names(index.search(u"star"_qs, {}, {}, {u"live:Backup:7"_qs})),
                 (QStringList{u"Star Ba"_qs, u"Star Ab"_qs}));
        // "live:7" is not the key of either item, so it earns no bonus and the name order stays.
        QCOMPARE(names(index.search(u"star"_qs, {u"live:7"_qs})),
                 (QStringList{u"Star Ab"_qs, u"Star Ba"_qs}));
    }

    void equalScoresShorterNameFirst() {
        // Each name has "news" as a whole word and starts with it, for 50; "News Alfa" and "News
        // Beta" share the shortest length and are ordered by code units.
        const Catalog c = catalogOf({}, {item(u"1"_qs, u"News Zeta Long"_qs), item(u"2"_qs, u"News Beta"_qs),
                                         item(u"3"_qs, u"News Alfa"_qs)});
        // All three start with the query: equal scores; the shorter name first, then code units.
        QCOMPARE(names(SearchIndex::of(c).search(u"news"_qs)),
                 (QStringList{u"News Alfa"_qs, u"News Beta"_qs, u"News Zeta Long"_qs}));
    }

    void filtersAndSorts() {
        const CategoryList movieCats = {{u"m1"_qs, u"Action!"_qs}, {u"m2"_qs, u"Drama"_qs}};
        const Catalog c =
            catalogOf({{u"l1"_qs, u"Action"_qs}}, {item(u"1"_qs, u"Action TV"_qs, MediaKind::live, u"l1"_qs)},
                      {item(u"2"_qs, u"Action Hero"_qs, MediaKind::movie, u"m1"_qs, u"6.5"_qs),
                       item(u"3"_qs, u"Action Man"_qs, MediaKind::movie, u"m1"_qs, u"N/A"_qs),
                       item(u"4"_qs, u"Action Drama"_qs, MediaKind::movie, u"m2"_qs, u"8"_qs)},
                      movieCats);
        const SearchIndex index = SearchIndex::of(c);
        QCOMPARE(index.length(), 4);
        QCOMPARE(index.categoryNames(MediaKind::movie), (QStringList{u"Action!"_qs, u"Drama"_qs}));

        SearchFilters f;
        f.kinds = {MediaKind::movie};
        QCOMPARE(index.search(u"action"_qs, {}, f).size(), 3);
        // The category is compared in normalised form: "ACTION" is the live "Action" and the
        // film "Action!" alike.
        f.category = u"ACTION"_qs;
        // Both films in m1 score 50; "action man" has fewer characters than "action hero", so it
        // comes first.
        QCOMPARE(names(index.search(u"action"_qs, {}, f)),
                 (QStringList{u"Action Man"_qs, u"Action Hero"_qs}));
        f.kinds.clear();
        QCOMPARE(index.search(u"action"_qs, {}, f).size(), 3);
        // A minimum rating leaves out items without a numeric rating.
        f = {};
        // Among the matches only "6.5" and "8" are numeric ratings; "N/A" and the live item with
        // no rating are left out.
        f.minRating = 0.1;
        QCOMPARE(names(index.search(u"action"_qs, {}, f)),
                 (QStringList{u"Action Hero"_qs, u"Action Drama"_qs}));
        f = {};
        // Rated items come first, highest rating first; the two with no numeric rating follow.
        f.sort = SearchSort::rating;
        QCOMPARE(names(index.search(u"action"_qs, {}, f)),
                 (QStringList{u"Action Drama"_qs, u"Action Hero"_qs, u"Action TV"_qs, u"Action Man"_qs}));
        f.sort = SearchSort::az;
        QCOMPARE(names(index.search(u"action"_qs, {}, f)),
                 (QStringList{u"Action Drama"_qs, u"Action Hero"_qs, u"Action Man"_qs, u"Action TV"_qs}));
    }

    void shortQueriesGiveNothing() {
        const SearchIndex index =
            SearchIndex::of(catalogOf({}, {item(u"1"_qs, u"A"_qs), item(u"2"_qs, u"A B"_qs)}));
        QVERIFY(index.search(u"a"_qs).isEmpty());
        // "a!" normalises to the single letter "a", which is under the two-character minimum.
        QVERIFY(index.search(u"a!"_qs).isEmpty());
        QVERIFY(index.search(QString()).isEmpty());
        // A default-constructed index holds no entries and returns nothing.
        QVERIFY(SearchIndex().search(u"news"_qs).isEmpty());
    }

    void atMost400Best() {
        ItemList::Vector items;
        // 500 matches of growing name length (equal scores): the 400 shortest come back in order.
        for (int i = 499; i >= 0; --i)
            items.push_back(item(QString::number(i), u"match "_qs + QString(i + 1, u'x')));
        const ItemList found = SearchIndex::of(catalogOf({}, items)).search(u"match"_qs);
        QCOMPARE(found.size(), 400);
        for (int i = 0; i < 400; ++i)
            QCOMPARE(found[i]->id, QString::number(i));
    }

    // The languages narrow the hits before the cap: the matches in a chosen language are found
    // behind 450 better ones in none.
    void languagesNarrowBeforeTheCap() {
        ItemList::Vector items;
        // Items 450 to 499 sit in the category "FR | Infos", which the expected result shows
        // counts for "fr"; "Mixed" does not.
        for (int i = 0; i < 500; ++i)
            items.push_back(item(QString::number(i), u"match "_qs + QString(i + 1, u'x'), MediaKind::live,
                                 i < 450 ? u"1"_qs : u"2"_qs));
        const SearchIndex index =
            SearchIndex::of(catalogOf({{u"1"_qs, u"Mixed"_qs}, {u"2"_qs, u"FR | Infos"_qs}}, items));
        SearchFilters f;
        f.languages = {u"fr"_qs};
        const ItemList found = index.search(u"match"_qs, {}, f);
        // All 50 are returned even though the 450 shorter, better matches would fill the 400 cap
        // if the language filter came after it.
        QCOMPARE(found.size(), 50);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(found[i]->id, QString::number(450 + i));
    }

    // Building the index costs the same for every entry, however many there are: it neither
    // makes a per-item memo for each entry (an allocation and a few hundred bytes each, which is
    // what made the build grow faster than the library) nor tables that grow faster than the
    // entries. An item whose memo already holds its name is read from it, with the same results.
    void buildStaysLinearInTheEntries_data() {
        QTest::addColumn<QString>("prefix");
        QTest::newRow("plain names") << u"Channel "_qs;
        QTest::newRow("accented names") << u"Télé Ciné "_qs;
    }
    void buildStaysLinearInTheEntries() {
        QFETCH(QString, prefix);
        // Builds n channels and n films. Film names repeat every 97 and ratings cycle from 0 to 9,
        // so queries hit many entries and the rating sort meets ties.
        auto library = [&](int n) {
            ItemList::Vector live, films;
            for (int i = 0; i < n; ++i) {
                live.push_back(item(QString::number(i), prefix + QString::number(i)));
                films.push_back(item(QString::number(i), prefix + u"Film "_qs + QString::number(i % 97),
                                     MediaKind::movie, {}, QString::number(i % 10)));
            }
            return catalogOf({}, live, films);
        };
        const Catalog small = library(2000), large = library(8000);
        const SearchIndex a = SearchIndex::of(small), b = SearchIndex::of(large);
        QCOMPARE(b.length(), 16000);
        // Building the index must not fill any item's memo.
        for (const ItemList *list : {&large.live, &large.movies})
            for (const MediaItemPtr &it : *list)
                QVERIFY2(!it->memo.ifMade(), qPrintable(it->name));
        const double perEntrySmall = double(a.memoryBytes()) / double(a.length());
        const double perEntryLarge = double(b.memoryBytes()) / double(b.length());
        // The library grows fourfold, but bytes per entry may grow by less than half.
        QVERIFY2(perEntryLarge < perEntrySmall * 1.5,
                 qPrintable(QStringLiteral("%1 then %2 bytes per entry").arg(perEntrySmall).arg(perEntryLarge)));

        // The same answers when the names are already known per item.
        const QString query = prefix + u"12"_qs;
        SearchFilters byRating;
        byRating.sort = SearchSort::rating;
        const ItemList cold = b.search(query), coldRated = b.search(u"film 1"_qs, {}, byRating);
        QVERIFY(!cold.isEmpty());
        for (const ItemList *list : {&large.live, &large.movies})
            for (const MediaItemPtr &it : *list) {
                // These calls fill each item's memo with its search key and rating value, so the
                // index built next reads them and must still give the same answers.
                searchKeyOf(*it);
                ratingValueOf(*it);
            }
        const SearchIndex warm = SearchIndex::of(large);
        QCOMPARE(names(warm.search(query)), names(cold));
        QCOMPARE(names(warm.search(u"film 1"_qs, {}, byRating)), names(coldRated));
    }

    // The key index of a view: every item by its key text, across the three lists and sources,
    // over a list long enough to be hashed in parts on several threads.
    void keyIndexFindsEachItemByItsKey() {
        ItemList::Vector live, movies, series;
        // 40 000 channels make the list long enough for the key index to hash it in parts on
        // several threads.
        for (int i = 0; i < 40000; ++i)
            live.push_back(item(QString::number(i), u"Channel "_qs + QString::number(i)));
        for (int i = 0; i < 300; ++i) {
            movies.push_back(item(QString::number(i), u"Film"_qs, MediaKind::movie));
            series.push_back(item(QString::number(i), u"Show"_qs, MediaKind::series));
        }
        // A copy of channel 7 with source "Second" gets its own key, "live:Second:7", next to the
        // plain "live:7".
        MediaItem extra = *item(u"7"_qs, u"Extra seven"_qs);
        extra.src = u"Second"_qs;
        live.push_back(makeItem(std::move(extra)));
        // A second item with id 5 is added after the first. Lookup returns this later one, so the
        // sampled loop skips id 5, whose earlier item cannot be found by its key.
        live.push_back(item(u"5"_qs, u"Repeated id, later"_qs));
        Catalog c;
        c.live = ItemList(live);
        c.movies = ItemList(movies);
        c.series = ItemList(series);
        const CatalogPtr catalog = makeCatalog(std::move(c));
        const ItemKeyIndex index(catalog);
        QCOMPARE(index.catalog(), catalog);
        // 40 000 + 2 channels + 300 films + 300 series = 40 602. Both id-5 items are counted even
        // though they share one key.
        QCOMPARE(index.size(), qsizetype(40602));
        for (const ItemList *list : {&catalog->live, &catalog->movies, &catalog->series})
            for (qsizetype i = 0; i < list->size(); i += 97)
                if ((*list)[i]->id != u"5"_qs) QCOMPARE(index.find((*list)[i]->key()), (*list)[i]);
        QCOMPARE(index.find(u"movie:12"_qs)->name, u"Film"_qs);
        QCOMPARE(index.find(u"series:299"_qs)->name, u"Show"_qs);
        QCOMPARE(index.find(u"live:Second:7"_qs)->name, u"Extra seven"_qs);
        QCOMPARE(index.find(u"live:7"_qs)->name, u"Channel 7"_qs);
        QCOMPARE(index.find(u"live:5"_qs)->name, u"Repeated id, later"_qs); // the later one, as before
        // Unknown ids, an unknown source, an empty key and a bare kind prefix all return nothing.
        for (const QString &missing : {u"live:40000"_qs, u"movie:300"_qs, u"live:Other:7"_qs, u""_qs, u"live:"_qs})
            QVERIFY2(!index.find(missing), qPrintable(missing));
        QVERIFY(!ItemKeyIndex().find(u"live:1"_qs));
        // Both an index with no catalogue and an index over an empty one find nothing.
        QVERIFY(!ItemKeyIndex(makeCatalog(Catalog())).find(u"live:1"_qs));
    }

    void nameKeyIsRememberedPerItem() {
        const MediaItemPtr a = item(u"1"_qs, u"Ciné+"_qs);
        const QString &first = searchKeyOf(*a);
        QCOMPARE(first, u"cine"_qs);
        // The second call returns the same stored text, so the key is computed once per item and
        // kept.
        QCOMPARE(searchKeyOf(*a).constData(), first.constData()); // the same stored text
        MediaItem copy = *a;
        copy.name = u"Other"_qs;
        // The renamed copy gives "other" and not the original's stored "cine".
        QCOMPARE(searchKeyOf(copy), u"other"_qs); // a copy starts afresh
    }
};

QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
