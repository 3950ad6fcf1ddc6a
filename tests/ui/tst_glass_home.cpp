// The glass home: the dock's tab order, the hero item and its facts line as tables; the view-model
// over a real application state on a loopback playlist (the hero and its resume mark, the two
// strips and the zapping lists they open with, the My list button, the shelves below); and the view
// in a window over the glass backdrop with the dock under it: wide, narrow and in TV mode, the
// focus on arrival, the arrows through the hero, the strips and the shelves down to the dock, and
// where the frosted panels blur.
#include "app_state_fixture.h"
#include "glass/glass_home_model.h"
#include "home/home_model.h"
#include "home/home_routes.h"
#include "item_find.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "nav_guard.h"
#include "qml_states.h"
#include "support/items.h"
#include "support/loopback_server.h"
#include "support/recording_routes.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <algorithm>
#include <functional>

using namespace kv;
using namespace kv::test;

namespace {

// Fourteen channels (C1 … C14, the first with a logo) and two films with posters.
QByteArray fullPlaylist() {
    QByteArray out = "#EXTM3U\n";
    for (int i = 1; i <= 14; ++i) {
        const QByteArray n = QByteArray::number(i);
        out += "#EXTINF:-1 " + QByteArray(i == 1 ? "tvg-logo=\"http://logo.test/c1.png\" " : "") +
               "group-title=\"News\",C" + n + "\nhttp://l.test/" + n + ".ts\n";
    }
    out += "#EXTINF:-1 tvg-logo=\"http://poster.test/zulu.jpg\" group-title=\"Films\",Zulu (2020)\n"
           "http://v.test/movie/u/p/9001.mp4\n"
           "#EXTINF:-1 tvg-logo=\"http://poster.test/yankee.jpg\" group-title=\"Films\",Yankee (2019)\n"
           "http://v.test/movie/u/p/9002.mp4\n";
    return out;
}

const QByteArray kChannelsOnly = "#EXTM3U\n"
                                 "#EXTINF:-1 tvg-logo=\"http://logo.test/a.png\" group-title=\"News\",Alpha\n"
                                 "http://l.test/0.ts\n"
                                 "#EXTINF:-1 group-title=\"News\",Bravo\nhttp://l.test/1.ts\n";

struct Library {
    LoopbackServer web;
    StateFixture f;
    explicit Library(const QByteArray &m3u) {
        web.route(QStringLiteral("/lib.m3u"), Reply::text(m3u));
        Source source;
        source.name = QStringLiteral("Lib");
        source.type = SourceType::m3u;
        source.url = web.url(QStringLiteral("/lib.m3u")).toString();
        waitTask(f.app->addSource(source));
        f.settle();
    }
    AppState &app() { return *f.app; }
    MediaItemPtr channel(int n) { return app().shown()->live.at(n - 1); }
    MediaItemPtr film(int n) { return app().shown()->movies.at(n - 1); }
};

QStringList pillNames(const GlassPillsModel *pills) {
    QStringList out;
    for (int row = 0; row < pills->rowCount(); ++row)
        out << pills->data(pills->index(row), ItemRowsModel::NameRole).toString();
    return out;
}

} // namespace

class TstGlassHome : public QObject {
    Q_OBJECT

    RecordingRoutes m_routes;

private Q_SLOTS:
    void initTestCase() {
        L10n::use(QStringLiteral("en"));
        ItemRouter::instance().setRoutes(&m_routes);
    }
    void cleanupTestCase() {
        ItemRouter::instance().setRoutes(nullptr);
        QmlStates::clear();
    }
    void init() {
        m_routes.log.clear();
        m_routes.queue = ItemList();
        NavGuard::reset();
    }

    // --- The rules ---

    void dockTabs_data() {
        QTest::addColumn<bool>("anime");
        QTest::addColumn<bool>("companion");
        QTest::addColumn<QList<int>>("tabs");
        QTest::newRow("neither") << false << false << QList<int>{0, 1, 2, 3, 4, 5, 6};
        QTest::newRow("anime before Search") << true << false << QList<int>{0, 1, 2, 3, 4, 7, 5, 6};
        QTest::newRow("companion before Settings") << false << true << QList<int>{0, 1, 2, 3, 4, 5, 8, 6};
        QTest::newRow("both") << true << true << QList<int>{0, 1, 2, 3, 4, 7, 5, 8, 6};
    }
    void dockTabs() {
        QFETCH(bool, anime);
        QFETCH(bool, companion);
        QFETCH(QList<int>, tabs);
        QCOMPARE(glass::dockTabs(anime, companion), tabs);
    }

    void hero_data() {
        QTest::addColumn<QStringList>("recents");
        QTest::addColumn<int>("films");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QString>("hero"); // empty: none
        QTest::addColumn<bool>("resume");
        QTest::newRow("the first recent, resumed") << QStringList{"R1", "R2"} << 2 << 2 << "R1" << true;
        QTest::newRow("no recents: the first film") << QStringList{} << 2 << 2 << "F1" << false;
        QTest::newRow("no films: the first channel") << QStringList{} << 0 << 2 << "C1" << false;
        QTest::newRow("nothing at all") << QStringList{} << 0 << 0 << "" << false;
    }
    void hero() {
        QFETCH(QStringList, recents);
        QFETCH(int, films);
        QFETCH(int, channels);
        QFETCH(QString, hero);
        QFETCH(bool, resume);
        ItemList::Vector r;
        for (const QString &name : recents)
            r.push_back(item(name, name, MediaKind::movie));
        Catalog c;
        ItemList::Vector f, l;
        for (int i = 1; i <= films; ++i)
            f.push_back(item(u"F"_qs + QString::number(i), u"F"_qs + QString::number(i), MediaKind::movie));
        for (int i = 1; i <= channels; ++i)
            l.push_back(item(u"C"_qs + QString::number(i), u"C"_qs + QString::number(i)));
        c.movies = ItemList(std::move(f));
        c.live = ItemList(std::move(l));
        const CatalogPtr shown = makeCatalog(std::move(c));
        const FeaturedPick h = resumeOrFeatured(ItemList(std::move(r)), shown.get());
        QCOMPARE(h.item ? h.item->name : QString(), hero);
        QCOMPARE(h.resume, resume);
        QCOMPARE(resumeOrFeatured(ItemList(), nullptr).item, MediaItemPtr());
    }

    void facts_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("rating"); // "-": none
        QTest::addColumn<QString>("line");
        QTest::newRow("a channel") << int(MediaKind::live) << "-" << "Live";
        QTest::newRow("a rated film") << int(MediaKind::movie) << "7.4" << "Movie  ·  ★ 7.4";
        QTest::newRow("a film rated 0") << int(MediaKind::movie) << "0" << "Movie";
        QTest::newRow("a film without a rating") << int(MediaKind::movie) << "-" << "Movie";
        QTest::newRow("an empty rating") << int(MediaKind::movie) << "  " << "Movie";
        QTest::newRow("a series, rating trimmed") << int(MediaKind::series) << " 8 " << "Series  ·  ★ 8";
    }
    void facts() {
        QFETCH(int, kind);
        QFETCH(QString, rating);
        QFETCH(QString, line);
        const MediaItemPtr i = item(u"x"_qs, u"X"_qs, MediaKind(kind), {},
                                    rating == u"-" ? std::nullopt : std::optional<QString>(rating));
        QCOMPARE(kindAndRating(*i), line);
    }

    // --- The view-model over a library ---

    // No recents: the first film, featured; once something was watched, that item, resumed.
    void heroFollowsTheRecents() {
        Library lib(fullPlaylist());
        QCOMPARE(lib.app().shown()->live.size(), 14);
        GlassHomeModel model;
        model.setAppState(&lib.app());
        QVERIFY(model.hasHero());
        QCOMPARE(model.name(), QStringLiteral("Zulu (2020)"));
        QVERIFY(!model.resume());
        QCOMPARE(model.facts(), QStringLiteral("Movie"));
        QVERIFY(!model.poster().isEmpty());
        lib.app().markWatched(lib.channel(3));
        QCOMPARE(model.name(), QStringLiteral("C3"));
        QVERIFY(model.resume());
        QCOMPARE(model.facts(), QStringLiteral("Live"));
        model.play();
        QCOMPARE(m_routes.log, QStringList{"open C3"});
        QVERIFY(m_routes.queue.isEmpty());
        lib.app().clearRecents();
    }

    // Channels and no film or recent: the first channel, featured, with no picture but the
    // gradient (a channel's logo is no poster).
    void channelsOnly() {
        Library lib(kChannelsOnly);
        GlassHomeModel model;
        model.setAppState(&lib.app());
        QCOMPARE(model.name(), QStringLiteral("Alpha"));
        QVERIFY(!model.resume());
        QCOMPARE(model.facts(), QStringLiteral("Live"));
        QVERIFY(model.poster().isEmpty());
    }

    void emptyLibrary() {
        StateFixture f;
        GlassHomeModel model;
        model.setAppState(f.app.get());
        QVERIFY(!model.hasHero());
        QCOMPARE(model.name(), QString());
        QCOMPARE(model.facts(), QString());
        QCOMPARE(model.liveStrip()->count(), 0);
        QCOMPARE(model.continueStrip()->count(), 0);
        model.play();
        model.toggleFavorite();
        QVERIFY(m_routes.log.isEmpty());
    }

    // Live now: the first 12 channels, each opening with all 14 as its zapping list. Continue
    // watching: the recents, opening alone.
    void strips() {
        Library lib(fullPlaylist());
        GlassHomeModel model;
        model.setAppState(&lib.app());
        QStringList twelve;
        for (int i = 1; i <= 12; ++i)
            twelve << u"C"_qs + QString::number(i);
        QCOMPARE(pillNames(model.liveStrip()), twelve);
        QCOMPARE(model.continueStrip()->count(), 0);
        model.liveStrip()->open(11);
        QCOMPARE(m_routes.log, QStringList{"open C12"});
        QCOMPARE(names(m_routes.queue).size(), 14);
        QCOMPARE(names(m_routes.queue).last(), QStringLiteral("C14"));

        lib.app().markWatched(lib.film(2));
        lib.app().markWatched(lib.channel(5));
        QCOMPARE(pillNames(model.continueStrip()), (QStringList{"C5", "Yankee (2019)"}));
        m_routes.log.clear();
        NavGuard::reset();
        model.continueStrip()->open(0);
        QCOMPARE(m_routes.log, QStringList{"open C5"});
        QVERIFY(m_routes.queue.isEmpty());
        model.continueStrip()->open(5); // no such row
        QCOMPARE(m_routes.log.size(), 1);
        lib.app().clearRecents();
        QCOMPARE(model.continueStrip()->count(), 0);
    }

    // My list on the hero adds the item, then reads "In My list"; a second press takes it out.
    // The shelves below follow: My list comes and goes above Movies.
    void myList() {
        Library lib(fullPlaylist());
        lib.app().clearFavorites();
        GlassHomeModel model;
        model.setAppState(&lib.app());
        HomeModel shelves;
        shelves.setAppState(&lib.app());
        shelves.setHome(QStringLiteral("glass"));
        QCOMPARE(shelves.rowIds(), QStringList{"movies"});
        QVERIFY(!model.favorite());
        model.toggleFavorite();
        QVERIFY(model.favorite());
        QVERIFY(lib.app().isFavorite(*lib.film(1)));
        QCOMPARE(shelves.rowIds(), (QStringList{"mylist", "recommended", "movies"}));
        model.toggleFavorite();
        QVERIFY(!model.favorite());
        QVERIFY(!lib.app().isFavorite(*lib.film(1)));
        QCOMPARE(shelves.rowIds(), QStringList{"movies"});
    }

    // --- The view in a window ---

    // Wide, narrow and TV mode: Play has the focus on arrival; the picture is portrait beside the
    // text when wide and 16:9 above it when narrow; the plot only when wide; the panels blur what
    // lies behind them except in TV mode.
    void forms_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<bool>("wide");
        QTest::newRow("1280 wide") << 1280 << false << true;
        QTest::newRow("600 wide: narrow") << 600 << false << false;
        QTest::newRow("TV mode") << 1280 << true << true;
        QTest::newRow("TV mode in a narrow window: wide") << 600 << true << true;
    }
    void forms() {
        QFETCH(int, width);
        QFETCH(bool, tv);
        QFETCH(bool, wide);
        Library lib(fullPlaylist());
        View view(lib, tv, QSize(width, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("heroPlay"));
        QQuickItem *picture = view.find("heroPicture");
        QVERIFY(picture);
        QCOMPARE(picture->height() > picture->width(), wide);
        QQuickItem *text = view.find("heroName");
        QCOMPARE(picture->mapToScene({}).x() > text->mapToScene({}).x(), wide);
        QCOMPARE(picture->mapToScene({0, picture->height()}).y() <= text->mapToScene({}).y(), !wide);
        QCOMPARE(view.find("heroEyebrow")->property("shown").toString(), QStringLiteral("FEATURED"));
        QCOMPARE(view.find("heroFacts")->property("text").toString(), QStringLiteral("Movie"));
        QVERIFY(!view.shown("heroPlot")); // the playlist gives no plot
        QVERIFY(view.shown("liveStrip"));
        QVERIFY(!view.shown("continueStrip"));
        QCOMPARE(view.find("heroPanel")->property("blurred").toBool(), !tv);
        QCOMPARE(view.dockFind("dockPanel")->property("blurred").toBool(), !tv);
    }

    // The arrows from Play: the My list button, the pills, the shelves, and the dock at the bottom;
    // OK acts on each.
    void keys_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tv");
        QTest::newRow("wide") << 1280 << false;
        QTest::newRow("narrow") << 600 << false;
        QTest::newRow("TV mode") << 1280 << true;
    }
    void keys() {
        QFETCH(int, width);
        QFETCH(bool, tv);
        Library lib(fullPlaylist());
        lib.app().clearFavorites();
        lib.app().clearRecents();
        View view(lib, tv, QSize(width, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("heroPlay"));
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(m_routes.log, QStringList{"open Zulu (2020)"});
        NavGuard::reset();

        QTest::keyClick(&view.window, Qt::Key_Right);
        QCOMPARE(view.focused(), QStringLiteral("heroList"));
        QCOMPARE(view.find("heroList")->property("semanticsLabel").toString(), QStringLiteral("My list"));
        QTest::keyClick(&view.window, Qt::Key_Return);
        QVERIFY(lib.app().isFavorite(*lib.film(1)));
        QCOMPARE(view.find("heroList")->property("semanticsLabel").toString(), QStringLiteral("In My list"));
        QTest::keyClick(&view.window, Qt::Key_Return);
        QVERIFY(!lib.app().isFavorite(*lib.film(1)));
        QCOMPARE(view.find("heroList")->property("semanticsLabel").toString(), QStringLiteral("My list"));

        QTest::keyClick(&view.window, Qt::Key_Left);
        QCOMPARE(view.focused(), QStringLiteral("heroPlay"));
        QTest::keyClick(&view.window, Qt::Key_Down);
        QCOMPARE(view.focused(), u"pill-"_qs + lib.channel(1)->key());
        QTest::keyClick(&view.window, Qt::Key_Right);
        QCOMPARE(view.focused(), u"pill-"_qs + lib.channel(2)->key());
        m_routes.log.clear();
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(m_routes.log, QStringList{"open C2"});
        QCOMPARE(m_routes.queue.size(), 14);
        NavGuard::reset();

        // Down to the films' shelf (the first shelf: its tiles leave the vertical arrows to the
        // home), once it has made its tiles; then Up back to the pills.
        QTRY_VERIFY(view.find(u"tile-"_qs + lib.film(1)->key()));
        // The row below the pills shows its start above the dock.
        QTRY_VERIFY(view.find(u"tile-"_qs + lib.film(1)->key())->mapToScene({}).y() <
                    view.dockFind("dockPanel")->mapToScene({}).y());
        QTest::keyClick(&view.window, Qt::Key_Down);
        QVERIFY2(view.focused().startsWith(u"tile-"), qPrintable(view.focused()));
        QTest::keyClick(&view.window, Qt::Key_Up);
        QVERIFY2(view.focused().startsWith(u"pill-"), qPrintable(view.focused()));
        QTest::keyClick(&view.window, Qt::Key_Down);
        // Down from the last row: the dock, with the focus ring on the glass.
        QTest::keyClick(&view.window, Qt::Key_Down);
        const QString tab = view.focused();
        QVERIFY2(tab.startsWith(u"dockTab"), qPrintable(tab));
        QVERIFY(view.window.activeFocusItem()->property("focused").toBool());
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(view.root->property("tab").toInt(), tab.mid(7).toInt());
        QTest::keyClick(&view.window, Qt::Key_Up);
        QVERIFY2(view.focused().startsWith(u"tile-"), qPrintable(view.focused()));
    }

    // The dock's tabs, left to right: without the Anime tab and with the companion tab as the
    // settings give them; with no application state the Anime tab is offered.
    void dockOrder() {
        Library lib(kChannelsOnly);
        lib.f.settings->set(QStringLiteral("animePage"), Json("off"));
        lib.f.settings->set(QStringLiteral("pellixTab"), Json(true));
        lib.f.settings->set(QStringLiteral("pellixUrl"), Json("https://companion.test"));
        QVERIFY(!lib.app().animeVisible());
        QVERIFY(lib.app().pellixVisible());
        {
            View view(lib, false, QSize(1280, 720));
            QVERIFY2(view.home, qPrintable(view.error));
            QCOMPARE(view.dockTabs(), (QList<int>{0, 1, 2, 3, 4, 5, 8, 6}));
            // The selected tab follows the current one.
            QVERIFY(view.dockFind("dockTab0")->property("selected").toBool());
            QVERIFY(!view.dockFind("dockTab5")->property("selected").toBool());
            // The Anime tab turned on: the dock follows.
            lib.f.settings->set(QStringLiteral("animePage"), Json("on"));
            QTRY_COMPARE(view.dockTabs(), (QList<int>{0, 1, 2, 3, 4, 7, 5, 8, 6}));
        }
        View bare(lib, false, QSize(1280, 720), false);
        QVERIFY2(bare.root, qPrintable(bare.error));
        QCOMPARE(bare.dockTabs(), (QList<int>{0, 1, 2, 3, 4, 7, 5, 6}));
    }

    // A window too narrow for the row: it shrinks as a whole and stays inside the window.
    void dockShrinks() {
        Library lib(kChannelsOnly);
        View view(lib, false, QSize(500, 600));
        QVERIFY2(view.home, qPrintable(view.error));
        QQuickItem *panel = view.dockFind("dockPanel");
        QVERIFY(panel);
        const QRectF r = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
        QVERIFY2(r.left() >= 0 && r.right() <= 500, qPrintable(QString::number(r.right())));
        QCOMPARE(r.bottom(), 600.0 - 14);
    }

private:
    // The home view, loaded from its registered file as the home loads it, over the glass
    // backdrop inside a TV scope, with the dock under it (its `tab` set by the dock).
    struct View {
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QObject> root;
        QQuickItem *home = nullptr;
        QQuickItem *dock = nullptr;
        QString error;

        View(Library &lib, bool tv, QSize size, bool withState = true) {
            if (withState) {
                QmlStateObjects states;
                states.app = lib.f.app.get();
                states.settings = lib.f.settings.get();
                states.profiles = lib.f.profiles.get();
                QmlStates::set(states);
            } else {
                QmlStates::clear();
            }
            engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
            QQmlComponent component(&engine);
            component.setData(QByteArrayLiteral(
                                  "import QtQuick\nimport Kestrovane.Theme\nimport Kestrovane.Glass\n"
                                  "TvScope { id: scope; property int tab: 0\n"
                                  "  property alias loader: loader; property alias dock: dock\n"
                                  "  GlassBackdrop { anchors.fill: parent }\n"
                                  "  Loader { id: loader; width: parent.width; anchors.top: parent.top;"
                                  "    anchors.bottom: dock.top; focus: true }\n"
                                  "  GlassDock { id: dock; anchors.bottom: parent.bottom; width: parent.width;"
                                  "    height: implicitHeight; tab: scope.tab; onSelect: t => scope.tab = t } }"),
                              QUrl(QStringLiteral("qrc:/tst_glass_home/Root.qml")));
            root.reset(component.create());
            auto *scope = qobject_cast<QQuickItem *>(root.get());
            if (!scope) {
                error = component.errorString();
                root.reset();
                return;
            }
            scope->setProperty("tv", tv);
            window.resize(size);
            scope->setParentItem(window.contentItem());
            scope->setSize(size);
            dock = root->property("dock").value<QQuickItem *>();
            window.show();
            if (!QTest::qWaitForWindowExposed(&window)) {
                error = QStringLiteral("no window");
                return;
            }
            if (!withState) return;
            auto *loader = root->property("loader").value<QQuickItem *>();
            loader->setProperty("source", homeViewFile(QStringLiteral("glass")));
            home = loader->property("item").value<QQuickItem *>();
            if (!home) {
                error = QStringLiteral("the glass home did not load");
                return;
            }
            loader->forceActiveFocus();
        }
        ~View() {
            root.reset();
            QmlStates::clear();
        }
        // The named item under `top` in the item tree (delegates included).
        static QQuickItem *findIn(QQuickItem *top, const QString &name) { return kv::test::findNamedItem(top, name); }
        QQuickItem *find(const QString &name) const { return findIn(home, name); }
        QQuickItem *find(const char *name) const { return findIn(home, QString::fromLatin1(name)); }
        QQuickItem *dockFind(const char *name) const { return findIn(dock, QString::fromLatin1(name)); }
        bool shown(const char *name) const {
            QQuickItem *item = find(name);
            return item && item->isVisible();
        }
        QString focused() const {
            QQuickItem *f = window.activeFocusItem();
            return f ? f->objectName() : QString();
        }
        // The dock's tabs from left to right.
        QList<int> dockTabs() const {
            QList<QQuickItem *> tabs;
            const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
                if (item->objectName().startsWith(u"dockTab")) tabs << item;
                for (QQuickItem *child : item->childItems())
                    walk(child);
            };
            walk(dock);
            std::sort(tabs.begin(), tabs.end(),
                      [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).x() < b->mapToScene({}).x(); });
            QList<int> out;
            for (QQuickItem *i : tabs)
                out << i->objectName().mid(7).toInt();
            return out;
        }
    };
};

QTEST_MAIN(TstGlassHome)
#include "tst_glass_home.moc"
