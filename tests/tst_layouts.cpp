// The layout registry: keys, groups and the fallback for unknown keys.
#include "models/ui_layout.h"

#include <QSet>
#include <QTest>

using namespace kv;

class TstLayouts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each layout's index must equal its position in UiLayout::all, and the keys must come in
    // exactly this order, 21 of them.
    void registryOrder() {
        QStringList keys;
        for (const UiLayout &l : UiLayout::all()) {
            QCOMPARE(l.index(), keys.size());
            keys << l.key();
        }
        QCOMPARE(keys, QStringList({"marquee", "control", "spotlight", "prime", "hub", "daylight", "cable",
                                    "indexList", "glass", "bento", "mosaic", "tonight", "globe", "playground",
                                    "console", "deck", "lounge", "madlib", "matchday", "easy", "wall"}));
        // Labels and blurbs are compared as full English texts, so any change to their wording
        // must be mirrored here.
        QCOMPARE(UiLayout(UiLayout::control).label(), QStringLiteral("Control Room"));
        QCOMPARE(UiLayout(UiLayout::madlib).blurb(),
                 QStringLiteral("Home is one sentence you fill in: \"Tonight I feel like a movie that is funny, under "
                                "2 hours.\" Matching titles appear underneath."));
        QCOMPARE(UiLayout(UiLayout::matchday).blurb(),
                 QStringLiteral("Sport by kick-off. Today's events from the guide in time order, each with the "
                                "channels that carry it."));
    }

    // fromKey needs an exact, case-sensitive key with no trimming; a label, a differently cased or
    // padded key, or an empty string falls back to marquee, the first layout.
    void fromKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("layout");
        QTest::newRow("indexList") << "indexList" << "indexList";
        QTest::newRow("wall") << "wall" << "wall";
        QTest::newRow("label is not a key") << "index" << "marquee";
        QTest::newRow("case matters") << "Deck" << "marquee";
        QTest::newRow("empty") << "" << "marquee";
        QTest::newRow("spaces") << " deck" << "marquee";
    }
    void fromKey() {
        QFETCH(QString, key);
        QFETCH(QString, layout);
        QCOMPARE(UiLayout::fromKey(key).key(), layout);
    }

    // Every layout must report the group that lists it, and none may appear in two groups. With
    // sizes 7 + 6 + 4 + 4 = 21 and 21 distinct indexes seen, the groups cover the whole registry.
    void groups() {
        QStringList names, labels;
        QList<int> sizes;
        QSet<int> seen;
        for (const LayoutGroup &g : LayoutGroup::all()) {
            names << g.name();
            labels << g.label();
            const auto members = g.members();
            sizes << int(members.size());
            for (const UiLayout &l : members) {
                QCOMPARE(l.group(), g);
                // The failure message names the key of the layout listed twice.
                QVERIFY2(!seen.contains(l.index()), qPrintable(l.key()));
                seen.insert(l.index());
            }
        }
        QCOMPARE(names, QStringList({"everyday", "liveTv", "suggest", "simple"}));
        QCOMPARE(labels, QStringList({"Everyday", "Live TV", "Decide for me", "Simple and family"}));
        QCOMPARE(sizes, QList<int>({7, 6, 4, 4}));
        QCOMPARE(seen.size(), 21);
        QStringList liveTv;
        // Members come out in registry order: indexes 3, 6, 10, 12, 16 and 18.
        for (const UiLayout &l : LayoutGroup(LayoutGroup::liveTv).members()) liveTv << l.key();
        QCOMPARE(liveTv, QStringList({"prime", "cable", "mosaic", "globe", "lounge", "matchday"}));
    }
};

QTEST_GUILESS_MAIN(TstLayouts)
#include "tst_layouts.moc"
