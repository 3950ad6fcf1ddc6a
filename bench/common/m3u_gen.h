#pragma once
// A deterministic generator of large playlists: headers, groups, logos, guide ids, request-header
// options and films among the channels. The same arguments always give the same bytes.
//
// Two shapes: the plain one (ASCII names, short logo addresses, header options on 3 % of the
// entries) and the real-world one, shaped like the playlists users load: names in the script mix
// of name_mix.h (accents in one entry of ten, Cyrillic, Greek, Arabic, CJK), emoji in a few group
// names, long logo addresses, extra attributes, and #EXTVLCOPT lines on a fifth of the entries.
//
// A third shape is the playlist an Xtream Codes panel exports (get.php, m3u_plus): every address
// is /live/<user>/<pass>/<id>.ts on the provider's server, names and groups carry country prefixes
// ("FR: ", "UK | "), tvg-name repeats the name, logos sit on CDN addresses, some entries carry an
// #EXTVLCOPT user agent, and the header's url-tvg holds the account's credentials.
#include <QByteArray>

namespace kvbench {

struct M3uGenOptions {
    int entries = 100000;
    int groups = 400;
    int filmPercent = 35;   // share of entries whose address is a film address
    int headerPercent = 3;  // share of entries with #EXTVLCOPT lines (plain shape)
    bool realistic = false; // the real-world shape
    bool xtreamExport = false; // the Xtream panel export shape (wins over realistic)
    quint32 seed = 20261214;
};

QByteArray generateM3u(const M3uGenOptions &o);

// The share of the bytes that are not ASCII, in per cent.
double nonAsciiPercent(const QByteArray &bytes);

} // namespace kvbench
