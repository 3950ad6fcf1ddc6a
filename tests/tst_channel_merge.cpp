// Picture-quality rank of channel names, duplicate grouping and the merge of copies.
#include "library/channel_merge.h"
#include "support/items.h"

#include <QtTest>

using namespace kv;
using kv::test::ids;

namespace {

MediaItemPtr channel(const QString &id, const QString &name, std::optional<QString> poster = std::nullopt,
                     std::optional<QString> epg = std::nullopt) {
    MediaItem m;
    m.id = id;
    m.name = name;
    m.kind = MediaKind::live;
    m.poster = std::move(poster);
    m.epg = std::move(epg);
    return makeItem(std::move(m));
}

} // namespace

class TestChannelMerge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quality_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rank");
        QTest::newRow("uhd") << u"Sky UHD"_qs << 4;
        QTest::newRow("4k") << u"Nature 4K"_qs << 4;
        QTest::newRow("2160p in brackets") << u"Film [2160p]"_qs << 4;
        QTest::newRow("fhd") << u"BBC One FHD"_qs << 3;
        QTest::newRow("1080i") << u"ARD 1080i"_qs << 3;
        QTest::newRow("hd") << u"BBC One HD"_qs << 2;
        QTest::newRow("720p") << u"ZDF 720p"_qs << 2;
        QTest::newRow("sd") << u"RTL SD"_qs << 0;
        QTest::newRow("480p") << u"Old 480p"_qs << 0;
        QTest::newRow("none") << u"BBC ONE"_qs << 1;
        QTest::newRow("higher pattern wins whatever the order") << u"Sport HD 4K"_qs << 4;
        QTest::newRow("fhd before sd") << u"Sport SD 1080p"_qs << 3;
        QTest::newRow("inside a word does not count") << u"HDTV Shadow"_qs << 1;
        QTest::newRow("after normalising") << u"Ciné+HD"_qs << 2;
        QTest::newRow("non-ASCII letter is a boundary") << u"HDß"_qs << 2;
    }
    void quality() {
        QFETCH(QString, name);
        QFETCH(int, rank);
        QCOMPARE(channelQuality(name), rank);
    }

    void groupKey_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("hd") << u"BBC One HD"_qs << u"bbc one"_qs;
        QTest::newRow("case and punctuation") << u"CANAL +"_qs << u"canal"_qs;
        QTest::newRow("plus sign") << u"Canal+"_qs << u"canal"_qs;
        QTest::newRow("roles") << u"TF1 backup alt raw"_qs << u"tf1"_qs;
        QTest::newRow("h 265 with a dot") << u"TF1 H.265"_qs << u"tf1"_qs;
        QTest::newRow("h264 joined") << u"TF1 h264"_qs << u"tf1"_qs;
        QTest::newRow("50 fps") << u"Eurosport 50 FPS"_qs << u"eurosport"_qs;
        QTest::newRow("60fps") << u"Eurosport 60fps"_qs << u"eurosport"_qs;
        QTest::newRow("hevc in the middle") << u"Arte HEVC Deutsch"_qs << u"arte deutsch"_qs;
        QTest::newRow("h alone stays") << u"Channel H 2"_qs << u"channel h 2"_qs;
        QTest::newRow("only quality words") << u"HD"_qs << u"hd"_qs;
        QTest::newRow("only quality words, normalised") << u"[HD]"_qs << u"hd"_qs;
        QTest::newRow("accents") << u"Télé HD"_qs << u"tele"_qs;
        QTest::newRow("no-break space folds") << u"a\u00a0b"_qs << u"a b"_qs;
    }
    void groupKey() {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QCOMPARE(channelGroupKey(name), key);
    }

    void picksBestCopy() {
        const ItemList list({channel(u"1"_qs, u"BBC One HD"_qs), channel(u"2"_qs, u"CNN"_qs),
                             channel(u"3"_qs, u"BBC ONE"_qs), channel(u"4"_qs, u"BBC One FHD"_qs)});
        const MergedChannels m = mergeDuplicateChannels(list, {});
        // The group stands where its first copy stood; FHD is chosen.
        QCOMPARE(ids(m.channels), (QStringList{u"4"_qs, u"2"_qs}));
        QCOMPARE(m.alternates.size(), 1);
        QCOMPARE(ids(m.alternates.value(u"live:4"_qs)), (QStringList{u"1"_qs, u"3"_qs}));
        QVERIFY(m.channels[0] == list[3]); // unchanged: the very same item
    }

    void rankingOrder_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("dead");
        QTest::addColumn<QStringList>("order"); // kept channel, then its alternates
        QTest::newRow("plain beats SD")
            << QStringList{u"RTL SD"_qs, u"RTL"_qs} << QStringList{} << QStringList{u"1"_qs, u"0"_qs};
        QTest::newRow("working SD beats dead FHD")
            << QStringList{u"RTL FHD"_qs, u"RTL SD"_qs} << QStringList{u"live:0"_qs}
            << QStringList{u"1"_qs, u"0"_qs};
        QTest::newRow("all dead: quality again")
            << QStringList{u"RTL SD"_qs, u"RTL FHD"_qs} << QStringList{u"live:0"_qs, u"live:1"_qs}
            << QStringList{u"1"_qs, u"0"_qs};
        QTest::newRow("equal copies keep list order")
            << QStringList{u"RTL backup"_qs, u"RTL"_qs, u"RTL alt"_qs} << QStringList{}
            << QStringList{u"0"_qs, u"1"_qs, u"2"_qs};
    }
    void rankingOrder() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, dead);
        QFETCH(QStringList, order);
        ItemList::Vector v;
        for (int i = 0; i < names.size(); ++i)
            v.push_back(channel(QString::number(i), names[i]));
        const MergedChannels m = mergeDuplicateChannels(ItemList(v), QSet<QString>(dead.begin(), dead.end()));
        QCOMPARE(m.channels.size(), 1);
        QCOMPARE(m.channels[0]->id, order.first());
        QCOMPARE(ids(m.alternates.value(u"live:"_qs + order.first())), order.mid(1));
    }

    void borrowsPosterAndGuideId() {
        const ItemList list({channel(u"1"_qs, u"Arte FHD"_qs),
                             channel(u"2"_qs, u"Arte"_qs, u""_qs, u"arte.fr"_qs),
                             channel(u"3"_qs, u"Arte HD"_qs, u"logo.png"_qs, u"arte.de"_qs)});
        const MergedChannels m = mergeDuplicateChannels(list, {});
        QCOMPARE(m.channels.size(), 1);
        const MediaItem &kept = *m.channels[0];
        QCOMPARE(kept.id, u"1"_qs);
        QCOMPARE(kept.key(), u"live:1"_qs);
        QCOMPARE(kept.name, u"Arte FHD"_qs);
        // Taken in ranking order: the HD copy (rank 2) before the plain one (rank 1); an empty
        // poster text counts as present.
        QCOMPARE(kept.poster, std::optional<QString>(u"logo.png"_qs));
        QCOMPARE(kept.epg, std::optional<QString>(u"arte.de"_qs));
        QVERIFY(list[0]->poster == std::nullopt); // the input is not touched
        QCOMPARE(ids(m.alternates.value(u"live:1"_qs)), (QStringList{u"3"_qs, u"2"_qs}));
    }

    void emptyPosterCountsAsPresent() {
        const ItemList list(
            {channel(u"1"_qs, u"Arte FHD"_qs, u""_qs), channel(u"2"_qs, u"Arte"_qs, u"x.png"_qs)});
        const MergedChannels m = mergeDuplicateChannels(list, {});
        QCOMPARE(m.channels[0]->poster, std::optional<QString>(u""_qs));
        QVERIFY(m.channels[0] == list[0]);
    }

    void qualityWordsAloneGroupOnlyTogether() {
        const ItemList list({channel(u"1"_qs, u"HD"_qs), channel(u"2"_qs, u"[hd]"_qs),
                             channel(u"3"_qs, u"SD"_qs), channel(u"4"_qs, u"HD Plus"_qs)});
        const MergedChannels m = mergeDuplicateChannels(list, {});
        QCOMPARE(ids(m.channels), (QStringList{u"1"_qs, u"3"_qs, u"4"_qs}));
    }

    void nothingToMergeGivesSameList() {
        const ItemList list({channel(u"1"_qs, u"A"_qs), channel(u"2"_qs, u"B"_qs)});
        const MergedChannels m = mergeDuplicateChannels(list, {});
        QVERIFY(m.channels.sameAs(list));
        QVERIFY(m.alternates.isEmpty());
        QVERIFY(mergeDuplicateChannels(ItemList(), {}).channels.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestChannelMerge)
#include "tst_channel_merge.moc"
