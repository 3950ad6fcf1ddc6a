// Runs the Qt Quick tests of the PIN pad and the navigation bars (tst_*.qml here) with real key
// events, over a real profiles store in a temporary folder and the test clock for the lock-out.
#include "l10n/l10n.h"
#include "qml_states.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "store/prefs_store.h"
#include "theme/theme.h"
#include "util/clock.h"
#include "util/wait.h"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>
#include <memory>

Q_IMPORT_QML_PLUGIN(KestrovaneStatePlugin)
Q_IMPORT_QML_PLUGIN(KestrovaneThemePlugin)
Q_IMPORT_QML_PLUGIN(KestrovaneControlsPlugin)
Q_IMPORT_QML_PLUGIN(KestrovanePinpadPlugin)
Q_IMPORT_QML_PLUGIN(KestrovaneShellnavPlugin)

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
        kv::Theme::loadFonts();
        kv::Theme::instance().setAnimated(false);
        kv::setClock(&m_clock);
        m_store = std::make_unique<kv::PrefsStore>(m_dir.filePath(QStringLiteral("p.json")));
        m_settings = std::make_unique<kv::SettingsState>();
        kv::waitTask(m_settings->init(m_store.get()));
        m_settings->set(QStringLiteral("tvMode"), kv::Json("off"));
        m_profiles = std::make_unique<kv::ProfilesState>();
        kv::waitTask(m_profiles->init(m_store.get()));
        kv::QmlStateObjects objects;
        objects.settings = m_settings.get();
        objects.profiles = m_profiles.get();
        kv::QmlStates::set(objects);
        kv::Theme::instance().follow(m_settings.get());
        m_support = std::make_unique<OverlayTestSupport>(m_profiles.get(), &m_clock);
    }
    void qmlEngineAvailable(QQmlEngine *engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("OverlayTest", 1, 0, "OverlayTest", m_support.get());
    }
    void cleanupTestCase() {
        kv::L10n::use(QStringLiteral("en"));
        kv::setClock(nullptr);
    }

private:
    QTemporaryDir m_dir;
    kv::ManualClock m_clock{1'000'000};
    std::unique_ptr<kv::PrefsStore> m_store;
    std::unique_ptr<kv::SettingsState> m_settings;
    std::unique_ptr<kv::ProfilesState> m_profiles;
    std::unique_ptr<OverlayTestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_overlays, Setup)
#include "tst_qml_overlays.moc"
