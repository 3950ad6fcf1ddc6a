#pragma once
// Synthetic Xtream Codes catalogue lists for the benchmarks, shaped like real player_api.php
// answers: every field a provider sends (most of them unused by the parser), escaped slashes,
// accented names, numbers sent as text or as numbers.
#include <QByteArray>
#include <QList>

namespace kv::bench {

// The six raw lists in the order of XtreamList.
QList<QByteArray> makeXtreamCatalog(int channels, int films, int series);

} // namespace kv::bench
