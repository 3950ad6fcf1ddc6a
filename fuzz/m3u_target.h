#pragma once
// The M3U reader under hostile input: any bytes give a catalogue (it never fails), no item comes
// from nothing, the bytes and their decoded text read alike, the parse in pieces on several
// threads gives the same items, and merging never adds items. Shared by the
// libFuzzer target and the test that replays the corpus.
#include "sources/m3u_parser.h"

#include <cstddef>
#include <cstdint>

inline int kvFuzzM3u(const uint8_t *data, size_t size) {
    using namespace kv;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Catalog c = parseM3uUtf8(bytes);
    const qsizetype items = c.live.size() + c.movies.size() + c.series.size();
    if (items > qsizetype(size)) __builtin_trap();
    for (const ItemList *list : {&c.live, &c.movies, &c.series})
        for (const MediaItemPtr &item : *list)
            if (!item || item->key().isEmpty()) __builtin_trap();
    // The decoded text goes the same way; merging keeps every item.
    const Catalog again = parseM3u(QString::fromUtf8(bytes));
    if (again.live.size() != c.live.size() || again.movies.size() != c.movies.size()) __builtin_trap();
    const Catalog merged =
        mergeCatalogs({std::make_shared<const Catalog>(c), std::make_shared<const Catalog>(again)});
    if (merged.live.size() + merged.movies.size() + merged.series.size() > 2 * items) __builtin_trap();
    // Parsed in pieces on several threads, it gives the very same items.
    const qsizetype n = bytes.size();
    const Catalog pieces = parseM3uUtf8Parallel(bytes, {n / 4, n / 3, n / 2, n - n / 5});
    if (pieces.guideUrl != c.guideUrl || pieces.liveCategories != c.liveCategories ||
        pieces.movieCategories != c.movieCategories)
        __builtin_trap();
    for (auto list : {&Catalog::live, &Catalog::movies}) {
        const ItemList &a = c.*list, &b = pieces.*list;
        if (a.size() != b.size()) __builtin_trap();
        for (qsizetype i = 0; i < a.size(); ++i) {
            const MediaItem &x = *a[i], &y = *b[i];
            if (x.id != y.id || x.name != y.name || x.kind != y.kind || x.url.utf8() != y.url.utf8() ||
                x.poster.has_value() != y.poster.has_value() || x.poster.utf8() != y.poster.utf8() || x.cat != y.cat ||
                x.epg != y.epg || x.hdr.has_value() != y.hdr.has_value() || (x.hdr && !(*x.hdr == *y.hdr)))
                __builtin_trap();
        }
    }
    (void)titleComma(QString::fromUtf8(bytes.first(qMin<qsizetype>(bytes.size(), 4096))));
    return 0;
}
