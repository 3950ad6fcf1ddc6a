#pragma once
// What a stream may ask of libmpv: which addresses and protocols it may use and which HTTP header
// fields it may carry. Playlists come from outside, so nothing in them may reach mpv's option
// parser or a local file.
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
// Throws PlayerError unless the address is absolute and its scheme is allowed for the origin.
void checkStreamAddress(const QString &url, StreamOrigin origin);
// The headers as "Name: value" fields. Throws PlayerError for an empty or malformed name, or a
// name or value holding a line break or any other control character.
QStringList headerFields(const Headers &headers);
// True when a header value holds no line break or other control character.
bool isHeaderValueSafe(const QString &value);

} // namespace kv
