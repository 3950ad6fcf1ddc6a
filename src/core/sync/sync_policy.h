#pragma once
// What the sync keeps on this device: provider passwords never travel. These are the pure address
// helpers of the sync key policy that the application state also uses, to tell whether a saved
// source still waits for its password, to put a typed password in its place, and to take passwords
// out of addresses before a source list leaves the keychain's care.
#include "util/json.h"

#include <QString>

namespace kv {

class SyncPolicy {
public:
    // The key's base: the part before its first ":" (a per-profile key "favorites:kid" has the base
    // "favorites"); the whole key when it holds no ":".
    static QString baseOf(const QString &key);

    // True when the address has a place for a password that is empty: a password parameter
    // (password, passwd, pass, pwd; letter case ignored) whose "=" is followed by "&" or the end,
    // or a user name followed directly by "@" or by ":@".
    static bool urlPasswordBlank(const QString &address);

    // Puts the password into the first empty password parameter (encoded as a query component, a
    // blank as "+"); when there is none, after the user name of an address whose user part has no
    // or an empty password (encoded as a URI component, a blank as "%20"). Otherwise the address
    // comes back unchanged.
    static QString fillUrlPassword(const QString &address, const QString &password);

    // The address without passwords: every password parameter keeps its name and "=" but loses
    // its value, and a password after the user name goes with its ":".
    static QString stripUrlPassword(const QString &address);

    // A copy of a decoded source object without its secrets: "pass" set to "" and "url" stripped of
    // passwords. Members keep their order; a missing "pass" or "url" is added at the end, "pass"
    // first. A value that is not an object comes back as it is.
    static Json sanitizeSource(const Json &source);

    // Encoders of the two password places (exposed for the callers that must undo them exactly).
    static QString encodeQueryComponent(const QString &text);
    static QString encodeUriComponent(const QString &text);
};

} // namespace kv
