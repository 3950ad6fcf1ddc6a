// The root view's rules: the first screen decided from the state's facts alone, and the pictures
// of the idle screensaver.
#include "first_screen.h"
#include "screensaver_images.h"

#include <QtTest>

using namespace kv;

namespace {

// Ids and names follow the index; index i gets poster "pi" when i is a multiple of
// withPosterEvery, e.g. 30 items every 2 gives p0, p2, … p28, which is 15 posters. A value of 0
// gives no posters, and the guard keeps it from being used as a modulus.
ItemList items(MediaKind kind, int count, int withPosterEvery = 1) {
    ItemList::Vector v;
    for (int i = 0; i < count; ++i) {
        MediaItem m;
        m.id = QString::number(i);
        m.name = QStringLiteral("Item %1").arg(i);
        m.kind = kind;
        if (withPosterEvery > 0 && i % withPosterEvery == 0) m.poster = QStringLiteral("p%1").arg(i);
        v.push_back(makeItem(std::move(m)));
    }
    return ItemList(std::move(v));
}

} // namespace

class TestFirstScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows pin the order of the rules: two or more profiles with none picked go to
    // profilePicker even while loading or with no sources; otherwise loading or a failed load
    // leads to setup; and with one profile, picked is never needed.
    void rule_data() {
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<bool>("hasSources");
        QTest::addColumn<bool>("hasCurrent");
        QTest::addColumn<int>("profiles");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<QString>("screen");

        // onboarded, sources, current, profiles, picked, failed, loading
        QTest::newRow("empty store") << false << false << false << 1 << false << false << false
                                     << "onboarding";
        QTest::newRow("empty store, two profiles")
            << false << false << false << 2 << false << false << false << "onboarding";
        QTest::newRow("onboarded, nothing saved")
            << true << false << false << 1 << false << false << false << "setup";
        QTest::newRow("not onboarded, sources")
            << false << true << false << 1 << false << false << false << "setup";
        QTest::newRow("not onboarded, demo active")
            << false << false << true << 1 << false << false << false << "shell";
        QTest::newRow("demo loading") << false << false << true << 1 << false << false << true << "setup";
        QTest::newRow("ready") << true << true << true << 1 << false << false << false << "shell";
        QTest::newRow("loading") << true << true << true << 1 << false << false << true << "setup";
        QTest::newRow("last load failed") << true << true << true << 1 << false << true << false << "setup";
        QTest::newRow("two profiles, none picked")
            << true << true << true << 2 << false << false << false << "profilePicker";
        QTest::newRow("two profiles before the load")
            << true << true << true << 2 << false << false << true << "profilePicker";
        QTest::newRow("two profiles, picked")
            << true << true << true << 2 << true << false << false << "shell";
        QTest::newRow("three profiles, picked, failed")
            << true << true << true << 3 << true << true << false << "setup";
        QTest::newRow("one profile is never picked")
            << true << true << true << 1 << false << false << false << "shell";
        QTest::newRow("two profiles, nothing active")
            << true << false << false << 2 << false << false << false << "profilePicker";
    }
    void rule() {
        QFETCH(bool, onboarded);
        QFETCH(bool, hasSources);
        QFETCH(bool, hasCurrent);
        QFETCH(int, profiles);
        QFETCH(bool, picked);
        QFETCH(bool, failed);
        QFETCH(bool, loading);
        QFETCH(QString, screen);
        // Brace initialisation follows the field order of FirstScreenFacts, which matches the
        // column order above.
        const FirstScreenFacts f{onboarded, hasSources, hasCurrent, profiles, picked, failed, loading};
        QCOMPARE(firstScreenKey(firstScreen(f)), screen);
        // needsOnboarding must agree with firstScreen on every row: true exactly when the screen
        // is "onboarding".
        QCOMPARE(needsOnboarding(f), screen == u"onboarding");
    }

    // With 100 posters and 24 wanted the step is 4, and day 17 starts at 1, so the last pick is 1
    // + 23 × 4 = 93; day 18 starts at 2.
    void screensaverPicksEvenlyByDay() {
        Catalog c;
        c.movies = items(MediaKind::movie, 100);
        // 100 films with posters on the 17th: every 4th from position 1.
        const QStringList films = pickPosters(c.movies, 24, 17);
        QCOMPARE(films.size(), 24);
        QCOMPARE(films.first(), QStringLiteral("p1"));
        QCOMPARE(films.at(1), QStringLiteral("p5"));
        QCOMPARE(films.last(), QStringLiteral("p93"));
        // The next day starts one further on.
        QCOMPARE(pickPosters(c.movies, 24, 18).first(), QStringLiteral("p2"));
    }

    void screensaverJoinsFilmsSeriesAndChannels() {
        Catalog c;
        c.movies = items(MediaKind::movie, 30, 2); // 15 with posters: step 1, all 15
        c.series = items(MediaKind::series, 5);    // fewer than 12: all 5
        c.live = items(MediaKind::live, 20);       // step 2 on the 3rd: positions 1, 3, ... 15
        // Films come first, then series, then channels: positions 0 to 14 are films, ending at
        // p28, 15 to 19 are series, and channel picks start at 20.
        const QStringList all = screensaverImages(c, 3);
        QCOMPARE(all.size(), 15 + 5 + 8);
        QCOMPARE(all.first(), QStringLiteral("p0"));
        QCOMPARE(all.at(14), QStringLiteral("p28"));
        QCOMPARE(all.at(15), QStringLiteral("p0"));
        QCOMPARE(all.at(20), QStringLiteral("p1"));
        QCOMPARE(all.last(), QStringLiteral("p15"));
        // A step larger than the day: the start is the day itself, and the pick stops at the end.
        QCOMPARE(pickPosters(items(MediaKind::movie, 240), 24, 31).first(), QStringLiteral("p1"));
        QCOMPARE(pickPosters(items(MediaKind::movie, 240), 24, 31).size(), 24);
    }

    void screensaverWithoutPostersIsEmpty() {
        Catalog c;
        // A poster interval of 0 means no item has a poster, so nothing can be picked; an empty
        // catalogue gives nothing either.
        c.movies = items(MediaKind::movie, 10, 0);
        c.live = items(MediaKind::live, 10, 0);
        QVERIFY(screensaverImages(c, 17).isEmpty());
        QVERIFY(screensaverImages(Catalog{}, 1).isEmpty());
    }
};

// No GUI is needed, since only plain functions over data are tested.
QTEST_GUILESS_MAIN(TestFirstScreen)
#include "tst_first_screen.moc"
