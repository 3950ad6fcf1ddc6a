#pragma once
// The module Kestrovane.State: AppState, SettingsState, ProfilesState, SyncState, L10n and RootView
// as QML singletons. The classes live in the core (which knows nothing of QML) and in the app
// glue; these wrappers declare them to QML, and their create() hands out the objects the
// application owns (QmlStates), keeping C++ ownership.
#include "l10n/l10n.h"
#include "qml_states.h"
#include "root_view.h"
#include "state/app_state.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "state/sync_state.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace kv::qml {

// An object the application owns, handed to an engine that must never delete it.
template <typename T> T *handOut(T *object) {
    if (object) QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

struct AppStateSingleton {
    Q_GADGET
    QML_FOREIGN(kv::AppState)
    QML_NAMED_ELEMENT(AppState)
    QML_SINGLETON
public:
    static AppState *create(QQmlEngine *, QJSEngine *) { return handOut(QmlStates::objects().app); }
};

struct SettingsStateSingleton {
    Q_GADGET
    QML_FOREIGN(kv::SettingsState)
    QML_NAMED_ELEMENT(SettingsState)
    QML_SINGLETON
public:
    static SettingsState *create(QQmlEngine *, QJSEngine *) { return handOut(QmlStates::objects().settings); }
};

struct ProfilesStateSingleton {
    Q_GADGET
    QML_FOREIGN(kv::ProfilesState)
    QML_NAMED_ELEMENT(ProfilesState)
    QML_SINGLETON
public:
    static ProfilesState *create(QQmlEngine *, QJSEngine *) { return handOut(QmlStates::objects().profiles); }
};

struct SyncStateSingleton {
    Q_GADGET
    QML_FOREIGN(kv::SyncState)
    QML_NAMED_ELEMENT(SyncState)
    QML_SINGLETON
public:
    static SyncState *create(QQmlEngine *, QJSEngine *) { return handOut(QmlStates::objects().sync); }
};

struct RootViewSingleton {
    Q_GADGET
    QML_FOREIGN(kv::RootView)
    QML_NAMED_ELEMENT(RootView)
    QML_SINGLETON
public:
    static RootView *create(QQmlEngine *, QJSEngine *) { return handOut(QmlStates::objects().rootView); }
};

struct L10nSingleton {
    Q_GADGET
    QML_FOREIGN(kv::L10n)
    QML_NAMED_ELEMENT(L10n)
    QML_SINGLETON
public:
    static L10n *create(QQmlEngine *, QJSEngine *) { return handOut(&L10n::instance()); }
};

} // namespace kv::qml
