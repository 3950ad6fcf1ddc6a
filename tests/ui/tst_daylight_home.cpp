// The daylight home: its rules (the featured item, the kind and rating line, the running programme
// and its progress), its view-model over a real application state with a loopback Xtream account
// (the feature card's texts and buttons, the live strip of the first 20 channels whose cards read
// their guides through the shared queue, only while on screen), and the view itself in a window:
// wide, narrow and TV mode, the focus on arrival and the keys.
#include "app_state_fixture.h"
#include "daylight/daylight_home_model.h"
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

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

Q_DECLARE_METATYPE(kv::EpgEntry)

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {


constexpr qint64 kMinute = 60'000;
constexpr qint64 kHour = 60 * kMinute;

// `n` channels named "Channel 1" ... with stream ids 1 ...; channel 1 has a logo.
QByteArray liveStreams(int n, const QString &logoBase) {
    QByteArray out = "[";
    for (int id = 1; id <= n; ++id) {
        const QByteArray icon = id == 1 ? (logoBase + QStringLiteral("/logo1.png")).toUtf8() : QByteArray();
        out += QByteArray(id > 1 ? "," : "") + "{\"num\":" + QByteArray::number(id) + ",\"name\":\"Channel " +
               QByteArray::number(id) + "\",\"stream_type\":\"live\",\"stream_id\":" + QByteArray::number(id) +
               ",\"stream_icon\":\"" + icon + "\",\"category_id\":\"1\",\"epg_channel_id\":\"\"}";
    }
    return out + "]";
}

// A short-guide answer: (title, start, stop) with times in epoch milliseconds.

// A loopback account signed in on a state made as start-up makes it: 25 channels (the first three
// with guides: a running programme, nothing at all, a failing request) and, unless `channelsOnly`,
// three films (rated 7.4 with a poster, rated "0", unrated) and one series with a plot.
struct Account {
    FakeXtream xt{QStringLiteral("u"), QStringLiteral("p")};
    std::unique_ptr<StateFixture> f;
    explicit Account(bool channelsOnly = false) {
        xt.setList(XtreamList::LiveCategories, R"([{"category_id":"1","category_name":"News"}])");
        xt.setList(XtreamList::Live, liveStreams(25, xt.serverAddress()));
        if (!channelsOnly) {
            xt.setList(XtreamList::MovieCategories, R"([{"category_id":"10","category_name":"Drama"}])");
            xt.setList(
                XtreamList::Movies,
                QByteArray(R"([{"num":1,"name":"Alpha","stream_id":101,"category_id":"10","rating":"7.4",)"
                           R"("plot":"A long way home.","stream_icon":")") +
                    xt.serverAddress().toUtf8() +
                    R"(/alpha.jpg","container_extension":"mkv"},)"
                    R"({"num":2,"name":"Beta","stream_id":102,"category_id":"10","rating":"0","container_extension":"mkv"},)"
                    R"({"num":3,"name":"Gamma","stream_id":103,"category_id":"10","container_extension":"mkv"}])");
            xt.setList(XtreamList::SeriesCategories, R"([{"category_id":"20","category_name":"Shows"}])");
            xt.setList(XtreamList::Series, R"([{"num":1,"name":"Delta","series_id":201,"category_id":"20","rating":"8.2",)"
                       R"("plot":"A long way home."}])");
        }
        xt.setAnswer(QStringLiteral("get_short_epg"), QStringLiteral("1"),
                     Reply::json(shortEpg({{"Earlier", kEvening - kHour, kEvening},
                                           {"Evening News", kEvening, kEvening + kHour},
                                           {"Late Show", kEvening + kHour, kEvening + 2 * kHour}})));
        xt.setAnswer(QStringLiteral("get_short_epg"), QStringLiteral("2"), Reply::json("{\"epg_listings\":[]}"));
        xt.setAnswer(QStringLiteral("get_short_epg"), QStringLiteral("3"), Reply::status(500));
    }
    bool start() {
        f = std::make_unique<StateFixture>();
        waitTask(f->app->addSource(
            xtreamSource(QStringLiteral("Day"), xt.serverAddress(), QStringLiteral("u"), QStringLiteral("p"))));
        if (!f->settle() || f->app->shown()->live.size() != 25) return false;
        sharedShortGuides(f->app.get())->setSettlePause(20ms);
        return true;
    }
    AppState &app() { return *f->app; }
    MediaItemPtr channel(int number) { return app().shown()->live.at(number - 1); }
    MediaItemPtr film(int number) { return app().shown()->movies.at(number - 1); }
    MediaItemPtr series() { return app().shown()->series.at(0); }
    QStringList asked() const {
        QStringList ids;
        for (const RecordedRequest &r : xt.requestsFor(QStringLiteral("get_short_epg")))
            ids << r.queryItem(QStringLiteral("stream_id"));
        return ids;
    }
};

EpgEntry entry(qint64 start, qint64 stop, const char *title = "P") {
    return EpgEntry{QString::fromLatin1(title), start, stop};
}

} // namespace

class TstDaylightHome : public QObject {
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
        for (const MediaItemPtr &i : m_account.app().favoriteItems())
            m_account.app().toggleFavorite(*i);
        NavGuard::reset();
    }

    // --- The rules ---

    void featured_data() {
        QTest::addColumn<QStringList>("recents"); // names
        QTest::addColumn<QStringList>("films");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<QString>("name"); // empty: none
        QTest::addColumn<bool>("resume");
        QTest::newRow("the first recent, to resume") << QStringList{"R1", "R2"} << QStringList{"F1"}
                                                     << QStringList{"C1"} << "R1" << true;
        QTest::newRow("nothing watched: the first film") << QStringList() << QStringList{"F1", "F2"}
                                                         << QStringList{"C1"} << "F1" << false;
        QTest::newRow("nothing watched, no films: the first channel")
            << QStringList() << QStringList() << QStringList{"C1", "C2"} << "C1" << false;
        QTest::newRow("an empty library: none") << QStringList() << QStringList() << QStringList() << "" << false;
        QTest::newRow("a recent in an empty library") << QStringList{"R1"} << QStringList() << QStringList()
                                                      << "R1" << true;
    }
    void featured() {
        QFETCH(QStringList, recents);
        QFETCH(QStringList, films);
        QFETCH(QStringList, channels);
        QFETCH(QString, name);
        QFETCH(bool, resume);
        const auto list = [](const QStringList &names, MediaKind kind) {
            ItemList::Vector v;
            for (const QString &n : names)
                v.push_back(item(n, n, kind));
            return ItemList(std::move(v));
        };
        Catalog shown;
        shown.movies = list(films, MediaKind::movie);
        shown.live = list(channels, MediaKind::live);
        const FeaturedPick f = resumeOrFeatured(list(recents, MediaKind::movie), &shown);
        QCOMPARE(f.item ? f.item->name : QString(), name);
        QCOMPARE(f.resume, resume);
    }

    void infoLine_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("rating"); // "-": none
        QTest::addColumn<QString>("line");
        QTest::newRow("film with a rating") << int(MediaKind::movie) << "7.4" << "Movie  ·  ★ 7.4";
        QTest::newRow("rating 0 is not shown") << int(MediaKind::movie) << "0" << "Movie";
        QTest::newRow("blank rating") << int(MediaKind::series) << "  " << "Series";
        QTest::newRow("no rating") << int(MediaKind::series) << "-" << "Series";
        QTest::newRow("a channel") << int(MediaKind::live) << "-" << "Live";
        QTest::newRow("a rating around spaces") << int(MediaKind::series) << " 8 " << "Series  ·  ★ 8";
    }
    void infoLine() {
        QFETCH(int, kind);
        QFETCH(QString, rating);
        QFETCH(QString, line);
        const MediaItemPtr i = item(QStringLiteral("1"), QStringLiteral("X"), MediaKind(kind), QString(),
                                    rating == u"-" ? std::nullopt : std::optional<QString>(rating));
        QCOMPARE(kindAndRating(*i), line);
    }

    // Times in milliseconds from now (now = 0).
    void progress_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("stop");
        QTest::addColumn<double>("progress");
        QTest::newRow("halfway") << -30 * kMinute << 30 * kMinute << 0.5;
        QTest::newRow("just started") << 0LL << kHour << 0.0;
        QTest::newRow("parts of a second are dropped") << -1'999LL << 8'900LL << 0.1;
        QTest::newRow("ended: held at 1") << -kHour << -kMinute << 1.0;
        QTest::newRow("not started: held at 0") << kMinute << kHour << 0.0;
        QTest::newRow("length 0 counts as one second") << -5'000LL << -5'000LL << 1.0;
        QTest::newRow("length under a second counts as one") << -300LL << 500LL << 0.0;
    }
    void progress() {
        QFETCH(qint64, start);
        QFETCH(qint64, stop);
        QFETCH(double, progress);
        QCOMPARE(daylight::progress(entry(start, stop), 0), progress);
    }

    void running_data() {
        QTest::addColumn<QList<EpgEntry>>("entries");
        QTest::addColumn<QString>("title"); // empty: none
        QTest::newRow("none") << QList<EpgEntry>{} << "";
        QTest::newRow("past and future only")
            << QList<EpgEntry>{entry(-kHour, -kMinute, "Old"), entry(kMinute, kHour, "Later")} << "";
        QTest::newRow("the running one") << QList<EpgEntry>{entry(-kHour, 0, "Old"), entry(0, kHour, "Now")}
                                         << "Now";
        QTest::newRow("the first of two running")
            << QList<EpgEntry>{entry(-kHour, kHour, "A"), entry(-kMinute, kMinute, "B")} << "A";
        QTest::newRow("a zero-length entry never runs") << QList<EpgEntry>{entry(0, 0, "Zero")} << "";
    }
    void running() {
        QFETCH(QList<EpgEntry>, entries);
        QFETCH(QString, title);
        const std::optional<EpgEntry> now = daylight::running(entries, 0);
        QCOMPARE(now ? now->title : QString(), title);
    }

    // --- The view-model over the account ---

    // The feature card by what was watched: its eyebrow, name, line, plot (wide only), poster
    // (films only) and buttons.
    void feature_data() {
        QTest::addColumn<QString>("watched"); // "", "channel 4", "film 2", "series"
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("eyebrow");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("plot");
        QTest::addColumn<bool>("poster");
        QTest::newRow("nothing watched: the first film")
            << "" << true << "Featured" << "Alpha" << "Movie  ·  ★ 7.4" << "" << true;
        QTest::newRow("a series watched, wide: its plot")
            << "series" << true << "Pick up where you left off" << "Delta" << "Series  ·  ★ 8.2"
            << "A long way home." << false;
        QTest::newRow("a series watched, narrow: no plot")
            << "series" << false << "Pick up where you left off" << "Delta" << "Series  ·  ★ 8.2" << "" << false;
        QTest::newRow("a channel watched: resumed, no poster")
            << "channel 4" << true << "Pick up where you left off" << "Channel 4" << "Live" << "" << false;
        QTest::newRow("a film rated 0 watched: the kind alone")
            << "film 2" << true << "Pick up where you left off" << "Beta" << "Movie" << "" << false;
    }
    void feature() {
        QFETCH(QString, watched);
        QFETCH(bool, wide);
        QFETCH(QString, eyebrow);
        QFETCH(QString, name);
        QFETCH(QString, info);
        QFETCH(QString, plot);
        QFETCH(bool, poster);
        AppState &app = m_account.app();
        if (watched.startsWith(u"channel"))
            app.markWatched(m_account.channel(watched.mid(8).toInt()));
        else if (watched.startsWith(u"film"))
            app.markWatched(m_account.film(watched.mid(5).toInt()));
        else if (watched == u"series")
            app.markWatched(m_account.series());
        DaylightHomeModel model;
        model.setAppState(&app);
        model.setWide(wide);
        QVERIFY(model.hasFeature());
        QCOMPARE(model.resume(), !watched.isEmpty());
        QCOMPARE(model.eyebrow(), eyebrow);
        QCOMPARE(model.name(), name);
        QCOMPARE(model.info(), info);
        QCOMPARE(model.plot(), plot);
        QCOMPARE(!model.poster().isEmpty(), poster);

        // "Play": the item alone; "My list" toggles its mark.
        model.play();
        QCOMPARE(m_routes.keys, QStringList{model.feature().key()});
        QCOMPARE(m_routes.queues, QList<int>{0});
        QSignalSpy marks(&model, &DaylightHomeModel::favoriteChanged);
        QVERIFY(!model.favorite());
        model.toggleFavorite();
        QVERIFY(model.favorite());
        QVERIFY(app.isFavorite(*model.feature().item()));
        model.toggleFavorite();
        QVERIFY(!model.favorite());
        QCOMPARE(marks.count(), 2);
    }

    // Watching something later moves the feature to it.
    void featureFollowsTheState() {
        DaylightHomeModel model;
        model.setAppState(&m_account.app());
        QCOMPARE(model.name(), QStringLiteral("Alpha"));
        m_account.app().markWatched(m_account.channel(2));
        QCOMPARE(model.name(), QStringLiteral("Channel 2"));
        QVERIFY(model.resume());
    }

    // Nothing watched and no films: the first channel, "Featured", "Live", a bare gradient. An
    // empty library: no feature and no strip.
    void sparseLibraries() {
        Account channels(true);
        QVERIFY(channels.start());
        DaylightHomeModel model;
        model.setAppState(&channels.app());
        QCOMPARE(model.name(), QStringLiteral("Channel 1"));
        QCOMPARE(model.eyebrow(), QStringLiteral("Featured"));
        QCOMPARE(model.info(), QStringLiteral("Live"));
        QVERIFY(model.poster().isEmpty());
        QCOMPARE(model.live()->count(), 20);

        StateFixture empty;
        DaylightHomeModel none;
        none.setAppState(empty.app.get());
        QVERIFY(!none.hasFeature());
        QCOMPARE(none.name(), QString());
        QCOMPARE(none.live()->count(), 0);
        none.play();
        none.toggleFavorite();
        QVERIFY(m_routes.keys.isEmpty());
    }

    // The strip: the first 20 channels; a card opens its channel with the strip as the queue; the
    // first channel's logo, none for the others.
    void strip() {
        DaylightHomeModel model;
        model.setAppState(&m_account.app());
        DaylightLiveStrip *strip = model.live();
        QCOMPARE(strip->count(), 20);
        QCOMPARE(strip->keyAt(19), m_account.channel(20)->key());
        QCOMPARE(strip->keyAt(20), QString());
        strip->open(4);
        QCOMPARE(m_routes.keys, QStringList{m_account.channel(5)->key()});
        QCOMPARE(m_routes.queues, QList<int>{20});
        strip->open(20);
        QCOMPARE(m_routes.keys.size(), 1);
        QVERIFY(!strip->data(strip->index(0), DaylightLiveStrip::LogoRole).toUrl().isEmpty());
        QVERIFY(strip->data(strip->index(1), DaylightLiveStrip::LogoRole).toUrl().isEmpty());
    }

    // Cards read their guides through the shared queue, only while on screen: a running programme
    // with its progress, "Live" for no guide, a failed request and while pending; cards that leave
    // the screen and a model that goes hide their channels again.
    void cardGuides() {
        Account account;
        QVERIFY(account.start());
        ManualClock clock(kEvening + 15 * kMinute);
        ScopedClock installed(clock);
        ShortGuideQueue *queue = sharedShortGuides(&account.app());
        const QString k1 = account.channel(1)->key();
        const QString k2 = account.channel(2)->key();
        const QString k3 = account.channel(3)->key();
        const QString k4 = account.channel(4)->key();
        {
            DaylightHomeModel model;
            model.setAppState(&account.app());
            DaylightLiveStrip *strip = model.live();
            QVERIFY(strip->shownToQueue().isEmpty()); // nothing asked before the view tells
            QCOMPARE(strip->nowTitle(0), QStringLiteral("Live"));

            strip->setCardsOnScreen(0, 2);
            QCOMPARE(strip->shownToQueue(), (QSet<QString>{k1, k2, k3}));
            QCOMPARE(strip->nowTitle(0), QStringLiteral("Live")); // pending
            QSignalSpy changed(strip, &QAbstractItemModel::dataChanged);
            QTRY_COMPARE(strip->nowTitle(0), QStringLiteral("Evening News"));
            QVERIFY(!changed.isEmpty());
            QCOMPARE(strip->progressAt(0), 0.25);
            QTRY_VERIFY(queue->known(k2) && queue->known(k3));
            QCOMPARE(strip->nowTitle(1), QStringLiteral("Live"));
            QCOMPARE(strip->progressAt(1), 0.0);
            QCOMPARE(strip->nowTitle(2), QStringLiteral("Live"));
            QCOMPARE(strip->progressAt(2), 0.0);
            QCOMPARE(strip->data(strip->index(0), DaylightLiveStrip::NowTitleRole).toString(),
                     QStringLiteral("Evening News"));

            // The clock moves on: a rebuild shows the next programme.
            clock.setNow(kEvening + kHour + 6 * kMinute);
            strip->renew();
            QCOMPARE(strip->nowTitle(0), QStringLiteral("Late Show"));
            QCOMPARE(strip->progressAt(0), 0.1);

            // Scrolled on by one card: channel 1 leaves, channel 4 comes.
            strip->setCardsOnScreen(1, 3);
            QCOMPARE(strip->shownToQueue(), (QSet<QString>{k2, k3, k4}));
            QVERIFY(!queue->isShown(k1));
            QVERIFY(queue->isShown(k4));
            // The strip scrolled out of the home.
            strip->setCardsOnScreen(0, -1);
            QVERIFY(!queue->isShown(k2) && !queue->isShown(k4));
            strip->setCardsOnScreen(0, 1);
            QVERIFY(queue->isShown(k1));
        }
        // The model went: nothing stays shown.
        for (const QString &k : {k1, k2, k3, k4})
            QVERIFY(!queue->isShown(k));
        QVERIFY(!account.asked().contains(QStringLiteral("5")));
    }

    // --- The view in a window ---

    // Wide (TV mode or 800 wide) and narrow: the product name and the search pill only when
    // narrow, the plot only when wide; the first control takes the focus on arrival.
    void forms_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("focus");
        QTest::newRow("1280 wide") << 1280 << false << true << "daylightPlay";
        QTest::newRow("800 wide") << 800 << false << true << "daylightPlay";
        QTest::newRow("600 wide: narrow") << 600 << false << false << "daylightSearch";
        QTest::newRow("600 wide in TV mode: wide") << 600 << true << true << "daylightPlay";
    }
    void forms() {
        QFETCH(int, width);
        QFETCH(bool, tv);
        QFETCH(bool, wide);
        QFETCH(QString, focus);
        m_account.app().markWatched(m_account.series()); // a feature with a plot
        View view(m_account.f.get(), tv, QSize(width, 700));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), focus);
        QCOMPARE(view.shown("daylightBrand"), !wide);
        QCOMPARE(view.shown("daylightSearch"), !wide);
        QCOMPARE(view.shown("daylightPlot"), wide);
        QVERIFY(view.shown("daylightFeature"));
        QVERIFY(view.shown("daylightLiveNow"));
        QCOMPARE(view.find("daylightPlay")->property("text").toString(), QStringLiteral("Play"));
        QCOMPARE(view.find("daylightListLabel")->property("text").toString(), QStringLiteral("My list"));
        QCOMPARE(view.find("daylightEyebrow")->property("shown").toString(),
                 QStringLiteral("PICK UP WHERE YOU LEFT OFF"));
        // The shelves: Continue watching, no favourites, Movies and Series.
        QVERIFY(view.shown("daylightShelf-continue"));
        QVERIFY(!view.shown("daylightShelf-mylist"));
        QVERIFY(view.shown("daylightShelf-movies"));
        QVERIFY(view.shown("daylightShelf-series"));
        // The cards on screen are shown to the queue, and only those.
        ShortGuideQueue *queue = sharedShortGuides(&m_account.app());
        QTRY_VERIFY(queue->isShown(m_account.channel(1)->key()));
        QVERIFY(!queue->isShown(m_account.channel(20)->key()));
    }

    // The keys: Right along the buttons, Down to the strip, along the cards, Down to the shelves,
    // Up back; OK on a card opens it with the strip as the queue; OK on "My list" marks the film.
    void keys() {
        View view(m_account.f.get(), false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("daylightPlay"));
        QTest::keyClick(&view.window, Qt::Key_Right);
        QCOMPARE(view.focused(), QStringLiteral("daylightList"));
        QTest::keyClick(&view.window, Qt::Key_Return);
        QTRY_COMPARE(view.find("daylightListLabel")->property("text").toString(), QStringLiteral("In My list"));
        QVERIFY(m_account.app().isFavorite(*m_account.film(1)));
        QTest::keyClick(&view.window, Qt::Key_Left);
        QCOMPARE(view.focused(), QStringLiteral("daylightPlay"));
        QTest::keyClick(&view.window, Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("liveCard-") + m_account.channel(1)->key());
        QTest::keyClick(&view.window, Qt::Key_Right);
        QTest::keyClick(&view.window, Qt::Key_Right);
        QCOMPARE(view.focused(), QStringLiteral("liveCard-") + m_account.channel(3)->key());
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(m_routes.keys, QStringList{m_account.channel(3)->key()});
        QCOMPARE(m_routes.queues, QList<int>{20});
        // Down: the first shelf now is My list (the film just marked).
        QTest::keyClick(&view.window, Qt::Key_Down);
        QTRY_VERIFY(view.shown("daylightShelf-mylist"));
        QCOMPARE(view.focused(), QStringLiteral("tile-") + m_account.film(1)->key());
        QTest::keyClick(&view.window, Qt::Key_Up);
        QVERIFY2(view.focused().startsWith(u"liveCard-"), qPrintable(view.focused()));
        QTest::keyClick(&view.window, Qt::Key_Up);
        QVERIFY2(view.focused().startsWith(u"daylight"), qPrintable(view.focused()));
    }

    // Narrow: OK on the search pill selects the Search tab; Down goes to Play.
    void searchPill() {
        View view(m_account.f.get(), false, QSize(600, 700));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("daylightSearch"));
        QSignalSpy selected(view.shell, SIGNAL(selectRequested(int)));
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toInt(), 5);
        QTest::keyClick(&view.window, Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("daylightPlay"));
        // Up to the pill again, then the window grows wide: the pill goes and Play takes the focus.
        QTest::keyClick(&view.window, Qt::Key_Up);
        QCOMPARE(view.focused(), QStringLiteral("daylightSearch"));
        view.window.resize(1280, 700);
        view.root->setProperty("width", 1280);
        QTRY_VERIFY(!view.shown("daylightSearch"));
        QTRY_COMPARE(view.focused(), QStringLiteral("daylightPlay"));
    }

    // Without a feature (an empty library) the first control is the first card when there are
    // channels; with nothing at all the home shows nothing and keeps the focus.
    void arrivalWithoutFeature() {
        StateFixture empty;
        View view(&empty, false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QVERIFY(!view.shown("daylightFeature"));
        QVERIFY(!view.shown("daylightLiveNow"));
        QVERIFY(!view.shown("daylightShelf-movies"));
        QTRY_VERIFY(view.home->hasActiveFocus());
    }

private:
    // The home view in a window of its own, loaded from its registered file inside a TV scope and
    // a shell marker.
    struct View : LauncherView {
        View(StateFixture *f, bool tv, QSize size) : LauncherView(*f, QStringLiteral("daylight"), tv, size) {
            search = LauncherFind::Items;
        }
    };
};

QTEST_MAIN(TstDaylightHome)
#include "tst_daylight_home.moc"
