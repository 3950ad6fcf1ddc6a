#pragma once
// TvScope tells every item below it whether TV mode is on: any item reads `TvScope.tv`, which is
// the `tv` of the nearest TvScope above it and false when there is none. The value follows the
// scope's changes and the item's moves to another parent.
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kv {

class TvScope;

class TvScopeAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool tv READ tv NOTIFY tvChanged)

public:
    explicit TvScopeAttached(QObject *parent);
    bool tv() const;

Q_SIGNALS:
    void tvChanged();

private:
    void resolve();

    TvScope *scope() const;

    QQuickItem *m_item = nullptr;
    // Held as a QObject: while a scope is being destroyed its children are told they lost their
    // parent, and the scope is no longer a TvScope then (only qobject_cast may look at it).
    QPointer<QObject> m_scope;
    QMetaObject::Connection m_link;
    bool m_last = false;
};

class TvScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(kv::TvScopeAttached)
    Q_PROPERTY(bool tv READ tv WRITE setTv NOTIFY tvChanged)

public:
    explicit TvScope(QQuickItem *parent = nullptr);

    bool tv() const { return m_tv; }
    void setTv(bool on);

    // TV mode at the item: the nearest scope's, false when none holds it.
    static bool of(const QQuickItem *item);
    static TvScope *nearest(const QQuickItem *item);
    static TvScopeAttached *qmlAttachedProperties(QObject *object);

Q_SIGNALS:
    // Only when the value changed.
    void tvChanged();

private:
    bool m_tv = false;
};

} // namespace kv
