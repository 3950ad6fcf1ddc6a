#pragma once
// The application's image provider ("image://net/..."): memory cache of decoded images, disk store
// of downloaded bytes, downloads over the shared web client with the item's own request headers,
// decoding at the drawn size on worker threads, and cancellation of requests no longer wanted.
//
//   Image { source: NetImages.source(url, headers); sourceSize.width: 340 }
//
// The provider is made on the interface thread (the web client's thread); Qt Quick asks it from
// its image reader thread.
#include "models/media.h"

#include <QAtomicInteger>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QThreadPool>
#include <QUrl>
#include <atomic>
#include <memory>
#include <qcorotask.h>

namespace kv {

class HttpStream;
class ImageDiskStore;
class ImageMemoryCache;

// The image address of the provider for a network address and its request headers.
QUrl netImageSource(const QString &address, const Headers &headers = {});
// The reverse: the network address and headers of an image id (the part after "image://net/");
// false when the id is not one of ours.
bool parseNetImageId(const QString &id, QString *address, Headers *headers);

// What the provider has done, for tests and the benchmark.
struct NetImageCounters {
    QAtomicInteger<int> memoryHits = 0;
    QAtomicInteger<int> diskHits = 0;
    QAtomicInteger<int> downloads = 0;
    QAtomicInteger<int> cancelled = 0;
    QAtomicInteger<int> failures = 0;
    QAtomicInteger<qint64> decodeNanos = 0; // summed decode time
    QAtomicInteger<int> decodes = 0;
    QAtomicInteger<qint64> slowestDownloadMs = 0; // the longest download that ended, from start to end
    QAtomicInteger<int> slowDownloads = 0;        // downloads that took 5 s or more
    QAtomicInteger<int> downloading = 0;          // downloads running now
    QAtomicInteger<int> responses = 0;            // image responses alive now
};

class NetImageLoader : public QObject {
    Q_OBJECT
public:
    // `memory` and `disk` outlive the loader.
    NetImageLoader(ImageMemoryCache &memory, ImageDiskStore &disk, QObject *parent = nullptr);
    ~NetImageLoader() override;

    // The application's loader over the shared caches; made on first use on the calling thread,
    // which must be the interface thread.
    static NetImageLoader &shared();

    struct Job;
    // Starts loading; `done` is called once, on any thread.
    std::shared_ptr<Job> load(QString address, Headers headers, QSize requested,
                              std::function<void(QImage, QString)> done);
    // Stops a job: a running download is aborted, and `done` gets an error.
    void cancel(const std::shared_ptr<Job> &job);

    ImageMemoryCache &memory() { return m_memory; }
    ImageDiskStore &disk() { return m_disk; }
    NetImageCounters &counters() { return m_counters; }
    // Waits for the decoding workers (tests).
    void waitForWorkers() { m_pool.waitForDone(); }

    static QString memoryKey(const QString &address, QSize requested);

private:
    void fromDiskOrNetwork(std::shared_ptr<Job> job);
    QCoro::Task<> download(std::shared_ptr<Job> job);
    void decodeDownloaded(std::shared_ptr<Job> job, QByteArray bytes);
    void finish(const std::shared_ptr<Job> &job, QImage image, QString error);

    ImageMemoryCache &m_memory;
    ImageDiskStore &m_disk;
    QThreadPool m_pool;
    NetImageCounters m_counters;
};

class NetImageProvider : public QQuickAsyncImageProvider {
public:
    // By default the shared loader.
    explicit NetImageProvider(NetImageLoader *loader = nullptr);
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

private:
    NetImageLoader *m_loader;
};

} // namespace kv
