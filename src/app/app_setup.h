#pragma once
#include <QString>

class QQmlApplicationEngine;
class QGuiApplication;

namespace kv {

// Settings that must be in place before the application object exists: OpenGL for the video
// item, the application's names.
void prepareApplication();

// Settings that need the application object: C number formatting for libmpv.
void afterApplicationCreated(QGuiApplication &app);

// Loads the root view into the engine; false when it failed to load.
bool loadRootView(QQmlApplicationEngine &engine);

} // namespace kv
