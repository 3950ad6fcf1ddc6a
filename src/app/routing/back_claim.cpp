/*
 * Lets a QML page claim Back presses: the attached object holds the active flag, and offer emits
 * taken only for an active claim on a visible page.
 */
#include "back_claim.h"

#include <QtQml/qqml.h>

namespace kv {

BackClaimAttached::BackClaimAttached(QObject *parent) : QObject(parent) {}

void BackClaimAttached::setActive(bool on) {
    if (m_active == on) return;
    m_active = on;
    Q_EMIT activeChanged();
}

bool BackClaimAttached::offer(QQuickItem *page) const {
    return BackClaim::offer(page);
}

BackClaimAttached *BackClaim::qmlAttachedProperties(QObject *object) {
    return new BackClaimAttached(object);
}

BackClaimAttached *BackClaim::of(const QQuickItem *item) {
    if (!item) return nullptr;
    // Passing false means a page that never used the attached properties yields null instead of
    // getting a new claim.
    return qobject_cast<BackClaimAttached *>(qmlAttachedPropertiesObject<BackClaim>(item, false));
}

bool BackClaim::offer(QQuickItem *page) {
    BackClaimAttached *claim = of(page);
    if (!claim || !claim->active() || !page->isVisible()) return false;
    Q_EMIT claim->taken();
    return true;
}

} // namespace kv
