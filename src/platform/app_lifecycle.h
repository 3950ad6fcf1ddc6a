#pragma once
// The application's lifecycle as the player views see it: resumed (in front and active),
// inactive (shown but not active), hidden (no window visible: minimised or hidden), paused and
// detached (never reported on the desktop). Derived from Qt's application state and the
// visibility of the watched window; tests inject states with `setState`.
#include <QObject>
#include <QPointer>
#include <QWindow>

namespace kv {

enum class Lifecycle { resumed, inactive, hidden, paused, detached };

// The lifecycle state for Qt's application state and a window's visibility.
Lifecycle lifecycleFrom(Qt::ApplicationState app, QWindow::Visibility window);

class AppLifecycle : public QObject {
    Q_OBJECT

public:
    explicit AppLifecycle(QObject *parent = nullptr);

    Lifecycle state() const { return m_state; }
    bool inForeground() const { return m_state == Lifecycle::resumed; }

    // Follows this window's visibility (and the application's state) from now on.
    void watch(QWindow *window);
    // Sets the state as if the platform reported it (tests); a change is signalled.
    void setState(Lifecycle state);

Q_SIGNALS:
    void stateChanged(kv::Lifecycle state);

private:
    void update();

    QPointer<QWindow> m_window;
    Lifecycle m_state = Lifecycle::resumed;
};

} // namespace kv

Q_DECLARE_METATYPE(kv::Lifecycle)
