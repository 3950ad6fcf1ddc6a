// The lounge home: its view-model over a real application state with a loopback Xtream account
// (where the strip starts, categories, the shared channel filter, a tap on a tile, the caption from
// the current channel's short guide through the shared queue, a library without channels), and
// the view itself in a window: the wide and narrow forms, TV mode and the keys.
#include "app_state_fixture.h"
#include "home/home_routes.h"
#include "support/recording_routes.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "launcher_home_fixture.h"
#include "lounge/lounge_home_model.h"
#include "nav_guard.h"
#include "qml_states.h"
#include "shared_short_guides.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "support/items.h"
#include "util/clock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {


constexpr qint64 kMinute = 60'000;
constexpr qint64 kHour = 60 * kMinute;

// Seven channels: News One (1), News Two (1), Sport One (2), News Three (1), Sport Two (2),
// News Four (1) and Mystery, whose category the account does not list; a category without
// channels (Radio). News One has a logo.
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
               "\",\"epg_channel_id\":\"\",\"stream_icon\":\"" + (id == 1 ? "http://127.0.0.1:9/one.png" : "") + "\"}";
    }
    return out + "]";
}


struct Account {
    FakeXtream xt{QStringLiteral("u"), QStringLiteral("p")};
    std::unique_ptr<StateFixture> f;
    Account() {
        xt.setList(XtreamList::LiveCategories, kCategories);
        xt.setList(XtreamList::Live, liveStreams());
        xt.setAnswer(QStringLiteral("get_short_epg"), QStringLiteral("1"),
                     Reply::json(shortEpg({{"Earlier", kEvening - kHour, kEvening},
                                           {"Evening News", kEvening, kEvening + kHour},
                                           {"Late Show", kEvening + kHour, kEvening + 2 * kHour}})));
    }
    bool start() {
        f = std::make_unique<StateFixture>();
        waitTask(f->app->addSource(
            xtreamSource(QStringLiteral("Lounge"), xt.serverAddress(), QStringLiteral("u"), QStringLiteral("p"))));
        return f->settle() && f->app->shown()->live.size() == 7;
    }
    AppState &app() { return *f->app; }
    MediaItemPtr channel(int number) { return app().shown()->live.at(number - 1); }
};

} // namespace

class TstLoungeHome : public QObject {
    Q_OBJECT

    Account m_account;
    kv::test::RecordingRoutes m_routes;

    void filter(const QString &text) { m_account.app().setChannelFilter(ChannelFilter{.text = text}); }
    std::unique_ptr<LoungeHomeModel> model() {
        auto m = std::make_unique<LoungeHomeModel>();
        m->setStates(&m_account.app(), m_account.f->settings.get());
        return m;
    }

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
        filter(QString());
        NavGuard::reset();
    }

    // --- The view-model ---

    // Where a new view starts: the place of the first live channel among the recently played (a
    // film after it does not count), in the strip as the filter leaves it.
    void start_data() {
        QTest::addColumn<QStringList>("played"); // oldest first: channel numbers, "film", "elsewhere"
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("nothing played") << QStringList{} << "" << 1 << "News One";
        QTest::newRow("channel 4 played") << QStringList{"4"} << "" << 4 << "News Three";
        QTest::newRow("a film after it does not count") << QStringList{"5", "film"} << "" << 5 << "Sport Two";
        QTest::newRow("a channel the library lacks") << QStringList{"elsewhere"} << "" << 1 << "News One";
        QTest::newRow("its place in the filtered strip") << QStringList{"6"} << "News" << 4 << "News Four";
        QTest::newRow("hidden by the filter: the first tile") << QStringList{"5"} << "News" << 1 << "News One";
    }
    void start() {
        QFETCH(QStringList, played);
        QFETCH(QString, filter);
        QFETCH(int, number);
        QFETCH(QString, name);
        AppState &app = m_account.app();
        for (const QString &p : played) {
            if (p == u"film")
                app.markWatched(item(QStringLiteral("f1"), QStringLiteral("A film"), MediaKind::movie));
            else if (p == u"elsewhere")
                app.markWatched(item(QStringLiteral("elsewhere"), QStringLiteral("Elsewhere TV")));
            else
                app.markWatched(m_account.channel(p.toInt()));
        }
        this->filter(filter);
        auto m = model();
        QCOMPARE(m->number(), number);
        QCOMPARE(m->name(), name);
        QCOMPARE(m->label(), QStringLiteral("Watch ") + name);
        QCOMPARE(m->data(m->index(number - 1), LoungeHomeModel::CurrentRole).toBool(), true);
        // Another channel played later does not move a view that has started.
        app.markWatched(m_account.channel(2));
        QCOMPARE(m->number(), number);
    }

    // Categories: "All" and the names in order; a chip narrows the strip and always goes to its
    // first channel; a category without channels leaves no channel.
    void categories() {
        m_account.app().markWatched(m_account.channel(5));
        auto m = model();
        QCOMPARE(m->chips(), (QStringList{"All", "News", "Sport", "Radio"}));
        QCOMPARE(m->chip(), 0);
        QCOMPARE(m->name(), QStringLiteral("Sport Two"));
        QSignalSpy replaced(m.get(), &LoungeHomeModel::replaced);
        // Sport holds the current channel: still its first channel.
        m->pickChip(2);
        QCOMPARE(m->chip(), 2);
        QCOMPARE(m->count(), 2);
        QCOMPARE(m->number(), 1);
        QCOMPARE(m->name(), QStringLiteral("Sport One"));
        QCOMPARE(replaced.count(), 1);
        m->activate(1);
        QCOMPARE(m->name(), QStringLiteral("Sport Two"));
        m->pickChip(2);
        QCOMPARE(m->name(), QStringLiteral("Sport One"));

        m->pickChip(0);
        QCOMPARE(m->count(), 7);
        QCOMPARE(m->number(), 1);

        m->pickChip(3);
        QCOMPARE(m->count(), 0);
        QVERIFY(!m->empty());
        QCOMPARE(m->currentIndex(), -1);
        QVERIFY(!m->tile().valid());
        QCOMPARE(m->label(), QStringLiteral("No channel"));
        m->open();
        m->activate(0);
        QVERIFY(m_routes.keys.isEmpty());
    }

    // The shared filter narrows the strip (and a category with it); one that leaves nothing keeps
    // the chips and shows no channel; clearing it brings the channels back.
    void filtering_data() {
        QTest::addColumn<int>("chip");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("strip");
        QTest::newRow("all, News") << 0 << "News" << QStringList{"News One", "News Two", "News Three", "News Four"};
        QTest::newRow("Sport, Two") << 2 << "Two" << QStringList{"Sport Two"};
        QTest::newRow("nothing matches") << 0 << "zzz" << QStringList{};
    }
    void filtering() {
        QFETCH(int, chip);
        QFETCH(QString, text);
        QFETCH(QStringList, strip);
        auto m = model();
        m->pickChip(chip);
        filter(text);
        QCOMPARE(names(m->items()), strip);
        QCOMPARE(m->count(), int(strip.size()));
        QCOMPARE(m->chips().size(), 4);
        QCOMPARE(m->name(), strip.value(0));
        QCOMPARE(m->label(), strip.isEmpty() ? QStringLiteral("No channel") : QStringLiteral("Watch ") + strip.at(0));
        // Another notice of the state (a channel played) leaves the strip as it is: not filtered again.
        const ItemList before = m->items();
        QSignalSpy replaced(m.get(), &LoungeHomeModel::replaced);
        const int notices = m_account.f->notifications;
        m_account.app().markWatched(m_account.channel(7));
        QVERIFY(m_account.f->notifications > notices);
        QVERIFY(m->items().sameAs(before));
        QCOMPARE(replaced.count(), 0);
        filter(QString());
        QCOMPARE(m->count(), chip == 2 ? 2 : 7);
    }

    // A tap on a tile that is not current only makes it current; a second one opens the player
    // with the strip as the queue. Focus makes a tile current (TV mode asks for it).
    void taps() {
        auto m = model();
        m->pickChip(1);
        m->activate(2);
        QCOMPARE(m->name(), QStringLiteral("News Three"));
        QCOMPARE(m->number(), 3);
        QVERIFY(m_routes.keys.isEmpty());
        QCOMPARE(m->data(m->index(2), LoungeHomeModel::CurrentRole).toBool(), true);
        QCOMPARE(m->data(m->index(0), LoungeHomeModel::CurrentRole).toBool(), false);
        m->activate(2);
        QCOMPARE(m_routes.keys, QStringList{m_account.channel(4)->key()});
        QCOMPARE(m_routes.queues, QList<int>{4});
        m->focusRow(3);
        QCOMPARE(m->name(), QStringLiteral("News Four"));
        QCOMPARE(m_routes.keys.size(), 1);
        m->activate(99);
        QCOMPARE(m->number(), 4);
    }

    // The roles of a tile: its place in the strip plus 1, the current mark and the logo.
    void roles() {
        auto m = model();
        m->pickChip(2);
        QCOMPARE(m->data(m->index(1), LoungeHomeModel::NumberRole).toInt(), 2);
        m->pickChip(0);
        QCOMPARE(m->data(m->index(0), LoungeHomeModel::LogoRole).toString(), QStringLiteral("http://127.0.0.1:9/one.png"));
        QCOMPARE(m->data(m->index(1), LoungeHomeModel::LogoRole).toString(), QString());
        QCOMPARE(m->keyAt(2), m_account.channel(3)->key());
    }

    // The caption: "Now: ..." from the current channel's short guide, "Press OK to watch" while it
    // is asked for and for a channel without one. Only the current channel is shown to the queue,
    // and hidden when another takes its place or the view goes.
    void caption() {
        ManualClock clock(kEvening + 10 * kMinute);
        ScopedClock installed(clock);
        ShortGuideQueue *queue = sharedShortGuides(&m_account.app());
        const QString one = m_account.channel(1)->key();
        const QString two = m_account.channel(2)->key();
        {
            auto m = model();
            QVERIFY(queue->isShown(one));
            QVERIFY(!queue->isShown(two));
            QCOMPARE(m->caption(), QStringLiteral("Press OK to watch"));
            QTRY_COMPARE(m->caption(), m_account.f->settings->use24h()
                                           ? QStringLiteral("Now: Evening News  ·  until 21:00")
                                           : QStringLiteral("Now: Evening News  ·  until 9:00 PM"));
            m->activate(1);
            QVERIFY(!queue->isShown(one));
            QVERIFY(queue->isShown(two));
            QCOMPARE(m->caption(), QStringLiteral("Press OK to watch"));
            QTRY_VERIFY(queue->known(two));
            QCOMPARE(m->caption(), QStringLiteral("Press OK to watch"));
            // Back on channel 1 after its programme ended: nothing on now (no timer; the next
            // notice of the state picks again).
            m->activate(0);
            clock.setNow(kEvening + 3 * kHour);
            m_account.app().markWatched(m_account.channel(7));
            QCOMPARE(m->caption(), QStringLiteral("Press OK to watch"));
        }
        QVERIFY(!queue->isShown(one));
        QVERIFY(!queue->isShown(two));
    }

    // A library without live channels.
    void emptyLibrary() {
        StateFixture f;
        LoungeHomeModel m;
        m.setStates(f.app.get(), f.settings.get());
        QVERIFY(m.empty());
        QCOMPARE(m.count(), 0);
        QCOMPARE(m.currentIndex(), -1);
        m.open();
        QVERIFY(m_routes.keys.isEmpty());
    }

    // --- The view in a window ---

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
        QTRY_COMPARE(view.focused(), QStringLiteral("loungePreview"));
        QTRY_VERIFY(view.find("loungeTile0"));
        QCOMPARE(view.find("loungeTile0")->width(), wide ? 190.0 : 140.0);
        QCOMPARE(view.find("loungeStrip")->height(), wide ? 96.0 : 84.0);
        QCOMPARE(view.find("loungePreview")->property("radius").toDouble(), wide ? 18.0 : 14.0);
        QCOMPARE(view.find("loungePreview")->property("semanticsLabel").toString(), QStringLiteral("Watch News One"));
        QVERIFY(view.shown("loungeFilterBar"));
        QVERIFY(view.shown("loungeChips"));
        QVERIFY(view.shown("loungeCaption"));
        QVERIFY(!view.shown("loungeEmpty"));
        QVERIFY(!view.shown("loungeNoMatch"));
    }

    // A filter that leaves nothing: the bar and chips stay, the strip says so, the panel has no
    // caption and is "No channel".
    void noMatch() {
        View view(m_account, false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        filter(QStringLiteral("zzz"));
        QTRY_VERIFY(view.shown("loungeNoMatch"));
        QVERIFY(!view.shown("loungeStrip"));
        QVERIFY(view.shown("loungeFilterBar"));
        QVERIFY(view.shown("loungeChips"));
        QVERIFY(!view.shown("loungeCaption"));
        QCOMPARE(view.find("loungePreview")->property("semanticsLabel").toString(), QStringLiteral("No channel"));
        view.find("loungePreview")->forceActiveFocus();
        QTest::keyClick(&view.window, Qt::Key_Return);
        QVERIFY(m_routes.keys.isEmpty());
    }

    // In TV mode the arrows enter the strip on the current tile and moving along it changes the
    // current channel; OK on the current tile opens it. Outside TV mode focus changes nothing and
    // OK on another tile makes it current first.
    void keys_data() {
        QTest::addColumn<bool>("tv");
        QTest::newRow("TV mode") << true;
        QTest::newRow("desktop") << false;
    }
    void keys() {
        QFETCH(bool, tv);
        m_account.app().markWatched(m_account.channel(3));
        View view(m_account, tv, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        auto *m = qobject_cast<LoungeHomeModel *>(view.home->property("model").value<QObject *>());
        QVERIFY(m);
        QTRY_COMPARE(view.focused(), QStringLiteral("loungePreview"));
        QCOMPARE(m->number(), 3);
        for (int i = 0; i < 6 && !view.focused().startsWith(u"loungeTile"); ++i)
            QTest::keyClick(&view.window, Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("loungeTile2"));
        QTest::keyClick(&view.window, Qt::Key_Right);
        QCOMPARE(view.focused(), QStringLiteral("loungeTile3"));
        QCOMPARE(m->number(), tv ? 4 : 3);
        QTest::keyClick(&view.window, Qt::Key_Return);
        if (!tv) {
            QVERIFY(m_routes.keys.isEmpty());
            QCOMPARE(m->number(), 4);
            QTest::keyClick(&view.window, Qt::Key_Return);
        }
        QCOMPARE(m_routes.keys, QStringList{m_account.channel(4)->key()});
        QCOMPARE(m_routes.queues, QList<int>{7});
        // Up leaves the strip for the chips; OK on the preview opens the current channel.
        QTest::keyClick(&view.window, Qt::Key_Up);
        QVERIFY2(view.focused().startsWith(u"chip"), qPrintable(view.focusedPath()));
        view.find("loungePreview")->forceActiveFocus();
        NavGuard::reset();
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(m_routes.keys.size(), 2);
        QCOMPARE(m_routes.keys.last(), m_account.channel(4)->key());
    }

    // A library without channels shows only its notice.
    void emptyView() {
        Account none;
        none.xt.setList(XtreamList::Live, QByteArray("[]"));
        none.f = std::make_unique<StateFixture>();
        View view(none, false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QVERIFY(view.shown("loungeEmpty"));
        QCOMPARE(view.text("loungeEmpty"), QStringLiteral("No live channels in this source."));
        QVERIFY(!view.shown("loungeFilterBar"));
        QVERIFY(!view.shown("loungeChips"));
        QVERIFY(!view.shown("loungePreview"));
    }

private:
    // The home view in a window of its own, loaded from its registered file inside a TV scope.
    struct View : LauncherView {
        View(Account &account, bool tv, QSize size)
            : LauncherView(*account.f, QStringLiteral("lounge"), tv, size, /*shell=*/false) {
            search = LauncherFind::ItemsThenObjects;
        }
        QString focusedPath() const {
            QString out;
            for (QQuickItem *f = window.activeFocusItem(); f; f = f->parentItem())
                out += QString::fromLatin1(f->metaObject()->className()) + u'/' + f->objectName() + u' ';
            return out;
        }
    };
};

QTEST_MAIN(TstLoungeHome)
#include "tst_lounge_home.moc"
