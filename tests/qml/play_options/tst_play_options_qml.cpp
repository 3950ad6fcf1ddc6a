// Runs the Qt Quick test of the play options sheet (play_options_keys.qml) over a real application
// state that shows the demo catalogue, with every QML module of the application linked in.
#include "qml/demo_setup.h"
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

class Setup : public kv::test::DemoSetup {
public:
    Setup() : DemoSetup("PlayOptionsTest", [](kv::test::StateFixture &f) { return std::make_unique<PlayOptionsTestSupport>(&f); }) {}
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_play_options, Setup)
#include "tst_play_options_qml.moc"
