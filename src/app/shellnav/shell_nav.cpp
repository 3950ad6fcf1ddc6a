#include "shell_nav.h"

namespace kv {

ShellNav::ShellNav(QQuickItem *parent) : QQuickItem(parent) {}

void ShellNav::setTab(int t) {
    if (t == m_tab) return;
    m_tab = t;
    Q_EMIT tabChanged();
}

ShellNav *ShellNav::maybeOf(const QQuickItem *item) {
    for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem())
        if (auto *nav = qobject_cast<ShellNav *>(p)) return nav;
    return nullptr;
}

ShellNavAttached *ShellNav::qmlAttachedProperties(QObject *object) {
    return new ShellNavAttached(object);
}

ShellNavAttached::ShellNavAttached(QObject *parent)
    : QObject(parent), m_item(qobject_cast<QQuickItem *>(parent)) {
    if (m_item) connect(m_item, &QQuickItem::parentChanged, this, &ShellNavAttached::resolve);
    resolve();
}

int ShellNavAttached::tab() const {
    return m_nav ? m_nav->tab() : 0;
}

bool ShellNavAttached::select(int t) {
    if (!m_nav) return false;
    Q_EMIT m_nav->selectRequested(t);
    return true;
}

void ShellNavAttached::resolve() {
    ShellNav *nav = ShellNav::maybeOf(m_item);
    if (nav == m_nav) return;
    if (m_link) disconnect(m_link);
    m_nav = nav;
    if (nav) m_link = connect(nav, &ShellNav::tabChanged, this, &ShellNavAttached::changed);
    Q_EMIT changed();
}

} // namespace kv
