#pragma once
// The library cache's file format in memory (described in store/catalog_cache.h): the bytes of a
// file for a set of blobs, and the blobs that the bytes of a file hold.
#include "store/catalog_cache.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace kv {

// The bytes of a cache file for these blobs (gzip); none when the kind is longer than 255 bytes, a
// blob is 4 GiB or larger, or compressing fails.
std::optional<QByteArray> composeCachedLibrary(const QString &kind, const QList<QByteArray> &blobs);
// The library that the bytes of a cache file hold (savedAt left unset), or none when they are not
// one whole file of the format (damaged, truncated, another version, a kind that is not UTF-8, more
// than the decompressed cap). Never fails on any bytes.
std::optional<CachedLibrary> readCachedLibrary(const QByteArray &file);

} // namespace kv
