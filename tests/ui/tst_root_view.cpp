// The root view loads from the QML module and shows its window.
#include "app_setup.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtTest>

class TestRootView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsWithoutErrors() {
        QQmlApplicationEngine engine;
        QList<QQmlError> errors;
        connect(&engine, &QQmlApplicationEngine::warnings, this,
                [&](const QList<QQmlError> &w) { errors += w; });
        QVERIFY(kv::loadRootView(engine));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.isEmpty() ? QString() : errors.first().toString()));
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("mainWindow"));
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
};

int main(int argc, char **argv) {
    kv::prepareApplication();
    QGuiApplication app(argc, argv);
    kv::afterApplicationCreated(app);
    TestRootView t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_root_view.moc"
