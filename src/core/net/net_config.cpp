/*
 * Builds a new Headers on each call from the static agent string.
 */
#include "net/net_config.h"

namespace kv {

Headers NetConfig::headers() {
    Headers h;
    if (!userAgent.isEmpty()) h.set(QStringLiteral("User-Agent"), userAgent);
    return h;
}

} // namespace kv
