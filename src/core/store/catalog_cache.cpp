#include "store/catalog_cache.h"

#include "net/http_client.h"
#include "system/perf_log.h"
#include "util/log.h"
#include "system/private_files.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QtConcurrent>
#include <coroutine>
#include <deque>
#include <zlib.h>

namespace kv {

namespace {

QString &baseOverride() {
    static QString path;
    return path;
}

constexpr QFileDevice::Permissions kUserOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void putU32(QByteArray &out, quint32 v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(b, 4);
}

quint32 getU32(const char *p) {
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | quint32(u[3]);
}

// Composes and compresses the file in memory, then writes it in one call to a temporary file of
// its own and renames that over the old copy.
bool writeCacheFile(const QString &path, const QString &kind, const QList<QByteArray> &blobs) {
    const QByteArray kindBytes = kind.toUtf8();
    if (kindBytes.size() > 255 || blobs.size() > qsizetype(UINT32_MAX)) return false;
    QByteArray head;
    putU32(head, 1);
    putU32(head, quint32(blobs.size()));
    head.append(char(kindBytes.size()));
    head.append(kindBytes);

    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    qint64 raw = head.size();
    for (const QByteArray &b : blobs) {
        if (quint64(b.size()) > UINT32_MAX) {
            deflateEnd(&z);
            return false;
        }
        raw += 4 + b.size();
    }
    QByteArray out;
    out.resize(qsizetype(raw / 2 + 1024)); // grown as needed
    qsizetype used = 0;
    bool ok = true;
    auto feed = [&](const char *data, qint64 size, bool last) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        qint64 left = size;
        do {
            const uInt in = uInt(std::min<qint64>(left, 1 << 30));
            z.avail_in = in;
            left -= in;
            const int flush = last && left == 0 ? Z_FINISH : Z_NO_FLUSH;
            int rc = Z_OK;
            do {
                if (out.size() - used < 256 * 1024) out.resize(out.size() + std::max<qsizetype>(out.size() / 2, 1 << 20));
                z.next_out = reinterpret_cast<Bytef *>(out.data() + used);
                z.avail_out = uInt(std::min<qsizetype>(out.size() - used, 1 << 30));
                const uInt room = z.avail_out;
                rc = deflate(&z, flush);
                used += room - z.avail_out;
                if (rc == Z_STREAM_ERROR) {
                    ok = false;
                    return;
                }
            } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
        } while (left > 0);
    };
    feed(head.constData(), head.size(), blobs.isEmpty());
    for (qsizetype i = 0; ok && i < blobs.size(); ++i) {
        QByteArray len;
        putU32(len, quint32(blobs[i].size()));
        feed(len.constData(), 4, false);
        if (ok) feed(blobs[i].constData(), blobs[i].size(), i + 1 == blobs.size());
    }
    deflateEnd(&z);
    if (!ok) return false;
    out.truncate(used);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.setPermissions(kUserOnlyFile);
    if (file.write(out) != out.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) return false;
    QFile::setPermissions(path, kUserOnlyFile);
    return true;
}

// Reads an exact number of decompressed bytes at a time from one gzip stream held in memory.
class Inflater {
public:
    explicit Inflater(const QByteArray &compressed) : m_input(compressed) {
        m_ok = inflateInit2(&m_z, 15 + 16) == Z_OK;
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_input.constData()));
        m_z.avail_in = 0;
        m_inLeft = m_input.size();
    }
    ~Inflater() {
        if (m_ok) inflateEnd(&m_z);
    }

    // Fills `size` bytes; false when the stream ends early, is damaged or passes the cap.
    bool read(char *dst, qint64 size) {
        if (!m_ok) return false;
        if (m_total + size > DownloadLimits::decompressed) return false;
        while (size > 0) {
            refill();
            m_z.next_out = reinterpret_cast<Bytef *>(dst);
            m_z.avail_out = uInt(std::min<qint64>(size, 1 << 30));
            const uInt before = m_z.avail_out;
            const int rc = inflate(&m_z, Z_NO_FLUSH);
            const qint64 produced = before - m_z.avail_out;
            dst += produced;
            size -= produced;
            m_total += produced;
            if (rc == Z_STREAM_END) {
                m_ended = true;
                return size == 0;
            }
            if (rc != Z_OK && !(rc == Z_BUF_ERROR && produced > 0)) return false;
        }
        return true;
    }

    // Reads on to the end of the stream, so that its checksum is checked; extra bytes are ignored.
    bool finish() {
        char scratch[16 * 1024];
        while (!m_ended) {
            refill();
            m_z.next_out = reinterpret_cast<Bytef *>(scratch);
            m_z.avail_out = sizeof scratch;
            const int rc = inflate(&m_z, Z_NO_FLUSH);
            m_total += qint64(sizeof scratch - m_z.avail_out);
            if (m_total > DownloadLimits::decompressed) return false;
            if (rc == Z_STREAM_END) return true;
            if (rc != Z_OK) return false;
        }
        return true;
    }

private:
    void refill() {
        if (m_z.avail_in == 0 && m_inLeft > 0) {
            const uInt n = uInt(std::min<qint64>(m_inLeft, 1 << 30));
            m_z.avail_in = n;
            m_inLeft -= n;
        }
    }

    const QByteArray &m_input;
    z_stream m_z{};
    bool m_ok = false;
    bool m_ended = false;
    qint64 m_inLeft = 0;
    qint64 m_total = 0;
};

std::optional<CachedLibrary> readCacheFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray compressed = file.readAll();
    file.close();
    Inflater in(compressed);
    char head[9];
    if (!in.read(head, 9) || getU32(head) != 1) return std::nullopt;
    const quint32 count = getU32(head + 4);
    const int kindLength = static_cast<unsigned char>(head[8]);
    QByteArray kindBytes(kindLength, Qt::Uninitialized);
    if (!in.read(kindBytes.data(), kindLength)) return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    CachedLibrary lib;
    lib.kind = utf8.decode(kindBytes);
    if (utf8.hasError()) return std::nullopt;
    for (quint32 i = 0; i < count; ++i) {
        char lenBytes[4];
        if (!in.read(lenBytes, 4)) return std::nullopt;
        const qint64 length = getU32(lenBytes);
        // Grow as the bytes arrive, so that a damaged length cannot claim memory the file never fills.
        QByteArray blob;
        qint64 have = 0;
        while (have < length) {
            const qint64 step = std::min(length - have, std::max<qint64>(have, 16 << 20));
            blob.resize(qsizetype(have + step));
            if (!in.read(blob.data() + have, step)) return std::nullopt;
            have += step;
        }
        lib.blobs.append(std::move(blob));
    }
    if (!in.finish()) return std::nullopt;
    return lib;
}

// One save per key at a time: a small first-come gate per key on the interface loop.
class SaveGates {
public:
    struct Enter {
        SaveGates *gates;
        QString key;
        bool await_ready() {
            Gate &g = gates->m_gates[key];
            if (g.busy) return false;
            g.busy = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> h) { gates->m_gates[key].waiting.push_back(h); }
        void await_resume() const noexcept {}
    };
    Enter enter(const QString &key) { return Enter{this, key}; }
    void leave(const QString &key) {
        auto it = m_gates.find(key);
        if (it == m_gates.end()) return;
        if (it->waiting.empty()) {
            m_gates.erase(it);
            return;
        }
        const std::coroutine_handle<> next = it->waiting.front();
        it->waiting.pop_front(); // the gate stays busy: it passes to the next save
        QTimer::singleShot(0, QCoreApplication::instance(), [next] { next.resume(); });
    }

private:
    struct Gate {
        bool busy = false;
        std::deque<std::coroutine_handle<>> waiting;
    };
    QHash<QString, Gate> m_gates;
};

SaveGates &saveGates() {
    static SaveGates gates;
    return gates;
}

} // namespace

QString CatalogCache::folder() {
    QString base = baseOverride();
    if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty()) return {};
    const QString dir = base + QStringLiteral("/library");
    if (!makePrivateFolder(base) || !makePrivateFolder(dir)) return {};
    return dir;
}

void CatalogCache::setBaseFolder(const QString &path) { baseOverride() = path; }

QString CatalogCache::keyOf(const Source &source) {
    const QByteArray text = (sourceTypeName(source.type) + u'|' + source.url + u'|' + source.user).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(20));
}

QCoro::Task<void> CatalogCache::save(Source source, QString kind, QList<QByteArray> blobs) {
    try {
        const QString dir = folder();
        if (dir.isEmpty()) co_return;
        const QString path = dir + u'/' + keyOf(source) + QStringLiteral(".lib");
        // Awaiters, lambdas and futures are named before they are awaited: GCC 12 destroys such
        // temporaries inside a co_await expression twice.
        auto gate = saveGates().enter(path);
        co_await gate;
        try {
            QFuture<void> written = QtConcurrent::run([path, kind, blobs] {
                try {
                    writeCacheFile(path, kind, blobs);
                } catch (...) {
                    logFailure(lcStore(), QStringLiteral("A saved library could not be written"));
                }
            });
            co_await written;
        } catch (...) {
            logFailure(lcStore(), QStringLiteral("A saved library could not be written"));
        }
        saveGates().leave(path);
    } catch (...) {
        logFailure(lcStore(), QStringLiteral("A library could not be saved"));
    }
}

QCoro::Task<std::optional<CachedLibrary>> CatalogCache::load(Source source) {
    try {
        const QString dir = folder();
        if (dir.isEmpty()) co_return std::nullopt;
        const QString path = dir + u'/' + keyOf(source) + QStringLiteral(".lib");
        const QFileInfo info(path);
        if (!info.isFile()) co_return std::nullopt;
        const QDateTime savedAt = info.lastModified();
        QFuture<std::optional<CachedLibrary>> reading = QtConcurrent::run([path]() -> std::optional<CachedLibrary> {
            try {
                return readCacheFile(path);
            } catch (...) {
                // Out of memory on a damaged file, among others.
                logFailure(lcStore(), QStringLiteral("A saved library could not be read"));
                return std::nullopt;
            }
        });
        std::optional<CachedLibrary> lib = co_await reading;
        if (lib) lib->savedAt = savedAt;
        co_return lib;
    } catch (...) {
        logFailure(lcStore(), QStringLiteral("A saved library could not be read"));
        co_return std::nullopt;
    }
}

QCoro::Task<void> CatalogCache::remove(Source source) {
    try {
        const QString dir = folder();
        if (dir.isEmpty()) co_return;
        const QString path = dir + u'/' + keyOf(source) + QStringLiteral(".lib");
        auto gate = saveGates().enter(path);
        co_await gate;
        QFile::remove(path);
        saveGates().leave(path);
    } catch (...) {
        logFailure(lcStore(), QStringLiteral("A saved library could not be removed"));
    }
}

QCoro::Task<void> CatalogCache::clear() {
    const QString dir = folder();
    if (dir.isEmpty()) co_return;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QStringLiteral(".lib")) && it.fileInfo().isFile() && !QFile::remove(path)) co_return;
    }
}

QCoro::Task<qint64> CatalogCache::size() {
    const QString dir = folder();
    qint64 total = 0;
    if (dir.isEmpty()) co_return total;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QStringLiteral(".lib"))) total += it.fileInfo().size();
    }
    co_return total;
}

namespace {

struct ParseOutcome {
    CatalogPtr value;
    std::exception_ptr error;
};

ParseOutcome runParse(const std::function<CatalogPtr()> &job) {
    ParseOutcome o;
    try {
        o.value = job();
    } catch (...) {
        o.error = std::current_exception();
    }
    return o;
}

QCoro::Task<CatalogPtr> runParseJob(qint64 inputSize, std::function<CatalogPtr()> job) {
    if (inputSize < kBackgroundParseBytes) co_return job();
    QFuture<ParseOutcome> parsing = QtConcurrent::run(runParse, job);
    ParseOutcome out = co_await parsing;
    if (out.error) std::rethrow_exception(out.error);
    co_return out.value;
}

} // namespace

QCoro::Task<CatalogPtr> parseAway(QString label, qint64 inputSize, std::function<CatalogPtr()> job) {
    // The job is named before it is awaited: GCC 12 destroys a lambda temporary inside a co_await
    // expression twice.
    auto timed = [inputSize, job = std::move(job)] { return runParseJob(inputSize, job); };
    QCoro::Task<CatalogPtr> task = PerfLog::time<CatalogPtr>(label, std::move(timed));
    co_return co_await task;
}

} // namespace kv
