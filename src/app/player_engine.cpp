#include "player_engine.h"

#include <atomic>
#include <mpv/client.h>

namespace kv {

namespace {
std::atomic<bool> g_livePreviewReady{false};
}

bool initPlayerEngine() {
    mpv_handle *mpv = mpv_create();
    if (!mpv) return false;
    // A probe only: no window, no audio device, no configuration files of the user.
    mpv_set_option_string(mpv, "vo", "null");
    mpv_set_option_string(mpv, "ao", "null");
    mpv_set_option_string(mpv, "config", "no");
    mpv_set_option_string(mpv, "terminal", "no");
    const bool ok = mpv_initialize(mpv) >= 0;
    mpv_terminate_destroy(mpv);
    return ok;
}

bool livePreviewReady() {
    return g_livePreviewReady.load();
}

void setLivePreviewReady(bool ready) {
    g_livePreviewReady.store(ready);
}

} // namespace kv
