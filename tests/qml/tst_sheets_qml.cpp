// Runs the Qt Quick test of the sheets (sheets/sheets_keys.qml) over a real application state
// that shows the demo catalogue, with every QML module of the application linked in.
#include "qml/quick_setup.h"
#include "qml_states.h"
#include "theme/theme.h"

#include <QQmlEngine>
#include <QtQuickTest>

// What the test asks of the state: item keys of the demo catalogue.
class SheetsTestSupport : public QObject {
    Q_OBJECT
public:
    explicit SheetsTestSupport(kv::test::StateFixture *f) : m_f(f) {}
    Q_INVOKABLE QString liveKey(int i) const { return m_f->app->shown()->live.at(i)->key(); }
    Q_INVOKABLE QString filmKey(int i) const { return m_f->app->shown()->movies.at(i)->key(); }
    Q_INVOKABLE QStringList collections() const { return m_f->app->collections().keys(); }
    Q_INVOKABLE bool pinned(const QString &key) const { return m_f->app->isPinned(key); }
    Q_INVOKABLE QString renamed(const QString &key) const {
        const kv::ChannelEdit *e = m_f->app->edits().edits.find(key);
        return e && e->name ? *e->name : QString();
    }
    Q_INVOKABLE void reset() {
        m_f->app->resetAllChannelEdits();
        for (const QString &c : m_f->app->collections().keys())
            m_f->app->deleteCollection(c);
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
        m_support = std::make_unique<SheetsTestSupport>(m_f.get());
    }
    void qmlEngineAvailable(QQmlEngine *engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("SheetsTest", 1, 0, "SheetsTest", m_support.get());
    }
    void cleanupTestCase() {
        kv::QmlStates::clear();
        m_support.reset();
        m_f.reset(); // while the application and its event loop are still there
    }

private:
    std::unique_ptr<kv::test::StateFixture> m_f;
    std::unique_ptr<SheetsTestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_sheets, Setup)
#include "tst_sheets_qml.moc"
