#include "app_setup.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[]) {
    kv::prepareApplication();
    QGuiApplication app(argc, argv);
    kv::afterApplicationCreated(app);

    QQmlApplicationEngine engine;
    if (!kv::loadRootView(engine)) return 1;
    return app.exec();
}
