#include "image_disk_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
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
// How long the index is left alone after it was found locked by another connection.
constexpr qint64 kBusyBackoffMs = 1000;
// Damaged indexes set aside in one run before the store gives up until the next start.
constexpr int kMaxSetAsides = 3;

// SQLite's primary result codes, as the driver gives them.
enum SqliteCode { Busy = 5, Locked = 6, ReadOnly = 8, Corrupt = 11, CantOpen = 14, NotADatabase = 26 };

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
    m_clock.start();
    startSweep();
}

ImageDiskStore::~ImageDiskStore() {
    stopSweep();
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

QString ImageDiskStore::damagedIndexName() {
    return QStringLiteral("index.sqlite.damaged");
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

// Called with the mutex held. The calling thread's connection to a usable index, or false: the
// index is locked elsewhere (left alone for a moment), or damaged and could not be replaced.
bool ImageDiskStore::indexLocked(QSqlDatabase &out) {
    if (m_off) return false;
    if (m_busyUntil >= 0) {
        if (m_clock.elapsed() < m_busyUntil) return false;
        m_busyUntil = -1;
    }
    if (m_damaged) setAsideLocked();
    if (m_off) return false;
    if (openLocked(out)) return true;
    if (!m_damaged) return false;
    // Found damaged now: set it aside and start a new one at once.
    out = QSqlDatabase();
    setAsideLocked();
    if (m_off) return false;
    if (openLocked(out)) return true;
    if (m_damaged) {
        m_off = true;
        qCWarning(lcImageStore).noquote()
            << "a new image index cannot be used either (" + m_damage + "); the disk store of images is off";
    }
    return false;
}

bool ImageDiskStore::openLocked(QSqlDatabase &out) {
    const QString name = connectionName();
    QSqlDatabase d;
    if (m_connections.contains(name)) {
        d = QSqlDatabase::database(name, false);
    } else {
        d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(indexPath());
        d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        m_connections.insert(name);
    }
    if (!d.isOpen()) {
        if (!d.open()) return noteErrorLocked(d.lastError());
        QSqlQuery(d).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(kBusyTimeoutMs));
        QFile::setPermissions(indexPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (!m_ready && !prepareLocked(d)) return false;
    out = d;
    return true;
}

// Notes what a failed index operation means and returns false: a lock held elsewhere leaves the
// index alone for a moment; damage has the index set aside before its next use.
bool ImageDiskStore::noteErrorLocked(const QSqlError &error) {
    bool known = false;
    const int code = error.nativeErrorCode().toInt(&known);
    if (!known) return false;
    switch (code) {
    case Busy:
    case Locked:
        m_busyUntil = m_clock.elapsed() + kBusyBackoffMs;
        if (!std::exchange(m_busyLogged, true))
            qCWarning(lcImageStore) << "the image index is locked by another program; images are not stored "
                                       "while it is";
        break;
    case ReadOnly:
    case Corrupt:
    case CantOpen:
    case NotADatabase:
        if (!m_damaged) m_damage = error.text();
        m_damaged = true;
        break;
    default:
        if (!std::exchange(m_failureLogged, true))
            qCWarning(lcImageStore).noquote() << "an image index operation failed:" << error.text();
        break;
    }
    return false;
}

// Closes every connection, moves the damaged index aside (replacing the one set aside before) and
// has the image files swept, since the new index knows none of them.
void ImageDiskStore::setAsideLocked() {
    const QString reason = std::exchange(m_damage, QString());
    m_damaged = false;
    m_ready = false;
    for (const QString &name : std::as_const(m_connections))
        QSqlDatabase::removeDatabase(name);
    m_connections.clear();
    if (++m_setAsides > kMaxSetAsides) {
        m_off = true;
        qCWarning(lcImageStore).noquote() << "the image index was damaged again (" + reason +
                                                 "); the disk store of images is off until the next start";
        return;
    }
    QDir().mkpath(m_folder);
    const QString index = indexPath();
    const QString aside = m_folder + u'/' + damagedIndexName();
    QFile::remove(aside);
    const bool moved = !QFileInfo::exists(index) || QFile::rename(index, aside) || QFile::remove(index);
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(index + QLatin1String(suffix));
    if (!moved) {
        m_off = true;
        qCWarning(lcImageStore).noquote() << "the image index is damaged or unreadable (" + reason +
                                                 ") and cannot be set aside; the disk store of images is off";
        return;
    }
    qCWarning(lcImageStore).noquote() << "the image index is damaged or unreadable (" + reason +
                                             "); it was set aside as " + damagedIndexName() +
                                             " and a new one started";
    if (!m_stopping) startSweep();
}

// Checks the index once (damage found here has it set aside), makes the table, and adds the
// disk-use column to an index made before it was kept (its rows keep working: their disk use is
// estimated until the sweep measures it).
bool ImageDiskStore::prepareLocked(QSqlDatabase &d) {
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next()) return noteErrorLocked(q.lastError());
    if (const QString verdict = q.value(0).toString(); verdict != u"ok") {
        m_damaged = true;
        m_damage = verdict.left(200);
        return false;
    }
    q.finish();
    if (!q.exec(
            QStringLiteral("CREATE TABLE IF NOT EXISTS images (hash TEXT PRIMARY KEY, size INTEGER NOT NULL, "
                           "last_use INTEGER NOT NULL, disk INTEGER)")) ||
        !q.exec(QStringLiteral("PRAGMA table_info(images)")))
        return noteErrorLocked(q.lastError());
    QSet<QString> columns;
    while (q.next())
        columns.insert(q.value(1).toString());
    q.finish();
    for (const char *needed : {"hash", "size", "last_use"}) {
        if (!columns.contains(QLatin1String(needed))) {
            m_damaged = true;
            m_damage = QStringLiteral("its table has no column %1").arg(QLatin1String(needed));
            return false;
        }
    }
    if ((!columns.contains(QStringLiteral("disk")) &&
         !q.exec(QStringLiteral("ALTER TABLE images ADD COLUMN disk INTEGER"))) ||
        !q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS images_last_use ON images (last_use)")))
        return noteErrorLocked(q.lastError());
    m_ready = true;
    return true;
}

// Prepares a statement. Preparing reads the index's layout, so it too can find the index locked
// elsewhere or damaged: that is noted, and false returned.
bool ImageDiskStore::statementLocked(QSqlQuery &q, const QString &sql) {
    return q.prepare(sql) || noteErrorLocked(q.lastError());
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
    if (!statementLocked(q, QStringLiteral("SELECT size FROM images WHERE hash = ?"))) return std::nullopt;
    q.addBindValue(hash);
    if (!q.exec()) {
        noteErrorLocked(q.lastError());
        return std::nullopt;
    }
    if (!q.next()) return std::nullopt;
    const qint64 size = q.value(0).toLongLong();
    q.finish();
    QFile f(pathOf(hash));
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    if (bytes.isEmpty() || bytes.size() != size) {
        // A file that went missing or was cut short: forget it.
        QSqlQuery del(d);
        if (statementLocked(del, QStringLiteral("DELETE FROM images WHERE hash = ?"))) {
            del.addBindValue(hash);
            if (!del.exec()) noteErrorLocked(del.lastError());
        }
        QFile::remove(pathOf(hash));
        return std::nullopt;
    }
    QSqlQuery touch(d);
    // When the use cannot be noted the bytes are still served.
    if (statementLocked(touch, QStringLiteral("UPDATE images SET last_use = ? WHERE hash = ?"))) {
        touch.addBindValue(nextStampLocked());
        touch.addBindValue(hash);
        if (!touch.exec()) noteErrorLocked(touch.lastError());
    }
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
    bool indexed = statementLocked(
        q, QStringLiteral("INSERT OR REPLACE INTO images (hash, size, last_use, disk) VALUES (?, ?, ?, ?)"));
    if (indexed) {
        q.addBindValue(hash);
        q.addBindValue(qint64(bytes.size()));
        q.addBindValue(nextStampLocked());
        q.addBindValue(diskUseOf(path));
        indexed = q.exec() || noteErrorLocked(q.lastError());
    }
    if (!indexed) {
        // Not indexed (locked elsewhere, damaged): dropped with its file, downloaded again later.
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
        if (statementLocked(q, QStringLiteral("DELETE FROM images WHERE hash = ?"))) {
            q.addBindValue(hash);
            if (!q.exec()) noteErrorLocked(q.lastError());
        }
    }
    QFile::remove(pathOf(hash));
}

void ImageDiskStore::clear() {
    QMutexLocker lock(&m_mutex);
    QSqlDatabase d;
    if (indexLocked(d)) {
        QSqlQuery q(d);
        if (!q.exec(QStringLiteral("DELETE FROM images"))) noteErrorLocked(q.lastError());
    }
    // The files go even when the index could not be used: a row whose file is gone is forgotten
    // when it is next read.
    QDirIterator it(m_folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString name = it.nextFileInfo().fileName();
        if (isImageFileName(name)) QFile::remove(pathOf(name));
    }
}

// Evicts the least recently used files, at most `limit`, while the store is beyond a cap. True
// when it still is.
bool ImageDiskStore::evictLocked(QSqlDatabase &d, int limit) {
    QSqlQuery total(d);
    if (!total.exec(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(%1), 0) FROM images").arg(kDiskOfRow)) ||
        !total.next())
        return noteErrorLocked(total.lastError());
    qint64 files = total.value(0).toLongLong();
    qint64 bytes = total.value(1).toLongLong();
    total.finish();
    const auto over = [&] { return bytes > m_cap || files > m_maxFiles; };
    if (!over()) return false;
    QSqlQuery oldest(d);
    if (!statementLocked(
            oldest,
            QStringLiteral("SELECT hash, %1 FROM images ORDER BY last_use ASC LIMIT ?").arg(kDiskOfRow)))
        return false;
    oldest.addBindValue(limit);
    if (!oldest.exec()) return noteErrorLocked(oldest.lastError());
    QStringList gone;
    while (over() && oldest.next()) {
        gone << oldest.value(0).toString();
        bytes -= oldest.value(1).toLongLong();
        --files;
    }
    oldest.finish();
    if (gone.isEmpty()) return false;
    // The rows go first, then their files: an eviction that cannot finish leaves both.
    if (!d.transaction()) return noteErrorLocked(d.lastError());
    QSqlQuery del(d);
    if (!statementLocked(del, QStringLiteral("DELETE FROM images WHERE hash = ?"))) {
        d.rollback();
        return false;
    }
    for (const QString &hash : std::as_const(gone)) {
        del.bindValue(0, hash);
        if (!del.exec()) {
            const QSqlError error = del.lastError();
            del.finish();
            d.rollback();
            return noteErrorLocked(error);
        }
    }
    del.finish();
    if (!d.commit()) {
        const QSqlError error = d.lastError();
        d.rollback();
        return noteErrorLocked(error);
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
    for (qsizetype i = 0; i < names.size(); ++i)
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    QSqlQuery q(d);
    if (!statementLocked(q, QStringLiteral("SELECT hash, disk FROM images WHERE hash IN (%1)").arg(marks)))
        return false;
    for (const QString &name : names)
        q.addBindValue(name.left(64));
    if (!q.exec()) return noteErrorLocked(q.lastError());
    QHash<QString, bool> known; // hash -> its disk use is measured
    while (q.next())
        known.insert(q.value(0).toString(), !q.value(1).isNull());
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
    if (!d.transaction()) return noteErrorLocked(d.lastError());
    QSqlQuery set(d);
    if (!statementLocked(set, QStringLiteral("UPDATE images SET disk = ? WHERE hash = ?"))) {
        d.rollback();
        return false;
    }
    for (const QString &hash : std::as_const(unmeasured)) {
        set.bindValue(0, diskUseOf(pathOf(hash)));
        set.bindValue(1, hash);
        if (!set.exec()) {
            const QSqlError error = set.lastError();
            set.finish();
            d.rollback();
            return noteErrorLocked(error);
        }
    }
    set.finish();
    if (!d.commit()) {
        const QSqlError error = d.lastError();
        d.rollback();
        return noteErrorLocked(error);
    }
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
            if (!statementLocked(q, QStringLiteral("SELECT hash FROM images WHERE last_use < ?"))) return;
            q.addBindValue(startStamp);
            if (!q.exec()) {
                noteErrorLocked(q.lastError());
                return;
            }
            while (q.next())
                if (const QString hash = q.value(0).toString(); !seen.contains(hash)) missing << hash;
        }
        for (qsizetype from = 0; from < missing.size() && !m_stopping; from += kSweepBatch) {
            QMutexLocker lock(&m_mutex);
            QSqlDatabase d;
            if (!indexLocked(d)) return;
            if (!d.transaction()) {
                noteErrorLocked(d.lastError());
                return;
            }
            QSqlQuery del(d);
            if (!statementLocked(del, QStringLiteral("DELETE FROM images WHERE hash = ? AND last_use < ?"))) {
                d.rollback();
                return;
            }
            for (const QString &hash : missing.mid(from, kSweepBatch)) {
                del.bindValue(0, hash);
                del.bindValue(1, startStamp);
                if (!del.exec()) {
                    noteErrorLocked(del.lastError());
                    del.finish();
                    d.rollback();
                    return;
                }
            }
            del.finish();
            if (!d.commit()) {
                noteErrorLocked(d.lastError());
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
    if (!q.exec(QStringLiteral("SELECT COALESCE(SUM(size), 0) FROM images"))) {
        noteErrorLocked(q.lastError());
        return 0;
    }
    if (!q.next()) return 0;
    return q.value(0).toLongLong();
}

qint64 ImageDiskStore::diskBytes() {
    QMutexLocker lock(&m_mutex);
    QSqlDatabase d;
    if (!indexLocked(d)) return 0;
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM images").arg(kDiskOfRow))) {
        noteErrorLocked(q.lastError());
        return 0;
    }
    if (!q.next()) return 0;
    return q.value(0).toLongLong();
}

int ImageDiskStore::count() {
    QMutexLocker lock(&m_mutex);
    QSqlDatabase d;
    if (!indexLocked(d)) return 0;
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM images"))) {
        noteErrorLocked(q.lastError());
        return 0;
    }
    if (!q.next()) return 0;
    return q.value(0).toInt();
}

bool ImageDiskStore::contains(const QString &address) {
    const QString hash = hashOf(address);
    QMutexLocker lock(&m_mutex);
    QSqlDatabase d;
    if (!indexLocked(d)) return false;
    QSqlQuery q(d);
    if (!statementLocked(q, QStringLiteral("SELECT 1 FROM images WHERE hash = ?"))) return false;
    q.addBindValue(hash);
    if (!q.exec()) return noteErrorLocked(q.lastError());
    return q.next() && QFile::exists(pathOf(hash));
}

} // namespace kv
