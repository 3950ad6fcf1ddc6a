#pragma once
// OpenSubtitles search answers under hostile input: any bytes read as a list of hits or fail with
// FormatError (never another way); no hit comes from nothing, and the same bytes always read alike.
// Shared by the libFuzzer target and the smoke test.
#include "metadata/subtitle_client.h"
#include "util/error.h"

#include <cstddef>
#include <cstdint>

inline int kvFuzzSubtitles(const uint8_t *data, size_t size) {
    using namespace kv;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const QList<SubtitleHit> hits = SubtitleSearch::parseHits(bytes);
        if (hits.size() > qsizetype(size)) __builtin_trap();
        for (const SubtitleHit &h : hits)
            if (h.fileId.size() > qsizetype(size)) __builtin_trap();
        if (SubtitleSearch::parseHits(bytes) != hits) __builtin_trap();
    } catch (const FormatError &) {
    }
    return 0;
}
