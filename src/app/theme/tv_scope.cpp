/*
 * Finds TV mode for a QML item by walking up its parent items to the nearest TvScope. The attached
 * object keeps that scope and its connection, finds the scope again when the item gets a new
 * parent, and emits tvChanged only when the value differs from the last one it reported.
 */
#include "theme/tv_scope.h"

namespace kv {

TvScope::TvScope(QQuickItem *parent) : QQuickItem(parent) {}

void TvScope::setTv(bool on) {
    if (m_tv == on) return;
    m_tv = on;
    Q_EMIT tvChanged();
}

// Starts at the parent, so a TvScope passed in finds the scope above it, never itself.
TvScope *TvScope::nearest(const QQuickItem *item) {
    for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem())
        if (auto *scope = qobject_cast<TvScope *>(p)) return scope;
    return nullptr;
}

bool TvScope::of(const QQuickItem *item) {
    const TvScope *scope = nearest(item);
    return scope && scope->tv();
}

TvScopeAttached *TvScope::qmlAttachedProperties(QObject *object) {
    return new TvScopeAttached(object);
}

TvScopeAttached::TvScopeAttached(QObject *parent)
    : QObject(parent), m_item(qobject_cast<QQuickItem *>(parent)) {
    if (m_item) connect(m_item, &QQuickItem::parentChanged, this, &TvScopeAttached::resolve);
    resolve();
}

TvScope *TvScopeAttached::scope() const {
    return qobject_cast<TvScope *>(m_scope.data());
}

bool TvScopeAttached::tv() const {
    const TvScope *s = scope();
    return s && s->tv();
}

void TvScopeAttached::resolve() {
    TvScope *scope = nullptr;
    if (m_item) {
        // An item that is a scope itself reads the one above it.
        scope = TvScope::nearest(m_item);
    }
    if (static_cast<QObject *>(scope) != m_scope.data()) {
        if (m_link) disconnect(m_link);
        m_scope = scope;
        if (scope)
            m_link = connect(scope, &TvScope::tvChanged, this, [this] {
                if (tv() != m_last) {
                    m_last = tv();
                    Q_EMIT tvChanged();
                }
            });
    }
    // Checked even when the scope stayed the same, because a new or lost scope changes the value
    // without any tvChanged from a scope.
    if (tv() != m_last) {
        m_last = tv();
        Q_EMIT tvChanged();
    }
}

} // namespace kv
