// Runs the Qt Quick tests of the layout and theme pickers (tst_*.qml here) with the application's
// QML modules, over real settings in a temporary store that the theme follows.
#include "l10n/l10n.h"
#include "qml_states.h"
#include "state/settings_state.h"
#include "store/prefs_store.h"
#include "theme/theme.h"
#include "util/wait.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>
#include <memory>

// Links the state, theme, controls and pickers QML plugins into the test binary, then builds real
// settings over a prefs store in a temporary folder and a PickerTest singleton that reads and
// resets them. In applicationAvailable the store and settings are made and initialised first, and
// only then are the settings published as the sole state object to QML and followed by the theme;
// the support object is made last. qmlEngineAvailable then registers that support object, so it
// must already exist when the engine appears.
Q_IMPORT_QML_PLUGIN(KestrovaneStatePlugin)
Q_IMPORT_QML_PLUGIN(KestrovaneThemePlugin)
Q_IMPORT_QML_PLUGIN(KestrovaneControlsPlugin)
Q_IMPORT_QML_PLUGIN(KestrovanePickersPlugin)

// What the tests read and set: the three settings the pickers use.
class PickerTestSupport : public QObject {
    Q_OBJECT
public:
    explicit PickerTestSupport(kv::SettingsState *settings) : m_settings(settings) {}

    Q_INVOKABLE QString layout() const {
        return QString::fromStdString(m_settings->value(QStringLiteral("layout")).get<std::string>());
    }
    Q_INVOKABLE QString accent() const {
        // The stored integer is cut to 32 bits and written in lowercase hex without leading zeros:
        // 0xFF336699 reads back as "ff336699", and the reset value 0 as "0".
        return QString::number(quint32(m_settings->value(QStringLiteral("accentColor")).get<qint64>()), 16);
    }
    Q_INVOKABLE QString background() const { return m_settings->background(); }
    // Puts the three picker settings back to a known start: the given layout, accent 0 and the
    // background "layout".
    Q_INVOKABLE void reset(const QString &layout) {
        m_settings->set(QStringLiteral("layout"), kv::Json(layout.toStdString()));
        m_settings->set(QStringLiteral("accentColor"), kv::Json(qint64(0)));
        m_settings->set(QStringLiteral("background"), kv::Json("layout"));
    }

private:
    kv::SettingsState *m_settings;
};

class Setup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() {
        kv::Theme::loadFonts();
        kv::Theme::instance().setAnimated(false);
        m_store = std::make_unique<kv::PrefsStore>(m_dir.filePath(QStringLiteral("p.json")));
        m_settings = std::make_unique<kv::SettingsState>();
        // Blocks until init has finished, so the settings written next go to loaded settings.
        kv::waitTask(m_settings->init(m_store.get()));
        m_settings->set(QStringLiteral("tvMode"), kv::Json("off"));
        kv::QmlStateObjects objects;
        objects.settings = m_settings.get();
        kv::QmlStates::set(objects);
        kv::Theme::instance().follow(m_settings.get());
        m_support = std::make_unique<PickerTestSupport>(m_settings.get());
    }
    void qmlEngineAvailable(QQmlEngine *engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("PickerTest", 1, 0, "PickerTest", m_support.get());
    }
    void cleanupTestCase() { kv::L10n::use(QStringLiteral("en")); }

private:
    // Declared first, so it is destroyed last: the store and settings are gone before the
    // temporary folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<kv::PrefsStore> m_store;
    std::unique_ptr<kv::SettingsState> m_settings;
    std::unique_ptr<PickerTestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_pickers, Setup)
#include "tst_qml_pickers.moc"
