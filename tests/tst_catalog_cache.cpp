// The library cache on real files with real gzip, and the background-parse rule.
#include "store/catalog_cache.h"
#include "net/http_client.h"
#include "system/perf_log.h"
#include "util/wait.h"
#include "support/gzip.h"
#include "support/factories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace kv;
using namespace kv::test;

namespace {

using kv::test::gunzip;
using kv::test::gzip;

// Big-endian four-byte encoding, matching the length fields of the cache layout.
QByteArray be32(quint32 v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}

// The decompressed layout, written independently of the cache's own writer.
QByteArray layout(quint32 version, const QByteArray &kind, const QList<QByteArray> &blobs) {
    // The layout is: version, blob count, a one-byte kind length, the kind bytes, then each blob
    // as a four-byte length followed by its bytes. The minimum header is therefore 4+4+1 = 9
    // bytes.
    QByteArray out = be32(version) + be32(quint32(blobs.size())) + char(kind.size()) + kind;
    for (const QByteArray &b : blobs) out += be32(quint32(b.size())) + b;
    return out;
}

// The six blobs cover JSON text, an empty blob, a blob larger than 65,535 bytes (70,000 zeros plus
// "end") and non-text bytes, so lengths and binary content both round-trip.
const QList<QByteArray> kSix = {QByteArray("{\"user_info\":{}}"), QByteArray(), QByteArray("[1,2]"),
                                QByteArray(70000, '\x00') + "end", QByteArray("\xff\xfe binary \x01", 12), QByteArray("[]")};

} // namespace

class TestCatalogCache : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_lib;

    // Rebuilds the file path the cache is expected to use: the library subfolder, the source key
    // and ".lib".
    QString pathOf(const Source &s) const { return m_lib + u'/' + CatalogCache::keyOf(s) + QStringLiteral(".lib"); }

private Q_SLOTS:
    // All cache files go under the temporary folder, in its "library" subfolder.
    void initTestCase() {
        CatalogCache::setBaseFolder(m_dir.path());
        m_lib = m_dir.path() + QStringLiteral("/library");
    }
    // Clearing before every test and data row keeps files from earlier cases from being loaded.
    void init() { waitTask(CatalogCache::clear()); }

    // The expected keys are fixed strings, so any change to how keys are derived shows up here.
    // Files are found by key, so such a change would stop saved copies from loading.
    void keyRule() {
        QCOMPARE(CatalogCache::keyOf(test::makeSource(QStringLiteral("S"), SourceType::xtream,
                                                      QStringLiteral("http://host:8080"),
                                                      QStringLiteral("joe"), QStringLiteral("pw"))),
                 QStringLiteral("ee7a5504829c93dc4759"));
        QCOMPARE(CatalogCache::keyOf(test::makeSource(QStringLiteral("S"), SourceType::m3u,
                                                      QStringLiteral("http://h/list.m3u?x=é"))),
                 QStringLiteral("472021520538fb7a4f2a"));
        // the password is not part of the key; the user is
        const Source a = test::makeSource(QStringLiteral("S"), SourceType::xtream, QStringLiteral("http://h"),
                                          QStringLiteral("u"), QStringLiteral("one"));
        const Source b = test::makeSource(QStringLiteral("S"), SourceType::xtream, QStringLiteral("http://h"),
                                          QStringLiteral("u"), QStringLiteral("two"));
        const Source c = test::makeSource(QStringLiteral("S"), SourceType::xtream, QStringLiteral("http://h"),
                                          QStringLiteral("v"), QStringLiteral("one"));
        QCOMPARE(CatalogCache::keyOf(a), CatalogCache::keyOf(b));
        QVERIFY(CatalogCache::keyOf(a) != CatalogCache::keyOf(c));
    }

    void roundTrip() {
        const Source xt =
            test::makeSource(QStringLiteral("S"), SourceType::xtream, QStringLiteral("http://h:80"),
                             QStringLiteral("u"), QStringLiteral("p"));
        // Before any save there is nothing to load.
        QVERIFY(!waitTask(CatalogCache::load(xt)));
        waitTask(CatalogCache::save(xt, QStringLiteral("x"), kSix));

        const auto lib = waitTask(CatalogCache::load(xt));
        QVERIFY(lib);
        QCOMPARE(lib->kind, QStringLiteral("x"));
        QCOMPARE(lib->blobs, kSix);
        // savedAt is taken from the file's modification time.
        QCOMPARE(lib->savedAt, QFileInfo(pathOf(xt)).lastModified());

        // the file is one gzip stream in the documented layout, readable by the user alone
        QFile f(pathOf(xt));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file decompresses to exactly the layout built by hand above, with version 1.
        QCOMPARE(gunzip(f.readAll()), layout(1, "x", kSix));
        const auto groupOrOther = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // Ignoring the owner's own bits, only owner read and write may remain; the file grants
        // nothing to group or others.
        QCOMPARE(QFile::permissions(pathOf(xt)) & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(!(QFile::permissions(m_lib) & groupOrOther));

        // a new password reads the same copy
        QVERIFY(waitTask(CatalogCache::load(test::makeSource(QStringLiteral("S"), SourceType::xtream,
                                                             QStringLiteral("http://h:80"),
                                                             QStringLiteral("u"), QStringLiteral("new")))));
        // A different user with no saved copy finds nothing.
        QVERIFY(!waitTask(CatalogCache::load(test::makeSource(
            QStringLiteral("S"), SourceType::xtream, QStringLiteral("http://h:80"), QStringLiteral("w")))));
    }

    void damagedFilesAreMissing_data() {
        QTest::addColumn<QByteArray>("file");
        const QByteArray good = layout(1, "m", {QByteArray("#EXTM3U\n#EXTINF:-1,A\nhttp://a/1\n")});
        QTest::newRow("control: intact") << gzip(good);
        QTest::newRow("version 2") << gzip(layout(2, "m", {QByteArray("x")}));
        // Five bytes cannot hold the nine-byte header.
        QTest::newRow("shorter than 9 bytes") << gzip(QByteArray("\x00\x00\x00\x01\x00", 5));
        QTest::newRow("truncated inside the last blob") << gzip(good.left(good.size() - 5));
        // The blob count is patched to 1 and then a length of 2^30 follows, with only three bytes
        // behind it.
        QTest::newRow("blob length past the end") << gzip(layout(1, "m", {}).replace(4, 4, be32(1)) + be32(1u << 30) + "abc");
        QTest::newRow("kind not UTF-8") << gzip(layout(1, "\xc3\x28", {QByteArray("x")}));
        // Cutting 12 bytes removes the 8-byte gzip trailer and part of the compressed data.
        QTest::newRow("gzip cut short") << gzip(good).left(gzip(good).size() - 12);
        QTest::newRow("checksum wrong") << [&] {
            QByteArray g = gzip(good);
            // Size minus 6 falls inside the trailer's CRC-32, so the data inflates but fails the
            // checksum.
            g[g.size() - 6] = char(g[g.size() - 6] ^ 0x55);
            return g;
        }();
        // Rows whose tag starts with "control" must load; trailing bytes after the stream or after
        // the last blob are tolerated.
        QTest::newRow("control: bytes after the gzip stream") << gzip(good) + QByteArray("trailing bytes");
        QTest::newRow("control: bytes after the last blob") << gzip(good + QByteArray("tail"));
        QTest::newRow("trailer's size damaged") << [&] {
            QByteArray g = gzip(good);
            // The last byte is the top byte of the trailer's uncompressed-size field, which no
            // longer matches.
            g[g.size() - 1] = char(0x7f);
            return g;
        }();
        // Only the first gzip stream is read, so its truncated layout fails even though a whole
        // copy follows.
        QTest::newRow("two gzip streams, the first cut") << gzip(good.left(20)) + gzip(good);
        QTest::newRow("not gzip") << good;
        QTest::newRow("empty file") << QByteArray();
    }
    void damagedFilesAreMissing() {
        QFETCH(QByteArray, file);
        const Source s =
            test::makeSource(QStringLiteral("S"), SourceType::m3u, QStringLiteral("http://h/l.m3u"));
        QDir().mkpath(m_lib);
        QFile f(pathOf(s));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(file);
        f.close();
        const auto lib = waitTask(CatalogCache::load(s));
        // A row must load exactly when its tag marks it as a control.
        QCOMPARE(lib.has_value(), QByteArray(QTest::currentDataTag()).startsWith("control"));
        if (lib) QCOMPARE(lib->blobs.value(0), QByteArray("#EXTM3U\n#EXTINF:-1,A\nhttp://a/1\n"));
    }

    void decompressedCapIsKept() {
        const Source s =
            test::makeSource(QStringLiteral("S"), SourceType::m3u, QStringLiteral("http://h/big.m3u"));
        waitTask(CatalogCache::save(s, QStringLiteral("m"), {QByteArray(50000, 'a')}));
        // The limit is restored before QVERIFY, because a failed check returns at once and would
        // leave the lowered limit for later tests.
        const qint64 old = DownloadLimits::decompressed;
        DownloadLimits::decompressed = 40000;
        // With the 50,000-byte blob over the lowered 40,000 limit, the load reports nothing.
        const bool loaded = waitTask(CatalogCache::load(s)).has_value();
        DownloadLimits::decompressed = old;
        QVERIFY(!loaded);
        // The same file loads again once the limit is back, so a refused load leaves the file in
        // place.
        QVERIFY(waitTask(CatalogCache::load(s)).has_value());
    }

    void savesOfOneKeyRunOneAtATime() {
        const Source s =
            test::makeSource(QStringLiteral("S"), SourceType::m3u, QStringLiteral("http://h/l.m3u"));
        std::vector<QCoro::Task<void>> saves;
        // All eight saves are created before any is awaited, so they overlap for one key.
        for (int i = 0; i < 8; ++i)
            saves.push_back(CatalogCache::save(s, QStringLiteral("m"), {QByteArray(300000 + i, char('a' + i))}));
        for (auto &t : saves)
            waitTask(std::move(t));
        const auto lib = waitTask(CatalogCache::load(s));
        QVERIFY(lib);
        // The blob from the eighth call is 300,007 copies of 'a'+7, i.e. 'h'.
        QCOMPARE(lib->blobs, QList<QByteArray>{QByteArray(300007, 'h')}); // the last call wins
        // Only the final .lib file is left, with no temporary files beside it.
        QCOMPARE(QDir(m_lib).entryList(QDir::Files), QStringList{CatalogCache::keyOf(s) + QStringLiteral(".lib")});
    }

    void sizeAndClear() {
        const Source a = test::makeSource(QStringLiteral("S"), SourceType::m3u, QStringLiteral("http://a"));
        const Source b = test::makeSource(QStringLiteral("S"), SourceType::xtream, QStringLiteral("http://b"),
                                          QStringLiteral("u"));
        waitTask(CatalogCache::save(a, QStringLiteral("m"), {QByteArray(1000, 'a')}));
        waitTask(CatalogCache::save(b, QStringLiteral("x"), kSix));
        // A .part leftover and a foreign file are placed in the folder to show that size counts
        // only .lib files and clear removes only those.
        QFile part(m_lib + QStringLiteral("/leftover.lib.part"));
        QVERIFY(part.open(QIODevice::WriteOnly));
        part.write("half");
        part.close();
        QFile foreign(m_lib + QStringLiteral("/notes.txt"));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write("keep");
        foreign.close();

        QCOMPARE(waitTask(CatalogCache::size()), QFileInfo(pathOf(a)).size() + QFileInfo(pathOf(b)).size());
        waitTask(CatalogCache::clear());
        QCOMPARE(waitTask(CatalogCache::size()), 0);
        QVERIFY(!waitTask(CatalogCache::load(a)));
        QVERIFY(part.exists());
        QVERIFY(foreign.exists());
    }

    void withoutAFolderNothingHappens() {
        // The library folder cannot be created under this path, so every operation must quietly do
        // nothing.
        CatalogCache::setBaseFolder(QStringLiteral("/proc/no-such-place"));
        const Source s = test::makeSource(QStringLiteral("S"), SourceType::m3u, QStringLiteral("http://a"));
        waitTask(CatalogCache::save(s, QStringLiteral("m"), {QByteArray("x")}));
        QVERIFY(!waitTask(CatalogCache::load(s)));
        QCOMPARE(waitTask(CatalogCache::size()), 0);
        waitTask(CatalogCache::clear());
        // The real base folder is restored for the tests that follow.
        CatalogCache::setBaseFolder(m_dir.path());
    }

    // The two rows sit on either side of the size threshold: 204,799 bytes runs on the calling
    // thread and 204,800 on another thread.
    void parseAwayMovesLargeInputsToAWorker_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("onWorker");
        QTest::newRow("204,799 bytes") << qint64(204799) << false;
        QTest::newRow("204,800 bytes") << qint64(204800) << true;
    }
    void parseAwayMovesLargeInputsToAWorker() {
        QFETCH(qint64, size);
        QFETCH(bool, onWorker);
        PerfLog::start();
        QThread *ranOn = nullptr;
        const CatalogPtr c = waitTask(parseAway(QStringLiteral("parse library"), size, [&ranOn] {
            ranOn = QThread::currentThread();
            return emptyCatalog();
        }));
        QCOMPARE(c, emptyCatalog());
        QCOMPARE(ranOn != QThread::currentThread(), onWorker);
        // Each run adds a timing line that starts with its label.
        QVERIFY(PerfLog::report().last().startsWith(QStringLiteral("parse library: ")));

        // a failing job passes its error on and is still timed
        PerfLog::start();
        // The job's exception must reach the caller through waitTask; QFAIL is reached only if
        // nothing was thrown.
        try {
            waitTask(parseAway(QStringLiteral("parse saved library"), size,
                               []() -> CatalogPtr { throw FormatError(QStringLiteral("broken")); }));
            QFAIL("no error");
        } catch (const FormatError &e) {
            QCOMPARE(e.text(), QStringLiteral("broken"));
        }
        QVERIFY(PerfLog::report().last().startsWith(QStringLiteral("parse saved library: ")));
        // Even a failed job is timed in milliseconds.
        QVERIFY(PerfLog::report().last().endsWith(QStringLiteral(" ms")));
    }
};

QTEST_GUILESS_MAIN(TestCatalogCache)
#include "tst_catalog_cache.moc"
