// The library view (blocked categories, kids profile, hidden keys, sort, merge, channel edits) and
// anime detection.
#include "library/library_view.h"
#include "support/items.h"

#include <QtTest>

using namespace kv;
using kv::test::names;

namespace {

// Puts the category before the kind, which defaults to live, so the sample table stays short.
MediaItemPtr item(const QString &id, const QString &name, const QString &cat,
                  MediaKind kind = MediaKind::live) {
    return test::item(id, name, kind, cat);
}

// Category names in list order, for comparing whole lists.
QStringList categoryNamesOf(const CategoryList &list) {
    QStringList out;
    for (const auto &c : list)
        out << c.name;
    return out;
}

// Mixes kids, adult and news categories. "Kids XXX" matches both kids and adult. Channel 5 has no
// category and movie m4 names a category, "zz", that does not exist. The two CNN channels give
// merge a duplicate pair.
CatalogPtr sample() {
    Catalog c;
    c.liveCategories = {{u"k"_qs, u"Kids & Family"_qs},
                        {u"n"_qs, u"news"_qs},
                        {u"x"_qs, u"XXX Adult"_qs},
                        {u"kx"_qs, u"Kids XXX"_qs}};
    c.movieCategories = {{u"c"_qs, u"Cartoons"_qs}, {u"a"_qs, u"18+ Movies"_qs}, {u"m"_qs, u"Movies"_qs}};
    c.seriesCategories = {{u"d"_qs, u"Disney Junior"_qs}, {u"s"_qs, u"Sex Education"_qs}};
    c.live = ItemList({item(u"1"_qs, u"Nick Jr"_qs, u"k"_qs), item(u"2"_qs, u"CNN HD"_qs, u"n"_qs),
                       item(u"3"_qs, u"Hot"_qs, u"x"_qs), item(u"4"_qs, u"bbc news"_qs, u"n"_qs),
                       item(u"5"_qs, u"Loose"_qs, QString()), item(u"6"_qs, u"CNN"_qs, u"n"_qs),
                       item(u"7"_qs, u"Kids Adult"_qs, u"kx"_qs)});
    c.movies = ItemList({item(u"m1"_qs, u"Zootopia"_qs, u"c"_qs, MediaKind::movie),
                         item(u"m2"_qs, u"Late"_qs, u"a"_qs, MediaKind::movie),
                         item(u"m3"_qs, u"Alien"_qs, u"m"_qs, MediaKind::movie),
                         item(u"m4"_qs, u"Orphan"_qs, u"zz"_qs, MediaKind::movie)});
    c.series = ItemList({item(u"s1"_qs, u"Bluey"_qs, u"d"_qs, MediaKind::series),
                         item(u"s2"_qs, u"Otis"_qs, u"s"_qs, MediaKind::series)});
    c.guideUrl = u"http://guide"_qs;
    return makeCatalog(std::move(c));
}

// The defaults let each test set only the flags it needs with designated initializers, which must
// name the fields in this declaration order.
struct Flags {
    bool hideAdult = false;
    bool kids = false;
    bool merge = false;
    bool sort = false;
    QSet<QString> hidden = {};
    QSet<QString> dead = {};
};

// Forwards to buildView in its own parameter order; alternates is an output that receives the
// copies merged away.
CatalogPtr view(const CatalogPtr &c, const Flags &f, QHash<QString, ItemList> &alternates,
                const ChannelEdits &edits = {}) {
    return buildView(c, alternates, edits, f.dead, f.hideAdult, f.hidden, f.kids, f.merge, f.sort);
}

} // namespace

class TestLibraryView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows pin down word matching. "Kid" matches only as a whole word, any case, so "Kidz"
    // fails. "18+" must stand alone, though a blank before the plus is allowed. "Porno" counts,
    // "Sexy" and "Adultos" do not. Anime accepts the accented spelling, "OVA" only as a word, not
    // inside "Nova", and "Animation" counts as kids rather than anime.
    void patterns_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kids");
        QTest::addColumn<bool>("adult");
        QTest::addColumn<bool>("anime");
        QTest::newRow("kids and family") << u"Kids & Family"_qs << true << false << false;
        QTest::newRow("cartoons") << u"Cartoons"_qs << true << false << false;
        QTest::newRow("kid alone") << u"KID Zone"_qs << true << false << false;
        QTest::newRow("kidz is no kid") << u"Kidz"_qs << false << false << false;
        QTest::newRow("nickelodeon") << u"Nickelodeon"_qs << true << false << false;
        QTest::newRow("disney junior") << u"Disney Junior"_qs << true << false << false;
        QTest::newRow("animation is kids, not anime") << u"Animation"_qs << true << false << false;
        QTest::newRow("movies") << u"Movies"_qs << false << false << false;
        QTest::newRow("xxx adult") << u"XXX Adult"_qs << false << true << false;
        QTest::newRow("18+") << u"18+ Movies"_qs << false << true << false;
        QTest::newRow("18 +") << u"Movies 18 +"_qs << false << true << false;
        QTest::newRow("118+ is no 18+") << u"Channel 118+"_qs << false << false << false;
        QTest::newRow("erotic") << u"Erotica"_qs << false << true << false;
        QTest::newRow("adultos") << u"Adultos"_qs << false << false << false;
        QTest::newRow("sex education") << u"Sex Education"_qs << false << true << false;
        QTest::newRow("sexy is no sex") << u"Sexy Beasts"_qs << false << false << false;
        QTest::newRow("porn prefix") << u"PORNO"_qs << false << true << false;
        QTest::newRow("anime accented") << u"ANIMÉ"_qs << false << false << true;
        QTest::newRow("ova collection") << u"OVA Collection"_qs << false << false << true;
        QTest::newRow("nova") << u"Nova"_qs << false << false << false;
        QTest::newRow("crunchyroll") << u"Crunchyroll Picks"_qs << false << false << true;
    }
    void patterns() {
        QFETCH(QString, name);
        QFETCH(bool, kids);
        QFETCH(bool, adult);
        QFETCH(bool, anime);
        QCOMPARE(isKidsCategoryName(name), kids);
        QCOMPARE(isAdultCategoryName(name), adult);
        QCOMPARE(isAnimeCategoryName(name), anime);
    }

    // A title counts as anime only when the exact word anime, in any case, sits inside brackets.
    // Round and square brackets may be mixed and blanks around the word are allowed, but the
    // accented spelling is rejected here, unlike in category names.
    void animeTitles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("anime");
        QTest::newRow("square brackets") << u"Naruto [Anime]"_qs << true;
        QTest::newRow("round, upper case, blanks") << u"Bleach ( ANIME )"_qs << true;
        QTest::newRow("mixed brackets") << u"X (anime]"_qs << true;
        QTest::newRow("no brackets") << u"Anime Night"_qs << false;
        QTest::newRow("longer word") << u"X [Animes]"_qs << false;
        QTest::newRow("accented") << u"X [Animé]"_qs << false;
    }
    void animeTitles() {
        QFETCH(QString, name);
        QFETCH(bool, anime);
        QCOMPARE(isAnimeTitle(name), anime);
    }

    // With no rule set, buildView hands back the very same catalogue pointer and fills no
    // alternates.
    void noRuleGivesSameCatalogue() {
        const CatalogPtr c = sample();
        QHash<QString, ItemList> alternates;
        QVERIFY(view(c, {}, alternates) == c);
        QVERIFY(alternates.isEmpty());
        // Dead keys alone only rank duplicates: no rule applies either.
        QVERIFY(view(c, {.dead = {u"live:2"_qs}}, alternates) == c);
    }

    // Traced: the lowered names "cnn" and "cnn hd" compare as prefix and longer string, so CNN
    // comes first. Categories are sorted the same way, which puts "news" between "Kids XXX" and
    // "XXX Adult". Series and the guide URL pass through.
    void sortOnly() {
        QHash<QString, ItemList> alternates;
        const CatalogPtr c = sample();
        const CatalogPtr v = view(c, {.sort = true}, alternates);
        // Lower-cased names compared code unit by code unit; equal names keep their order.
        QCOMPARE(names(v->live), (QStringList{u"bbc news"_qs, u"CNN"_qs, u"CNN HD"_qs, u"Hot"_qs,
                                              u"Kids Adult"_qs, u"Loose"_qs, u"Nick Jr"_qs}));
        QCOMPARE(names(v->movies), (QStringList{u"Alien"_qs, u"Late"_qs, u"Orphan"_qs, u"Zootopia"_qs}));
        QCOMPARE(categoryNamesOf(v->liveCategories),
                 (QStringList{u"Kids & Family"_qs, u"Kids XXX"_qs, u"news"_qs, u"XXX Adult"_qs}));
        QCOMPARE(v->series.size(), 2);
        QVERIFY(alternates.isEmpty());
        QCOMPARE(v->guideUrl, std::optional<QString>(u"http://guide"_qs));
        // live[3] of the sample is "bbc news", now first.
        QVERIFY(v->live[0] == c->live[3]); // the item values are shared, not copied
    }

    // Only kids categories survive, and "Kids XXX" is dropped even though it matches kids. Items
    // with no category or with an unknown one are removed too.
    void kidsProfile() {
        QHash<QString, ItemList> alternates;
        const CatalogPtr c = sample();
        const CatalogPtr v = view(c, {.kids = true}, alternates);
        QCOMPARE(categoryNamesOf(v->liveCategories), (QStringList{u"Kids & Family"_qs}));
        QCOMPARE(names(v->live), (QStringList{u"Nick Jr"_qs})); // channel without category dropped too
        QCOMPARE(categoryNamesOf(v->movieCategories), (QStringList{u"Cartoons"_qs}));
        QCOMPARE(names(v->movies), (QStringList{u"Zootopia"_qs})); // unknown category dropped
        QCOMPARE(names(v->series), (QStringList{u"Bluey"_qs}));
        QVERIFY(v->live[0] == c->live[0]);
    }

    // Unlike the kids profile, hiding adult content keeps the uncategorized "Loose" and "Orphan",
    // whose category is unknown. It drops the adult categories, including "Kids XXX", with their
    // items.
    void hideAdult() {
        QHash<QString, ItemList> alternates;
        const CatalogPtr v = view(sample(), {.hideAdult = true}, alternates);
        QCOMPARE(categoryNamesOf(v->liveCategories), (QStringList{u"Kids & Family"_qs, u"news"_qs}));
        QCOMPARE(names(v->live),
                 (QStringList{u"Nick Jr"_qs, u"CNN HD"_qs, u"bbc news"_qs, u"Loose"_qs, u"CNN"_qs}));
        QCOMPARE(names(v->movies), (QStringList{u"Zootopia"_qs, u"Alien"_qs, u"Orphan"_qs}));
        QCOMPARE(names(v->series), (QStringList{u"Bluey"_qs}));
    }

    // Hidden keys have the form kind:id and remove items of every kind, while the category lists
    // stay as they were.
    void hiddenKeysEverywhere() {
        QHash<QString, ItemList> alternates;
        const CatalogPtr c = sample();
        const CatalogPtr v = view(c, {.hidden = {u"live:2"_qs, u"movie:m3"_qs, u"series:s2"_qs}}, alternates);
        QCOMPARE(v->live.size(), 6);
        QCOMPARE(names(v->movies), (QStringList{u"Zootopia"_qs, u"Late"_qs, u"Orphan"_qs}));
        QCOMPARE(names(v->series), (QStringList{u"Bluey"_qs}));
        QCOMPARE(v->liveCategories, c->liveCategories);
    }

    void mergeAfterSortThenEdits() {
        QHash<QString, ItemList> alternates;
        ChannelEdits edits;
        edits.edits.insert(u"live:6"_qs, ChannelEdit{u"Zulu News"_qs, u"CNN"_qs, false});
        edits.edits.insert(u"live:3"_qs, ChannelEdit{std::nullopt, u"Hot"_qs, true});
        edits.pins = {u"live:1"_qs};
        const CatalogPtr v =
            view(sample(), {.merge = true, .sort = true, .dead = {u"live:2"_qs}}, alternates, edits);
        // Sorted: bbc news, CNN, CNN HD, Hot, Kids Adult, Loose, Nick Jr. CNN and CNN HD merge; the
        // HD copy is dead, so the plain one is kept at the place of the first copy and then renamed
        // (keeping its place); Hot is hidden; Nick Jr is pinned to the top.
        QCOMPARE(names(v->live), (QStringList{u"Nick Jr"_qs, u"bbc news"_qs, u"Zulu News"_qs,
                                              u"Kids Adult"_qs, u"Loose"_qs}));
        // The rename changes only the name; the key stays live:6.
        QCOMPARE(v->live[2]->key(), u"live:6"_qs);
        // Alternates are keyed by the kept item and hold the copies merged into it.
        QCOMPARE(alternates.size(), 1);
        QCOMPARE(names(alternates.value(u"live:6"_qs)), (QStringList{u"CNN HD"_qs}));
    }

    // Channel edits alone still produce a new catalogue: the pin moves "bbc news" to the top of
    // live. Movies, which the edits do not touch, keep the original list.
    void editsAlone() {
        QHash<QString, ItemList> alternates;
        ChannelEdits edits;
        edits.pins = {u"live:4"_qs};
        const CatalogPtr c = sample();
        const CatalogPtr v = view(c, {}, alternates, edits);
        QVERIFY(v != c);
        QCOMPARE(v->live[0]->name, u"bbc news"_qs);
        QVERIFY(v->movies.sameAs(c->movies));
    }

    // "Animé" and "OVA Collection" are anime categories, "Action" holds one bracketed anime title
    // and "Animation" is not anime.
    void anime() {
        Catalog c;
        c.seriesCategories = {{u"1"_qs, u"Action"_qs},
                              {u"2"_qs, u"Animé"_qs},
                              {u"3"_qs, u"Animation"_qs},
                              {u"4"_qs, u"OVA Collection"_qs}};
        c.series = ItemList({item(u"a"_qs, u"One Piece"_qs, u"2"_qs, MediaKind::series),
                             item(u"b"_qs, u"Akira [Anime]"_qs, u"1"_qs, MediaKind::series),
                             item(u"c"_qs, u"Toy Story"_qs, u"3"_qs, MediaKind::series),
                             item(u"d"_qs, u"Hellsing"_qs, u"4"_qs, MediaKind::series),
                             item(u"e"_qs, u"Heat"_qs, u"1"_qs, MediaKind::series)});
        // Traced: One Piece and Hellsing come from anime categories and Akira from its title
        // marker. Toy Story and Heat match neither, and items keep catalogue order.
        const auto [categories, items] = animeOf(c, MediaKind::series);
        QCOMPARE(categoryNamesOf(categories), (QStringList{u"Animé"_qs, u"OVA Collection"_qs}));
        QCOMPARE(names(items), (QStringList{u"One Piece"_qs, u"Akira [Anime]"_qs, u"Hellsing"_qs}));
        // This catalogue has no movies at all, so asking for the movie kind yields no items.
        QVERIFY(animeOf(c, MediaKind::movie).second.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLibraryView)
#include "tst_library_view.moc"
