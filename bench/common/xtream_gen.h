#pragma once
// Synthetic Xtream Codes catalogue lists for the benchmarks, shaped like real player_api.php
// answers: every field a provider sends (most of them unused by the parser), escaped slashes,
// accented names, numbers sent as text or as numbers.
#include <QByteArray>
#include <QList>

namespace kv::bench {

// The six raw lists in the order of XtreamList. realistic: names in the script mix of name_mix.h
// sent as raw UTF-8 (a few providers escape them, most do not), emoji in a few category names, and
// long logo addresses; otherwise the plain shape (ASCII bytes, a few escaped accents).
QList<QByteArray> makeXtreamCatalog(int channels, int films, int series, bool realistic = false);

// An XMLTV guide for the first `channels` channels of that catalogue (those of them that name a
// guide id, about three in four, find their programmes): `programmes` half-hour programmes each,
// from two hours before nowMs; one programme in six is a match ("Football: … vs …", "Tennis: …")
// and every third channel's programmes have a description.
QByteArray makeXtreamGuide(int channels, int programmes, qint64 nowMs);

} // namespace kv::bench
