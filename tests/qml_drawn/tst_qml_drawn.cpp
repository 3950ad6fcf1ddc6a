// Runs the Qt Quick tests of how the kit draws (tst_*.qml here) on Qt Quick's OpenGL scene graph,
// as the application draws: rounded masks and blurs are shader effects, which the software scene
// graph of the other interface tests does not run.
#include "l10n/l10n.h"
#include "qml/quick_setup.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtQuickTest>

class Setup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        kv::test::prepareQuickTest();
    }
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
    void cleanupTestCase() { kv::L10n::use(QStringLiteral("en")); }
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_drawn, Setup)
#include "tst_qml_drawn.moc"
