#pragma once
// The objects the QML module Kestrovane.State hands out: the four state objects and the root view,
// owned by the application. Start-up sets them once before the first engine loads (tests set their
// own the same way); every engine then gets these very objects, and none of them takes ownership.
#include <QtGlobal>

namespace kv {

class AppState;
class ProfilesState;
class RootView;
class SettingsState;
class SyncState;
struct StartupStates;

struct QmlStateObjects {
    AppState *app = nullptr;
    SettingsState *settings = nullptr;
    ProfilesState *profiles = nullptr;
    SyncState *sync = nullptr;
    RootView *rootView = nullptr;
};

class QmlStates {
public:
    // The objects the singletons hand out from now on; they must outlive every engine that uses
    // them. The application state comes through its adapter (an adapter over anything but the
    // application's AppState gives no AppState singleton).
    static void set(const StartupStates &states, RootView *rootView);
    static void set(const QmlStateObjects &objects);
    // Forgets them (before the objects go away).
    static void clear() { set(QmlStateObjects{}); }
    static const QmlStateObjects &objects();
};

} // namespace kv
