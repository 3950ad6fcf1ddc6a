#pragma once
// What the sync keeps on this device: provider passwords never travel. The password places of
// addresses are handled by net/address_secrets.h, shared with the application state.
#include "util/json.h"

#include <QString>

namespace kv {

class SyncPolicy {
public:
    // The key's base: the part before its first ":" (a per-profile key "favorites:kid" has the base
    // "favorites"); the whole key when it holds no ":".
    static QString baseOf(const QString &key);

    // A copy of a decoded source object without its secrets: "pass" set to "" and "url" stripped of
    // passwords. Members keep their order; a missing "pass" or "url" is added at the end, "pass"
    // first. A value that is not an object comes back as it is.
    static Json sanitizeSource(const Json &source);
};

} // namespace kv
