#include "player_engine.h"

#include "player/player.h"

#include <atomic>

namespace kv {

namespace {
std::atomic<bool> g_livePreviewReady{false};
}

bool initPlayerEngine() {
    // A probe only: a player without audio device that is made, started and released again.
    PlayerOptions options;
    options.audioOutput = QStringLiteral("null");
    Player probe(options);
    return probe.isValid();
}

bool livePreviewReady() {
    return g_livePreviewReady.load();
}

void setLivePreviewReady(bool ready) {
    g_livePreviewReady.store(ready);
}

} // namespace kv
