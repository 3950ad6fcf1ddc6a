#pragma once
// Reading TMDB answers: members that may be missing or null, and values that must have one type
// (anything else throws FormatError). Shared by the client and the readers of its answers.
#include "util/error.h"
#include "util/json.h"

#include <QString>
#include <QStringList>
#include <limits>
#include <optional>

namespace kv {

namespace tmdbjson {

// A member, or nullptr when it is missing or null.
inline const Json *member(const Json &obj, const char *key) {
    const Json *v = jsonMember(obj, key);
    return v && !v->is_null() ? v : nullptr;
}

[[noreturn]] inline void wrongType(const char *key) {
    throw FormatError(QStringLiteral("TMDB sent \"%1\" of an unexpected type").arg(QLatin1String(key)));
}

inline std::optional<QString> optString(const Json &obj, const char *key) {
    const Json *v = member(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) wrongType(key);
    return fromStd(v->get_ref<const std::string &>());
}

inline std::optional<int> optInt(const Json &obj, const char *key) {
    const Json *v = member(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_number()) wrongType(key);
    // A number beyond what a count or a year can be is taken as missing.
    const std::optional<qint64> n = jsonWholeNumber(*v);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
    return int(*n);
}

inline const Json &listOf(const Json &obj, const char *key) {
    static const Json empty = Json::array();
    const Json *v = member(obj, key);
    if (!v) return empty;
    if (!v->is_array()) wrongType(key);
    return *v;
}

// "name" in its text form.
inline QString nameText(const Json &entry) {
    const Json *n = member(entry, "name");
    return n ? jsonText(*n) : QString();
}

// "name" that must be text (cast entries).
inline QString strictName(const Json &entry) {
    const Json *n = member(entry, "name");
    if (!n) return QString();
    if (!n->is_string()) wrongType("name");
    return fromStd(n->get_ref<const std::string &>());
}

inline QStringList names(const Json &list) {
    QStringList out;
    for (const Json &e : list) out.append(nameText(e));
    return out;
}

// The year at the start of a date text of at least 4 characters.
inline std::optional<QString> yearOfDate(const std::optional<QString> &date) {
    if (!date || date->size() < 4) return std::nullopt;
    return date->left(4);
}

} // namespace tmdbjson

} // namespace kv
