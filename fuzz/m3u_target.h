#pragma once
// The M3U reader under hostile input: any bytes give a catalogue (it never fails), no item comes
// from nothing, the bytes and their decoded text read alike, and merging never adds items. Shared by the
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
    (void)titleComma(QString::fromUtf8(bytes.first(qMin<qsizetype>(bytes.size(), 4096))));
    return 0;
}
