// The disk store of image bytes on real files and a real SQLite index: the caps by disk use and by
// number of files, the sweep at start of files the index does not know, an index written before
// disk use was kept, a damaged index set aside and rebuilt, an index locked by another connection.
#include "images/image_disk_store.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>
#include <future>
#include <sys/stat.h>

using namespace kv;
using namespace std::chrono_literals;

namespace {

QString address(int i) {
    return QStringLiteral("http://images.example/%1.png").arg(i);
}

QByteArray tiny(int i) {
    return QByteArray("tiny logo ") + QByteArray::number(i);
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What the image files in a folder occupy on disk, as the file system tells it.
qint64 allocatedInFolder(const QString &folder, int *files = nullptr) {
    qint64 total = 0;
    int n = 0;
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString &name : names) {
        if (name.startsWith(ImageDiskStore::indexName())) continue;
        struct stat st {};
        if (::stat(QFile::encodeName(folder + u'/' + name).constData(), &st) != 0) continue;
        total += qint64(st.st_blocks) * 512;
        ++n;
    }
    if (files) *files = n;
    return total;
}

// The disk use of a file of `size` bytes in `folder`'s file system.
qint64 unitFor(const QString &folder, qsizetype size) {
    const QString probe = folder + QStringLiteral("/probe");
    writeFile(probe, QByteArray(size, 'p'));
    const qint64 use = ImageDiskStore::diskUseOf(probe);
    QFile::remove(probe);
    return use;
}

// Runs SQL on the index of a folder through a connection of its own.
struct IndexConnection {
    explicit IndexConnection(const QString &folder)
        : name(QStringLiteral("test_") + QUuid::createUuid().toString(QUuid::Id128)) {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(folder + u'/' + ImageDiskStore::indexName());
        d.open();
    }
    ~IndexConnection() {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    QSqlQuery query() const { return QSqlQuery(QSqlDatabase::database(name, false)); }
    QString name;
};

// The warnings of the store's logging category while it lives.
class StoreWarnings {
public:
    StoreWarnings() {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&StoreWarnings::handle);
        s_previous = m_previous;
    }
    ~StoreWarnings() { qInstallMessageHandler(m_previous); }
    QStringList lines() const {
        QMutexLocker lock(&s_mutex);
        return s_lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type == QtWarningMsg && context.category &&
            QByteArray(context.category) == "kestrovane.images.store") {
            QMutexLocker lock(&s_mutex);
            s_lines << text;
        }
        if (s_previous) s_previous(type, context, text);
    }
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
    QtMessageHandler m_previous;
};

QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestImageDiskStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Many tiny files fill the store by what they occupy (whole blocks), not by their bytes; and
    // the number of files has a cap of its own. The least recently written go first.
    void capsByDiskUseAndFileCount_data() {
        QTest::addColumn<int>("capInUnits"); // 0: the default cap
        QTest::addColumn<int>("maxFiles");
        QTest::addColumn<int>("kept");
        QTest::newRow("disk use") << 12 << ImageDiskStore::kDefaultMaxFiles << 12;
        QTest::newRow("file count") << 0 << 9 << 9;
    }
    void capsByDiskUseAndFileCount() {
        QFETCH(int, capInUnits);
        QFETCH(int, maxFiles);
        QFETCH(int, kept);
        QTemporaryDir dir;
        const qint64 unit = unitFor(dir.path(), tiny(0).size());
        QVERIFY(unit >= tiny(0).size());
        const qint64 cap = capInUnits ? capInUnits * unit : ImageDiskStore::kDefaultCap;
        ImageDiskStore store(dir.path(), cap, maxFiles);
        store.waitForSweep();
        const int written = 40;
        for (int i = 0; i < written; ++i)
            QVERIFY(store.write(address(i), tiny(i)));
        QCOMPARE(store.count(), kept);
        // The store's own account and the file system agree, and both are within the cap.
        int files = 0;
        const qint64 allocated = allocatedInFolder(dir.path(), &files);
        QCOMPARE(files, kept);
        QCOMPARE(store.diskBytes(), allocated);
        QVERIFY(allocated <= cap);
        QCOMPARE(store.totalBytes() < allocated, true); // tiny files take more than their bytes
        for (int i = 0; i < written; ++i) {
            const bool expected = i >= written - kept;
            QCOMPARE(store.contains(address(i)), expected);
            QCOMPARE(QFile::exists(dir.filePath(ImageDiskStore::hashOf(address(i)))), expected);
        }
        QCOMPARE(store.read(address(written - 1)), std::optional<QByteArray>(tiny(written - 1)));
    }

    // Files the index does not know (a crash between writing a file and indexing it, a temporary
    // file of a write that never ended) are removed at start; rows whose files are gone are
    // forgotten; everything else is kept.
    void unknownFilesAreSweptAtStart() {
        QTemporaryDir dir;
        {
            ImageDiskStore store(dir.path());
            for (int i = 0; i < 3; ++i)
                QVERIFY(store.write(address(i), tiny(i)));
        }
        const QString orphan = dir.filePath(ImageDiskStore::hashOf(address(7)));
        const QString temporary =
            dir.filePath(ImageDiskStore::hashOf(address(8)) + QStringLiteral(".Ab12Cd"));
        const QString halfTemporary =
            dir.filePath(ImageDiskStore::hashOf(address(0)) + QStringLiteral(".x9Y8z7"));
        const QString other = dir.filePath(QStringLiteral("notes.txt"));
        for (const QString &path : {orphan, temporary, halfTemporary, other})
            QVERIFY(writeFile(path, "left over"));
        QVERIFY(QFile::remove(dir.filePath(ImageDiskStore::hashOf(address(1)))));

        ImageDiskStore store(dir.path());
        store.waitForSweep();
        QVERIFY(!QFile::exists(orphan));
        QVERIFY(!QFile::exists(temporary));
        QVERIFY(!QFile::exists(halfTemporary));
        QVERIFY(QFile::exists(other)); // not one of the store's names
        QVERIFY(QFile::exists(dir.filePath(ImageDiskStore::indexName())));
        QCOMPARE(store.count(), 2);
        QCOMPARE(store.read(address(0)), std::optional<QByteArray>(tiny(0)));
        QCOMPARE(store.read(address(2)), std::optional<QByteArray>(tiny(2)));
        QVERIFY(!store.read(address(7)));
        int files = 0;
        QCOMPARE(store.diskBytes(), allocatedInFolder(dir.path(), &files) - ImageDiskStore::diskUseOf(other));
        QCOMPARE(files, 3);
    }

    // An index written before disk use was kept keeps working: its rows are read, measured by the
    // sweep, and the store is brought under its caps at start.
    void indexWithoutDiskUseKeepsWorking() {
        QTemporaryDir dir;
        {
            IndexConnection old(dir.path());
            QSqlQuery q = old.query();
            QVERIFY(
                q.exec(QStringLiteral("CREATE TABLE images (hash TEXT PRIMARY KEY, size INTEGER NOT NULL, "
                                      "last_use INTEGER NOT NULL)")));
            QVERIFY(q.exec(QStringLiteral("CREATE INDEX images_last_use ON images (last_use)")));
            for (int i = 0; i < 4; ++i) {
                const QString hash = ImageDiskStore::hashOf(address(i));
                QVERIFY(writeFile(dir.filePath(hash), tiny(i)));
                q.prepare(QStringLiteral("INSERT INTO images (hash, size, last_use) VALUES (?, ?, ?)"));
                q.addBindValue(hash);
                q.addBindValue(tiny(i).size());
                q.addBindValue(1000 + i);
                QVERIFY(q.exec());
            }
        }
        ImageDiskStore store(dir.path(), ImageDiskStore::kDefaultCap, 3);
        store.waitForSweep();
        QCOMPARE(store.count(), 3);
        QVERIFY(!QFile::exists(dir.filePath(ImageDiskStore::hashOf(address(0))))); // the oldest
        for (int i = 1; i < 4; ++i)
            QCOMPARE(store.read(address(i)), std::optional<QByteArray>(tiny(i)));
        QCOMPARE(store.diskBytes(), allocatedInFolder(dir.path()));
        IndexConnection check(dir.path());
        QSqlQuery q = check.query();
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM images WHERE disk IS NULL")) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    // A damaged index is logged once, set aside (kept for a look) and replaced; the files it knew
    // are swept, and the store works after, in this run and the next.
    void damagedIndexIsSetAsideAndRebuilt_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("garbage") << QStringLiteral("garbage");
        QTest::newRow("cut short") << QStringLiteral("cut short");
        QTest::newRow("unknown table") << QStringLiteral("unknown table");
    }
    void damagedIndexIsSetAsideAndRebuilt() {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        const int stored = 5;
        {
            ImageDiskStore store(dir.path());
            for (int i = 0; i < stored; ++i)
                QVERIFY(store.write(address(i), tiny(i)));
        }
        {
            // Rows enough for an index of many pages.
            IndexConnection other(dir.path());
            QSqlQuery q = other.query();
            QVERIFY(q.exec(QStringLiteral("BEGIN")));
            for (int i = 1000; i < 1300; ++i) {
                q.prepare(QStringLiteral("INSERT INTO images (hash, size, last_use) VALUES (?, 10, ?)"));
                q.addBindValue(ImageDiskStore::hashOf(address(i)));
                q.addBindValue(i);
                QVERIFY(q.exec());
            }
            QVERIFY(q.exec(QStringLiteral("COMMIT")));
        }
        const QString index = dir.filePath(ImageDiskStore::indexName());
        QFile f(index);
        if (damage == u"garbage") {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            for (int i = 0; i < 500; ++i)
                f.write("this is not an index of images\n");
        } else if (damage == u"cut short") {
            QVERIFY(f.size() > 4 * 4096);
            QVERIFY(f.resize(f.size() / 2 + 100));
        } else {
            IndexConnection other(dir.path());
            QSqlQuery q = other.query();
            QVERIFY(q.exec(QStringLiteral("DROP TABLE images")));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE images (id INTEGER PRIMARY KEY)")));
        }
        f.close();
        const QByteArray damaged = contents(index);

        StoreWarnings warnings;
        {
            ImageDiskStore store(dir.path());
            store.waitForSweep();
            QCOMPARE(warnings.lines().size(), 1);
            QVERIFY2(warnings.lines().value(0).contains(ImageDiskStore::damagedIndexName()),
                     qPrintable(warnings.lines().value(0)));
            QCOMPARE(contents(dir.filePath(ImageDiskStore::damagedIndexName())), damaged);
            // The files of the old index are gone; the new one works.
            QCOMPARE(store.count(), 0);
            int files = 0;
            allocatedInFolder(dir.path(), &files);
            QCOMPARE(files, 0); // only the new index and the one set aside are left
            QVERIFY(!store.read(address(0)));
            QVERIFY(store.write(address(0), tiny(0)));
            QCOMPARE(store.read(address(0)), std::optional<QByteArray>(tiny(0)));
        }
        ImageDiskStore again(dir.path());
        again.waitForSweep();
        QCOMPARE(again.read(address(0)), std::optional<QByteArray>(tiny(0)));
        QCOMPARE(warnings.lines().size(), 1);
    }

    // Another connection holding the index locked: a write gives up within a short, bounded wait
    // (dropped with its file) instead of holding the store; once the lock is gone writes succeed.
    void lockedIndexDoesNotHoldTheStore() {
        QTemporaryDir dir;
        ImageDiskStore store(dir.path());
        store.waitForSweep();
        QVERIFY(store.write(address(0), tiny(0)));
        StoreWarnings warnings;
        IndexConnection holder(dir.path());
        QSqlQuery lock = holder.query();
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        // On a thread of its own, so that a write stuck on the lock cannot hang the test.
        auto writing = std::async(std::launch::async, [&] { return store.write(address(1), tiny(1)); });
        QVERIFY(writing.wait_for(4s) == std::future_status::ready); // a wait of seconds was the fault
        QVERIFY(!writing.get());
        QVERIFY(!QFile::exists(dir.filePath(ImageDiskStore::hashOf(address(1)))));
        auto reading = std::async(std::launch::async, [&] { return store.read(address(0)); });
        QVERIFY(reading.wait_for(4s) == std::future_status::ready);
        QVERIFY(!reading.get());              // a miss, not a wait
        QCOMPARE(warnings.lines().size(), 1); // said once

        QVERIFY(lock.exec(QStringLiteral("COMMIT")));
        QTRY_VERIFY_WITH_TIMEOUT(store.write(address(1), tiny(1)), 10000);
        QCOMPARE(store.read(address(1)), std::optional<QByteArray>(tiny(1)));
        QCOMPARE(store.read(address(0)), std::optional<QByteArray>(tiny(0)));
        QCOMPARE(warnings.lines().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestImageDiskStore)
#include "tst_image_disk_store.moc"
