#pragma once
#include <QString>

class QQmlApplicationEngine;
class QGuiApplication;

namespace kv {

class RootView;
struct StartupStates;

// Settings that must be in place before the application object exists: OpenGL for the video
// item, the application's names.
void prepareApplication();

// Settings that need the application object: C number formatting for libmpv.
void afterApplicationCreated(QGuiApplication &app);

// Hands the four state objects and the root view to the singletons of the QML module
// "Kestrovane.State" (AppState, SettingsState, ProfilesState, SyncState, RootView; L10n is the
// process-wide one). The objects stay owned by C++ and must outlive every engine that uses them.
void setStateSingletons(const StartupStates &states, RootView *rootView);

// Links the static plugin of every QML module (Kestrovane, Kestrovane.State, ...) into the program;
// call it before an engine imports them (loadRootView does).
void linkQmlModules();

// Loads the root view into the engine; false when it failed to load.
bool loadRootView(QQmlApplicationEngine &engine);

} // namespace kv
