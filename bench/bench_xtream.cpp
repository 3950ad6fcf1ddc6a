// Xtream catalogue parsing: MB/s of JSON turned into a Catalog, items per second, peak memory.
//
//   bench_xtream                       generated lists: 50,000 channels, 150,000 films, 40,000 series,
//                                      in the plain shape and the real-world one (common/xtream_gen.h)
//   bench_xtream FILE...               catalogue lists saved from a provider (JSON arrays); each
//                                      file's kind is told by its first element (stream_type or
//                                      series_id); --live=F --films=F --series=F name them outright
//   options: --channels=N --films=N --series=N --runs=N
//            --save=DIR writes the generated real-world lists there (list0.json .. list5.json), to
//            compare with other JSON readers on the same input
#include "common/bench_util.h"
#include "common/vm_stats.h"
#include "common/xtream_gen.h"
#include "sources/xtream_parse.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <limits>
#include <malloc.h>
#include <sys/resource.h>

using namespace kv;
using namespace kv::bench;

namespace {

QByteArray readFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        std::exit(1);
    }
    return f.readAll();
}

// Which list a saved answer is, from its first element.
int guessList(const QByteArray &json) {
    const QByteArray head = json.left(4096);
    if (head.contains("\"series_id\"")) return int(XtreamList::Series);
    if (head.contains("\"container_extension\"") || head.contains("\"stream_type\":\"movie\""))
        return int(XtreamList::Movies);
    if (head.contains("\"stream_id\"")) return int(XtreamList::Live);
    return int(XtreamList::LiveCategories);
}

// Page faults of this process so far: pages of fresh memory touched, the cost that dominates on a
// machine where that is slow, and a figure that does not depend on the load.
qint64 pageFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return qint64(u.ru_minflt) + qint64(u.ru_majflt);
}

int run(const QString &label, const QList<QByteArray> &raw, int runs) {
    qint64 bytes = 0;
    for (const QByteArray &b : raw)
        bytes += b.size();

    const double mb = 1024.0 * 1024.0;
    resetPeakRss();
    const qint64 base = currentRss();
    double best = 1e9, bestCpu = 1e9;
    qint64 items = 0, held = 0, faults = std::numeric_limits<qint64>::max();
    try {
        for (int i = 0; i < runs; ++i) {
            {
                const qint64 heapBefore = kvbench::heapInUse();
                const qint64 cpu0 = kvbench::threadCpuNs(), faults0 = pageFaults();
                const double t0 = seconds();
                const Catalog c = parseXtreamCatalog(QStringLiteral("http://provider.example:8080"),
                                                     QStringLiteral("user"), QStringLiteral("pass"), raw);
                best = std::min(best, seconds() - t0);
                bestCpu = std::min(bestCpu, double(kvbench::threadCpuNs() - cpu0) / 1e9);
                items = c.live.size() + c.movies.size() + c.series.size();
                if (i == 0) held = kvbench::heapInUse() - heapBefore;
                faults = std::min(faults, pageFaults() - faults0);
            }
            // Hand the freed catalogue back before the next round, so that every round starts from
            // a heap like the application's first load (as bench_m3u does).
            malloc_trim(0);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    std::printf("%s: %.1f MB of JSON (channels %.1f MB, films %.1f MB, series %.1f MB), %lld items\n",
                qPrintable(label), bytes / mb, raw[1].size() / mb, raw[3].size() / mb, raw[5].size() / mb,
                (long long)items);
    std::printf("  best of %d: %.3f s  %.1f MB/s (by CPU time %.1f MB/s)  %.0f k items/s\n", runs, best,
                bytes / mb / best, bytes / mb / bestCpu, items / best / 1000.0);
    std::printf("  catalogue kept: %.1f MB (%.0f B/item); page faults of a round (fresh memory touched): %lld\n",
                held / mb, items ? double(held) / double(items) : 0.0, (long long)faults);
    std::printf("  peak memory above the raw lists (parser and catalogue): %.1f MB\n",
                (peakRss() - base) / mb);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    int channels = 50000, films = 150000, series = 40000, runs = 5;
    QList<QByteArray> raw(kXtreamListCount, QByteArray("[]"));
    bool fromFiles = false;
    QString saveDir;
    for (const QString &a : app.arguments().mid(1)) {
        if (a.startsWith(u"--channels="))
            channels = a.mid(11).toInt();
        else if (a.startsWith(u"--films=") && !QFile::exists(a.mid(8)))
            films = a.mid(8).toInt();
        else if (a.startsWith(u"--series=") && !QFile::exists(a.mid(9)))
            series = a.mid(9).toInt();
        else if (a.startsWith(u"--save="))
            saveDir = a.mid(7);
        else if (a.startsWith(u"--runs="))
            runs = a.mid(7).toInt();
        else if (a.startsWith(u"--live="))
            raw[int(XtreamList::Live)] = readFile(a.mid(7)), fromFiles = true;
        else if (a.startsWith(u"--films="))
            raw[int(XtreamList::Movies)] = readFile(a.mid(8)), fromFiles = true;
        else if (a.startsWith(u"--series="))
            raw[int(XtreamList::Series)] = readFile(a.mid(9)), fromFiles = true;
        else {
            const QByteArray json = readFile(a);
            raw[guessList(json)] = json;
            fromFiles = true;
        }
    }
    if (fromFiles) return run(u"saved lists"_qs, raw, runs);
    if (!saveDir.isEmpty()) {
        const QList<QByteArray> lists = makeXtreamCatalog(channels, films, series, true);
        for (qsizetype i = 0; i < lists.size(); ++i) {
            QFile f(saveDir + u"/list" + QString::number(i) + u".json");
            if (!f.open(QIODevice::WriteOnly) || f.write(lists[i]) != lists[i].size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
                return 1;
            }
        }
        return 0;
    }
    std::printf("Xtream catalogue parse (best of %d rounds, one core)\n", runs);
    for (bool realistic : {false, true}) {
        const int failed = run(realistic ? u"real-world"_qs : u"plain"_qs,
                               makeXtreamCatalog(channels, films, series, realistic), runs);
        if (failed) return failed;
    }
    return 0;
}
