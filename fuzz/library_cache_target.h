#pragma once
// The library cache reader under hostile input: the bytes are read as a cache file as they are, and
// once more gzip-compressed, so that the mutations reach the layout inside the stream (version, blob
// count, kind, lengths). A file either reads whole or not at all (never a crash); what reads is
// written again and reads back the same. Shared by the libFuzzer target and the smoke test.
#include "store/catalog_cache_file.h"

#include <cstddef>
#include <cstdint>
#include <zlib.h>

namespace kv::fuzz {

// The bytes as one gzip stream.
inline QByteArray gzip(const uint8_t *data, size_t size) {
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) __builtin_trap();
    QByteArray out(qsizetype(deflateBound(&z, uLong(size)) + 32), Qt::Uninitialized);
    z.next_in = const_cast<Bytef *>(reinterpret_cast<const Bytef *>(data));
    z.avail_in = uInt(size);
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) __builtin_trap();
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

inline void readCacheBytes(const QByteArray &file) {
    const std::optional<CachedLibrary> lib = readCachedLibrary(file);
    if (!lib) return;
    // A kind of up to 255 bytes of UTF-8 reads as text that gives the same bytes back.
    if (lib->kind.toUtf8().size() > 255) __builtin_trap();
    const std::optional<QByteArray> again = composeCachedLibrary(lib->kind, lib->blobs);
    if (!again) __builtin_trap();
    const std::optional<CachedLibrary> back = readCachedLibrary(*again);
    if (!back || back->kind != lib->kind || back->blobs != lib->blobs) __builtin_trap();
}

} // namespace kv::fuzz

inline int kvFuzzLibraryCache(const uint8_t *data, size_t size) {
    using namespace kv;
    fuzz::readCacheBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    fuzz::readCacheBytes(fuzz::gzip(data, size));
    return 0;
}
