// The sync server under load: conditional writes per second from many concurrent clients, on SQLite
// (one server process) and on PostgreSQL (two server processes on one database), and the number of
// lost updates (must be 0).
//
//   bench_sync_server [--clients 50] [--seconds 5]
//
// Each client repeats a read-modify-write increment on a key: it sends value+1 against the
// revision it knows; a 409 hands it the current value and revision, and it tries again. Every
// accepted write adds exactly one, so a key's final value must equal the number of writes the
// server accepted for it; any shortfall is a lost update. Two key layouts run: every client on a
// key of its own (no conflicts: the raw write rate) and all clients on five shared keys (heavy
// conflicts). The PostgreSQL cluster is a throw-away one in a temporary folder with its default
// durability (fsync on), like the SQLite file (synchronous=FULL).
#include "sync_server_testing.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace kvsync::test;

namespace {

QString registerAccount(const QUrl &url) {
    RawClient c(url);
    const Answer a = call(c, "POST", "/api/register",
                          {{QStringLiteral("email"), QStringLiteral("bench@example.org")},
                           {QStringLiteral("password"), QStringLiteral("bench password")}});
    return a.json().value(QLatin1String("token")).toString();
}

CounterLoad load(const QList<QUrl> &servers, const QString &token, int clients, int keyCount, int seconds,
                 const QByteArray &prefix) {
    QByteArrayList keys;
    for (int i = 0; i < keyCount; ++i)
        keys << prefix + "%3A" + QByteArray::number(i);
    const qint64 until = qint64(seconds) * 1000;
    const CounterLoad r = runCounterLoad(servers, token, clients, keys, [until](int, qint64 ms) { return ms >= until; });
    for (qsizetype i = 0; i < std::min<qsizetype>(3, r.unexpected.size()); ++i)
        std::fprintf(stderr, "  unexpected answer %d\n", r.unexpected[i]);
    return r;
}

void report(const char *setup, const char *keys, CounterLoad r) {
    std::sort(r.latencyUs.begin(), r.latencyUs.end());
    auto pct = [&](double p) {
        return r.latencyUs.empty() ? 0.0 : double(r.latencyUs[size_t(p * double(r.latencyUs.size() - 1))]) / 1000.0;
    };
    const qint64 failed = r.unexpected.size();
    const double requests = double(r.accepted + r.refused + failed);
    std::printf("%-34s %-16s %8.0f writes/s %8.0f requests/s  %6.1f%% refused  p50 %6.2f ms  p99 %7.2f ms  "
                "failed %lld  lost updates %lld  counted twice %lld\n",
                setup, keys, double(r.accepted) / r.seconds, requests / r.seconds,
                requests > 0 ? 100.0 * double(r.refused) / requests : 0.0, pct(0.5), pct(0.99),
                static_cast<long long>(failed), static_cast<long long>(r.lost), static_cast<long long>(r.doubled));
    std::fflush(stdout);
}

bool run(const char *setup, const QList<QUrl> &servers, int clients, int seconds) {
    const QString token = registerAccount(servers.constFirst());
    if (token.isEmpty()) {
        std::fprintf(stderr, "%s: could not register\n", setup);
        return false;
    }
    const CounterLoad own = load(servers, token, clients, clients, seconds, "own");
    report(setup, "own keys", own);
    const CounterLoad shared = load(servers, token, clients, 5, seconds, "shared");
    report(setup, "5 shared keys", shared);
    return own.lost == 0 && shared.lost == 0 && own.doubled == 0 && shared.doubled == 0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    int clients = 50;
    int seconds = 5;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--clients")) clients = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--seconds")) seconds = std::max(1, args[i + 1].toInt());
    }
    std::printf("sync server: conditional writes, %d concurrent clients, %d s per row\n", clients, seconds);
    bool sound = true;

    QTemporaryDir dir;
    {
        ServerProcess server;
        QString error;
        if (!server.start({QStringLiteral("--data"), dir.filePath(QStringLiteral("bench.sqlite")),
                           QStringLiteral("--registration"), QStringLiteral("open")},
                          &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        sound &= run("SQLite, 1 server process", {server.url()}, clients, seconds);
    }

    if (const QString why = PgCluster::missingReason(); !why.isEmpty()) {
        std::printf("PostgreSQL rows skipped: %s\n", qPrintable(why));
    } else {
        PgCluster pg;
        QString error;
        const QString url = pg.start(true, &error) ? pg.createDatabase(&error) : QString();
        if (url.isEmpty()) {
            std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(error));
            return 1;
        }
        ServerProcess one, two;
        if (!one.start({QStringLiteral("--database"), url, QStringLiteral("--registration"), QStringLiteral("open")}, &error) ||
            !two.start({QStringLiteral("--database"), url}, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        sound &= run("PostgreSQL, 2 server processes", {one.url(), two.url()}, clients, seconds);
    }
    if (!sound) std::printf("LOST OR DOUBLED UPDATES: the conditional write is broken\n");
    return sound ? 0 : 1;
}
