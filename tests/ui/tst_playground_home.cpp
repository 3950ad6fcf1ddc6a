// The Playground home for children over a real application state with a loopback Xtream account
// that has children's categories: the body by the bedtime on the test clock (the pill's text wide
// and narrow, the good-night card, the morning), the rebuild the clock triggers while the home
// stays on screen, the tiles that have titles, the keep-watching card and the picks, the name and
// the avatar's letter; then the view and its shelf page in a window (wide, narrow, TV mode): where
// the focus starts and how the keys move it, "Grown-ups" with and without a PIN, the good-night
// card, a source without children's categories, and the shelf page opened, used and closed.
#include "item_router.h"
#include "l10n/l10n.h"
#include "launcher_home_fixture.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "playground/playground_home_model.h"
#include "playground/playground_shelf_model.h"
#include "support/recording_routes.h"
#include "util/clock.h"

#include <QTimer>

using namespace kv;
using namespace kv::test;

namespace {

// 1 March 2026 (the tests run in UTC, so this is the local time too).
qint64 at(const QString &time) {
    const QTime t = QTime::fromString(time, time.size() > 5 ? u"HH:mm:ss"_qs : u"HH:mm"_qs);
    return QDateTime(QDate(2026, 3, 1), t, Qt::UTC).toMSecsSinceEpoch();
}

QByteArray jsonList(const QList<QByteArray> &entries) {
    QByteArray out = "[";
    for (qsizetype i = 0; i < entries.size(); ++i)
        out += (i ? "," : "") + entries[i];
    return out + "]";
}

// Grown-up and children's categories of every kind. Kids items in order: the films Toon Time,
// Frozen Fun, Animal School, Sleepy Stories, Sing Along, Space Friends, Robot Pals; the series Paw
// Pals; the channels Baby Songs TV, Cartoon Live.
struct KidsAccount {
    FakeXtream xt{QStringLiteral("u"), QStringLiteral("p")};
    std::unique_ptr<StateFixture> f;

    KidsAccount() {
        xt.setList(XtreamList::LiveCategories,
                   R"([{"category_id":"1","category_name":"News"},{"category_id":"2","category_name":"Kids TV"}])");
        QList<QByteArray> live;
        const QList<std::pair<const char *, const char *>> channels{
            {"World News", "1"}, {"Baby Songs TV", "2"}, {"Business Today", "1"}, {"Cartoon Live", "2"}};
        for (int i = 0; i < channels.size(); ++i)
            live << "{\"num\":" + QByteArray::number(i + 1) + ",\"name\":\"" + channels[i].first +
                        "\",\"stream_type\":\"live\",\"stream_id\":" + QByteArray::number(i + 1) +
                        ",\"category_id\":\"" + channels[i].second + "\",\"epg_channel_id\":\"\"}";
        xt.setList(XtreamList::Live, jsonList(live));
        xt.setList(XtreamList::MovieCategories, R"([{"category_id":"10","category_name":"Drama"},)"
                                                R"({"category_id":"11","category_name":"Kids Movies"},)"
                                                R"({"category_id":"12","category_name":"Family Songs"}])");
        QList<QByteArray> films;
        const QList<std::pair<const char *, const char *>> titles{
            {"Drama One", "10"},   {"Toon Time", "11"},     {"Frozen Fun", "11"}, {"Animal School", "11"},
            {"Drama Two", "10"},   {"Sleepy Stories", "11"}, {"Sing Along", "12"}, {"Space Friends", "11"},
            {"Robot Pals", "11"}};
        for (int i = 0; i < titles.size(); ++i)
            films << "{\"stream_id\":" + QByteArray::number(100 + i) + ",\"name\":\"" + titles[i].first +
                         "\",\"category_id\":\"" + titles[i].second + "\",\"container_extension\":\"mp4\"}";
        xt.setList(XtreamList::Movies, jsonList(films));
        xt.setList(XtreamList::SeriesCategories, R"([{"category_id":"20","category_name":"Crime"},)"
                                                 R"({"category_id":"21","category_name":"Kids Shows"}])");
        xt.setList(XtreamList::Series, R"([{"series_id":200,"name":"Crime One","category_id":"20"},)"
                                       R"({"series_id":201,"name":"Paw Pals","category_id":"21"}])");
    }
    bool start() {
        f = std::make_unique<StateFixture>();
        waitTask(f->app->addSource(
            xtreamSource(QStringLiteral("Kids"), xt.serverAddress(), QStringLiteral("u"), QStringLiteral("p"))));
        return f->settle() && f->app->shown()->live.size() == 4 && f->app->shown()->movies.size() == 9 &&
               f->app->shown()->series.size() == 2;
    }
    AppState &app() { return *f->app; }
    const Catalog &shown() { return *f->app->shown(); }
    // A title of the library by its name.
    MediaItemPtr named(const QString &name) {
        for (const ItemList *list : {&shown().movies, &shown().series, &shown().live})
            for (const MediaItemPtr &item : *list)
                if (item->name == name) return item;
        return {};
    }
};

QStringList tileLabels(const PlaygroundTileList *tiles) {
    QStringList out;
    for (PlayTile t : tiles->tiles())
        out << playTileLabel(t);
    return out;
}

// An item by its name in the visual tree under `root` (delegates of repeaters and views are not
// QObject children of the view).
QQuickItem *itemIn(QQuickItem *root, const QString &name) {
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = itemIn(child, name)) return found;
    return nullptr;
}
QQuickItem *item(LauncherView &view, const QString &name) {
    return itemIn(view.window.contentItem(), name);
}
bool shown(LauncherView &view, const QString &name) {
    QQuickItem *i = item(view, name);
    return i && i->isVisible();
}
QRectF rectOf(LauncherView &view, const QString &name) {
    QQuickItem *i = item(view, name);
    return i ? i->mapRectToItem(view.home, QRectF(0, 0, i->width(), i->height())) : QRectF();
}

QStringList names(const ItemList &items) {
    QStringList out;
    for (const MediaItemPtr &item : items)
        out << item->name;
    return out;
}

} // namespace

class TstPlaygroundHome : public QObject {
    Q_OBJECT

    KidsAccount m_account;
    RecordingRoutes m_routes;

    AppState &app() { return m_account.app(); }
    SettingsState &settings() { return *m_account.f->settings; }
    ProfilesState &profiles() { return *m_account.f->profiles; }

    void model(PlaygroundHomeModel &home, bool wide = true) {
        home.setWide(wide);
        home.setStates(&app(), &settings(), &profiles());
    }

    // The dialog the PIN question opened over the window, if any.
    static QQuickItem *pinDialog(LauncherView &view) {
        for (QQuickItem *child : view.window.contentItem()->childItems())
            if (child->property("title").toString() == u"Grown-ups only" && child->isVisible()) return child;
        return nullptr;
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
        app().clearRecents();
        app().clearFavorites();
        settings().setOption(QStringLiteral("bedtime"), QStringLiteral("off"));
        settings().setOption(QStringLiteral("tvMode"), QStringLiteral("off"));
        profiles().select(QStringLiteral("main"));
        profiles().clearPin();
        m_routes.opened.clear();
        NavGuard::reset();
        Pages::instance().closeAll();
    }

    // What the home shows by the bedtime and the time of day: the body and the pill, wide and
    // narrow. The lock runs from bedtime until 05:00; no bedtime, no pill and no lock.
    void bedtime_data() {
        QTest::addColumn<QString>("bedtime");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("widePill"); // empty: no pill
        QTest::addColumn<QString>("narrowPill");
        QTest::newRow("20:00 at 19:35") << "20:00" << "19:35" << "tiles" << "Bedtime in 25 min" << "25 min";
        QTest::newRow("20:00 at 18:55") << "20:00" << "18:55" << "tiles" << "Bedtime in 1 h 5 min" << "65 min";
        QTest::newRow("20:00 at 19:59:30") << "20:00" << "19:59:30" << "tiles" << "Bedtime now" << "0 min";
        QTest::newRow("20:00 at 20:00") << "20:00" << "20:00" << "night" << "" << "";
        QTest::newRow("20:00 at 23:59") << "20:00" << "23:59" << "night" << "" << "";
        QTest::newRow("20:00 at 00:00") << "20:00" << "00:00" << "night" << "" << "";
        QTest::newRow("20:00 at 04:59") << "20:00" << "04:59" << "night" << "" << "";
        QTest::newRow("20:00 at 05:00") << "20:00" << "05:00" << "tiles" << "Bedtime in 15 h 0 min" << "900 min";
        QTest::newRow("off at 21:00") << "off" << "21:00" << "tiles" << "" << "";
        QTest::newRow("off at 03:00") << "off" << "03:00" << "tiles" << "" << "";
        QTest::newRow("04:59 at noon") << "04:59" << "12:00" << "tiles" << "" << "";
        QTest::newRow("00:00 at 00:00") << "00:00" << "00:00" << "tiles" << "" << "";
        QTest::newRow("not a time") << "8pm" << "21:00" << "tiles" << "" << "";
    }
    void bedtime() {
        QFETCH(QString, bedtime);
        QFETCH(QString, time);
        QFETCH(QString, body);
        QFETCH(QString, widePill);
        QFETCH(QString, narrowPill);
        ManualClock clock(at(time));
        ScopedClock installed(clock);
        settings().setOption(QStringLiteral("bedtime"), bedtime);
        PlaygroundHomeModel home;
        model(home);
        QCOMPARE(home.body(), body);
        QCOMPARE(home.pillShown(), !widePill.isEmpty());
        QCOMPARE(home.pillText(), widePill);
        home.setWide(false);
        QCOMPARE(home.body(), body);
        QCOMPARE(home.pillText(), narrowPill);
    }

    // A home left on screen: the clock's rebuild is due when the pill's minutes, the lock or the
    // morning change (at most a minute away), never without a bedtime.
    void refreshDelay_data() {
        QTest::addColumn<QString>("bedtime");
        QTest::addColumn<QString>("time");
        QTest::addColumn<qint64>("delay");
        QTest::newRow("off") << "off" << "19:59" << qint64(-1);
        QTest::newRow("no time") << "04:00" << "03:00" << qint64(-1);
        QTest::newRow("19:59:30: at bedtime") << "20:00" << "19:59:30" << qint64(30'001);
        QTest::newRow("19:59:00: at once to Bedtime now") << "20:00" << "19:59:00" << qint64(1);
        QTest::newRow("19:35:20: at 19:36 (24 min to 23)") << "20:00" << "19:35:20" << qint64(40'001);
        QTest::newRow("locked: a minute") << "20:00" << "22:00" << qint64(60'000);
        QTest::newRow("04:59:45: at 05:00") << "20:00" << "04:59:45" << qint64(15'000);
        QTest::newRow("23:59:45: a minute") << "20:00" << "23:59:45" << qint64(60'000);
    }
    void refreshDelay() {
        QFETCH(QString, bedtime);
        QFETCH(QString, time);
        QFETCH(qint64, delay);
        QCOMPARE(PlaygroundHomeModel::refreshDelay(QDateTime::fromMSecsSinceEpoch(at(time)), bedtime), delay);
    }

    // The home locks at bedtime and opens at 05:00 with nothing but the clock moving.
    void lockFollowsClock() {
        ManualClock clock(at(u"19:59:30"_qs));
        ScopedClock installed(clock);
        settings().setOption(QStringLiteral("bedtime"), QStringLiteral("20:00"));
        PlaygroundHomeModel home;
        model(home);
        auto *timer = home.findChild<QTimer *>(QStringLiteral("playgroundRefresh"));
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 30'001);
        QCOMPARE(home.pillText(), QStringLiteral("Bedtime now"));
        clock.advance(30'001);
        timer->start(0); // as it would fire in 30 s
        QTRY_COMPARE(home.body(), QStringLiteral("night"));
        QVERIFY(!home.pillShown());
        clock.setNow(at(u"04:59:59"_qs));
        timer->start(0);
        QTRY_COMPARE(timer->interval(), 1'000);
        QCOMPARE(home.body(), QStringLiteral("night"));
        clock.setNow(at(u"05:00"_qs));
        timer->start(0);
        QTRY_COMPARE(home.body(), QStringLiteral("tiles"));
        QCOMPARE(home.pillText(), QStringLiteral("Bedtime in 15 h 0 min"));
        // Turning the bedtime off stops the clock's rebuilds.
        settings().setOption(QStringLiteral("bedtime"), QStringLiteral("off"));
        QVERIFY(!timer->isActive());
        QVERIFY(!home.pillShown());
    }

    // Only the tiles with titles; "Favorites" only with a favourite among the children's titles.
    void tiles_data() {
        QTest::addColumn<QStringList>("favorites");
        QTest::addColumn<QStringList>("tiles");
        const QStringList base{"Cartoons", "Movies", "Songs", "Learn", "Sleepy time"};
        const QStringList withFavorites{"Cartoons", "Movies", "Songs", "Learn", "Favorites", "Sleepy time"};
        QTest::newRow("no favourites") << QStringList() << base;
        QTest::newRow("a grown-up film") << QStringList{"Drama One"} << base;
        QTest::newRow("a grown-up channel") << QStringList{"World News"} << base;
        QTest::newRow("a kids film") << QStringList{"Robot Pals"} << withFavorites;
        QTest::newRow("a kids channel") << QStringList{"Baby Songs TV"} << withFavorites;
        QTest::newRow("a kids series and a grown-up one") << QStringList{"Crime One", "Paw Pals"} << withFavorites;
    }
    void tiles() {
        QFETCH(QStringList, favorites);
        QFETCH(QStringList, tiles);
        PlaygroundHomeModel home;
        model(home);
        for (const QString &name : favorites)
            app().toggleFavorite(*m_account.named(name));
        QCOMPARE(tileLabels(home.tiles()), tiles);
        QCOMPARE(home.body(), QStringLiteral("tiles"));
        // The shelf of each tile holds what the tile promises.
        for (PlayTile t : home.tiles()->tiles()) {
            PlaygroundShelfModel shelf;
            shelf.setApp(&app());
            shelf.setTile(int(t));
            QCOMPARE(names(shelf.titles()), names(playgroundItems(t, m_account.shown(), app().favorites().set())));
            QVERIFY(shelf.count() > 0);
        }
    }

    // The card: the newest recently played children's title that is not a channel.
    void keepWatching_data() {
        QTest::addColumn<QStringList>("played"); // oldest first
        QTest::addColumn<QString>("card");
        QTest::newRow("nothing") << QStringList() << "";
        QTest::newRow("a kids channel only") << QStringList{"Cartoon Live"} << "";
        QTest::newRow("a grown-up film only") << QStringList{"Drama One"} << "";
        QTest::newRow("a kids film, then a grown-up one") << QStringList{"Frozen Fun", "Drama Two"} << "Frozen Fun";
        QTest::newRow("a kids film, then a kids channel") << QStringList{"Toon Time", "Baby Songs TV"} << "Toon Time";
        QTest::newRow("the newest kids title") << QStringList{"Toon Time", "Paw Pals", "Crime One"} << "Paw Pals";
    }
    void keepWatching() {
        QFETCH(QStringList, played);
        QFETCH(QString, card);
        PlaygroundHomeModel home;
        model(home);
        for (const QString &name : played)
            app().markWatched(m_account.named(name));
        QCOMPARE(home.hasKeepWatching(), !card.isEmpty());
        QCOMPARE(home.keepWatching().name(), card);
        if (!card.isEmpty()) {
            home.openKeepWatching();
            QCOMPARE(m_routes.opened.last(), card + (card == u"Paw Pals" ? u" series 0"_qs : u" film 0"_qs));
        }
    }

    // The picks: the first six children's titles that are not channels, wide only; a pick opens,
    // its long press marks it a favourite (and the Favorites tile comes).
    void picks() {
        PlaygroundHomeModel home;
        model(home);
        const QStringList six{"Toon Time", "Frozen Fun", "Animal School", "Sleepy Stories", "Sing Along",
                              "Space Friends"};
        QCOMPARE(names(home.picks()->items()), six);
        home.openPick(2);
        QCOMPARE(m_routes.opened, QStringList{"Animal School film 0"});
        home.togglePick(1);
        QVERIFY(app().isFavorite(*m_account.named(u"Frozen Fun"_qs)));
        QCOMPARE(home.picks()->data(home.picks()->index(1), ShelfModel::FavoriteRole).toBool(), true);
        QVERIFY(tileLabels(home.tiles()).contains(u"Favorites"_qs));
        home.setWide(false);
        QCOMPARE(home.picks()->count(), 0);
        home.setWide(true);
        QCOMPARE(names(home.picks()->items()), six);
    }

    // The name and the avatar: "there" and "T" for the main profile (or without profiles), the
    // profile's own name and its first character upper-cased otherwise.
    void name_data() {
        QTest::addColumn<QString>("profile"); // "" for main
        QTest::addColumn<QString>("greeting");
        QTest::addColumn<QString>("letter");
        QTest::newRow("main") << "" << "Hi there!" << "T";
        QTest::newRow("mia") << "mia" << "Hi mia!" << "M";
        QTest::newRow("accented") << "élodie" << "Hi élodie!" << "É";
        QTest::newRow("emoji first") << "\U0001F984 Luna" << "Hi \U0001F984 Luna!" << "\U0001F984";
    }
    void name() {
        QFETCH(QString, profile);
        QFETCH(QString, greeting);
        QFETCH(QString, letter);
        if (!profile.isEmpty()) {
            const QString id = profiles().addProfile(profile, true).value(u"id"_qs).toString();
            QVERIFY(!id.isEmpty());
            profiles().select(id);
        }
        PlaygroundHomeModel home;
        model(home);
        QCOMPARE(home.greeting(), greeting);
        QCOMPARE(home.avatarLetter(), letter);
        if (!profile.isEmpty()) profiles().remove(profiles().currentId());
    }
    void withoutProfiles() {
        const QString id = profiles().addProfile(u"Noor"_qs, true).value(u"id"_qs).toString();
        profiles().select(id);
        PlaygroundHomeModel home;
        home.setStates(&app(), &settings(), nullptr);
        QCOMPARE(home.greeting(), QStringLiteral("Hi there!"));
        profiles().remove(id);
    }

    // A source without children's categories: the notice, unless it is bedtime.
    void noChildrensCategories() {
        LauncherAccount plain;
        QVERIFY(plain.start());
        ManualClock clock(at(u"21:00"_qs));
        ScopedClock installed(clock);
        PlaygroundHomeModel home;
        home.setStates(&plain.app(), plain.f->settings.get(), plain.f->profiles.get());
        QCOMPARE(home.body(), QStringLiteral("empty"));
        QCOMPARE(home.tiles()->count(), 0);
        QCOMPARE(home.picks()->count(), 0);
        plain.f->settings->setOption(QStringLiteral("bedtime"), QStringLiteral("20:00"));
        QCOMPARE(home.body(), QStringLiteral("night"));

        LauncherView view(*plain.f, QStringLiteral("playground"), false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QVERIFY(shown(view, u"playgroundGoodNight"_qs));
        plain.f->settings->setOption(QStringLiteral("bedtime"), QStringLiteral("off"));
        QTRY_VERIFY(shown(view, u"playgroundNoKids"_qs));
        QVERIFY(!shown(view, u"playgroundGoodNight"_qs));
        QVERIFY(!shown(view, u"playgroundBody"_qs));
        QVERIFY(!shown(view, u"playgroundPicks"_qs));
        QTRY_COMPARE(view.focused(), QStringLiteral("playgroundGrownUps"));
    }

    // --- The view in a window ---

    // Where things sit and where the focus starts: wide, the card beside three columns of tiles and
    // the picks below; narrow, the card above two columns and no picks. The first tile has the focus.
    void forms_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<bool>("wide");
        QTest::newRow("1280") << 1280 << false << true;
        QTest::newRow("800") << 800 << false << true;
        QTest::newRow("600 in TV mode") << 600 << true << true;
        QTest::newRow("799") << 799 << false << false;
        QTest::newRow("600") << 600 << false << false;
    }
    void forms() {
        QFETCH(int, width);
        QFETCH(bool, tv);
        QFETCH(bool, wide);
        ManualClock clock(at(u"19:35"_qs));
        ScopedClock installed(clock);
        settings().setOption(QStringLiteral("bedtime"), QStringLiteral("20:00"));
        app().markWatched(m_account.named(u"Frozen Fun"_qs));
        LauncherView view(*m_account.f, QStringLiteral("playground"), tv, QSize(width, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("playTile0"));
        const QRectF card = rectOf(view, u"playgroundKeepWatching"_qs);
        const QRectF t0 = rectOf(view, u"playTile0"_qs), t1 = rectOf(view, u"playTile1"_qs),
                     t2 = rectOf(view, u"playTile2"_qs);
        QCOMPARE(t1.top(), t0.top());
        QCOMPARE(t1.left(), t0.right() + 12);
        QCOMPARE(t0.height(), wide ? 118.0 : 104.0);
        if (wide) {
            QCOMPARE(t2.top(), t0.top());        // three columns
            QCOMPARE(card.top(), t0.top());      // aligned at the top
            QVERIFY(card.right() < t0.left());   // the card at the left
            QCOMPARE(qRound(card.width() / card.height() * 100), 205);
        } else {
            QCOMPARE(t2.top(), t0.bottom() + 12); // two columns
            QVERIFY(card.bottom() < t0.top());    // the card above
            QCOMPARE(qRound(card.width() / card.height() * 10), 17);
        }
        QCOMPARE(shown(view, u"playgroundPicks"_qs), wide);
        QCOMPARE(item(view, u"playgroundBedtime"_qs)->property("text").toString(),
                 wide ? u"Bedtime in 25 min"_qs : u"25 min"_qs);
        QCOMPARE(item(view, u"playgroundGreeting"_qs)->property("text").toString(), QStringLiteral("Hi there!"));
        QCOMPARE(item(view, u"keepWatchingName"_qs)->property("text").toString(), QStringLiteral("Frozen Fun"));
    }

    // The keys, wide: along the tiles, up to "Grown-ups" (the bedtime pill is passed by), left to
    // the card, down to the picks; OK on a tile opens its shelf, on the card and on a pick their
    // titles.
    void keysWide() {
        ManualClock clock(at(u"19:35"_qs));
        ScopedClock installed(clock);
        settings().setOption(QStringLiteral("bedtime"), QStringLiteral("20:00"));
        app().markWatched(m_account.named(u"Paw Pals"_qs));
        LauncherView view(*m_account.f, QStringLiteral("playground"), false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("playTile0"));
        const QList<std::pair<Qt::Key, const char *>> walk{
            {Qt::Key_Right, "playTile1"}, {Qt::Key_Right, "playTile2"}, {Qt::Key_Down, "playTile4"},
            {Qt::Key_Left, "playTile3"},  {Qt::Key_Left, "playgroundKeepWatching"},
            {Qt::Key_Up, "playgroundGrownUps"}, {Qt::Key_Down, "playTile2"}};
        for (const auto &[key, name] : walk) {
            view.press(key);
            QCOMPARE(view.focused(), QString::fromLatin1(name));
        }
        item(view, u"playTile4"_qs)->forceActiveFocus();
        view.press(Qt::Key_Down);
        QVERIFY2(view.focused().startsWith(u"pick"), qPrintable(view.focused()));
        view.press(Qt::Key_Return);
        QCOMPARE(m_routes.opened.size(), 1);
        QVERIFY(m_routes.opened.last().endsWith(u" film 0"));
        NavGuard::reset();
        item(view, u"playgroundKeepWatching"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QCOMPARE(m_routes.opened.last(), QStringLiteral("Paw Pals series 0"));
        // The menu key on a pick marks it a favourite.
        item(view, u"pick0"_qs)->forceActiveFocus();
        view.press(Qt::Key_Menu);
        QVERIFY(app().isFavorite(*m_account.named(u"Toon Time"_qs)));
        QTRY_VERIFY(item(view, u"pick0"_qs) && item(view, u"pick0"_qs)->property("favorite").toBool());
        // OK on a tile: its shelf page.
        item(view, u"playTile1"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QCOMPARE(Pages::instance().depth(), 1);
        QCOMPARE(Pages::instance().data(Pages::instance().index(0), Pages::SourceRole).toUrl(),
                 QUrl(u"qrc:/qt/qml/Kestrovane/Playground/PlaygroundShelf.qml"_qs));
        QCOMPARE(Pages::instance().data(Pages::instance().index(0), Pages::PropertiesRole).toMap().value(u"tile"_qs),
                 QVariant(int(PlayTile::movies)));
    }

    // The keys, narrow and in TV mode: the first tile first, two or three columns, Up to
    // "Grown-ups", Down to the card narrow (it is above the grid: Up reaches it).
    void keysNarrowAndTv_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<QString>("belowFirst");
        QTest::newRow("narrow") << 600 << false << "playTile2";
        QTest::newRow("TV mode") << 1280 << true << "playTile3";
    }
    void keysNarrowAndTv() {
        QFETCH(int, width);
        QFETCH(bool, tv);
        QFETCH(QString, belowFirst);
        app().markWatched(m_account.named(u"Toon Time"_qs));
        LauncherView view(*m_account.f, QStringLiteral("playground"), tv, QSize(width, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("playTile0"));
        view.press(Qt::Key_Down);
        QCOMPARE(view.focused(), belowFirst);
        view.press(Qt::Key_Up);
        QCOMPARE(view.focused(), QStringLiteral("playTile0"));
        view.press(Qt::Key_Up);
        QCOMPARE(view.focused(), tv ? u"playgroundGrownUps"_qs : u"playgroundKeepWatching"_qs);
        if (!tv) {
            view.press(Qt::Key_Up);
            QCOMPARE(view.focused(), QStringLiteral("playgroundGrownUps"));
        }
        view.press(Qt::Key_Return);
        QCOMPARE(view.tabs(), QList<int>{6});
    }

    // Arriving from outside on "Grown-ups" (the shell gives the first control in reading order):
    // the first tile the first time, the control last focused after that; the PIN pad closed
    // gives the focus back to "Grown-ups".
    void arrivalFromOutside() {
        LauncherView view(*m_account.f, QStringLiteral("playground"), false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("playTile0"));
        QQuickItem *outside = view.root->property("loader").value<QQuickItem *>()->parentItem();
        outside->setProperty("focus", true);
        outside->forceActiveFocus();
        item(view, u"playgroundGrownUps"_qs)->forceActiveFocus();
        QTRY_COMPARE(view.focused(), QStringLiteral("playTile0"));
        view.press(Qt::Key_Right);
        QCOMPARE(view.focused(), QStringLiteral("playTile1"));
        outside->forceActiveFocus();
        item(view, u"playgroundGrownUps"_qs)->forceActiveFocus();
        QTRY_COMPARE(view.focused(), QStringLiteral("playTile1"));

        profiles().setPin(u"1234"_qs);
        item(view, u"playgroundGrownUps"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QTRY_VERIFY(pinDialog(view));
        view.press(Qt::Key_Escape);
        QTRY_VERIFY(!pinDialog(view));
        QTest::qWait(50);
        QCOMPARE(view.focused(), QStringLiteral("playgroundGrownUps"));
    }

    // "Grown-ups": at once to Settings without a PIN; with one, the PIN pad titled "Grown-ups
    // only": closing it stays on the home, the right PIN switches to Settings. Outside a shell it
    // ends after the PIN.
    void grownUps() {
        LauncherView view(*m_account.f, QStringLiteral("playground"), false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("playTile0"));
        item(view, u"playgroundGrownUps"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.tabs(), QList<int>{6});
        QVERIFY(!pinDialog(view));

        profiles().setPin(u"1234"_qs);
        item(view, u"playgroundGrownUps"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QTRY_VERIFY(pinDialog(view));
        view.press(Qt::Key_Escape);
        QTRY_VERIFY(!pinDialog(view));
        QTest::qWait(50); // a switch, were it wrongly made, would come on the next turn
        QCOMPARE(view.tabs(), QList<int>{6});

        item(view, u"playgroundGrownUps"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QTRY_VERIFY(pinDialog(view));
        for (Qt::Key digit : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4})
            view.press(digit);
        QTRY_COMPARE(view.tabs(), (QList<int>{6, 6}));
        QTRY_VERIFY(!pinDialog(view));
    }
    void grownUpsWrongPin() {
        profiles().setPin(u"1234"_qs);
        LauncherView view(*m_account.f, QStringLiteral("playground"), false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("playTile0"));
        item(view, u"playgroundGrownUps"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QTRY_VERIFY(pinDialog(view));
        for (Qt::Key digit : {Qt::Key_9, Qt::Key_9, Qt::Key_9, Qt::Key_9})
            view.press(digit);
        // Still asking; then closed: no switch.
        QVERIFY(pinDialog(view));
        view.press(Qt::Key_Escape);
        QTRY_VERIFY(!pinDialog(view));
        QTest::qWait(50);
        QVERIFY(view.tabs().isEmpty());
    }
    void grownUpsOutsideShell() {
        LauncherView view(*m_account.f, QStringLiteral("playground"), false, QSize(1280, 720), false);
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("playTile0"));
        item(view, u"playgroundGrownUps"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QTest::qWait(50);
        QVERIFY(view.tabs().isEmpty());
        QCOMPARE(view.focused(), QStringLiteral("playgroundGrownUps"));
    }

    // At bedtime the good-night card stands in for everything but the header; "Grown-ups" has the
    // focus and still leads to Settings.
    void goodNight() {
        ManualClock clock(at(u"21:30"_qs));
        ScopedClock installed(clock);
        settings().setOption(QStringLiteral("bedtime"), QStringLiteral("20:00"));
        app().markWatched(m_account.named(u"Frozen Fun"_qs));
        LauncherView view(*m_account.f, QStringLiteral("playground"), false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QVERIFY(shown(view, u"playgroundGoodNight"_qs));
        for (const char *name : {"playgroundBody", "playgroundPicks", "playgroundBedtime", "playgroundNoKids"})
            QVERIFY2(!shown(view, QString::fromLatin1(name)), name);
        QTRY_COMPARE(view.focused(), QStringLiteral("playgroundGrownUps"));
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Left, Qt::Key_Right})
            view.press(key);
        QCOMPARE(view.focused(), QStringLiteral("playgroundGrownUps"));
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.tabs(), QList<int>{6});
    }

    // The shelf page, opened from its tile: the tile's name, the first title focused, the keys
    // through the grid, OK opens (a channel with the shelf's channels), the menu key marks a
    // favourite; Back (its button, or Escape) closes it and the focus comes back to the tile. It
    // stays usable at bedtime while the home behind it locks.
    void shelfPage_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tv");
        QTest::newRow("wide") << 1280 << false;
        QTest::newRow("narrow") << 600 << false;
        QTest::newRow("TV mode") << 1280 << true;
    }
    void shelfPage() {
        QFETCH(int, width);
        QFETCH(bool, tv);
        ManualClock clock(at(u"19:59:30"_qs));
        ScopedClock installed(clock);
        settings().setOption(QStringLiteral("bedtime"), QStringLiteral("20:00"));
        LauncherView view(*m_account.f, QStringLiteral("playground"), tv, QSize(width, 720), true, true);
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("playTile0"));
        view.press(Qt::Key_Return); // Cartoons: Toon Time, Paw Pals, Cartoon Live
        QTRY_COMPARE(view.focused(), QStringLiteral("shelfTile0"));
        QQuickItem *page = item(view, QStringLiteral("playgroundShelf"));
        QVERIFY(page);
        QCOMPARE(itemIn(page, u"playgroundShelfTitle"_qs)->property("text").toString(),
                 QStringLiteral("Cartoons"));
        auto *shelf = qvariant_cast<PlaygroundShelfModel *>(page->property("model"));
        QVERIFY(shelf);
        QCOMPARE(names(shelf->titles()), (QStringList{"Toon Time", "Paw Pals", "Cartoon Live"}));
        const auto focusedOnPage = [&] {
            QQuickItem *f = view.window.activeFocusItem();
            return f ? f->objectName() : QString();
        };
        view.press(Qt::Key_Right);
        QCOMPARE(focusedOnPage(), QStringLiteral("shelfTile1"));
        view.press(Qt::Key_Up);
        QCOMPARE(focusedOnPage(), QStringLiteral("playgroundShelfBack"));
        view.press(Qt::Key_Down);
        QVERIFY2(focusedOnPage().startsWith(u"shelfTile"), qPrintable(focusedOnPage()));

        // The bedtime comes: the home locks, the page stays.
        clock.advance(31'000);
        view.home->findChild<QTimer *>(u"playgroundRefresh"_qs)->start(0);
        QTRY_VERIFY(shown(view, u"playgroundGoodNight"_qs));
        QVERIFY(page->isVisible());

        itemIn(page, u"shelfTile2"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QCOMPARE(m_routes.opened, QStringList{"Cartoon Live opened 0"}); // the only channel: no queue
        NavGuard::reset();
        itemIn(page, u"shelfTile0"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QCOMPARE(m_routes.opened.last(), QStringLiteral("Toon Time film 0"));
        view.press(Qt::Key_Menu);
        QVERIFY(app().isFavorite(*m_account.named(u"Toon Time"_qs)));
        QTRY_VERIFY(itemIn(page, u"shelfTile0"_qs)->property("favorite").toBool());
        view.press(Qt::Key_Menu);
        QVERIFY(!app().isFavorite(*m_account.named(u"Toon Time"_qs)));

        itemIn(page, u"playgroundShelfBack"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        QTRY_COMPARE(Pages::instance().depth(), 0);

        // Escape closes it too.
        settings().setOption(QStringLiteral("bedtime"), QStringLiteral("off"));
        QTRY_VERIFY(item(view, u"playTile3"_qs) && item(view, u"playTile3"_qs)->isVisible());
        item(view, u"playTile3"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return); // Learn: Animal School
        QTRY_COMPARE(focusedOnPage(), QStringLiteral("shelfTile0"));
        view.press(Qt::Key_Escape);
        QTRY_COMPARE(Pages::instance().depth(), 0);
        QTRY_COMPARE(view.focused(), QStringLiteral("playTile3"));
    }

    // The Favorites shelf follows the favourites while it is open: a title taken out leaves it.
    void favoritesShelf() {
        app().toggleFavorite(*m_account.named(u"Sing Along"_qs));
        app().toggleFavorite(*m_account.named(u"Baby Songs TV"_qs));
        app().toggleFavorite(*m_account.named(u"Drama One"_qs));
        PlaygroundShelfModel shelf;
        shelf.setApp(&app());
        shelf.setTile(int(PlayTile::favorites));
        QCOMPARE(names(shelf.titles()), (QStringList{"Sing Along", "Baby Songs TV"}));
        shelf.toggleFavorite(0);
        QCOMPARE(names(shelf.titles()), QStringList{"Baby Songs TV"});
        QCOMPARE(shelf.label(), QStringLiteral("Favorites"));
    }
};

QTEST_MAIN(TstPlaygroundHome)
#include "tst_playground_home.moc"
