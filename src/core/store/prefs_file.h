#pragma once
// What the preferences file holds, read without trusting it: the document must be one JSON object
// (nested no deeper than kMaxJsonDepth), and a value read as a type it does not have is absent.
// Used by PrefsStore; kept apart from its writing so that the reading can be tried on any bytes.
#include "util/json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv::prefsfile {

// The document of the file's bytes: an empty object for blank bytes, nullopt for damaged ones
// (not JSON, not an object, nested too deeply, not UTF-8).
std::optional<Json> readDocument(const QByteArray &bytes);

std::optional<QString> getString(const Json &data, const QString &key);
std::optional<QStringList> getStringList(const Json &data, const QString &key);
// Only a whole number within 64 bits reads as an integer.
std::optional<qint64> getInt(const Json &data, const QString &key);
// Any number reads as a real.
std::optional<double> getDouble(const Json &data, const QString &key);
std::optional<bool> getBool(const Json &data, const QString &key);

} // namespace kv::prefsfile
