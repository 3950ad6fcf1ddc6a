// Runs the Qt Quick tests of the home and the filter bars (tst_*.qml here) with real key events,
// over a real application state that shows the demo catalogue, with every QML module of the
// application linked in.
#include "qml/quick_setup.h"
#include "qml_states.h"
#include "theme/theme.h"

#include <QQmlEngine>
#include <QtQuickTest>

// What the tests read and set in the state.
class HomeTestSupport : public QObject {
    Q_OBJECT
public:
    explicit HomeTestSupport(kv::test::StateFixture *f) : m_f(f) {}
    Q_INVOKABLE void setLayout(const QString &key) {
        m_f->settings->setOption(QStringLiteral("layout"), key);
    }
    Q_INVOKABLE void setTv(bool on) {
        m_f->settings->setOption(QStringLiteral("tvMode"), on ? QStringLiteral("on") : QStringLiteral("off"));
    }
    Q_INVOKABLE QString liveKey(int i) const { return m_f->app->shown()->live.at(i)->key(); }
    Q_INVOKABLE QString filmKey(int i) const { return m_f->app->shown()->movies.at(i)->key(); }
    Q_INVOKABLE QString channelText() const { return m_f->app->channelFilter().text; }
    Q_INVOKABLE void reset() {
        m_f->app->clearFavorites();
        m_f->app->setChannelFilter(kv::ChannelFilter());
        setLayout(QStringLiteral("marquee"));
        setTv(false);
    }

private:
    kv::test::StateFixture *m_f;
};

class Setup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() {
        kv::test::prepareQuickTest();
        m_f = std::make_unique<kv::test::StateFixture>();
        kv::waitTask(m_f->app->activate(kv::AppState::demoSource()));
        kv::QmlStates::set(kv::test::stateObjects(*m_f));
        kv::Theme::instance().follow(m_f->settings.get());
        m_support = std::make_unique<HomeTestSupport>(m_f.get());
    }
    void qmlEngineAvailable(QQmlEngine *engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("HomeTest", 1, 0, "HomeTest", m_support.get());
    }
    void cleanupTestCase() {
        kv::QmlStates::clear();
        m_support.reset();
        m_f.reset(); // while the application and its event loop are still there
    }

private:
    std::unique_ptr<kv::test::StateFixture> m_f;
    std::unique_ptr<HomeTestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_home, Setup)
#include "tst_qml_home.moc"
