/*
 * Catches Back-key presses at the window, before the web view gets them. setView follows the
 * view's window and moves the event filter along with it. eventFilter hands a Back press to the
 * view's ancestors through passOn when the focus is in the view, and when an ancestor takes it,
 * swallows both that press and its release. All other keys reach the view untouched.
 */
#include "web_view_keys.h"

#include "nav/remote_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace kv {

WebViewKeys::WebViewKeys(QObject *parent) : QObject(parent) {}

WebViewKeys::~WebViewKeys() {
    // Takes the filter off the window still being watched before this object goes.
    watch(nullptr);
}

void WebViewKeys::setView(QQuickItem *view) {
    if (m_view == view) return;
    // The old view's window watch is cut first, so a window change of a view no longer followed
    // cannot move the filter.
    disconnect(m_windowWatch);
    m_view = view;
    if (view) m_windowWatch = connect(view, &QQuickItem::windowChanged, this, &WebViewKeys::watch);
    watch(view ? view->window() : nullptr);
    Q_EMIT viewChanged();
}

void WebViewKeys::watch(QQuickWindow *window) {
    if (m_window == window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    if (window) window->installEventFilter(this);
}

bool WebViewKeys::passOn(QQuickItem *from, int key, int modifiers, const QString &text) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    for (QQuickItem *item = from ? from->parentItem() : nullptr; item; item = item->parentItem()) {
        // Each ancestor starts from accepted; an item that ignores the key clears the flag, and
        // the walk goes on to its parent.
        event.setAccepted(true);
        QCoreApplication::sendEvent(item, &event);
        if (event.isAccepted()) return true;
    }
    return false;
}

bool WebViewKeys::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    if (watched != m_window || !m_view) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::KeyRelease) {
        // Only the final release of the key taken here is swallowed and clears m_taken;
        // auto-repeat releases and releases of other keys go on to the view.
        if (key->key() != m_taken || key->isAutoRepeat()) return false;
        m_taken = 0;
        return true;
    }
    // Backspace counts as typed: it stays with the page.
    if (!RemoteKeys::isBack(key->key(), true)) return false;
    QQuickItem *focus = m_window->activeFocusItem();
    // The focus must be the view or an item inside it; Back anywhere else in the window follows
    // the window's own delivery.
    if (!focus || (focus != m_view && !m_view->isAncestorOf(focus))) return false;
    // No ancestor took the key, so it goes on to the page after all.
    if (!passOn(m_view, key->key(), int(key->modifiers()), key->text())) return false;
    m_taken = key->key();
    return true;
}

} // namespace kv
