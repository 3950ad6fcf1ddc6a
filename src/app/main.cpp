#include "app_state_adapter.h"
#include "desktop_startup.h"
#include "shots/shot_driver.h"
#include "startup.h"
#include "util/unhandled.h"

#include <QGuiApplication>

int main(int argc, char *argv[]) {
    kv::DesktopStartup platform(argc, argv, {.appState = &kv::createApplicationState});
    kv::Startup startup(platform);
    // The steps up to the first one that has to wait run now (the application object exists after
    // them); the rest continue on the event loop.
    kv::startDetached(startup.run());
    if (!QCoreApplication::instance()) return 1;
    kv::startShotsIfAsked(platform); // only with KV_SHOTS set (`make shots`)
    const int code = QGuiApplication::exec();
    platform.closeRootView();
    return code;
}
