/*
 * Keeps decoded images in a std::list ordered by last use, with a hash from key to list iterator,
 * so a lookup, a move to the front and a removal each take constant time. Every public method
 * takes the one mutex. After an insert or a change of limits, trimLocked runs under that mutex and
 * drops entries from the back until both the image limit and the byte limit hold.
 */
#include "image_memory_cache.h"

#include "image_cache.h"

namespace kv {

ImageMemoryCache::ImageMemoryCache(int maxImages, qint64 maxBytes)
    : m_maxImages(maxImages), m_maxBytes(maxBytes) {}

ImageMemoryCache &ImageMemoryCache::shared() {
    // The limits are read once, when the first caller reaches shared(); later changes go through
    // setLimits.
    static ImageMemoryCache cache(imageCacheLimits().maxImages, imageCacheLimits().maxBytes);
    return cache;
}

void ImageMemoryCache::setLimits(int maxImages, qint64 maxBytes) {
    QMutexLocker lock(&m_mutex);
    m_maxImages = std::max(0, maxImages);
    m_maxBytes = std::max<qint64>(0, maxBytes);
    trimLocked();
}

int ImageMemoryCache::maxImages() const {
    QMutexLocker lock(&m_mutex);
    return m_maxImages;
}

qint64 ImageMemoryCache::maxBytes() const {
    QMutexLocker lock(&m_mutex);
    return m_maxBytes;
}

std::optional<QImage> ImageMemoryCache::find(const QString &key) {
    QMutexLocker lock(&m_mutex);
    auto it = m_index.constFind(key);
    if (it == m_index.cend()) return std::nullopt;
    // splice moves the node without copying it, so the iterator held in m_index stays valid.
    m_lru.splice(m_lru.begin(), m_lru, *it);
    return (*it)->image;
}

void ImageMemoryCache::insert(const QString &key, const QImage &image) {
    QMutexLocker lock(&m_mutex);
    if (auto it = m_index.find(key); it != m_index.end()) {
        m_bytes -= (*it)->cost;
        m_lru.erase(*it);
        m_index.erase(it);
    }
    const qint64 cost = image.sizeInBytes();
    // Any old entry under this key is already gone here, so a rejected image also leaves the key
    // uncached; an image limit of zero stores nothing.
    if (cost > m_maxBytes || m_maxImages == 0) return;
    m_lru.push_front(Entry{key, image, cost});
    m_index.insert(key, m_lru.begin());
    m_bytes += cost;
    trimLocked();
}

void ImageMemoryCache::clear() {
    QMutexLocker lock(&m_mutex);
    m_lru.clear();
    m_index.clear();
    m_bytes = 0;
}

int ImageMemoryCache::count() const {
    QMutexLocker lock(&m_mutex);
    return int(m_index.size());
}

qint64 ImageMemoryCache::bytes() const {
    QMutexLocker lock(&m_mutex);
    return m_bytes;
}

void ImageMemoryCache::trimLocked() {
    while (!m_lru.empty() && (int(m_index.size()) > m_maxImages || m_bytes > m_maxBytes)) {
        const Entry &last = m_lru.back();
        m_bytes -= last.cost;
        m_index.remove(last.key);
        m_lru.pop_back();
    }
}

} // namespace kv
