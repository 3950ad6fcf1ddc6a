#pragma once
// What the embedded web view (Qt WebEngine, Chromium underneath) needs from the process before the
// application object exists: OpenGL contexts shared between threads, and, for a user running as
// root only, Chromium's sandbox switched off (Chromium refuses to start as root with it).
namespace kv {

// Call before the QGuiApplication is made; later it only logs that it came too late. An
// environment that already sets QTWEBENGINE_DISABLE_SANDBOX keeps its choice.
void prepareWebView();

} // namespace kv
