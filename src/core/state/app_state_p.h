#pragma once
// Helpers shared by the parts of AppState: reading stored values of any shape without failing.
#include "net/address_secrets.h"
#include "util/json.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <optional>

namespace kv {

class PrefsStore;
struct Source;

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

// True when the password this device keeps for `mine` still belongs to `stored`, the same source as
// saved (by sync, say): same name, type, user, and host and user name of every address.
bool keepsPassword(const Source &stored, const Source &mine);

} // namespace appstate
} // namespace kv
