#pragma once
// Remote-style focus: Qt Quick has no directional focus traversal, so the navigator moves the
// focus among the registered focusable items of the window by geometry (focus_geometry.h).
//
// A control registers itself with the attached property `Nav.focusable: true`. Inside a ListView
// or GridView the arrows first move within the view (by index, so delegates that are not created
// yet are reached) and hand over to the nearest control outside at its edges; only the part of a
// view that is on screen is entered from outside. A sheet or dialog marks itself `Nav.trap: true`:
// while the focus is inside it, the arrows stay inside it. An item that reads some arrows itself
// (a slider: Left and Right) says so with `Nav.ownKeys`; an editable text owns Left and Right.
// `Nav.stepOnce` lets only the first key-down of a held arrow leave the item. A region that sits
// beside the content, such as the side rail, says with `Nav.enterBy: Nav.Horizontal` that only
// Left and Right enter it from outside: Down at the bottom of a page never jumps into it.
//
// Entering a view or a group from outside lands on the item it last had the focus on (a view's
// current item, which follows the focus; a group, `Nav.group: true`, such as a row of buttons,
// remembers its own), else on its first item, not on whichever of its items lies nearest.
// Revealing the focused item scrolls it into view with a margin around it.
#include "nav/focus_geometry.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace kv {

class FocusNavigator;

class NavAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool focusable READ focusable WRITE setFocusable NOTIFY changed)
    Q_PROPERTY(bool trap READ trap WRITE setTrap NOTIFY changed)
    Q_PROPERTY(int ownKeys READ ownKeys WRITE setOwnKeys NOTIFY changed)
    Q_PROPERTY(bool stepOnce READ stepOnce WRITE setStepOnce NOTIFY changed)
    Q_PROPERTY(bool group READ group WRITE setGroup NOTIFY changed)
    Q_PROPERTY(int enterBy READ enterBy WRITE setEnterBy NOTIFY changed)

public:
    explicit NavAttached(QObject *parent);
    ~NavAttached() override;

    QQuickItem *item() const { return m_item; }
    bool focusable() const { return m_focusable; }
    void setFocusable(bool on);
    bool trap() const { return m_trap; }
    void setTrap(bool on);
    int ownKeys() const { return m_ownKeys; }
    void setOwnKeys(int keys);
    bool stepOnce() const { return m_stepOnce; }
    void setStepOnce(bool on);
    bool group() const { return m_group; }
    void setGroup(bool on);
    // The arrows (Nav::Keys) that may enter the item's controls from outside; all by default.
    int enterBy() const { return m_enterBy; }
    void setEnterBy(int keys);
    // The control of the group that last had the focus.
    QQuickItem *lastFocused() const { return m_last; }
    void setLastFocused(QQuickItem *item) { m_last = item; }

    // The ListViews and GridViews that hold the item, innermost first (worked out on first need,
    // again after the item moves to another parent).
    const std::vector<QPointer<QQuickItem>> &views();

Q_SIGNALS:
    void changed();

private:
    QQuickItem *m_item = nullptr;
    bool m_focusable = false;
    bool m_trap = false;
    int m_ownKeys = 0;
    bool m_stepOnce = false;
    bool m_group = false;
    int m_enterBy = 3;
    QPointer<QQuickItem> m_last;
    bool m_viewsKnown = false;
    std::vector<QPointer<QQuickItem>> m_views;
};

class Nav : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Nav is an attached property")
    QML_ATTACHED(kv::NavAttached)

public:
    enum Keys { NoKeys = 0, Horizontal = 1, Vertical = 2, AllArrows = 3 };
    Q_ENUM(Keys)

    static NavAttached *qmlAttachedProperties(QObject *object);
    // The attached object of an item, if it has one.
    static NavAttached *of(const QQuickItem *item);
};

class FocusNavigator : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Navigator)
    QML_SINGLETON

public:
    enum Arrow { Left, Right, Up, Down };
    Q_ENUM(Arrow)

    static FocusNavigator &instance();
    static FocusNavigator *create(QQmlEngine *, QJSEngine *);

    // The item the focus goes to from `from` (an item with the focus or inside a registered
    // control; nullptr: nothing has the focus) in the direction; nullptr when there is none. May
    // scroll a list so that the item it returns exists.
    QQuickItem *next(QQuickItem *from, nav::Direction d, QQuickWindow *window = nullptr);
    // Moves the focus from the window's focused item; true when it moved.
    bool move(QQuickWindow *window, nav::Direction d);
    Q_INVOKABLE bool move(QQuickItem *from, int direction);

    // The registered control that is the item or holds it.
    Q_INVOKABLE QQuickItem *ownerOf(QQuickItem *item) const;
    // Scrolls the flickables and views around the item so that it is on screen, with a margin
    // around it where the content allows.
    Q_INVOKABLE void ensureVisible(QQuickItem *item) const;
    // The margin kept around a revealed item (logical pixels).
    static constexpr qreal revealMargin = 24;
    // Focuses the first control inside the item (reading order; a view or group inside it gives
    // its last focused item); false when it holds none.
    Q_INVOKABLE bool focusFirst(QQuickItem *scope);
    // Whether the focused item of the window is an editable text.
    Q_INVOKABLE bool typingIn(QQuickWindow *window) const;
    static bool isEditableText(const QQuickItem *item);
    Q_INVOKABLE bool editable(QQuickItem *item) const { return isEditableText(item); }

    // Registered controls (for the benchmark and tests).
    int count() const { return int(m_items.size()); }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class NavAttached;
    explicit FocusNavigator(QObject *parent = nullptr);

    void add(NavAttached *a);
    void remove(NavAttached *a);
    void addTrap(NavAttached *a);
    void removeTrap(NavAttached *a);
    void addRegion(NavAttached *a);
    void removeRegion(NavAttached *a);
    // Whether the arrow may reach the item from `owner` (regions closed to this arrow).
    bool enterable(QQuickItem *item, QQuickItem *owner, nav::Direction d) const;
    void watch(QQuickWindow *window);

    bool ownsArrow(QQuickItem *focus, nav::Direction d) const;
    QQuickItem *activeTrap(QQuickItem *from, QQuickWindow *window) const;
    bool usable(NavAttached *a, QQuickWindow *window) const;
    bool onScreenInViews(NavAttached *a) const;
    // Moving inside one view level: within the delegate, then by index.
    QQuickItem *nextInView(QQuickItem *owner, const QRectF &src, QQuickItem *view, nav::Direction d,
                           QQuickWindow *window);
    QQuickItem *bestWithin(QQuickItem *scope, QQuickItem *exclude, const QRectF &src, nav::Direction d,
                           QQuickWindow *window, bool anyWhenNone);
    // Where the focus lands on its way from `owner` (nullptr: from nowhere) to `target`: inside the
    // outermost view or group below `bound` that holds the target but not the owner, its last
    // focused item.
    QQuickItem *landing(QQuickItem *owner, QQuickItem *target, QQuickItem *bound, const QRectF &src,
                        nav::Direction d, QQuickWindow *window);
    // The item to land on in a view or group entered from outside; nullptr when it has none.
    QQuickItem *landIn(QQuickItem *container, const QRectF &src, nav::Direction d, QQuickWindow *window,
                       int depth);
    // The control to land on inside an item (a view's delegate): the item itself when it is a
    // control, else its nearest control in the direction, or that control's view or group.
    QQuickItem *landWithin(QQuickItem *scope, const QRectF &src, nav::Direction d, QQuickWindow *window,
                           int depth);
    // The first usable control inside the item in reading order (top to bottom, left to right).
    QQuickItem *firstWithin(QQuickItem *scope, QQuickWindow *window) const;
    // The focus moved to another item: the views and groups holding it remember it.
    void noteFocus(QQuickWindow *window);

    std::vector<NavAttached *> m_items;
    std::vector<NavAttached *> m_traps;
    std::vector<NavAttached *> m_regions;
    std::vector<QPointer<QQuickWindow>> m_windows;
    mutable std::vector<QRectF> m_rects;
    mutable std::vector<NavAttached *> m_candidates;
    int m_heldKey = 0; // a held arrow whose repeats are swallowed after a step-once move
};

} // namespace kv
