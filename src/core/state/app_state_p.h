#pragma once
// Helpers shared by the parts of AppState: reading stored values of any shape without failing.
#include "util/json.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <optional>

namespace kv {

class PrefsStore;

namespace appstate {

// The text entries of a stored list; entries of another type are skipped one by one, and a value
// that is not a list reads as empty.
QStringList textList(const PrefsStore &store, const QString &key);

// A stored JSON document: a text holding JSON, or a JSON object or array stored as it is. None when
// absent or not readable.
std::optional<Json> storedJson(const PrefsStore &store, const QString &key);

// Compact JSON text.
QString jsonTextOf(const Json &value);

// The viewer's sentence for a failure.
QString sentenceOf(const std::exception_ptr &error);

// A number cut to a whole number, or none for anything else (also for values beyond 64 bits).
std::optional<qint64> wholeNumber(const Json &value);

// The passwords an address field carries, line by line (the field holds one address a line): the
// values of its password parameters in order (empty ones too, so that places line up) and the
// password after its user name.
struct LineSecrets {
    QStringList params;
    std::optional<QString> user;
    bool any() const;
};
using AddressSecrets = QList<LineSecrets>;

AddressSecrets addressSecrets(const QString &field);
// The field with every password taken out, line by line, as the sync key policy takes them out.
QString blankAddress(const QString &field);
// Puts the secrets back into the empty places of a blanked field; places that already hold a
// value, and lines without secrets, stay as they are.
QString fillAddressSecrets(const QString &field, const AddressSecrets &secrets);
// True when any line has an empty place for a password.
bool addressNeedsPassword(const QString &field);

Json secretsToJson(const AddressSecrets &secrets);
// None when the value does not have the shape secretsToJson gives.
std::optional<AddressSecrets> secretsFromJson(const Json &value);

// True once the object a coroutine belongs to is gone.
inline bool gone(const std::weak_ptr<bool> &alive) {
    return alive.expired();
}

} // namespace appstate
} // namespace kv
