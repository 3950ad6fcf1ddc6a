// Detail-page decisions: versions, similar titles, quality tags, running times, new episodes, the
// next episode and matching discovery titles to the library.
#include "metadata/detail_logic.h"
#include "support/items.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

using namespace kv;
using kv::test::ids;

namespace {

// Builds a test item through test::item with the kind moved to the front, category "c" by default
// and no rating unless one is given, so rows vary only the parts that matter.
MediaItemPtr make(MediaKind kind, const QString &id, const QString &name, const QString &cat = u"c"_qs,
                  std::optional<QString> rating = std::nullopt) {
    return test::item(id, name, kind, cat, std::move(rating));
}

// Every film in the version and matching libraries shares category "c", so category never decides
// a result there.
MediaItemPtr film(const QString &id, const QString &name) { return make(MediaKind::movie, id, name); }

} // namespace

// Each pair of slots follows the QTest data-driven pattern: the _data slot adds columns and rows,
// and the plain slot runs once per row, reading its values with QFETCH.
class TestDetail : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void versions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        // the library: ids 1..7
        QTest::newRow("4K copy: 1080p, then 720p, then unmarked") << u"Dune (2021) 4K"_qs << QStringList{u"2"_qs, u"6"_qs, u"4"_qs};
        // Self is id 4 here and is left out; the 4K copy (1) ranks above 1080p (2) and HD (6), the
        // same order the quality rows give: 4K, 1080p, 720p, then no tag.
        QTest::newRow("unmarked copy finds the others") << u"Dune (2021)"_qs << QStringList{u"1"_qs, u"2"_qs, u"6"_qs};
        // Self gets id "x"; the year 1984 picks out id 3 only, and the SD tag does not stop the
        // match.
        QTest::newRow("another year is another film") << u"Dune (1984) SD"_qs << QStringList{u"3"_qs};
        // Without a year only id 7, the bare "Dune", matches; the [MULTI] tag is set aside, yet
        // the copies with a year are not versions of it.
        QTest::newRow("no year matches only no year") << u"Dune [MULTI]"_qs << QStringList{u"7"_qs};
        // Once the brackets, the year and the quality tag are taken away no title remains, and an
        // empty title matches nothing.
        QTest::newRow("nothing left of the name") << u"[4K] (2020) HD"_qs << QStringList();
    }
    void versions() {
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        // Id 2 has its year without brackets and still matches the 2021 rows; id 5 has the same
        // name but is a series, id 6 keeps matching despite its "FR:" prefix, and id 8 differs by
        // one letter and is never listed.
        const ItemList library({film(u"1"_qs, u"Dune (2021) 4K"_qs), film(u"2"_qs, u"Dune 2021 MULTI 1080p"_qs),
                                film(u"3"_qs, u"Dune (1984)"_qs), film(u"4"_qs, u"Dune (2021)"_qs),
                                make(MediaKind::series, u"5"_qs, u"Dune (2021)"_qs), film(u"6"_qs, u"FR: Dune (2021) HD"_qs),
                                film(u"7"_qs, u"Dune"_qs), film(u"8"_qs, u"Dunes (2021)"_qs)});
        // the item itself (same key) is never listed
        const MediaItemPtr self = film(name == u"Dune (2021) 4K" ? u"1"_qs : name == u"Dune (2021)" ? u"4"_qs : u"x"_qs, name);
        QCOMPARE(ids(versionsOf(*self, library)), expected);
    }

    // 25 drama films: every fifth one (ids 0, 5, 10, 15, 20) has no rating and the others are
    // rated i % 10, so each rating from 1 to 9 occurs more than once.
    void similar() {
        ItemList::Vector v;
        for (int i = 0; i < 25; ++i)
            v.push_back(make(MediaKind::movie, QString::number(i), u"Film "_qs + QString::number(i), u"drama"_qs,
                             i % 5 == 0 ? std::nullopt : std::optional(QString::number(i % 10))));
        v.push_back(make(MediaKind::movie, u"lonely"_qs, u"Lonely"_qs, u"docs"_qs));
        // Same category and the highest rating of all, so it would lead the result if kind were
        // not checked.
        v.push_back(make(MediaKind::series, u"s"_qs, u"Series"_qs, u"drama"_qs, u"9.9"_qs));
        const ItemList list(std::move(v));

        // Id 0 has 24 other dramas; the default limit cuts them to 18.
        const ItemList s = similarTo(*list[0], list);
        QCOMPARE(s.size(), 18);
        QVERIFY(!ids(s).contains(u"0"_qs));  // never the item itself
        QVERIFY(!ids(s).contains(u"s"_qs));  // nor another kind
        // Ids 9 and 19 both rate 9; 9 is earlier in the list, so it comes first.
        QCOMPARE(s[0]->id, u"9"_qs);         // highest rating first, equal ratings in list order
        QCOMPARE(s[1]->id, u"19"_qs);
        // Unrated items count as 0 here, matching their place at the end.
        for (qsizetype i = 1; i < s.size(); ++i) QVERIFY(s[i - 1]->rating.value_or(u"0"_qs).toDouble() >= s[i]->rating.value_or(u"0"_qs).toDouble());

        const ItemList all = similarTo(*list[0], list, 100);
        // With room for 100, every other drama film comes back: ids 1 to 24.
        QCOMPARE(all.size(), 24);
        // The unrated ones left are 5, 10, 15 and 20; 20 being last shows unrated items keep list
        // order among themselves too.
        QCOMPARE(all[all.size() - 1]->id, u"20"_qs);  // unrated ones last
        // Index 25 is the "lonely" film, the only one in "docs".
        QVERIFY(similarTo(*list[25], list).isEmpty());  // alone in its category
        QVERIFY(similarTo(*list[0], list, 0).isEmpty());
    }

    // Rows pin the tag each resolution word gives: UHD and 2160p give 4K, 1080i and FHD give
    // 1080p, HD gives 720p, 480p gives SD; the highest tag in a name wins, and a codec name alone
    // gives none.
    void quality_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tag");
        QTest::newRow("UHD") << u"Film UHD"_qs << u"4K"_qs;
        QTest::newRow("2160p") << u"Film.2160p.x265"_qs << u"4K"_qs;
        QTest::newRow("1080i") << u"Match 1080i"_qs << u"1080p"_qs;
        QTest::newRow("FHD") << u"FR: Canal FHD"_qs << u"1080p"_qs;
        QTest::newRow("HD") << u"Film HD"_qs << u"720p"_qs;
        QTest::newRow("480p") << u"Film 480p"_qs << u"SD"_qs;
        QTest::newRow("4K beats HD") << u"HD 4K"_qs << u"4K"_qs;
        QTest::newRow("HEVC alone") << u"Film HEVC"_qs << u"-"_qs;
        QTest::newRow("inside a word") << u"Shadow"_qs << u"-"_qs;
    }
    void quality() {
        QFETCH(QString, name);
        QFETCH(QString, tag);
        // A name with no tag gives an empty optional, which value_or turns into "-" so rows can
        // state it.
        QCOMPARE(qualityTagOf(name).value_or(u"-"_qs), tag);
    }

    // Zero and negative minutes give an empty string, whole hours drop the minutes, and 135 splits
    // as 2 × 60 + 15, giving "2h 15m".
    void runtime_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("negative") << -5 << QString();
        QTest::newRow("59") << 59 << u"59m"_qs;
        QTest::newRow("60") << 60 << u"1h"_qs;
        QTest::newRow("61") << 61 << u"1h 1m"_qs;
        QTest::newRow("135") << 135 << u"2h 15m"_qs;
    }
    void runtime() {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(formatRuntime(minutes), text);
    }

    // Together the rows show a 15-day window before now: 14 days 23 hours counts, exactly 15 days
    // does not, future dates do not, spaces around a date are ignored, and an unreadable or
    // impossible date is not recent.
    void recentEpisode_data() {
        QTest::addColumn<QString>("date");  // "~" for none
        QTest::addColumn<bool>("recent");
        // now: 2024-05-20 12:00 local (UTC in the tests)
        QTest::newRow("14 days 23 hours ago") << u"2024-05-05 13:00:00"_qs << true;
        QTest::newRow("exactly 15 days ago") << u"2024-05-05T12:00:00"_qs << false;
        QTest::newRow("date only, 10 days ago") << u"2024-05-10"_qs << true;
        QTest::newRow("today") << u" 2024-05-20 "_qs << true;
        QTest::newRow("tomorrow") << u"2024-05-21"_qs << false;
        // 23:00 at +02:00 is 21:00 UTC on the 19th, 15 hours before now, so the offset is
        // honoured.
        QTest::newRow("with a zone") << u"2024-05-19T23:00:00+02:00"_qs << true;
        QTest::newRow("unreadable") << u"soon"_qs << false;
        QTest::newRow("impossible date") << u"2024-02-31"_qs << false;
        QTest::newRow("none") << u"~"_qs << false;
    }
    void recentEpisode() {
        QFETCH(QString, date);
        QFETCH(bool, recent);
        // now is built in local time; the rows assume local time is UTC.
        const qint64 now = QDateTime(QDate(2024, 5, 20), QTime(12, 0)).toMSecsSinceEpoch();
        QCOMPARE(isRecentEpisode(date == u"~" ? std::nullopt : std::optional(date), now), recent);
    }

    // Each row gives per-episode watched flags, flags for episodes with a saved position, and the
    // index of the episode to play next.
    void nextUp_data() {
        QTest::addColumn<QList<bool>>("watched");
        QTest::addColumn<QList<bool>>("position");
        QTest::addColumn<int>("index");  // -1: none
        const QList<bool> none(10, false);
        QList<bool> first3 = none;
        first3[0] = first3[1] = first3[2] = true;
        QList<bool> pos4 = none;
        pos4[3] = true;
        QList<bool> last = none;
        last[9] = true;
        QTest::newRow("nothing watched") << none << none << 0;
        // Episodes 1 to 3 are watched, so index 3, the fourth, is next.
        QTest::newRow("1 to 3 watched") << first3 << none << 3;
        // A saved position on the fourth episode keeps it next.
        QTest::newRow("4 started") << first3 << pos4 << 3;
        // Watched wins over a position: episode 4 is done, so index 4 follows.
        QTest::newRow("4 watched with a position") << QList<bool>{true, true, true, true, false} << QList<bool>{false, false, false, true, false} << 4;
        QTest::newRow("all watched") << QList<bool>(10, true) << none << -1;
        // Only the last is watched: nothing comes after it, so there is no next episode rather
        // than a return to the first.
        QTest::newRow("only the last watched") << last << none << -1;
        QTest::newRow("no episodes") << QList<bool>() << QList<bool>() << -1;
    }
    void nextUp() {
        QFETCH(QList<bool>, watched);
        QFETCH(QList<bool>, position);
        QFETCH(int, index);
        QCOMPARE(nextUpIndex(watched, position).value_or(-1), index);
    }

    // The library holds two "Little Women" films, from 2019 (a) and 2021 (b), a series of that
    // name, and films with and without a year.
    void matchDiscoveryTitles_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("year");  // 0: unknown
        QTest::addColumn<bool>("series");
        QTest::addColumn<QString>("id");  // "" for none
        // b is listed after a, yet its year matches exactly.
        QTest::newRow("exact year wins even second") << u"Little Women"_qs << 2021 << false << u"b"_qs;
        // 2020 is one year from both a and b; a is earlier in the list and is returned.
        QTest::newRow("one year apart: the first such") << u"Little Women"_qs << 2020 << false << u"a"_qs;
        QTest::newRow("unknown year: the first") << u"Little Women"_qs << 0 << false << u"a"_qs;
        // Lonely (2015) is six years from 2021 and is not matched.
        QTest::newRow("never six years apart") << u"Lonely"_qs << 2021 << false << QString();
        // A library name with no year matches a title of any year.
        QTest::newRow("no year in the name") << u"Night Shift"_qs << 2015 << false << u"n"_qs;
        QTest::newRow("series map for series") << u"Little Women"_qs << 2021 << true << u"s"_qs;
        // Case, repeated spaces and punctuation are ignored on the discovery side; on the library
        // side b's "EN:" prefix and "[4K]" are set aside.
        QTest::newRow("outside title is normalised") << u"LITTLE   women!"_qs << 2021 << false << u"b"_qs;
        QTest::newRow("unknown title") << u"Nope"_qs << 2021 << false << QString();
    }
    void matchDiscoveryTitles() {
        QFETCH(QString, title);
        QFETCH(int, year);
        QFETCH(bool, series);
        QFETCH(QString, id);
        const ItemList films({film(u"a"_qs, u"Little Women (2019)"_qs), film(u"b"_qs, u"EN: Little Women 2021 [4K]"_qs),
                              film(u"l"_qs, u"Lonely (2015)"_qs), film(u"n"_qs, u"Night Shift"_qs), film(u"e"_qs, u"[HD]"_qs)});
        const ItemList shows({make(MediaKind::series, u"s"_qs, u"Little Women"_qs)});
        const LibraryMatcher matcher(films, shows);
        // A year of 0 becomes nullopt; the series flag chooses between the films and the shows.
        const DiscoverTitle t{title, year ? std::optional(year) : std::nullopt, std::nullopt, std::nullopt, QString(), series};
        const MediaItemPtr found = matcher.find(t);
        QCOMPARE(found ? found->id : QString(), id);
    }
};

QTEST_GUILESS_MAIN(TestDetail)
#include "tst_detail.moc"
