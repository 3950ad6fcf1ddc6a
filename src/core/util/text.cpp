/*
 * Trims white space from UTF-16 views and from raw UTF-8 bytes, and tests for control characters.
 * The byte trimmer matches spaces by their encoded bytes.
 */
#include "util/text.h"

namespace kv {

QStringView trimmedView(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isTrimSpace(s[b].unicode())) ++b;
    while (e > b && isTrimSpace(s[e - 1].unicode())) --e;
    return s.sliced(b, e - b);
}

QString trimmed(QStringView s) { return trimmedView(s).toString(); }

namespace {
// Length of a trim-space sequence starting at p (0 when none). Only the few multi-byte forms of
// white space are recognised; anything else is left alone.
inline int spaceAtFront(const unsigned char *p, qsizetype n) {
    const unsigned char c = p[0];
    // ASCII tab through carriage return and space; C2 85 and C2 A0 are U+0085 and U+00A0.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20) return 1;
    if (c == 0xC2 && n >= 2 && (p[1] == 0x85 || p[1] == 0xA0)) return 2;
    if (c == 0xE1 && n >= 3 && p[1] == 0x9A && p[2] == 0x80) return 3;                      // U+1680
    // E2 80 80..8A are U+2000..200A; bytes below 0x80 also pass the <= test but are not
    // continuation bytes, so they return 0.
    if (c == 0xE2 && n >= 3 && p[1] == 0x80 && (p[2] <= 0x8A || p[2] == 0xA8 || p[2] == 0xA9 || p[2] == 0xAF))
        return p[2] >= 0x80 ? 3 : 0;                                                         // U+2000..200A, 2028, 2029, 202F
    if (c == 0xE2 && n >= 3 && p[1] == 0x81 && p[2] == 0x9F) return 3;                      // U+205F
    if (c == 0xE3 && n >= 3 && p[1] == 0x80 && p[2] == 0x80) return 3;                      // U+3000
    if (c == 0xEF && n >= 3 && p[1] == 0xBB && p[2] == 0xBF) return 3;                      // U+FEFF
    return 0;
}
inline int spaceAtBack(const unsigned char *begin, qsizetype n) {
    const unsigned char *p = begin + n;
    const unsigned char c = p[-1];
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20) return 1;
    if (n >= 2 && p[-2] == 0xC2 && (c == 0x85 || c == 0xA0)) return 2;
    // Requiring a full three-byte match keeps a one-byte space at p - 3 from being taken for the
    // last three bytes.
    if (n >= 3 && spaceAtFront(p - 3, 3) == 3) return 3;
    return 0;
}
} // namespace

QByteArrayView trimmedUtf8(QByteArrayView s) {
    auto *p = reinterpret_cast<const unsigned char *>(s.data());
    qsizetype b = 0, e = s.size();
    // Both loops run only while b < e, so the helpers always see at least one byte.
    while (b < e) {
        int k = spaceAtFront(p + b, e - b);
        if (!k) break;
        b += k;
    }
    while (e > b) {
        int k = spaceAtBack(p + b, e - b);
        if (!k) break;
        e -= k;
    }
    return s.sliced(b, e - b);
}

bool hasControlChar(QStringView s) {
    for (QChar ch : s) {
        const char16_t c = ch.unicode();
        // Tab and newline count too, as do DEL and the C1 controls 0x80..0x9F.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return true;
    }
    return false;
}

} // namespace kv
