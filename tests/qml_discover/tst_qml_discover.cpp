// Runs the Qt Quick tests of the Discover page (tst_*.qml here) over a real application state
// showing the demo catalogue and a loopback film-data server, with every QML module of the
// application linked in.
#include "discover_rows.h"
#include "item_router.h"
#include "metadata/tmdb_client.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "qml/demo_setup.h"
#include "qml/quick_setup.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "support/fake_tmdb.h"

#include <QQmlEngine>
#include <QtQuickTest>

// The film-data server, the key and the routes taken, as the tests set and read them.
class DiscoverTestSupport : public QObject, public kv::ItemRoutes {
    Q_OBJECT
public:
    explicit DiscoverTestSupport(kv::test::StateFixture *f) : m_f(f) {
        kv::TmdbService::apiBase = m_tmdb.base();
        kv::ItemRouter::instance().setRoutes(this);
    }
    ~DiscoverTestSupport() override { kv::ItemRouter::instance().setRoutes(nullptr); }

    Q_INVOKABLE void setKey(const QString &key) { m_f->settings->set(QStringLiteral("tmdbKey"), kv::Json(kv::toStd(key))); }
    // Trending films: a demo film (Sintel, in the library), then two the library lacks; trending
    // series: one the library lacks; the other lists empty.
    Q_INVOKABLE void answer() {
        using Entry = kv::test::FakeTmdb::ListEntry;
        for (const kv::discover::ListSpec &list : kv::discover::kLists)
            m_tmdb.setJson(QString::fromLatin1(list.path), kv::test::FakeTmdb::listJson({}, list.series));
        m_tmdb.setJson(QStringLiteral("trending/movie/week"),
                       kv::test::FakeTmdb::listJson({Entry{QStringLiteral("Sintel"), 2010},
                                                     Entry{QStringLiteral("Far Away"), 2021, {}, 6.5,
                                                           QStringLiteral("A long way from home.")},
                                                     Entry{QStringLiteral("Nowhere"), 2020}},
                                                    false));
        m_tmdb.setJson(QStringLiteral("trending/tv/week"),
                       kv::test::FakeTmdb::listJson({Entry{QStringLiteral("Unknown Show"), 2019}}, true));
    }
    Q_INVOKABLE void failAll() {
        for (const kv::discover::ListSpec &list : kv::discover::kLists)
            m_tmdb.setJson(QString::fromLatin1(list.path), "{}", 500);
    }
    Q_INVOKABLE int requests() const { return int(m_tmdb.paths().size()); }
    Q_INVOKABLE QStringList routes() const { return m_routes; }
    Q_INVOKABLE void reset() {
        kv::Pages::instance().closeAll();
        kv::NavGuard::reset();
        m_routes.clear();
        m_tmdb.server.clearRequests();
        setKey(QStringLiteral("k3y"));
        answer();
    }

    void openPage(kv::ItemPage, const kv::MediaItem &item, const kv::ItemList &) override {
        m_routes << QStringLiteral("page ") + item.name;
    }
    void openChannelPage(const kv::MediaItem &channel) override { m_routes << QStringLiteral("channel ") + channel.name; }
    void play(const kv::PlayRequest &r) override { m_routes << QStringLiteral("play ") + r.item.name; }
    void message(const QString &text) override { m_routes << QStringLiteral("message ") + text; }

private:
    kv::test::StateFixture *m_f;
    kv::test::FakeTmdb m_tmdb{QStringLiteral("k3y")};
    QStringList m_routes;
};

class Setup : public kv::test::DemoSetup {
public:
    Setup() : DemoSetup("DiscoverTest", [](kv::test::StateFixture &f) { return std::make_unique<DiscoverTestSupport>(&f); }) {}
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_discover, Setup)
#include "tst_qml_discover.moc"
