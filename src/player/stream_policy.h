#pragma once
// What a stream may ask of libmpv: which addresses and protocols it may use and which HTTP header
// fields it may carry. Playlists come from outside, so nothing in them may reach mpv's option
// parser or a local file, nor make the player listen or bind on the network.
#include "models/media.h"
#include "player.h"

#include <QString>
#include <QStringList>

namespace kv {

// The address schemes a stream of this origin may be opened with: network ones for provider and
// playlist streams, "file" alone for a file the user picked.
QStringList allowedSchemes(StreamOrigin origin);
// FFmpeg's protocol list for the stream and everything it opens in turn (HLS playlists, segments,
// keys): network protocols only, plus "file" and "data" for files the user picked.
QString protocolWhitelist(StreamOrigin origin);
// The same, narrowed to what a stream at this (checked) address needs: an HTTP stream reaches
// HTTP, TLS, TCP and keys but no UDP or RTP socket; a multicast stream UDP (and RTP) alone.
QString protocolWhitelist(StreamOrigin origin, const QString &checkedUrl);
// Throws PlayerError unless the address is absolute, its scheme (in any case) is allowed for the
// origin and, for a network stream, it cannot make the player listen or bind: no listen, local
// address or local port option, no unspecified host ("0.0.0.0", "[::]", none), and UDP and RTP
// only from a multicast group (224.0.0.0/4, ff00::/8) named by its address. Gives the address to
// open: the same, with its scheme in lower case (FFmpeg knows its protocols by their lower-case
// names).
QString checkStreamAddress(const QString &url, StreamOrigin origin);
// The headers as "Name: value" fields. Throws PlayerError for an empty or malformed name, or a
// name or value holding a line break or any other control character.
QStringList headerFields(const Headers &headers);
// True when a header value holds no line break or other control character.
bool isHeaderValueSafe(const QString &value);

} // namespace kv
