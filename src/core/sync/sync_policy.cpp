#include "sync/sync_policy.h"
#include "net/address_secrets.h"

namespace kv {

QString SyncPolicy::baseOf(const QString &key) {
    const qsizetype colon = key.indexOf(u':');
    return colon < 0 ? key : key.left(colon);
}

Json SyncPolicy::sanitizeSource(const Json &source) {
    if (!source.is_object()) return source;
    Json out = source;
    const auto url = source.find("url");
    const QString oldUrl =
        url != source.end() && url->is_string() ? fromStd(url->get<std::string>()) : QString();
    out["pass"] = "";
    out["url"] = toStd(stripUrlPassword(oldUrl));
    return out;
}

} // namespace kv
