/*
 * Reads the preferences document from raw bytes and takes typed values from that one JSON object.
 * readDocument gives the object, or nullopt when the bytes are not one; each getter then looks up
 * its key and checks the stored type before converting, so a value of another type reads as
 * absent. All getters share one helper that turns the QString key into a UTF-8 std::string for the
 * lookup.
 */
#include "store/prefs_file.h"
#include "util/error.h"

#include <limits>

namespace kv::prefsfile {

namespace {
std::string key8(const QString &k) {
    return k.toStdString();
}
} // namespace

std::optional<Json> readDocument(const QByteArray &bytes) {
    // Blank or whitespace-only bytes, such as a freshly created empty file, count as an empty
    // document rather than as damage.
    if (bytes.trimmed().isEmpty()) return Json::object();
    try {
        Json doc = parseJson(bytes);
        if (doc.is_object()) return doc;
    } catch (const FormatError &) {
    }
    // Reached both when parseJson throws a FormatError and when the top level parses as an array
    // or a scalar.
    return std::nullopt;
}

std::optional<QString> getString(const Json &data, const QString &key) {
    auto it = data.find(key8(key));
    if (it == data.end() || !it->is_string()) return std::nullopt;
    return fromStd(it->get_ref<const std::string &>());
}

std::optional<QStringList> getStringList(const Json &data, const QString &key) {
    auto it = data.find(key8(key));
    if (it == data.end() || !it->is_array()) return std::nullopt;
    QStringList out;
    out.reserve(qsizetype(it->size()));
    for (const auto &e : *it) {
        // One element that is not a string makes the whole list absent, rather than a shorter
        // list.
        if (!e.is_string()) return std::nullopt;
        out.append(fromStd(e.get_ref<const std::string &>()));
    }
    return out;
}

std::optional<qint64> getInt(const Json &data, const QString &key) {
    auto it = data.find(key8(key));
    if (it == data.end()) return std::nullopt;
    if (it->is_number_unsigned()) {
        const auto u = it->get<std::uint64_t>();
        // For example, 2^63 is above the qint64 maximum 9223372036854775807, so it reads as
        // absent.
        if (u > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(u);
    }
    if (it->is_number_integer()) return it->get<std::int64_t>();
    // A number with a fraction part, even 1.0, is not read as an integer.
    return std::nullopt;
}

std::optional<double> getDouble(const Json &data, const QString &key) {
    auto it = data.find(key8(key));
    if (it == data.end() || !it->is_number()) return std::nullopt;
    // An integer converts too; one beyond 2^53 may lose precision.
    return it->get<double>();
}

std::optional<bool> getBool(const Json &data, const QString &key) {
    auto it = data.find(key8(key));
    if (it == data.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

} // namespace kv::prefsfile
