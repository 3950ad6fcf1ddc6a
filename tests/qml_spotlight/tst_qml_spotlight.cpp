// Runs the Qt Quick tests of the spotlight wall (tst_*.qml here) with real key events, over a real
// application state that shows the demo catalogue, with every QML module of the application linked
// in.
#include "nav_guard.h"
#include "qml/demo_setup.h"
#include "qml/quick_setup.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "theme/theme.h"

#include <QQmlEngine>
#include <QtQuickTest>

// What the tests read and set in the state.
class SpotlightTestSupport : public QObject {
    Q_OBJECT
public:
    explicit SpotlightTestSupport(kv::test::StateFixture *f) : m_f(f) {}
    Q_INVOKABLE void setTv(bool on) {
        m_f->settings->setOption(QStringLiteral("tvMode"), on ? QStringLiteral("on") : QStringLiteral("off"));
    }
    Q_INVOKABLE QString liveKey(int i) const { return m_f->app->shown()->live.at(i)->key(); }
    Q_INVOKABLE QString filmKey(int i) const { return m_f->app->shown()->movies.at(i)->key(); }
    Q_INVOKABLE QString filmName(int i) const { return m_f->app->shown()->movies.at(i)->name; }
    Q_INVOKABLE void watchFilm(int i) { m_f->app->markWatched(m_f->app->shown()->movies.at(i)); }
    Q_INVOKABLE bool filmFavourite(int i) const {
        return m_f->app->isFavorite(*m_f->app->shown()->movies.at(i));
    }
    // Lets the next navigation through at once.
    Q_INVOKABLE void allowNavigation() { kv::NavGuard::reset(); }
    Q_INVOKABLE void reset() {
        m_f->app->clearFavorites();
        m_f->app->clearRecents();
        setTv(false);
        kv::NavGuard::reset();
    }

private:
    kv::test::StateFixture *m_f;
};

class Setup : public kv::test::DemoSetup {
public:
    Setup()
        : DemoSetup(
              "SpotlightTest",
              [](kv::test::StateFixture &f) { return std::make_unique<SpotlightTestSupport>(&f); },
              [](kv::test::StateFixture &f) { kv::Theme::instance().follow(f.settings.get()); }) {}
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_spotlight, Setup)
#include "tst_qml_spotlight.moc"
