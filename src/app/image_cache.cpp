#include "image_cache.h"

#include <QPixmapCache>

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
    QPixmapCache::setCacheLimit(int(l.maxBytes / 1024));
}

} // namespace kv
