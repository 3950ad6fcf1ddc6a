/*
 * Keeps each source's last download as one compressed file in a private folder, named by a hash of
 * the source, and reads it back, doing the file work on QtConcurrent workers while the calling
 * coroutines wait on the interface loop. Saves and removals of one path pass through a per-path
 * gate, so they run one at a time in arrival order; loads take no gate and rely on the write
 * replacing the file by rename. Every cache coroutine catches and logs its own errors. parseAway
 * times a catalog parse and moves large inputs to a worker, carrying the job's exception back
 * across the thread.
 */
#include "store/catalog_cache.h"
#include "store/catalog_cache_file.h"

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
#include <QTimer>
#include <QtConcurrent>
#include <coroutine>
#include <deque>

namespace kv {

namespace {

QString &baseOverride() {
    // Empty means the application data location.
    static QString path;
    return path;
}

constexpr QFileDevice::Permissions kUserOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Composes and compresses the file in memory, then writes it in one call to a temporary file of
// its own and renames that over the old copy.
bool writeCacheFile(const QString &path, const QString &kind, const QList<QByteArray> &blobs) {
    // When composing gives nothing, no file is made and the old copy stays.
    const std::optional<QByteArray> out = composeCachedLibrary(kind, blobs);
    if (!out) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Set on the temporary file before writing so the bytes are user-only from the start, and
    // again on the final path after the rename.
    file.setPermissions(kUserOnlyFile);
    if (file.write(*out) != out->size()) {
        // Discards the temporary file, so a short write never replaces the old copy.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) return false;
    QFile::setPermissions(path, kUserOnlyFile);
    return true;
}

std::optional<CachedLibrary> readCacheFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray compressed = file.readAll();
    file.close();
    // The whole file is read at once; readCachedLibrary decides whether the bytes form a complete
    // library.
    return readCachedLibrary(compressed);
}

// One save per key at a time: a small first-come gate per key on the interface loop.
class SaveGates {
public:
    // await_ready both tests and takes the gate, so a caller finding it free goes on without
    // suspending; otherwise await_suspend queues the handle, which is later resumed already
    // holding the gate.
    struct Enter {
        SaveGates *gates;
        QString key;
        bool await_ready() {
            // operator[] creates an idle gate for a new key.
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
        // Leaving a key without a gate does nothing.
        if (it == m_gates.end()) return;
        if (it->waiting.empty()) {
            // Erased when nobody waits, so the hash holds only paths with a save or removal under
            // way.
            m_gates.erase(it);
            return;
        }
        const std::coroutine_handle<> next = it->waiting.front();
        it->waiting.pop_front(); // the gate stays busy: it passes to the next save
        // Resumed from the event loop rather than inline, so the next waiter runs after the
        // leaving coroutine has returned.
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
    // One set of gates for the process, used from the interface loop.
    static SaveGates gates;
    return gates;
}

} // namespace

QString CatalogCache::folder() {
    QString base = baseOverride();
    // Example: base "/tmp/t" gives "/tmp/t/library"; both levels are made private, and if either
    // fails the folder is empty, which every caller treats as no cache.
    if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty()) return {};
    const QString dir = base + QStringLiteral("/library");
    if (!makePrivateFolder(base) || !makePrivateFolder(dir)) return {};
    return dir;
}

void CatalogCache::setBaseFolder(const QString &path) { baseOverride() = path; }

QString CatalogCache::keyOf(const Source &source) {
    // The 20 hexadecimal digits are the first 10 bytes of the hash; the source's type name, url
    // and user are joined with "|".
    const QByteArray text = (sourceTypeName(source.type) + u'|' + source.url + u'|' + source.user).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(20));
}

QCoro::Task<void> CatalogCache::save(Source source, QString kind, QList<QByteArray> blobs) {
    try {
        const QString dir = folder();
        // Without a folder the save is dropped.
        if (dir.isEmpty()) co_return;
        const QString path = dir + u'/' + keyOf(source) + QStringLiteral(".lib");
        // Awaiters, lambdas and futures are named before they are awaited: GCC 12 destroys such
        // temporaries inside a co_await expression twice.
        auto gate = saveGates().enter(path);
        // Waits for any earlier save or removal of the same path; the gate is then held until
        // leave below.
        co_await gate;
        try {
            // Path, kind and blobs are captured by value, so the worker does not read the
            // coroutine frame.
            QFuture<void> written = QtConcurrent::run([path, kind, blobs] {
                try {
                    // A false result is not checked: the old copy stays and the save completes as
                    // usual.
                    writeCacheFile(path, kind, blobs);
                } catch (...) {
                    logFailure(lcStore(), QStringLiteral("A saved library could not be written"));
                }
            });
            co_await written;
        } catch (...) {
            logFailure(lcStore(), QStringLiteral("A saved library could not be written"));
        }
        // After the inner catch, so a failed write still passes the gate on.
        saveGates().leave(path);
    } catch (...) {
        logFailure(lcStore(), QStringLiteral("A library could not be saved"));
    }
}

// No gate: the rename-into-place write lets a reader see either the old file or the new one whole.
QCoro::Task<std::optional<CachedLibrary>> CatalogCache::load(Source source) {
    try {
        const QString dir = folder();
        if (dir.isEmpty()) co_return std::nullopt;
        const QString path = dir + u'/' + keyOf(source) + QStringLiteral(".lib");
        const QFileInfo info(path);
        if (!info.isFile()) co_return std::nullopt;
        // savedAt comes from the file's modification time, taken before the worker starts.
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
        // A failed removal is not reported; the gate is released all the same.
        QFile::remove(path);
        saveGates().leave(path);
    } catch (...) {
        logFailure(lcStore(), QStringLiteral("A saved library could not be removed"));
    }
}

QCoro::Task<void> CatalogCache::clear() {
    const QString dir = folder();
    if (dir.isEmpty()) co_return;
    // Hidden and system entries are listed too; temporary files of a save do not end in .lib and
    // stay.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        // A file that cannot be deleted stays; the others go all the same.
        if (path.endsWith(QStringLiteral(".lib")) && it.fileInfo().isFile()) QFile::remove(path);
    }
}

QCoro::Task<qint64> CatalogCache::size() {
    const QString dir = folder();
    qint64 total = 0;
    if (dir.isEmpty()) co_return total;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        // Only names ending in .lib are summed, so a save's temporary file is not counted.
        if (path.endsWith(QStringLiteral(".lib"))) total += it.fileInfo().size();
    }
    co_return total;
}

namespace {

// Carries the job's value or its exception back from the worker, so the job's own exception type
// reaches the loop.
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
    // Example: a 100 000-byte input is below 204800, so it is parsed inline and its exception
    // propagates directly.
    if (inputSize < kBackgroundParseBytes) co_return job();
    QFuture<ParseOutcome> parsing = QtConcurrent::run(runParse, job);
    ParseOutcome out = co_await parsing;
    // Rethrown on the loop, so the caller sees the same error as from an inline parse.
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
