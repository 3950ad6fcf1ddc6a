#pragma once
// ShellNav: the marker the shell puts above its tab pages. Any item below reads `ShellNav.present`
// and `ShellNav.tab` (the tab shown now) and calls `ShellNav.select(t)` to switch tabs; on a screen
// with no shell above (a route pushed over it) `present` is false and `select` does nothing. Only a
// change of `tab` notifies the readers, not a new switch function.
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kv {

class ShellNav;

class ShellNavAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool present READ present NOTIFY changed FINAL)
    Q_PROPERTY(int tab READ tab NOTIFY changed FINAL)
public:
    explicit ShellNavAttached(QObject *parent);
    bool present() const { return m_nav; }
    int tab() const;
    // Switches to tab t through the shell; false (and nothing happens) when there is no shell above.
    Q_INVOKABLE bool select(int t);

Q_SIGNALS:
    void changed();

private:
    void resolve();
    QQuickItem *m_item = nullptr;
    QPointer<ShellNav> m_nav;
    QMetaObject::Connection m_link;
};

class ShellNav : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(kv::ShellNavAttached)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged FINAL)
public:
    explicit ShellNav(QQuickItem *parent = nullptr);
    int tab() const { return m_tab; }
    void setTab(int t);

    // The nearest marker above the item, or none.
    static ShellNav *maybeOf(const QQuickItem *item);
    static ShellNavAttached *qmlAttachedProperties(QObject *object);

Q_SIGNALS:
    void tabChanged();
    // The shell's tab switch: the shell handles it (makes the tab current and stores it).
    void selectRequested(int tab);

private:
    int m_tab = 0;
};

} // namespace kv
