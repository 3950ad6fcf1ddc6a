// The live channel filter, the country counts and typed channel numbers.
#include "library/channel_filter.h"
#include "library/country.h"
#include "support/items.h"

#include <QtTest>

using namespace kv;
using kv::test::names;

// Registering ChannelFilter lets it be used as a data column.
Q_DECLARE_METATYPE(kv::ChannelFilter)

namespace {

// Every channel here is live.
MediaItemPtr channel(const QString &id, const QString &name, const QString &cat = {}) {
    return test::item(id, name, MediaKind::live, cat);
}

// Category names like "UK | Sports" and "EN | News" carry the prefixes the filter reads countries
// and languages from; a bare "UK" does not.
const QHash<QString, QString> categoryNames = {{u"sp"_qs, u"Sports"_qs},
                                               {u"uk"_qs, u"UK"_qs},
                                               {u"uks"_qs, u"UK | Sports"_qs},
                                               {u"gen"_qs, u"General"_qs},
                                               {u"en"_qs, u"EN | News"_qs}};

// An unknown category id gives empty text, which is what channels without a category get.
CategoryNameOf lookup() {
    return [](const MediaItem &i) { return categoryNames.value(i.cat); };
}
// Used for both the guide test and the favourite test when those filters are off.
const ItemTest never = [](const MediaItem &) { return false; };

// Seven channels whose names and categories mix quality marks, country prefixes and plain names.
ItemList sample() {
    return ItemList(
        {channel(u"1"_qs, u"Eurosport HD"_qs, u"sp"_qs), channel(u"2"_qs, u"BBC News"_qs, u"uk"_qs),
         channel(u"3"_qs, u"Sky Sports 1080p"_qs, u"uks"_qs), channel(u"4"_qs, u"FR: TF1"_qs, u"gen"_qs),
         channel(u"5"_qs, u"Nat Geo 4K"_qs, u"gen"_qs), channel(u"6"_qs, u"Arte SD"_qs, u"gen"_qs),
         channel(u"7"_qs, u"CNN"_qs, u"en"_qs)});
}

} // namespace

class TestChannelFilter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // count() adds one for each set criterion. Text, quality, countries and guideOnly give 4 here,
    // while text that is only whitespace counts for nothing.
    void countAndEquality() {
        const ChannelFilter def;
        QCOMPARE(def.count(), 0);
        QVERIFY(!def.active());
        const ChannelFilter f = def.copyWith({.text = u"  x "_qs,
                                              .quality = QualityFilter::hd,
                                              .countries = QSet<QString>{u"GB"_qs},
                                              .guideOnly = true});
        QCOMPARE(f.count(), 4);
        // The text is stored as given, with its spaces; trimming happens only when counting and
        // matching.
        QCOMPARE(f.text, u"  x "_qs);
        QVERIFY(!f.favoritesOnly);
        // A non-default sort makes the filter active even though no criterion narrows the list.
        QVERIFY(def.copyWith({.sort = ChannelSort::name}).active());
        QCOMPARE(def.copyWith({.text = u"   "_qs}).count(), 0);

        // Sets compare as sets, and equal filters hash alike.
        const ChannelFilter a = def.copyWith({.languages = QSet<QString>{u"en"_qs, u"fr"_qs}});
        const ChannelFilter b = def.copyWith({.languages = QSet<QString>{u"fr"_qs, u"en"_qs}});
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(a != def);
    }

    void inactiveGivesSameList() {
        const ItemList list = sample();
        // An inactive filter, including one with whitespace-only text, returns the same list
        // object.
        QVERIFY(applyChannelFilter(list, ChannelFilter{}, lookup(), never, never).sameAs(list));
        QVERIFY(
            applyChannelFilter(list, ChannelFilter{.text = u" "_qs}, lookup(), never, never).sameAs(list));
    }

    void filter_data() {
        QTest::addColumn<ChannelFilter>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sort by name only")
            << ChannelFilter{.sort = ChannelSort::name}
            << QStringList{u"Arte SD"_qs,         u"BBC News"_qs, u"CNN"_qs,
                           u"Eurosport HD"_qs,    u"FR: TF1"_qs,  u"Nat Geo 4K"_qs,
                           u"Sky Sports 1080p"_qs};
        // Every word must be found in the name or the category name. Here "sports" matches
        // Eurosport's category "Sports" and "hd" its name, while Sky Sports lacks "hd".
        QTest::newRow("words in name and category")
            << ChannelFilter{.text = u"sports hd"_qs} << QStringList{u"Eurosport HD"_qs};
        // "news" is in BBC News's name and "uk" in its category. CNN and Sky Sports each match
        // only one of the words, so they are left out.
        QTest::newRow("words from either")
            << ChannelFilter{.text = u"news uk"_qs} << QStringList{u"BBC News"_qs};
        // Text with no letters or digits filters nothing, and the order is kept.
        QTest::newRow("punctuation keeps all")
            << ChannelFilter{.text = u"!!"_qs}
            << QStringList{u"Eurosport HD"_qs, u"BBC News"_qs,   u"Sky Sports 1080p"_qs,
                           u"FR: TF1"_qs,      u"Nat Geo 4K"_qs, u"Arte SD"_qs,
                           u"CNN"_qs};
        // Quality tiers include everything above them: hd keeps HD, 1080p and 4K, fhd drops plain
        // HD, and uhd keeps only 4K.
        QTest::newRow("quality fhd") << ChannelFilter{.quality = QualityFilter::fhd}
                                     << QStringList{u"Sky Sports 1080p"_qs, u"Nat Geo 4K"_qs};
        QTest::newRow("quality hd") << ChannelFilter{.quality = QualityFilter::hd}
                                    << QStringList{u"Eurosport HD"_qs, u"Sky Sports 1080p"_qs,
                                                   u"Nat Geo 4K"_qs};
        QTest::newRow("quality uhd") << ChannelFilter{.quality = QualityFilter::uhd}
                                     << QStringList{u"Nat Geo 4K"_qs};
        // GB comes from the category "UK | Sports" and FR from the name prefix "FR:".
        QTest::newRow("countries from category, else name")
            << ChannelFilter{.countries = {u"GB"_qs, u"FR"_qs}}
            << QStringList{u"Sky Sports 1080p"_qs, u"FR: TF1"_qs};
        // A bare "UK" is no country form, so BBC News has neither country nor language.
        QTest::newRow("languages") << ChannelFilter{.languages = {u"en"_qs}}
                                   << QStringList{u"Sky Sports 1080p"_qs, u"CNN"_qs};
        // Text "e" drops only Sky Sports 1080p. Among the rest, 4K ranks above HD, channels with
        // no quality mark come next in their list order, and SD comes last.
        QTest::newRow("sort by quality, ties kept")
            << ChannelFilter{.text = u"e"_qs, .sort = ChannelSort::quality}
            << QStringList{u"Nat Geo 4K"_qs, u"Eurosport HD"_qs, u"BBC News"_qs,
                           u"FR: TF1"_qs,    u"CNN"_qs,          u"Arte SD"_qs};
    }
    void filter() {
        QFETCH(ChannelFilter, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(names(applyChannelFilter(sample(), filter, lookup(), never, never)), expected);
    }

    // The guide test is the fourth argument and the favourite test the fifth; both filters
    // together keep only channels that pass each.
    void favouritesAndGuide() {
        int favouriteCalls = 0;
        const ItemTest favourite = [&](const MediaItem &i) {
            ++favouriteCalls;
            return i.id == u"2" || i.id == u"3";
        };
        const ItemTest guide = [](const MediaItem &i) { return i.id == u"3" || i.id == u"4"; };
        QCOMPARE(names(applyChannelFilter(sample(), ChannelFilter{.favoritesOnly = true}, lookup(), guide,
                                          favourite)),
                 (QStringList{u"BBC News"_qs, u"Sky Sports 1080p"_qs}));
        QCOMPARE(names(applyChannelFilter(sample(), ChannelFilter{.favoritesOnly = true, .guideOnly = true},
                                          lookup(), guide, favourite)),
                 (QStringList{u"Sky Sports 1080p"_qs}));
        // The favourite test runs once per channel in each call, 7 × 2 = 14, even when the guide
        // filter is also on.
        QCOMPARE(favouriteCalls, 14);
    }

    void countriesIn() {
        // Each result pairs a country with how many channels it was found in.
        const auto result = kv::countriesIn(sample(), lookup());
        QCOMPARE(result.size(), 2);
        QCOMPARE(result[0].first->code, u"GB"_qs);
        QCOMPARE(result[0].second, 1);
        QCOMPARE(result[1].first->code, u"FR"_qs);
        QCOMPARE(result[1].second, 1);
    }

    // Countries by count, highest first, whatever order they first appear in; equal counts keep
    // the order of first appearance.
    void countriesInByCount() {
        // DE is found twice from the names "Germany HD" and "DE: ZDF", which have no category, and
        // GB three times from "UK | Sports". "Rai 1" yields no country.
        const ItemList channels(
            {channel(u"1"_qs, u"FR: TF1"_qs, u"gen"_qs), channel(u"2"_qs, u"Rai 1"_qs, u"gen"_qs),
             channel(u"3"_qs, u"Germany HD"_qs), channel(u"4"_qs, u"BBC One"_qs, u"uks"_qs),
             channel(u"5"_qs, u"IT: Rai 2"_qs, u"gen"_qs), channel(u"6"_qs, u"ITV"_qs, u"uks"_qs),
             channel(u"7"_qs, u"DE: ZDF"_qs), channel(u"8"_qs, u"Sky Sports"_qs, u"uks"_qs)});
        QStringList got;
        for (const auto &[country, count] : kv::countriesIn(channels, lookup()))
            got << country->code + u' ' + QString::number(count);
        // GB and DE lead by count, and the tied FR and IT keep their first-appearance order.
        QCOMPARE(got, (QStringList{u"GB 3"_qs, u"DE 2"_qs, u"FR 1"_qs, u"IT 1"_qs}));
    }

    // Typed digits are a 1-based channel number turned into a 0-based index. Zero, out-of-range
    // numbers, non-digits, empty text, numbers too large to hold and an empty list all give none;
    // "07" gives index 6.
    void digits_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected"); // -1 for none
        QTest::newRow("first") << u"1"_qs << 10 << 0;
        QTest::newRow("last") << u"10"_qs << 10 << 9;
        QTest::newRow("too high") << u"12"_qs << 10 << -1;
        QTest::newRow("zero") << u"0"_qs << 10 << -1;
        QTest::newRow("leading zero") << u"07"_qs << 10 << 6;
        QTest::newRow("not a number") << u"1a"_qs << 10 << -1;
        QTest::newRow("empty") << QString() << 10 << -1;
        QTest::newRow("huge") << u"99999999999999999999999"_qs << 10 << -1;
        QTest::newRow("no channels") << u"1"_qs << 0 << -1;
    }
    void digits() {
        QFETCH(QString, digits);
        QFETCH(int, count);
        QFETCH(int, expected);
        QCOMPARE(channelIndexForDigits(digits, count).value_or(-1), expected);
    }
};

QTEST_GUILESS_MAIN(TestChannelFilter)
#include "tst_channel_filter.moc"
