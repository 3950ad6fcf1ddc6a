#pragma once
// The memory cache of decoded images: least recently used first out, held under two limits (a
// number of images and a number of bytes). Keyed by address and decoded size. Safe to use from
// any thread.
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>
#include <list>
#include <optional>

namespace kv {

class ImageMemoryCache {
public:
    ImageMemoryCache(int maxImages, qint64 maxBytes);

    // The app-wide cache; start-up sets its limits (setImageCacheLimits).
    static ImageMemoryCache &shared();

    void setLimits(int maxImages, qint64 maxBytes);
    int maxImages() const;
    qint64 maxBytes() const;

    // A hit counts as a use.
    std::optional<QImage> find(const QString &key);
    // Stores the image and drops the least recently used ones beyond the limits. An image larger
    // than the byte limit on its own is not kept.
    void insert(const QString &key, const QImage &image);
    void clear();

    int count() const;
    qint64 bytes() const;

private:
    struct Entry {
        QString key;
        QImage image;
        qint64 cost = 0;
    };
    void trimLocked();

    mutable QMutex m_mutex;
    int m_maxImages;
    qint64 m_maxBytes;
    qint64 m_bytes = 0;
    std::list<Entry> m_lru; // most recent at the front
    QHash<QString, std::list<Entry>::iterator> m_index;
};

} // namespace kv
