#pragma once
// TMDB answers under hostile input: any bytes read as details of a film and of a series and as a
// discovery list, or fail with FormatError (never another way); what reads keeps its limits (at most
// 8 cast names and 16 cast members, a year of 4 characters, titles never empty in a list, images
// only under the image address). Shared by the libFuzzer target and the smoke test.
#include "metadata/tmdb_client.h"
#include "util/error.h"

#include <cstddef>
#include <cstdint>

inline int kvFuzzTmdb(const uint8_t *data, size_t size) {
    using namespace kv;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::optional<Json> doc;
    try {
        doc = parseJson(bytes);
    } catch (const FormatError &) {
        return 0;
    }
    const QString images = TmdbService::imageBase + u'/';
    auto image = [&](const std::optional<QString> &url) {
        if (url && !url->startsWith(images)) __builtin_trap();
    };
    for (const bool series : {false, true}) {
        try {
            const TmdbInfo t = TmdbService::infoFromDetails(*doc, series);
            if (t.castNames.size() > 8 || t.cast.size() > 16 || (t.year && t.year->size() != 4)) __builtin_trap();
            if (series && t.runtime) __builtin_trap();
            image(t.poster);
            image(t.backdrop);
            for (const Person &p : t.cast) image(p.photo);
        } catch (const FormatError &) {
        }
        try {
            if (const auto list = TmdbService::parseDiscover(*doc, series)) {
                for (const DiscoverTitle &d : *list) {
                    if (d.title.isEmpty() || d.isSeries != series) __builtin_trap();
                    image(d.poster);
                }
            }
        } catch (const FormatError &) {
        }
    }
    return 0;
}
