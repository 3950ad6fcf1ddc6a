#include "app_setup.h"
#include "l10n/l10n.h"
#include "root_view.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "state/sync_state.h"
#include "theme/theme.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <clocale>

Q_IMPORT_QML_PLUGIN(KestrovanePlugin)
Q_IMPORT_QML_PLUGIN(Kestrovane_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kestrovane_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Kestrovane_GalleryPlugin)

namespace kv {

void prepareApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrovane"));
    QCoreApplication::setApplicationName(QStringLiteral("Kestrovane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrovane"));
    // libmpv renders through OpenGL into a framebuffer object.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

void afterApplicationCreated(QGuiApplication &) {
    // libmpv reads and writes numbers with a C locale.
    std::setlocale(LC_NUMERIC, "C");
}

void registerStateSingletons(const StartupStates &states, RootView *rootView) {
    static constexpr const char *uri = "Kestrovane.State";
    qmlRegisterSingletonInstance(uri, 1, 0, "AppState", states.app ? states.app->object() : nullptr);
    qmlRegisterSingletonInstance(uri, 1, 0, "SettingsState", states.settings);
    qmlRegisterSingletonInstance(uri, 1, 0, "ProfilesState", states.profiles);
    qmlRegisterSingletonInstance(uri, 1, 0, "SyncState", states.sync);
    qmlRegisterSingletonInstance(uri, 1, 0, "RootView", rootView);
    qmlRegisterSingletonInstance(uri, 1, 0, "L10n", &L10n::instance());
    // The theme follows the layout, accent, background and TV settings; its fonts come from the
    // system's font folders.
    Theme::loadFonts();
    Theme::instance().follow(states.settings);
}

bool loadRootView(QQmlApplicationEngine &engine) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Kestrovane/Main.qml")));
    return !engine.rootObjects().isEmpty();
}

} // namespace kv
