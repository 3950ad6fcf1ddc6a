// The current profile's personal data in the application state: positions, durations and watched
// marks, recents, searches, collections, Deck skips, intro windows, continue watching, the
// per-profile keys, the reading of stored values of the wrong shape, the ordering rule of moves,
// and channel edits. Time comes from the test clock.
#include "app_state_fixture.h"
#include "util/clock.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace kv;
using namespace kv::test;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// Builds a movie item whose name falls back to "Film " plus the id when no name is given; the
// tests below expect its key to read "movie:" followed by the id.
MediaItemPtr film(const QString &id, const QString &name = {}) {
    MediaItem m;
    m.id = id;
    m.name = name.isEmpty() ? u"Film " + id : name;
    m.kind = MediaKind::movie;
    m.url = u"http://v.test/" + id + u".mp4";
    return makeItem(std::move(m));
}

// Builds a live item; the tests below expect its key to read "live:" followed by the id. Live
// items are the case for which positions and poster look-ups are expected to be refused.
MediaItemPtr channel(const QString &id, const QString &name) {
    MediaItem m;
    m.id = id;
    m.name = name;
    m.kind = MediaKind::live;
    m.url = u"http://l.test/" + id + u".ts";
    return makeItem(std::move(m));
}

// Publishes what it is given and remembers it.
class RecordingSink final : public WatchNextSink {
public:
    // Reports ready on every call, so whether anything is published depends only on the state's
    // own timing and rules.
    bool canPublish() const override { return true; }
    // Appends each call's batch as one element, so published.size() counts publications and an
    // empty inner list records a publish that carried nothing.
    QCoro::Task<> publish(QList<ContinueEntry> entries) override {
        published.append(entries);
        co_return;
    }
    QList<QList<ContinueEntry>> published;
};

// One whole number, one string and one fraction: the string entry is expected to be dropped and
// 7.9 to be read as 7.
const char *const kPositions = R"({"movie:1": 5000, "movie:2": "x", "movie:3": 7.9})";
// A single recent item as JSON text; recents are stored as an array of such texts, one per item.
const char *const kRecent = R"({"id":"1","name":"A","kind":"movie"})";
// One valid edit, one edit given as a bare number, and a pins list holding a number beside a key;
// only the valid parts are expected to survive.
const char *const kEdits = R"({"edits":{"live:1":{"o":"A","h":1},"live:2":7},"pins":["live:1",3]})";

// Collects keys in list order, so a comparison checks the order as well as the members.
QStringList keysOf(const ItemList &items) {
    QStringList out;
    for (const MediaItemPtr &i : items)
        out.append(i->key());
    return out;
}

} // namespace

// Each slot makes its own StateFixture, so no slot sees data left by another; QTest runs the slots
// in the order they are declared.
class TstAppStatePersonal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A position of `pos` seconds in a `dur`-second film, after an earlier position of `earlier`.
    void savePosition_data() {
        // Film length in seconds; every row but the first is 60 seconds or longer, and the
        // 59.9-second row stores nothing at all.
        QTest::addColumn<double>("dur");
        // A negative value means no earlier save is made before the one under test.
        QTest::addColumn<double>("earlier");
        QTest::addColumn<double>("pos");
        // The resume position expected afterwards, in milliseconds.
        QTest::addColumn<qint64>("position"); // -1: none
        QTest::addColumn<bool>("watched");
        QTest::addColumn<qint64>("duration"); // -1: none
        // Too short to track: no position and no duration are recorded.
        QTest::newRow("59 seconds long: nothing")
            << 59.9 << -1.0 << 30.0 << qint64(-1) << false << qint64(-1);
        // 97 of 100 seconds is exactly 97 %: the position 97000 ms is kept and the film is not yet
        // watched.
        QTest::newRow("exactly 97 %") << 100.0 << -1.0 << 97.0 << qint64(97000) << false << qint64(100000);
        // 97.001 of 100 is past 97 %: the film counts as watched and the earlier 50-second
        // position is gone, while the duration stays.
        QTest::newRow("just past 97 %") << 100.0 << 50.0 << 97.001 << qint64(-1) << true << qint64(100000);
        // A save at 10 seconds does not replace the 2400-second position already held, so
        // reopening near the start keeps the earlier place.
        QTest::newRow("10 seconds keeps 40 minutes")
            << 3600.0 << 2400.0 << 10.0 << qint64(2400000) << false << qint64(3600000);
        // 10.999 s becomes 10999 ms, which is still 10 whole seconds, so the earlier 2400000 ms
        // stays as in the row before.
        QTest::newRow("10.999 seconds is still 10 whole seconds")
            << 3600.0 << 2400.0 << 10.999 << qint64(2400000) << false << qint64(3600000);
        // 11.5 s is past the 10-second mark and is kept to the millisecond as 11500.
        QTest::newRow("11 seconds is kept")
            << 3600.0 << -1.0 << 11.5 << qint64(11500) << false << qint64(3600000);
        // 61.0009 s times 1000 is 61000.9, which the conversion below truncates to 61000 ms.
        QTest::newRow("fractions are cut")
            << 600.0 << -1.0 << 61.0009 << qint64(61000) << false << qint64(600000);
    }
    void savePosition() {
        QFETCH(double, dur);
        QFETCH(double, earlier);
        QFETCH(double, pos);
        QFETCH(qint64, position);
        QFETCH(bool, watched);
        QFETCH(qint64, duration);
        StateFixture f;
        const MediaItemPtr item = film(QStringLiteral("1"));
        // Converts seconds to milliseconds by casting to qint64, which drops any fraction of a
        // millisecond.
        auto ms = [](double s) { return milliseconds(qint64(s * 1000)); };
        if (earlier >= 0) f.app->savePosition(*item, ms(earlier), ms(dur));
        const int before = f.notifications;
        f.app->savePosition(*item, ms(pos), ms(dur));
        // Without the fourth argument a save must not notify, not even later within this check.
        QCOMPARE(f.notifications, before); // not asked to notify
        const auto resume = f.app->resumeFor(*item);
        // A missing resume position is compared as -1 so it matches the sentinel in the data rows.
        QCOMPARE(resume ? resume->count() : qint64(-1), position);
        QCOMPARE(f.app->isWatched(*item), watched);
        const qint64 *d = f.app->durations().find(item->key());
        QCOMPARE(d ? *d : qint64(-1), duration);
        // The positions key is expected in the store exactly when a duration was kept, which
        // includes the watched row where no position remains.
        QCOMPARE(f.store->contains(QStringLiteral("positions")), duration >= 0);
        // A live channel never gets a position.
        const MediaItemPtr live = channel(QStringLiteral("9"), QStringLiteral("Live"));
        f.app->savePosition(*live, 100s, 3600s);
        QVERIFY(!f.app->resumeFor(*live));
    }

    void savePositionNotifiesLaterWhenAsked() {
        StateFixture f;
        const int before = f.notifications;
        // The trailing true asks for a notification, but it must not arrive during the call;
        // QTRY_COMPARE then waits for the single deferred one.
        f.app->savePosition(*film(QStringLiteral("1")), 100s, 3600s, true);
        QCOMPARE(f.notifications, before);
        QTRY_COMPARE(f.notifications, before + 1);
        // Progress is position over duration: 100 / 3600.
        QCOMPARE(f.app->progressOf(*film(QStringLiteral("1"))).value_or(-1), 100.0 / 3600.0);
        QVERIFY(f.app->isStarted(*film(QStringLiteral("1"))));
        // A film that was never saved has no progress at all rather than zero.
        QVERIFY(!f.app->progressOf(*film(QStringLiteral("2"))));
    }

    void durationsAreBounded() {
        // Not started yet, so the durations written next are what start-up reads.
        StateFixture f(false);
        Json stored = Json::object();
        for (int i = 0; i < 3000; ++i)
            stored["movie:" + std::to_string(i)] = 100000;
        f.store->setString(QStringLiteral("durations"), QString::fromUtf8(dumpJson(stored)));
        f.start();
        // All 3000 stored entries load, so the bound is not below 3000.
        QCOMPARE(int(f.app->durations().size()), 3000);
        // Saving an entry that already exists moves it to the newest end, so movie:1 becomes the
        // oldest.
        f.app->savePosition(*film(QStringLiteral("0")), 0s, 200s); // the oldest becomes the newest
        // The 3001st key pushes out the oldest entry, which is now movie:1 and not movie:0.
        f.app->savePosition(*film(QStringLiteral("new")), 0s, 100s);
        QCOMPARE(int(f.app->durations().size()), 3000);
        QVERIFY(f.app->durations().contains(QStringLiteral("movie:0")));
        QVERIFY(!f.app->durations().contains(QStringLiteral("movie:1")));
        // Entries run from oldest to newest, so the last one is the key just added.
        QCOMPARE(f.app->durations().entries().last().first, QStringLiteral("movie:new"));
    }

    void recents() {
        StateFixture f;
        for (int i = 1; i <= 20; ++i)
            f.app->markWatched(film(QString::number(i)));
        // Marking an item already in recents moves it to the front without growing the list.
        f.app->markWatched(film(QStringLiteral("5")));
        QCOMPARE(int(f.app->recents().size()), 20);
        QCOMPARE(f.app->recents().at(0)->id, QStringLiteral("5"));
        // A 21st distinct item drops the oldest, movie:1, and keeps the count at 20.
        f.app->markWatched(film(QStringLiteral("21")));
        QCOMPARE(int(f.app->recents().size()), 20);
        QCOMPARE(f.app->recents().at(0)->id, QStringLiteral("21"));
        QVERIFY(!keysOf(f.app->recents()).contains(QStringLiteral("movie:1")));
        // Marking an item watched also makes it count as started.
        QVERIFY(f.app->isStarted(*film(QStringLiteral("21"))));
        // After a restart the order read back from the store is 21, then 5.
        f.restart();
        QCOMPARE(int(f.app->recents().size()), 20);
        QCOMPARE(f.app->recents().at(1)->id, QStringLiteral("5"));
        f.app->clearRecents();
        // Clearing removes the key from the store rather than storing an empty list.
        QVERIFY(!f.store->contains(QStringLiteral("recents")));
    }

    // The preferences cannot be written (their name is taken by a folder): the state keeps what
    // it holds and says so once, in plain words; it stops saying it once a save works.
    void aLastingSaveFailureIsTold() {
        StateFixture f;
        // A short retry delay lets the failure count as lasting well within the 5-second wait
        // below.
        f.store->setRetryDelay(20ms);
        const QString path = f.store->filePath();
        QFile::remove(path); // when start-up wrote it already
        // A folder at the file's own path makes each write of the preferences fail.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/taken")));
        const int before = f.notifications;
        f.app->markWatched(film(QStringLiteral("1")));
        QVERIFY(QTest::qWaitFor([&] { return !f.app->saveError().isEmpty(); }, 5000));
        QVERIFY(f.app->saveError().contains(QStringLiteral("could not be saved")));
        QVERIFY(f.notifications > before);
        // The change stays in memory though it could not be written.
        QCOMPARE(f.app->recents().size(), 1);
        // With the folder gone the next save can succeed.
        QVERIFY(QDir(path).removeRecursively());
        f.app->markWatched(film(QStringLiteral("2")));
        // Flushing forces the write now instead of waiting for the retry timer.
        QVERIFY(waitTask(f.store->flush()));
        QVERIFY(f.app->saveError().isEmpty());
        f.restart();
        // Both items reach the disk, newest first, so what was held during the failure is written
        // with the later change.
        QCOMPARE(keysOf(f.app->recents()), (QStringList{"movie:2", "movie:1"}));
    }

    void setWatched() {
        StateFixture f;
        const MediaItemPtr a = film(QStringLiteral("a")), b = film(QStringLiteral("b"));
        f.app->savePosition(*a, 100s, 3600s);
        // Marking as watched also removes a's resume position.
        f.app->setWatched({a, b}, true);
        QVERIFY(f.app->isWatched(*a) && f.app->isWatched(*b));
        QVERIFY(!f.app->resumeFor(*a));
        f.app->setWatched({a}, false);
        QVERIFY(!f.app->isWatched(*a));
        // Only b stays marked, and the store holds item keys.
        QCOMPARE(f.store->getStringList(QStringLiteral("watched")), QStringList{"movie:b"});
    }

    void rememberSearch_data() {
        // The texts passed to rememberSearch, in order.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("searches");
        // Spaces around a search are removed before it is kept.
        QTest::newRow("trimmed") << QStringList{"  news  "} << QStringList{"news"};
        // After trimming, one character is too short to keep.
        QTest::newRow("one character stores nothing") << QStringList{" a "} << QStringList{};
        // NEWS replaces News, which differs only in case; it takes the front with its own spelling
        // and film stays behind it.
        QTest::newRow("case-insensitive replace")
            << QStringList{"News", "film", "NEWS"} << QStringList{"NEWS", "film"};
        // Only the 8 newest are kept, newest first, so s1 is dropped.
        QTest::newRow("at most 8") << QStringList{"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9"}
                                   << QStringList{"s9", "s8", "s7", "s6", "s5", "s4", "s3", "s2"};
    }
    void rememberSearch() {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, searches);
        StateFixture f;
        for (const QString &t : typed)
            f.app->rememberSearch(t);
        QCOMPARE(f.app->searches(), searches);
    }

    void collections() {
        StateFixture f;
        // Names are trimmed, so this one is stored as Weekend.
        QVERIFY(f.app->createCollection(QStringLiteral(" Weekend ")));
        QVERIFY(f.app->createCollection(QStringLiteral("Kids")));
        // Names compare without regard to case, so weekend clashes with Weekend.
        QVERIFY(!f.app->createCollection(QStringLiteral("weekend")));
        QVERIFY(!f.app->createCollection(QStringLiteral("   ")));
        // A rename may not take another collection's name in any case; renaming an unknown
        // collection fails too.
        QVERIFY(!f.app->renameCollection(QStringLiteral("Kids"), QStringLiteral("WEEKEND")));
        QVERIFY(!f.app->renameCollection(QStringLiteral("Nope"), QStringLiteral("X")));
        // Renaming a collection to its own name in a different case is allowed.
        QVERIFY(f.app->renameCollection(QStringLiteral("Weekend"), QStringLiteral("weekend")));
        // Kids comes first although it was created second, so the keys are not in creation order.
        QCOMPARE(f.app->collections().keys(), (QStringList{"Kids", "weekend"}));
        f.app->toggleInCollection(QStringLiteral("Kids"), *film(QStringLiteral("1")));
        f.app->toggleInCollection(QStringLiteral("Kids"), *film(QStringLiteral("2")));
        // Toggling an item a second time takes it out again.
        f.app->toggleInCollection(QStringLiteral("Kids"), *film(QStringLiteral("1")));
        QCOMPARE(*f.app->collections().find(QStringLiteral("Kids")), QStringList{"movie:2"});
        const int before = f.notifications;
        // Deleting a collection that does not exist changes nothing and sends no notification.
        f.app->deleteCollection(QStringLiteral("Nope"));
        QCOMPARE(f.notifications, before);
        f.restart();
        QCOMPARE(f.app->collections().keys(), (QStringList{"Kids", "weekend"}));
    }

    void deckSkips() {
        // A fixed manual clock, so skip ages below are exact.
        ManualClock clock(QDateTime(QDate(2024, 3, 1), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch());
        ScopedClock use(clock);
        StateFixture f;
        f.app->skipForDeck(*film(QStringLiteral("old")));
        clock.advance(1000);
        f.app->skipForDeck(*film(QStringLiteral("edge")));
        // After 30 more days, old is 30 days and 1 s old and edge exactly 30 days old; only edge
        // still counts, so a skip exactly 30 days old is still in force.
        clock.advance(30LL * 24 * 3600 * 1000);
        QCOMPARE(f.app->deckSkippedKeys(), QSet<QString>{QStringLiteral("movie:edge")});
        // An expired skip is no longer reported but stays stored.
        QCOMPARE(int(f.app->deckSkips().size()), 2); // older skips stay stored
    }

    void introWindowsAreKeptQuietly() {
        StateFixture f;
        const int before = f.notifications;
        // Intro windows are stored without a notification and read back after a restart.
        f.app->rememberIntro(QStringLiteral("series:9"), IntroWindow{60000, 120000});
        QCOMPARE(f.notifications, before);
        f.restart();
        QVERIFY(*f.app->introSkips().find(QStringLiteral("series:9")) == (IntroWindow{60000, 120000}));
    }

    // Each profile keeps its own data under its own keys.
    void perProfileKeys() {
        StateFixture f;
        // The main profile uses the bare key.
        QCOMPARE(f.app->_k(QStringLiteral("favorites")), QStringLiteral("favorites"));
        f.app->toggleFavorite(*film(QStringLiteral("main")));
        const Profile kid = f.profiles->add(QStringLiteral("Kid"), true);
        const int version = f.app->editVersion();
        const int before = f.notifications;
        // Switching profile bumps the edit version, notifies, and loads the new profile's data,
        // which is empty here.
        f.profiles->select(kid.id);
        QCOMPARE(f.app->profileId(), kid.id);
        QVERIFY(f.app->editVersion() > version);
        QVERIFY(f.notifications > before);
        QVERIFY(f.app->favorites().isEmpty());
        f.app->toggleFavorite(*film(QStringLiteral("kid")));
        // Other profiles use the bare key followed by a colon and the profile id.
        QCOMPARE(f.app->_k(QStringLiteral("favorites")), u"favorites:" + kid.id);
        QCOMPARE(f.store->getStringList(u"favorites:" + kid.id), QStringList{"movie:kid"});
        QCOMPARE(f.store->getStringList(QStringLiteral("favorites")), QStringList{"movie:main"});
        f.profiles->select(QStringLiteral("main"));
        QCOMPARE(f.app->favorites().list(), QStringList{"movie:main"});

        // Forgetting a profile removes the keys of its own data.
        waitTask(f.app->forgetProfile(kid.id));
        QVERIFY(!f.store->contains(u"favorites:" + kid.id));
        // Forgetting the main profile leaves its bare keys in place.
        waitTask(f.app->forgetProfile(QStringLiteral("main")));
        QVERIFY(f.store->contains(QStringLiteral("favorites")));
    }

    // Stored values of the wrong shape are skipped one by one; nothing crashes.
    void wrongShapesAreSkipped() {
        // Not started, so the values of the wrong shape written below are what start-up reads.
        StateFixture f(false);
        PrefsStore &s = *f.store;
        // Non-string entries are skipped while the strings around them are kept.
        s.setValue(QStringLiteral("favorites"),
                   Json::array({Json("movie:1"), Json(5), Json(nullptr), Json("movie:2")}));
        s.setString(QStringLiteral("positions"), QString::fromUtf8(kPositions));
        // A watched value that is not a list leaves the watched set empty.
        s.setValue(QStringLiteral("watched"), Json("not a list"));
        s.setValue(QStringLiteral("searches"), Json::array({"news", true}));
        // Unparsable text and JSON that is not an object are each skipped; the valid recent in the
        // middle is kept.
        s.setValue(QStringLiteral("recents"), Json::array({"{bad json", kRecent, "[]"}));
        // Collections stored as an array instead of an object are ignored entirely, as are
        // durations that fail to parse.
        s.setString(QStringLiteral("collections"), QStringLiteral("[1,2]"));
        s.setString(QStringLiteral("durations"), QStringLiteral("{not json"));
        s.setString(QStringLiteral("channelEdits"), QString::fromUtf8(kEdits));
        f.start();
        QCOMPARE(f.app->favorites().list(), (QStringList{"movie:1", "movie:2"}));
        QCOMPARE(f.app->positions().keys(), (QStringList{"movie:1", "movie:3"}));
        QCOMPARE(*f.app->positions().find(QStringLiteral("movie:3")), 7);
        QVERIFY(f.app->watched().isEmpty());
        QCOMPARE(f.app->searches(), QStringList{"news"});
        QCOMPARE(keysOf(f.app->recents()), QStringList{"movie:1"});
        QVERIFY(f.app->collections().isEmpty());
        QVERIFY(f.app->durations().isEmpty());
        QCOMPARE(f.app->edits().edits.keys(), QStringList{"live:1"});
        QCOMPARE(f.app->edits().pins, QStringList{"live:1"});
    }

    void moved_data() {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("toFront");
        QTest::addColumn<QStringList>("visible");  // empty: no visible set
        QTest::addColumn<QStringList>("expected"); // empty: none
        // Rows whose expected list is empty stand for no move at all.
        const QStringList abc{"a", "b", "c"};
        // The first item cannot go further forward, so nothing moves.
        QTest::newRow("first by -1") << abc << "a" << -1 << false << QStringList{} << QStringList{};
        QTest::newRow("first by +2") << abc << "a" << 2 << false << QStringList{}
                                     << QStringList{"b", "c", "a"};
        // Steps past the end stop at the last place.
        QTest::newRow("beyond the end stops there")
            << abc << "a" << 9 << false << QStringList{} << QStringList{"b", "c", "a"};
        // Moving to the front ignores the step count.
        QTest::newRow("to front") << abc << "c" << 0 << true << QStringList{} << QStringList{"c", "a", "b"};
        QTest::newRow("unknown key") << abc << "z" << 1 << false << QStringList{} << QStringList{};
        // Steps count only visible items: a passes one visible item, b, and lands just after it,
        // with the hidden x and y keeping their places before b.
        QTest::newRow("steps over hidden ones") << QStringList{"a", "x", "y", "b"} << "a" << 1 << false
                                                << QStringList{"a", "b"} << QStringList{"x", "y", "b", "a"};
        // No visible item lies ahead of a, so nothing moves even though x does.
        QTest::newRow("nothing visible ahead")
            << QStringList{"a", "x"} << "a" << 1 << false << QStringList{"a"} << QStringList{};
    }
    void moved() {
        QFETCH(QStringList, list);
        QFETCH(QString, key);
        QFETCH(int, steps);
        QFETCH(bool, toFront);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, expected);
        const QSet<QString> v(visible.begin(), visible.end());
        // A null visible set means every item counts as visible.
        const auto out = AppState::_moved(list, key, steps, toFront, visible.isEmpty() ? nullptr : &v);
        // An empty list stands in for no result, matching the empty expected rows.
        QCOMPARE(out.value_or(QStringList()), expected);
    }

    // A burst of changes publishes continue-watching once.
    void continueWatching() {
        // The delay is a static shared by all tests; it is shortened so the QTRY waits finish
        // quickly and is put back at the end.
        const auto delay = AppState::watchNextDelay;
        AppState::watchNextDelay = 50ms;
        RecordingSink sink;
        StateFixture f;
        f.app->setWatchNextSink(&sink);
        const MediaItemPtr a = film(QStringLiteral("a"));
        // Three changes within one delay window produce a single publication carrying the latest
        // position, 605000 ms.
        f.app->markWatched(a);
        f.app->savePosition(*a, 600s, 3600s);
        f.app->savePosition(*a, 605s, 3600s);
        QTRY_COMPARE(sink.published.size(), 1);
        QCOMPARE(sink.published[0].size(), 1);
        QCOMPARE(sink.published[0][0].positionMs, 605000);
        // With the row turned off, clearing the positions leads to a publication of an empty list.
        f.settings->set(QStringLiteral("watchNextRow"), Json(false));
        f.app->clearPositions();
        QTRY_COMPARE(sink.published.size(), 2);
        QVERIFY(sink.published[1].isEmpty());
        // Detaches the sink so the state no longer points at this local object.
        f.app->setWatchNextSink(nullptr);
        AppState::watchNextDelay = delay;
    }

    void favorites() {
        StateFixture f;
        const MediaItemPtr a = film(QStringLiteral("a"));
        f.app->toggleFavorite(*a);
        QVERIFY(f.app->favorites().contains(QStringLiteral("movie:a")));
        f.app->toggleFavorite(*a);
        QVERIFY(f.app->favorites().isEmpty());
        // Clearing removes the key from the store rather than storing an empty list.
        f.app->toggleFavorite(*a);
        f.app->clearFavorites();
        QVERIFY(!f.store->contains(QStringLiteral("favorites")));
    }

    void channelEdits() {
        StateFixture f;
        const MediaItemPtr one = channel(QStringLiteral("1"), QStringLiteral("One")),
                           two = channel(QStringLiteral("2"), QStringLiteral("Two")),
                           three = channel(QStringLiteral("3"), QStringLiteral("Three"));
        const int v0 = f.app->editVersion();
        // The new name is trimmed before it is kept.
        f.app->renameChannel(*one, QStringLiteral("  My One "));
        QCOMPARE(f.app->edits().edits.find(QStringLiteral("live:1"))->name, QStringLiteral("My One"));
        QVERIFY(f.app->editVersion() > v0);
        // A rename back to the provider's own name removes the edit.
        f.app->renameChannel(*one, QStringLiteral("One")); // its provider name: the edit goes
        QVERIFY(!f.app->edits().edits.contains(QStringLiteral("live:1")));

        f.app->pinChannel(*one);
        f.app->pinChannel(*two);
        f.app->pinChannel(*three);
        int before = f.notifications;
        // Pinning an item that is already pinned, and moving the first pin by -1, change nothing
        // and send no notification.
        f.app->pinChannel(*two);
        f.app->movePinned(QStringLiteral("live:1"), -1);
        QCOMPARE(f.notifications, before);
        // Two steps from the front put live:1 at the end.
        f.app->movePinned(QStringLiteral("live:1"), 2);
        QCOMPARE(f.app->edits().pins, (QStringList{"live:2", "live:3", "live:1"}));

        f.app->hideChannel(*two); // a hidden channel is unpinned
        QCOMPARE(f.app->edits().pins, (QStringList{"live:3", "live:1"}));
        // A hidden channel keeps its edit after its name is cleared, and the provider's name stays
        // recorded.
        f.app->renameChannel(*two, QString()); // still hidden: the edit stays, without a name
        const ChannelEdit *e = f.app->edits().edits.find(QStringLiteral("live:2"));
        QVERIFY(e && e->hidden && !e->name && e->providerName == u"Two");
        f.restart();
        QVERIFY(f.app->edits().edits.find(QStringLiteral("live:2"))->hidden);
        // Resetting drops the edit entirely; unpinning removes just that key from the pins.
        f.app->resetChannel(QStringLiteral("live:2"));
        f.app->unpinChannel(QStringLiteral("live:3"));
        QCOMPARE(f.app->edits().pins, QStringList{"live:1"});
        f.app->resetAllChannelEdits();
        QVERIFY(f.app->edits().isEmpty());
        before = f.notifications;
        // A second reset with nothing to clear sends no notification.
        f.app->resetAllChannelEdits();
        QCOMPARE(f.notifications, before);
    }
};

// Creates a QCoreApplication rather than a GUI application and runs the slots.
QTEST_GUILESS_MAIN(TstAppStatePersonal)
#include "tst_app_state_personal.moc"
