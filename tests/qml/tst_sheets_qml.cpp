// Runs the Qt Quick test of the sheets (sheets/sheets_keys.qml) over a real application state
// that shows the demo catalogue, with every QML module of the application linked in.
#include "qml/demo_setup.h"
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

class Setup : public kv::test::DemoSetup {
public:
    Setup()
        : DemoSetup("SheetsTest", [](kv::test::StateFixture &f) { return std::make_unique<SheetsTestSupport>(&f); }) {}
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_sheets, Setup)
#include "tst_sheets_qml.moc"
