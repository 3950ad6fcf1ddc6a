#pragma once
// The disk store of downloaded image bytes: one file per address, named by the SHA-256 of the
// address, in a private folder (0700, files 0600), written to a temporary name and renamed. Its
// index is an SQLite table (address hash, size, disk use, last use); beyond the disk-use cap or the
// file-count cap the least recently used files go first. Disk use is what the file system allocates
// (whole blocks), so that thousands of tiny logos are counted at what they really occupy.
//
// At start a worker of the store's own sweeps the folder in short steps: image files the index does
// not know (left by a crash between writing a file and indexing it) go, index rows whose files are
// gone are forgotten, and the store is brought down to its caps.
//
// A damaged or unreadable index is logged once, set aside (the last one is kept as
// index.sqlite.damaged) and replaced by a new one; the files it knew are then swept. When another
// connection holds the index locked, a store operation waits a short moment at most, then gives up
// (a write is dropped with its file, a read misses) and the index is left alone for a moment.
//
// Safe to use from any thread (each thread gets its own SQLite connection; the operations are
// serialised).
#include <QAtomicInteger>
#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <optional>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

namespace kv {

class ImageDiskStore {
public:
    // The disk-use cap of the application's store.
    static constexpr qint64 kDefaultCap = 256LL * 1024 * 1024;
    // The file-count cap of the application's store.
    static constexpr int kDefaultMaxFiles = 20000;
    // How long a store operation waits for an index that another connection holds locked.
    static constexpr int kBusyTimeoutMs = 250;

    // `folder` is made (0700) when missing. The sweep starts at once on the store's own worker.
    ImageDiskStore(QString folder, qint64 capBytes = kDefaultCap, int maxFiles = kDefaultMaxFiles);
    ~ImageDiskStore();
    ImageDiskStore(const ImageDiskStore &) = delete;
    ImageDiskStore &operator=(const ImageDiskStore &) = delete;

    // <cache location>/images
    static QString defaultFolder();
    // The names of the index and of the damaged index set aside, in the folder.
    static QString indexName();
    static QString damagedIndexName();

    // The stored bytes of an address (marked as used now), or nothing.
    std::optional<QByteArray> read(const QString &address);
    // Stores the bytes, then evicts beyond the caps. False when the store could not write (the
    // index locked elsewhere or unusable, the file not written).
    bool write(const QString &address, const QByteArray &bytes);
    void remove(const QString &address);
    // Forgets every stored image: the index rows and the image files. A file that cannot be removed
    // stays behind for the sweep of the next start. Other files in the folder are left alone.
    void clear();

    // The bytes of the stored files.
    qint64 totalBytes();
    // The disk use of the stored files, which the cap limits.
    qint64 diskBytes();
    int count();
    bool contains(const QString &address);
    QString folder() const { return m_folder; }
    qint64 cap() const { return m_cap; }
    int maxFiles() const { return m_maxFiles; }

    // Waits for the sweep (tests).
    void waitForSweep() { m_worker.waitForDone(); }
    // Stops the sweep where it is and waits for it (when the application quits).
    void stopSweep() {
        m_stopping = true;
        m_worker.waitForDone();
    }

    static QString hashOf(const QString &address);
    // What a file takes on disk: its allocated blocks.
    static qint64 diskUseOf(const QString &path);

private:
    bool indexLocked(QSqlDatabase &out);
    bool openLocked(QSqlDatabase &out);
    bool noteErrorLocked(const QSqlError &error);
    void setAsideLocked();
    bool prepareLocked(QSqlDatabase &d);
    bool statementLocked(QSqlQuery &q, const QString &sql);
    void releaseThreadConnectionLocked();
    QString connectionName() const;
    bool evictLocked(QSqlDatabase &d, int limit);
    bool sweepBatchLocked(const QStringList &names, QSet<QString> &seen, int &removed);
    void sweep();
    void startSweep();
    QString pathOf(const QString &hash) const;
    QString indexPath() const;
    qint64 nowMs() const;
    qint64 nextStampLocked();

    QString m_folder;
    qint64 m_cap;
    int m_maxFiles;
    QString m_connPrefix;
    QMutex m_mutex;
    QSet<QString> m_connections;
    qint64 m_lastStamp = 0;
    bool m_ready = false;   // the index was checked and its table made
    bool m_damaged = false; // the index was found damaged; it is set aside before its next use
    bool m_off = false;     // the index could not be replaced: the store does nothing
    bool m_busyLogged = false;
    bool m_failureLogged = false;
    int m_setAsides = 0;
    QString m_damage;
    QElapsedTimer m_clock;
    qint64 m_busyUntil = -1; // the index is left alone until then (on m_clock)
    QAtomicInteger<bool> m_stopping = false;
    QThreadPool m_worker;
};

} // namespace kv
