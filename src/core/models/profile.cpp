/*
 * Converts a profile to and from its JSON object with the keys "id", "name", "kids", "locked" and
 * "own", and derives changed copies of it. fromJson accepts missing flags but rejects flags of the
 * wrong type.
 */
#include "models/profile.h"
#include "util/error.h"

namespace kv {

Json Profile::toJson() const {
    Json j = Json::object();
    j["id"] = toStd(id);
    j["name"] = toStd(name);
    j["kids"] = kids;
    j["locked"] = locked;
    j["own"] = ownSettings;
    return j;
}

namespace {
// A missing or null flag reads as false, so objects without the key still load. Any other
// non-boolean value throws, including the string "true".
bool readFlag(const Json &j, const char *key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return false;
    if (!it->is_boolean()) throw FormatError(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
    return it->get<bool>();
}
} // namespace

Profile Profile::fromJson(const Json &j) {
    if (!j.is_object()) throw FormatError(QStringLiteral("A profile must be an object"));
    auto id = jsonString(j, "id");
    auto name = jsonString(j, "name");
    if (!id || !name) throw FormatError(QStringLiteral("A profile needs an id and a name"));
    Profile p;
    p.id = *id;
    p.name = *name;
    p.kids = readFlag(j, "kids");
    p.locked = readFlag(j, "locked");
    p.ownSettings = readFlag(j, "own");
    return p;
}

Profile Profile::copyWith(const Changes &c) const {
    Profile p = *this;
    if (c.name) p.name = *c.name;
    if (c.kids) p.kids = *c.kids;
    if (c.locked) p.locked = *c.locked;
    if (c.ownSettings) p.ownSettings = *c.ownSettings;
    return p;
}

} // namespace kv
