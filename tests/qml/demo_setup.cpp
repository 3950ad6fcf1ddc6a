/*
 * Builds the fixture and then the support object once the application exists, registers the
 * support as the QML singleton named by the test when the engine exists, and at the end closes
 * pages, runs the test's tearDown and clears the QML states before dropping the support and the
 * fixture.
 */
#include "demo_setup.h"

#include "page_stack.h"
#include "qml/quick_setup.h"
#include "util/wait.h"

namespace kv::test {

DemoSetup::DemoSetup(const char *name, Make make, std::function<void(StateFixture &)> before, bool demo)
    : m_name(name), m_make(std::move(make)), m_before(std::move(before)), m_demo(demo) {}

DemoSetup::~DemoSetup() = default;

void DemoSetup::applicationAvailable() {
    prepareQuickTest();
    m_f = std::make_unique<StateFixture>();
    // Activating the demo first means the QML states and `before` already see the demo catalogue.
    if (m_demo) waitTask(m_f->app->activate(AppState::demoSource()));
    QmlStates::set(stateObjects(*m_f));
    if (m_before) m_before(*m_f);
    m_support = m_make(*m_f);
}

void DemoSetup::qmlEngineAvailable(QQmlEngine *engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    qmlRegisterSingletonInstance(m_name, 1, 0, m_name, m_support.get());
}

void DemoSetup::cleanupTestCase() {
    Pages::instance().closeAll();
    tearDown();
    QmlStates::clear();
    // While the application object still runs the writes the state waits for.
    m_support.reset();
    m_f.reset();
}

} // namespace kv::test
