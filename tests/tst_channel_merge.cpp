// Picture-quality rank of channel names, duplicate grouping and the merge of copies.
#include "library/channel_merge.h"
#include "support/items.h"

#include <QtTest>

using namespace kv;
using kv::test::ids;

namespace {

// A name part of letters alone for a number (digits could read as a quality word, like "720").
QString letters(int n) {
    QString out;
    do {
        out.prepend(QChar(u'a' + n % 26));
        n /= 26;
    } while (n > 0);
    return out;
}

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

    // Copies 1, 3 and 4 share the key "bbc one" and form one group, while CNN stays alone. Copy 4
    // is kept because FHD ranks 3, above HD (2) and the plain name (1). The group takes index 0
    // because copy 1, its first copy, stood there. The alternates are keyed by "live:" plus the
    // kept id and listed in rank order, so HD copy 1 comes before plain copy 3.
    void picksBestCopy() {
        const ItemList list({channel(u"1"_qs, u"BBC One HD"_qs), channel(u"2"_qs, u"CNN"_qs),
                             channel(u"3"_qs, u"BBC ONE"_qs), channel(u"4"_qs, u"BBC One FHD"_qs)});
        const MergedChannels m = mergeDuplicateChannels(list, {});
        // The group stands where its first copy stood; FHD is chosen.
        QCOMPARE(ids(m.channels), (QStringList{u"4"_qs, u"2"_qs}));
        QCOMPARE(m.alternates.size(), 1);
        QCOMPARE(ids(m.alternates.value(u"live:4"_qs)), (QStringList{u"1"_qs, u"3"_qs}));
        // None of the copies has a poster or a guide id, so nothing is borrowed and the same
        // pointer comes back instead of a new item.
        QVERIFY(m.channels[0] == list[3]); // unchanged: the very same item
    }

    // Entries in the dead set are item keys ("live:" plus the id), not bare ids. The ranking puts
    // working copies before dead ones, then orders by quality, then keeps list order on ties.
    // "backup" and "alt" are dropped from the group key, so all three copies in the last row group
    // together at rank 1.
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
        // Ids are the index numbers "0", "1", ..., so the expected order lists positions in the
        // names column.
        ItemList::Vector v;
        for (int i = 0; i < names.size(); ++i)
            v.push_back(channel(QString::number(i), names[i]));
        const MergedChannels m = mergeDuplicateChannels(ItemList(v), QSet<QString>(dead.begin(), dead.end()));
        QCOMPARE(m.channels.size(), 1);
        QCOMPARE(m.channels[0]->id, order.first());
        // order.mid(1) holds the alternates in rank order, for example "0" after kept "1" in the
        // first two rows.
        QCOMPARE(ids(m.alternates.value(u"live:"_qs + order.first())), order.mid(1));
    }

    // Copy 1 (FHD) wins and keeps its own id, key and name, but it has neither a poster nor a
    // guide id, so both are borrowed from the lower copies. The result is a new item, which is why
    // the original list entry still has no poster.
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
        // The alternates follow rank order: HD copy 3 (rank 2) before plain copy 2 (rank 1),
        // whatever their places in the list.
        QCOMPARE(ids(m.alternates.value(u"live:1"_qs)), (QStringList{u"3"_qs, u"2"_qs}));
    }

    // The kept copy's empty poster counts as present, so the other copy's "x.png" is not borrowed.
    // Neither copy has a guide id, so the very same item is returned.
    void emptyPosterCountsAsPresent() {
        const ItemList list(
            {channel(u"1"_qs, u"Arte FHD"_qs, u""_qs), channel(u"2"_qs, u"Arte"_qs, u"x.png"_qs)});
        const MergedChannels m = mergeDuplicateChannels(list, {});
        QCOMPARE(m.channels[0]->poster, std::optional<QString>(u""_qs));
        QVERIFY(m.channels[0] == list[0]);
    }

    // "HD" and "[hd]" both reduce to the key "hd" and group, and the first is kept since both rank
    // 2. "SD" keeps its own key, so it stays alone. "HD Plus" loses "hd" because another word
    // remains, so its key is "plus" and it stays separate too.
    void qualityWordsAloneGroupOnlyTogether() {
        const ItemList list({channel(u"1"_qs, u"HD"_qs), channel(u"2"_qs, u"[hd]"_qs),
                             channel(u"3"_qs, u"SD"_qs), channel(u"4"_qs, u"HD Plus"_qs)});
        const MergedChannels m = mergeDuplicateChannels(list, {});
        QCOMPARE(ids(m.channels), (QStringList{u"1"_qs, u"3"_qs, u"4"_qs}));
    }

    // A list long enough to be settled in parts on several threads: groups keep the place of
    // their first copy, each picks its best copy and borrows, and the copies stay in rank order.
    void longListKeepsGroupOrderAcrossParts() {
        // Group names use letters() so no digit run in a name can be read as a quality word.
        const int groups = 30000;
        ItemList::Vector v;
        for (int g = 0; g < groups; ++g) {
            const QString name = u"Channel q"_qs + letters(g);
            v.push_back(channel(u"a"_qs + QString::number(g), name + u" HD"_qs));
            // Every third group number (0, 3, ..., 29997) adds an unrelated solo channel, 10,000
            // in all, placed right after that group's HD copy.
            if (g % 3 == 0) v.push_back(channel(u"solo"_qs + QString::number(g), u"Solo q"_qs + letters(g)));
        }
        // The FHD and plain copies are appended in reverse group order, so the output order can
        // only follow the HD copies that come first.
        for (int g = groups - 1; g >= 0; --g) {
            const QString name = u"Channel q"_qs + letters(g);
            v.push_back(channel(u"b"_qs + QString::number(g), name + u" FHD"_qs));
            v.push_back(channel(u"c"_qs + QString::number(g), name, std::nullopt, u"guide"_qs + QString::number(g)));
        }
        // Only group 7's FHD copy is dead. Its working HD copy a7 (rank 2) then beats plain c7
        // (rank 1), and dead b7 goes last.
        const MergedChannels m = mergeDuplicateChannels(ItemList(v), {u"live:b7"_qs});
        // 30,000 groups plus 10,000 solo channels; only the groups have alternates.
        QCOMPARE(m.channels.size(), qsizetype(groups + groups / 3));
        QCOMPARE(m.alternates.size(), qsizetype(groups));
        // at walks the output list, where each group is followed by its solo channel when there is
        // one.
        qsizetype at = 0;
        for (int g = 0; g < groups; ++g) {
            const QString n = QString::number(g);
            const MediaItem &kept = *m.channels[at++];
            // FHD wins unless it is dead; the guide id comes from the plain copy.
            const QString best = g == 7 ? u"a"_qs + n : u"b"_qs + n;
            QCOMPARE(kept.id, best);
            QCOMPARE(kept.epg, std::optional<QString>(u"guide"_qs + n));
            const QStringList others = g == 7 ? QStringList{u"c7"_qs, u"b7"_qs} : QStringList{u"a"_qs + n, u"c"_qs + n};
            QCOMPARE(ids(m.alternates.value(u"live:"_qs + best)), others);
            // Solo channels keep their input places, right after their group, since a group stands
            // where its first copy stood.
            if (g % 3 == 0) QCOMPARE(m.channels[at++]->id, u"solo"_qs + n);
        }
    }

    // With no duplicates, sameAs shows the input list itself comes back. An empty input gives an
    // empty output.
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
