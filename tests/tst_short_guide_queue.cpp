// The shared queue of short guides against the real Xtream client and a loopback server: nothing
// is asked while rows fly past, settled rows are asked a few at a time in the order shown, cached
// guides are served until their programme changes, failures back off, and rows shown from two
// places stay wanted until both let go.
#include "guide/short_guide_queue.h"
#include "sources/xtream_client.h"
#include "support/fake_xtream.h"
#include "util/clock.h"
#include "util/wait.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

constexpr qint64 kNow = 1'709'330'400'000; // a whole second
constexpr qint64 kMin = 60'000;
// A channel's programmes: each pair is a start and an end in minutes from kNow.
using Guide = QList<std::pair<int, int>>;

const QString kAction = QStringLiteral("get_short_epg");

MediaItem channel(int id) {
    MediaItem item;
    item.id = QString::number(id);
    item.name = u"Channel "_qs + item.id;
    item.kind = MediaKind::live;
    return item;
}

QString keyOf(int id) { return channel(id).key(); }

// A get_short_epg answer.
QByteArray guideAnswer(const Guide &minutes) {
    QByteArray listings;
    for (const auto &[from, to] : minutes) {
        if (!listings.isEmpty()) listings += ',';
        listings += R"({"title":")" + QByteArray("Show").toBase64() + R"(","start_timestamp":")" +
                    QByteArray::number((kNow + from * kMin) / 1000) + R"(","stop_timestamp":")" +
                    QByteArray::number((kNow + to * kMin) / 1000) + R"("})";
    }
    return R"({"epg_listings":[)" + listings + "]}";
}

const Guide kOnAir = {{-10, 20}, {20, 50}};

// A provider, its client and a queue reading the test clock.
struct Rig {
    FakeXtream xt;
    XtreamClient client{xt.serverAddress(), QStringLiteral("alice"), QStringLiteral("secret")};
    ManualClock clock{kNow};
    std::unique_ptr<ShortGuideQueue> queue = std::make_unique<ShortGuideQueue>(
        [this](MediaItem item) { return client.shortEpg(item.id); }, &clock);
    QSignalSpy ready{queue.get(), &ShortGuideQueue::ready};

    Rig() {
        queue->setSettlePause(50ms);
        xt.server.setFallback([](const RecordedRequest &) { return Reply::status(404); });
    }

    void answer(int id, Reply reply) { xt.setAnswer(kAction, QString::number(id), std::move(reply)); }
    void answer(int id, const Guide &minutes = kOnAir) {
        answer(id, Reply::json(guideAnswer(minutes)));
    }
    // The stream ids asked for, in the order the server read them.
    QStringList asked() const {
        QStringList out;
        for (const RecordedRequest &r : xt.requestsFor(kAction)) out.append(r.queryItem(QStringLiteral("stream_id")));
        return out;
    }
    int askedFor(int id) const { return int(asked().count(QString::number(id))); }
    bool readyFor(int id) const {
        for (const QList<QVariant> &args : ready) {
            if (args.first().toString() == keyOf(id)) return true;
        }
        return false;
    }
};

} // namespace

class TestShortGuideQueue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows that come and go within the pause, as in a fast scroll, are never asked for; the rows
    // the user stops on are asked for, each once, never more than the limit at a time.
    void settledRowsOnlyFewAtATime_data() {
        QTest::addColumn<int>("maxRunning");
        QTest::newRow("one at a time") << 1;
        QTest::newRow("three at a time") << 3;
        QTest::newRow("four at a time") << 4;
    }
    void settledRowsOnlyFewAtATime() {
        QFETCH(int, maxRunning);
        Rig rig;
        rig.queue->setMaxRunning(maxRunning);
        for (int id = 1; id <= 110; ++id) rig.answer(id, Reply::json(guideAnswer(kOnAir)).delayHead(150ms));

        for (int id = 1; id <= 100; ++id) {
            rig.queue->show(channel(id));
            if (id > 5) rig.queue->hide(keyOf(id - 5));
        }
        for (int id = 96; id <= 100; ++id) rig.queue->hide(keyOf(id));
        QTRY_VERIFY(rig.queue->idle());
        QCOMPARE(rig.asked(), QStringList());

        QStringList shown;
        for (int id = 101; id <= 110; ++id) {
            rig.queue->show(channel(id));
            shown.append(QString::number(id));
        }
        QVERIFY(!rig.queue->known(keyOf(101)));
        QTRY_COMPARE_WITH_TIMEOUT(rig.ready.size(), 10, 20000);
        QVERIFY(rig.queue->idle());
        QStringList asked = rig.asked();
        if (maxRunning == 1) QCOMPARE(asked, shown); // strictly in the order shown
        asked.sort();
        shown.sort();
        QCOMPARE(asked, shown);
        QVERIFY2(rig.xt.server.maxInFlight() <= maxRunning, qPrintable(QString::number(rig.xt.server.maxInFlight())));
        QCOMPARE(rig.queue->entries(keyOf(105)).size(), 2);
        QCOMPARE(rig.queue->entries(keyOf(105)).first().title, u"Show"_qs);
    }

    // A cached guide is there at once and is not asked again; the answer to a request whose row
    // left the screen while it ran is kept too, without a `ready` for the gone row.
    void cachedGuideServedAtOnce() {
        Rig rig;
        rig.answer(1);
        rig.answer(2, Reply::json(guideAnswer(kOnAir)).delayHead(1500ms)); // still running when hidden

        rig.queue->show(channel(1));
        rig.queue->show(channel(2));
        QTRY_VERIFY(rig.readyFor(1));
        QTRY_COMPARE(rig.askedFor(2), 1);
        rig.queue->hide(keyOf(2));
        QTRY_VERIFY(rig.queue->idle());
        QVERIFY(!rig.readyFor(2));

        rig.queue->hide(keyOf(1));
        for (int id : {1, 2}) {
            rig.queue->show(channel(id));
            QCOMPARE(rig.queue->entries(keyOf(id)).size(), 2);
        }
        QTRY_VERIFY(rig.queue->idle());
        QCOMPARE(rig.askedFor(1), 1);
        QCOMPARE(rig.askedFor(2), 1);
    }

    // A row that leaves the screen while it waits for a free slot is never asked for.
    void rowHiddenWhileQueuedNotAsked() {
        Rig rig;
        rig.queue->setMaxRunning(1);
        for (int id : {1, 2, 3}) rig.answer(id, Reply::json(guideAnswer(kOnAir)).delayHead(800ms));

        for (int id : {1, 2, 3}) rig.queue->show(channel(id));
        QTRY_COMPARE(rig.askedFor(1), 1);
        rig.queue->hide(keyOf(3));
        QTRY_VERIFY(rig.queue->idle());
        QCOMPARE(rig.asked(), (QStringList{u"1"_qs, u"2"_qs}));
        QVERIFY(rig.queue->entries(keyOf(3)).isEmpty());
    }

    // A cached guide is asked again on the next show once what it shows as "now" or "next" is over.
    void refreshWhenProgrammeChanges_data() {
        QTest::addColumn<Guide>("guide");
        QTest::addColumn<int>("minutesLater");
        QTest::addColumn<int>("requests");
        const Guide gap = {{-60, -10}, {15, 45}};
        const Guide endsIntoGap = {{-10, 20}, {30, 60}};
        QTest::newRow("running programme still on") << kOnAir << 19 << 1;
        QTest::newRow("running programme just ended") << kOnAir << 20 << 2;
        QTest::newRow("running programme long over") << kOnAir << 90 << 2;
        QTest::newRow("nothing running, next not started") << gap << 14 << 1;
        QTest::newRow("nothing running, next started") << gap << 15 << 2;
        QTest::newRow("running programme ended into a gap") << endsIntoGap << 25 << 2;
        QTest::newRow("no guide data, soon after") << Guide() << 29 << 1;
        QTest::newRow("no guide data, half an hour later") << Guide() << 30 << 2;
    }
    void refreshWhenProgrammeChanges() {
        QFETCH(Guide, guide);
        QFETCH(int, minutesLater);
        QFETCH(int, requests);
        Rig rig;
        rig.answer(7, guide);

        rig.queue->show(channel(7));
        QTRY_VERIFY(rig.readyFor(7));
        rig.queue->hide(keyOf(7));
        rig.clock.advance(minutesLater * kMin);
        rig.queue->show(channel(7));
        QTRY_VERIFY(rig.queue->idle());
        QCOMPARE(rig.askedFor(7), requests);
        QCOMPARE(rig.queue->entries(keyOf(7)).size(), guide.size());
    }

    // A failed request counts as an empty guide for a minute; after that the row is asked again.
    void failureBacksOff() {
        Rig rig;
        rig.answer(9, Reply::status(500));

        rig.queue->show(channel(9));
        QTRY_VERIFY(rig.readyFor(9));
        QVERIFY(rig.queue->known(keyOf(9)));
        QVERIFY(rig.queue->entries(keyOf(9)).isEmpty());

        rig.answer(9);
        rig.clock.advance(59'000);
        rig.queue->hide(keyOf(9));
        rig.queue->show(channel(9));
        QTRY_VERIFY(rig.queue->idle());
        QCOMPARE(rig.askedFor(9), 1);

        rig.clock.advance(1'000);
        rig.queue->hide(keyOf(9));
        rig.queue->show(channel(9));
        QTRY_COMPARE(rig.queue->entries(keyOf(9)).size(), 2);
        QCOMPARE(rig.askedFor(9), 2);
    }

    // The same row shown from two places stays wanted until both let it go; a hide without a
    // show changes nothing.
    void rowShownTwice_data() {
        QTest::addColumn<QString>("steps"); // '+' shows channel 5, '-' hides it
        QTest::addColumn<bool>("wanted");
        QTest::newRow("two show it, one leaves") << u"++-"_qs << true;
        QTest::newRow("two show it, both leave") << u"++--"_qs << false;
        QTest::newRow("one leaves twice, then shows it again") << u"+--+"_qs << true;
        QTest::newRow("hidden before ever shown") << u"-+"_qs << true;
    }
    void rowShownTwice() {
        QFETCH(QString, steps);
        QFETCH(bool, wanted);
        Rig rig;
        rig.answer(5);

        for (QChar step : steps) {
            if (step == u'+') rig.queue->show(channel(5));
            else rig.queue->hide(keyOf(5));
        }
        QCOMPARE(rig.queue->isShown(keyOf(5)), wanted);
        QTRY_VERIFY(rig.queue->idle());
        QCOMPARE(rig.askedFor(5), wanted ? 1 : 0);
        QCOMPARE(rig.readyFor(5), wanted);
    }

    // The queue may go while its requests run: their answers then reach nothing.
    void queueGoneWhileAsking() {
        Rig rig;
        rig.answer(1, Reply::json(guideAnswer(kOnAir)).delayHead(1000ms));
        rig.answer(2);

        rig.queue->show(channel(1));
        QTRY_COMPARE(rig.askedFor(1), 1);
        rig.queue.reset();
        QTRY_COMPARE(rig.xt.server.inFlight(), 0);
        // Another request through the same client ends after the first answer was read.
        QCOMPARE(waitTask(rig.client.shortEpg(u"2"_qs)).size(), 2);
        QCOMPARE(rig.ready.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestShortGuideQueue)
#include "tst_short_guide_queue.moc"
