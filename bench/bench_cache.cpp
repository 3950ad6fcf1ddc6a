// Library cache round trip: writes a generated raw catalogue of about 100 MB (a playlist download,
// kind "m") to the cache and reads it back, several rounds. Prints MB/s of raw bytes and peak memory.
//   bench_cache [megabytes] [rounds]
#include "common/bench_util.h"
#include "store/catalog_cache.h"
#include "util/wait.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace kv;
using kvbench::peakKiB;

namespace {

QByteArray makePlaylist(qint64 bytes) {
    QByteArray out = "#EXTM3U x-tvg-url=\"http://epg.example/guide.xml.gz\"\n";
    out.reserve(bytes + 512);
    const char *groups[] = {"News", "Sports", "Movies", "Kids", "Music", "Documentary", "UK | Entertainment", "DE | Sport"};
    for (qint64 i = 0; out.size() < bytes; ++i) {
        const QByteArray n = QByteArray::number(i);
        out += "#EXTINF:-1 tvg-id=\"ch" + n + ".example\" tvg-name=\"Channel " + n + " HD\" tvg-logo=\"http://logos.example/" +
               QByteArray::number(i % 5000) + ".png\" group-title=\"" + groups[i % 8] + "\",Channel " + n +
               " HD\nhttp://provider.example:8080/live/user/pass/" + QByteArray::number(100000 + i * 7) + ".ts\n";
    }
    return out;
}

QCoro::Task<void> run(qint64 megabytes, int rounds) {
    QTemporaryDir dir;
    CatalogCache::setBaseFolder(dir.path());
    Source s;
    s.name = QStringLiteral("bench");
    s.type = SourceType::m3u;
    s.url = QStringLiteral("http://provider.example/get.php");
    // Shifting by 20 turns megabytes into bytes: the default 100 asks for 104,857,600 bytes.
    const QByteArray raw = makePlaylist(megabytes << 20);
    // The size in MB is taken from the actual length, which is a little over the request because
    // the last entry is appended whole.
    const double mb = double(raw.size()) / (1 << 20);
    std::printf("raw catalogue: %.1f MB\n", mb);
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        // The cache takes a list of blobs; here the list holds the one raw catalogue.
        const QList<QByteArray> blobs{raw};
        co_await CatalogCache::save(s, QStringLiteral("m"), blobs);
        // restart() returns the time so far (the save) and resets the timer, so the load is timed
        // from zero.
        const qint64 saveMs = t.restart();
        const auto lib = co_await CatalogCache::load(s);
        const qint64 loadMs = t.elapsed();
        // The size of the stored .lib file is reported against the raw size as a percentage.
        const qint64 file = QFileInfo(CatalogCache::folder() + u'/' + CatalogCache::keyOf(s) + QStringLiteral(".lib")).size();
        // A failed load, a different blob count or any differing byte all count as a mismatch.
        const bool same = lib && lib->blobs.size() == 1 && lib->blobs.first() == raw;
        // The floor of 1 ms avoids dividing by zero when an operation takes under a millisecond.
        std::printf("round %d: save %lld ms (%.0f MB/s), load %lld ms (%.0f MB/s), file %.1f MB (%.1f%%), %s\n", r + 1,
                    (long long)saveMs, mb * 1000.0 / std::max<qint64>(saveMs, 1), (long long)loadMs,
                    mb * 1000.0 / std::max<qint64>(loadMs, 1), double(file) / (1 << 20), 100.0 * double(file) / double(raw.size()),
                    same ? "identical" : "MISMATCH");
    }
    std::printf("peak memory: %.1f MB\n", double(peakKiB()) / 1024);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    // waitTask blocks until the coroutine and all its rounds finish; a mismatch is only printed
    // and still exits with 0.
    waitTask(run(megabytes, rounds));
    return 0;
}
