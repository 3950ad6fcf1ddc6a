#include "util/json.h"
#include "util/error.h"

namespace kv {

QString jsonText(const Json &v) {
    if (v.is_string()) return fromStd(v.get_ref<const std::string &>());
    return fromStd(v.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<QString> jsonString(const Json &obj, const char *key) {
    if (!obj.is_object()) return std::nullopt;
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return std::nullopt;
    return fromStd(it->get_ref<const std::string &>());
}

Json parseJson(const QByteArray &bytes) {
    try {
        return Json::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const Json::exception &e) {
        throw FormatError(QStringLiteral("Invalid JSON: %1").arg(QString::fromUtf8(e.what())));
    }
}

QByteArray dumpJson(const Json &v) {
    const std::string s = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace kv
