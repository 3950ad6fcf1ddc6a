#pragma once
// One page of the settings by itself in a window, as the settings screen shows it: the state
// objects of a fixture as the QML state singletons, a TV scope around it, the pages that routing
// opens over it and the sheets above everything. For the tests that drive a page by keys.
//
//   test::PageWindow w(fixture, "AppearancePage");
//   QVERIFY2(w.page, qPrintable(w.error));
//   w.key(Qt::Key_Down);
//   QQuickItem *row = w.find(u"tvModeRow"_qs);
#include "app_state_fixture.h"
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

struct PageWindow {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> root;
    QQuickItem *scope = nullptr;
    QQuickItem *page = nullptr;
    QQuickItem *sheets = nullptr;
    QString error;

    PageWindow(StateFixture &f, const QByteArray &type, QSize size = QSize(1000, 700), bool tv = false) {
        QmlStates::set(stateObjects(f));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Kestrovane.Theme\nimport Kestrovane.Controls\n"
                          "import Kestrovane.Routing\nimport Kestrovane.Settings\n"
                          "TvScope {\n  property alias page: page\n  property alias sheets: sheets\n"
                          "  " + type + " { id: page; anchors.fill: parent; focus: true }\n"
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
        page = root->property("page").value<QQuickItem *>();
        sheets = root->property("sheets").value<QQuickItem *>();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) error = QStringLiteral("no window");
    }
    ~PageWindow() {
        Pages::instance().closeAll();
        root.reset();
        QmlStates::clear();
    }

    static QQuickItem *findIn(QQuickItem *top, const QString &name) {
        if (!top) return nullptr;
        if (top->objectName() == name) return top;
        for (QQuickItem *child : top->childItems())
            if (QQuickItem *found = findIn(child, name)) return found;
        return nullptr;
    }
    // A named item anywhere in the window (the page, the pages over it and the sheets).
    QQuickItem *find(const QString &name) const { return findIn(window.contentItem(), name); }
    QQuickItem *focused() const { return window.activeFocusItem(); }
    // The object name of the focused item or of the nearest named item above it.
    QString focusedName() const {
        for (QQuickItem *at = window.activeFocusItem(); at; at = at->parentItem())
            if (!at->objectName().isEmpty()) return at->objectName();
        return {};
    }
    int sheetCount() const { return sheets ? sheets->property("count").toInt() : -1; }
    QQuickItem *topSheet() const { return sheets ? sheets->property("topSheet").value<QQuickItem *>() : nullptr; }
    QString messageBar() const {
        QQuickItem *bar = find(QStringLiteral("messageBar"));
        return bar && bar->property("showing").toBool() ? bar->property("text").toString() : QString();
    }
    void key(int k) { QTest::keyClick(&window, Qt::Key(k)); }
    void click(QQuickItem *item) {
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
};

} // namespace kv::test
