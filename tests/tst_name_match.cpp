// The filters' name index: the same matches as the filters' own word test (names and category
// names, accents, several words), matches among earlier ones in their order, when a text narrows
// another, and the lists made from positions.
#include "library/channel_filter.h"
#include "library/name_match.h"
#include "library/vod_filter.h"
#include "support/items.h"

#include <QtTest>

using namespace kv;
using kv::test::ids;

namespace {

// Category ids mapped to names; "e" maps to an empty name, and "missing" (item 7) is absent, so
// value() gives an empty name for it too.
const QHash<QString, QString> categoryNames = {{u"n"_qs, u"News"_qs},
                                               {u"s"_qs, u"Sport | HD"_qs},
                                               {u"f"_qs, u"Française"_qs},
                                               {u"e"_qs, QString()}};
// Turns an item's category id into the category name that the index and the filters match against.
CategoryNameOf lookup() {
    return [](const MediaItem &i) { return categoryNames.value(i.cat); };
}
// An item test that answers false for every item.
const ItemTest never = [](const MediaItem &) { return false; };

ItemList sample() {
    using kv::test::item;
    // Items 4 and 5 bring an accented category, item 6 letters outside Latin, item 7 an unknown
    // category.
    return ItemList({item(u"1"_qs, u"CNN HD"_qs, MediaKind::live, u"n"_qs),
                     item(u"2"_qs, u"BBC News 24"_qs, MediaKind::live, u"n"_qs),
                     item(u"3"_qs, u"Sky Sports F1"_qs, MediaKind::live, u"s"_qs),
                     item(u"4"_qs, u"Canal+ Sport"_qs, MediaKind::live, u"f"_qs),
                     item(u"5"_qs, u"TF1 Séries Films"_qs, MediaKind::live, u"f"_qs),
                     item(u"6"_qs, u"Ünïcode Ωmega"_qs, MediaKind::live, u"e"_qs),
                     item(u"7"_qs, u"No category"_qs, MediaKind::live, u"missing"_qs),
                     item(u"8"_qs, u"ESPN 2"_qs, MediaKind::live, u"s"_qs)});
}

} // namespace

class TstNameMatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The index answers exactly what the filters' word test answers.
    void sameAsTheFilters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // s appears in a name or category name of every item except 6 and 7, whose category names
        // are empty.
        QTest::newRow("one letter") << u"s"_qs << QStringList{"1", "2", "3", "4", "5", "8"};
        QTest::newRow("in the category only") << u"news"_qs << QStringList{"1", "2"};
        // Every word must match: item 1 has hd but no sport, item 4 has sport but no hd; items 3
        // and 8 have both through Sport | HD.
        QTest::newRow("name and category words") << u"hd sport"_qs << QStringList{"3", "8"};
        // SERIES matches Séries and francaise matches Française, both only in item 5.
        QTest::newRow("accents folded") << u"SERIES francaise"_qs << QStringList{"5"};
        QTest::newRow("inside a word") << u"anal"_qs << QStringList{"4"};
        QTest::newRow("digits") << u"f1"_qs << QStringList{"3", "5"};
        QTest::newRow("other letters kept") << u"ωmega"_qs << QStringList{"6"};
        QTest::newRow("repeated word") << u"cnn cnn"_qs << QStringList{"1"};
        // newsbbc lies in no single word of any name or category name, so nothing matches.
        QTest::newRow("a word across two words does not match") << u"newsbbc"_qs << QStringList{};
        QTest::newRow("unknown category") << u"category"_qs << QStringList{"7"};
        QTest::newRow("nothing") << u"zzz"_qs << QStringList{};
    }
    void sameAsTheFilters() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const ItemList list = sample();
        const NameMatchIndex index(list, lookup());
        QVERIFY(index.covers(list));
        // Positions index into list; itemsAt turns them back into items for the id comparison.
        const NameMatchIndex::Positions matches = index.matching(filterWords(text));
        QCOMPARE(ids(itemsAt(list, matches)), expected);

        const ChannelFilter channels{.text = text};
        QCOMPARE(ids(applyChannelFilter(list, channels, lookup(), never, never)), expected);
        // Handing over the index's positions must give the same result as letting the filter test
        // every item; the same holds for the film filter below.
        QCOMPARE(channelFilterPositions(list, channels, lookup(), never, never, &matches),
                 channelFilterPositions(list, channels, lookup(), never, never));
        const VodFilter films{.text = text, .sort = VodSort::name};
        QCOMPARE(vodFilterPositions(list, films, lookup(), never, never, &matches),
                 vodFilterPositions(list, films, lookup(), never, never));
    }

    // More than 64 words: the words past the 64th are still tested against the category.
    void manyWords() {
        QStringList nameWords;
        for (int i = 0; i < 70; ++i)
            nameWords.append(u"w"_qs + QString::number(i));
        const ItemList list({kv::test::item(u"1"_qs, nameWords.join(u' '), MediaKind::live, u"n"_qs),
                             kv::test::item(u"2"_qs, u"w1 news"_qs, MediaKind::live, u"s"_qs)});
        const NameMatchIndex index(list, lookup());
        for (const QString &last : {u"news"_qs, u"w69"_qs, u"sport"_qs}) {
            const QString text = nameWords.join(u' ') + u' ' + last;
            const ChannelFilter filter{.text = text};
            QCOMPARE(ids(itemsAt(list, index.matching(filterWords(text)))),
                     ids(applyChannelFilter(list, filter, lookup(), never, never)));
        }
        // Only item 0 holds all 70 name words and the category News, so only position 0 matches.
        QCOMPARE(index.matching(filterWords(nameWords.join(u' ') + u" news")), (NameMatchIndex::Positions{0}));
        // Item 0's category is News and item 1 lacks most of the words, so adding sport leaves
        // nothing.
        QVERIFY(index.matching(filterWords(nameWords.join(u' ') + u" sport")).empty());
    }

    void amongKeepsTheGivenOrder() {
        const ItemList list = sample();
        const NameMatchIndex index(list, lookup());
        const NameMatchIndex::Positions earlier{7, 3, 2, 1, 0};
        // Of 7, 3, 2, 1, 0 only ESPN 2, Canal+ Sport and Sky Sports F1 match sport, and the result
        // keeps the given order 7, 3, 2 rather than sorting.
        QCOMPARE(index.matchingAmong(filterWords(u"sport"_qs), earlier), (NameMatchIndex::Positions{7, 3, 2}));
        // No words keep every earlier position, and matching with no words gives every position of
        // the list.
        QCOMPARE(index.matchingAmong({}, earlier), earlier);
        QCOMPARE(index.matching({}).size(), size_t(list.size()));
    }

    // In every row, narrowing holds exactly when each word of the wider text lies inside some word
    // of the narrower one: hd lies inside uhd, but skyhd lies inside neither sky nor hd.
    void narrowing_data() {
        QTest::addColumn<QString>("wider");
        QTest::addColumn<QString>("narrower");
        QTest::addColumn<bool>("narrows");
        QTest::newRow("typing on") << u"spo"_qs << u"spor"_qs << true;
        QTest::newRow("a word added") << u"sport"_qs << u"sport hd"_qs << true;
        QTest::newRow("a word put before") << u"hd"_qs << u"sky hd"_qs << true;
        QTest::newRow("the start of the text") << u"hd"_qs << u"uhd"_qs << true;
        QTest::newRow("from nothing") << u""_qs << u"a"_qs << true;
        QTest::newRow("backspace") << u"sport"_qs << u"spor"_qs << false;
        QTest::newRow("a word taken away") << u"sky hd"_qs << u"sky"_qs << false;
        QTest::newRow("another word") << u"sky"_qs << u"bbc"_qs << false;
        QTest::newRow("a space splits a word") << u"skyhd"_qs << u"sky hd"_qs << false;
        QTest::newRow("to nothing") << u"a"_qs << u""_qs << false;
    }
    void narrowing() {
        QFETCH(QString, wider);
        QFETCH(QString, narrower);
        QFETCH(bool, narrows);
        QCOMPARE(wordsNarrow(filterWords(wider), filterWords(narrower)), narrows);
    }

    void itemsAtPositions() {
        const ItemList list = sample();
        // All positions in order give a list sameAs the original.
        QVERIFY(itemsAt(list, {0, 1, 2, 3, 4, 5, 6, 7}).sameAs(list));
        QCOMPARE(ids(itemsAt(list, {7, 0})), (QStringList{"8", "1"}));
        QVERIFY(itemsAt(list, {}).isEmpty());
        // A long list is copied in parts.
        ItemList::Vector many;
        for (int i = 0; i < 40000; ++i)
            many.push_back(kv::test::item(QString::number(i), u"x"_qs));
        const ItemList big(std::move(many));
        std::vector<std::uint32_t> backwards;
        // The test i-- > 1 starts at 40000 and decrements before use, giving 39999 down to 1:
        // 39999 positions, with position 0 left out.
        for (std::uint32_t i = 40000; i-- > 1;)
            backwards.push_back(i);
        const ItemList out = itemsAt(big, backwards);
        QCOMPARE(out.size(), 39999);
        for (qsizetype i = 0; i < out.size(); ++i)
            QVERIFY(out.at(i) == big.at(39999 - i));
    }
};

QTEST_GUILESS_MAIN(TstNameMatch)
#include "tst_name_match.moc"
