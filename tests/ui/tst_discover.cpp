// The Discover page's model over a real application state (an Xtream library from a loopback
// provider) and the film-data client against a loopback film-data server: the six lists with some
// failing, the library matching by title, year and kind, no request without a key, the failure with
// "Try again", owned-only, the library followed after the load, opening a card, and a load that
// ends after the page closed.
#include "app_state_fixture.h"
#include "discover_model.h"
#include "item_router.h"
#include "nav_guard.h"
#include "support/factories.h"
#include "support/fake_tmdb.h"
#include "support/fake_xtream.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

using Entry = FakeTmdb::ListEntry;

// The library: films and series named as a provider names them, one film in an adult category.
struct Library {
    FakeTmdb tmdb{u"k3y"_qs};
    FakeXtream xt;
    StateFixture f;
    explicit Library(bool key = true) {
        TmdbService::apiBase = tmdb.base();
        xt.setList(XtreamList::LiveCategories, QByteArray("[]"));
        xt.setList(XtreamList::Live, QByteArray("[]"));
        xt.setList(XtreamList::MovieCategories,
                   R"j([{"category_id":"1","category_name":"Films"},{"category_id":"9","category_name":"XXX Adult"}])j");
        xt.setList(XtreamList::Movies, R"j([
            {"num":1,"name":"EN: Dune (2020) 4K","stream_id":1,"category_id":"1","container_extension":"mkv"},
            {"num":2,"name":"Arrival","stream_id":2,"category_id":"1","container_extension":"mkv"},
            {"num":3,"name":"Heat (1995)","stream_id":3,"category_id":"1","container_extension":"mkv"},
            {"num":4,"name":"Heat (1996)","stream_id":4,"category_id":"1","container_extension":"mkv"},
            {"num":5,"name":"Night Moves (2013)","stream_id":5,"category_id":"9","container_extension":"mkv"}])j");
        xt.setList(XtreamList::SeriesCategories, R"j([{"category_id":"2","category_name":"Drama"}])j");
        xt.setList(XtreamList::Series, R"j([{"num":1,"name":"Dark (2017)","series_id":11,"category_id":"2"}])j");
        for (const discover::ListSpec &list : discover::kLists)
            answer(list, {});
        waitTask(f.app->addSource(xtreamSource(u"X"_qs, xt.serverAddress(), u"alice"_qs, u"secret"_qs)));
        if (key) setKey(u"k3y"_qs);
    }
    ~Library() { TmdbService::apiBase = QStringLiteral("https://api.themoviedb.org"); }
    void setKey(const QString &key) { f.settings->set(u"tmdbKey"_qs, Json(toStd(key))); }
    void answer(const discover::ListSpec &list, const QList<Entry> &entries) {
        tmdb.setJson(QString::fromLatin1(list.path), FakeTmdb::listJson(entries, list.series));
    }
    void answer(int list, const QList<Entry> &entries) { answer(discover::kLists[size_t(list)], entries); }
    int requests() const { return int(tmdb.paths().size()); }
};

struct Routes : ItemRoutes {
    QStringList log;
    void openPage(ItemPage page, const MediaItem &item, const ItemList &queue) override {
        log << (page == ItemPage::seriesPage ? u"series page "_qs : u"film page "_qs) + item.name +
                   (queue.isEmpty() ? QString() : u" with a queue"_qs);
    }
    void openChannelPage(const MediaItem &channel) override { log << u"channel page "_qs + channel.name; }
    void play(const PlayRequest &r) override { log << u"play "_qs + r.item.name; }
    void message(const QString &text) override { log << u"message "_qs + text; }
};

// Each row: its title and, per card, the title and the library item's name ("-" for none).
QStringList describe(const DiscoverModel &model) {
    QStringList out;
    for (const discover::Row &row : model.rows()) {
        QStringList cards;
        for (const discover::Card &c : row.cards)
            cards << c.title.title + u'=' + (c.item ? c.item->name : u"-"_qs);
        out << row.title + u": "_qs + cards.join(u", ");
    }
    return out;
}

bool loaded(const DiscoverModel &model) {
    return QTest::qWaitFor([&] { return model.status() != DiscoverModel::Loading; }, 10000);
}

} // namespace

class TestDiscover : public QObject {
    Q_OBJECT

    Routes m_routes;

private Q_SLOTS:
    void init() {
        NavGuard::reset();
        m_routes.log.clear();
        ItemRouter::instance().setRoutes(&m_routes);
    }
    void cleanup() { ItemRouter::instance().setRoutes(nullptr); }

    // Every list answers one title; the failing ones fail each in its own way. The rows are those
    // of the lists that answered, in the table's order.
    void listsThatFail_data() {
        QTest::addColumn<QList<int>>("failing");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("none") << QList<int>{}
                              << QStringList{u"Trending movies"_qs, u"Trending series"_qs, u"Popular movies"_qs,
                                             u"Popular series"_qs, u"Top rated movies"_qs, u"Top rated series"_qs};
        QTest::newRow("three") << QList<int>{1, 3, 4}
                               << QStringList{u"Trending movies"_qs, u"Popular movies"_qs, u"Top rated series"_qs};
        QTest::newRow("first and last") << QList<int>{0, 5}
                                        << QStringList{u"Trending series"_qs, u"Popular movies"_qs,
                                                       u"Popular series"_qs, u"Top rated movies"_qs};
        QTest::newRow("all but one") << QList<int>{0, 1, 2, 3, 5} << QStringList{u"Top rated movies"_qs};
    }
    void listsThatFail() {
        QFETCH(QList<int>, failing);
        QFETCH(QStringList, rows);
        Library lib;
        for (int i = 0; i < 6; ++i) {
            const QString path = QString::fromLatin1(discover::kLists[size_t(i)].path);
            if (!failing.contains(i))
                lib.answer(i, {Entry{u"Title "_qs + QString::number(i)}});
            else if (i % 3 == 0)
                lib.tmdb.setJson(path, "{}", 500);
            else if (i % 3 == 1)
                lib.tmdb.setJson(path, R"j({"page":1})j"); // no results
            else
                lib.tmdb.setJson(path, "<html>busy</html>");
        }
        DiscoverModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setApp(lib.f.app.get());
        QVERIFY(loaded(model));
        QCOMPARE(model.status(), DiscoverModel::Shown);
        QStringList titles;
        for (const discover::Row &row : model.rows())
            titles << row.title;
        QCOMPARE(titles, rows);
        QVERIFY(lib.tmdb.problems().isEmpty());
    }

    // Every list empty: nothing to show, and no failure either.
    void emptyListsShowNothing() {
        Library lib;
        DiscoverModel model;
        model.setApp(lib.f.app.get());
        QVERIFY(loaded(model));
        QCOMPARE(model.status(), DiscoverModel::Shown);
        QCOMPARE(model.count(), 0);
        QCOMPARE(lib.requests(), 6);
    }

    // Which library entry a listed title stands for: the same name, among films for a film and
    // among series for a series; the same year first, else one year apart, else any when a year
    // is missing.
    void matching_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("year"); // 0: none
        QTest::addColumn<bool>("series");
        QTest::addColumn<QString>("item"); // "-": none
        QTest::newRow("same year") << "Dune" << 2020 << false << "EN: Dune (2020) 4K";
        QTest::newRow("a year before") << "Dune" << 2019 << false << "EN: Dune (2020) 4K";
        QTest::newRow("a year after") << "Dune" << 2021 << false << "EN: Dune (2020) 4K";
        QTest::newRow("three years before") << "Dune" << 2017 << false << "-";
        QTest::newRow("no year in the list") << "Dune" << 0 << false << "EN: Dune (2020) 4K";
        QTest::newRow("no year in the library") << "Arrival" << 1950 << false << "Arrival";
        QTest::newRow("the exact year first") << "Heat" << 1996 << false << "Heat (1996)";
        QTest::newRow("else the first near one") << "Heat" << 1994 << false << "Heat (1995)";
        QTest::newRow("a series never matches a film") << "Dune" << 2020 << true << "-";
        QTest::newRow("a film never matches a series") << "Dark" << 2017 << false << "-";
        QTest::newRow("a series matches a series") << "Dark" << 2017 << true << "Dark (2017)";
        QTest::newRow("another name") << "Dunes" << 2020 << false << "-";
    }
    void matching() {
        QFETCH(QString, title);
        QFETCH(int, year);
        QFETCH(bool, series);
        QFETCH(QString, item);
        Library lib;
        lib.answer(series ? 1 : 0, {Entry{title, year ? std::optional<int>(year) : std::nullopt}});
        DiscoverModel model;
        model.setApp(lib.f.app.get());
        QVERIFY(loaded(model));
        QCOMPARE(describe(model), QStringList{(series ? u"Trending series: "_qs : u"Trending movies: "_qs) + title +
                                              u'=' + item});
    }

    // Without a key nothing is asked, also when the state changes; a key that comes later loads.
    void noKeyNoRequest() {
        Library lib(false);
        DiscoverModel model;
        model.setApp(lib.f.app.get());
        QCOMPARE(model.status(), DiscoverModel::NoKey);
        model.retry();
        lib.f.app->toggleFavorite(*lib.f.app->shown()->movies.at(0)); // the state notifies
        QCOMPARE(model.status(), DiscoverModel::NoKey);
        lib.setKey(u"k3y"_qs);
        lib.f.app->toggleFavorite(*lib.f.app->shown()->movies.at(0));
        QCOMPARE(model.status(), DiscoverModel::Loading);
        QVERIFY(loaded(model));
        QCOMPARE(model.status(), DiscoverModel::Shown);
        QCOMPARE(lib.requests(), 6);
        // Later notices reuse the finished load: nothing more is asked (the count of requests
        // covers the whole test).
        lib.f.app->toggleFavorite(*lib.f.app->shown()->movies.at(0));
        QCOMPARE(model.status(), DiscoverModel::Shown);
        QCOMPARE(lib.requests(), 6);
    }

    // All six failing: the failure; "Try again" loads the six anew.
    void allFailThenTryAgain() {
        Library lib;
        for (const discover::ListSpec &list : discover::kLists)
            lib.tmdb.setJson(QString::fromLatin1(list.path), "{}", 503);
        DiscoverModel model;
        model.setApp(lib.f.app.get());
        QVERIFY(loaded(model));
        QCOMPARE(model.status(), DiscoverModel::Failed);
        QCOMPARE(model.count(), 0);
        lib.answer(2, {Entry{u"Dune"_qs, 2021}});
        lib.answer(3, {Entry{u"Dark"_qs, 2017}});
        model.retry();
        QCOMPARE(model.status(), DiscoverModel::Loading);
        QVERIFY(loaded(model));
        QCOMPARE(model.status(), DiscoverModel::Shown);
        QCOMPARE(describe(model), (QStringList{u"Popular movies: Dune=EN: Dune (2020) 4K"_qs,
                                               u"Popular series: Dark=Dark (2017)"_qs}));
        QCOMPARE(lib.requests(), 12);
    }

    // Owned-only leaves out the titles the library lacks, and the rows left without any; the
    // rows follow the library (a film hidden by the adult setting is no longer owned).
    void ownedOnlyAndTheLibrary() {
        Library lib;
        lib.answer(0, {Entry{u"Night Moves"_qs, 2013}, Entry{u"Elsewhere"_qs, 2020}, Entry{u"Dune"_qs, 2021}});
        lib.answer(1, {Entry{u"Unknown Series"_qs, 2020}});
        DiscoverModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setApp(lib.f.app.get());
        QVERIFY(loaded(model));
        const QStringList all{u"Trending movies: Night Moves=Night Moves (2013), Elsewhere=-, Dune=EN: Dune (2020) 4K"_qs,
                              u"Trending series: Unknown Series=-"_qs};
        QCOMPARE(describe(model), all);
        model.setOwnedOnly(true);
        QCOMPARE(describe(model),
                 QStringList{u"Trending movies: Night Moves=Night Moves (2013), Dune=EN: Dune (2020) 4K"_qs});
        lib.f.settings->set(u"hideAdult"_qs, Json(true));
        QTRY_COMPARE(describe(model), QStringList{u"Trending movies: Dune=EN: Dune (2020) 4K"_qs});
        model.setOwnedOnly(false);
        QCOMPARE(describe(model), (QStringList{u"Trending movies: Night Moves=-, Elsewhere=-, Dune=EN: Dune (2020) 4K"_qs,
                                               u"Trending series: Unknown Series=-"_qs}));
        QCOMPARE(lib.requests(), 6);
    }

    // A title of the library opens its page (no queue); any other stays for its about sheet.
    void openingACard() {
        Library lib;
        lib.answer(0, {Entry{u"Dune"_qs, 2021}, Entry{u"Elsewhere"_qs, 2020, {}, 7.25, u"Far away."_qs}});
        lib.answer(1, {Entry{u"Dark"_qs, 2017}});
        DiscoverModel model;
        model.setApp(lib.f.app.get());
        QVERIFY(loaded(model));
        QCOMPARE(model.count(), 2);
        DiscoverCards *films = model.cardsAt(0);
        DiscoverCards *series = model.cardsAt(1);
        QVERIFY(films && series);
        QVERIFY(films->open(0));
        NavGuard::reset();
        QVERIFY(series->open(0));
        QVERIFY(!films->open(1));
        QCOMPARE(m_routes.log, (QStringList{u"film page EN: Dune (2020) 4K"_qs, u"series page Dark (2017)"_qs}));
        const QVariantMap about = films->about(1);
        QCOMPARE(about.value(u"heading"_qs).toString(), u"Elsewhere (2020)"_qs);
        QCOMPARE(about.value(u"vote"_qs).toString(), u"★ 7.3"_qs);
        QCOMPARE(about.value(u"overview"_qs).toString(), u"Far away."_qs);
    }

    // The about sheet's texts.
    void aboutTexts_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<double>("vote");
        QTest::addColumn<QString>("overview");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("voteText");
        QTest::addColumn<QString>("text");
        QTest::newRow("everything") << 1999 << 8.0 << "A plot." << "Matrix (1999)" << "★ 8.0" << "A plot.";
        QTest::newRow("nothing known") << 0 << 0.0 << "" << "Matrix" << ""
                                       << "No description from your provider yet.";
    }
    void aboutTexts() {
        QFETCH(int, year);
        QFETCH(double, vote);
        QFETCH(QString, overview);
        QFETCH(QString, heading);
        QFETCH(QString, voteText);
        QFETCH(QString, text);
        const QByteArray json = FakeTmdb::listJson({Entry{u"Matrix"_qs, year ? std::optional<int>(year) : std::nullopt,
                                                          {}, vote, overview}},
                                                   false);
        const auto titles = TmdbService::parseDiscover(parseJson(json), false);
        QVERIFY(titles && titles->size() == 1);
        QCOMPARE(discover::aboutHeading(titles->at(0)), heading);
        QCOMPARE(discover::voteText(titles->at(0)), voteText);
        QCOMPARE(discover::aboutText(titles->at(0)), text);
    }

    // The page closes while the lists are on their way: their answers are dropped, and the next
    // opening asks again.
    void closedBeforeTheAnswers() {
        Library lib;
        for (const discover::ListSpec &list : discover::kLists) {
            Reply slow = Reply::json(FakeTmdb::listJson({Entry{u"Dune"_qs, 2020}}, list.series));
            lib.tmdb.setReply(QString::fromLatin1(list.path), slow.delayHead(std::chrono::milliseconds(300)));
        }
        auto first = std::make_unique<DiscoverModel>();
        first->setApp(lib.f.app.get());
        QTRY_COMPARE(lib.requests(), 6);
        QCOMPARE(first->status(), DiscoverModel::Loading);
        first.reset();
        QTRY_COMPARE(lib.tmdb.server.inFlight(), 0);
        DiscoverModel second;
        second.setApp(lib.f.app.get());
        QVERIFY(loaded(second));
        QCOMPARE(second.count(), 6);
        QCOMPARE(lib.requests(), 12);
    }
};

QTEST_MAIN(TestDiscover)
#include "tst_discover.moc"
