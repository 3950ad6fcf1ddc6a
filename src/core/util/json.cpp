/*
 * Parses and prints JSON through nlohmann's ordered type, refusing nesting deeper than
 * kMaxJsonDepth both ways: text is scanned before parsing and values are walked with an explicit
 * stack before printing, so neither check recurses. Broken or over-deep data surfaces as
 * FormatError.
 */
#include "util/json.h"
#include "util/error.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace kv {

namespace {

FormatError tooDeep() {
    return FormatError(QStringLiteral("The data is nested more than %1 levels deep.").arg(kMaxJsonDepth));
}

// Scalars skip the walk since they cannot nest; invalid UTF-8 in strings becomes U+FFFD instead of
// throwing.
std::string dumped(const Json &v) {
    if (v.is_structured() && jsonTooDeep(v)) throw tooDeep();
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The scan runs first so over-deep input never reaches the recursive parser; parse errors, empty
// input included, become FormatError.
Json parseChecked(const char *begin, const char *end) {
    if (jsonTooDeep(begin, end)) throw tooDeep();
    try {
        return Json::parse(begin, end);
    } catch (const Json::exception &e) {
        throw FormatError(QStringLiteral("Invalid JSON: %1").arg(QString::fromUtf8(e.what())));
    }
}

} // namespace

QString jsonText(const Json &v) {
    // Strings come back unquoted; anything else is dumped, with the depth check.
    if (v.is_string()) return fromStd(v.get_ref<const std::string &>());
    return fromStd(dumped(v));
}

std::optional<QString> jsonString(const Json &obj, const char *key) {
    if (!obj.is_object()) return std::nullopt;
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return std::nullopt;
    return fromStd(it->get_ref<const std::string &>());
}

// Counts brackets outside strings; e.g. [[1]] with maxDepth 1 returns true at the second '['.
// Closers never take the count below zero.
bool jsonTooDeep(const char *begin, const char *end, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (const char *p = begin; p < end; ++p) {
        const char c = *p;
        if (inString) {
            if (c == '\\')
                ++p; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return true;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        }
    }
    return false;
}

// A container at depth d counts d + 1 levels, matching the text scan: 201 nested arrays put the
// innermost at depth 200, and 201 > 200.
bool jsonTooDeep(const Json &v, int maxDepth) {
    // Depth-first with an explicit stack of (value, depth).
    std::vector<std::pair<const Json *, int>> stack;
    stack.emplace_back(&v, 0);
    while (!stack.empty()) {
        const auto [j, depth] = stack.back();
        stack.pop_back();
        if (!j->is_structured()) continue;
        if (depth + 1 > maxDepth) return true;
        if (j->is_array()) {
            for (const Json &e : j->get_ref<const Json::array_t &>())
                if (e.is_structured()) stack.emplace_back(&e, depth + 1);
        } else {
            for (const auto &[k, e] : j->get_ref<const Json::object_t &>())
                if (e.is_structured()) stack.emplace_back(&e, depth + 1);
        }
    }
    return false;
}

Json parseJson(const QByteArray &bytes) {
    return parseChecked(bytes.constBegin(), bytes.constEnd());
}

Json parseJson(const std::string &text) {
    return parseChecked(text.data(), text.data() + text.size());
}

std::optional<Json> tryParseJson(const QByteArray &bytes) {
    try {
        return parseJson(bytes);
    } catch (const FormatError &) {
        return std::nullopt;
    }
}

std::optional<Json> tryParseJson(const std::string &text) {
    try {
        return parseJson(text);
    } catch (const FormatError &) {
        return std::nullopt;
    }
}

std::optional<qint64> jsonWholeNumber(const Json &value) {
    if (value.is_number_integer()) {
        // Unsigned values above INT64_MAX would wrap when read as int64.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            return std::nullopt;
        return qint64(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        // The bound sits below INT64_MAX (about 9.223e18), so the cast cannot overflow; truncation
        // is toward zero, -3.9 giving -3.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return std::nullopt;
        return qint64(d);
    }
    return std::nullopt;
}

QByteArray dumpJson(const Json &v) {
    const std::string s = dumped(v);
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace kv
