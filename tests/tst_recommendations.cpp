// The recommendation row: seeds, profiles, scores, order, cap and title.
#include "library/recommendations.h"
#include "support/items.h"

#include <QtTest>

using namespace kv;
using kv::test::ids;

namespace {

MediaItemPtr item(const QString &id, const QString &name, const QString &cat,
                  MediaKind kind = MediaKind::movie, std::optional<QString> rating = std::nullopt) {
    return test::item(id, name, kind, cat, std::move(rating));
}

Catalog catalog(const ItemList::Vector &movies, const ItemList::Vector &series = {},
                const ItemList::Vector &live = {}) {
    Catalog c;
    c.movies = ItemList(movies);
    c.series = ItemList(series);
    c.live = ItemList(live);
    return c;
}

} // namespace

class TestRecommendations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nothingToSeed() {
        const MediaItemPtr channel = item(u"l1"_qs, u"Galaxy News"_qs, u"s"_qs, MediaKind::live);
        const Catalog c = catalog({item(u"1"_qs, u"Galaxy Quest"_qs, u"s"_qs)}, {}, {channel});
        QVERIFY(!recommend(c, {}, {}, {}));
        // Live history never seeds anything.
        QVERIFY(!recommend(c, {u"live:l1"_qs}, {{u"live:l1"_qs, 5000}}, ItemList({channel})));
        // A favourite that is not in the shown library adds nothing.
        QVERIFY(!recommend(c, {u"movie:gone"_qs}, {{u"series:gone"_qs, 1}}, {}));
        // Seeded, but nothing else resembles it.
        QVERIFY(!recommend(c, {u"movie:1"_qs}, {}, {}));
    }

    void recentOutsideTheLibraryStillSeeds() {
        const MediaItemPtr watched = item(u"old"_qs, u"Galaxy Quest"_qs, u"s"_qs);
        const Catalog c =
            catalog({item(u"1"_qs, u"Galaxy Far"_qs, u"t"_qs), item(u"2"_qs, u"Nothing"_qs, u"t"_qs),
                     item(u"3"_qs, u"Other"_qs, u"s"_qs)});
        const auto rec = recommend(c, {}, {}, ItemList({watched}));
        QVERIFY(rec);
        QCOMPARE(ids(rec->items), (QStringList{u"3"_qs, u"1"_qs})); // category 8 before one word 4
        QCOMPARE(rec->title, u"Because you watched Galaxy Quest"_qs);
    }

    void scores() {
        // Seeds: a position on "Galaxy Quest" (category s, weight 1) and a favourite "Zebra"
        // (category u, weight 2): the strongest category weighs 2, so category s gives 4.
        const Catalog c =
            catalog({item(u"seed"_qs, u"Galaxy Quest"_qs, u"s"_qs), item(u"fav"_qs, u"Zebra"_qs, u"u"_qs),
                     item(u"P"_qs, u"Pqr"_qs, u"s"_qs, MediaKind::movie, u"0.1"_qs),        // 4.015
                     item(u"A"_qs, u"Galaxy Far"_qs, u"t"_qs, MediaKind::movie, u"0.2"_qs), // 3 + 1 + 0.03
                     item(u"Q"_qs, u"Qrs"_qs, u"s"_qs, MediaKind::movie, u"0.3"_qs),        // 4.045
                     item(u"U"_qs, u"Umbrella"_qs, u"u"_qs),                                // 8
                     item(u"N"_qs, u"Galaxy 2019 Film"_qs, u""_qs, MediaKind::movie, u"x"_qs)}); // 4
        const auto rec = recommend(c, {u"movie:fav"_qs}, {{u"movie:seed"_qs, 60000}}, {});
        QVERIFY(rec);
        QCOMPARE(ids(rec->items), (QStringList{u"U"_qs, u"Q"_qs, u"A"_qs, u"P"_qs, u"N"_qs}));
        QCOMPARE(rec->title, u"Picked for you"_qs); // no recents
    }

    void wordScoreIsCapped() {
        // The seed weighs 3 (favourite and position): four shared words sum to 12, capped to 3,
        // so the word score is 6; the rating adds at most 1.5, which stays below a category 8.
        const Catalog c =
            catalog({item(u"seed"_qs, u"Alpha Bravo Charlie Delta"_qs, u"s"_qs),
                     item(u"W"_qs, u"Alpha Bravo Charlie Delta Echo"_qs, u"z"_qs, MediaKind::movie, u"10"_qs),
                     item(u"C"_qs, u"Other"_qs, u"s"_qs)});
        const auto rec = recommend(c, {u"movie:seed"_qs}, {{u"movie:seed"_qs, 1}}, {});
        QCOMPARE(ids(rec->items), (QStringList{u"C"_qs, u"W"_qs}));
    }

    void equalScoresInCatalogueOrder() {
        const Catalog c =
            catalog({item(u"seed"_qs, u"Galaxy"_qs, u"s"_qs), item(u"f2"_qs, u"Galaxy B"_qs, u"t"_qs),
                     item(u"f1"_qs, u"Galaxy A"_qs, u"t"_qs)},
                    {item(u"s1"_qs, u"Galaxy C"_qs, u"t"_qs, MediaKind::series)});
        const auto rec = recommend(c, {}, {{u"movie:seed"_qs, 1}}, {});
        QCOMPARE(ids(rec->items), (QStringList{u"f2"_qs, u"f1"_qs, u"s1"_qs}));
        // Kinds are part of the category: a series in category s is not in the films' category s.
        const Catalog c2 = catalog({item(u"seed"_qs, u"Zed"_qs, u"s"_qs)},
                                   {item(u"s1"_qs, u"Yak"_qs, u"s"_qs, MediaKind::series)});
        QVERIFY(!recommend(c2, {}, {{u"movie:seed"_qs, 1}}, {}));
    }

    void atMost24AndNeverSeeds() {
        ItemList::Vector movies;
        for (int i = 0; i < 30; ++i)
            movies.push_back(item(QString::number(i), u"Film "_qs + QString::number(i), u"s"_qs));
        const Catalog c = catalog(movies);
        const auto rec = recommend(c, {u"movie:0"_qs}, {{u"movie:1"_qs, 1}}, ItemList({movies[2]}));
        QCOMPARE(rec->items.size(), 24);
        const QStringList got = ids(rec->items);
        QVERIFY(!got.contains(u"0"_qs) && !got.contains(u"1"_qs) && !got.contains(u"2"_qs));
        QCOMPARE(got.first(), u"3"_qs);
        QCOMPARE(got.last(), u"26"_qs);
    }

    void reasonTitle() {
        const MediaItemPtr r1 = item(u"r1"_qs, u"Heat"_qs, u"crime"_qs);
        const MediaItemPtr r2 = item(u"r2"_qs, u"Galaxy Quest"_qs, u"scifi"_qs);
        const MediaItemPtr live = item(u"l"_qs, u"Channel"_qs, u"x"_qs, MediaKind::live);
        // The sci-fi film scores highest (category 8 x 2.85 / 3 plus its rating); the crime title
        // was watched later but shares nothing with it, so the sci-fi recent is the reason.
        const Catalog c = catalog({r1, r2, item(u"a"_qs, u"Alien"_qs, u"scifi"_qs, MediaKind::movie, u"9"_qs),
                                   item(u"b"_qs, u"Ronin"_qs, u"crime"_qs)});
        auto rec = recommend(c, {}, {}, ItemList({live, r1, r2}));
        QCOMPARE(ids(rec->items), (QStringList{u"a"_qs, u"b"_qs}));
        QCOMPARE(rec->title, u"Because you watched Galaxy Quest"_qs);
        // With one recent film of a category, the title names it even when the top item shares
        // neither category nor words with it.
        const Catalog c2 =
            catalog({r1, item(u"fav"_qs, u"Zebra"_qs, u"z"_qs), item(u"z2"_qs, u"Yak"_qs, u"z"_qs)});
        rec = recommend(c2, {u"movie:fav"_qs}, {{u"movie:fav"_qs, 1}}, ItemList({r1}));
        QCOMPARE(rec->items[0]->id, u"z2"_qs);
        QCOMPARE(rec->title, u"Because you watched Heat"_qs);
        // A later recent that shares a word with the top item is the reason.
        const MediaItemPtr r3 = item(u"r3"_qs, u"Ronin Returns"_qs, u"other"_qs);
        const Catalog c3 = catalog({r1, r3, item(u"b"_qs, u"Ronin"_qs, u"crime"_qs)});
        rec = recommend(c3, {}, {}, ItemList({r1, r3}));
        QCOMPARE(rec->items[0]->id, u"b"_qs);
        QCOMPARE(rec->title, u"Because you watched Heat"_qs); // Heat has the category: first wins
        rec = recommend(c3, {}, {}, ItemList({r3, r1}));
        QCOMPARE(rec->title, u"Because you watched Ronin Returns"_qs);
    }
};

QTEST_GUILESS_MAIN(TestRecommendations)
#include "tst_recommendations.moc"
