#pragma once
// The free playlists' country directory under hostile input: any bytes read as a list of countries
// (empty when they are not a JSON list) or fail with FormatError; every country's playlist address
// stays in the site's countries folder, the list is sorted by name, and a selection of them always
// gets the same non-empty source name. Shared by the libFuzzer target and the smoke test.
#include "sources/free_playlists.h"
#include "util/error.h"

#include <cstddef>
#include <cstdint>

inline int kvFuzzFreeLists(const uint8_t *data, size_t size) {
    using namespace kv;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Json doc;
    try {
        doc = parseJson(bytes);
    } catch (const FormatError &) {
        return 0;
    }
    const QList<FreeList> lists = freeCountriesFrom(doc);
    const QString folder = FreeListSite::base + QStringLiteral("/countries/");
    for (qsizetype i = 0; i < lists.size(); ++i) {
        const FreeList &l = lists[i];
        if (!l.id.startsWith(u"country-") || !l.url.startsWith(folder) || !l.url.endsWith(u".m3u")) __builtin_trap();
        if (i > 0 && lists[i - 1].name > l.name) __builtin_trap();
    }
    for (qsizetype n : {qsizetype(1), qsizetype(3), qsizetype(4), lists.size()}) {
        const QList<FreeList> chosen = lists.first(std::min(n, lists.size()));
        const QString name = freeSourceName(chosen);
        if (name.isEmpty() || name != freeSourceName(chosen)) __builtin_trap();
    }
    return 0;
}
