#pragma once
// One settings page of Kestrovane.Settings in a window of its own, as the settings screen holds
// it: inside a TV scope, with the page stack and the sheet host above it (dialogs, the message
// bar), over the state objects of a test fixture. For the tests that drive a page by keys and the
// mouse and read what it stored.
#include "app_state_fixture.h"
#include "page_stack.h"
#include "qml/quick_setup.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

namespace kv::test {

struct StandalonePage {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> root;
    QQuickItem *page = nullptr;
    QQuickItem *sheets = nullptr;
    QString error;

    // `file`: the page's file in the module ("PlaybackPage.qml").
    StandalonePage(StateFixture &f, const QString &file, QSize size = QSize(1280, 720), bool tv = false) {
        QmlStates::set(stateObjects(f));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Kestrovane.Theme\nimport Kestrovane.Controls\n"
                          "import Kestrovane.Routing\n"
                          "TvScope { id: scope; property alias loader: loader; property alias sheets: sheets\n"
                          "  Loader { id: loader; anchors.fill: parent; focus: true }\n"
                          "  PageHost { anchors.fill: parent }\n"
                          "  SheetHost { id: sheets; anchors.fill: parent } }",
                          QUrl(QStringLiteral("qrc:/tst_standalone_page/Root.qml")));
        root.reset(component.create());
        auto *scope = qobject_cast<QQuickItem *>(root.get());
        if (!scope) {
            error = component.errorString();
            return;
        }
        scope->setProperty("tv", tv);
        window.resize(size);
        scope->setParentItem(window.contentItem());
        scope->setSize(size);
        sheets = root->property("sheets").value<QQuickItem *>();
        auto *loader = root->property("loader").value<QQuickItem *>();
        loader->setProperty("source", QString(QStringLiteral("qrc:/qt/qml/Kestrovane/Settings/") + file));
        page = loader->property("item").value<QQuickItem *>();
        if (!page) {
            error = file + QStringLiteral(" did not load");
            return;
        }
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) error = QStringLiteral("no window");
        loader->forceActiveFocus();
    }
    ~StandalonePage() {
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
    // A named item anywhere in the window (the page, its dialogs, the pages pushed over it).
    QQuickItem *find(const QString &name) const { return findIn(window.contentItem(), name); }
    QQuickItem *focused() const { return window.activeFocusItem(); }
    QString focusedName() const {
        QQuickItem *f = focused();
        return f ? f->objectName() : QString();
    }
    // How many sheets are open, and the topmost.
    int sheetCount() const { return sheets ? sheets->property("count").toInt() : 0; }
    QQuickItem *topSheet() const { return sheets ? sheets->property("topSheet").value<QQuickItem *>() : nullptr; }
    QString toast() const {
        QQuickItem *bar = find(QStringLiteral("messageBar"));
        return bar && bar->isVisible() ? bar->property("text").toString() : QString();
    }

    void press(Qt::Key key) { QTest::keyClick(&window, key); }
    void type(const QString &text) {
        for (QChar c : text) QTest::keyClick(&window, c.toLatin1());
    }
    void click(QQuickItem *item) {
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // The item's rectangle in the window.
    static QRectF sceneRect(QQuickItem *item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    // Whether the whole item shows inside the window and inside every clipping item around it.
    bool wholeOnScreen(QQuickItem *item) const {
        QRectF r = sceneRect(item);
        if (!QRectF(QPointF(0, 0), window.size()).contains(r)) return false;
        for (QQuickItem *p = item->parentItem(); p; p = p->parentItem())
            if (p->clip() && !sceneRect(p).adjusted(-0.5, -0.5, 0.5, 0.5).contains(r)) return false;
        return true;
    }
};

} // namespace kv::test
