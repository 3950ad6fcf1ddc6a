#pragma once
// Starts a live channel straight into the mini player (the guide's "Mini player" button), with the
// settings of the host: a player made for the mini player, the engine settings written, the stream
// opened with the channel's headers. The live channels of `list` that have an address become the
// session's queue when there are at least two and the channel is one of them.
#include "mini_player.h"
#include "player_host.h"

namespace kv {

// False when the channel has no address or anything from making the player to opening the stream
// fails; the half-made player is then released and the mini player's present session stays.
bool playChannelInMini(PlayerHost &host, const MediaItem &channel, const ItemList &list);

} // namespace kv
