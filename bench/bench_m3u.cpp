// Parsing speed and memory of playlists into a catalogue.
//   bench_m3u                 generated playlists of 100k and 1M entries, each in the plain shape
//                             (ASCII names), the real-world shape (script mix, long logos,
//                             frequent header options) and the shape of an Xtream panel's export
//                             (/live/<user>/<pass>/<id>.ts addresses; see common/m3u_gen.h)
//   bench_m3u --entries N [--rounds R]
//                             generated playlists of N entries, all three shapes (5 rounds each)
//   bench_m3u FILE...         any playlist files
// Each input is parsed on one core (parseM3uUtf8) and then as the loading pipeline parses it
// (m3uParseJob: on several threads from kM3uParallelFrom bytes on).
#include "common/bench_util.h"
#include "common/m3u_gen.h"
#include "sources/m3u_parser.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <malloc.h>
#include <sys/resource.h>

using namespace kvbench;

namespace {
// System (kernel) CPU time of this thread so far, in nanoseconds: the page faults of fresh memory.
qint64 kernelNs() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return qint64(u.ru_stime.tv_sec) * 1000000000 + qint64(u.ru_stime.tv_usec) * 1000;
}

// Page faults of this process so far: each is a page of fresh memory touched, the cost that
// dominates on a machine where that is slow, and a figure that does not depend on the load.
qint64 pageFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return qint64(u.ru_minflt) + qint64(u.ru_majflt);
}

void run(const QString &label, const QByteArray &bytes, int rounds, bool threaded) {
    qint64 best = std::numeric_limits<qint64>::max(), bestCpu = best, bestKernel = 0;
    qsizetype items = 0;
    qint64 held = 0, faults = std::numeric_limits<qint64>::max();
    for (int r = 0; r < rounds; ++r) {
        const qint64 heapBefore = heapInUse();
        QElapsedTimer t;
        const qint64 cpu0 = threadCpuNs(), kernel0 = kernelNs(), faults0 = pageFaults();
        t.start();
        kv::CatalogPtr c = threaded ? kv::m3uParseJob(bytes) : kv::makeCatalog(kv::parseM3uUtf8(bytes));
        best = std::min(best, t.nsecsElapsed());
        if (const qint64 cpu = threadCpuNs() - cpu0; cpu < bestCpu) {
            bestCpu = cpu;
            bestKernel = kernelNs() - kernel0;
        }
        items = c->live.size() + c->movies.size();
        if (r == 0) held = heapInUse() - heapBefore;
        faults = std::min(faults, pageFaults() - faults0);
        c.reset();
        // Hand the freed catalogue back before the next round, so that every round starts from a
        // heap like the application's first load.
        malloc_trim(0);
    }
    if (threaded) {
        // The thread's CPU time says nothing of the work on the other threads.
        std::printf("%-24s %6.1f MB  %6.1f MB/s  %4.0f ms  %6lld faults  %9.0f entries/s  %8lld entries  "
                    "catalogue %6.1f MB = %.2fx the playlist, %3.0f B/entry  peak RSS %6.1f MB\n",
                    qPrintable(label + u" threads"_qs), bytes.size() / 1e6, mbPerSec(bytes.size(), best),
                    double(best) / 1e6, (long long)faults, double(items) / (double(best) / 1e9), (long long)items,
                    held / 1e6,
                    double(held) / double(bytes.size()), items ? double(held) / double(items) : 0.0,
                    peakKiB() / 1024.0);
        return;
    }
    std::printf(
        "%-24s %6.1f MB  %6.1f MB/s (CPU %6.1f, kernel %2.0f %%) %4.0f ms  %6lld faults  %9.0f entries/s  %8lld entries  "
        "catalogue %6.1f MB = %.2fx the playlist, %3.0f B/entry  peak RSS %6.1f MB\n",
        qPrintable(label), bytes.size() / 1e6, mbPerSec(bytes.size(), best), mbPerSec(bytes.size(), bestCpu),
        100.0 * double(bestKernel) / double(std::max<qint64>(bestCpu, 1)), double(best) / 1e6, (long long)faults,
        double(items) / (double(best) / 1e9), (long long)items, held / 1e6,
        double(held) / double(bytes.size()), items ? double(held) / double(items) : 0.0, peakKiB() / 1024.0);
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    std::printf(
        "M3U parse into a catalogue, best of several rounds: on one core, MB/s by the wall clock and by\n"
        "the thread's CPU time (steadier on a shared machine); then as the loading pipeline parses it, on\n"
        "several threads from %lld MB on; faults: the page faults of one round (fresh memory touched);\n"
        "the catalogue is the heap it keeps\n",
        (long long)(kv::kM3uParallelFrom >> 20));
    auto both = [](int entries, const QString &count, int rounds) {
        for (int shape = 0; shape < 3; ++shape) {
            M3uGenOptions o;
            o.entries = entries;
            o.realistic = shape == 1;
            o.xtreamExport = shape == 2;
            const QByteArray bytes = generateM3u(o);
            if (o.realistic && entries == 100000)
                std::printf("(real-world shape: %.2f %% of the bytes are not ASCII)\n",
                            nonAsciiPercent(bytes));
            static const QString names[] = {u"plain"_qs, u"real-world"_qs, u"xtream-export"_qs};
            const QString label = QStringLiteral("%1 %2").arg(names[shape], count);
            run(label, bytes, rounds, false);
            if (bytes.size() >= kv::kM3uParallelFrom) run(label, bytes, rounds, true);
        }
    };
    if ((args.size() == 2 || (args.size() == 4 && args[2] == u"--rounds")) && args[0] == u"--entries") {
        both(args[1].toInt(), args[1], args.size() == 4 ? std::max(1, args[3].toInt()) : 5);
    } else if (!args.isEmpty()) {
        for (const QString &f : args) {
            const QByteArray bytes = readFileOrDie(f);
            run(f.section(u'/', -1), bytes, 3, false);
            if (bytes.size() >= kv::kM3uParallelFrom) run(f.section(u'/', -1), bytes, 3, true);
        }
    } else {
        both(100000, u"100k"_qs, 7);
        both(1000000, u"1M"_qs, 3);
    }
    return 0;
}
