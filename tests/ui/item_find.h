#pragma once
// The first item named `name` at or under `top` in the item tree, depth first (delegates
// included), or null.
#include <QQuickItem>
#include <QString>

namespace kv::test {

inline QQuickItem *findNamedItem(QQuickItem *top, const QString &name) {
    if (!top) return nullptr;
    if (top->objectName() == name) return top;
    for (QQuickItem *child : top->childItems())
        if (QQuickItem *found = findNamedItem(child, name)) return found;
    return nullptr;
}

} // namespace kv::test
