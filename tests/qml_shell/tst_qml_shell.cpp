// Runs the Qt Quick tests of the shell (tst_*.qml here) over a real application state that shows
// the demo catalogue, with every QML module of the application linked in; the router's requests go
// to a recorder.
#include "item_router.h"
#include "l10n/l10n.h"
#include "nav_guard.h"
#include "playback/crash_journal.h"
#include "qml/demo_setup.h"
#include "qml/quick_setup.h"
#include "qml_states.h"
#include "theme/theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQuickTest>

namespace {

// Keeps each openPage and play call as the item's key in keys and the queue's size in queues at
// the same index; channel pages and messages add nothing, so both lists always have the same
// length.
struct Recorder : kv::ItemRoutes {
    QStringList keys;
    QList<int> queues;
    void openPage(kv::ItemPage, const kv::MediaItem &item, const kv::ItemList &queue) override {
        keys << item.key();
        queues << int(queue.size());
    }
    void openChannelPage(const kv::MediaItem &) override {}
    void play(const kv::PlayRequest &r) override {
        keys << r.item.key();
        queues << int(r.queue.size());
    }
    void message(const QString &) override {}
};

} // namespace

// What the tests set and read: settings, a crash report left by the last run, the routes taken.
class ShellTestSupport : public QObject {
    Q_OBJECT
public:
    ShellTestSupport(kv::test::StateFixture *f, Recorder *routes) : m_f(f), m_routes(routes) {}
    Q_INVOKABLE void setText(const QString &key, const QString &value) {
        m_f->settings->set(key, kv::Json(value.toStdString()));
    }
    Q_INVOKABLE void setNumber(const QString &key, int value) { m_f->settings->set(key, kv::Json(value)); }
    Q_INVOKABLE int lastTab() const { return m_f->settings->lastTab(); }
    Q_INVOKABLE QString decoder() const { return m_f->settings->decoder(); }
    Q_INVOKABLE void leaveCrash(const QString &log) { kv::CrashGuard::pendingReport = kv::CrashReport{log}; }
    Q_INVOKABLE QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    Q_INVOKABLE QStringList opened() const { return m_routes->keys; }
    // Gives -1 when nothing was routed since the last reset, otherwise the queue size of the
    // latest page or play request.
    Q_INVOKABLE int lastQueue() const { return m_routes->queues.isEmpty() ? -1 : m_routes->queues.last(); }
    Q_INVOKABLE QString liveKey(int i) const { return m_f->app->shown()->live.at(i)->key(); }
    // Puts the shared state back before each test: the recorded routes, the navigation guard, any
    // pending crash report, the channel filter, and the tab, layout, TV mode and decoder settings
    // set to fixed values.
    Q_INVOKABLE void reset() {
        m_routes->keys.clear();
        m_routes->queues.clear();
        kv::NavGuard::reset();
        kv::CrashGuard::pendingReport.reset();
        m_f->app->setChannelFilter(kv::ChannelFilter{});
        // Both tab settings go back to 0.
        for (const char *k : {"startTab", "lastTab"})
            m_f->settings->set(QString::fromLatin1(k), kv::Json(0));
        m_f->settings->set(QStringLiteral("layout"), kv::Json("marquee"));
        m_f->settings->set(QStringLiteral("tvMode"), kv::Json("off"));
        m_f->settings->set(QStringLiteral("decoder"), kv::Json("auto"));
    }

private:
    kv::test::StateFixture *m_f;
    Recorder *m_routes;
};

class Setup : public kv::test::DemoSetup {
public:
    // Passes the test name, a factory for the support object the tests see, and a lambda that sets
    // English, makes the theme follow the fixture's settings and points the router at m_routes.
    Setup()
        : DemoSetup(
              "ShellTest",
              [this](kv::test::StateFixture &f) { return std::make_unique<ShellTestSupport>(&f, &m_routes); },
              [this](kv::test::StateFixture &f) {
                  kv::L10n::use(QStringLiteral("en"));
                  kv::Theme::instance().follow(f.settings.get());
                  // The router keeps a pointer to m_routes, which lives inside this Setup.
                  kv::ItemRouter::instance().setRoutes(&m_routes);
              }) {}

protected:
    // Clears the router's pointer to m_routes before this Setup and its Recorder are destroyed.
    void tearDown() override { kv::ItemRouter::instance().setRoutes(nullptr); }

private:
    // Shared by the support object and the router, which both hold pointers to it.
    Recorder m_routes;
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_shell, Setup)
#include "tst_qml_shell.moc"
