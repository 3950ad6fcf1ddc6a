#pragma once
// The setup of a Qt Quick test over a real application state showing the demo catalogue, with
// every QML module of the application linked in: the test's support object is registered as the
// QML singleton `name` (module `name` 1.0). Each test's Setup derives from it:
//     class Setup : public kv::test::DemoSetup {
//     public:
//         Setup() : DemoSetup("HomeTest", [](StateFixture &f) { return std::make_unique<Support>(&f); }) {}
//     };
#include "app_state_fixture.h"

#include <QObject>
#include <QQmlEngine>
#include <functional>
#include <memory>

namespace kv::test {

class DemoSetup : public QObject {
    Q_OBJECT
public:
    using Make = std::function<std::unique_ptr<QObject>(StateFixture &)>;
    // `before`: what the test sets up once the demo shows, before its support object is made;
    // `demo` false: the state starts empty and the test brings its own library.
    DemoSetup(const char *name, Make make, std::function<void(StateFixture &)> before = {}, bool demo = true);
    ~DemoSetup() override;

    StateFixture &fixture() const { return *m_f; }

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
    void cleanupTestCase();

protected:
    // Undone before the state goes (routes installed by `before`, ...).
    virtual void tearDown() {}

private:
    const char *m_name;
    Make m_make;
    std::function<void(StateFixture &)> m_before;
    bool m_demo = true;
    std::unique_ptr<StateFixture> m_f;
    std::unique_ptr<QObject> m_support;
};

} // namespace kv::test
