#pragma once
// What the sync keeps on this device: provider passwords never travel. These are the pure address
// helpers of the sync key policy that the application state also uses, to tell whether a saved
// source still waits for its password, to put a typed password in its place, and to take passwords
// out of addresses before a source list leaves the keychain's care.
#include "util/json.h"

#include <QList>
#include <QString>
#include <functional>

namespace kv {

class SyncPolicy {
public:
    // The key's base: the part before its first ":" (a per-profile key "favorites:kid" has the base
    // "favorites"); the whole key when it holds no ":".
    static QString baseOf(const QString &key);

    // True when the address has a place for a password that is empty: a password parameter
    // (password, passwd, pass, pwd; letter case ignored) whose "=" is followed by "&" or the end,
    // or a user name followed directly by "@" or by ":@". Any line of a field counts.
    static bool urlPasswordBlank(const QString &address);

    // Puts the password into the first empty password parameter (encoded as a query component, a
    // blank as "+"); when there is none, after the user name of an address whose user part has no
    // or an empty password (encoded as a URI component, a blank as "%20"). Otherwise the address
    // comes back unchanged.
    static QString fillUrlPassword(const QString &address, const QString &password);

    // The address without passwords: every password parameter keeps its name and "=" but loses
    // its value, and a password after the user name goes with its ":". A field of several lines
    // is taken line by line, as addressLines() splits it.
    static QString stripUrlPassword(const QString &address);

    // One line of an address field as loading reads it: the field is split at CR LF, CR or LF, and
    // the address is the line without the white space around it (kept apart, so that the field
    // can be put back together exactly).
    struct AddressLine {
        QString before;    // white space before the address
        QString address;   // trimmed; empty for a blank line
        QString after;     // white space after it
        QString lineBreak; // what ended the line ("" for the last)
    };
    static QList<AddressLine> addressLines(const QString &field);
    static QString joinAddressLines(const QList<AddressLine> &lines);
    // The field with each non-empty line's address replaced by f(address); white space and line
    // breaks stay as they were.
    static QString mapAddressLines(const QString &field, const std::function<QString(const QString &)> &f);

    // A copy of a decoded source object without its secrets: "pass" set to "" and "url" stripped of
    // passwords. Members keep their order; a missing "pass" or "url" is added at the end, "pass"
    // first. A value that is not an object comes back as it is.
    static Json sanitizeSource(const Json &source);

    // Encoders of the two password places (exposed for the callers that must undo them exactly).
    static QString encodeQueryComponent(const QString &text);
    static QString encodeUriComponent(const QString &text);
};

} // namespace kv
