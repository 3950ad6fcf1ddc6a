/*
 * Stores one profile's renames, hidden flags and pins for live channels as JSON, reads them back,
 * and applies them to a live channel list. ChannelEdit keeps one channel's edit under the short
 * keys "o", "n" and "h". ChannelEdits pairs a map from item key to edit with an ordered list of
 * pinned keys. Reading is forgiving: a damaged edit is logged and dropped, and a pin that is not
 * text is skipped. applyChannelEdits uses the edits to decide whether an item shows and under what
 * name, and the pins to decide where it goes.
 */
#include "sources/channel_edits.h"
#include "util/error.h"
#include "util/log.h"

#include <QHash>

namespace kv {

Json ChannelEdit::toJson() const {
    Json j = Json::object();
    j["o"] = toStd(providerName);
    // "n" is written only when there is a rename, and "h" only when the channel is hidden, so a
    // missing "h" reads back as not hidden.
    if (name) j["n"] = toStd(*name);
    if (hidden) j["h"] = 1;
    return j;
}

ChannelEdit ChannelEdit::fromJson(const Json &j) {
    if (!j.is_object()) throw FormatError(QStringLiteral("A channel edit must be an object"));
    ChannelEdit e;
    // A null "n" counts the same as an absent one, so the provider's name is kept.
    if (auto it = j.find("n"); it != j.end() && !it->is_null()) {
        if (!it->is_string()) throw FormatError(QStringLiteral("A channel's name must be text"));
        e.name = fromStd(it->get_ref<const std::string &>());
    }
    if (auto it = j.find("o"); it != j.end() && !it->is_null()) e.providerName = jsonText(*it);
    if (auto it = j.find("h"); it != j.end()) {
        // Only true, the integer 1 or the float 1.0 hide the channel. Any other value, such as 2
        // or "1", reads as not hidden and raises no error.
        e.hidden = (it->is_boolean() && it->get<bool>()) ||
                   (it->is_number_integer() && it->get<std::int64_t>() == 1) ||
                   (it->is_number_float() && it->get<double>() == 1.0);
    }
    return e;
}

// The outer optional says whether to change the name, the inner one gives the new name. For
// example, copyWith(std::optional<QString>{}) clears the rename, while copyWith() leaves it as it
// is.
ChannelEdit ChannelEdit::copyWith(std::optional<std::optional<QString>> newName, std::optional<bool> newHidden) const {
    ChannelEdit e = *this;
    if (newName) e.name = *newName;
    if (newHidden) e.hidden = *newHidden;
    return e;
}

Json ChannelEdits::toJson() const {
    Json e = Json::object();
    for (const auto &[key, edit] : edits) e[toStd(key)] = edit.toJson();
    Json p = Json::array();
    for (const QString &k : pins) p.push_back(toStd(k));
    Json j = Json::object();
    j["edits"] = std::move(e);
    j["pins"] = std::move(p);
    return j;
}

ChannelEdits ChannelEdits::fromJson(const Json &j) {
    ChannelEdits out;
    if (!j.is_object()) return out;
    if (auto it = j.find("edits"); it != j.end() && it->is_object()) {
        for (auto e = it->begin(); e != it->end(); ++e) {
            try {
                out.edits.insert(fromStd(e.key()), ChannelEdit::fromJson(e.value()));
            } catch (const FormatError &) {
                // A damaged entry is dropped; the others stay.
                logFailure(lcSources(), QStringLiteral("A damaged channel edit was dropped"));
            }
        }
    }
    if (auto it = j.find("pins"); it != j.end() && it->is_array()) {
        // A key pinned twice keeps its last place, as the slots of applyChannelEdits would give it.
        for (const Json &k : *it) {
            if (!k.is_string()) continue;
            const QString key = fromStd(k.get<std::string>());
            // Removing the key before appending moves it to the end, so pins ["a","b","a"] become
            // ["b","a"].
            out.pins.removeOne(key);
            out.pins << key;
        }
    }
    return out;
}

ItemList applyChannelEdits(const ItemList &live, const ChannelEdits &edits) {
    // With nothing to apply, the caller gets back the same list object, not a rebuilt one.
    if (edits.isEmpty()) return live;
    QHash<QString, qsizetype> slotOf;
    // If a key is pinned more than once, insert overwrites its earlier entry, so the last position
    // wins.
    for (qsizetype i = 0; i < edits.pins.size(); ++i) slotOf.insert(edits.pins[i], i);
    // There is one slot per pin. A pinned key with no live item leaves its slot null, and the
    // output loop skips it.
    std::vector<MediaItemPtr> slots(size_t(edits.pins.size()));
    ItemList::Vector rest;
    rest.reserve(size_t(live.size()));

    for (const MediaItemPtr &item : live) {
        const QString key = item->key();
        MediaItemPtr shown = item;
        if (const ChannelEdit *e = edits.edits.find(key)) {
            // A hidden channel is dropped even when it is pinned.
            if (e->hidden) continue;
            if (e->name) {
                // The rename goes on a copy, so the shared live item and other users of it keep
                // the provider's name.
                MediaItem copy = *item;
                copy.name = *e->name;
                shown = makeItem(std::move(copy));
            }
        }
        // With pins ["b","a"] and live items [a,b,c], the result is [b,a,c]. If two live items
        // share a pinned key, the later one takes the slot.
        if (auto s = slotOf.constFind(key); s != slotOf.constEnd()) slots[size_t(*s)] = shown;
        else rest.push_back(shown);
    }

    ItemList::Vector out;
    out.reserve(slots.size() + rest.size());
    for (auto &s : slots)
        if (s) out.push_back(std::move(s));
    out.insert(out.end(), rest.begin(), rest.end());
    return ItemList(std::move(out));
}

} // namespace kv
