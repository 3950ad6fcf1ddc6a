#pragma once
// The limits of the in-memory cache of decoded images, set once at start-up; the image provider
// reads them.
#include <QtGlobal>

namespace kv {

struct ImageCacheLimits {
    int maxImages = 300;
    qint64 maxBytes = 48LL * 1024 * 1024; // 50,331,648
};

// The limits in force (the defaults until start-up sets them).
ImageCacheLimits imageCacheLimits();
// Sets the limits; the image provider's memory cache (ImageMemoryCache::shared) enforces them.
void setImageCacheLimits(const ImageCacheLimits &limits);

} // namespace kv
