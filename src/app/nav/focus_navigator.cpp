/*
 * Moves keyboard focus with the arrow keys across Qt Quick items that carry the Nav attached
 * object. A NavAttached registers itself with the single FocusNavigator when it is made focusable,
 * a trap or an entry-limited region; the navigator filters key events on every window those items
 * appear in and turns arrow presses into a Direction. next() first tries to step inside the item
 * views around the focused control, innermost first, then scores every usable control on screen
 * with nav::pickNext, then lands inside any view or group the winner sits in at its remembered or
 * first control. Focus changes flow back through noteFocus into each group's last focused item and
 * each view's current index, and ensureVisible scrolls every flickable around the new focus.
 */
#include "nav/focus_navigator.h"
#include "nav/remote_keys.h"

#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <algorithm>

namespace kv {

using nav::Direction;

namespace {

bool isItemView(const QQuickItem *item) {
    return item->inherits("QQuickItemView");
}

bool isFlickable(const QQuickItem *item) {
    return item->inherits("QQuickFlickable");
}

bool isGroup(const QQuickItem *item) {
    const NavAttached *a = Nav::of(item);
    return a && a->group();
}

// A view or a group: entered from outside, it gives the focus to its last focused item.
bool isContainer(const QQuickItem *item) {
    return isItemView(item) || isGroup(item);
}

// Every rectangle is compared in scene coordinates, so controls under different parents and
// scrolled contents can be scored against each other.
QRectF sceneRect(const QQuickItem *item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The child of the view's content item that holds the item (its delegate).
QQuickItem *delegateOf(QQuickItem *view, QQuickItem *item) {
    // Climbs from the item until the parent is the view's content item; null when the item does
    // not sit under that content item.
    QQuickItem *content = view->property("contentItem").value<QQuickItem *>();
    for (QQuickItem *p = item; p; p = p->parentItem())
        if (p->parentItem() == content) return p;
    return nullptr;
}

int indexOfDelegate(QQuickItem *view, QQuickItem *delegate) {
    // A delegate's x and y are relative to the content item, which is what indexAt takes: a
    // delegate at x 200, width 100 asks indexAt(250, …). The result stays -1 when the call fails
    // or indexAt finds nothing.
    int index = -1;
    const qreal x = delegate->x() + delegate->width() / 2;
    const qreal y = delegate->y() + delegate->height() / 2;
    QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, x), Q_ARG(qreal, y));
    return index;
}

// The index the arrow leads to inside the view, or -1 at its edge or across its axis.
int stepInView(QQuickItem *view, int index, Direction d) {
    const int count = view->property("count").toInt();
    if (index < 0 || count <= 0) return -1;
    if (view->inherits("QQuickGridView")) {
        const bool leftToRight = view->property("flow").toInt() == 0;
        const qreal cellW = view->property("cellWidth").toReal();
        const qreal cellH = view->property("cellHeight").toReal();
        // Lines run across the flow: rows for left-to-right, columns for top-to-bottom.
        const int perLine = leftToRight ? std::max(1, int(view->width() / std::max<qreal>(1, cellW)))
                                        : std::max(1, int(view->height() / std::max<qreal>(1, cellH)));
        const bool alongLine = leftToRight ? (d == Direction::left || d == Direction::right)
                                           : (d == Direction::up || d == Direction::down);
        const bool forward = d == Direction::right || d == Direction::down;
        if (alongLine) {
            const int pos = index % perLine;
            if (forward) return pos < perLine - 1 && index + 1 < count ? index + 1 : -1;
            return pos > 0 ? index - 1 : -1;
        }
        if (forward) {
            if (index + perLine < count) return index + perLine;
            // A shorter last line: step to its last item when it lies beyond this line.
            return index / perLine < (count - 1) / perLine ? count - 1 : -1;
        }
        return index - perLine >= 0 ? index - perLine : -1;
    }
    // An arrow across a list's orientation gives -1, so the search carries on outside the list.
    const bool vertical = view->property("orientation").toInt() == Qt::Vertical;
    const bool along = vertical ? (d == Direction::up || d == Direction::down)
                                : (d == Direction::left || d == Direction::right);
    if (!along) return -1;
    const bool forward = d == Direction::right || d == Direction::down;
    const int next = forward ? index + 1 : index - 1;
    return next >= 0 && next < count ? next : -1;
}

} // namespace

// ---- attached ----

NavAttached::NavAttached(QObject *parent) : QObject(parent), m_item(qobject_cast<QQuickItem *>(parent)) {
    // m_item is null when Nav is attached to a non-item, and then the registering setters do
    // nothing. A new parent clears the cached view list; a new window is watched, so arrow keys
    // are filtered once the item is shown.
    if (m_item) {
        connect(m_item, &QQuickItem::parentChanged, this, [this] { m_viewsKnown = false; });
        connect(m_item, &QQuickItem::windowChanged, this, [](QQuickWindow *w) {
            if (w) FocusNavigator::instance().watch(w);
        });
    }
}

// Leaves each navigator list under the same condition its setter used to join it, so the navigator
// keeps no pointer to a destroyed attachment.
NavAttached::~NavAttached() {
    if (m_focusable) FocusNavigator::instance().remove(this);
    if (m_trap) FocusNavigator::instance().removeTrap(this);
    if (m_enterBy != Nav::AllArrows) FocusNavigator::instance().removeRegion(this);
}

void NavAttached::setFocusable(bool on) {
    if (m_focusable == on || !m_item) return;
    m_focusable = on;
    if (on)
        FocusNavigator::instance().add(this);
    else
        FocusNavigator::instance().remove(this);
    Q_EMIT changed();
}

void NavAttached::setTrap(bool on) {
    if (m_trap == on || !m_item) return;
    m_trap = on;
    if (on)
        FocusNavigator::instance().addTrap(this);
    else
        FocusNavigator::instance().removeTrap(this);
    Q_EMIT changed();
}

void NavAttached::setEnterBy(int keys) {
    if (m_enterBy == keys || !m_item) return;
    // Only a change between AllArrows and a limited set adds or removes the region, so the region
    // list never holds the same attachment twice.
    const bool was = m_enterBy != Nav::AllArrows;
    m_enterBy = keys;
    const bool is = m_enterBy != Nav::AllArrows;
    if (is && !was)
        FocusNavigator::instance().addRegion(this);
    else if (was && !is)
        FocusNavigator::instance().removeRegion(this);
    Q_EMIT changed();
}

void NavAttached::setOwnKeys(int keys) {
    // ownKeys, stepOnce and group need no registration: the navigator reads them when it walks the
    // item's ancestors.
    if (m_ownKeys == keys) return;
    m_ownKeys = keys;
    Q_EMIT changed();
}

void NavAttached::setStepOnce(bool on) {
    if (m_stepOnce == on) return;
    m_stepOnce = on;
    Q_EMIT changed();
}

void NavAttached::setGroup(bool on) {
    if (m_group == on) return;
    m_group = on;
    Q_EMIT changed();
}

const std::vector<QPointer<QQuickItem>> &NavAttached::views() {
    // Every item-view ancestor, innermost first; rebuilt only after the item's own parent changes.
    if (!m_viewsKnown) {
        m_views.clear();
        for (QQuickItem *p = m_item ? m_item->parentItem() : nullptr; p; p = p->parentItem())
            if (isItemView(p)) m_views.emplace_back(p);
        m_viewsKnown = true;
    }
    return m_views;
}

NavAttached *Nav::qmlAttachedProperties(QObject *object) {
    // Made once per object, when QML first uses Nav on it.
    return new NavAttached(object);
}

NavAttached *Nav::of(const QQuickItem *item) {
    // Passing false means a lookup never creates an attachment: items without Nav give null.
    return qobject_cast<NavAttached *>(qmlAttachedPropertiesObject<Nav>(item, false));
}

// ---- navigator ----

FocusNavigator::FocusNavigator(QObject *parent) : QObject(parent) {}

FocusNavigator &FocusNavigator::instance() {
    static FocusNavigator *nav = new FocusNavigator; // lives as long as the process
    return *nav;
}

FocusNavigator *FocusNavigator::create(QQmlEngine *, QJSEngine *) {
    FocusNavigator *n = &instance();
    // CppOwnership keeps the QML engine from deleting the process-wide instance it is handed.
    QQmlEngine::setObjectOwnership(n, QQmlEngine::CppOwnership);
    return n;
}

void FocusNavigator::add(NavAttached *a) {
    // Also watches the window, for a control registered while it already sits in one.
    m_items.push_back(a);
    if (QQuickWindow *w = a->item()->window()) watch(w);
}

void FocusNavigator::remove(NavAttached *a) {
    auto it = std::find(m_items.begin(), m_items.end(), a);
    if (it != m_items.end()) {
        *it = m_items.back();
        m_items.pop_back();
    }
}

void FocusNavigator::addTrap(NavAttached *a) {
    // Traps keep the order they were added in: activeTrap reads them newest first.
    m_traps.push_back(a);
    if (QQuickWindow *w = a->item()->window()) watch(w);
}

void FocusNavigator::removeTrap(NavAttached *a) {
    m_traps.erase(std::remove(m_traps.begin(), m_traps.end(), a), m_traps.end());
}

void FocusNavigator::addRegion(NavAttached *a) {
    m_regions.push_back(a);
}

void FocusNavigator::removeRegion(NavAttached *a) {
    m_regions.erase(std::remove(m_regions.begin(), m_regions.end(), a), m_regions.end());
}

// An item inside a region whose enterBy lacks this arrow's axis cannot be reached, unless the
// owner already sits in that region. Example: a region with enterBy Vertical is entered by Up or
// Down; Left from outside skips every item in it.
bool FocusNavigator::enterable(QQuickItem *item, QQuickItem *owner, Direction d) const {
    const int axis = (d == Direction::left || d == Direction::right) ? Nav::Horizontal : Nav::Vertical;
    for (NavAttached *r : m_regions) {
        if (r->enterBy() & axis) continue;
        QQuickItem *region = r->item();
        if (region != item && !region->isAncestorOf(item)) continue;
        if (owner && (owner == region || region->isAncestorOf(owner))) continue;
        return false;
    }
    return true;
}

void FocusNavigator::watch(QQuickWindow *window) {
    // Drops windows already destroyed, then ignores a window already watched, so each window gets
    // one filter and one focus connection.
    m_windows.erase(
        std::remove_if(m_windows.begin(), m_windows.end(), [](const auto &w) { return w.isNull(); }),
        m_windows.end());
    for (const auto &w : m_windows)
        if (w == window) return;
    m_windows.emplace_back(window);
    window->installEventFilter(this);
    // The QPointer skips the call if the window is gone before the signal is delivered.
    connect(window, &QQuickWindow::activeFocusItemChanged, this, [this, w = QPointer<QQuickWindow>(window)] {
        if (w) noteFocus(w);
    });
}

void FocusNavigator::noteFocus(QQuickWindow *window) {
    // Focus landing on an inner part of a control is credited to that control.
    QQuickItem *owner = ownerOf(window->activeFocusItem());
    if (!owner) return;
    for (QQuickItem *p = owner->parentItem(); p; p = p->parentItem()) {
        // Every group above the control records it, so landIn can return there when the group is
        // entered again.
        if (NavAttached *a = Nav::of(p); a && a->group()) a->setLastFocused(owner);
        // A view whose delegate is the control itself makes it its current item. (A view whose
        // delegate only holds the control would take the focus onto the delegate: the arrows set
        // its current item as they move through it.)
        if (isItemView(p) && delegateOf(p, owner) == owner) {
            const int index = indexOfDelegate(p, owner);
            if (index >= 0 && p->property("currentIndex").toInt() != index) p->setProperty("currentIndex", index);
        }
    }
}

QQuickItem *FocusNavigator::ownerOf(QQuickItem *item) const {
    // The item itself or its nearest ancestor that is focusable; null when the focus is outside
    // every registered control.
    for (QQuickItem *p = item; p; p = p->parentItem())
        if (NavAttached *a = Nav::of(p); a && a->focusable()) return p;
    return nullptr;
}

bool FocusNavigator::isEditableText(const QQuickItem *item) {
    if (!item) return false;
    if (!item->inherits("QQuickTextInput") && !item->inherits("QQuickTextEdit")) return false;
    // A read-only text field does not keep the arrows.
    return !item->property("readOnly").toBool();
}

bool FocusNavigator::typingIn(QQuickWindow *window) const {
    return window && isEditableText(window->activeFocusItem());
}

bool FocusNavigator::ownsArrow(QQuickItem *focus, Direction d) const {
    const int axis = (d == Direction::left || d == Direction::right) ? Nav::Horizontal : Nav::Vertical;
    if (isEditableText(focus)) {
        // A one-line text reads Left and Right; a multi-line one every arrow.
        if (axis == Nav::Horizontal || focus->inherits("QQuickTextEdit")) return true;
    }
    // ownKeys counts only up to the focused control: an ancestor above it cannot claim the arrows.
    for (QQuickItem *p = focus; p; p = p->parentItem()) {
        NavAttached *a = Nav::of(p);
        if (!a) continue;
        if (a->ownKeys() & axis) return true;
        if (a->focusable()) break; // the control that holds the focus decides
    }
    return false;
}

QQuickItem *FocusNavigator::activeTrap(QQuickItem *from, QQuickWindow *window) const {
    if (from) {
        // With a control focused, the trap is the nearest visible trap above it; none when the
        // control is outside every trap.
        for (QQuickItem *p = from; p; p = p->parentItem())
            if (NavAttached *a = Nav::of(p); a && a->trap() && p->isVisible()) return p;
        return nullptr;
    }
    // Nothing focused: the last opened visible trap of the window.
    for (auto it = m_traps.rbegin(); it != m_traps.rend(); ++it)
        if ((*it)->item()->isVisible() && (*it)->item()->window() == window) return (*it)->item();
    return nullptr;
}

bool FocusNavigator::usable(NavAttached *a, QQuickWindow *window) const {
    const QQuickItem *item = a->item();
    // Zero-sized items are left out as well as hidden or disabled ones.
    return item->window() == window && item->isVisible() && item->isEnabled() && item->width() > 0 &&
           item->height() > 0;
}

bool FocusNavigator::onScreenInViews(NavAttached *a) const {
    const auto &views = a->views();
    if (views.empty()) return true;
    // An item must intersect every view around it: a delegate that a view keeps but has scrolled
    // off screen is not a candidate.
    const QRectF r = sceneRect(a->item());
    for (const auto &v : views)
        if (v && !sceneRect(v).intersects(r)) return false;
    return true;
}

QQuickItem *FocusNavigator::bestWithin(QQuickItem *scope, QQuickItem *exclude, const QRectF &src, Direction d,
                                       QQuickWindow *window, bool anyWhenNone) {
    // m_rects and m_candidates are shared with next(), so their contents hold only until the next
    // call to either.
    m_rects.clear();
    m_candidates.clear();
    for (NavAttached *a : m_items) {
        QQuickItem *item = a->item();
        if (item == exclude || !usable(a, window)) continue;
        if (item != scope && !scope->isAncestorOf(item)) continue;
        if (!onScreenInViews(a)) continue;
        m_candidates.push_back(a);
        m_rects.push_back(sceneRect(item));
    }
    const int best = nav::pickNext(src, d, m_rects.data(), int(m_rects.size()));
    if (best >= 0) return m_candidates[size_t(best)]->item();
    // The fallback, asked for only when landing inside a delegate, takes the candidate whose
    // centre lies nearest across the arrow; the first wins a tie. Example: Left from a centre at y
    // 100 picks y 90 over y 130.
    if (!anyWhenNone || m_candidates.empty()) return nullptr;
    // The one nearest across the arrow.
    size_t pick = 0;
    qreal bestDistance = -1;
    for (size_t i = 0; i < m_rects.size(); ++i) {
        const qreal dist = (d == Direction::left || d == Direction::right)
                               ? std::abs(m_rects[i].center().y() - src.center().y())
                               : std::abs(m_rects[i].center().x() - src.center().x());
        if (bestDistance < 0 || dist < bestDistance) {
            bestDistance = dist;
            pick = i;
        }
    }
    return m_candidates[pick]->item();
}

QQuickItem *FocusNavigator::landing(QQuickItem *owner, QQuickItem *target, QQuickItem *bound, const QRectF &src,
                                     Direction d, QQuickWindow *window) {
    QQuickItem *entered = nullptr;
    // The loop keeps overwriting entered while going up, so it ends on the outermost view or group
    // between target and bound; containers that also hold the owner are not being entered and stop
    // the walk.
    for (QQuickItem *p = target->parentItem(); p && p != bound; p = p->parentItem()) {
        if (owner && p->isAncestorOf(owner)) break;
        if (isContainer(p)) entered = p;
    }
    if (!entered) return target;
    QQuickItem *landed = landIn(entered, src, d, window, 0);
    return landed ? landed : target;
}

QQuickItem *FocusNavigator::landIn(QQuickItem *container, const QRectF &src, Direction d, QQuickWindow *window,
                                   int depth) {
    // The depth limit stops the descent after nine levels of nested containers.
    if (depth > 8) return nullptr;
    if (isItemView(container)) {
        const int count = container->property("count").toInt();
        if (count <= 0) return nullptr;
        int index = container->property("currentIndex").toInt();
        // A current index outside the view (-1 for none) lands on the first item instead.
        if (index < 0 || index >= count) index = 0;
        // Scrolling first makes the view create the delegate, so itemAtIndex can return it.
        QMetaObject::invokeMethod(container, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 4 /* Contain */));
        QQuickItem *delegate = nullptr;
        QMetaObject::invokeMethod(container, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, delegate), Q_ARG(int, index));
        return delegate && delegate->isVisible() ? landWithin(delegate, src, d, window, depth + 1) : nullptr;
    }
    NavAttached *group = Nav::of(container);
    if (QQuickItem *last = group ? group->lastFocused() : nullptr) {
        NavAttached *a = Nav::of(last);
        // The remembered control is used only while it is still registered, usable, inside the
        // group and on screen; otherwise the first control is taken.
        if (a && a->focusable() && usable(a, window) && container->isAncestorOf(last) && onScreenInViews(a))
            return last;
    }
    // Its first control in reading order (or, when that one sits in a view or group of its own,
    // where that one lands).
    QQuickItem *first = firstWithin(container, window);
    if (!first) return nullptr;
    QQuickItem *inner = nullptr;
    for (QQuickItem *p = first->parentItem(); p && p != container; p = p->parentItem())
        if (isContainer(p)) inner = p;
    if (inner)
        if (QQuickItem *l = landIn(inner, src, d, window, depth + 1)) return l;
    return first;
}

QQuickItem *FocusNavigator::landWithin(QQuickItem *scope, const QRectF &src, Direction d, QQuickWindow *window,
                                       int depth) {
    // A delegate that is a control itself is the landing, or nothing when it cannot take the
    // focus.
    if (NavAttached *a = Nav::of(scope); a && a->focusable()) return usable(a, window) ? scope : nullptr;
    QQuickItem *c = bestWithin(scope, nullptr, src, d, window, true);
    if (!c) return nullptr;
    QQuickItem *inner = nullptr;
    for (QQuickItem *p = c->parentItem(); p && p != scope; p = p->parentItem())
        if (isContainer(p)) inner = p;
    if (inner)
        if (QQuickItem *l = landIn(inner, src, d, window, depth + 1)) return l;
    return c;
}

QQuickItem *FocusNavigator::firstWithin(QQuickItem *scope, QQuickWindow *window) const {
    QQuickItem *first = nullptr;
    QRectF firstRect;
    for (NavAttached *a : m_items) {
        QQuickItem *item = a->item();
        if (!usable(a, window) || (item != scope && !scope->isAncestorOf(item)) || !onScreenInViews(a)) continue;
        const QRectF r = sceneRect(item);
        // Reading order: the smallest top, with tops within 0.5 of each other counted as one line
        // and the left edge deciding. Example: (top 10, left 300) loses to (top 10.3, left 50).
        if (!first || r.top() < firstRect.top() - 0.5 ||
            (std::abs(r.top() - firstRect.top()) <= 0.5 && r.left() < firstRect.left())) {
            first = item;
            firstRect = r;
        }
    }
    return first;
}

QQuickItem *FocusNavigator::nextInView(QQuickItem *owner, const QRectF &src, QQuickItem *view, Direction d,
                                       QQuickWindow *window) {
    QQuickItem *delegate = delegateOf(view, owner);
    if (!delegate) return nullptr;
    // Another control of the same delegate (a row with several buttons).
    if (delegate != owner) {
        // No fallback here: when no other control of the delegate lies in the arrow's direction,
        // the step goes to the neighbouring index.
        if (QQuickItem *inside = bestWithin(delegate, owner, src, d, window, false)) {
            // Only when it does not sit inside a nested view that the arrow would step through.
            return inside;
        }
    }
    const int index = indexOfDelegate(view, delegate);
    const int next = stepInView(view, index, d);
    if (next < 0) return nullptr;
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, next), Q_ARG(int, 4 /* Contain */));
    QQuickItem *target = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, target), Q_ARG(int, next));
    if (!target) return nullptr;
    // Setting currentIndex before landing makes the view's highlight and later landIn calls use
    // the new item.
    view->setProperty("currentIndex", next);
    // The registered control of the new delegate (nearest in the direction, or where a row or
    // grid inside it was left).
    return landWithin(target, src, d, window, 0);
}

QQuickItem *FocusNavigator::next(QQuickItem *from, Direction d, QQuickWindow *window) {
    if (!window && from) window = from->window();
    if (!window) return nullptr;
    QQuickItem *owner = ownerOf(from);
    // The trap is looked up from the owner only: focus outside every control falls to the newest
    // visible trap of the window.
    QQuickItem *trap = activeTrap(owner ? owner : nullptr, window);

    if (owner) {
        const QRectF src = sceneRect(owner);
        NavAttached *a = Nav::of(owner);
        // Views are tried innermost first; a view outside the open trap, and every view above it,
        // is skipped.
        for (const auto &view : a->views()) {
            if (!view) continue;
            if (trap && !trap->isAncestorOf(view)) break;
            if (QQuickItem *inView = nextInView(owner, src, view, d, window)) return inView;
        }
    }

    // Anywhere on the screen (inside the open sheet, if any).
    m_rects.clear();
    m_candidates.clear();
    std::vector<QQuickItem *> visibleTraps;
    // With no trap holding the focus, controls inside any visible trap are left out, so arrows do
    // not reach into a sheet from outside.
    if (!trap)
        for (NavAttached *t : m_traps)
            if (t->item()->isVisible() && t->item()->window() == window) visibleTraps.push_back(t->item());
    for (NavAttached *a : m_items) {
        QQuickItem *item = a->item();
        if (item == owner || !usable(a, window)) continue;
        if (trap && !trap->isAncestorOf(item)) continue;
        // Region rules apply only to a move from a focused control; the first focus can land
        // anywhere.
        if (owner && !m_regions.empty() && !enterable(item, owner, d)) continue;
        if (!visibleTraps.empty() && std::any_of(visibleTraps.begin(), visibleTraps.end(),
                                                 [item](QQuickItem *t) { return t->isAncestorOf(item); }))
            continue;
        if (!onScreenInViews(a)) continue;
        m_candidates.push_back(a);
        m_rects.push_back(sceneRect(item));
    }
    if (m_candidates.empty()) return nullptr;
    if (!owner) {
        // Nothing focused yet: the first control in reading order, inside the item that holds the
        // focus (the screen shown) when it has one.
        QQuickItem *scope = from && from != window->contentItem() ? from : nullptr;
        QQuickItem *first = scope ? firstWithin(scope, window) : nullptr;
        if (!first) {
            scope = trap ? trap : window->contentItem();
            first = firstWithin(scope, window);
        }
        if (!first) return nullptr;
        // The first control's own rectangle serves as the source for landing in its container.
        return landing(nullptr, first, scope, sceneRect(first), d, window);
    }
    const QRectF src = sceneRect(owner);
    const int best = nav::pickNext(src, d, m_rects.data(), int(m_rects.size()));
    if (best < 0) return nullptr;
    // The trap bounds the climb in landing, so a view or group enclosing the trap is never counted
    // as entered.
    return landing(owner, m_candidates[size_t(best)]->item(), trap, src, d, window);
}

bool FocusNavigator::move(QQuickWindow *window, Direction d) {
    if (!window) return false;
    QQuickItem *focus = window->activeFocusItem();
    QQuickItem *target = next(focus, d, window);
    if (!target) return false;
    // TabFocusReason marks the move as keyboard navigation to the item receiving the focus.
    target->forceActiveFocus(Qt::TabFocusReason);
    ensureVisible(target);
    return true;
}

bool FocusNavigator::move(QQuickItem *from, int direction) {
    // The int is turned into a Direction by its value after the range check against Left and Down.
    if (!from || direction < Left || direction > Down) return false;
    QQuickItem *target = next(from, Direction(direction), from->window());
    if (!target) return false;
    target->forceActiveFocus(Qt::TabFocusReason);
    ensureVisible(target);
    return true;
}

bool FocusNavigator::focusFirst(QQuickItem *scope) {
    QQuickWindow *window = scope ? scope->window() : nullptr;
    QQuickItem *first = window ? firstWithin(scope, window) : nullptr;
    if (!first) return false;
    // Down stands in for the arrow when the first control's container is entered.
    QQuickItem *target = landing(nullptr, first, scope, sceneRect(first), Direction::down, window);
    target->forceActiveFocus(Qt::OtherFocusReason);
    ensureVisible(target);
    return true;
}

void FocusNavigator::ensureVisible(QQuickItem *item) const {
    if (!item) return;
    // Each flickable ancestor is scrolled in turn, inner to outer, so nested scrolling areas all
    // bring the item into view.
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (!isFlickable(p)) continue;
        // A view first makes the delegate (and puts it on screen), then the margin is kept below.
        if (isItemView(p))
            if (QQuickItem *delegate = delegateOf(p, item)) {
                const int index = indexOfDelegate(p, delegate);
                if (index >= 0)
                    QMetaObject::invokeMethod(p, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 4));
            }
        QQuickItem *content = p->property("contentItem").value<QQuickItem *>();
        if (!content) continue;
        const QRectF r = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        // The reach of the scroll: from the top margin above the content's origin to the bottom
        // margin below its end.
        auto reveal = [&](const char *pos, const char *origin, const char *size, const char *before,
                          const char *after, qreal extent, qreal lo, qreal hi) {
            // Example: a view 400 tall at contentY 0 showing an item from 500 to 600: margin =
            // min((400 − 100) / 2, revealMargin); the item's bottom passes the view's end, so
            // contentY moves to 600 + margin − 400, then is clamped between the top and bottom
            // scroll limits.
            const qreal at = p->property(pos).toReal();
            const qreal min = p->property(origin).toReal() - p->property(before).toReal();
            const qreal max = std::max(min, p->property(origin).toReal() + p->property(size).toReal() +
                                                p->property(after).toReal() - extent);
            // The margin shrinks for an item that nearly fills the view.
            const qreal margin = std::clamp<qreal>((extent - (hi - lo)) / 2, 0, revealMargin);
            qreal to = at;
            if (lo - margin < at)
                to = lo - margin;
            else if (hi + margin > at + extent)
                to = hi + margin - extent;
            to = std::clamp(to, min, max);
            // Moves under half a pixel are not written, which avoids needless property changes.
            if (std::abs(to - at) > 0.5) p->setProperty(pos, to);
        };
        reveal("contentY", "originY", "contentHeight", "topMargin", "bottomMargin", p->height(), r.top(), r.bottom());
        reveal("contentX", "originX", "contentWidth", "leftMargin", "rightMargin", p->width(), r.left(), r.right());
    }
}

bool FocusNavigator::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto *window = qobject_cast<QQuickWindow *>(watched);
    if (!window) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::KeyRelease) {
        // Releasing the held key ends a stepOnce hold; auto-repeat releases do not.
        if (!key->isAutoRepeat() && key->key() == m_heldKey) m_heldKey = 0;
        return false;
    }
    Direction d;
    switch (RemoteKeys::action(key->key())) {
    case RemoteKeys::MoveLeft:
        d = Direction::left;
        break;
    case RemoteKeys::MoveRight:
        d = Direction::right;
        break;
    case RemoteKeys::MoveUp:
        d = Direction::up;
        break;
    case RemoteKeys::MoveDown:
        d = Direction::down;
        break;
    default:
        return false;
    }
    // Arrows with a modifier are left to the item.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier))
        return false;
    // While a stepOnce key is held, its auto-repeats are swallowed, so one press moves one step.
    if (key->isAutoRepeat() && key->key() == m_heldKey) return true;
    m_heldKey = 0;
    QQuickItem *focus = window->activeFocusItem();
    // Editable text and controls with ownKeys receive the arrow themselves.
    if (focus && ownsArrow(focus, d)) return false;
    QQuickItem *owner = ownerOf(focus);
    NavAttached *ownerNav = owner ? Nav::of(owner) : nullptr;
    const bool once = ownerNav && ownerNav->stepOnce();
    // A move that finds nothing lets the press through, so the item can handle an arrow at an
    // edge; only a stepOnce control's repeats are still swallowed.
    if (!move(window, d)) return once && key->isAutoRepeat();
    // Only a press that moved from a stepOnce control starts the hold.
    if (once) m_heldKey = key->key();
    return true;
}

} // namespace kv
