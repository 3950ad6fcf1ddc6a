#include "app_setup.h"
#include "images/net_image_provider.h"
#include "qml_states.h"
#include "startup.h"
#include "theme/theme.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <clocale>

namespace kv {

void prepareApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrovane"));
    QCoreApplication::setApplicationName(QStringLiteral("Kestrovane"));
    // The installed desktop entry's name (dist/linux); Wayland matches windows to it by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral("app.kestrovane.Kestrovane"));
    // libmpv renders through OpenGL into a framebuffer object.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

void afterApplicationCreated(QGuiApplication &) {
    // libmpv reads and writes numbers with a C locale.
    std::setlocale(LC_NUMERIC, "C");
}

void setStateSingletons(const StartupStates &states, RootView *rootView) {
    QmlStates::set(states, rootView);
    // The theme follows the layout, accent, background and TV settings; its fonts come from the
    // system's font folders.
    Theme::loadFonts();
    Theme::instance().follow(states.settings);
    Theme::followLanguageLocale();
}

bool loadRootView(QQmlApplicationEngine &engine) {
    linkQmlModules();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Network images ("image://net/..."): the engine owns the provider; the caches are shared.
    engine.addImageProvider(QStringLiteral("net"), new NetImageProvider());
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Kestrovane/Main.qml")));
    return !engine.rootObjects().isEmpty();
}

} // namespace kv
