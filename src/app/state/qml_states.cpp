/*
 * Keeps the singletons' objects in a function-local static, so it exists before any caller; each
 * set replaces the whole group.
 */
#include "qml_states.h"
#include "startup.h"
#include "state/app_state.h"

namespace kv {

namespace {
QmlStateObjects &current() {
    static QmlStateObjects objects;
    return objects;
}
} // namespace

void QmlStates::set(const StartupStates &states, RootView *rootView) {
    set(QmlStateObjects{
        .app = states.app ? qobject_cast<AppState *>(states.app->object()) : nullptr,
        .settings = states.settings,
        .profiles = states.profiles,
        .sync = states.sync,
        .rootView = rootView,
    });
}

void QmlStates::set(const QmlStateObjects &objects) {
    current() = objects;
}

const QmlStateObjects &QmlStates::objects() {
    return current();
}

} // namespace kv
