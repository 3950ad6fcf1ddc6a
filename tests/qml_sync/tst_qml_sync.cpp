// Runs the Qt Quick tests of the Sync page and its dialogs (tst_*.qml here) with real key events
// and the mouse, over the real state objects in a temporary folder and a sync state talking to the
// project's own sync server.
#include "l10n/l10n.h"
#include "page_stack.h"
#include "qml/quick_setup.h"
#include "qml_states.h"
#include "state/sync_state.h"
#include "support/sync_server.h"
#include "sync/sync_session.h"
#include "theme/theme.h"
#include "util/wait.h"

#include <QQmlEngine>
#include <QtQuickTest>
#include <memory>

// What the tests ask of the sync state.
class SyncTestSupport : public QObject {
    Q_OBJECT
public:
    SyncTestSupport(kv::SyncState *sync, kv::test::SyncServerProcess *server) : m_sync(sync), m_server(server) {}

    Q_INVOKABLE QString server() const { return m_server->base(); }
    // Creates the account and signs in; gives the error text, "" when signed in.
    Q_INVOKABLE QString createAccount(const QString &email) {
        return kv::waitTask(m_sync->signIn(m_server->base(), email, QStringLiteral("correct horse 1"), true))
            .value_or(QString());
    }
    Q_INVOKABLE void reset() {
        kv::Pages::instance().closeAll();
        if (m_sync->signedIn()) kv::waitTask(m_sync->signOut());
        m_sync->setAuto(true);
    }

private:
    kv::SyncState *m_sync;
    kv::test::SyncServerProcess *m_server;
};

class Setup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() {
        kv::test::prepareQuickTest();
        m_f = std::make_unique<kv::test::StateFixture>();
        m_f->settings->set(QStringLiteral("tvMode"), kv::Json("off"));
        m_server = std::make_unique<kv::test::SyncServerProcess>();
        if (!m_server->running()) qFatal("%s", qPrintable(m_server->failure()));
        m_sync = std::make_unique<kv::SyncState>();
        m_sync->setConnector(std::make_shared<kv::ServerConnector>(m_f->store.get(), &m_f->secrets));
        kv::waitTask(m_sync->init(m_f->store.get(), &m_f->secrets));
        kv::QmlStateObjects objects = kv::test::stateObjects(*m_f);
        objects.sync = m_sync.get();
        kv::QmlStates::set(objects);
        kv::Theme::instance().follow(m_f->settings.get());
        m_support = std::make_unique<SyncTestSupport>(m_sync.get(), m_server.get());
    }
    void qmlEngineAvailable(QQmlEngine *engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("SyncTest", 1, 0, "SyncTest", m_support.get());
    }
    void cleanupTestCase() {
        kv::L10n::use(QStringLiteral("en"));
        kv::QmlStates::clear();
        m_support.reset();
        m_sync.reset();
        m_server.reset();
        m_f.reset();
    }

private:
    std::unique_ptr<kv::test::StateFixture> m_f;
    std::unique_ptr<kv::test::SyncServerProcess> m_server;
    std::unique_ptr<kv::SyncState> m_sync;
    std::unique_ptr<SyncTestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_sync, Setup)
#include "tst_qml_sync.moc"
