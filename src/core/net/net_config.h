#pragma once
// The optional custom User-Agent of every request the application makes itself.
#include "models/media.h"

#include <QString>

namespace kv {

struct NetConfig {
    // Empty at start; the settings write the "userAgent" setting into it.
    static inline QString userAgent;

    // {"User-Agent": userAgent} when a custom agent is set, else no header.
    static Headers headers();
};

} // namespace kv
