#include "net_image_provider.h"

#include "image_decode.h"
#include "image_disk_store.h"
#include "image_memory_cache.h"
#include "net/http_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRecursiveMutex>
#include <QScopeGuard>
#include <QThread>

Q_LOGGING_CATEGORY(lcNetImage, "kestrovane.images")

namespace kv {

namespace {

// The largest body accepted; a larger download is aborted and ends with an error.
constexpr qint64 kMaxImageBytes = 16LL * 1024 * 1024;

// URL-safe base64 without padding keeps '/' out of each part, so an id splits on '/' into its
// address part and its headers part.
QString b64(const QByteArray &b) {
    return QString::fromLatin1(b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::optional<QByteArray> unb64(const QString &s) {
    // With AbortOnBase64DecodingErrors, bad input yields nothing rather than partly decoded bytes.
    auto r = QByteArray::fromBase64Encoding(s.toLatin1(), QByteArray::Base64UrlEncoding |
                                                              QByteArray::AbortOnBase64DecodingErrors);
    if (!r) return std::nullopt;
    return *r;
}

} // namespace

QUrl netImageSource(const QString &address, const Headers &headers) {
    if (address.trimmed().isEmpty()) return QUrl();
    QString id = b64(address.toUtf8());
    if (!headers.isEmpty()) {
        QByteArray lines;
        for (const auto &[name, value] : headers)
            lines += name.toUtf8() + '\n' + value.toUtf8() + '\n';
        id += u'/' + b64(lines);
    }
    return QUrl(QStringLiteral("image://net/") + id);
}

bool parseNetImageId(const QString &id, QString *address, Headers *headers) {
    const QStringList parts = id.split(u'/');
    // Only the forms 'address' and 'address/headers' are accepted.
    if (parts.isEmpty() || parts.size() > 2) return false;
    auto a = unb64(parts[0]);
    if (!a || a->isEmpty()) return false;
    *address = QString::fromUtf8(*a);
    *headers = Headers();
    if (parts.size() == 2) {
        auto h = unb64(parts[1]);
        if (!h) return false;
        const QList<QByteArray> lines = h->split('\n');
        // The trailing newline leaves an empty last element, so pairs are read only while a name
        // and its value both exist. For example "Accept\nimage/png\n" splits into three elements:
        // one pair is read, and i=2 stops the loop.
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
            headers->set(QString::fromUtf8(lines[i]), QString::fromUtf8(lines[i + 1]));
    }
    // Only http and https addresses pass, so the provider never fetches any other scheme.
    const QUrl url(*address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https");
}

struct NetImageLoader::Job {
    QString address;
    Headers headers;
    QSize requested;
    // Held while done runs and while a response clears done, so done is never cleared during a
    // call; being recursive, the same thread may lock it again from inside done.
    QRecursiveMutex doneMutex;
    std::function<void(QImage, QString)> done;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    HttpStream *stream = nullptr; // the running download; interface thread only
};

NetImageLoader::NetImageLoader(ImageMemoryCache &memory, ImageDiskStore &disk, QObject *parent)
    : QObject(parent), m_memory(memory), m_disk(disk) {
    // Half the ideal thread count, held between 2 and 4: 12 cores give 6, clamped to 4; 2 cores
    // give 1, raised to 2.
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 2, 4));
    m_pool.setExpiryTimeout(-1); // keep the threads: each holds an index connection
}

NetImageLoader::~NetImageLoader() {
    // Waits for queued and running disk and decode tasks, which use m_memory, m_disk and this
    // loader's counters.
    m_pool.waitForDone();
}

NetImageLoader &NetImageLoader::shared() {
    static ImageDiskStore *disk = [] {
        auto *store = new ImageDiskStore(ImageDiskStore::defaultFolder());
        // The store lives to the end; its sweep must not run on into the process's exit.
        if (auto *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [store] { store->stopSweep(); });
        return store;
    }();
    // The loader is never deleted either; as a QObject it belongs to the thread that first calls
    // shared(), and queued downloads run there.
    static NetImageLoader *loader = new NetImageLoader(ImageMemoryCache::shared(), *disk);
    return *loader;
}

QString NetImageLoader::memoryKey(const QString &address, QSize requested) {
    // The requested size leads the key, so one address drawn at two sizes gives two entries; for
    // example QSize(340, 200) gives "340x200 " followed by the address.
    return QString::number(requested.width()) + u'x' + QString::number(requested.height()) + u' ' + address;
}

std::shared_ptr<NetImageLoader::Job> NetImageLoader::load(QString address, Headers headers, QSize requested,
                                                          std::function<void(QImage, QString)> done) {
    auto job = std::make_shared<Job>();
    job->address = std::move(address);
    job->headers = std::move(headers);
    job->requested = requested;
    job->done = std::move(done);
    // Returns at once with the job as the caller's handle for cancel; the pool task keeps its own
    // copy of the job alive.
    m_pool.start([this, job] { fromDiskOrNetwork(job); });
    return job;
}

void NetImageLoader::cancel(const std::shared_ptr<Job> &job) {
    // exchange lets only the first cancel act; a null job, as kept by a response whose id did not
    // parse, does nothing.
    if (!job || job->cancelled.exchange(true)) return;
    // The abort and the finish run on the loader's thread, the one where download sets and clears
    // job->stream.
    QMetaObject::invokeMethod(
        this,
        [this, job] {
            if (job->stream) job->stream->abort();
            // Only a job not yet finished is counted; for a finished one, finish below returns at
            // once.
            if (!job->finished) ++m_counters.cancelled;
            finish(job, QImage(), QStringLiteral("cancelled"));
        },
        Qt::QueuedConnection);
}

void NetImageLoader::finish(const std::shared_ptr<Job> &job, QImage image, QString error) {
    // exchange lets only the first caller through, whether it brings a result, an error or a
    // cancel, so done runs at most once.
    if (job->finished.exchange(true)) return;
    if (!error.isEmpty() && error != u"cancelled") {
        ++m_counters.failures;
        qCDebug(lcNetImage) << "image failed:" << error;
    }
    QMutexLocker lock(&job->doneMutex);
    // done is taken out under the mutex: a response that cleared it first stops the call, and one
    // that clears it later waits until done returns.
    auto done = std::exchange(job->done, nullptr);
    if (done) done(std::move(image), std::move(error));
}

// On a worker thread.
void NetImageLoader::fromDiskOrNetwork(std::shared_ptr<Job> job) {
    // A job cancelled before the pool reached it does no work; the queued finish from cancel
    // reports it.
    if (job->cancelled) return;
    const QString key = memoryKey(job->address, job->requested);
    if (auto hit = m_memory.find(key)) {
        ++m_counters.memoryHits;
        finish(job, *hit, {});
        return;
    }
    // A disk hit is decoded at the requested size and then cached in memory under the size key.
    if (auto bytes = m_disk.read(job->address)) {
        QElapsedTimer t;
        t.start();
        DecodedImage d = decodeImage(*bytes, job->requested);
        m_counters.decodeNanos += t.nsecsElapsed();
        ++m_counters.decodes;
        if (!d.image.isNull()) {
            ++m_counters.diskHits;
            m_memory.insert(key, d.image);
            finish(job, d.image, {});
            return;
        }
        m_disk.remove(job->address); // stored bytes that no longer decode
    }
    if (job->cancelled) return;
    // The download starts on the loader's thread, which the web client needs, so it is queued
    // there instead of run on this worker.
    QMetaObject::invokeMethod(
        this, [this, job] { download(job); }, Qt::QueuedConnection);
}

// On the interface thread.
QCoro::Task<> NetImageLoader::download(std::shared_ptr<Job> job) {
    if (job->cancelled) co_return;
    ++m_counters.downloads;
    QElapsedTimer took;
    took.start();
    ++m_counters.downloading;
    // How long the download took, however it ended.
    auto timed = qScopeGuard([this, &took] {
        --m_counters.downloading;
        const qint64 ms = took.elapsed();
        if (ms >= 5000) ++m_counters.slowDownloads;
        // Compare-and-swap loop that raises the maximum only while this duration is longer,
        // retrying with the value another thread stored: 7000 over a stored 6000 sets 7000, and
        // 4000 leaves it.
        for (qint64 was = m_counters.slowestDownloadMs.loadRelaxed();
             ms > was && !m_counters.slowestDownloadMs.testAndSetRelaxed(was, ms, was);) {
        }
    });
    HttpRequest request;
    request.url = QUrl(job->address);
    request.headers = job->headers;
    request.connectTimeout = std::chrono::milliseconds(10000);
    request.headTimeout = std::chrono::milliseconds(20000);
    request.idleTimeout = std::chrono::milliseconds(20000);
    request.totalTimeout = std::chrono::milliseconds(60000);
    request.maxBodyBytes = kMaxImageBytes;
    try {
        auto opening = appHttp().open(request);
        std::unique_ptr<HttpStream> stream = co_await opening;
        // A cancel that arrived while the head was awaited found no stream to abort, so the stream
        // is aborted here.
        if (job->cancelled) {
            stream->abort();
            co_return;
        }
        if (stream->status() != 200) {
            finish(job, QImage(), QStringLiteral("HTTP status %1").arg(stream->status()));
            co_return;
        }
        // From here a queued cancel can abort the stream while the loop waits for a chunk.
        job->stream = stream.get();
        QByteArray body;
        for (;;) {
            auto next = stream->nextChunk();
            QByteArray chunk = co_await next;
            // An empty chunk is taken as the end of the body; a cancel also stops the loop.
            if (chunk.isEmpty() || job->cancelled) break;
            body += chunk;
            // Checked after each chunk, on top of the request's maxBodyBytes; the body can pass
            // the limit by up to one chunk before it is dropped.
            if (body.size() > kMaxImageBytes) {
                stream->abort();
                job->stream = nullptr;
                finish(job, QImage(),
                       QStringLiteral("the image is larger than %1 bytes").arg(kMaxImageBytes));
                co_return;
            }
        }
        // Cleared before the stream is destroyed at the end of the try block, so a later cancel
        // never reaches a freed stream.
        job->stream = nullptr;
        if (job->cancelled) co_return;
        m_pool.start([this, job, body = std::move(body)] { decodeDownloaded(job, body); });
    } catch (const std::exception &e) {
        // Errors thrown by open or nextChunk end the job as a failure; the pointer is cleared
        // because the stream went with the try block.
        job->stream = nullptr;
        finish(job, QImage(), QString::fromUtf8(e.what()));
    }
}

// On a worker thread.
void NetImageLoader::decodeDownloaded(std::shared_ptr<Job> job, QByteArray bytes) {
    // A cancel that arrived while this task waited in the pool skips both the decode and the
    // storing.
    if (job->cancelled) return;
    QElapsedTimer t;
    t.start();
    DecodedImage d = decodeImage(bytes, job->requested);
    m_counters.decodeNanos += t.nsecsElapsed();
    ++m_counters.decodes;
    if (d.image.isNull()) {
        finish(job, QImage(), d.error);
        return;
    }
    // Only bytes that decoded are written. The write's result is not checked, so the image is
    // returned whether or not it was stored.
    m_disk.write(job->address, bytes);
    m_memory.insert(memoryKey(job->address, job->requested), d.image);
    finish(job, d.image, {});
}

namespace {

// Links one Qt Quick request to one loader job, and holds the result under its own mutex because
// the done callback runs on whatever thread finishes the job.
class NetImageResponse final : public QQuickImageResponse {
public:
    explicit NetImageResponse(NetImageLoader *loader) : m_loader(loader) { ++m_loader->counters().responses; }
    ~NetImageResponse() override {
        --m_loader->counters().responses;
        // Clearing done under the job's mutex first means a callback running now completes before
        // this response is freed, and no later callback reaches it.
        if (m_job) {
            QMutexLocker lock(&m_job->doneMutex);
            m_job->done = nullptr;
        }
        // A job that has not finished is then cancelled, which aborts its download.
        if (m_job && !m_job->finished) m_loader->cancel(m_job);
    }

    void start(const QString &id, QSize requested) {
        QString address;
        Headers headers;
        // A bad id still reports finished, queued so the caller can connect first; errorString
        // then gives the reason.
        if (!parseNetImageId(id, &address, &headers)) {
            m_error = QStringLiteral("not an image address");
            QMetaObject::invokeMethod(this, &QQuickImageResponse::finished, Qt::QueuedConnection);
            return;
        }
        m_job = m_loader->load(address, headers, requested, [this](QImage image, QString error) {
            {
                QMutexLocker lock(&m_mutex);
                m_image = std::move(image);
                m_error = std::move(error);
            }
            // Told through this response's own event loop, never at once: a hit in memory finishes
            // on a worker before the caller has connected to the signal.
            QMetaObject::invokeMethod(this, &QQuickImageResponse::finished, Qt::QueuedConnection);
        });
    }

    QQuickTextureFactory *textureFactory() const override {
        QMutexLocker lock(&m_mutex);
        // A null image, which follows any error or a cancel, gives no texture.
        return m_image.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(m_image);
    }

    QString errorString() const override {
        QMutexLocker lock(&m_mutex);
        return m_error;
    }

    void cancel() override { m_loader->cancel(m_job); }

private:
    NetImageLoader *m_loader;
    std::shared_ptr<NetImageLoader::Job> m_job;
    mutable QMutex m_mutex;
    QImage m_image;
    QString m_error;
};

} // namespace

NetImageProvider::NetImageProvider(NetImageLoader *loader)
    : m_loader(loader ? loader : &NetImageLoader::shared()) {}

QQuickImageResponse *NetImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize) {
    // The returned response goes to Qt Quick, which deletes it when done and so triggers the
    // cancel in its destructor.
    auto *response = new NetImageResponse(m_loader);
    response->start(id, requestedSize);
    return response;
}

} // namespace kv
