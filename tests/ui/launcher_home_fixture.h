#pragma once
// What the tests of the home layouts share: a loopback Xtream account signed in on a state made as
// start-up makes it, and a home view loaded from its registered file into a window of its own,
// inside a TV scope and, when asked, under a shell marker that records the tabs asked for.
#include "app_state_fixture.h"
#include "home/home_routes.h"
#include "item_find.h"
#include "qml_states.h"
#include "support/factories.h"
#include "support/fake_xtream.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace kv::test {

// 25 channels ("Channel 01" ...), 5 films (two of them in the category "Anime") and 2 series.
struct LauncherAccount {
    FakeXtream xt{QStringLiteral("u"), QStringLiteral("p")};
    std::unique_ptr<StateFixture> f;

    LauncherAccount() {
        QByteArray live = "[";
        for (int i = 1; i <= 25; ++i)
            live += QByteArray(i > 1 ? "," : "") + "{\"num\":" + QByteArray::number(i) + ",\"name\":\"Channel " +
                    QByteArray::number(i).rightJustified(2, '0') + "\",\"stream_type\":\"live\",\"stream_id\":" +
                    QByteArray::number(i) + ",\"category_id\":\"1\",\"epg_channel_id\":\"\"}";
        xt.setList(XtreamList::LiveCategories, R"([{"category_id":"1","category_name":"News"}])");
        xt.setList(XtreamList::Live, live + "]");
        xt.setList(XtreamList::MovieCategories,
                   R"([{"category_id":"10","category_name":"Drama"},{"category_id":"11","category_name":"Anime"}])");
        QByteArray films = "[";
        const char *names[] = {"Drama One", "Drama Two", "Drama Three", "Anime One", "Anime Two"};
        for (int i = 0; i < 5; ++i)
            films += QByteArray(i ? "," : "") + "{\"stream_id\":" + QByteArray::number(100 + i) + ",\"name\":\"" +
                     names[i] + "\",\"category_id\":\"" + (i < 3 ? "10" : "11") +
                     "\",\"container_extension\":\"mp4\"}";
        xt.setList(XtreamList::Movies, films + "]");
        xt.setList(XtreamList::SeriesCategories, R"([{"category_id":"20","category_name":"Crime"}])");
        xt.setList(XtreamList::Series, R"([{"series_id":200,"name":"Crime One","category_id":"20"},)"
                                       R"({"series_id":201,"name":"Crime Two","category_id":"20"}])");
    }
    bool start() {
        f = std::make_unique<StateFixture>();
        waitTask(f->app->addSource(
            xtreamSource(QStringLiteral("Launcher"), xt.serverAddress(), QStringLiteral("u"), QStringLiteral("p"))));
        return f->settle() && f->app->shown()->live.size() == 25 && f->app->shown()->movies.size() == 5 &&
               f->app->shown()->series.size() == 2;
    }
    AppState &app() { return *f->app; }
    const Catalog &shown() { return *f->app->shown(); }
};

// How LauncherView::find looks for a named item under the home.
enum class LauncherFind {
    Objects,          // the home's object children
    Items,            // the item tree (the delegates of views and repeaters have no object parent)
    ItemsThenObjects, // each item, then its item children, then its object children
};

// A home view in a window of its own, loaded from the file its layout is registered with.
struct LauncherView {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> root;
    QQuickItem *home = nullptr;
    QQuickItem *shell = nullptr; // the shell marker, when there is one
    QString error;
    LauncherFind search = LauncherFind::Objects;

    // pages: the window also shows the pages of the navigation stack over the home, as the
    // application's window does. The shell marker records the tabs asked of it in `tabs` and the
    // last one in `selected` (-1 before any).
    LauncherView(StateFixture &f, const QString &layout, bool tv, QSize size, bool shell = true,
                 bool pages = false) {
        QmlStateObjects states;
        states.app = f.app.get();
        states.settings = f.settings.get();
        states.profiles = f.profiles.get();
        QmlStates::set(states);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        const QByteArray inner = "Loader { id: loader; anchors.fill: parent; focus: true }";
        QByteArray body;
        if (shell)
            body = "property alias shell: shell; property int selected: -1\n"
                   "ShellNav { id: shell; anchors.fill: parent; focus: true\n"
                   "  onSelectRequested: t => { scope.tabs = scope.tabs.concat([t]); scope.selected = t }\n  " +
                   inner + " } }";
        else
            body = "  " + inner + " }";
        if (pages) body.insert(body.lastIndexOf('}'), "  PageHost { anchors.fill: parent }\n");
        component.setData("import QtQuick\nimport Kestrovane.Theme\nimport Kestrovane.Shellnav\n"
                          "import Kestrovane.Routing\n"
                          "TvScope { id: scope; property alias loader: loader; property var tabs: []\n" +
                              body,
                          QUrl(QStringLiteral("qrc:/tst_launcher_homes/Root.qml")));
        root.reset(component.create());
        auto *scope = qobject_cast<QQuickItem *>(root.get());
        if (!scope) {
            error = component.errorString();
            return;
        }
        scope->setProperty("tv", tv);
        if (shell) this->shell = root->property("shell").value<QQuickItem *>();
        window.resize(size);
        scope->setParentItem(window.contentItem());
        scope->setSize(size);
        auto *loader = root->property("loader").value<QQuickItem *>();
        loader->setProperty("source", homeViewFile(layout));
        home = loader->property("item").value<QQuickItem *>();
        if (!home) {
            error = u"the home of "_qs + layout + u" did not load"_qs;
            return;
        }
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) error = QStringLiteral("no window");
        home->forceActiveFocus();
    }
    ~LauncherView() {
        root.reset();
        QmlStates::clear();
    }
    QQuickItem *find(const QString &name) const {
        if (!home) return nullptr;
        switch (search) {
        case LauncherFind::Items: return findIn(home, name);
        case LauncherFind::ItemsThenObjects: return findInThenObjects(home, name);
        case LauncherFind::Objects: break;
        }
        return home->findChild<QQuickItem *>(name);
    }
    // The named item under `top` in the item tree (delegates included).
    static QQuickItem *findIn(QQuickItem *top, const QString &name) { return kv::test::findNamedItem(top, name); }
    static QQuickItem *findInThenObjects(QQuickItem *top, const QString &name) {
        if (top->objectName() == name) return top;
        for (QQuickItem *child : top->childItems())
            if (QQuickItem *found = findInThenObjects(child, name)) return found;
        return top->findChild<QQuickItem *>(name);
    }
    bool shown(const QString &name) const {
        QQuickItem *item = find(name);
        return item && item->isVisible();
    }
    // The `text` of the named item ("<none>" when there is no such item).
    QString text(const QString &name) const {
        QQuickItem *item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    QString focused() const {
        QQuickItem *f = window.activeFocusItem();
        return f ? f->objectName() : QString();
    }
    // The tabs asked of the shell marker, in order.
    QList<int> tabs() const {
        QList<int> out;
        for (const QVariant &v : root->property("tabs").toList())
            out << v.toInt();
        return out;
    }
    // An item's place and size in the home's coordinates.
    QRectF rect(const QString &name) const {
        QQuickItem *item = find(name);
        return item ? item->mapRectToItem(home, QRectF(0, 0, item->width(), item->height())) : QRectF();
    }
    void press(Qt::Key key) { QTest::keyClick(&window, key); }
};

} // namespace kv::test
