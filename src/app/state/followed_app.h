#pragma once
// The application state a view-model reads: the one it was given, else the application's own
// (QmlStates); the model follows that state's changes.
#include "qml_states.h"
#include "state/app_state.h"

#include <QPointer>
#include <functional>

namespace kv {

class FollowedApp {
public:
    AppState *get() const { return m_set ? m_app.data() : QmlStates::objects().app; }
    // Takes `app` (null: none) in place of the application's; false when it had that one already.
    bool set(AppState *app) {
        if (m_set && m_app == app) return false;
        m_app = app;
        m_set = true;
        return true;
    }
    // Calls `onChange` (in `context`) after each change of the state read now, and once at once.
    void follow(QObject *context, const std::function<void()> &onChange) {
        QObject::disconnect(m_connection);
        if (AppState *a = get()) m_connection = QObject::connect(a, &AppState::changed, context, onChange);
        onChange();
    }

private:
    QPointer<AppState> m_app;
    bool m_set = false;
    QMetaObject::Connection m_connection;
};

} // namespace kv
