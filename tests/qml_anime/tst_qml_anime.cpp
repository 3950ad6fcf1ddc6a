// Runs the Qt Quick tests of the Anime tab (tst_*.qml here) over a real application state showing
// a library of a loopback Xtream provider, with every QML module of the application linked in.
#include "item_router.h"
#include "nav_guard.h"
#include "qml/demo_setup.h"
#include "qml/quick_setup.h"
#include "state/app_state.h"
#include "support/factories.h"
#include "support/fake_xtream.h"

#include <QQmlEngine>
#include <QtQuickTest>

// Two providers, one with anime among its series, films and channels and one with none; the
// routes taken.
class AnimeTestSupport : public QObject, public kv::ItemRoutes {
    Q_OBJECT
public:
    // Steers two fake providers: one with anime series Naruto and One Piece, Monster under Manga
    // Series and the films Akira and Paprika under Anime Movies, the other with one drama film;
    // every remaining list is an empty array. The routes point here before the anime library is
    // added.
    explicit AnimeTestSupport(kv::test::StateFixture *f) : m_f(f) {
        using kv::XtreamList;
        m_anime.setList(XtreamList::SeriesCategories,
                        R"j([{"category_id":"1","category_name":"Anime"},{"category_id":"2","category_name":"Manga Series"}])j");
        m_anime.setList(XtreamList::Series, R"j([
            {"num":1,"name":"Naruto","series_id":11,"category_id":"1"},
            {"num":2,"name":"One Piece","series_id":12,"category_id":"1"},
            {"num":3,"name":"Monster","series_id":13,"category_id":"2"}])j");
        m_anime.setList(XtreamList::MovieCategories, R"j([{"category_id":"10","category_name":"Anime Movies"}])j");
        m_anime.setList(XtreamList::Movies, R"j([
            {"num":1,"name":"Akira (1988)","stream_id":21,"category_id":"10","container_extension":"mkv"},
            {"num":2,"name":"Paprika (2006)","stream_id":22,"category_id":"10","container_extension":"mkv"}])j");
        m_anime.setList(XtreamList::LiveCategories, QByteArray("[]"));
        m_anime.setList(XtreamList::Live, QByteArray("[]"));
        m_none.setList(XtreamList::MovieCategories, R"j([{"category_id":"1","category_name":"Drama"}])j");
        m_none.setList(XtreamList::Movies, R"j([{"num":1,"name":"Heat (1995)","stream_id":1,"category_id":"1"}])j");
        for (XtreamList l : {XtreamList::SeriesCategories, XtreamList::Series, XtreamList::LiveCategories,
                             XtreamList::Live})
            m_none.setList(l, QByteArray("[]"));
        kv::ItemRouter::instance().setRoutes(this);
        library(true);
    }
    // Clears the router's routes so the router holds no pointer to this object once it is gone.
    ~AnimeTestSupport() override { kv::ItemRouter::instance().setRoutes(nullptr); }

    // The library with anime, or the one without.
    Q_INVOKABLE void library(bool anime) {
        // Adds a source named Anime or None for the chosen server with fixed credentials and waits
        // until the addition has ended.
        kv::test::FakeXtream &xt = anime ? m_anime : m_none;
        kv::waitTask(m_f->app->addSource(kv::test::xtreamSource(anime ? QStringLiteral("Anime") : QStringLiteral("None"),
                                                               xt.serverAddress(), QStringLiteral("alice"),
                                                               QStringLiteral("secret"))));
    }
    Q_INVOKABLE void filter(const QString &text) {
        // Replaces the anime tab's filter with a default one holding only the text, so any earlier
        // filter fields are dropped.
        m_f->app->setVodFilter(QStringLiteral("anime"), kv::VodFilter{}.copyWith({.text = text}));
    }
    Q_INVOKABLE QStringList routes() const { return m_routes; }
    // Brings the tab back to its start: navigation guard and routes cleared, filter back to
    // default, and the anime library added again whenever the anime count is zero.
    Q_INVOKABLE void reset() {
        kv::NavGuard::reset();
        m_routes.clear();
        m_f->app->setVodFilter(QStringLiteral("anime"), kv::VodFilter());
        if (m_f->app->animeCount() == 0) library(true);
    }

    // The route overrides open nothing and only record kind and name; playing Akira (1988) records
    // "play Akira (1988)".
    void openPage(kv::ItemPage, const kv::MediaItem &item, const kv::ItemList &) override {
        m_routes << QStringLiteral("page ") + item.name;
    }
    void openChannelPage(const kv::MediaItem &channel) override { m_routes << QStringLiteral("channel ") + channel.name; }
    void play(const kv::PlayRequest &r) override { m_routes << QStringLiteral("play ") + r.item.name; }
    void message(const QString &text) override { m_routes << QStringLiteral("message ") + text; }

private:
    kv::test::StateFixture *m_f;
    // Each fake serves its lists at its own address, which `library()` reads.
    kv::test::FakeXtream m_anime, m_none;
    QStringList m_routes;
};

class Setup : public kv::test::DemoSetup {
public:
    // With no `before` and `demo` false, the state starts without the demo catalogue and shows
    // only what `library()` adds.
    Setup()
        : DemoSetup(
              "AnimeTest", [](kv::test::StateFixture &f) { return std::make_unique<AnimeTestSupport>(&f); }, {},
              false) {}
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_anime, Setup)
#include "tst_qml_anime.moc"
