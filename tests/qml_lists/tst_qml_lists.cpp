// Runs the Qt Quick tests of My lists and the collections pages (tst_*.qml here) over a real
// application state showing the demo catalogue, with every QML module of the application linked in.
#include "qml/demo_setup.h"
#include "qml/quick_setup.h"
#include "page_stack.h"
#include "qml_states.h"
#include "state/app_state.h"

#include <QQmlEngine>
#include <QtQuickTest>

// What the tests ask of the state: the demo films by position, favourites and collections.
class ListsTestSupport : public QObject {
    Q_OBJECT
public:
    explicit ListsTestSupport(kv::test::StateFixture *f) : m_f(f) {}
    Q_INVOKABLE QString filmKey(int i) const { return m_f->app->shown()->movies.at(i)->key(); }
    Q_INVOKABLE QString filmName(int i) const { return m_f->app->shown()->movies.at(i)->name; }
    Q_INVOKABLE void favour(int i) { m_f->app->toggleFavorite(*m_f->app->shown()->movies.at(i)); }
    Q_INVOKABLE QStringList favourites() const { return m_f->app->favorites().list(); }
    Q_INVOKABLE void collect(const QString &name, int i) {
        m_f->app->createCollection(name);
        m_f->app->toggleInCollection(name, *m_f->app->shown()->movies.at(i));
    }
    Q_INVOKABLE QStringList collection(const QString &name) const {
        const QStringList *keys = m_f->app->collections().find(name);
        return keys ? *keys : QStringList();
    }
    Q_INVOKABLE QStringList collectionNames() const { return m_f->app->collections().keys(); }
    Q_INVOKABLE void reset() {
        kv::Pages::instance().closeAll();
        m_f->app->clearFavorites();
        for (const QString &name : m_f->app->collections().keys())
            m_f->app->deleteCollection(name);
    }

private:
    kv::test::StateFixture *m_f;
};

class Setup : public kv::test::DemoSetup {
public:
    Setup() : DemoSetup("ListsTest", [](kv::test::StateFixture &f) { return std::make_unique<ListsTestSupport>(&f); }) {}
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_lists, Setup)
#include "tst_qml_lists.moc"
