#pragma once
// One settings page of Kestrovane.Settings alone in a window, as the settings screen holds it: the
// state objects of a fixture as the QML state singletons, the page (made without arguments) in a
// TV scope over the palette's background, with the page host (the screens a page opens) and the
// sheet host (dialogs and the message bar) above it. The window's size carries over to the scope.
// The page fixtures of the settings tests (page_window.h, standalone_page.h,
// settings_page_view.h) add their own ways of pressing keys and reading the window to it.
#include "app_state_fixture.h"
#include "item_find.h"
#include "page_stack.h"
#include "qml/quick_setup.h"
#include "qml_states.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

namespace kv::test {

struct SettingsPageWindow {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> root;
    QQuickItem *scope = nullptr;
    QQuickItem *page = nullptr;
    QQuickItem *sheetHost = nullptr;
    QString error;

    // `type`: the page's type, with or without ".qml" ("PlaybackPage", "DataPage.qml").
    SettingsPageWindow(StateFixture &f, QString type, QSize size, bool tv) {
        if (type.endsWith(QLatin1String(".qml"))) type.chop(4);
        QmlStates::set(stateObjects(f));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Kestrovane.Theme\nimport Kestrovane.Controls\n"
                          "import Kestrovane.Routing\nimport Kestrovane.Settings\n"
                          "TvScope {\n  property alias page: page\n  property alias sheets: sheets\n"
                          "  Rectangle { anchors.fill: parent; color: Theme.bg }\n"
                          "  " + type.toUtf8() + " { id: page; anchors.fill: parent; focus: true }\n"
                          "  PageHost { anchors.fill: parent }\n"
                          "  SheetHost { id: sheets; objectName: \"sheetHost\"; anchors.fill: parent }\n}\n",
                          QUrl(QStringLiteral("qrc:/tst_settings_pages/Root.qml")));
        root.reset(component.create());
        scope = qobject_cast<QQuickItem *>(root.get());
        if (!scope) {
            error = component.errorString();
            return;
        }
        scope->setProperty("tv", tv);
        window.resize(size);
        scope->setParentItem(window.contentItem());
        scope->setSize(size);
        QObject::connect(&window, &QQuickWindow::widthChanged, scope, [this] { scope->setWidth(window.width()); });
        QObject::connect(&window, &QQuickWindow::heightChanged, scope, [this] { scope->setHeight(window.height()); });
        page = root->property("page").value<QQuickItem *>();
        sheetHost = root->property("sheets").value<QQuickItem *>();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) error = QStringLiteral("no window");
    }
    ~SettingsPageWindow() {
        Pages::instance().closeAll();
        root.reset();
        QmlStates::clear();
    }

    static QQuickItem *findIn(QQuickItem *top, const QString &name) { return kv::test::findNamedItem(top, name); }
    // A named item anywhere in the window (the page, its dialogs, the pages pushed over it).
    QQuickItem *find(const QString &name) const { return findIn(window.contentItem(), name); }
    QQuickItem *focused() const { return window.activeFocusItem(); }
    // The object name of the focused item or of the nearest named item above it.
    QString nearestFocusedName() const {
        for (QQuickItem *at = window.activeFocusItem(); at; at = at->parentItem())
            if (!at->objectName().isEmpty()) return at->objectName();
        return {};
    }
    // How many sheets are open, and the topmost one.
    int sheetCount() const { return sheetHost ? sheetHost->property("count").toInt() : 0; }
    QQuickItem *topSheet() const {
        return sheetHost ? sheetHost->property("topSheet").value<QQuickItem *>() : nullptr;
    }
    // The message bar's text while it shows ("" when it does not).
    QString messageBar() const {
        QQuickItem *bar = find(QStringLiteral("messageBar"));
        return bar && bar->property("showing").toBool() ? bar->property("text").toString() : QString();
    }
    void press(Qt::Key key) { QTest::keyClick(&window, key); }
    // Types the text as key presses (Qt 6.4 has no keyClicks for a window).
    void typeText(const QString &text) {
        for (QChar c : text) QTest::keyClick(&window, c.toLatin1());
    }
    void click(QQuickItem *item) {
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
};

} // namespace kv::test
