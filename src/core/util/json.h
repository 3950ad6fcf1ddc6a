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

// The deepest nesting of arrays and objects accepted from outside (answers, backups, stored
// files). Nothing we exchange comes near it; far deeper input would exhaust the stack of the
// recursive printing and copying of JSON values.
inline constexpr int kMaxJsonDepth = 200;

// Text form of any JSON scalar: strings as they are, numbers and booleans as JSON prints them
// (7.0 stays "7.0"), null as "null", containers as compact JSON. Throws FormatError on a container
// nested deeper than kMaxJsonDepth.
QString jsonText(const Json &v);

// A JSON value that must be a string, or nullopt.
std::optional<QString> jsonString(const Json &obj, const char *key);

// The member of an object (null included), or nullptr when the value is not an object or lacks it.
inline const Json *jsonMember(const Json &obj, const char *key) {
    if (!obj.is_object()) return nullptr;
    const auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// True when the text nests arrays and objects deeper than maxDepth (a linear scan that skips
// strings; it does not check anything else).
bool jsonTooDeep(const char *begin, const char *end, int maxDepth = kMaxJsonDepth);
// True when the value nests arrays and objects deeper than maxDepth (walked without recursion).
bool jsonTooDeep(const Json &v, int maxDepth = kMaxJsonDepth);

// Throws FormatError on broken JSON and on nesting deeper than kMaxJsonDepth.
Json parseJson(const QByteArray &bytes);
Json parseJson(const std::string &text);
// The same, nullopt in place of the error.
std::optional<Json> tryParseJson(const QByteArray &bytes);
std::optional<Json> tryParseJson(const std::string &text);
// A whole number: an integer within 64 bits, or a finite decimal truncated (within ±9.2e18);
// nullopt for anything else.
std::optional<qint64> jsonWholeNumber(const Json &value);

// Compact text; throws FormatError on a value nested deeper than kMaxJsonDepth.
QByteArray dumpJson(const Json &v);

} // namespace kv
