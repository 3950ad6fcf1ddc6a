/*
 * Returns the installed clock, or else a lazily built system clock.
 */
#include "util/clock.h"

namespace kv {

namespace {
Clock *g_clock = nullptr;
}

Clock &clock() {
    static SystemClock system;
    return g_clock ? *g_clock : system;
}

void setClock(Clock *c) { g_clock = c; }

} // namespace kv
