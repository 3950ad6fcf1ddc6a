#pragma once
// Whether a run of bytes is all ASCII, eight bytes at a time: the parsers' fast path for text that
// widens without the UTF-8 decoder.
#include <QtGlobal>
#include <cstring>

namespace kv {

inline bool asciiBytes(const char *p, size_t n) {
    quint64 acc = 0;
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        acc |= w;
    }
    for (; n > 0; ++p, --n) acc |= quint8(*p);
    return (acc & 0x8080808080808080ULL) == 0;
}

} // namespace kv
