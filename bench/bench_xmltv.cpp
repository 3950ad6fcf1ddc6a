// XMLTV guide reading: MB/s of XML text, programmes kept per second, and peak memory against the
// size of what is kept.
//
//   bench_xmltv                      generated guides (5,000 channels x 7 days), plain and gzip
//   bench_xmltv FILE [--now=MS]      a guide file (plain or gzip); window around now (default: the
//                                    present time) from 24 hours before to 8 hours after
//   options: --channels=N --days=N   size of the generated guides; --keep=DIR writes them there
//   Each measurement runs in a process of its own, so that peak memory is its own.
#include "common/vm_stats.h"
#include "common/xmltv_gen.h"
#include "guide/xmltv.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

using namespace kv;
using namespace kv::bench;

namespace {

qint64 stringBytes(const QString &s) {
    // header + characters + terminator, plus the allocator's own bookkeeping
    return s.capacity() > 0 ? 16 + (s.capacity() + 1) * 2 + 16 : 0;
}

// What the parsed guide occupies: lists, programmes and their texts, keys and names.
qint64 keptBytes(const XmltvData &g, qint64 &programmes) {
    qint64 bytes = 0;
    programmes = 0;
    for (const auto &[key, list] : g.programmes) {
        bytes += stringBytes(key) + 16 + list.capacity() * qint64(sizeof(Programme)) + 16;
        for (const Programme &p : list) {
            bytes += stringBytes(p.title);
            if (p.desc) bytes += stringBytes(*p.desc);
        }
        programmes += list.size();
    }
    for (const auto &[name, id] : g.idsByName) bytes += stringBytes(name) + stringBytes(id) + 48;
    return bytes;
}

struct Result {
    double secs;
    qint64 text, file, kept, peak, programmes;
};

Result run(const QString &path, qint64 fromMs, qint64 toMs) {
    resetPeakRss();
    const qint64 base = currentRss();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        std::exit(1);
    }
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    const double t0 = seconds();
    XmltvStreamParser parser(fromMs, toMs);
    for (;;) {
        const qint64 n = f.read(chunk.data(), chunk.size());
        if (n <= 0) break;
        parser.feed(QByteArrayView(chunk.constData(), n));
    }
    XmltvData data = parser.finish();
    const double secs = seconds() - t0;
    Result r{secs, parser.textBytes(), f.size(), 0, peakRss() - base, 0};
    r.kept = keptBytes(data, r.programmes);
    return r;
}

void report(const char *label, const Result &r, qint64 programmesInFile) {
    const double mb = 1024.0 * 1024.0;
    std::printf("%-6s text %8.1f MB  file %8.1f MB  %6.2f s  %7.1f MB/s text  %7.1f MB/s file\n", label, r.text / mb,
                r.file / mb, r.secs, r.text / mb / r.secs, r.file / mb / r.secs);
    if (programmesInFile > 0)
        std::printf("       programmes read %lld (%.0f k/s), kept %lld\n", (long long)programmesInFile,
                    programmesInFile / r.secs / 1000.0, (long long)r.programmes);
    else
        std::printf("       programmes kept %lld (%.0f k/s)\n", (long long)r.programmes, r.programmes / r.secs / 1000.0);
    std::printf("       kept %.1f MB, peak memory above start %.1f MB (%.2f x kept)\n", r.kept / mb, r.peak / mb,
                r.kept > 0 ? double(r.peak) / double(r.kept) : 0.0);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QString file, keep;
    qint64 now = -1, inFile = 0;
    int channels = 5000, days = 7;
    for (const QString &a : app.arguments().mid(1)) {
        if (a.startsWith(QLatin1String("--now="))) now = a.mid(6).toLongLong();
        else if (a.startsWith(QLatin1String("--programmes="))) inFile = a.mid(13).toLongLong();
        else if (a.startsWith(QLatin1String("--keep="))) keep = a.mid(7);
        else if (a.startsWith(QLatin1String("--channels="))) channels = a.mid(11).toInt();
        else if (a.startsWith(QLatin1String("--days="))) days = a.mid(7).toInt();
        else file = a;
    }
    const qint64 hour = 3600000;
    try {
        if (!file.isEmpty()) {
            if (now < 0) now = QDateTime::currentMSecsSinceEpoch();
            report(file.endsWith(QLatin1String(".gz")) ? "gzip" : "plain", run(file, now - 24 * hour, now + 8 * hour),
                   inFile);
            return 0;
        }
        QTemporaryDir tmp;
        const QDir dir(keep.isEmpty() ? tmp.path() : keep);
        const qint64 start = (QDateTime::currentMSecsSinceEpoch() / hour) * hour - 3 * 24 * hour;
        now = start + qint64(days) * 12 * hour;  // the middle of the guide
        const double g0 = seconds();
        const GuideStats plain = writeGuide(dir.filePath(QStringLiteral("guide.xml")), channels, days, start, false);
        const GuideStats gz = writeGuide(dir.filePath(QStringLiteral("guide.xml.gz")), channels, days, start, true);
        std::printf("generated %d channels x %d days: %lld programmes, %.1f MB plain, %.1f MB gzip (%.1f s)\n",
                    channels, days, (long long)plain.programmes, plain.bytes / 1048576.0, gz.fileBytes / 1048576.0,
                    seconds() - g0);
        std::fflush(stdout);
        for (const QString &name : {QStringLiteral("guide.xml"), QStringLiteral("guide.xml.gz")}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(app.applicationFilePath(), {dir.filePath(name), QStringLiteral("--now=%1").arg(now),
                                                    QStringLiteral("--programmes=%1").arg(plain.programmes)});
            child.waitForFinished(-1);
            if (child.exitCode() != 0) return 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
