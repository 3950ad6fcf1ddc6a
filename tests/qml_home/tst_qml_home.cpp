// Runs the Qt Quick tests of the home and the filter bars (tst_*.qml here) with real key events,
// over a real application state that shows the demo catalogue, with every QML module of the
// application linked in.
#include "qml/demo_setup.h"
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

class Setup : public kv::test::DemoSetup {
public:
    Setup()
        : DemoSetup(
              "HomeTest", [](kv::test::StateFixture &f) { return std::make_unique<HomeTestSupport>(&f); },
              [](kv::test::StateFixture &f) { kv::Theme::instance().follow(f.settings.get()); }) {}
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_home, Setup)
#include "tst_qml_home.moc"
