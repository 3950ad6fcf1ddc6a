#pragma once
// The values of the sync: the text a preference value travels as ({"t": tag, "v": value}, compact,
// "t" first), equality for the purpose of sync, and the three-way merge of the value both sides
// last agreed on (the base), the value on this device and the value on the server.
//
// Who wins: on the first merge of a key (no base) the server's version wins for a scalar, for each
// member of a map and for each entry of a by-id list, and a set becomes the union. Afterwards a
// change made on this device since the base wins over a change made elsewhere, for the whole value
// (scalar), per member (map) or per entry (by id); for a set, additions from both sides survive and
// so does a removal on either side. Channel edits merge per channel: their "edits" member merges
// member by member and their "pins" as a set.
#include "sync/sync_policy.h"

#include <QString>
#include <optional>

namespace kv {

// The sync value text of a local value; nullopt for nullopt. Throws SyncItemError
// ("Cannot sync a <type>") for a value of another type.
std::optional<QString> encodeValue(const SyncValue &value);
// The local value of a sync value text; nullopt for nullopt. Throws SyncItemError for a text that
// is not a JSON object or whose "v" does not fit its "t".
SyncValue decodeValue(const std::optional<QString> &text);
// Whether two values of the key count as equal.
bool sameValue(SyncKind kind, const QString &key, const SyncValue &a, const SyncValue &b);
// The merge of base, local and remote by the key's kind. Throws SyncItemError when an entry of a
// by-id list has an identity of the wrong type.
SyncValue mergeValue(SyncKind kind, const QString &key, const SyncValue &base, bool hasBase, const SyncValue &local,
                     const SyncValue &remote);

} // namespace kv
