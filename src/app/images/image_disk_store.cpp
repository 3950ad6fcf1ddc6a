#include "image_disk_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QHash>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <QVariant>
#include <atomic>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcImageStore, "kestrovane.images.store")

namespace kv {

namespace {

// Files looked at by one sweep (the rest wait for the next start), and files handled per hold of
// the store's lock.
constexpr int kSweepLimit = 200000;
constexpr int kSweepBatch = 256;
// Files evicted by one write at most (the sweep brings an over-full store down in steps).
constexpr int kEvictPerWrite = 512;

// The disk use of a row: its measured blocks, or for rows indexed before disk use was kept, the
// size rounded up to the usual 4 KiB block (the sweep measures them).
const QString kDiskOfRow = QStringLiteral("COALESCE(disk, ((size + 4095) / 4096) * 4096)");

qint64 roundUp(qint64 n, qint64 unit) {
    return (std::max<qint64>(n, 1) + unit - 1) / unit * unit;
}

bool isHex(QStringView s) {
    for (QChar c : s)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    return true;
}

// An image file (64 hex digits) or a temporary file of one (the name, a dot and six characters).
bool isImageFileName(const QString &name) {
    if (name.size() != 64 && !(name.size() == 71 && name[64] == u'.')) return false;
    return isHex(QStringView(name).left(64));
}

} // namespace

ImageDiskStore::ImageDiskStore(QString folder, qint64 capBytes, int maxFiles)
    : m_folder(std::move(folder)), m_cap(capBytes), m_maxFiles(std::max(1, maxFiles)),
      m_connPrefix(QStringLiteral("kv_images_") + QUuid::createUuid().toString(QUuid::Id128)) {
    QDir().mkpath(m_folder);
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_worker.setMaxThreadCount(1);
    startSweep();
}

ImageDiskStore::~ImageDiskStore() {
    m_stopping = true;
    m_worker.waitForDone();
    QMutexLocker lock(&m_mutex);
    // The connections belong to the threads that opened them; removing them closes them.
    for (const QString &name : std::as_const(m_connections))
        QSqlDatabase::removeDatabase(name);
}

QString ImageDiskStore::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

QString ImageDiskStore::indexName() {
    return QStringLiteral("index.sqlite");
}

QString ImageDiskStore::hashOf(const QString &address) {
    return QString::fromLatin1(
        QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256).toHex());
}

qint64 ImageDiskStore::diskUseOf(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    const qint64 blocks = qint64(st.st_blocks) * 512;
    if (blocks > 0) return blocks;
    // Nothing allocated yet, or a file system that does not say: whole blocks of its size.
    const qint64 unit = st.st_blksize >= 512 && st.st_blksize <= 65536 ? st.st_blksize : 4096;
    return roundUp(st.st_size, unit);
}

QString ImageDiskStore::pathOf(const QString &hash) const {
    return m_folder + u'/' + hash;
}

QString ImageDiskStore::indexPath() const {
    return m_folder + u'/' + indexName();
}

qint64 ImageDiskStore::nowMs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 ImageDiskStore::nextStampLocked() {
    m_lastStamp = std::max(m_lastStamp + 1, nowMs());
    return m_lastStamp;
}

// A connection per thread, named by a number no other thread gets (a thread id can be reused by a
// later thread, which must not be handed a connection of a thread that ended).
QString ImageDiskStore::connectionName() const {
    static std::atomic<quint64> threads{0};
    thread_local const quint64 thread = ++threads;
    return m_connPrefix + u'_' + QString::number(thread);
}

// Called with the mutex held. The calling thread's connection to a usable index, or false.
bool ImageDiskStore::indexLocked(QSqlDatabase &out) {
    const QString name = connectionName();
    QSqlDatabase d;
    if (m_connections.contains(name)) {
        d = QSqlDatabase::database(name, false);
    } else {
        d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(indexPath());
        m_connections.insert(name);
    }
    if (!d.isOpen()) {
        if (!d.open()) {
            qCWarning(lcImageStore) << "cannot open the image index:" << d.lastError().text();
            return false;
        }
        QSqlQuery(d).exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
        QFile::setPermissions(indexPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (!m_ready && !prepareLocked(d)) return false;
    out = d;
    return true;
}

// Makes the table, and adds the disk-use column to an index made before it was kept (its rows
// keep working: their disk use is estimated until the sweep measures it).
bool ImageDiskStore::prepareLocked(QSqlDatabase &d) {
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS images (hash TEXT PRIMARY KEY, size INTEGER NOT NULL, "
                               "last_use INTEGER NOT NULL, disk INTEGER)")) ||
        !q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS images_last_use ON images (last_use)")))
        return false;
    if (!q.exec(QStringLiteral("PRAGMA table_info(images)"))) return false;
    QSet<QString> columns;
    while (q.next()) columns.insert(q.value(1).toString());
    q.finish();
    if (!columns.contains(QStringLiteral("disk")) &&
        !q.exec(QStringLiteral("ALTER TABLE images ADD COLUMN disk INTEGER")))
        return false;
    m_ready = true;
    return true;
}

void ImageDiskStore::releaseThreadConnectionLocked() {
    const QString name = connectionName();
    if (m_connections.remove(name)) QSqlDatabase::removeDatabase(name);
}

std::optional<QByteArray> ImageDiskStore::read(const QString &address) {
    const QString hash = hashOf(address);
    QMutexLocker lock(&m_mutex);
    QSqlDatabase d;
    if (!indexLocked(d)) return std::nullopt;
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT size FROM images WHERE hash = ?"));
    q.addBindValue(hash);
    if (!q.exec() || !q.next()) return std::nullopt;
    const qint64 size = q.value(0).toLongLong();
    q.finish();
    QFile f(pathOf(hash));
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    if (bytes.isEmpty() || bytes.size() != size) {
        // A file that went missing or was cut short: forget it.
        QSqlQuery del(d);
        del.prepare(QStringLiteral("DELETE FROM images WHERE hash = ?"));
        del.addBindValue(hash);
        del.exec();
        QFile::remove(pathOf(hash));
        return std::nullopt;
    }
    QSqlQuery touch(d);
    touch.prepare(QStringLiteral("UPDATE images SET last_use = ? WHERE hash = ?"));
    touch.addBindValue(nextStampLocked());
    touch.addBindValue(hash);
    touch.exec();
    return bytes;
}

bool ImageDiskStore::write(const QString &address, const QByteArray &bytes) {
    if (bytes.isEmpty() || bytes.size() > m_cap) return false;
    const QString hash = hashOf(address);
    QMutexLocker lock(&m_mutex);
    QSqlDatabase d;
    if (!indexLocked(d)) return false;
    const QString path = pathOf(hash);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        qCWarning(lcImageStore) << "cannot write an image file:" << f.errorString();
        return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSqlQuery q(d);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO images (hash, size, last_use, disk) VALUES (?, ?, ?, ?)"));
    q.addBindValue(hash);
    q.addBindValue(qint64(bytes.size()));
    q.addBindValue(nextStampLocked());
    q.addBindValue(diskUseOf(path));
    if (!q.exec()) {
        QFile::remove(path);
        return false;
    }
    evictLocked(d, kEvictPerWrite);
    return true;
}

void ImageDiskStore::remove(const QString &address) {
    const QString hash = hashOf(address);
    QMutexLocker lock(&m_mutex);
    QSqlDatabase d;
    if (indexLocked(d)) {
        QSqlQuery q(d);
        q.prepare(QStringLiteral("DELETE FROM images WHERE hash = ?"));
        q.addBindValue(hash);
        q.exec();
    }
    QFile::remove(pathOf(hash));
}

// Evicts the least recently used files, at most `limit`, while the store is beyond a cap. True
// when it still is.
bool ImageDiskStore::evictLocked(QSqlDatabase &d, int limit) {
    QSqlQuery total(d);
    if (!total.exec(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(%1), 0) FROM images").arg(kDiskOfRow)) ||
        !total.next())
        return false;
    qint64 files = total.value(0).toLongLong();
    qint64 bytes = total.value(1).toLongLong();
    total.finish();
    const auto over = [&] { return bytes > m_cap || files > m_maxFiles; };
    if (!over()) return false;
    QSqlQuery oldest(d);
    oldest.prepare(QStringLiteral("SELECT hash, %1 FROM images ORDER BY last_use ASC LIMIT ?").arg(kDiskOfRow));
    oldest.addBindValue(limit);
    if (!oldest.exec()) return false;
    QStringList gone;
    while (over() && oldest.next()) {
        gone << oldest.value(0).toString();
        bytes -= oldest.value(1).toLongLong();
        --files;
    }
    oldest.finish();
    if (gone.isEmpty()) return false;
    if (!d.transaction()) return false;
    QSqlQuery del(d);
    del.prepare(QStringLiteral("DELETE FROM images WHERE hash = ?"));
    for (const QString &hash : std::as_const(gone)) {
        del.bindValue(0, hash);
        if (!del.exec()) {
            del.finish();
            d.rollback();
            return false;
        }
    }
    del.finish();
    if (!d.commit()) {
        d.rollback();
        return false;
    }
    for (const QString &hash : std::as_const(gone))
        QFile::remove(pathOf(hash));
    return over();
}

void ImageDiskStore::startSweep() {
    m_worker.start([this] { sweep(); });
}

// Checks a batch of file names against the index: files it does not know go, the known ones are
// noted in `seen`, and known rows without a measured disk use are measured. False when the index
// could not be used.
bool ImageDiskStore::sweepBatchLocked(const QStringList &names, QSet<QString> &seen, int &removed) {
    QSqlDatabase d;
    if (!indexLocked(d)) return false;
    QString marks;
    for (qsizetype i = 0; i < names.size(); ++i) marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT hash, disk FROM images WHERE hash IN (%1)").arg(marks));
    for (const QString &name : names) q.addBindValue(name.left(64));
    if (!q.exec()) return false;
    QHash<QString, bool> known; // hash -> its disk use is measured
    while (q.next()) known.insert(q.value(0).toString(), !q.value(1).isNull());
    q.finish();
    QStringList unmeasured;
    for (const QString &name : names) {
        // A temporary file is never a write in progress: writes hold the lock until they end.
        const auto it = name.size() == 64 ? known.constFind(name) : known.constEnd();
        if (it == known.constEnd()) {
            if (QFile::remove(pathOf(name))) ++removed;
            continue;
        }
        seen.insert(name);
        if (!it.value()) unmeasured << name;
    }
    if (unmeasured.isEmpty()) return true;
    if (!d.transaction()) return false;
    QSqlQuery set(d);
    set.prepare(QStringLiteral("UPDATE images SET disk = ? WHERE hash = ?"));
    for (const QString &hash : std::as_const(unmeasured)) {
        set.bindValue(0, diskUseOf(pathOf(hash)));
        set.bindValue(1, hash);
        set.exec();
    }
    set.finish();
    if (!d.commit()) d.rollback();
    return true;
}

// On the store's worker. Every step holds the lock briefly, so image workers go on meanwhile.
void ImageDiskStore::sweep() {
    const auto done = qScopeGuard([this] {
        QMutexLocker lock(&m_mutex);
        releaseThreadConnectionLocked();
    });
    qint64 startStamp = 0;
    {
        QMutexLocker lock(&m_mutex);
        QSqlDatabase d;
        if (!indexLocked(d)) return;
        // Rows written or used from now on are stamped later: the sweep leaves them alone.
        startStamp = nextStampLocked();
    }
    // 1. Files the index does not know.
    QSet<QString> seen;
    int removed = 0;
    int looked = 0;
    bool complete = true;
    QStringList batch;
    const auto flush = [&] {
        QMutexLocker lock(&m_mutex);
        const bool ok = sweepBatchLocked(batch, seen, removed);
        batch.clear();
        return ok;
    };
    QDirIterator it(m_folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        if (m_stopping) return;
        if (++looked > kSweepLimit) {
            complete = false;
            break;
        }
        const QString name = it.nextFileInfo().fileName();
        if (!isImageFileName(name)) continue;
        batch << name;
        if (batch.size() >= kSweepBatch && !flush()) return;
    }
    if (!batch.isEmpty() && !flush()) return;
    if (removed > 0) qCInfo(lcImageStore) << "removed" << removed << "image files the index did not know";

    // 2. Rows whose files are gone (only when every file was looked at).
    if (complete) {
        QStringList missing;
        {
            QMutexLocker lock(&m_mutex);
            QSqlDatabase d;
            if (!indexLocked(d)) return;
            QSqlQuery q(d);
            q.prepare(QStringLiteral("SELECT hash FROM images WHERE last_use < ?"));
            q.addBindValue(startStamp);
            if (!q.exec()) return;
            while (q.next())
                if (const QString hash = q.value(0).toString(); !seen.contains(hash)) missing << hash;
        }
        for (qsizetype from = 0; from < missing.size() && !m_stopping; from += kSweepBatch) {
            QMutexLocker lock(&m_mutex);
            QSqlDatabase d;
            if (!indexLocked(d) || !d.transaction()) return;
            QSqlQuery del(d);
            del.prepare(QStringLiteral("DELETE FROM images WHERE hash = ? AND last_use < ?"));
            for (const QString &hash : missing.mid(from, kSweepBatch)) {
                del.bindValue(0, hash);
                del.bindValue(1, startStamp);
                del.exec();
            }
            del.finish();
            if (!d.commit()) {
                d.rollback();
                return;
            }
        }
    }

    // 3. Down to the caps.
    for (bool more = true; more && !m_stopping;) {
        QMutexLocker lock(&m_mutex);
        QSqlDatabase d;
        if (!indexLocked(d)) return;
        more = evictLocked(d, kSweepBatch);
    }
}

qint64 ImageDiskStore::totalBytes() {
    QMutexLocker lock(&m_mutex);
    QSqlDatabase d;
    if (!indexLocked(d)) return 0;
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("SELECT COALESCE(SUM(size), 0) FROM images")) || !q.next()) return 0;
    return q.value(0).toLongLong();
}

qint64 ImageDiskStore::diskBytes() {
    QMutexLocker lock(&m_mutex);
    QSqlDatabase d;
    if (!indexLocked(d)) return 0;
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM images").arg(kDiskOfRow)) || !q.next()) return 0;
    return q.value(0).toLongLong();
}

int ImageDiskStore::count() {
    QMutexLocker lock(&m_mutex);
    QSqlDatabase d;
    if (!indexLocked(d)) return 0;
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM images")) || !q.next()) return 0;
    return q.value(0).toInt();
}

bool ImageDiskStore::contains(const QString &address) {
    const QString hash = hashOf(address);
    QMutexLocker lock(&m_mutex);
    QSqlDatabase d;
    if (!indexLocked(d)) return false;
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT 1 FROM images WHERE hash = ?"));
    q.addBindValue(hash);
    return q.exec() && q.next() && QFile::exists(pathOf(hash));
}

} // namespace kv
