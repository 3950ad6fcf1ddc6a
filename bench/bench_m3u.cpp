// Parsing speed and memory of playlists into a catalogue.
//   bench_m3u                 generated playlists of 100k and 1M entries
//   bench_m3u --entries N     a generated playlist of N entries
//   bench_m3u FILE...         any playlist files
#include "common/bench_util.h"
#include "common/m3u_gen.h"
#include "sources/m3u_parser.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <malloc.h>

using namespace kvbench;

namespace {
void run(const QString &label, const QByteArray &bytes, int rounds) {
    qint64 best = std::numeric_limits<qint64>::max();
    qsizetype items = 0;
    const qint64 before = residentKiB();
    qint64 held = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        kv::CatalogPtr c = kv::m3uParseJob(bytes);
        best = std::min(best, t.nsecsElapsed());
        items = c->live.size() + c->movies.size();
        if (r == 0) held = residentKiB() - before;
        c.reset();
        // Hand the freed catalogue back before the next round, so that every round starts from a
        // heap like the application's first load.
        malloc_trim(0);
    }
    std::printf("%-24s %9.1f MB  %8.1f MB/s  %10.0f entries/s  %8lld entries  catalogue %7.1f MB  peak RSS %7.1f MB\n",
                qPrintable(label), bytes.size() / 1e6, mbPerSec(bytes.size(), best),
                double(items) / (double(best) / 1e9), (long long)items, held / 1024.0, peakKiB() / 1024.0);
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    std::printf("M3U parse into a catalogue (best of several rounds, one core)\n");
    if (args.size() == 2 && args[0] == u"--entries") {
        M3uGenOptions o;
        o.entries = args[1].toInt();
        run(QStringLiteral("generated %1").arg(o.entries), generateM3u(o), 5);
    } else if (!args.isEmpty()) {
        for (const QString &f : args) run(f.section(u'/', -1), readFileOrDie(f), 3);
    } else {
        M3uGenOptions small;
        run(QStringLiteral("generated 100k"), generateM3u(small), 7);
        M3uGenOptions large;
        large.entries = 1000000;
        run(QStringLiteral("generated 1M"), generateM3u(large), 3);
    }
    return 0;
}
