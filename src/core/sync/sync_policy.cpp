/*
 * Decides, key by key, whether a preference syncs and how it merges, and reshapes values so that
 * device-only parts and provider passwords stay on this device. Values going out pass through
 * outgoing, which strips secrets, device-only profile members and custom shader ids. Merged values
 * coming back pass through incoming, which puts those parts back from the local value. validValue
 * checks a value's shape before it is written. sourcesLosingPasswords compares source bindings to
 * find which stored passwords to drop. The only state is two lookup tables, each built once on
 * first use, from the settings table and from the built-in shaders.
 */
#include "sync/sync_policy.h"
#include "net/address_secrets.h"
#include "playback/shaders.h"
#include "models/settings_table.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

namespace kv {

namespace {

// The members of a profile's own settings that stay on this device.
const QStringList &deviceProfileKeys() {
    // Built on the first call by scanning the settings table for members that are both per-profile
    // and device-only; every later call returns the same list.
    static const QStringList keys = [] {
        QStringList out;
        for (const SettingSpec &s : settingsTable())
            if (s.has(SettingSpec::perProfile) && s.has(SettingSpec::deviceOnly)) out.append(s.key);
        return out;
    }();
    return keys;
}

// Whether a synced setting may take the value: one of the type of its default (a real number
// setting takes any number).
bool fitsSetting(const SettingSpec &s, const Json &value) {
    // The default's JSON type picks the accepted type. A default of 1.5 accepts 2 or 2.5, a
    // default of 3 accepts 4 but not 4.5, and a flag default takes only flags. A text default
    // takes only text, and a default of any other JSON type accepts nothing.
    const Json &def = s.defaultValue;
    if (def.is_number_float()) return value.is_number();
    if (def.is_number_integer()) return value.is_number_integer();
    if (def.is_boolean()) return value.is_boolean();
    return def.is_string() && value.is_string();
}

// Exact, case-sensitive comparison with each name; an empty name list gives false.
bool isOneOf(const QString &key, std::initializer_list<const char *> names) {
    for (const char *n : names)
        if (key == QLatin1String(n)) return true;
    return false;
}

// An empty array counts as a list of texts.
bool isTextList(const Json &v) {
    if (!v.is_array()) return false;
    for (const Json &item : v)
        if (!item.is_string()) return false;
    return true;
}

// Gives the parsed object only when v is a text holding a JSON object; a text holding an array, or
// one that does not parse, gives nullopt.
std::optional<Json> objectOfText(const Json &v) {
    if (!v.is_string()) return std::nullopt;
    auto parsed = tryParseJson(v.get_ref<const std::string &>());
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

// Whether a shader id names one of the shaders that come with the application.
bool isBuiltInShader(const QString &id) {
    // As with deviceProfileKeys, the id set is filled once, on the first call.
    static const QSet<QString> ids = [] {
        QSet<QString> out;
        for (const ShaderDef &s : builtInShaders()) out.insert(s.id);
        return out;
    }();
    return ids.contains(id);
}

const QRegularExpression &hexDigest() {
    // Matches exactly 64 lowercase hexadecimal digits with nothing before or after; uppercase
    // digits fail.
    static const QRegularExpression re(QStringLiteral("^[0-9a-f]{64}$"));
    return re;
}

} // namespace

// The order of checks matters: any key starting with "sync" is excluded first, then a
// settings-table key is decided by its deviceOnly flag alone. Only after that are base names
// tested, so "favorites:kid" reaches the set case through baseOf.
std::optional<SyncKind> SyncPolicy::kindOf(const QString &key) {
    if (key.startsWith(QLatin1String("sync"))) return std::nullopt;
    if (const SettingSpec *s = settingSpec(key))
        return s->has(SettingSpec::deviceOnly) ? std::nullopt : std::optional(SyncKind::scalar);
    // Unlike reminders, these two are matched as whole keys, so a key such as "sources:x" falls
    // through to nullopt.
    if (key == QLatin1String("sources") || key == QLatin1String("profiles")) return SyncKind::byId;
    const QString base = baseOf(key);
    if (base == QLatin1String("reminders")) return SyncKind::byId;
    if (isOneOf(base, {"favorites", "watched", "searches", "extraSources", "shaderEnabled"})) return SyncKind::set;
    if (isOneOf(base, {"positions", "durations", "deckSkips", "collections", "introSkips", "channelEdits",
                       "profileSettings"}))
        return SyncKind::map;
    // Also whole-key matches, so a per-profile form such as "active:kid" never syncs.
    if (isOneOf(key, {"shaderOrder", "shaderCustom", "active", pinKey})) return SyncKind::scalar;
    return std::nullopt;
}

QString SyncPolicy::baseOf(const QString &key) {
    // Only the first colon counts: "positions:kid:x" gives "positions", and ":x" gives an empty
    // base.
    const qsizetype colon = key.indexOf(u':');
    return colon < 0 ? key : key.left(colon);
}

QString SyncPolicy::syncKeyOf(const QString &storeKey) {
    // Both PIN parts map to the same synced key, so the engine treats hash and salt as one value.
    if (storeKey == QLatin1String(pinHashKey) || storeKey == QLatin1String(pinSaltKey))
        return QString::fromLatin1(pinKey);
    return storeKey;
}

std::optional<QString> SyncPolicy::idOf(const QString &key, const Json &entry) {
    if (!entry.is_object()) return std::nullopt;
    // Profiles are identified by "id" and sources by "name"; any other key is read as a reminder
    // keyed by "ch" and "at".
    const char *member = key == QLatin1String("profiles") ? "id" : key == QLatin1String("sources") ? "name" : nullptr;
    if (member) {
        const auto it = entry.find(member);
        if (it == entry.end()) return std::nullopt;
        // An identity that is present but not a text is reported as an error instead of being
        // skipped silently.
        if (!it->is_string())
            throw SyncItemError(QStringLiteral("An entry of %1 has a \"%2\" that is not a text.")
                                    .arg(key, QLatin1String(member)));
        return fromStd(it->get_ref<const std::string &>());
    }
    const auto ch = entry.find("ch");
    const auto at = entry.find("at");
    // A reminder needs a text "ch" and a whole-number "at"; for example {"ch":"news","at":90}
    // gives "news|90".
    if (ch == entry.end() || !ch->is_string() || at == entry.end()) return std::nullopt;
    const std::optional<qint64> start = jsonWholeNumber(*at);
    if (!start) return std::nullopt;
    return fromStd(ch->get_ref<const std::string &>()) + u'|' + QString::number(*start);
}

Json SyncPolicy::sanitizeSource(const Json &source) {
    if (!source.is_object()) return source;
    Json out = source;
    const auto url = source.find("url");
    // A missing or non-text url is treated as an empty address before stripping.
    const QString oldUrl =
        url != source.end() && url->is_string() ? fromStd(url->get<std::string>()) : QString();
    // "pass" is set to an empty text rather than removed, so the sent object keeps the member.
    out["pass"] = "";
    out["url"] = toStd(stripUrlPassword(oldUrl));
    return out;
}

SyncValue SyncPolicy::outgoing(const QString &key, const SyncValue &local) {
    // An unset value stays unset; only sources, profileSettings keys and shaderEnabled are
    // reshaped, and every other key goes out unchanged.
    if (!local) return local;
    if (key == QLatin1String("sources") && local->is_array()) {
        Json out = Json::array();
        for (const Json &item : *local) {
            // Items that are not texts are passed on as they are; only JSON texts are decoded and
            // sanitized.
            if (!item.is_string()) {
                out.push_back(item);
                continue;
            }
            const auto parsed = tryParseJson(item.get_ref<const std::string &>());
            // An unreadable source stops the whole key with SyncItemError instead of going out
            // unsanitized.
            if (!parsed) throw SyncItemError(QStringLiteral("A saved source is not readable."));
            // Re-encoded as text, so the list keeps its stored form of one JSON text per source.
            out.push_back(dumpJson(sanitizeSource(*parsed)).toStdString());
        }
        return out;
    }
    if (baseOf(key) == QLatin1String("profileSettings")) {
        // A value that is not a JSON object text is sent as it is.
        std::optional<Json> obj = objectOfText(*local);
        if (!obj) return local;
        // For example, {"a":1,"scale":2} with "scale" marked device-only goes out as {"a":1}.
        for (const QString &k : deviceProfileKeys()) obj->erase(toStd(k));
        return Json(dumpJson(*obj).toStdString());
    }
    if (key == QLatin1String("shaderEnabled") && local->is_array()) {
        Json out = Json::array();
        for (const Json &item : *local)
            if (!item.is_string() || isBuiltInShader(fromStd(item.get_ref<const std::string &>()))) out.push_back(item);
        return out;
    }
    return local;
}

SyncValue SyncPolicy::incoming(const QString &key, const SyncValue &merged, const SyncValue &local) {
    if (key == QLatin1String("sources")) {
        // Without both lists there is nothing local to restore passwords from, so the merged value
        // is written unchanged.
        if (!merged || !local || !merged->is_array() || !local->is_array()) return merged;
        QHash<QString, Json> byName;
        for (const Json &item : *local) {
            if (!item.is_string()) continue;
            const auto parsed = tryParseJson(item.get_ref<const std::string &>());
            if (!parsed || !parsed->is_object()) continue;
            // Local sources are indexed by name while keeping their stored text, which carries the
            // password; a later entry with the same name replaces the earlier one.
            if (const auto name = jsonString(*parsed, "name")) byName.insert(*name, item);
        }
        Json out = Json::array();
        for (const Json &item : *merged) {
            std::optional<Json> parsed;
            if (item.is_string()) parsed = tryParseJson(item.get_ref<const std::string &>());
            const std::optional<QString> name = parsed && parsed->is_object() ? jsonString(*parsed, "name") : std::nullopt;
            if (name && byName.contains(*name)) {
                const Json &mine = byName[*name];
                // Only text items were put in byName, so reading mine as a string holds.
                const auto minePlain = tryParseJson(mine.get_ref<const std::string &>());
                // This device's text is kept only when sanitizing it gives exactly the merged
                // entry. Any other difference keeps the merged text, whose password is blank.
                if (minePlain && dumpJson(sanitizeSource(*minePlain)) == dumpJson(*parsed)) {
                    out.push_back(mine);
                    continue;
                }
            }
            out.push_back(item);
        }
        return out;
    }
    if (baseOf(key) == QLatin1String("profileSettings")) {
        // An unset merged value stays unset; local device-only members are not written on their
        // own.
        if (!merged) return merged;
        std::optional<Json> obj = objectOfText(*merged);
        if (!obj) return merged;
        // Device-only members that arrived from elsewhere are dropped, then this device's own are
        // copied back. For example, merged {"a":1,"scale":9} with local {"scale":2} gives
        // {"a":1,"scale":2}.
        for (const QString &k : deviceProfileKeys()) obj->erase(toStd(k));
        if (local)
            if (const std::optional<Json> mine = objectOfText(*local))
                for (auto it = mine->begin(); it != mine->end(); ++it)
                    if (deviceProfileKeys().contains(fromStd(it.key()))) (*obj)[it.key()] = it.value();
        return Json(dumpJson(*obj).toStdString());
    }
    if (key == QLatin1String("shaderEnabled")) {
        Json out = Json::array();
        QSet<QString> seen;
        // Merged items contribute only built-in ids and local items only custom ids; each id is
        // added once, with the merged ones first.
        auto add = [&](const Json &item, bool custom) {
            if (!item.is_string()) return;
            const QString id = fromStd(item.get_ref<const std::string &>());
            if (isBuiltInShader(id) == custom || seen.contains(id)) return;
            seen.insert(id);
            out.push_back(item);
        };
        if (merged && merged->is_array())
            for (const Json &item : *merged) add(item, false);
        if (local && local->is_array())
            for (const Json &item : *local) add(item, true);
        // With nothing merged and no local custom ids, the key stays unset instead of becoming an
        // empty list.
        if (!merged && out.empty()) return std::nullopt;
        return out;
    }
    return merged;
}

bool SyncPolicy::validValue(const QString &key, const Json &value) {
    // A device-only setting is refused even when its value has the right type.
    if (const SettingSpec *s = settingSpec(key)) return !s->has(SettingSpec::deviceOnly) && fitsSetting(*s, value);
    if (key == QLatin1String(pinKey)) {
        // Only the first member must be 64 lowercase hex digits; the second only has to be a text.
        return isTextList(value) && value.size() == 2 &&
               hexDigest().match(fromStd(value[0].get_ref<const std::string &>())).hasMatch();
    }
    if (key == QLatin1String("active")) return value.is_string();
    // Profiles must be a single text holding a JSON array, whereas sources fall through to the
    // list-of-texts check below.
    if (key == QLatin1String("profiles")) {
        if (!value.is_string()) return false;
        const auto parsed = tryParseJson(value.get_ref<const std::string &>());
        return parsed && parsed->is_array();
    }
    // Every other key is checked by its merge kind; a key that never syncs takes no value.
    const std::optional<SyncKind> kind = kindOf(key);
    if (!kind) return false;
    switch (*kind) {
    case SyncKind::scalar: // shaderOrder, shaderCustom
    case SyncKind::set:
    case SyncKind::byId:
        return isTextList(value);
    case SyncKind::map:
        return objectOfText(value).has_value();
    }
    return false;
}

QString SyncPolicy::passwordBinding(const Json &source) {
    if (!source.is_object()) return {};
    QStringList parts;
    parts.append(jsonString(source, "type").value_or(QString()));
    parts.append(jsonString(source, "user").value_or(QString()));
    for (const AddressLine &line : addressLines(jsonString(source, "url").value_or(QString()))) {
        // Blank address lines add nothing, so inserting one leaves the binding unchanged.
        if (line.address.isEmpty()) continue;
        // The password is stripped first, so changing only the password inside an address does not
        // change the binding.
        const QUrl url(stripUrlPassword(line.address));
        const QString userParam = QUrlQuery(url).queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded);
        parts.append(url.host().toLower() + u'@' + url.userName() + u'?' + userParam);
    }
    return parts.join(u'\n');
}

QStringList SyncPolicy::sourcesLosingPasswords(const SyncValue &before, const SyncValue &after) {
    // Maps each named source to its binding; a later entry with the same name overwrites the
    // earlier one.
    auto index = [](const SyncValue &v) {
        QHash<QString, QString> out; // name -> binding
        if (!v || !v->is_array()) return out;
        for (const Json &item : *v) {
            if (!item.is_string()) continue;
            const auto parsed = tryParseJson(item.get_ref<const std::string &>());
            if (!parsed || !parsed->is_object()) continue;
            if (const auto name = jsonString(*parsed, "name")) out.insert(*name, passwordBinding(*parsed));
        }
        return out;
    };
    const QHash<QString, QString> old = index(before);
    const QHash<QString, QString> now = index(after);
    QStringList out;
    // With no stored list before, no password can be lost.
    if (!before || !before->is_array()) return out;
    for (const Json &item : *before) {
        if (!item.is_string()) continue;
        const auto parsed = tryParseJson(item.get_ref<const std::string &>());
        if (!parsed || !parsed->is_object()) continue;
        const auto name = jsonString(*parsed, "name");
        // Each name is reported at most once, even if it appears several times in before.
        if (!name || out.contains(*name)) continue;
        const auto it = now.constFind(*name);
        // A source that is gone, renamed away, or whose type, user, host or user names changed is
        // reported.
        if (it == now.constEnd() || *it != old.value(*name)) out.append(*name);
    }
    return out;
}

} // namespace kv
