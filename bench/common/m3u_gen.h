#pragma once
// A deterministic generator of large, realistic playlists: headers, groups, logos, guide ids,
// request-header options and films among the channels. The same arguments always give the same bytes.
#include <QByteArray>

namespace kvbench {

struct M3uGenOptions {
    int entries = 100000;
    int groups = 400;
    int filmPercent = 35;       // share of entries whose address is a film address
    int headerPercent = 3;      // share of entries with #EXTVLCOPT lines
    quint32 seed = 20261214;
};

QByteArray generateM3u(const M3uGenOptions &o);

} // namespace kvbench
