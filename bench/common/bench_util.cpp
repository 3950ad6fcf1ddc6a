/*
 * Process and thread measurements for the benchmarks: memory figures read from /proc status files,
 * malloc's heap statistics and per-thread CPU time. Also a file reader that exits on failure, and
 * a relauncher that starts the benchmark again under xvfb-run when no X display is set.
 */
#include "common/bench_util.h"

#include <QFile>
#include <QtGlobal>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace kvbench {

namespace {
// Returns the first number after "name:" in a status file, or -1 when the file cannot be opened or
// has no such line; a line "VmRSS:   5120 kB" gives 5120.
qint64 statusField(const char *name, const QString &path = QStringLiteral("/proc/self/status")) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
} // namespace

qint64 residentKiB() {
    return statusField("VmRSS");
}
qint64 peakKiB() {
    return statusField("VmHWM");
}
qint64 residentKiBOf(qint64 pid) {
    return statusField("VmRSS", QStringLiteral("/proc/%1/status").arg(pid));
}
qint64 peakKiBOf(qint64 pid) {
    return statusField("VmHWM", QStringLiteral("/proc/%1/status").arg(pid));
}

qint64 heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    // Bytes allocated from malloc's arenas plus bytes held in separately mmapped blocks.
    return qint64(m.uordblks + m.hblkhd);
}

qint64 threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

QByteArray readFileOrDie(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    return f.readAll();
}

void ensureDisplay(int argc, char **argv) {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsSet("KV_BENCH_XVFB")) return;
    // Set before the exec so the relaunched process inherits it and returns at the check above
    // instead of relaunching again.
    qputenv("KV_BENCH_XVFB", "1");
    std::vector<char *> args{const_cast<char *>("xvfb-run"), const_cast<char *>("-a"),
                             const_cast<char *>("-s"), const_cast<char *>("-screen 0 1280x720x24")};
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::fprintf(stderr, "no display and no xvfb-run: cannot render\n");
    std::exit(1);
}

} // namespace kvbench
