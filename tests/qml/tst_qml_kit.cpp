// Runs the Qt Quick tests of the interface kit (tst_*.qml here) with the kit's QML modules, the
// system's icon font, the translation table and a helper that sends held keys.
#include "l10n/l10n.h"
#include "theme/theme.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(KestrovaneStatePlugin)
Q_IMPORT_QML_PLUGIN(KestrovaneThemePlugin)
Q_IMPORT_QML_PLUGIN(KestrovaneControlsPlugin)

// What the tests need beyond TestCase: keys held down (auto-repeat) and the interface language.
class KitTestSupport : public QObject {
    Q_OBJECT
public:
    // A key press, a release, and both, for the keys TestCase cannot send (remote keys without
    // a character: Select, Back, Menu, Info, Yellow).
    Q_INVOKABLE void press(QQuickItem *anyItem, int key) { send(anyItem, QEvent::KeyPress, key); }
    Q_INVOKABLE void release(QQuickItem *anyItem, int key) { send(anyItem, QEvent::KeyRelease, key); }
    Q_INVOKABLE void key(QQuickItem *anyItem, int key) {
        press(anyItem, key);
        release(anyItem, key);
    }
    // A key-down that the keyboard repeats while the key is held.
    Q_INVOKABLE void keyRepeat(QQuickItem *anyItem, int key) {
        if (!anyItem || !anyItem->window()) return;
        QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(anyItem->window(), &ev);
    }
    Q_INVOKABLE bool useLanguage(const QString &code) { return kv::L10n::use(code); }

private:
    static void send(QQuickItem *anyItem, QEvent::Type type, int key) {
        if (!anyItem || !anyItem->window()) return;
        QKeyEvent ev(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(anyItem->window(), &ev);
    }
};

class Setup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() {
        kv::Theme::loadFonts();
        kv::Theme::instance().setAnimated(false);
        kv::Theme::followLanguageLocale();
    }
    void qmlEngineAvailable(QQmlEngine *engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        static KitTestSupport support;
        qmlRegisterSingletonInstance("KitTest", 1, 0, "KitTest", &support);
    }
    void cleanupTestCase() { kv::L10n::use(QStringLiteral("en")); }
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_kit, Setup)
#include "tst_qml_kit.moc"
