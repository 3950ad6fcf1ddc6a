#pragma once
// `make shots`: with KV_SHOTS=<folder> in the environment the application, once its root view
// shows, drives itself by keys through every screen and state it knows, saves one PNG per state in
// the folder with an index (index.txt: one "file  caption" line each) and quits.
#include <QString>

namespace kv {

class DesktopStartup;

// Starts the pictures when KV_SHOTS is set; does nothing otherwise.
void startShotsIfAsked(DesktopStartup &platform);

} // namespace kv
