// The film and series filter and the year and rating read from items.
#include "library/search.h"
#include "library/vod_filter.h"
#include "support/items.h"

#include <QtTest>

using namespace kv;
using kv::test::ids;

// Registering VodFilter as a metatype lets it be a QTest data column in filter_data and be read
// back with QFETCH in filter.
Q_DECLARE_METATYPE(kv::VodFilter)

namespace {

// The category defaults to m, which maps to Movies. Leaving rating unset gives an item with no
// rating at all, which the rating sort expects to place after every readable rating.
MediaItemPtr film(const QString &id, const QString &name, std::optional<QString> rating = std::nullopt,
                  const QString &cat = u"m"_qs) {
    return test::item(id, name, MediaKind::movie, cat, std::move(rating));
}

// Category ids map to display names, and text search matches against these names. Item 4 is the
// only one in c (Comedy), and item 5 is the only one in en, which the language row expects to
// match on its own.
const QHash<QString, QString> categoryNames = {
    {u"m"_qs, u"Movies"_qs}, {u"c"_qs, u"Comedy"_qs}, {u"en"_qs, u"EN | Movies"_qs}};
// QHash::value returns an empty QString for an id that is not in the table, so an unknown category
// simply has no name to match.
CategoryNameOf lookup() {
    return [](const MediaItem &i) { return categoryNames.value(i.cat); };
}
// Passed as both the favourite and the started test, so no item counts as either and those two
// flags can never drop anything.
const ItemTest never = [](const MediaItem &) { return false; };

// The years and ratings the meta rows imply for these films are: 1 is 2021 and 8.1, 2 is 1982 and
// 8.5, 3 is 2004 and unreadable, 4 is 2019 and 7.2, 5 has no year and no rating, 6 has no year and
// 6, 7 is 1979 and 8.5 after trimming.
ItemList sample() {
    return ItemList({film(u"1"_qs, u"Dune (2021) 4K"_qs, u"8.1"_qs),
                     film(u"2"_qs, u"Blade Runner 1982 2049"_qs, u"85"_qs),
                     film(u"3"_qs, u"Matrix 1999 Reloaded 2004"_qs, u"N/A"_qs),
                     film(u"4"_qs, u"Film 2019"_qs, u"7.2"_qs, u"c"_qs),
                     film(u"5"_qs, u"Amélie"_qs, std::nullopt, u"en"_qs),
                     film(u"6"_qs, u"Code 12019"_qs, u"6"_qs), film(u"7"_qs, u"Alien 1979"_qs, u" 8.5 "_qs)});
}

} // namespace

class TestVodFilter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows fix these rules. Years run from 1930 to 2039, and the last one in range wins.
    // Digits that are part of a longer number do not count, but letters touching the year are
    // fine. A rating above 10 is read in tenths, so 85 gives 8.5 and 100 gives 10. N/A gives 0.
    void meta_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<int>("year"); // 0 for none
        QTest::addColumn<double>("value");
        QTest::newRow("year in brackets") << u"Dune (2021) 4K"_qs << u"8.1"_qs << 2021 << 8.1;
        QTest::newRow("later year out of range") << u"Blade Runner 1982 2049"_qs << u"85"_qs << 1982 << 8.5;
        QTest::newRow("last year wins") << u"Matrix 1999 Reloaded 2004"_qs << u"N/A"_qs << 2004 << 0.0;
        QTest::newRow("inside a longer number") << u"Code 12019"_qs << u"7.2"_qs << 0 << 7.2;
        QTest::newRow("first and last of the range") << u"1930 x 2039"_qs << u"10"_qs << 2039 << 10.0;
        QTest::newRow("before the range") << u"Film 1929"_qs << u"100"_qs << 0 << 10.0;
        QTest::newRow("letters touch") << u"Part2019x"_qs << u" 6 "_qs << 2019 << 6.0;
    }
    // metaOf must agree with the separate yearOf and ratingOf, and its normalized name must match
    // what search itself produces.
    void meta() {
        QFETCH(QString, name);
        QFETCH(QString, rating);
        QFETCH(int, year);
        QFETCH(double, value);
        const MediaItemPtr f = film(u"x"_qs, name, rating);
        const VodMeta m = metaOf(*f);
        QCOMPARE(m.year.value_or(0), year);
        QCOMPARE(m.rating, value);
        QCOMPARE(yearOf(*f).value_or(0), year);
        QCOMPARE(ratingOf(*f), value);
        QCOMPARE(m.normalizedName, normalizeSearch(name));
    }

    // count covers minRating, era and unwatchedOnly, giving 3. A sort alone makes the filter
    // active but adds nothing to count. Text made only of spaces counts 0. Language sets compare
    // and hash the same in any insertion order.
    void countEqualityHash() {
        const VodFilter def;
        QCOMPARE(def.count(), 0);
        QVERIFY(!def.active());
        const VodFilter f = def.copyWith({.minRating = 7.0, .era = Era::y2010, .unwatchedOnly = true});
        QCOMPARE(f.count(), 3);
        QVERIFY(def.copyWith({.sort = VodSort::newest}).active());
        QCOMPARE(def.copyWith({.text = u" "_qs}).count(), 0);
        const VodFilter a = def.copyWith({.languages = QSet<QString>{u"en"_qs, u"fr"_qs}});
        const VodFilter b = def.copyWith({.languages = QSet<QString>{u"fr"_qs, u"en"_qs}});
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(a != def);
    }

    // An inactive filter, and one whose only text is blank, must give back a list that is sameAs
    // the input.
    void inactiveGivesSameList() {
        const ItemList list = sample();
        QVERIFY(applyVodFilter(list, VodFilter{}, lookup(), never, never).sameAs(list));
        QVERIFY(applyVodFilter(list, VodFilter{.text = u"  "_qs}, lookup(), never, never).sameAs(list));
    }

    // The era and rating rows come from the sample. 6 has no year, so it is never in any era.
    // minRating is inclusive, so 8.1 keeps 1. The newest and rating sorts leave items with no
    // value in list order at the end, for example 5 before 6, and 3 before 5. The name sort puts
    // Alien before Amélie because the accent is ignored.
    void filter_data() {
        QTest::addColumn<VodFilter>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("era 2020") << VodFilter{.era = Era::y2020} << QStringList{u"1"_qs};
        QTest::newRow("era 2010 drops unknown years") << VodFilter{.era = Era::y2010} << QStringList{u"4"_qs};
        QTest::newRow("era 2000") << VodFilter{.era = Era::y2000} << QStringList{u"3"_qs};
        QTest::newRow("older") << VodFilter{.era = Era::older} << QStringList{u"2"_qs, u"7"_qs};
        QTest::newRow("minimum rating")
            << VodFilter{.minRating = 8.1} << QStringList{u"1"_qs, u"2"_qs, u"7"_qs};
        QTest::newRow("any low rating drops unreadable ones")
            << VodFilter{.minRating = 0.1} << QStringList{u"1"_qs, u"2"_qs, u"4"_qs, u"6"_qs, u"7"_qs};
        QTest::newRow("language from the category")
            << VodFilter{.languages = {u"en"_qs}} << QStringList{u"5"_qs};
        QTest::newRow("words in name and category")
            << VodFilter{.text = u"comedy 2019"_qs} << QStringList{u"4"_qs};
        QTest::newRow("accents ignored") << VodFilter{.text = u"AMELIE"_qs} << QStringList{u"5"_qs};
        QTest::newRow("newest, unknown years last")
            << VodFilter{.sort = VodSort::newest}
            << QStringList{u"1"_qs, u"4"_qs, u"3"_qs, u"2"_qs, u"7"_qs, u"5"_qs, u"6"_qs};
        QTest::newRow("rating, unrated last")
            << VodFilter{.sort = VodSort::rating}
            << QStringList{u"2"_qs, u"7"_qs, u"1"_qs, u"4"_qs, u"6"_qs, u"3"_qs, u"5"_qs};
        QTest::newRow("name") << VodFilter{.sort = VodSort::name}
                              << QStringList{u"7"_qs, u"5"_qs, u"2"_qs, u"6"_qs, u"1"_qs, u"4"_qs, u"3"_qs};
    }
    void filter() {
        QFETCH(VodFilter, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(ids(applyVodFilter(sample(), filter, lookup(), never, never)), expected);
    }

    // favourite is 1 and 2, and started is 2 and 3. unwatchedOnly drops the started items, so it
    // leaves 5 of 7 alone and leaves only 1 when combined with favourites.
    void favouritesAndStarted() {
        const ItemTest favourite = [](const MediaItem &i) { return i.id == u"1" || i.id == u"2"; };
        const ItemTest started = [](const MediaItem &i) { return i.id == u"2" || i.id == u"3"; };
        QCOMPARE(
            ids(applyVodFilter(sample(), VodFilter{.favoritesOnly = true}, lookup(), favourite, started)),
            (QStringList{u"1"_qs, u"2"_qs}));
        QCOMPARE(ids(applyVodFilter(sample(), VodFilter{.favoritesOnly = true, .unwatchedOnly = true},
                                    lookup(), favourite, started)),
                 (QStringList{u"1"_qs}));
        QCOMPARE(ids(applyVodFilter(sample(), VodFilter{.unwatchedOnly = true}, lookup(), favourite, started))
                     .size(),
                 5);
    }

    // Text search needs category names. The sample holds three distinct categories across seven
    // items, so 3 lookups show that names are fetched once per category id.
    void categoryLookedUpOncePerCategory() {
        int lookups = 0;
        const CategoryNameOf counting = [&](const MediaItem &i) {
            ++lookups;
            return categoryNames.value(i.cat);
        };
        applyVodFilter(sample(), VodFilter{.text = u"e"_qs}, counting, never, never);
        QCOMPARE(lookups, 3);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestVodFilter)
#include "tst_vod_filter.moc"
