// The hub home: the greeting by the local hour, the tiles on the board wide and narrow with their
// counts and texts, the shelf below them (what was watched, else the channels on now) over a real
// application state with a loopback Xtream account, and the view in a window: where the tiles sit,
// the keys between them, and what each tile opens, in a shell and outside one.
#include "hub/hub_home_model.h"
#include "l10n/l10n.h"
#include "launcher_home_fixture.h"
#include "page_stack.h"
#include "util/clock.h"

#include <QSignalSpy>

using namespace kv;
using namespace kv::test;

namespace {

qint64 at(const char *time) {
    return QDateTime::fromString(u"2026-03-14T"_qs + QLatin1String(time) + u":00Z"_qs, Qt::ISODate)
        .toMSecsSinceEpoch();
}

QStringList shelfNames(const ShelfModel *shelf) {
    QStringList out;
    for (const MediaItemPtr &item : shelf->items())
        out << item->name;
    return out;
}

} // namespace

class TstHubHome : public QObject {
    Q_OBJECT

    LauncherAccount m_account;

private Q_SLOTS:
    void initTestCase() {
        L10n::use(QStringLiteral("en"));
        QVERIFY(m_account.start());
    }
    void init() {
        m_account.app().clearRecents();
        m_account.f->settings->setOption(QStringLiteral("animePage"), QStringLiteral("auto"));
        m_account.f->settings->setOption(QStringLiteral("tvMode"), QStringLiteral("off"));
    }
    void cleanupTestCase() { QmlStates::clear(); }

    // The greeting follows the local hour when the home is built (the tests run in UTC).
    void greeting_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("00:00") << "00:00" << "Good night";
        QTest::newRow("04:59") << "04:59" << "Good night";
        QTest::newRow("05:00") << "05:00" << "Good morning";
        QTest::newRow("11:59") << "11:59" << "Good morning";
        QTest::newRow("12:00") << "12:00" << "Good afternoon";
        QTest::newRow("17:59") << "17:59" << "Good afternoon";
        QTest::newRow("18:00") << "18:00" << "Good evening";
        QTest::newRow("23:59") << "23:59" << "Good evening";
    }
    void greeting() {
        QFETCH(QString, time);
        QFETCH(QString, greeting);
        ManualClock clock(at(time.toLatin1().constData()));
        ScopedClock installed(clock);
        HubHomeModel home;
        home.setStates(&m_account.app(), m_account.f->settings.get());
        QCOMPARE(home.greeting(), greeting);
    }

    // The greeting is taken when the home is built, not on a timer: the clock moving on changes
    // it only at the next rebuild.
    void greetingAtRebuild() {
        ManualClock clock(at("11:59"));
        ScopedClock installed(clock);
        HubHomeModel home;
        home.setStates(&m_account.app(), m_account.f->settings.get());
        clock.advance(60'000);
        QCOMPARE(home.greeting(), QStringLiteral("Good morning"));
        m_account.app().markWatched(m_account.shown().live.at(0));
        QCOMPARE(home.greeting(), QStringLiteral("Good afternoon"));
    }

    // Which tiles the board has: Search and Settings only when wide, Anime only while the anime
    // tab is offered; Anime is compact without a count when wide, with its count when narrow.
    void board_data() {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("animePage");
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<QString>("animeForm");
        QTest::addColumn<QString>("animeSubtitle");
        QTest::newRow("wide, anime found") << true << "auto"
                                           << QStringList{"live", "movies", "series", "guide", "favorites", "search",
                                                          "anime", "settings"}
                                           << "compact" << "";
        QTest::newRow("wide, anime off")
            << true << "off" << QStringList{"live", "movies", "series", "guide", "favorites", "search", "settings"}
            << "compact" << "";
        QTest::newRow("narrow, anime found")
            << false << "auto" << QStringList{"live", "movies", "series", "guide", "favorites", "anime"} << "normal"
            << "2 titles";
        QTest::newRow("narrow, anime off")
            << false << "off" << QStringList{"live", "movies", "series", "guide", "favorites"} << "normal" << "";
    }
    void board() {
        QFETCH(bool, wide);
        QFETCH(QString, animePage);
        QFETCH(QStringList, tiles);
        QFETCH(QString, animeForm);
        QFETCH(QString, animeSubtitle);
        HubHomeModel home;
        home.setStates(&m_account.app(), m_account.f->settings.get());
        home.setWide(wide);
        QSignalSpy changed(&home, &HubHomeModel::changed);
        m_account.f->settings->setOption(QStringLiteral("animePage"), animePage);
        QVERIFY(!changed.isEmpty()); // the setting rebuilds the home
        QCOMPARE(home.tileIds(), tiles);
        QCOMPARE(home.animeShown(), tiles.contains(u"anime"_qs));
        QCOMPARE(home.animeTile().form, animeForm);
        QCOMPARE(home.animeTile().subtitle, animeSubtitle);
    }

    // The texts of each tile on the account's library, and the tab each one leads to (-1: the
    // page of the lists).
    void tiles_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("translated");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("tab");
        QTest::newRow("live") << "live" << "Live TV" << "25 channels" << false << "big" << 1;
        QTest::newRow("movies") << "movies" << "Movies" << "5 titles" << false << "normal" << 3;
        QTest::newRow("series") << "series" << "Series" << "2 shows" << false << "normal" << 4;
        QTest::newRow("guide") << "guide" << "Guide" << "Now and next" << true << "normal" << 2;
        QTest::newRow("favorites") << "favorites" << "Favorites" << "0 saved" << false << "normal" << -1;
        QTest::newRow("search") << "search" << "Search" << "" << false << "compact" << 5;
        QTest::newRow("anime") << "anime" << "Anime" << "" << false << "compact" << 7;
        QTest::newRow("settings") << "settings" << "Settings" << "" << false << "compact" << 6;
    }
    void tiles() {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(bool, translated);
        QFETCH(QString, form);
        QFETCH(int, tab);
        HubHomeModel home;
        home.setStates(&m_account.app(), m_account.f->settings.get());
        const HubTile tile = home.tile(id);
        QCOMPARE(tile.id, id);
        QCOMPARE(tile.title, title);
        QCOMPARE(tile.subtitle, subtitle);
        QCOMPARE(tile.subtitleTr, translated);
        QCOMPARE(tile.form, form);
        QCOMPARE(tile.tab, tab);
        QCOMPARE(tile.extra, id == u"live" ? u"On now: Channel 01"_qs : QString());
    }

    // The counts follow the state: favourites added and removed.
    void favouritesCount() {
        HubHomeModel home;
        home.setStates(&m_account.app(), m_account.f->settings.get());
        AppState &app = m_account.app();
        app.toggleFavorite(*m_account.shown().movies.at(0));
        app.toggleFavorite(*m_account.shown().live.at(3));
        QCOMPARE(home.favoritesTile().subtitle, QStringLiteral("2 saved"));
        app.toggleFavorite(*m_account.shown().movies.at(0));
        app.toggleFavorite(*m_account.shown().live.at(3));
        QCOMPARE(home.favoritesTile().subtitle, QStringLiteral("0 saved"));
    }

    // An empty library: no extra line, every count 0, the "Live now" shelf without items.
    void emptyLibrary() {
        StateFixture f;
        HubHomeModel home;
        home.setStates(f.app.get(), f.settings.get());
        QCOMPARE(home.liveTile().subtitle, QStringLiteral("0 channels"));
        QCOMPARE(home.liveTile().extra, QString());
        QCOMPARE(home.moviesTile().subtitle, QStringLiteral("0 titles"));
        QCOMPARE(home.seriesTile().subtitle, QStringLiteral("0 shows"));
        QCOMPARE(home.favoritesTile().subtitle, QStringLiteral("0 saved"));
        QCOMPARE(home.shelfTitle(), QStringLiteral("Live now"));
        QCOMPARE(home.shelf()->count(), 0);
        QVERIFY(!home.animeShown());
    }

    // The shelf: the first 20 live channels while nothing was watched; the recents once something
    // was (channels and films alike), and back when they are cleared. The favourite marks follow.
    void shelf() {
        HubHomeModel home;
        home.setStates(&m_account.app(), m_account.f->settings.get());
        AppState &app = m_account.app();
        QCOMPARE(home.shelfTitle(), QStringLiteral("Live now"));
        QCOMPARE(home.shelf()->count(), 20);
        QCOMPARE(shelfNames(home.shelf()).first(), QStringLiteral("Channel 01"));
        QCOMPARE(shelfNames(home.shelf()).last(), QStringLiteral("Channel 20"));

        // A notification that leaves the channels as they were keeps the shelf's rows.
        QSignalSpy reset(home.shelf(), &QAbstractItemModel::modelReset);
        QSignalSpy marks(home.shelf(), &QAbstractItemModel::dataChanged);
        app.toggleFavorite(*m_account.shown().live.at(1));
        QCOMPARE(reset.size(), 0);
        QCOMPARE(marks.size(), 1);
        QVERIFY(home.shelf()->data(home.shelf()->index(1), ShelfModel::FavoriteRole).toBool());
        app.toggleFavorite(*m_account.shown().live.at(1));

        app.markWatched(m_account.shown().live.at(4));
        app.markWatched(m_account.shown().movies.at(2));
        QCOMPARE(home.shelfTitle(), QStringLiteral("Continue watching"));
        QCOMPARE(shelfNames(home.shelf()), (QStringList{"Drama Three", "Channel 05"}));
        app.clearRecents();
        QCOMPARE(home.shelfTitle(), QStringLiteral("Live now"));
        QCOMPARE(home.shelf()->count(), 20);
    }

    // --- The view in a window ---

    // Where the tiles sit. Wide: one row 250 high of four columns 3 : 2 : 2 : 1, the last column
    // shared equally by Search, Anime (when offered) and Settings. Narrow: Live TV 176 high,
    // Movies and Series 110, Guide and Favorites 96, Anime 84, each pair side by side.
    void arrangement_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<QString>("animePage");
        QTest::addColumn<bool>("wide");
        QTest::newRow("1280, anime") << 1280 << false << "auto" << true;
        QTest::newRow("800, no anime") << 800 << false << "off" << true;
        QTest::newRow("600 in TV mode") << 600 << true << "auto" << true;
        QTest::newRow("799, anime") << 799 << false << "auto" << false;
        QTest::newRow("600, no anime") << 600 << false << "off" << false;
    }
    void arrangement() {
        QFETCH(int, width);
        QFETCH(bool, tv);
        QFETCH(QString, animePage);
        QFETCH(bool, wide);
        m_account.f->settings->setOption(QStringLiteral("animePage"), animePage);
        const bool anime = animePage == u"auto";
        LauncherView view(*m_account.f, QStringLiteral("hub"), tv, QSize(width, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QCOMPARE(view.shown(u"hubTile-search"_qs), wide);
        QCOMPARE(view.shown(u"hubTile-settings"_qs), wide);
        QCOMPARE(view.shown(u"hubTile-anime"_qs), anime);
        QCOMPARE(view.shown(u"hubClock"_qs), wide);
        const auto r = [&](const char *id) { return view.rect(u"hubTile-"_qs + QLatin1String(id)); };
        constexpr qreal gap = 12;
        if (wide) {
            const QRectF board = view.rect(u"hubBoard"_qs);
            QCOMPARE(board.height(), 250.0);
            const qreal unit = (board.width() - 3 * gap) / 8;
            QCOMPARE(r("live").width(), 3 * unit);
            QCOMPARE(r("live").height(), 250.0);
            for (const char *id : {"movies", "series", "guide", "favorites"})
                QCOMPARE(r(id).width(), 2 * unit);
            QCOMPARE(r("movies").left(), r("series").left());
            QVERIFY(r("movies").bottom() < r("series").top());
            QCOMPARE(r("guide").left(), r("favorites").left());
            QCOMPARE(r("guide").left(), r("movies").right() + gap);
            QCOMPARE(r("search").width(), unit);
            QCOMPARE(r("search").left(), r("guide").right() + gap);
            const int share = anime ? 3 : 2;
            QCOMPARE(r("search").height(), (250 - (share - 1) * gap) / share);
            QCOMPARE(r("settings").height(), r("search").height());
            QCOMPARE(r("settings").bottom(), board.bottom());
            if (anime) QCOMPARE(r("anime").top(), r("search").bottom() + gap);
        } else {
            QCOMPARE(r("live").height(), 176.0);
            QCOMPARE(r("movies").height(), 110.0);
            QCOMPARE(r("series").height(), 110.0);
            QCOMPARE(r("guide").height(), 96.0);
            QCOMPARE(r("favorites").height(), 96.0);
            QCOMPARE(r("movies").top(), r("series").top());
            QCOMPARE(r("movies").width(), r("series").width());
            QCOMPARE(r("guide").top(), r("movies").bottom() + gap);
            QCOMPARE(r("favorites").right(), r("live").right());
            if (anime) {
                QCOMPARE(r("anime").height(), 84.0);
                QCOMPARE(r("anime").top(), r("guide").bottom() + gap);
            }
        }
        // The shelf under the board.
        QVERIFY(view.rect(u"hubShelf"_qs).top() > view.rect(u"hubBoard"_qs).bottom());
    }

    // Live TV has the focus when the home is given it, wide, narrow and in TV mode.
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
        LauncherView view(*m_account.f, QStringLiteral("hub"), tv, QSize(width, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("hubTile-live"));
        // Given back after it left: the tile that had it.
        view.press(Qt::Key_Down);
        const QString moved = view.focused();
        QVERIFY(moved != u"hubTile-live");
        QQuickItem elsewhere;
        elsewhere.setParentItem(view.window.contentItem());
        elsewhere.forceActiveFocus();
        QVERIFY(!view.home->hasActiveFocus());
        view.home->forceActiveFocus();
        QTRY_COMPARE(view.focused(), moved);
    }

    // The keys: Live TV has the focus on arrival; the arrows move between the tiles as they sit,
    // down to the shelf; OK on a tile asks the shell for its tab; Favorites opens the lists.
    void keys() {
        LauncherView view(*m_account.f, QStringLiteral("hub"), false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("hubTile-live"));
        const QList<std::pair<Qt::Key, const char *>> walk{
            {Qt::Key_Right, "hubTile-movies"}, {Qt::Key_Down, "hubTile-series"},
            {Qt::Key_Right, "hubTile-favorites"}, {Qt::Key_Up, "hubTile-guide"},
            {Qt::Key_Right, "hubTile-search"},  {Qt::Key_Down, "hubTile-anime"},
            {Qt::Key_Down, "hubTile-settings"},  {Qt::Key_Right, "hubTile-settings"},
            {Qt::Key_Left, "hubTile-favorites"}};
        for (const auto &[key, name] : walk) {
            view.press(key);
            QCOMPARE(view.focused(), QString::fromLatin1(name));
        }
        // Down from the board: the shelf's first channel.
        view.press(Qt::Key_Down);
        QCOMPARE(view.focused(), u"tile-"_qs + m_account.shown().live.at(0)->key());

        // OK on each tab tile.
        for (const char *id : {"live", "movies", "series", "guide", "search", "anime", "settings"}) {
            view.find(u"hubTile-"_qs + QLatin1String(id))->forceActiveFocus();
            view.press(Qt::Key_Return);
        }
        QCOMPARE(view.tabs(), (QList<int>{1, 3, 4, 2, 5, 7, 6}));
        const int depth = Pages::instance().depth();
        view.find(u"hubTile-favorites"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QCOMPARE(Pages::instance().depth(), depth + 1);
        QCOMPARE(Pages::instance().data(Pages::instance().index(depth), Pages::SourceRole).toUrl(),
                 QUrl(u"qrc:/qt/qml/Kestrovane/Lists/MyListsScreen.qml"_qs));
        Pages::instance().closeAll();
        QCOMPARE(view.tabs().size(), 7);
    }

    // Outside a shell the tab tiles do nothing; Favorites still opens the lists.
    void outsideShell() {
        LauncherView view(*m_account.f, QStringLiteral("hub"), false, QSize(1280, 720), false);
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("hubTile-live"));
        view.press(Qt::Key_Return);
        QCOMPARE(Pages::instance().depth(), 0);
        view.find(u"hubTile-favorites"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QCOMPARE(Pages::instance().depth(), 1);
        Pages::instance().closeAll();
    }

    // Narrow, the arrows go down the stacked tiles to Anime.
    void narrowKeys() {
        LauncherView view(*m_account.f, QStringLiteral("hub"), false, QSize(600, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("hubTile-live"));
        for (const char *name : {"hubTile-movies", "hubTile-guide", "hubTile-anime"}) {
            view.press(Qt::Key_Down);
            QCOMPARE(view.focused(), QString::fromLatin1(name));
        }
        view.press(Qt::Key_Up);
        view.press(Qt::Key_Right);
        QCOMPARE(view.focused(), QStringLiteral("hubTile-favorites"));
    }
};

QTEST_MAIN(TstHubHome)
#include "tst_hub_home.moc"
