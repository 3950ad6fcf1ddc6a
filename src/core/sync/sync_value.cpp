/*
 * Turns preference values into tagged JSON texts for the server and back, compares values by merge
 * kind, and merges base, local and remote values three ways. mergeValue picks the strategy from
 * the SyncKind. Map and by-id values are first turned into JSON objects (objectOf, byIdIndex),
 * merged member by member in mergeObjects, and written back in the stored form. Sets go through
 * mergeSets, and channel edits get a nested merge. hasBase tells whether base holds a previously
 * agreed value; without one, remote wins.
 */
#include "sync/sync_value.h"

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace kv {

namespace {

using Texts = std::vector<std::string>;

// The object of a value: a non-empty text holding a JSON object; the empty object otherwise.
Json objectOf(const SyncValue &v) {
    // The empty text is tested first, so an unset or empty value gives {} without parsing.
    if (v && v->is_string() && !v->get_ref<const std::string &>().empty())
        if (auto parsed = tryParseJson(v->get_ref<const std::string &>()); parsed && parsed->is_object())
            return std::move(*parsed);
    return Json::object();
}

// The by-id index of a value: identity -> entry, in the order of first appearance, a later entry
// of the same identity replacing the earlier one in its place.
Json byIdIndex(const QString &key, const SyncValue &v) {
    Json elements = Json::array();
    // Two stored forms are read: one text holding a JSON array, or a list of texts each holding
    // one entry; items that are not texts, or do not parse, are skipped.
    if (v && v->is_string()) {
        if (auto parsed = tryParseJson(v->get_ref<const std::string &>()); parsed && parsed->is_array())
            elements = std::move(*parsed);
    } else if (v && v->is_array()) {
        for (const Json &item : *v) {
            if (!item.is_string()) continue;
            if (auto parsed = tryParseJson(item.get_ref<const std::string &>())) elements.push_back(std::move(*parsed));
        }
    }
    Json index = Json::object();
    for (Json &e : elements) {
        if (!e.is_object()) continue;
        // Entries without an identity are dropped; a SyncItemError from idOf for a non-text id
        // passes out of this function.
        if (const std::optional<QString> id = SyncPolicy::idOf(key, e)) index[toStd(*id)] = std::move(e);
    }
    return index;
}

// Object members are rebuilt recursively in sorted key order, so two maps with the same members in
// a different order dump identically; arrays keep their order.
Json canonical(const Json &v) {
    if (v.is_object()) {
        std::map<std::string, const Json *> sorted;
        for (auto it = v.begin(); it != v.end(); ++it) sorted.emplace(it.key(), &it.value());
        Json out = Json::object();
        for (const auto &[k, member] : sorted) out[k] = canonical(*member);
        return out;
    }
    if (v.is_array()) {
        Json out = Json::array();
        for (const Json &e : v) out.push_back(canonical(e));
        return out;
    }
    return v;
}

Texts textsOf(const SyncValue &v) {
    Texts out;
    if (!v) return out;
    if (v->is_array()) {
        for (const Json &item : *v)
            out.push_back(item.is_string() ? item.get<std::string>() : jsonText(item).toStdString());
    }
    return out;
}

Json listOf(const Texts &texts) {
    Json out = Json::array();
    for (const std::string &t : texts) out.push_back(t);
    return out;
}

// Without a base this is a union, remote order first: remote [a,b] with local [b,c] gives [a,b,c].
Texts mergeSets(const Texts &base, bool hasBase, const Texts &local, const Texts &remote) {
    const std::unordered_set<std::string> localSet(local.begin(), local.end());
    Texts out;
    std::unordered_set<std::string> taken;
    if (!hasBase) {
        for (const std::string &m : remote) {
            out.push_back(m);
            taken.insert(m);
        }
        for (const std::string &m : local)
            if (!taken.contains(m)) {
                out.push_back(m);
                taken.insert(m);
            }
        return out;
    }
    const std::unordered_set<std::string> baseSet(base.begin(), base.end());
    std::unordered_set<std::string> removed;
    // Members of base missing locally count as removed here. For example, base [a,b], local [b,c]
    // and remote [a,b,d] give [b,d,c]. Base [a,b], local [a,b] and remote [b] give [b], because a
    // remote removal also holds.
    for (const std::string &m : base)
        if (!localSet.contains(m)) removed.insert(m);
    for (const std::string &m : remote)
        if (!removed.contains(m)) {
            out.push_back(m);
            taken.insert(m);
        }
    for (const std::string &m : local)
        if (!baseSet.contains(m) && !taken.contains(m)) {
            out.push_back(m);
            taken.insert(m);
        }
    return out;
}

// Member by member: without a base the remote members win; with one, a local change since the
// base wins, and a member removed here stays removed.
Json mergeObjects(const Json &base, bool hasBase, const Json &local, const Json &remote) {
    if (!hasBase) {
        Json out = local;
        // Without a base, remote members overlay local ones.
        for (auto it = remote.begin(); it != remote.end(); ++it) out[it.key()] = it.value();
        return out;
    }
    Json out = remote;
    // Starting from remote, a local member wins only when it differs from base or is new. With
    // base {x:1} and remote {x:3}, local {x:2} gives 2, while local {x:1} gives 3.
    for (auto it = local.begin(); it != local.end(); ++it) {
        const auto b = base.find(it.key());
        if (b != base.end() && dumpJson(*b) == dumpJson(it.value())) continue;
        out[it.key()] = it.value();
    }
    // A member of base that is gone locally is removed even if remote changed it.
    for (auto it = base.begin(); it != base.end(); ++it)
        if (!local.contains(it.key())) out.erase(it.key());
    return out;
}

Json memberObject(const Json &obj, const char *name) {
    const auto it = obj.find(name);
    return it != obj.end() && it->is_object() ? *it : Json::object();
}

Texts memberTexts(const Json &obj, const char *name) {
    const auto it = obj.find(name);
    if (it == obj.end() || !it->is_array()) return {};
    return textsOf(SyncValue(*it));
}

// Channel edits, per channel: {"edits": {item key: edit}, "pins": [item keys]}.
Json mergeChannelEdits(const Json &base, bool hasBase, const Json &local, const Json &remote) {
    // After the whole-object merge, "edits" and "pins" are merged again member by member. This
    // way, edits to different items of one channel made on two devices both survive.
    Json out = mergeObjects(base, hasBase, local, remote);
    if (local.contains("edits") || remote.contains("edits"))
        out["edits"] = mergeObjects(memberObject(base, "edits"), hasBase, memberObject(local, "edits"),
                                    memberObject(remote, "edits"));
    if (local.contains("pins") || remote.contains("pins"))
        out["pins"] = listOf(mergeSets(memberTexts(base, "pins"), hasBase, memberTexts(local, "pins"),
                                       memberTexts(remote, "pins")));
    return out;
}

// The merged index is written in the form the value had: one JSON array text when the form is a
// text, otherwise a list with one JSON text per entry.
SyncValue inFormOf(const SyncValue &form, const Json &index) {
    if (form && form->is_string()) {
        Json arr = Json::array();
        for (const Json &e : index) arr.push_back(e);
        return Json(dumpJson(arr).toStdString());
    }
    Json list = Json::array();
    for (const Json &e : index) list.push_back(dumpJson(e).toStdString());
    return list;
}

} // namespace

// For example, the whole number 5 encodes as {"t":"i","v":5}; null or an object is refused with
// SyncItemError.
std::optional<QString> encodeValue(const SyncValue &value) {
    if (!value) return std::nullopt;
    const char *tag = nullptr;
    if (value->is_string())
        tag = "s";
    else if (value->is_boolean())
        tag = "b";
    else if (value->is_number_integer())
        tag = "i";
    else if (value->is_number_float())
        tag = "d";
    else if (value->is_array())
        tag = "l";
    if (!tag) throw SyncItemError(QStringLiteral("Cannot sync a ") + QString::fromLatin1(value->type_name()));
    Json o = Json::object();
    o["t"] = tag;
    o["v"] = *value;
    return QString::fromUtf8(dumpJson(o));
}

// An unset value stays unset; an unknown or missing tag returns "v" as it is, or null when "v" is
// missing.
SyncValue decodeValue(const std::optional<QString> &text) {
    if (!text) return std::nullopt;
    const std::optional<Json> parsed = tryParseJson(text->toUtf8());
    if (!parsed || !parsed->is_object()) throw SyncItemError(QStringLiteral("A synced value is not a JSON object."));
    const std::string tag = parsed->contains("t") && (*parsed)["t"].is_string() ? (*parsed)["t"].get<std::string>()
                                                                                : std::string();
    const Json v = parsed->contains("v") ? (*parsed)["v"] : Json();
    if (tag == "l") {
        if (!v.is_array()) throw SyncItemError(QStringLiteral("A synced list is not a list."));
        Json out = Json::array();
        // List items that are not texts come back as texts.
        for (const Json &item : v) out.push_back(item.is_string() ? item : Json(jsonText(item).toStdString()));
        return out;
    }
    if (tag == "d") {
        if (!v.is_number()) throw SyncItemError(QStringLiteral("A synced real number is not a number."));
        // A "d" value always comes back as a real number, so 2 becomes 2.0.
        return Json(v.get<double>());
    }
    if (tag == "i") {
        if (v.is_number_integer()) return Json(v.get<std::int64_t>());
        // A non-integer JSON value is accepted only when jsonWholeNumber yields a whole number for
        // it.
        const std::optional<qint64> whole = jsonWholeNumber(v);
        if (!whole) throw SyncItemError(QStringLiteral("A synced whole number is not a number."));
        return Json(std::int64_t(*whole));
    }
    return v;
}

bool sameValue(SyncKind kind, const QString &key, const SyncValue &a, const SyncValue &b) {
    // An unset value equals only another unset value.
    if (!a || !b) return !a && !b;
    switch (kind) {
    case SyncKind::byId:
        // By-id values are compared through their index, so a JSON array text and a list of texts
        // with the same entries count as equal.
        return dumpJson(byIdIndex(key, a)) == dumpJson(byIdIndex(key, b));
    case SyncKind::map:
        return dumpJson(canonical(objectOf(a))) == dumpJson(canonical(objectOf(b)));
    case SyncKind::scalar:
    case SyncKind::set:
        break;
    }
    // Scalars and sets compare by exact dump, so a set in a different order counts as changed.
    return dumpJson(*a) == dumpJson(*b);
}

SyncValue mergeValue(SyncKind kind, const QString &key, const SyncValue &base, bool hasBase, const SyncValue &local,
                     const SyncValue &remote) {
    switch (kind) {
    case SyncKind::scalar:
        // With a base, remote is taken only if local has not changed since it: base 1, local 1 and
        // remote 2 give 2, while base 1, local 3 and remote 2 give 3.
        if (!hasBase) return remote ? remote : local;
        return sameValue(kind, key, local, base) ? remote : local;
    case SyncKind::set:
        // Both sides unset stays unset; otherwise an unset side acts as an empty list.
        if (!local && !remote) return std::nullopt;
        return listOf(mergeSets(textsOf(base), hasBase, textsOf(local), textsOf(remote)));
    case SyncKind::map: {
        if (!local && !remote) return std::nullopt;
        const Json b = objectOf(base), l = objectOf(local), r = objectOf(remote);
        // Only channelEdits keys get the nested merge of edits and pins.
        const Json out = SyncPolicy::baseOf(key) == QLatin1String("channelEdits") ? mergeChannelEdits(b, hasBase, l, r)
                                                                                 : mergeObjects(b, hasBase, l, r);
        return Json(dumpJson(out).toStdString());
    }
    case SyncKind::byId: {
        if (!local && !remote) return std::nullopt;
        const Json b = byIdIndex(key, base), l = byIdIndex(key, local), r = byIdIndex(key, remote);
        Json out;
        if (hasBase) {
            out = mergeObjects(b, true, l, r); // entry by entry, like the members of a map
        } else {
            // The server's entries win and come first; the entries only here follow.
            out = r;
            for (auto it = l.begin(); it != l.end(); ++it)
                if (!out.contains(it.key())) out[it.key()] = it.value();
        }
        // The form is taken from remote when it is set, otherwise from local.
        return inFormOf(remote ? remote : local, out);
    }
    }
    return std::nullopt;
}

} // namespace kv
