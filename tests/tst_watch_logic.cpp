// Player and watch-page decisions: quality choices, episodes, now/next, channel window, leaving
// and returning, next episode, continue watching.
#include "util/wait.h"
#include "models/guide.h"
#include "playback/watch_logic.h"

#include <QCoro/QCoroTask>
#include <QtTest>

using namespace kv;

// AppPhase and LeaveAction are registered so that leaving_data can use them as QTest columns.
Q_DECLARE_METATYPE(kv::AppPhase)
Q_DECLARE_METATYPE(kv::LeaveAction)

namespace {
// Each call makes a new item with makeItem. Other tests address items by keys of the form kind:id,
// such as movie:e22 or live:live. Passing std::nullopt as url gives an item with no stream.
MediaItemPtr item(const QString &id, MediaKind kind = MediaKind::movie,
                  std::optional<QString> url = QStringLiteral("http://x/v.mp4")) {
    MediaItem m;
    m.id = id;
    m.name = QStringLiteral("Item ") + id;
    m.kind = kind;
    m.url = url;
    return makeItem(std::move(m));
}

// The id is season-number, for example 2-1. Title stays empty unless one is given.
Episode episode(int season, int num, const QString &title = QString()) {
    Episode e;
    e.id = QStringLiteral("%1-%2").arg(season).arg(num);
    e.season = season;
    e.episodeNum = num;
    e.title = title;
    return e;
}

// A short-guide entry with date-time instants, as the provider's short guide gives them.
struct ShortEntry {
    QString title;
    // nowAndNext is called with lists of this type and also with lists of Programme, so both must
    // give a title, a start and a stop.
    QDateTime start;
    QDateTime stop;
};

// The date is fixed and in UTC, so results do not depend on the local time zone.
QDateTime utc(int h, int m) {
    return QDateTime(QDate(2024, 3, 1), QTime(h, m), Qt::UTC);
}
} // namespace

class TestWatchLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Choices come out by height, highest first, with Auto ahead of them and holding no track. The
    // 0x0 track and the track whose id is auto add no entry. Among the three 1080 tracks, track 3
    // is chosen with 8, over 5 and an unset value.
    void quality() {
        const QList<VideoTrack> tracks = {
            {QStringLiteral("auto"), 3840, 2160, 99},
            {QStringLiteral("1"), 1920, 1080, 5},
            {QStringLiteral("2"), 1280, 720, 3},
            {QStringLiteral("3"), 1920, 1080, 8},
            {QStringLiteral("4"), 1920, 1080, std::nullopt},
            {QStringLiteral("5"), 0, 0, 9},
        };
        const QList<QualityChoice> c = qualityChoices(tracks);
        QCOMPARE(c.size(), 3);
        QCOMPARE(c[0].label, QStringLiteral("Auto"));
        QVERIFY(!c[0].track);
        QCOMPARE(c[1].label, QStringLiteral("1080p"));
        QCOMPARE(c[1].track->id, QStringLiteral("3"));
        QCOMPARE(c[2].label, QStringLiteral("720p"));
    }

    // Each row pairs its track with a 640x360 one so there are two heights, giving Auto plus two
    // choices. A 3840 width alone or a 2160 height alone is enough for 4K.
    void qualityLabels_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("label");
        QTest::newRow("wide 1600") << 3840 << 1600 << "4K";
        QTest::newRow("2160 high") << 1920 << 2160 << "4K";
        QTest::newRow("1440") << 2560 << 1440 << "1440p";
    }
    void qualityLabels() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, label);
        const auto c =
            qualityChoices({{QStringLiteral("1"), width, height, 1}, {QStringLiteral("2"), 640, 360, 1}});
        QCOMPARE(c.size(), 3);
        QCOMPARE(c[1].label, label);
    }

    // When every track has one height there is nothing to choose, so even Auto is left out.
    void singleHeightGivesNoChoice() {
        QVERIFY(qualityChoices({{QStringLiteral("1"), 1920, 1080, 1}, {QStringLiteral("2"), 1920, 1080, 2}})
                    .isEmpty());
        QVERIFY(qualityChoices({}).isEmpty());
    }

    // The tag joins season and episode with a middle dot. The seasons come out as 1 and 2 from
    // unsorted input. seasonOfItem falls back to 1 when the key is not found or the list is empty.
    void episodes() {
        QCOMPARE(episodeTag(episode(1, 2)), QStringLiteral("S1 \u00B7 E2"));
        const QList<WatchEpisode> list = {{episode(2, 1), item("e21")},
                                          {episode(1, 1), item("e11")},
                                          {episode(2, 2), item("e22")},
                                          {episode(1, 2), item("e12")}};
        QCOMPARE(watchSeasons(list), QList<int>({1, 2}));
        const auto s2 = inSeason(list, 2);
        QCOMPARE(s2.size(), 2);
        QCOMPARE(s2[1].episode.episodeNum, 2);
        QCOMPARE(seasonOfItem(list, QStringLiteral("movie:e22")), 2);
        QCOMPARE(seasonOfItem(list, QStringLiteral("movie:none")), 1);
        QCOMPARE(seasonOfItem({}, QStringLiteral("movie:none")), 1);
    }

    // A title of only spaces adds nothing to the line. With a series the heading shows the series
    // name, and without an episode or without a series there is no episode line.
    void heading() {
        const MediaItemPtr playing = item("p"), series = item("s", MediaKind::series);
        WatchHeading h = watchHeading(episode(1, 2, QStringLiteral("  ")), *playing, series.get());
        QCOMPARE(h.episodeLine, std::optional<QString>(QStringLiteral("S1 \u00B7 E2")));
        QCOMPARE(h.title, series->name);
        h = watchHeading(episode(3, 10, QStringLiteral("Pilot")), *playing, series.get());
        QCOMPARE(*h.episodeLine, QStringLiteral("S3 \u00B7 E10 \u00B7 Pilot"));
        h = watchHeading(std::nullopt, *playing, series.get());
        QVERIFY(!h.episodeLine);
        QCOMPARE(h.title, playing->name);
        h = watchHeading(episode(1, 1), *playing, nullptr);
        QVERIFY(!h.episodeLine);
    }

    // item() builds new objects each time, so the match must be by id rather than by pointer. The
    // last item, an unknown item and a missing queue all give no next episode.
    void nextEpisode() {
        const ItemList queue({item("1"), item("2"), item("3")});
        QCOMPARE(nextEpisodeAfter(queue, *item("1"))->id, QStringLiteral("2"));
        QVERIFY(!nextEpisodeAfter(queue, *item("3")));
        QVERIFY(!nextEpisodeAfter(queue, *item("9")));
        QVERIFY(!nextEpisodeAfter(std::nullopt, *item("1")));
    }

    // At 20:15 Show (20:00 to 21:00) is running, so progress is 15 of 60 minutes, which is 0.25.
    // The list is not sorted by start.
    void nowAndNextOnShortGuide() {
        const QList<ShortEntry> entries = {{QStringLiteral("Late"), utc(21, 0), utc(22, 0)},
                                           {QStringLiteral("Show"), utc(20, 0), utc(21, 0)},
                                           {QStringLiteral("Also late"), utc(21, 0), utc(21, 30)}};
        const auto r = nowAndNext(entries, utc(20, 15));
        QCOMPARE(r.now->title, QStringLiteral("Show"));
        QCOMPARE(r.next->title, QStringLiteral("Late")); // equal starts: first in list order
        QCOMPARE(r.progress, 0.25);
    }

    // At t0 both are running, and B wins. Its progress is one hour of two, which is 0.5. A starts
    // exactly at now, so it is not next. A alone at its own start gives 0.
    void nowAndNextOnProgrammes() {
        const qint64 t0 = utc(20, 0).toMSecsSinceEpoch();
        const QList<Programme> list = {{QStringLiteral("A"), t0, t0 + 500, {}}, // under a second
                                       {QStringLiteral("B"), t0 - 3'600'000, t0 + 3'600'000, {}}};
        auto r = nowAndNext(list, utc(20, 0));
        QCOMPARE(r.now->title, QStringLiteral("B")); // the last running one in list order
        QCOMPARE(r.progress, 0.5);
        QVERIFY(!r.next);
        r = nowAndNext(QList<Programme>{{QStringLiteral("A"), t0, t0 + 500, {}}}, utc(20, 0));
        QCOMPARE(r.progress, 0.0);
        r = nowAndNext(QList<Programme>{}, utc(20, 0));
        QVERIFY(!r.now && !r.next);
    }

    // With 250 channels, index 120 gives 112 to 212, a window 100 wide starting eight before the
    // index. Near either end it is clamped so it stays 100 wide, for example 150 to 250. A count
    // of 100 or fewer gives the whole range.
    void window_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("end");
        QTest::newRow("250, near start") << 250 << 3 << 0 << 100;
        QTest::newRow("250, near end") << 250 << 245 << 150 << 250;
        QTest::newRow("250, middle") << 250 << 120 << 112 << 212;
        QTest::newRow("90 channels") << 90 << 50 << 0 << 90;
        QTest::newRow("exactly 100") << 100 << 99 << 0 << 100;
        QTest::newRow("101, last") << 101 << 100 << 1 << 101;
        QTest::newRow("none") << 0 << 0 << 0 << 0;
    }
    void window() {
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(int, first);
        QFETCH(int, end);
        QCOMPARE(channelWindow(count, index), std::make_pair(first, end));
    }

    // Pausing happens only when the setting is on, the app is hidden or paused, and playback is
    // running. Resuming happens only on resumed after a pause made for leaving. Inactive and
    // detached never act.
    void leaving_data() {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<AppPhase>("state");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("pausedForLeave");
        QTest::addColumn<LeaveAction>("action");
        QTest::newRow("setting off") << false << AppPhase::hidden << true << false << LeaveAction::none;
        QTest::newRow("hidden while playing")
            << true << AppPhase::hidden << true << false << LeaveAction::pause;
        QTest::newRow("paused while playing")
            << true << AppPhase::paused << true << false << LeaveAction::pause;
        QTest::newRow("hidden while paused")
            << true << AppPhase::hidden << false << false << LeaveAction::none;
        QTest::newRow("inactive") << true << AppPhase::inactive << true << false << LeaveAction::none;
        QTest::newRow("resumed after our pause")
            << true << AppPhase::resumed << false << true << LeaveAction::resume;
        QTest::newRow("resumed, user paused")
            << true << AppPhase::resumed << false << false << LeaveAction::none;
        QTest::newRow("detached") << true << AppPhase::detached << true << true << LeaveAction::none;
    }
    void leaving() {
        QFETCH(bool, setting);
        QFETCH(AppPhase, state);
        QFETCH(bool, playing);
        QFETCH(bool, pausedForLeave);
        QFETCH(LeaveAction, action);
        QCOMPARE(leaveActionFor(setting, state, playing, pausedForLeave), action);
    }

    // The live item, the item with no url, the watched one, the one whose position has reached its
    // duration, the one with no duration and the one at position 0 are all dropped. That leaves ok
    // plus twelve more, and the list is capped at 10, so it ends with m8 in input order.
    void continueWatching() {
        QList<MediaItemPtr> recents = {item("live", MediaKind::live),
                                       item("nourl", MediaKind::movie, std::nullopt),
                                       item("watched"),
                                       item("end"),
                                       item("nodur"),
                                       item("zero"),
                                       item("ok")};
        for (int i = 0; i < 12; ++i)
            recents.append(item(QStringLiteral("m%1").arg(i)));
        const QHash<QString, qint64> positions = {
            {"live:live", 10},   {"movie:nourl", 10}, {"movie:watched", 10}, {"movie:end", 5000},
            {"movie:nodur", 10}, {"movie:zero", 0},   {"movie:ok", 1234}};
        QHash<QString, qint64> durations = {{"live:live", 99},   {"movie:nourl", 99}, {"movie:watched", 99},
                                            {"movie:end", 5000}, {"movie:zero", 99},  {"movie:ok", 6000}};
        QHash<QString, qint64> allPositions = positions;
        for (int i = 0; i < 12; ++i) {
            allPositions.insert(QStringLiteral("movie:m%1").arg(i), 100);
            durations.insert(QStringLiteral("movie:m%1").arg(i), 200);
        }
        // Missing keys give nullopt rather than 0, so nodur really has no duration.
        auto lookup = [](const QHash<QString, qint64> &h) {
            return [h](const QString &k) -> std::optional<qint64> {
                if (!h.contains(k)) return std::nullopt;
                return h.value(k);
            };
        };
        const auto entries =
            continueEntries(ItemList(ItemList::Vector(recents.begin(), recents.end())), lookup(allPositions),
                            lookup(durations), [](const QString &k) { return k == u"movie:watched"; });
        QCOMPARE(entries.size(), 10);
        QCOMPARE(entries[0].item->id, QStringLiteral("ok"));
        QCOMPARE(entries[0].positionMs, 1234);
        QCOMPARE(entries[0].durationMs, 6000);
        QCOMPARE(entries[9].item->id, QStringLiteral("m8"));
    }

    // Default PlayChoices compare equal, and a changed speed breaks that. The no-op sink cannot
    // publish, yet publish must still finish when waited on.
    void playChoicesAndSink() {
        PlayChoices a, b;
        QVERIFY(a == b);
        b.speed = 1.5;
        QVERIFY(!(a == b));
        NoopWatchNext sink;
        QVERIFY(!sink.canPublish());
        kv::waitTask(sink.publish({}));
    }
};

// The suite runs without a GUI application.
QTEST_GUILESS_MAIN(TestWatchLogic)
#include "tst_watch_logic.moc"
