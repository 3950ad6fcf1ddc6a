#pragma once
// A profile's own names for live channels, hidden channels, and channels pinned to the top of the
// live list in an order of its choosing.
#include "models/media.h"
#include "util/ordered_map.h"

#include <QStringList>
#include <optional>

namespace kv {

struct ChannelEdit {
    std::optional<QString> name; // none keeps the provider's name
    QString providerName;        // the provider's name when the edit was first made
    bool hidden = false;

    Json toJson() const;
    // Throws FormatError when "n" is neither text nor null.
    static ChannelEdit fromJson(const Json &j);

    // An omitted argument keeps the present value; a name given as an empty optional clears it.
    ChannelEdit copyWith(std::optional<std::optional<QString>> newName = std::nullopt,
                         std::optional<bool> newHidden = std::nullopt) const;
};

struct ChannelEdits {
    OrderedMap<QString, ChannelEdit> edits; // item key -> edit, in insertion order
    QStringList pins;                       // item keys in pinned order

    bool isEmpty() const { return edits.isEmpty() && pins.isEmpty(); }
    void clear() {
        edits.clear();
        pins.clear();
    }

    // {"edits": {key: edit}, "pins": [keys]}
    Json toJson() const;
    // Entries of the wrong shape are skipped one by one; a key pinned more than once keeps its
    // last place.
    static ChannelEdits fromJson(const Json &j);
};

// Applies edits and pins to a list of live channels: hidden ones are dropped, renamed ones carry
// their new name (and keep their key), pinned ones come first in pin order. With no edits and no
// pins the very same list comes back.
ItemList applyChannelEdits(const ItemList &live, const ChannelEdits &edits);

} // namespace kv
