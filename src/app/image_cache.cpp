/*
 * Keeps the image cache limits as one process-wide value and passes each new setting to the shared
 * memory cache.
 */
#include "image_cache.h"

#include "images/image_memory_cache.h"

namespace kv {

namespace {
ImageCacheLimits &limits() {
    static ImageCacheLimits l;
    return l;
}
} // namespace

ImageCacheLimits imageCacheLimits() {
    return limits();
}

void setImageCacheLimits(const ImageCacheLimits &l) {
    limits() = l;
    ImageMemoryCache::shared().setLimits(l.maxImages, l.maxBytes);
}

} // namespace kv
