#include "app_state_adapter.h"
#include "desktop_startup.h"
#include "platform/single_instance.h"
#include "startup.h"
#include "util/unhandled.h"
#ifdef KV_TEST_HOOKS
#include "shots/drive_link.h"
#include "shots/shot_driver.h"
#endif

#include <QGuiApplication>
#include <QQuickWindow>

int main(int argc, char *argv[]) {
    // One instance per user: a later start brings the running one forward and ends here.
    kv::SingleInstance instance;
    if (!instance.claim()) return 0;
    kv::DesktopStartup platform(argc, argv, {.appState = &kv::createApplicationState});
    kv::Startup startup(platform);
    // The steps up to the first one that has to wait run now (the application object exists after
    // them); the rest continue on the event loop.
    kv::startDetached(startup.run());
    if (!QCoreApplication::instance()) return 1;
#ifdef KV_TEST_HOOKS
    kv::startShotsIfAsked(platform); // only with KV_SHOTS set (`make shots`)
    kv::startDriveLinkIfAsked(platform); // only with KV_DRIVE set (end-to-end tests)
#endif
    instance.listen();
    QObject::connect(&instance, &kv::SingleInstance::activationRequested, [&platform] {
        if (QQuickWindow *w = platform.window()) {
            w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized);
            w->show();
            w->raise();
            w->requestActivate();
        }
    });
    const int code = QGuiApplication::exec();
    platform.closeRootView();
    return code;
}
