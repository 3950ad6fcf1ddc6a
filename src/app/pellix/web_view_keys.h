#pragma once
// The keys of an embedded web view. The view hands every key to the page; the ones the page leaves
// come back to the view's parent item only, and some never come back (the page's engine keeps
// Escape for itself). So:
//   - Escape and the Back key, while the focus is in the view, go first to the items around the
//     view, as the window would hand them on (the shell's Back rules see them); the page gets them
//     only when none of those items takes them;
//   - `passOn` hands a key that came back to the view's parent on up the item tree.
// Backspace stays with the page, where it edits text.
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace kv {

class WebViewKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged FINAL)

public:
    explicit WebViewKeys(QObject *parent = nullptr);
    ~WebViewKeys() override;

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);

    // Sends a key press to the ancestors of `from`, nearest first, until one takes it; true when
    // one did.
    Q_INVOKABLE static bool passOn(QQuickItem *from, int key, int modifiers, const QString &text);

    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void viewChanged();

private:
    void watch(QQuickWindow *window);

    QPointer<QQuickItem> m_view;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowWatch;
    int m_taken = 0; // the key whose press went to the items around the view (its release too)
};

} // namespace kv
