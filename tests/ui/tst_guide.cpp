// The guide tab's logic: the time grid's geometry (the window, each cell's left edge and width with
// their limits, across the clocks changing in a European zone), the reveal of a focused cell, the
// pick and focus rules of the preview pane, and the list mode's short guides: the rows on screen
// shown to the state's shared queue (and nothing else), asked for only where the list rests, a few
// at a time, against a loopback Xtream server.
#include "app_state_fixture.h"
#include "guide_geometry.h"
#include "guide_model.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "nav_guard.h"
#include "shared_short_guides.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "util/clock.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

struct Recorder : ItemRoutes {
    QStringList keys;
    QList<int> queues;
    void openPage(ItemPage, const MediaItem &item, const ItemList &queue) override {
        keys << item.key();
        queues << int(queue.size());
    }
    void openChannelPage(const MediaItem &) override {}
    void play(const PlayRequest &r) override {
        keys << r.item.key();
        queues << int(r.queue.size());
    }
    void message(const QString &) override {}
};

QDateTime at(const QString &local, const QTimeZone &zone) {
    QDateTime t = QDateTime::fromString(local, Qt::ISODate);
    t.setTimeZone(zone);
    return t;
}

qint64 utc(const char *iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch();
}

// Live streams of an Xtream account: `n` channels with ids 1..n.
QByteArray liveStreams(int n) {
    QByteArray out = "[";
    for (int i = 1; i <= n; ++i) {
        if (i > 1) out += ',';
        out += "{\"num\":" + QByteArray::number(i) + ",\"name\":\"Channel " + QByteArray::number(i) +
               "\",\"stream_type\":\"live\",\"stream_id\":" + QByteArray::number(i) +
               ",\"category_id\":\"1\",\"epg_channel_id\":\"\"}";
    }
    return out + "]";
}

} // namespace

class TstGuide : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { L10n::use(QStringLiteral("en")); }

    // The window and the cells, in the zone the guide is read in. Positions count elapsed time.
    void geometry_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("now");       // local wall time
        QTest::addColumn<QString>("start");     // the window's expected left edge, local wall time
        QTest::addColumn<qint64>("startUtc");   // the same instant (ms), to tell doubled hours apart
        QTest::addColumn<qint64>("from");       // a programme (ms since the epoch)
        QTest::addColumn<qint64>("to");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("width");

        // Winter in Berlin: UTC+1.
        QTest::newRow("20:47 opens at 20:00; 19:00-21:00 from 0, 237 wide")
            << "Europe/Berlin" << "2026-01-10T20:47:00" << "2026-01-10T20:00:00" << utc("2026-01-10T19:00:00Z")
            << utc("2026-01-10T18:00:00Z") << utc("2026-01-10T20:00:00Z") << true << 0.0 << 237.0;
        QTest::newRow("20:29 opens at 19:30")
            << "Europe/Berlin" << "2026-01-10T20:29:59" << "2026-01-10T19:30:00" << utc("2026-01-10T18:30:00Z")
            << utc("2026-01-10T18:30:00Z") << utc("2026-01-10T19:30:00Z") << true << 0.0 << 237.0;
        QTest::newRow("03:50-05:00 ends at the right edge, 37 wide")
            << "Europe/Berlin" << "2026-01-10T20:47:00" << "2026-01-10T20:00:00" << utc("2026-01-10T19:00:00Z")
            << utc("2026-01-11T02:50:00Z") << utc("2026-01-11T04:00:00Z") << true << 1880.0 << 37.0;
        QTest::newRow("stops at the left edge: left out")
            << "Europe/Berlin" << "2026-01-10T20:47:00" << "2026-01-10T20:00:00" << utc("2026-01-10T19:00:00Z")
            << utc("2026-01-10T18:00:00Z") << utc("2026-01-10T19:00:00Z") << false << 0.0 << 8.0;
        QTest::newRow("starts at the right edge: left out")
            << "Europe/Berlin" << "2026-01-10T20:47:00" << "2026-01-10T20:00:00" << utc("2026-01-10T19:00:00Z")
            << utc("2026-01-11T03:00:00Z") << utc("2026-01-11T04:00:00Z") << false << 1920.0 << 8.0;
        QTest::newRow("one minute is raised to 8 pixels")
            << "Europe/Berlin" << "2026-01-10T20:47:00" << "2026-01-10T20:00:00" << utc("2026-01-10T19:00:00Z")
            << utc("2026-01-10T20:00:00Z") << utc("2026-01-10T20:01:00Z") << true << 240.0 << 8.0;
        QTest::newRow("the part below a second is dropped")
            << "Europe/Berlin" << "2026-01-10T20:47:00" << "2026-01-10T20:00:00" << utc("2026-01-10T19:00:00Z")
            << utc("2026-01-10T19:00:59.999Z") << utc("2026-01-10T20:00:00Z") << true << 59 / 60.0 * 4
            << 240 - 59 / 60.0 * 4 - 3;
        // The clocks go forward (02:00 CET -> 03:00 CEST on 29 March 2026): at 03:10 the window
        // opens at 01:30, half an hour of elapsed time before 03:00.
        QTest::newRow("clocks forward: 03:10 opens at 01:30, 03:00 stands at 120")
            << "Europe/Berlin" << "2026-03-29T03:10:00" << "2026-03-29T01:30:00" << utc("2026-03-29T00:30:00Z")
            << utc("2026-03-29T01:00:00Z") << utc("2026-03-29T02:00:00Z") << true << 120.0 << 237.0;
        // The clocks go back (03:00 CEST -> 02:00 CET on 25 October 2026): at 02:10 CET the
        // window opens at 02:30 CEST, and the second 02:00 (CET) lies 30 minutes later.
        QTest::newRow("clocks back: 02:10 CET opens at 02:30 CEST")
            << "Europe/Berlin" << "" << "2026-10-25T02:30:00" << utc("2026-10-25T00:30:00Z")
            << utc("2026-10-25T01:00:00Z") << utc("2026-10-25T02:00:00Z") << true << 120.0 << 237.0;
        // A zone half an hour off the hour.
        QTest::newRow("Kolkata 20:47 opens at 20:00")
            << "Asia/Kolkata" << "2026-01-10T20:47:00" << "2026-01-10T20:00:00" << utc("2026-01-10T14:30:00Z")
            << utc("2026-01-10T14:00:00Z") << utc("2026-01-10T15:00:00Z") << true << 0.0 << 117.0;
    }
    void geometry() {
        QFETCH(QString, zone);
        QFETCH(QString, now);
        QFETCH(QString, start);
        QFETCH(qint64, startUtc);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(bool, shown);
        QFETCH(double, left);
        QFETCH(double, width);
        const QTimeZone tz(zone.toLatin1());
        QVERIFY(tz.isValid());
        // The second 02:10 of the night the clocks go back (01:10 UTC).
        const qint64 nowMs = now.isEmpty() ? utc("2026-10-25T01:10:00Z") : at(now, tz).toMSecsSinceEpoch();
        const QDateTime windowStart = guide::windowStart(nowMs, tz);
        QCOMPARE(windowStart.toMSecsSinceEpoch(), startUtc);
        QCOMPARE(windowStart.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), start);
        QCOMPARE(guide::inWindow(from, to, startUtc), shown);
        const guide::Cell cell = guide::cellOf(from, to, startUtc);
        QCOMPARE(cell.left, left);
        QCOMPARE(cell.width, width);
    }

    // Where the shared timeline goes when a cell gains the focus (viewport 800, timeline 1920).
    void reveal_data() {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("to"); // -1: no move
        QTest::newRow("in view: no move") << 400.0 << 500.0 << 200.0 << -1.0;
        QTest::newRow("50 left of the view: 16 in from the left") << 400.0 << 350.0 << 100.0 << 334.0;
        QTest::newRow("past the right edge") << 0.0 << 760.0 << 100.0 << 744.0;
        QTest::newRow("limited to the start") << 100.0 << 0.0 << 100.0 << 0.0;
        QTest::newRow("limited to the end") << 0.0 << 1880.0 << 37.0 << 1120.0;
    }
    void reveal() {
        QFETCH(double, offset);
        QFETCH(double, left);
        QFETCH(double, width);
        QFETCH(double, to);
        QCOMPARE(guide::revealTo(offset, 800, left, width, 1920 - 800).value_or(-1), to);
    }

    // The cells a row draws for a part of the timeline: those reaching into [from, to), a cell
    // counting with the gap after it. Cells at 0..97, 100..197, 200..297, 300..397.
    void cellSpan_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("the whole row") << -120.0 << 1000.0 << 0 << 3;
        QTest::newRow("inside one cell") << 120.0 << 180.0 << 1 << 1;
        QTest::newRow("the gap belongs to the cell before") << 98.0 << 99.0 << 0 << 0;
        QTest::newRow("ends where a cell starts: left out") << 0.0 << 200.0 << 0 << 1;
        QTest::newRow("starts where a cell's gap ends") << 300.0 << 1000.0 << 3 << 3;
        QTest::newRow("past the last cell: none") << 400.0 << 900.0 << 0 << -1;
        QTest::newRow("before the first cell: none") << -240.0 << 0.0 << 0 << -1;
    }
    void cellSpan() {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, first);
        QFETCH(int, last);
        const QList<guide::Cell> cells{{0, 97}, {100, 97}, {200, 97}, {300, 97}};
        QCOMPARE(guide::cellSpan(cells, from, to), (guide::Span{first, last}));
    }

    // First pick selects, the second opens; embedded, every pick opens. Focus selects.
    void pickRule() {
        Recorder routes;
        ItemRouter::instance().setRoutes(&routes);
        StateFixture f;
        waitTask(f.app->activate(AppState::demoSource()));
        GuideModel model;
        model.setStates(f.app.get(), f.settings.get());
        QVERIFY(model.count() >= 3);
        QCOMPARE(model.previewRow(), 0); // nothing selected: the first channel

        QVERIFY(model.pick(2, -1));
        QCOMPARE(model.previewRow(), 2);
        QVERIFY(routes.keys.isEmpty());
        NavGuard::reset();
        model.activate(2, -1); // the same channel again: it opens, the list as its queue
        QCOMPARE(routes.keys, QStringList{model.keyAt(2)});
        QCOMPARE(routes.queues.last(), model.count());
        model.activate(1, -1); // another channel: only the pane changes
        QCOMPARE(routes.keys.size(), 1);
        QCOMPARE(model.previewRow(), 1);

        model.focused(0, -1);
        QCOMPARE(model.previewRow(), 0);
        QVERIFY(!model.pick(0, -1)); // focusing selected it, so activating opens at once

        // Embedded: no selection of its own (a name cell reports nothing; the programme cells are
        // covered with the prime home, whose library has a guide).
        model.setEmbedded(true);
        QSignalSpy focusedSpy(&model, &GuideModel::programmeFocused);
        model.focused(1, -1);
        QCOMPARE(focusedSpy.size(), 0);
        QCOMPARE(model.previewRow(), 0);
        const int before = int(routes.keys.size());
        NavGuard::reset(); // (a second navigation within a moment is refused)
        model.activate(2, -1);
        QCOMPARE(routes.keys.size(), before + 1);
        ItemRouter::instance().setRoutes(nullptr);
    }

    // List mode over 2,000 channels of an Xtream source: a fast scroll asks for nothing until the
    // list rests, then only for the rows on screen, at most three at a time; rows that left before
    // their turn are never asked for; an answer is kept by the channel's key.
    void shortGuidesFollowTheRowsOnScreen() {
        FakeXtream xt(QStringLiteral("u"), QStringLiteral("p"));
        xt.setList(XtreamList::LiveCategories, QByteArray("[{\"category_id\":\"1\",\"category_name\":\"News\"}]"));
        xt.setList(XtreamList::Live, liveStreams(2000));
        for (XtreamList l : {XtreamList::MovieCategories, XtreamList::Movies, XtreamList::SeriesCategories,
                             XtreamList::Series})
            xt.setList(l, QByteArray("[]"));
        const qint64 now = QDateTime::currentMSecsSinceEpoch() / 1000;
        const QByteArray epg = "{\"epg_listings\":[{\"title\":\"Tm93\",\"start_timestamp\":\"" +
                               QByteArray::number(now - 600) + "\",\"stop_timestamp\":\"" +
                               QByteArray::number(now + 600) + "\"},{\"title\":\"TGF0ZXI=\",\"start_timestamp\":\"" +
                               QByteArray::number(now + 600) + "\",\"stop_timestamp\":\"" +
                               QByteArray::number(now + 1200) + "\"}]}";
        for (int i = 1; i <= 2000; ++i)
            xt.setAnswer(QStringLiteral("get_short_epg"), QString::number(i),
                         Reply::json(epg).delayHead(std::chrono::milliseconds(900)));
        StateFixture f;
        waitTask(f.app->addSource(
            xtreamSource(QStringLiteral("X"), xt.serverAddress(), QStringLiteral("u"), QStringLiteral("p"))));
        QVERIFY(f.settle());
        GuideModel model;
        model.setStates(f.app.get(), f.settings.get());
        model.setGridMode(false);
        ShortGuideQueue *queue = model.shortGuides();
        QCOMPARE(queue, sharedShortGuides(f.app.get()));
        // A pause longer than the product's, so that a slow moment of a busy machine during the
        // scroll below is not taken for the list coming to rest.
        const int pause = 600;
        queue->setSettlePause(std::chrono::milliseconds(pause));
        const int n = model.count();
        QVERIFY(n > 1900);
        const int shortBefore = xt.count(QStringLiteral("get_short_epg"));
        const auto asked = [&] { return xt.count(QStringLiteral("get_short_epg")) - shortBefore; };
        xt.server.resetMaxInFlight();

        // A fast scroll: ten rows on screen, moving 40 rows every 16 ms through the whole list.
        for (int first = 0; first + 10 <= n; first += 40) {
            model.setRowsOnScreen(first, first + 9);
            QTest::qWait(16);
        }
        model.setRowsOnScreen(n - 10, n - 1);
        QCOMPARE(asked(), 0);
        // Exactly the rows on screen are shown to the queue.
        QCOMPARE(model.keysOnScreen().size(), 10);
        for (int i = 0; i < n - 10; i += 97)
            QCOMPARE(queue->isShown(model.keyAt(i)), false);
        for (int i = n - 10; i < n; ++i)
            QVERIFY(queue->isShown(model.keyAt(i)));

        // At rest: the ten rows on screen, three at a time.
        QTRY_COMPARE_WITH_TIMEOUT(asked(), 10, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(queue->idle(), 20000);
        QVERIFY(xt.server.maxInFlight() <= ShortGuideQueue::kMaxRunning);
        QTRY_COMPARE(model.data(model.index(n - 5), GuideModel::ShortPendingRole).toBool(), false);
        const QString line = model.data(model.index(n - 5), GuideModel::ShortLineRole).toString();
        QVERIFY2(line.contains(u"Now") && line.contains(u"Next ") && line.contains(u"Later"), qPrintable(line));
        QCOMPARE(model.data(model.index(5), GuideModel::ShortLineRole).toString(), QStringLiteral("\u2026"));

        // Rows that leave the screen before their turn are dropped from the queue: of rows 0 to 9
        // only the first three went out before the list moved on (each answer takes 0.9 s, so the
        // other seven are still waiting for a free slot when it moves).
        model.setRowsOnScreen(0, 9);
        QTRY_COMPARE_WITH_TIMEOUT(asked(), 13, 20000);
        model.setRowsOnScreen(1000, 1009);
        QVERIFY(!queue->isShown(model.keyAt(0)));
        QVERIFY(queue->isShown(model.keyAt(1000)));
        QTRY_COMPARE_WITH_TIMEOUT(asked(), 23, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(queue->idle(), 20000);
        QCOMPARE(model.data(model.index(2), GuideModel::ShortPendingRole).toBool(), false);
        QCOMPARE(model.data(model.index(3), GuideModel::ShortLineRole).toString(), QStringLiteral("\u2026"));
        // Rows whose guide is known are not asked again.
        model.setRowsOnScreen(n - 10, n - 1);
        QTest::qWait(pause * 2);
        QCOMPARE(asked(), 23);
        QCOMPARE(model.data(model.index(n - 5), GuideModel::ShortLineRole).toString(), line);

        // The grid, or the model going, leaves nothing shown.
        model.setGridMode(true);
        QVERIFY(model.gridWanted());
        QVERIFY(model.keysOnScreen().isEmpty());
        for (int i = n - 10; i < n; ++i)
            QVERIFY(!queue->isShown(model.keyAt(i)));
        model.setGridMode(false);
        {
            GuideModel other;
            other.setStates(f.app.get(), f.settings.get());
            other.setGridMode(false);
            other.setRowsOnScreen(5, 7);
            QVERIFY(queue->isShown(other.keyAt(6)));
        }
        QVERIFY(!queue->isShown(model.keyAt(6)));
    }

    // Two views of the same channel each hold it on screen: it stays shown until both let it go;
    // a new list keeps the rows' place and shows the channels now in them.
    void rowsOnScreenAreCounted() {
        StateFixture f;
        waitTask(f.app->activate(AppState::demoSource()));
        GuideModel a;
        a.setStates(f.app.get(), f.settings.get());
        a.setGridMode(false);
        GuideModel b;
        b.setStates(f.app.get(), f.settings.get());
        b.setGridMode(false);
        ShortGuideQueue *queue = sharedShortGuides(f.app.get());
        QVERIFY(a.count() >= 3);
        a.setRowsOnScreen(0, 1);
        b.setRowsOnScreen(1, 2);
        a.setRowsOnScreen(1, 1); // row 0 left, row 1 stays
        QVERIFY(!queue->isShown(a.keyAt(0)));
        QVERIFY(queue->isShown(a.keyAt(1)));
        b.setRowsOnScreen(0, -1);
        QVERIFY(queue->isShown(a.keyAt(1))); // still on screen in the first view
        QVERIFY(!queue->isShown(a.keyAt(2)));
        // A category with other channels: the same rows show the new list's channels.
        const QString first = a.keyAt(1);
        QVERIFY(a.chips().size() > 1);
        a.chooseChip(a.chips().size() - 1);
        const QStringList now = a.keysOnScreen();
        QCOMPARE(now.size(), a.count() > 1 ? 1 : 0);
        for (const QString &key : now)
            QVERIFY(queue->isShown(key));
        if (!now.contains(first)) QVERIFY(!queue->isShown(first));
    }

    // Two sources whose channels share an id keep their own short guides.
    void shortGuidesAreKeptByKey() {
        QStringList asked;
        ShortGuideQueue guides([&asked](MediaItem item) -> QCoro::Task<QList<EpgEntry>> {
            asked << item.key();
            const QString title = item.src ? *item.src : QStringLiteral("main");
            return [](QString t) -> QCoro::Task<QList<EpgEntry>> {
                co_return QList<EpgEntry>{EpgEntry{t, 0, 1}};
            }(title);
        });
        guides.setSettlePause(std::chrono::milliseconds(0));
        MediaItem a;
        a.id = QStringLiteral("7");
        a.name = QStringLiteral("Seven");
        MediaItem b = a;
        b.src = QStringLiteral("Other");
        guides.show(a);
        guides.show(b);
        QTRY_VERIFY(guides.known(b.key()));
        QTRY_VERIFY(guides.known(a.key()));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(guides.entries(a.key()).value(0).title, QStringLiteral("main"));
        QCOMPARE(guides.entries(b.key()).value(0).title, QStringLiteral("Other"));
    }
};

QTEST_MAIN(TstGuide)
#include "tst_guide.moc"
