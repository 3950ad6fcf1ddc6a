#pragma once
// The Xtream parsers under hostile input: every byte string either parses or fails with
// FormatError. Shared by the libFuzzer target and the test that replays the corpus.
#include "sources/xtream_parse.h"

#include <cstddef>
#include <cstdint>

inline int kvFuzzXtream(const uint8_t *data, size_t size) {
    using namespace kv;
    if (size == 0) return 0;
    // The first byte picks which of the six lists the rest of the input stands for.
    const int which = data[0] % kXtreamListCount;
    const QByteArray doc(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QList<QByteArray> raw(kXtreamListCount, QByteArray("[]"));
    raw[which] = doc;
    try {
        const Catalog c = parseXtreamCatalog(QStringLiteral("http://h"), QStringLiteral("u/"), QStringLiteral("p%"), raw);
        if (c.live.size() + c.movies.size() + c.series.size() > qsizetype(size)) __builtin_trap();
    } catch (const FormatError &) {
    }
    // The smaller answers: details, episodes, short guide, account and clock.
    try {
        const Json j = parseXtreamJson(doc);
        (void)parseXtreamInfo(j);
        (void)parseShortEpg(j);
        (void)serverClockOffset(j);
        (void)AccountInfo::fromUserInfo(j).describe(0);
        try {
            (void)parseXtreamEpisodes(QStringLiteral("http://h"), QStringLiteral("u"), QStringLiteral("p"), j);
        } catch (const FormatError &) {
        }
    } catch (const FormatError &) {
    }
    return 0;
}
