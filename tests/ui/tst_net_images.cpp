// The network image provider against the loopback server: memory cache, disk store across a
// restart, broken and oversized pictures, the cache limits, request headers and cancellation.
#include "app_state_fixture.h"
#include "image_cache.h"
#include "images/image_decode.h"
#include "images/image_disk_store.h"
#include "images/image_memory_cache.h"
#include "images/net_image_provider.h"
#include "support/loopback_server.h"
#include "tiles/poster_art.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <zlib.h>

// Registers Reply as a metatype so it can be a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(kv::test::Reply)

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

// Saves the image in the named format into a QBuffer over an in-memory byte array and returns
// those bytes.
QByteArray encoded(const QImage &image, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Builds a solid-colour, opaque PNG of the given size, used as the server's picture.
QByteArray poster(int w, int h, QColor colour = Qt::darkCyan) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return encoded(image, "PNG");
}

// A small PNG whose header claims width × height: the bytes of a decompression bomb as far as the
// decoder can tell before decoding.
QByteArray claimedPng(quint32 w, quint32 h) {
    // Starts from a valid 1×1 PNG and patches only its IHDR width and height. The small pixel data
    // then no longer matches the large size the header claims.
    QByteArray png = poster(1, 1);
    // signature (8), length (4), "IHDR" (4), then width and height
    qToBigEndian(w, png.data() + 16);
    qToBigEndian(h, png.data() + 20);
    // The chunk CRC covers the type plus its 13 data bytes: 17 bytes from offset 12. It is stored
    // right after them, at 16 + 13 = 29. Recomputing it keeps the header consistent, so the
    // claimed size is the only thing out of place.
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(png.constData() + 12), 17));
    qToBigEndian(crc, png.data() + 29);
    return png;
}

// Result of one request. The image is null whenever the provider gave no texture.
struct Loaded {
    QImage image;
    QString error;
};

Loaded load(NetImageProvider &provider, const QUrl &source, QSize requested = {}) {
    const QString id = source.toString().mid(QStringLiteral("image://net/").size());
    std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, requested));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    if (!finished.wait(10000)) return {QImage(), QStringLiteral("no answer")};
    Loaded out;
    out.error = response->errorString();
    if (std::unique_ptr<QQuickTextureFactory> f{response->textureFactory()}) out.image = f->image();
    return out;
}

// A loader over its own caches in a folder of its own, as the application would have after a start.
struct Images {
    // The defaults (300 images, 48 MiB) equal what the shared cache reports after default limits
    // are set later in this file. Members are declared so that each is constructed before the
    // object that takes it (memory and disk before loader, loader before provider) and destroyed
    // after it.
    explicit Images(const QString &folder, int maxImages = 300, qint64 maxBytes = 48LL << 20,
                    qint64 diskCap = ImageDiskStore::kDefaultCap)
        : memory(maxImages, maxBytes), disk(folder, diskCap), loader(memory, disk), provider(&loader) {}
    // Waits for the loader's workers before the members are destroyed, so no worker is still
    // running against caches that are being torn down.
    ~Images() { loader.waitForWorkers(); }
    ImageMemoryCache memory;
    ImageDiskStore disk;
    NetImageLoader loader;
    NetImageProvider provider;
};

} // namespace

class TestNetImages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first load decodes 400×600 at width 340, giving a height of 600 × 340 / 400 = 510. The
    // second load is served from memory: the server still sees one request and memoryHits is 1.
    // The cache's byte count equals exactly the one decoded image.
    void memoryThenDiskAfterRestart() {
        LoopbackServer server;
        server.route(QStringLiteral("/p.png"), Reply::bytes(poster(400, 600), "image/png"));
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("images"));
        const QUrl source = netImageSource(server.url(QStringLiteral("/p.png")).toString());
        {
            Images images(folder);
            const Loaded first = load(images.provider, source, QSize(340, 0));
            QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
            QCOMPARE(first.image.size(), QSize(340, 510)); // decoded at the drawn width
            const Loaded second = load(images.provider, source, QSize(340, 0));
            QCOMPARE(second.image.size(), QSize(340, 510));
            QCOMPARE(server.requestCount(QStringLiteral("/p.png")), 1);
            QCOMPARE(int(images.loader.counters().memoryHits), 1);
            QCOMPARE(images.memory.count(), 1);
            QCOMPARE(images.memory.bytes(), first.image.sizeInBytes());
            QCOMPARE(images.disk.count(), 1);
        }
        // The stored file is private, the folder too.
        const QString file =
            folder + u'/' + ImageDiskStore::hashOf(server.url(QStringLiteral("/p.png")).toString());
        // These are every group and other bit. The stored file must be readable by its owner and
        // carry none of them. The folder is checked only for group and other read and traverse.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        QVERIFY(QFileInfo(file).permissions().testFlag(QFileDevice::ReadOwner));
        QCOMPARE(QFileInfo(file).permissions() & others, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                    QFileDevice::ExeGroup | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        {
            // A fresh loader on the same folder stands for a restart. The new width 200 gives
            // 200×300 from the disk copy, with no second server request.
            Images restarted(folder);
            const Loaded again = load(restarted.provider, source, QSize(200, 0));
            QVERIFY2(again.error.isEmpty(), qPrintable(again.error));
            QCOMPARE(again.image.size(), QSize(200, 300));
            QCOMPARE(server.requestCount(QStringLiteral("/p.png")), 1);
            QCOMPARE(int(restarted.loader.counters().diskHits), 1);
        }
    }

    // Headers packed into the source by netImageSource must reach the server unchanged on the
    // image request.
    void itemHeadersAreSent() {
        LoopbackServer server;
        server.route(QStringLiteral("/logo.png"), Reply::bytes(poster(64, 64), "image/png"));
        QTemporaryDir dir;
        Images images(dir.path());
        Headers headers;
        headers.set(QStringLiteral("Referer"), QStringLiteral("http://portal.example/"));
        headers.set(QStringLiteral("User-Agent"), QStringLiteral("KestroTest/1"));
        const Loaded l = load(images.provider,
                              netImageSource(server.url(QStringLiteral("/logo.png")).toString(), headers));
        QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
        QCOMPARE(server.lastRequest().header("Referer"), QByteArray("http://portal.example/"));
        QCOMPARE(server.lastRequest().header("User-Agent"), QByteArray("KestroTest/1"));
    }

    // Each row is an answer the provider must refuse: the wrong content type, an error status, a
    // truncated or garbled body, an over-wide image, a decompression bomb, and a dropped
    // connection.
    void badAnswersGiveTheFallback_data() {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("html page") << Reply::text("<html>Not found</html>", "text/html");
        QTest::newRow("status 404") << Reply::status(404, poster(10, 10));
        QTest::newRow("cut short") << Reply::bytes(poster(300, 300, Qt::red).left(60), "image/png");
        QTest::newRow("garbage after a PNG signature")
            << Reply::bytes(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(500, '\xAB'), "image/png");
        QTest::newRow("30,000 px wide") << Reply::bytes(poster(30000, 1), "image/png");
        QTest::newRow("bomb: 20,000 × 20,000 claimed") << Reply::bytes(claimedPng(20000, 20000), "image/png");
        QTest::newRow("connection dropped") << Reply::dropped();
    }
    // Every row must end in a real error rather than a timeout, with no image and nothing kept in
    // either cache.
    void badAnswersGiveTheFallback() {
        QFETCH(Reply, reply);
        LoopbackServer server;
        server.route(QStringLiteral("/bad"), reply);
        QTemporaryDir dir;
        Images images(dir.path());
        const Loaded l = load(images.provider, netImageSource(server.url(QStringLiteral("/bad")).toString()),
                              QSize(340, 0));
        QVERIFY(l.image.isNull());
        QVERIFY(!l.error.isEmpty());
        QVERIFY(l.error != u"no answer");
        QCOMPARE(images.disk.count(), 0); // nothing stored that cannot be shown
        QCOMPARE(images.memory.count(), 0);
    }

    void notOurAddressGivesTheFallback() {
        QTemporaryDir dir;
        Images images(dir.path());
        const Loaded l = load(images.provider, QUrl(QStringLiteral("image://net/file:///etc/passwd")));
        QVERIFY(l.image.isNull());
        QVERIFY(!l.error.isEmpty());
        QString address;
        Headers headers;
        QVERIFY(!parseNetImageId(netImageSource(QStringLiteral("file:///etc/passwd")).toString().mid(12),
                                 &address, &headers));
    }

    // The count limit is 2. Finding "a" makes it the most recently used, so inserting "c" evicts
    // "b" instead.
    void memoryLimitsEvictTheOldest() {
        ImageMemoryCache cache(2, 1 << 20);
        QImage small(10, 10, QImage::Format_ARGB32);
        cache.insert(QStringLiteral("a"), small);
        cache.insert(QStringLiteral("b"), small);
        QVERIFY(cache.find(QStringLiteral("a"))); // a used last
        cache.insert(QStringLiteral("c"), small);
        QVERIFY(cache.find(QStringLiteral("a")));
        QVERIFY(!cache.find(QStringLiteral("b")));
        QVERIFY(cache.find(QStringLiteral("c")));

        // Byte limit: 3 images of 40,000 bytes under 100,000 bytes.
        cache.setLimits(10, 100000);
        // A 100×100 ARGB32 image is 40,000 bytes. With oldest-first eviction, z pushes the total
        // past 100,000, so the small a and c leave first and then x, leaving y and z at 80,000.
        QImage big(100, 100, QImage::Format_ARGB32);
        cache.insert(QStringLiteral("x"), big);
        cache.insert(QStringLiteral("y"), big);
        cache.insert(QStringLiteral("z"), big);
        QVERIFY(cache.bytes() <= 100000);
        QVERIFY(!cache.find(QStringLiteral("x")));
        QVERIFY(cache.find(QStringLiteral("z")));

        // Start-up's limits reach the provider's cache.
        setImageCacheLimits({.maxImages = 7, .maxBytes = 1234567});
        QCOMPARE(ImageMemoryCache::shared().maxImages(), 7);
        QCOMPARE(ImageMemoryCache::shared().maxBytes(), qint64(1234567));
        setImageCacheLimits(ImageCacheLimits{});
        QCOMPARE(ImageMemoryCache::shared().maxImages(), 300);
        QCOMPARE(ImageMemoryCache::shared().maxBytes(), qint64(48) << 20);
    }

    // The cap counts space used on disk, not content length. The probe measures one 1000-byte file
    // on this file system, so a cap of 3 × use holds exactly three such files whatever the block
    // size.
    void diskCapEvictsTheLeastRecentlyUsed() {
        QTemporaryDir dir;
        const QByteArray kb(1000, 'k');
        // The cap counts disk use: room for three such files on this file system.
        {
            QFile probe(dir.filePath(QStringLiteral("probe")));
            QVERIFY(probe.open(QIODevice::WriteOnly) && probe.write(kb) == kb.size());
        }
        const qint64 use = ImageDiskStore::diskUseOf(dir.filePath(QStringLiteral("probe")));
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("probe"))));
        ImageDiskStore store(dir.path(), 3 * use);
        QVERIFY(store.write(QStringLiteral("http://h/1"), kb));
        QVERIFY(store.write(QStringLiteral("http://h/2"), kb));
        QVERIFY(store.write(QStringLiteral("http://h/3"), kb));
        QVERIFY(store.read(QStringLiteral("http://h/1"))); // 2 is now the oldest
        // Reading 1 refreshed it, so writing 4 evicts 2. Content stays at 3 × 1000 while disk use
        // stays within the cap.
        QVERIFY(store.write(QStringLiteral("http://h/4"), kb));
        QCOMPARE(store.count(), 3);
        QVERIFY(store.totalBytes() <= 3000);
        QVERIFY(store.diskBytes() <= store.cap());
        QVERIFY(!store.contains(QStringLiteral("http://h/2")));
        QVERIFY(!QFile::exists(dir.filePath(ImageDiskStore::hashOf(QStringLiteral("http://h/2")))));
        QVERIFY(store.contains(QStringLiteral("http://h/1")));
        // A file removed behind the index's back is forgotten, not served.
        QFile::remove(dir.filePath(ImageDiskStore::hashOf(QStringLiteral("http://h/3"))));
        QVERIFY(!store.read(QStringLiteral("http://h/3")));
        QCOMPARE(store.count(), 2);
    }

    void cancelledRequestStopsTheDownload() {
        LoopbackServer server;
        // The body trickles out 64 bytes every 100 ms, so the download is still running when the
        // cancel arrives.
        server.route(QStringLiteral("/slow.png"),
                     Reply::bytes(poster(800, 1200), "image/png").trickle(64, 100ms));
        QTemporaryDir dir;
        Images images(dir.path());
        const QString id =
            netImageSource(server.url(QStringLiteral("/slow.png")).toString()).toString().mid(12);
        std::unique_ptr<QQuickImageResponse> response(
            images.provider.requestImageResponse(id, QSize(340, 0)));
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        // Both waits ensure the request has reached the server and holds a connection before
        // cancelling, so the test proves the cancel closes a live transfer.
        QTRY_COMPARE(server.inFlight(), 1);
        QTRY_VERIFY(server.openConnections() == 1);
        // After cancel, finished still arrives but with no texture. The server connection closes
        // within three seconds, the loader counts one cancellation, and nothing is written to
        // disk.
        response->cancel();
        QVERIFY(finished.wait(5000));
        QVERIFY(response->textureFactory() == nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 3000);
        QCOMPARE(int(images.loader.counters().cancelled), 1);
        QCOMPARE(images.disk.count(), 0);
    }

    // The picture a tile shows: its own poster with the item's headers, a channel's kind icon
    // without a look-up, and one look-up per item key for a film without a poster.
    void posterArtLooksUpOncePerKey() {
        // Builds a tile item. Only items that have a poster get the Referer header.
        auto item = [](QString id, MediaKind kind, std::optional<QString> poster) {
            MediaItem m;
            m.id = std::move(id);
            m.name = QStringLiteral("Name");
            m.kind = kind;
            m.poster = std::move(poster);
            if (m.poster) {
                Headers h;
                h.set(QStringLiteral("Referer"), QStringLiteral("http://r/"));
                m.hdr = h;
            }
            return TileItem(makeItem(std::move(m)));
        };
        StateFixture f;
        PosterArt art;
        art.setAppState(f.app.get());

        // A poster item's source carries that poster's headers and decodes at width 340 without
        // contain fitting, and it needs no look-up.
        const TileItem withPoster =
            item(QStringLiteral("1"), MediaKind::movie, QStringLiteral("http://img/1.jpg"));
        art.setItem(withPoster);
        Headers h;
        h.set(QStringLiteral("Referer"), QStringLiteral("http://r/"));
        QCOMPARE(art.source(), netImageSource(QStringLiteral("http://img/1.jpg"), h));
        QCOMPARE(art.decodeWidth(), 340);
        QVERIFY(!art.contain());
        QCOMPARE(art.lookups(), 0);

        // A live item without a poster gets an empty source, contain fitting and width 300, still
        // with no look-up.
        art.setItem(item(QStringLiteral("2"), MediaKind::live, std::nullopt));
        QVERIFY(art.source().isEmpty());
        QVERIFY(art.contain());
        QCOMPARE(art.decodeWidth(), 300);
        QCOMPARE(art.lookups(), 0); // no look-up for channels

        // Look-ups are counted per item key. Rebuilding item 3 adds none, while series 4 adds the
        // second.
        art.setItem(item(QStringLiteral("3"), MediaKind::movie, std::nullopt));
        QCOMPARE(art.lookups(), 1);
        art.setItem(item(QStringLiteral("3"), MediaKind::movie, std::nullopt)); // rebuilt, same key
        QCOMPARE(art.lookups(), 1);
        art.setItem(item(QStringLiteral("4"), MediaKind::series, std::nullopt));
        QCOMPARE(art.lookups(), 2);
        // Waits for the look-up to finish. Since it finds nothing here, the source stays empty.
        QTRY_VERIFY(!art.looking()); // no film database here: the kind icon stays
        QVERIFY(art.source().isEmpty());

        // Without application state, setting a film with no poster starts no look-up.
        PosterArt alone; // no application state above: no look-up
        alone.setAppState(nullptr);
        alone.setItem(item(QStringLiteral("5"), MediaKind::movie, std::nullopt));
        QCOMPARE(alone.lookups(), 0);
    }

    // Width only: 1500 × 340 / 1000 = 510. Height only: 1000 × 300 / 1500 = 200. Both: 1000×500
    // fits 300×300 at scale 0.3, giving 300×150. A 100×150 image asked for 340 wide stays at
    // 100×150. An empty request keeps the full size.
    void decodeSizes_data() {
        QTest::addColumn<QSize>("full");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("width only") << QSize(1000, 1500) << QSize(340, 0) << QSize(340, 510);
        QTest::newRow("height only") << QSize(1000, 1500) << QSize(0, 300) << QSize(200, 300);
        QTest::newRow("both: fits inside") << QSize(1000, 500) << QSize(300, 300) << QSize(300, 150);
        QTest::newRow("never enlarged") << QSize(100, 150) << QSize(340, 0) << QSize(100, 150);
        QTest::newRow("none asked") << QSize(640, 480) << QSize() << QSize(640, 480);
    }
    // Checks that the pure size rule and an actual JPEG decode through decodeImage agree on the
    // result.
    void decodeSizes() {
        QFETCH(QSize, full);
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        QCOMPARE(decodeSize(full, requested), expected);
        const DecodedImage d = decodeImage(encoded(QImage(full, QImage::Format_RGB32), "JPEG"), requested);
        QCOMPARE(d.image.size(), expected);
    }
};

// QTEST_MAIN supplies main(). The moc include is required for the Q_OBJECT class defined in this
// file.
QTEST_MAIN(TestNetImages)
#include "tst_net_images.moc"
