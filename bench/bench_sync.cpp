// One sync run with many changed keys against the project's sync server on loopback (started here
// with a throw-away SQLite file): first the upload of keys the server does not have, then a run
// after every key changed on this device, then a run that pulls all of them onto a second device.
// Prints time, requests and bytes of each run.
//   bench_sync [keys]
#include "common/bench_util.h"
#include "store/prefs_store.h"
#include "support/sync_server.h"
#include "sync/sync_api.h"
#include "sync/sync_engine.h"
#include "util/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace kv;
using namespace kv::test;
using kvbench::peakKiB;

namespace {

void fill(PrefsStore &store, int keys, const QString &tag) {
    for (int i = 0; i < keys; ++i)
        store.setStringList(QStringLiteral("favorites:p%1").arg(i),
                            {QStringLiteral("live:%1").arg(i), QStringLiteral("movie:%1:%2").arg(tag).arg(i)});
}

void measure(const char *what, SyncApi &api, PrefsStore &store, const QString &email) {
    const int requests = api.requestCount();
    const qint64 sent = api.bytesSent(), received = api.bytesReceived();
    SyncEngine engine(api, store, email, nullptr, SyncRunHooks{});
    QElapsedTimer t;
    t.start();
    const SyncReport r = waitTask(engine.run());
    const qint64 ms = t.elapsed();
    std::printf("%-34s %7lld ms  %6d requests  %9.1f KiB sent  %9.1f KiB received  (%d written here, %d uploaded, "
                "%d conflicts)\n",
                what, (long long)ms, api.requestCount() - requests, double(api.bytesSent() - sent) / 1024,
                double(api.bytesReceived() - received) / 1024, r.localWrites, r.uploads, r.conflicts);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int keys = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;
    SyncServerProcess server;
    if (!server.running()) {
        std::fprintf(stderr, "The sync server did not start: %s\n", qPrintable(server.failure()));
        return 1;
    }
    QTemporaryDir dir;
    PrefsStore one(dir.filePath(QStringLiteral("one.json")));
    PrefsStore two(dir.filePath(QStringLiteral("two.json")));
    const QString email = QStringLiteral("bench@example.org");
    SyncApi api(server.base());
    waitTask(api.signIn(email, QStringLiteral("bench password 1"), true, QStringLiteral("bench")));
    SyncApi other(server.base());
    waitTask(other.signIn(email, QStringLiteral("bench password 1"), false, QStringLiteral("bench 2")));

    std::printf("%d changed keys, server %s\n", keys, qPrintable(server.base()));
    fill(one, keys, QStringLiteral("a"));
    measure("new keys, uploaded", api, one, email);
    fill(one, keys, QStringLiteral("b"));
    measure("every key changed here", api, one, email);
    measure("every key pulled by a new device", other, two, email);
    measure("nothing changed", api, one, email);
    std::printf("peak memory: %.1f MB\n", double(peakKiB()) / 1024);
    return 0;
}
