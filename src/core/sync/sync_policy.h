#pragma once
// Which preference keys sync and how their values merge, and what of a value stays on this device.
//
// Provider passwords never travel: sources go out without them, and a source that comes back
// unchanged keeps the password-bearing address of this device. The password places of addresses
// are handled by net/address_secrets.h, shared with the application state. Other things that stay
// on this device: the device-local settings (screen, decoder, layout, the film-data and
// subtitle-service credentials), the device-local members of a profile's own settings (both as the
// settings table, models/settings_table.h, marks them), and which custom shaders are enabled. Every
// other setting of the table syncs as a whole value of its own type.
//
// The family PIN's hash and salt are stored under two keys but travel as one synced key, `pin`,
// so that one never arrives without the other.
//
// Every operation is a pure function of its arguments.
#include "util/error.h"
#include "util/json.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

enum class SyncKind {
    scalar, // the whole value
    set,    // each member of a list of texts
    map,    // each member of a JSON object held in a text
    byId,   // each object of a list (or JSON array text), by its identity
};

// One synced item that cannot be used (a value of the wrong shape, an identity of the wrong type).
// It is skipped and reported; the run goes on with the other keys.
class SyncItemError : public FormatError {
public:
    using FormatError::FormatError;
};

// A value as the preferences store holds it: a text, flag, whole number, real number or list of
// texts; nullopt when the key is not set.
using SyncValue = std::optional<Json>;

class SyncPolicy {
public:
    // The synced key that carries the PIN's hash and salt as one list [hash, salt].
    static constexpr const char *pinKey = "pin";
    static constexpr const char *pinHashKey = "pinHash";
    static constexpr const char *pinSaltKey = "pinSalt";

    // The way the key merges, or nullopt when it never syncs.
    static std::optional<SyncKind> kindOf(const QString &key);
    // The part of the key before its first ":" (a per-profile key "favorites:kid" has the base
    // "favorites"); the whole key when it holds no ":".
    static QString baseOf(const QString &key);
    // The synced key under which a preference key travels ("pinHash" and "pinSalt" travel as
    // "pin"); the key itself otherwise.
    static QString syncKeyOf(const QString &storeKey);

    // The identity of one entry of a by-id list: "id" of a profile, "name" of a source, channel
    // key "|" start of a reminder. Nullopt when it has none; throws SyncItemError when "id" or
    // "name" is there but not a text.
    static std::optional<QString> idOf(const QString &key, const Json &entry);

    // The value to send for the key, as stored on this device (secrets and device-local parts
    // taken out). Throws SyncItemError for a source list entry that is not JSON.
    static SyncValue outgoing(const QString &key, const SyncValue &local);
    // The value to write on this device for the merged value (device-local parts and unchanged
    // sources' passwords kept from the local value).
    static SyncValue incoming(const QString &key, const SyncValue &merged, const SyncValue &local);

    // Whether a value may be written under the key: a setting of the key's type, a list of texts
    // for sets, a JSON object text for maps, by-id lists of JSON texts, the PIN as [hash, salt].
    static bool validValue(const QString &key, const Json &value);

    // A copy of a decoded source object without its secrets: "pass" set to "" and "url" stripped
    // of passwords. Members keep their order; a missing "pass" or "url" is added at the end, "pass"
    // first. A value that is not an object comes back as it is.
    static Json sanitizeSource(const Json &source);

    // What a provider password is bound to besides the source's name: its type, user and the host
    // and user name of every address line. A password kept on this device belongs to a source
    // only while this stays the same.
    static QString passwordBinding(const Json &source);
    // The names of sources in `before` (a stored source list) whose password must go when the
    // list becomes `after`: the sources that are gone, and those whose binding changed.
    static QStringList sourcesLosingPasswords(const SyncValue &before, const SyncValue &after);
    // The keychain entry of a source's password.
    static QString sourceSecretKey(const QString &name) { return QStringLiteral("pass:") + name; }
};

} // namespace kv
