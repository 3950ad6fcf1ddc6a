#pragma once
// One settings page alone in a window, over a state made as start-up makes it: the page (loaded
// from its file in Kestrovane.Settings, without arguments) inside a TV scope, with the window's
// page host (the screens a page opens) and sheet host (dialogs and the message bar) above it.
//
//   test::StateFixture f;
//   test::SettingsPageView view(f, u"DataPage"_qs);
//   QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
//   view.press(Qt::Key_Down);
//   QCOMPARE(view.focusedRow(), u"restoreBackupRow"_qs);
#include "app_state_fixture.h"
#include "qml/quick_setup.h"
#include "qml_states.h"
#include "settings_rows.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

namespace kv::test {

struct SettingsPageView {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> root;
    QQuickItem *page = nullptr;
    QString error;

    SettingsPageView(StateFixture &f, const QString &file, QSize size = QSize(1000, 720), bool tv = false) {
        QmlStateObjects states;
        states.app = f.app.get();
        states.settings = f.settings.get();
        states.profiles = f.profiles.get();
        QmlStates::set(states);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Kestrovane.Theme\nimport Kestrovane.Controls\n"
                          "import Kestrovane.Routing\n"
                          "TvScope { id: scope; property alias loader: loader; property alias host: host\n"
                          "  Rectangle { anchors.fill: parent; color: Theme.bg }\n"
                          "  Loader { id: loader; anchors.fill: parent; focus: true }\n"
                          "  PageHost { anchors.fill: parent }\n"
                          "  SheetHost { id: host; anchors.fill: parent }\n}",
                          QUrl(QStringLiteral("qrc:/tst_settings_pages/Root.qml")));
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
        QObject::connect(&window, &QQuickWindow::widthChanged, scope, [this, scope] { scope->setWidth(window.width()); });
        QObject::connect(&window, &QQuickWindow::heightChanged, scope,
                         [this, scope] { scope->setHeight(window.height()); });
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            error = QStringLiteral("no window");
            return;
        }
        auto *loader = root->property("loader").value<QQuickItem *>();
        loader->setProperty("source", QStringLiteral("qrc:/qt/qml/Kestrovane/Settings/%1.qml").arg(file));
        page = loader->property("item").value<QQuickItem *>();
        if (!page) error = file + QStringLiteral(" did not load");
    }
    ~SettingsPageView() {
        // Open sheets and pages go with the window.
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
    // The named item anywhere in the window (the page, its dialogs, opened screens).
    QQuickItem *find(const QString &name) const { return findIn(window.contentItem(), name); }
    QQuickItem *host() const { return root ? root->property("host").value<QQuickItem *>() : nullptr; }

    // The object name of the registered control that holds the focus.
    QString focusedRow() const {
        for (QQuickItem *at = window.activeFocusItem(); at; at = at->parentItem())
            if (!at->objectName().isEmpty()) return at->objectName();
        return {};
    }
    // Types the text as key presses (Qt 6.4 has no keyClicks for a window).
    void typeText(const QString &text) {
        for (QChar c : text) QTest::keyClick(&window, c.toLatin1());
    }
    void press(Qt::Key key) { QTest::keyClick(const_cast<QQuickWindow *>(&window), key); }
    // Moves the focus down until the named control has it; false when it never does.
    bool downTo(const QString &name, int most = 30) {
        for (int i = 0; i < most && focusedRow() != name; ++i) press(Qt::Key_Down);
        return focusedRow() == name;
    }
    void click(QQuickItem *item) {
        QTest::qWait(30); // rows just made are laid out first
        const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, c.toPoint());
    }

    // How many sheets are open, and the topmost one.
    int sheets() const { return host() ? host()->property("count").toInt() : 0; }
    QQuickItem *topSheet() const { return host() ? host()->property("topSheet").value<QQuickItem *>() : nullptr; }
    // The message bar's text while it shows ("" when it does not).
    QString toast() const {
        QQuickItem *bar = find(QStringLiteral("messageBar"));
        return bar && bar->property("showing").toBool() ? bar->property("text").toString() : QString();
    }
    void hideToast() {
        if (QQuickItem *bar = find(QStringLiteral("messageBar"))) QMetaObject::invokeMethod(bar, "hide");
        (void)QTest::qWaitFor([&] { return toast().isEmpty(); }, 2000);
    }
    QStringList rows() const { return settingsRows(page); }
};

} // namespace kv::test
