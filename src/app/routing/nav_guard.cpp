/*
 * Debounces navigation: a call inside the window after the last allowed one is refused, unless the
 * clock went back.
 */
#include "nav_guard.h"

#include "util/clock.h"

#include <optional>

namespace kv {

namespace {
std::optional<qint64> g_last;
}

bool NavGuard::allow() {
    const qint64 now = clock().monotonicMs();
    if (g_last && now >= *g_last && now - *g_last < window.count()) return false;
    g_last = now;
    return true;
}

void NavGuard::reset() {
    g_last.reset();
}

} // namespace kv
