// Runs the Qt Quick test of the play options sheet (play_options_keys.qml) over a real application
// state that shows the demo catalogue, with every QML module of the application linked in.
#include "qml/quick_setup.h"
#include "qml_states.h"
#include "theme/theme.h"

#include <QQmlEngine>
#include <QtQuickTest>

// What the test asks of the state: the demo catalogue's films and the speed setting.
class PlayOptionsTestSupport : public QObject {
    Q_OBJECT
public:
    explicit PlayOptionsTestSupport(kv::test::StateFixture *f) : m_f(f) {}
    Q_INVOKABLE QString filmKey(int i) const { return m_f->app->shown()->movies.at(i)->key(); }
    Q_INVOKABLE double speedSetting() const { return m_f->settings->speed(); }
    Q_INVOKABLE QString subLangSetting() const { return m_f->settings->subLang(); }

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
        m_support = std::make_unique<PlayOptionsTestSupport>(m_f.get());
    }
    void qmlEngineAvailable(QQmlEngine *engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("PlayOptionsTest", 1, 0, "PlayOptionsTest", m_support.get());
    }
    void cleanupTestCase() {
        kv::QmlStates::clear();
        m_support.reset();
        m_f.reset(); // while the application and its event loop are still there
    }

private:
    std::unique_ptr<kv::test::StateFixture> m_f;
    std::unique_ptr<PlayOptionsTestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_play_options, Setup)
#include "tst_play_options_qml.moc"
