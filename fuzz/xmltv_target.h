#pragma once
// The XMLTV reader under hostile input: every byte string either reads or fails with XmltvError.
// Shared by the libFuzzer target and the test that replays the corpus.
#include "guide/xmltv.h"

#include <cstddef>
#include <cstdint>
#include <limits>

inline int kvFuzzXmltv(const uint8_t *data, size_t size) {
    using namespace kv;
    // The first byte picks the chunk size, so that splits inside gzip headers, UTF-8 sequences
    // and markup are all tried.
    const size_t chunk = size > 0 ? size_t(data[0] % 97) + 1 : 1;
    try {
        XmltvStreamParser parser(0, std::numeric_limits<qint64>::max() / 2, qint64(64) << 20);
        for (size_t i = 0; i < size; i += chunk) {
            const size_t n = size - i < chunk ? size - i : chunk;
            parser.feed(QByteArrayView(reinterpret_cast<const char *>(data + i), qsizetype(n)));
        }
        const XmltvData guide = parser.finish();
        for (const auto &entry : guide.programmes) {
            for (const Programme &p : entry.second) {
                if (p.title.isEmpty() || (p.desc && p.desc->size() > 300)) __builtin_trap();
            }
        }
    } catch (const XmltvError &) {
    }
    (void)parseXmltvTime(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size < 64 ? size : 64)));
    return 0;
}
