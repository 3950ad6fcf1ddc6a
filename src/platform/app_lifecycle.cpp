/*
 * Keeps a Lifecycle value that combines Qt's application state with the visibility of one watched
 * window. The application's state signal and the window's visibility signal both call update.
 * update recomputes the value and passes it to setState, which emits stateChanged only when the
 * value actually differs.
 */
#include "app_lifecycle.h"

#include <QGuiApplication>

namespace kv {

Lifecycle lifecycleFrom(Qt::ApplicationState app, QWindow::Visibility window) {
    // A hidden or minimised window takes precedence over any application state, so an active
    // application whose window is minimised still reads as hidden.
    if (window == QWindow::Hidden || window == QWindow::Minimized) return Lifecycle::hidden;
    switch (app) {
    case Qt::ApplicationActive:
        return Lifecycle::resumed;
    case Qt::ApplicationInactive:
        return Lifecycle::inactive;
    case Qt::ApplicationHidden:
        return Lifecycle::hidden;
    case Qt::ApplicationSuspended:
        return Lifecycle::paused;
    }
    return Lifecycle::resumed;
}

AppLifecycle::AppLifecycle(QObject *parent) : QObject(parent) {
    qRegisterMetaType<kv::Lifecycle>();
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &AppLifecycle::update);
}

void AppLifecycle::watch(QWindow *window) {
    // Cuts every connection from the previous window to this object, so that window no longer
    // triggers updates.
    if (m_window) disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (window) connect(window, &QWindow::visibilityChanged, this, &AppLifecycle::update);
    update();
}

void AppLifecycle::setState(Lifecycle state) {
    if (state == m_state) return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void AppLifecycle::update() {
    const Qt::ApplicationState app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                         ? QGuiApplication::applicationState()
                                         : Qt::ApplicationActive;
    // With no window, AutomaticVisibility is passed; lifecycleFrom does not treat it as hidden, so
    // the application state alone decides.
    const QWindow::Visibility visibility = m_window ? m_window->visibility() : QWindow::AutomaticVisibility;
    setState(lifecycleFrom(app, visibility));
}

} // namespace kv
