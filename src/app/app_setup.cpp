#include "app_setup.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <clocale>

Q_IMPORT_QML_PLUGIN(KestrovanePlugin)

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

bool loadRootView(QQmlApplicationEngine &engine) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Kestrovane/Main.qml")));
    return !engine.rootObjects().isEmpty();
}

} // namespace kv
