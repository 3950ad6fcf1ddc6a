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
// Safe to use from any thread (each thread gets its own SQLite connection; the operations are
// serialised).
#include <QAtomicInteger>
#include <QByteArray>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <optional>

class QSqlDatabase;

namespace kv {

class ImageDiskStore {
public:
    // The disk-use cap of the application's store.
    static constexpr qint64 kDefaultCap = 256LL * 1024 * 1024;
    // The file-count cap of the application's store.
    static constexpr int kDefaultMaxFiles = 20000;

    // `folder` is made (0700) when missing. The sweep starts at once on the store's own worker.
    ImageDiskStore(QString folder, qint64 capBytes = kDefaultCap, int maxFiles = kDefaultMaxFiles);
    ~ImageDiskStore();
    ImageDiskStore(const ImageDiskStore &) = delete;
    ImageDiskStore &operator=(const ImageDiskStore &) = delete;

    // <cache location>/images
    static QString defaultFolder();
    // The name of the index in the folder.
    static QString indexName();

    // The stored bytes of an address (marked as used now), or nothing.
    std::optional<QByteArray> read(const QString &address);
    // Stores the bytes, then evicts beyond the caps. False when the store could not write.
    bool write(const QString &address, const QByteArray &bytes);
    void remove(const QString &address);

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

    static QString hashOf(const QString &address);
    // What a file takes on disk: its allocated blocks.
    static qint64 diskUseOf(const QString &path);

private:
    bool indexLocked(QSqlDatabase &out);
    bool prepareLocked(QSqlDatabase &d);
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
    bool m_ready = false; // the index's table was made
    QAtomicInteger<bool> m_stopping = false;
    QThreadPool m_worker;
};

} // namespace kv
