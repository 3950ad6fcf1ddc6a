// The cable home: its rules (start channel, steps without wrap-around, the channels beside the
// current one, now and next with the minutes left), its view-model over a real application state
// with a loopback Xtream account (categories, an empty category, the current channel's short guide
// through the shared queue, opening with the channel list as the queue), and the view itself in a
// window: the wide and narrow forms and the keys.
#include "app_state_fixture.h"
#include "cable/cable_home_model.h"
#include "cable/cable_rules.h"
#include "home/home_routes.h"
#include "support/recording_routes.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "launcher_home_fixture.h"
#include "nav_guard.h"
#include "qml_states.h"
#include "shared_short_guides.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "support/items.h"
#include "util/clock.h"
#include "util/time_format.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

Q_DECLARE_METATYPE(kv::EpgEntry)

using namespace kv;
using namespace kv::test;

namespace {


// Seven channels: News One (1), News Two (1), Sport One (2), News Three (1), Sport Two (2),
// News Four (1) and Mystery, whose category the account does not list; a category without
// channels (Radio).
const QByteArray kCategories = R"([{"category_id":"1","category_name":"News"},)"
                               R"({"category_id":"2","category_name":"Sport"},)"
                               R"({"category_id":"3","category_name":"Radio"}])";

QByteArray liveStreams() {
    const std::pair<const char *, const char *> channels[] = {{"News One", "1"},   {"News Two", "1"},
                                                              {"Sport One", "2"},  {"News Three", "1"},
                                                              {"Sport Two", "2"},  {"News Four", "1"},
                                                              {"Mystery", "9"}};
    QByteArray out = "[";
    int id = 0;
    for (const auto &[name, cat] : channels) {
        ++id;
        out += QByteArray(id > 1 ? "," : "") + "{\"num\":" + QByteArray::number(id) + ",\"name\":\"" + name +
               "\",\"stream_type\":\"live\",\"stream_id\":" + QByteArray::number(id) + ",\"category_id\":\"" + cat +
               "\",\"epg_channel_id\":\"\"}";
    }
    return out + "]";
}

// A short-guide answer: (title, start, stop) with times in epoch milliseconds.

// A loopback account with the seven channels, signed in on a state made as start-up makes it.
struct Account {
    FakeXtream xt{QStringLiteral("u"), QStringLiteral("p")};
    std::unique_ptr<StateFixture> f;
    Account() {
        xt.setList(XtreamList::LiveCategories, kCategories);
        xt.setList(XtreamList::Live, liveStreams());
    }
    bool start() {
        f = std::make_unique<StateFixture>();
        waitTask(f->app->addSource(
            xtreamSource(QStringLiteral("Cable"), xt.serverAddress(), QStringLiteral("u"), QStringLiteral("p"))));
        return f->settle() && f->app->shown()->live.size() == 7;
    }
    AppState &app() { return *f->app; }
    MediaItemPtr channel(int number) { return app().shown()->live.at(number - 1); }
};

EpgEntry entry(qint64 start, qint64 stop, const char *title = "P") {
    return EpgEntry{QString::fromLatin1(title), start, stop};
}

constexpr qint64 kMinute = 60'000;

} // namespace

class TstCableHome : public QObject {
    Q_OBJECT

    Account m_account;
    kv::test::RecordingRoutes m_routes;

private Q_SLOTS:
    void initTestCase() {
        L10n::use(QStringLiteral("en"));
        ItemRouter::instance().setRoutes(&m_routes);
        QVERIFY(m_account.start());
    }
    void cleanupTestCase() {
        ItemRouter::instance().setRoutes(nullptr);
        QmlStates::clear();
    }
    void init() {
        m_routes.keys.clear();
        m_routes.queues.clear();
        m_account.app().clearRecents();
        NavGuard::reset();
    }

    // --- The rules ---

    void startIndex_data() {
        QTest::addColumn<QStringList>("recents"); // ids; "film:<id>" is a film
        QTest::addColumn<int>("start");
        QTest::newRow("no recents") << QStringList() << 0;
        QTest::newRow("the recent channel's place") << QStringList{"4"} << 3;
        QTest::newRow("a recent channel not in the library: channel 1") << QStringList{"99"} << 0;
        QTest::newRow("films are passed over") << QStringList{"film:4", "3"} << 2;
        QTest::newRow("only the first live recent counts") << QStringList{"99", "3"} << 0;
    }
    void startIndex() {
        QFETCH(QStringList, recents);
        QFETCH(int, start);
        ItemList::Vector r;
        for (const QString &id : recents)
            r.push_back(id.startsWith(u"film:") ? item(id.mid(5), id, MediaKind::movie) : item(id, id));
        ItemList::Vector channels;
        for (int i = 1; i <= 6; ++i)
            channels.push_back(item(QString::number(i), QString::number(i)));
        QCOMPARE(cable::startIndex(ItemList(std::move(r)), ItemList(std::move(channels))), start);
    }

    void steps_data() {
        QTest::addColumn<int>("stored"); // -1: none stored
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("after"); // -1: none
        QTest::newRow("Down from none") << -1 << 1 << 5 << 1;
        QTest::newRow("Up on the first stays") << 0 << -1 << 5 << 0;
        QTest::newRow("Down on the first") << 0 << 1 << 5 << 1;
        QTest::newRow("Down on the last stays") << 4 << 1 << 5 << 4;
        QTest::newRow("a stored index past a shorter list") << 9 << -1 << 5 << 4;
        QTest::newRow("an empty list changes nothing") << -1 << 1 << 0 << -1;
    }
    void steps() {
        QFETCH(int, stored);
        QFETCH(int, delta);
        QFETCH(int, length);
        QFETCH(int, after);
        const std::optional<int> s = stored < 0 ? std::nullopt : std::optional<int>(stored);
        QCOMPARE(cable::stepped(s, delta, length).value_or(-1), after);
    }

    void swipes_data() {
        QTest::addColumn<double>("velocity");
        QTest::addColumn<int>("step");
        QTest::newRow("fast upward: next channel") << -260.0 << 1;
        QTest::newRow("fast downward: channel before") << 260.0 << -1;
        QTest::newRow("200 exactly: nothing") << -200.0 << 0;
        QTest::newRow("slow: nothing") << 120.0 << 0;
    }
    void swipes() {
        QFETCH(double, velocity);
        QFETCH(int, step);
        QCOMPARE(cable::swipeStep(velocity), step);
    }

    void neighbours_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("beside");
        QTest::newRow("first of many") << 0 << 10 << QList<int>{0, 1, 2};
        QTest::newRow("second") << 1 << 10 << QList<int>{0, 1, 2, 3};
        QTest::newRow("middle") << 5 << 10 << QList<int>{3, 4, 5, 6, 7};
        QTest::newRow("last") << 9 << 10 << QList<int>{7, 8, 9};
        QTest::newRow("alone") << 0 << 1 << QList<int>{0};
        QTest::newRow("empty list") << 0 << 0 << QList<int>{};
    }
    void neighbours() {
        QFETCH(int, current);
        QFETCH(int, length);
        QFETCH(QList<int>, beside);
        QCOMPARE(cable::neighbours(current, length), beside);
    }

    // Programmes at minutes from now (now = 0).
    void nowNext_data() {
        QTest::addColumn<QList<EpgEntry>>("entries");
        QTest::addColumn<QString>("now");  // title, empty for none
        QTest::addColumn<QString>("next"); // title, empty for none
        QTest::newRow("no entries") << QList<EpgEntry>{} << "" << "";
        QTest::newRow("running and the one after")
            << QList<EpgEntry>{entry(-10 * kMinute, 20 * kMinute, "A"), entry(20 * kMinute, 50 * kMinute, "B")}
            << "A" << "B";
        QTest::newRow("after a gap")
            << QList<EpgEntry>{entry(-10 * kMinute, 20 * kMinute, "A"), entry(35 * kMinute, 50 * kMinute, "B")}
            << "A" << "B";
        QTest::newRow("one starting before the running one stops is passed over")
            << QList<EpgEntry>{entry(-10 * kMinute, 20 * kMinute, "A"), entry(10 * kMinute, 40 * kMinute, "X"),
                               entry(40 * kMinute, 60 * kMinute, "B")}
            << "A" << "B";
        QTest::newRow("nothing running: the first starting after now")
            << QList<EpgEntry>{entry(-60 * kMinute, -30 * kMinute, "Old"), entry(15 * kMinute, 30 * kMinute, "B"),
                               entry(30 * kMinute, 60 * kMinute, "C")}
            << "" << "B";
        QTest::newRow("nothing running, all past") << QList<EpgEntry>{entry(-60 * kMinute, -30 * kMinute, "Old")}
                                                   << "" << "";
        QTest::newRow("running, nothing after")
            << QList<EpgEntry>{entry(-60 * kMinute, -30 * kMinute, "Old"), entry(-10 * kMinute, 20 * kMinute, "A")}
            << "A" << "";
        QTest::newRow("the first running entry wins")
            << QList<EpgEntry>{entry(-10 * kMinute, 20 * kMinute, "A"), entry(-5 * kMinute, 30 * kMinute, "A2"),
                               entry(30 * kMinute, 40 * kMinute, "B")}
            << "A" << "B";
    }
    void nowNext() {
        QFETCH(QList<EpgEntry>, entries);
        QFETCH(QString, now);
        QFETCH(QString, next);
        const cable::NowNext nn = cable::nowNext(entries, 0);
        QCOMPARE(nn.now ? nn.now->title : QString(), now);
        QCOMPARE(nn.next ? nn.next->title : QString(), next);
    }

    void minutesAndProgress_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("stop");
        QTest::addColumn<int>("left");
        QTest::addColumn<double>("elapsed");
        QTest::newRow("halfway") << -30 * kMinute << 30 * kMinute << 30 << 0.5;
        QTest::newRow("part of a minute is dropped") << -30 * kMinute << 30 * kMinute + 59'999 << 30
                                                     << 1800.0 / 3659;
        QTest::newRow("20,000 minutes left shows 9999") << -kMinute << 20'000 * kMinute << 9999 << 60.0 / 1'200'060;
        QTest::newRow("stop already passed: 0") << -30 * kMinute << -kMinute << 0 << 1.0;
        QTest::newRow("not started yet: nothing elapsed") << 5 * kMinute << 35 * kMinute << 35 << 0.0;
        QTest::newRow("no length: counts as one second") << -500LL << 0LL << 0 << 0.0;
    }
    void minutesAndProgress() {
        QFETCH(qint64, start);
        QFETCH(qint64, stop);
        QFETCH(int, left);
        QFETCH(double, elapsed);
        QCOMPARE(cable::minutesLeft(entry(start, stop), 0), left);
        QCOMPARE(cable::elapsed(entry(start, stop), 0), elapsed);
    }

    // --- The view-model over the account ---

    // Where a new view starts: the recent channel's place, once.
    void startChannel_data() {
        QTest::addColumn<QString>("recent"); // "none", a channel number, or "elsewhere"
        QTest::addColumn<int>("number");
        QTest::newRow("no recents") << "none" << 1;
        QTest::newRow("recent channel 4") << "4" << 4;
        QTest::newRow("a recent channel not in the library") << "elsewhere" << 1;
    }
    void startChannel() {
        QFETCH(QString, recent);
        QFETCH(int, number);
        AppState &app = m_account.app();
        if (recent == u"elsewhere")
            app.markWatched(item(QStringLiteral("elsewhere"), QStringLiteral("Elsewhere TV")));
        else if (recent != u"none")
            app.markWatched(m_account.channel(recent.toInt()));
        CableHomeModel model;
        model.setStates(&app, m_account.f->settings.get());
        QCOMPARE(model.count(), 7);
        QCOMPARE(model.number(), number);
        // Another channel played later does not move a view that has started.
        app.markWatched(m_account.channel(6));
        QCOMPARE(model.number(), number);
    }

    // Steps at the ends of the list; the picture's texts follow the current channel.
    void stepping() {
        CableHomeModel model;
        model.setStates(&m_account.app(), m_account.f->settings.get());
        QSignalSpy current(&model, &CableHomeModel::currentChanged);
        model.step(-1);
        QCOMPARE(model.number(), 1);
        QCOMPARE(current.count(), 0);
        QCOMPARE(model.name(), QStringLiteral("NEWS ONE"));
        QCOMPARE(model.categoryName(), QStringLiteral("News"));
        QCOMPARE(model.label(), QStringLiteral("Channel 1 News One, press to watch"));
        model.step(1);
        QCOMPARE(model.number(), 2);
        QCOMPARE(current.count(), 1);
        QCOMPARE(model.tile().name(), QStringLiteral("News Two"));
        for (int i = 0; i < 10; ++i)
            model.step(1);
        QCOMPARE(model.number(), 7);
        // A category the account does not list reads "Live".
        QCOMPARE(model.categoryName(), QStringLiteral("Live"));
        model.step(1);
        QCOMPARE(model.number(), 7);
        model.swipe(300); // downward: the channel before
        QCOMPARE(model.number(), 6);
    }

    // The channels beside the current one at the ends and in the middle.
    void neighbourTiles_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("tiles"); // number and name, the current one marked
        QTest::newRow("first") << 1 << QStringList{"*1 News One", "2 News Two", "3 Sport One"};
        QTest::newRow("middle") << 4
                                << QStringList{"2 News Two", "3 Sport One", "*4 News Three", "5 Sport Two",
                                               "6 News Four"};
        QTest::newRow("last") << 7 << QStringList{"5 Sport Two", "6 News Four", "*7 Mystery"};
    }
    void neighbourTiles() {
        QFETCH(int, number);
        QFETCH(QStringList, tiles);
        CableHomeModel model;
        model.setStates(&m_account.app(), m_account.f->settings.get());
        model.step(number - 1);
        const CableNeighbours *beside = model.neighbours();
        QStringList shown;
        for (int row = 0; row < beside->count(); ++row) {
            const QModelIndex i = beside->index(row);
            shown << (beside->data(i, CableNeighbours::CurrentRole).toBool() ? QStringLiteral("*") : QString()) +
                         beside->data(i, CableNeighbours::NumberRole).toString() + u' ' +
                         beside->data(i, CableNeighbours::NameRole).toString();
        }
        QCOMPARE(shown, tiles);
    }

    // A tap on the current channel's tile opens it with the channel list; another tile only
    // moves to its channel.
    void pickNeighbour() {
        CableHomeModel model;
        model.setStates(&m_account.app(), m_account.f->settings.get());
        model.step(2);
        model.pickNeighbour(1);
        QCOMPARE(model.number(), 2);
        QVERIFY(m_routes.keys.isEmpty());
        model.pickNeighbour(1);
        QCOMPARE(m_routes.keys, QStringList{m_account.channel(2)->key()});
        QCOMPARE(m_routes.queues, QList<int>{7});
        QCOMPARE(model.number(), 2);
    }

    // Categories: the list narrows and starts at its first channel; "ALL" goes back to channel 1
    // of the whole list, not to the recent one; a category without channels leaves number 1, no
    // name, no tiles, and the keys and OK do nothing.
    void categories() {
        AppState &app = m_account.app();
        app.markWatched(m_account.channel(4));
        CableHomeModel model;
        model.setStates(&app, m_account.f->settings.get());
        QCOMPARE(model.chips(), (QStringList{"ALL", "NEWS", "SPORT", "RADIO"}));
        QCOMPARE(model.chip(), 0);
        QCOMPARE(model.number(), 4);

        model.pickChip(2);
        QCOMPARE(model.chip(), 2);
        QCOMPARE(model.count(), 2);
        QCOMPARE(model.number(), 1);
        QCOMPARE(model.name(), QStringLiteral("SPORT ONE"));
        QCOMPARE(model.categoryName(), QStringLiteral("Sport"));
        model.step(1);
        QCOMPARE(model.name(), QStringLiteral("SPORT TWO"));
        model.open();
        QCOMPARE(m_routes.keys, QStringList{m_account.channel(5)->key()});
        QCOMPARE(m_routes.queues, QList<int>{2});

        model.pickChip(0);
        QCOMPARE(model.count(), 7);
        QCOMPARE(model.number(), 1);
        QCOMPARE(model.chip(), 0);

        model.pickChip(3);
        QCOMPARE(model.count(), 0);
        QVERIFY(!model.empty()); // the library has channels: the picture stays
        QCOMPARE(model.number(), 1);
        QCOMPARE(model.name(), QString());
        QVERIFY(!model.tile().valid());
        QCOMPARE(model.categoryName(), QStringLiteral("Live"));
        QCOMPARE(model.neighbours()->count(), 0);
        QCOMPARE(model.nowText(), QStringLiteral("No guide data for this channel"));
        QCOMPARE(model.nextText(), QString());
        model.step(1);
        model.swipe(-400);
        QCOMPARE(model.number(), 1);
        NavGuard::reset();
        model.open();
        QCOMPARE(m_routes.keys.size(), 1);
    }

    // A library without channels: only the notice shows; nothing to step through or open.
    void emptyLibrary() {
        StateFixture f;
        CableHomeModel model;
        model.setStates(f.app.get(), f.settings.get());
        QVERIFY(model.empty());
        QCOMPARE(model.count(), 0);
        QCOMPARE(model.number(), 1);
        model.step(1);
        model.open();
        QCOMPARE(model.number(), 1);
        QVERIFY(m_routes.keys.isEmpty());
    }

    // The picture's hint asks for OK in the wide form and for a tap in the narrow one.
    void hint() {
        CableHomeModel model;
        model.setStates(&m_account.app(), m_account.f->settings.get());
        QCOMPARE(model.hint(), QStringLiteral("News  ·  press OK to watch"));
        model.setWide(false);
        QCOMPARE(model.hint(), QStringLiteral("News  ·  tap to watch"));
    }

    // --- The view in a window ---

    // The registered view file, loaded as the home loads it, wide and narrow by the window's
    // width and TV mode.
    void forms_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<bool>("wide");
        QTest::newRow("799 wide: narrow") << 799 << false << false;
        QTest::newRow("800 wide: wide") << 800 << false << true;
        QTest::newRow("600 wide in TV mode: wide") << 600 << true << true;
    }
    void forms() {
        QFETCH(int, width);
        QFETCH(bool, tv);
        QFETCH(bool, wide);
        View view(m_account, tv, QSize(width, 600));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_VERIFY(view.find("cableHint"));
        QCOMPARE(view.shown("cableChipRow"), !wide);
        QCOMPARE(view.shown("cableChips"), wide);
        QCOMPARE(view.shown("cableSoftKeys"), wide);
        QCOMPARE(view.shown("cableNeighbours"), wide);
        QCOMPARE(view.find("cableHint")->property("text").toString(),
                 wide ? QStringLiteral("News  ·  press OK to watch") : QStringLiteral("News  ·  tap to watch"));
        if (tv) QTRY_COMPARE(view.focused(), QStringLiteral("cablePicture"));
    }

    // Up and Down change channel and keep the focus on the picture; Left and Right move the focus
    // as everywhere; OK opens the channel with the list as its queue.
    void keys() {
        View view(m_account, false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        auto *model = qobject_cast<CableHomeModel *>(view.home->property("model").value<QObject *>());
        QVERIFY(model);
        QTRY_COMPARE(view.focused(), QStringLiteral("cablePicture"));
        QTest::keyClick(&view.window, Qt::Key_Down);
        QCOMPARE(model->number(), 2);
        QCOMPARE(view.focused(), QStringLiteral("cablePicture"));
        QTest::keyClick(&view.window, Qt::Key_Up);
        QTest::keyClick(&view.window, Qt::Key_Up);
        QCOMPARE(model->number(), 1);
        QCOMPARE(view.focused(), QStringLiteral("cablePicture"));
        // A held key repeats the step.
        QTest::keyPress(&view.window, Qt::Key_Down);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(&view.window, &repeat);
        QTest::keyRelease(&view.window, Qt::Key_Down);
        QCOMPARE(model->number(), 3);
        QCOMPARE(view.find("cableNumber")->property("text").toString(), QStringLiteral("3"));

        QTest::keyClick(&view.window, Qt::Key_Right);
        QVERIFY2(view.focused().startsWith(u"cableChip"), qPrintable(view.focused()));
        // Up and Down belong to the chip column there.
        QTest::keyClick(&view.window, Qt::Key_Down);
        QCOMPARE(model->number(), 3);
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(model->count(), 4); // the second chip: News
        QCOMPARE(model->number(), 1);
        QTest::keyClick(&view.window, Qt::Key_Left);
        QCOMPARE(view.focused(), QStringLiteral("cablePicture"));
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(m_routes.keys, QStringList{m_account.channel(1)->key()});
        QCOMPARE(m_routes.queues, QList<int>{4});
    }

    // Only the current channel's short guide is asked, through the shared queue: shown while it is
    // current, hidden when another takes its place or the view goes; a channel passed over quickly
    // is never asked. Now and next, the progress and the minutes left come from its answer.
    void guide() {
        Account account;
        const qint64 now = kEvening + 10 * kMinute;
        const qint64 hour = 60 * kMinute;
        account.xt.setAnswer(QStringLiteral("get_short_epg"), QStringLiteral("1"),
                             Reply::json(shortEpg({{"Earlier", kEvening - hour, kEvening},
                                                   {"Evening News", kEvening, kEvening + hour},
                                                   {"Late Show", kEvening + hour + 15 * kMinute, kEvening + 2 * hour}})));
        account.xt.setAnswer(QStringLiteral("get_short_epg"), QStringLiteral("4"),
                             Reply::json(shortEpg({{"Long Night", kEvening - hour, kEvening + 20'000 * kMinute}})));
        QVERIFY(account.start());
        ManualClock clock(now);
        ScopedClock installed(clock);
        ShortGuideQueue *queue = sharedShortGuides(&account.app());
        QVERIFY(queue);
        const bool h24 = account.f->settings->use24h();
        const QString one = account.channel(1)->key();
        const QString two = account.channel(2)->key();
        const auto asked = [&] {
            QStringList ids;
            for (const RecordedRequest &r : account.xt.requestsFor(QStringLiteral("get_short_epg")))
                ids << r.queryItem(QStringLiteral("stream_id"));
            return ids;
        };
        {
            // Passing over channels 1 to 3 quickly: only channel 4, where the view rests, is asked.
            CableHomeModel model;
            model.setStates(&account.app(), account.f->settings.get());
            QCOMPARE(model.nowText(), QString()); // still asked for
            model.step(1);
            model.step(1);
            model.step(1);
            QVERIFY(queue->isShown(account.channel(4)->key()));
            QVERIFY(!queue->isShown(one) && !queue->isShown(two));
            QTRY_VERIFY(queue->idle());
            QCOMPARE(asked(), QStringList{"4"});
            QTRY_VERIFY(model.hasNow());
            QCOMPARE(model.leftText(), QStringLiteral("9999 min left"));
            QCOMPARE(model.nextText(), QString());
        }
        QVERIFY(!queue->isShown(account.channel(4)->key()));

        CableHomeModel model;
        model.setStates(&account.app(), account.f->settings.get());
        QVERIFY(queue->isShown(one));
        QTRY_VERIFY(model.hasNow());
        QCOMPARE(model.nowText(), QStringLiteral("Evening News  ·  ") + fmtTime(kEvening, h24) +
                                      QStringLiteral(" to ") + fmtTime(kEvening + hour, h24));
        QCOMPARE(model.leftText(), QStringLiteral("50 min left"));
        QCOMPARE(model.progress(), 1.0 / 6);
        QCOMPARE(model.nextText(), QStringLiteral("Late Show  ·  ") + fmtTime(kEvening + hour + 15 * kMinute, h24) +
                                       QStringLiteral(" to ") + fmtTime(kEvening + 2 * hour, h24));

        // A channel without guide data.
        model.step(1);
        QVERIFY(queue->isShown(two));
        QVERIFY(!queue->isShown(one));
        QTRY_COMPARE(model.nowText(), QStringLiteral("No guide data for this channel"));
        QVERIFY(!model.hasNow());
        QCOMPARE(model.leftText(), QString());
        QCOMPARE(model.progress(), 0.0);
        QCOMPARE(model.nextText(), QString());

        // Back on channel 1: its answer is at hand, not asked again.
        model.step(-1);
        QVERIFY(model.hasNow());
        QTRY_VERIFY(queue->idle());
        QCOMPARE(asked(), (QStringList{"4", "1", "2"}));
    }

private:
    // The home view in a window of its own, loaded from its registered file inside a TV scope.
    struct View : LauncherView {
        View(Account &account, bool tv, QSize size)
            : LauncherView(*account.f, QStringLiteral("cable"), tv, size, /*shell=*/false) {}
    };
};

QTEST_MAIN(TstCableHome)
#include "tst_cable_home.moc"
