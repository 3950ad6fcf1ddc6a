// Runs the Qt Quick tests of the search tab (tst_*.qml here) inside the real shell, over a real
// application state that shows the demo catalogue, with every QML module of the application linked
// in; the router's requests go to a recorder.
#include "item_router.h"
#include "l10n/l10n.h"
#include "nav_guard.h"
#include "qml/demo_setup.h"
#include "qml/quick_setup.h"
#include "theme/theme.h"

#include <QQmlEngine>
#include <QtQuickTest>

namespace {

struct Recorder : kv::ItemRoutes {
    QStringList names;
    QList<int> queues;
    void openPage(kv::ItemPage, const kv::MediaItem &item, const kv::ItemList &queue) override {
        names << item.name;
        queues << int(queue.size());
    }
    void openChannelPage(const kv::MediaItem &) override {}
    void play(const kv::PlayRequest &r) override {
        names << r.item.name;
        queues << int(r.queue.size());
    }
    void message(const QString &) override {}
};

} // namespace

// What the tests set and read: the recent searches, the routes taken, the settings of the shell.
class SearchTestSupport : public QObject {
    Q_OBJECT
public:
    SearchTestSupport(kv::test::StateFixture *f, Recorder *routes) : m_f(f), m_routes(routes) {}
    Q_INVOKABLE void remember(const QString &text) { m_f->app->rememberSearch(text); }
    Q_INVOKABLE QStringList searches() const { return m_f->app->searches(); }
    Q_INVOKABLE QStringList opened() const { return m_routes->names; }
    Q_INVOKABLE int lastQueue() const { return m_routes->queues.isEmpty() ? -1 : m_routes->queues.last(); }
    Q_INVOKABLE void reset() {
        m_routes->names.clear();
        m_routes->queues.clear();
        kv::NavGuard::reset();
        m_f->app->clearSearches();
        m_f->settings->set(QStringLiteral("startTab"), kv::Json(5));
        m_f->settings->set(QStringLiteral("lastTab"), kv::Json(5));
        m_f->settings->set(QStringLiteral("layout"), kv::Json("marquee"));
        m_f->settings->set(QStringLiteral("tvMode"), kv::Json("off"));
    }

private:
    kv::test::StateFixture *m_f;
    Recorder *m_routes;
};

class Setup : public kv::test::DemoSetup {
public:
    Setup()
        : DemoSetup(
              "SearchTest",
              [this](kv::test::StateFixture &f) { return std::make_unique<SearchTestSupport>(&f, &m_routes); },
              [this](kv::test::StateFixture &f) {
                  kv::L10n::use(QStringLiteral("en"));
                  kv::Theme::instance().follow(f.settings.get());
                  kv::ItemRouter::instance().setRoutes(&m_routes);
              }) {}

protected:
    void tearDown() override { kv::ItemRouter::instance().setRoutes(nullptr); }

private:
    Recorder m_routes;
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_search, Setup)
#include "tst_qml_search.moc"
