#pragma once
// JSON as stored and exchanged: member order is kept and integers stay apart from decimals
// (a decimal 7.0 prints as "7.0", an integer 17 as "17").
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

namespace kv {

using Json = nlohmann::ordered_json;

inline std::string toStd(const QString &s) { return s.toStdString(); }
inline QString fromStd(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Text form of any JSON scalar: strings as they are, numbers and booleans as JSON prints them
// (7.0 stays "7.0"), null as "null", containers as compact JSON.
QString jsonText(const Json &v);

// A JSON value that must be a string, or nullopt.
std::optional<QString> jsonString(const Json &obj, const char *key);

Json parseJson(const QByteArray &bytes);  // throws FormatError on broken JSON
QByteArray dumpJson(const Json &v);

} // namespace kv
