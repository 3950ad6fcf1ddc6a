#pragma once
// What every Qt Quick test of the application's screens does first: the application's QML modules
// linked in, its fonts loaded and animations stilled; and the state objects of a test fixture as
// the QML state singletons.
#include "app_state_fixture.h"
#include "qml_states.h"
#include "theme/theme.h"

namespace kv {
void linkQmlModules();
}

namespace kv::test {

inline void prepareQuickTest() {
    linkQmlModules();
    Theme::loadFonts();
    Theme::instance().setAnimated(false);
}

inline QmlStateObjects stateObjects(const StateFixture &f) {
    QmlStateObjects objects;
    objects.app = f.app.get();
    objects.settings = f.settings.get();
    objects.profiles = f.profiles.get();
    return objects;
}

} // namespace kv::test
