// Runs the Qt Quick tests of the PIN pad, the navigation bars and the filter sheet (tst_*.qml here)
// with real key events, over the real state objects in a temporary folder and the test clock.
#include "l10n/l10n.h"
#include "qml/quick_setup.h"
#include "qml_states.h"
#include "theme/theme.h"
#include "util/clock.h"
#include "util/wait.h"

#include <QQmlEngine>
#include <QtQuickTest>
#include <memory>

// What the tests set: the family PIN, and the test clock that ends a lock-out.
class OverlayTestSupport : public QObject {
    Q_OBJECT
public:
    OverlayTestSupport(kv::ProfilesState *profiles, kv::ManualClock *clock)
        : m_profiles(profiles), m_clock(clock) {}

    Q_INVOKABLE void setPin(const QString &pin) { m_profiles->setPin(pin); }
    Q_INVOKABLE void advanceSeconds(int seconds) { m_clock->advance(qint64(seconds) * 1000); }

private:
    kv::ProfilesState *m_profiles;
    kv::ManualClock *m_clock;
};

class Setup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() {
        kv::test::prepareQuickTest();
        kv::setClock(&m_clock);
        m_f = std::make_unique<kv::test::StateFixture>();
        m_f->settings->set(QStringLiteral("tvMode"), kv::Json("off"));
        kv::QmlStates::set(kv::test::stateObjects(*m_f));
        kv::Theme::instance().follow(m_f->settings.get());
        m_support = std::make_unique<OverlayTestSupport>(m_f->profiles.get(), &m_clock);
    }
    void qmlEngineAvailable(QQmlEngine *engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("OverlayTest", 1, 0, "OverlayTest", m_support.get());
    }
    void cleanupTestCase() {
        kv::L10n::use(QStringLiteral("en"));
        kv::QmlStates::clear();
        m_support.reset();
        m_f.reset();
        kv::setClock(nullptr);
    }

private:
    kv::ManualClock m_clock{1'000'000};
    std::unique_ptr<kv::test::StateFixture> m_f;
    std::unique_ptr<OverlayTestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_overlays, Setup)
#include "tst_qml_overlays.moc"
