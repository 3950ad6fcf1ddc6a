// The easy home: the greeting by the local hour, the last channel and the item to keep watching
// taken from the recents, what Watch TV opens (or the Live tab when there is no channel), over
// small libraries and over a real application state with a loopback Xtream account; and the view
// in a window: the buttons side by side or stacked, the keys between them, the card and Settings,
// and what each one does in a shell and outside one.
#include "easy/easy_home_model.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "launcher_home_fixture.h"
#include "nav_guard.h"
#include "support/items.h"
#include "util/clock.h"

using namespace kv;
using namespace kv::test;

namespace {

qint64 at(const char *time) {
    return QDateTime::fromString(u"2026-03-14T"_qs + QLatin1String(time) + u":00Z"_qs, Qt::ISODate)
        .toMSecsSinceEpoch();
}

// Routes that write down each item opened: its name, the page ("opened" for a channel, on the
// player or the watch page as the settings say), and the size of its queue.
struct Opened : ItemRoutes {
    QStringList log;
    void openPage(ItemPage page, const MediaItem &item, const ItemList &queue) override {
        const char *pages[] = {"series", "film", "opened", "opened"};
        log << item.name + u' ' + QLatin1String(pages[int(page)]) + u' ' + QString::number(queue.size());
    }
    void openChannelPage(const MediaItem &) override {}
    void play(const PlayRequest &r) override {
        log << r.item.name + u" opened "_qs + QString::number(r.queue.size());
    }
    void message(const QString &) override {}
};

// A small library: "live" holds channels A, B and C, "films" only the film F.
CatalogPtr library(const QString &name) {
    Catalog c;
    if (name == u"live")
        c.live = ItemList({item(u"a"_qs, u"A"_qs), item(u"b"_qs, u"B"_qs), item(u"c"_qs, u"C"_qs)});
    c.movies = ItemList({item(u"f"_qs, u"F"_qs, MediaKind::movie)});
    return makeCatalog(std::move(c));
}

// Recents from a short description: "b" a channel with the id b (a stored copy, not the library's
// object), "F" a film, "S" a series, newest first.
ItemList recents(const QString &spec) {
    ItemList::Vector out;
    for (const QString &part : spec.split(u',', Qt::SkipEmptyParts)) {
        if (part == u"F") out.push_back(item(u"f"_qs, u"F"_qs, MediaKind::movie));
        else if (part == u"S") out.push_back(item(u"s"_qs, u"S"_qs, MediaKind::series));
        else out.push_back(item(part, u"old "_qs + part));
    }
    return ItemList(std::move(out));
}

} // namespace

class TstEasyHome : public QObject {
    Q_OBJECT

    LauncherAccount m_account;
    Opened m_routes;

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
        m_account.app().clearRecents();
        m_routes.log.clear();
        NavGuard::reset();
    }

    void greeting_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("00:00") << "00:00" << "Still up?";
        QTest::newRow("04:59") << "04:59" << "Still up?";
        QTest::newRow("05:00") << "05:00" << "Good morning";
        QTest::newRow("11:59") << "11:59" << "Good morning";
        QTest::newRow("12:00") << "12:00" << "Good afternoon";
        QTest::newRow("17:59") << "17:59" << "Good afternoon";
        QTest::newRow("18:00") << "18:00" << "Good evening";
    }
    void greeting() {
        QFETCH(QString, time);
        QFETCH(QString, greeting);
        ManualClock clock(at(time.toLatin1().constData()));
        ScopedClock installed(clock);
        EasyHomeModel home;
        home.setState(&m_account.app());
        QCOMPARE(home.greeting(), greeting);
    }

    // What Watch TV does: the Live tab without channels; else the last channel watched, found by
    // its key among the channels shown (the library's item, not the stored copy), or the first
    // channel; always with every channel as the queue.
    void watchTv_data() {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("recents");
        QTest::addColumn<QString>("opens"); // "" for the Live tab
        QTest::newRow("no channel, nothing watched") << "films" << "" << "";
        QTest::newRow("no channel, a channel watched") << "films" << "b" << "";
        QTest::newRow("nothing watched: the first") << "live" << "" << "A";
        QTest::newRow("only a film watched: the first") << "live" << "F" << "A";
        QTest::newRow("the last channel") << "live" << "b" << "B";
        QTest::newRow("the newest channel of several") << "live" << "F,c,b" << "C";
        QTest::newRow("last channel gone: the first") << "live" << "x,b" << "A";
    }
    void watchTv() {
        QFETCH(QString, library);
        QFETCH(QString, recents);
        QFETCH(QString, opens);
        const CatalogPtr shown = ::library(library);
        const WatchTvChoice choice = EasyHomeModel::watchTvChoice(*shown, ::recents(recents));
        QCOMPARE(choice.channel ? choice.channel->name : QString(), opens);
        if (choice.channel) {
            QVERIFY(choice.queue.sameAs(shown->live));
            QVERIFY(std::find(shown->live.begin(), shown->live.end(), choice.channel) != shown->live.end());
        }
    }

    // The last channel and the item to keep watching: the first live item of the recents, and the
    // first that is not live (a film or a series).
    void fromRecents_data() {
        QTest::addColumn<QString>("recents");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("keep");
        QTest::newRow("nothing") << "" << "" << "";
        QTest::newRow("only channels") << "b,c" << "old b" << "";
        QTest::newRow("a channel, then a film") << "b,F" << "old b" << "F";
        QTest::newRow("a series, then a film") << "S,F" << "" << "S";
        QTest::newRow("a film, then channels") << "F,c,b" << "old c" << "F";
    }
    void fromRecents() {
        QFETCH(QString, recents);
        QFETCH(QString, channel);
        QFETCH(QString, keep);
        const ItemList list = ::recents(recents);
        const MediaItemPtr last = EasyHomeModel::lastChannel(list);
        const MediaItemPtr item = EasyHomeModel::keepWatchingItem(list);
        QCOMPARE(last ? last->name : QString(), channel);
        QCOMPARE(item ? item->name : QString(), keep);
    }

    // Over the real state: Watch TV opens through the router with the channels as the queue; the
    // card opens its film or series page without a queue, and follows the recents.
    void opening() {
        EasyHomeModel home;
        home.setState(&m_account.app());
        AppState &app = m_account.app();
        QVERIFY(!home.hasKeepWatching());
        QCOMPARE(home.watchTv(), -1);
        QCOMPARE(m_routes.log, QStringList{"Channel 01 opened 25"});

        app.markWatched(m_account.shown().series.at(1));
        app.markWatched(m_account.shown().live.at(6));
        QVERIFY(home.hasKeepWatching());
        QCOMPARE(home.keepWatching().name(), QStringLiteral("Crime Two"));
        NavGuard::reset();
        QCOMPARE(home.watchTv(), -1);
        QCOMPARE(m_routes.log.last(), QStringLiteral("Channel 07 opened 25"));
        NavGuard::reset();
        home.openKeepWatching();
        QCOMPARE(m_routes.log.last(), QStringLiteral("Crime Two series 0"));
        app.markWatched(m_account.shown().movies.at(0));
        QCOMPARE(home.keepWatching().name(), QStringLiteral("Drama One"));
        NavGuard::reset();
        home.openKeepWatching();
        QCOMPARE(m_routes.log.last(), QStringLiteral("Drama One film 0"));
        app.clearRecents();
        QVERIFY(!home.hasKeepWatching());
    }

    // An empty library: Watch TV leads to the Live tab and opens nothing; no card.
    void emptyLibrary() {
        StateFixture f;
        EasyHomeModel home;
        home.setState(f.app.get());
        QCOMPARE(home.watchTv(), 1);
        QVERIFY(m_routes.log.isEmpty());
        QVERIFY(!home.hasKeepWatching());
    }

    // --- The view in a window ---

    // Wide: the three buttons in one row, equal widths 24 apart, at least 260 high, with their
    // subtitles. Narrow: stacked 14 apart, at least 110 high, without subtitles. The card only
    // with something to keep watching, Settings at the right.
    void forms_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<bool>("watched");
        QTest::addColumn<bool>("wide");
        QTest::newRow("1280, nothing watched") << 1280 << false << false << true;
        QTest::newRow("800, a film watched") << 800 << false << true << true;
        QTest::newRow("600 in TV mode") << 600 << true << true << true;
        QTest::newRow("799, a film watched") << 799 << false << true << false;
        QTest::newRow("600, nothing watched") << 600 << false << false << false;
    }
    void forms() {
        QFETCH(int, width);
        QFETCH(bool, tv);
        QFETCH(bool, watched);
        QFETCH(bool, wide);
        if (watched) m_account.app().markWatched(m_account.shown().movies.at(1));
        m_account.app().markWatched(m_account.shown().live.at(2));
        LauncherView view(*m_account.f, QStringLiteral("easy"), tv, QSize(width, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        const QRectF watch = view.rect(u"easyWatch"_qs), shows = view.rect(u"easyShows"_qs),
                     find = view.rect(u"easyFind"_qs);
        QCOMPARE(watch.size(), shows.size());
        QCOMPARE(watch.size(), find.size());
        if (wide) {
            QCOMPARE(watch.top(), find.top());
            QCOMPARE(shows.left(), watch.right() + 24);
            QCOMPARE(find.left(), shows.right() + 24);
            QVERIFY(watch.height() >= 260);
        } else {
            QCOMPARE(watch.left(), find.left());
            QCOMPARE(shows.top(), watch.bottom() + 14);
            QCOMPARE(find.top(), shows.bottom() + 14);
            QVERIFY(watch.height() >= 110);
        }
        QCOMPARE(watch.left(), wide ? 40.0 : 16.0);
        QCOMPARE(view.shown(u"easyKeepWatching"_qs), watched);
        if (watched)
            QCOMPARE(view.find(u"easyKeepText"_qs)->property("text").toString(),
                     QStringLiteral("Keep watching: Drama Two"));
        QCOMPARE(view.rect(u"easySettings"_qs).right(), view.home->width() - (wide ? 40 : 16));
        // The subtitles only when wide.
        int subtitles = 0;
        for (QQuickItem *text : view.find(u"easyWatch"_qs)->findChildren<QQuickItem *>())
            if (text->property("text").toString() == u"Opens your last channel" && text->isVisible()) ++subtitles;
        QCOMPARE(subtitles, wide ? 1 : 0);
    }

    // Watch TV has the focus when the home is given it, wide, narrow and in TV mode.
    void arrival_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tv");
        QTest::newRow("wide") << 1280 << false;
        QTest::newRow("narrow") << 600 << false;
        QTest::newRow("TV mode") << 600 << true;
    }
    void arrival() {
        QFETCH(int, width);
        QFETCH(bool, tv);
        LauncherView view(*m_account.f, QStringLiteral("easy"), tv, QSize(width, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("easyWatch"));
    }

    // The keys: Watch TV has the focus on arrival; Left and Right move along the buttons and stop
    // at the ends, Down goes to the card, then to Settings; OK acts.
    void keys() {
        m_account.app().markWatched(m_account.shown().movies.at(1));
        LauncherView view(*m_account.f, QStringLiteral("easy"), false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("easyWatch"));
        const QList<std::pair<Qt::Key, const char *>> walk{
            {Qt::Key_Left, "easyWatch"},        {Qt::Key_Right, "easyShows"},   {Qt::Key_Right, "easyFind"},
            {Qt::Key_Right, "easyFind"},        {Qt::Key_Down, "easyKeepWatching"}, {Qt::Key_Down, "easySettings"},
            {Qt::Key_Up, "easyKeepWatching"}};
        for (const auto &[key, name] : walk) {
            view.press(key);
            QCOMPARE(view.focused(), QString::fromLatin1(name));
        }
        // Up from the card: back to the row of buttons.
        view.press(Qt::Key_Up);
        QVERIFY2(view.focused() == u"easyWatch" || view.focused() == u"easyShows" || view.focused() == u"easyFind",
                 qPrintable(view.focused()));
        view.find(u"easyShows"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return); // Movies and shows
        view.find(u"easyFind"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        view.find(u"easySettings"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QCOMPARE(view.tabs(), (QList<int>{3, 5, 6}));
        QVERIFY(m_routes.log.isEmpty());
        view.find(u"easyKeepWatching"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QCOMPARE(m_routes.log, QStringList{"Drama Two film 0"});
        NavGuard::reset();
        view.find(u"easyWatch"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QCOMPARE(m_routes.log.last(), QStringLiteral("Channel 01 opened 25"));
        QCOMPARE(view.tabs().size(), 3);
    }

    // With no channel, Watch TV asks the shell for the Live tab.
    void watchTvWithoutChannels() {
        StateFixture f;
        LauncherView view(f, QStringLiteral("easy"), false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("easyWatch"));
        QVERIFY(!view.shown(u"easyKeepWatching"_qs));
        view.press(Qt::Key_Return);
        QCOMPARE(view.tabs(), QList<int>{1});
        QVERIFY(m_routes.log.isEmpty());
    }

    // Outside a shell the three tab buttons do nothing; Watch TV still opens a channel.
    void outsideShell() {
        LauncherView view(*m_account.f, QStringLiteral("easy"), false, QSize(600, 720), false);
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("easyWatch"));
        for (const char *name : {"easyShows", "easyFind", "easySettings"}) {
            view.find(QString::fromLatin1(name))->forceActiveFocus();
            view.press(Qt::Key_Return);
        }
        QVERIFY(m_routes.log.isEmpty());
        view.find(u"easyWatch"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QCOMPARE(m_routes.log, QStringList{"Channel 01 opened 25"});
    }
};

QTEST_MAIN(TstEasyHome)
#include "tst_easy_home.moc"
