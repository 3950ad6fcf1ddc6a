// Start-up with a saved library: the time from the start of the process's own work (where the
// application starts its performance log) to "library on screen", when the saved copy of a
// 100,000-entry playlist is shown. It goes the application's way: preferences read from their
// file, settings and profiles set up and bound, the application state's restore, the library
// cache read on a worker, the playlist parsed by parseAway, and the catalogue applied. The quiet
// refresh that follows asks a loopback port where nothing listens, so it ends at once.
//
//   bench_startup [--entries=N] [--rounds=N] [--plain]       (1,000,000 entries: --entries=1000000)
//
// Prints the best and the median of the rounds (the machine may be shared), with the timings the
// performance log recorded in the best round, and the resident memory when the first round's
// library came on screen (later rounds reuse memory the earlier ones gave back) and at its peak.
#include "common/bench_util.h"
#include "common/m3u_gen.h"
#include "state/app_state.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "store/catalog_cache.h"
#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "system/perf_log.h"
#include "util/wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kv;

namespace {

// Runs the event loop until the condition holds or the time is up.
template <typename F> bool waitFor(F &&done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

struct Round {
    qint64 onScreen = -1;
    QStringList report;
    qsizetype items = 0;
    qint64 residentKiB = -1; // when the library came on screen
};

Round startOnce(const QString &prefsPath) {
    Round r;
    MemorySecretStore secrets;
    PerfLog::start();
    auto store = std::make_unique<PrefsStore>(prefsPath);
    auto settings = std::make_unique<SettingsState>();
    auto profiles = std::make_unique<ProfilesState>();
    waitTask(settings->init(store.get()));
    waitTask(profiles->init(store.get()));
    settings->bindProfiles(profiles.get());
    auto app = std::make_unique<AppState>();
    app->setSecretStore(&secrets);
    app->bindSettings(settings.get());
    app->bindProfiles(profiles.get());
    waitTask(app->init(store.get()));
    if (waitFor([&] { return !app->catalog()->isEmpty(); }, 600000)) {
        r.onScreen = PerfLog::mark(QStringLiteral("library on screen"));
        r.items = app->catalog()->live.size() + app->catalog()->movies.size();
        r.residentKiB = kvbench::residentKiB();
    }
    r.report = PerfLog::report();
    // The quiet refresh fails at once against the closed port; let it end before tearing down.
    waitFor([&] { return !app->loading() && !app->refreshing(); }, 30000);
    app.reset();
    profiles.reset();
    settings.reset();
    store.reset();
    return r;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication qapp(argc, argv);
    int entries = 100000, rounds = 7;
    bool realistic = true;
    for (const QString &a : qapp.arguments().mid(1)) {
        if (a.startsWith(u"--entries="))
            entries = a.mid(10).toInt();
        else if (a.startsWith(u"--rounds="))
            rounds = std::max(1, a.mid(9).toInt());
        else if (a == u"--plain")
            realistic = false;
    }

    QTemporaryDir dir;
    CatalogCache::setBaseFolder(dir.path());
    Source source;
    source.name = QStringLiteral("Bench");
    source.type = SourceType::m3u;
    source.url = QStringLiteral("http://127.0.0.1:9/playlist.m3u");

    kvbench::M3uGenOptions o;
    o.entries = entries;
    o.realistic = realistic;
    const QByteArray playlist = kvbench::generateM3u(o);
    waitTask(CatalogCache::save(source, QStringLiteral("m"), {playlist}));
    const QString prefsPath = dir.filePath(QStringLiteral("preferences.json"));
    {
        PrefsStore store(prefsPath);
        store.setStringList(QStringLiteral("sources"), {QString::fromStdString(source.toJson().dump())});
        store.setString(QStringLiteral("active"), source.name);
        store.flushNow();
    }

    std::printf("Start-up to \"library on screen\" from a saved playlist of %d entries (%.1f MB, %s shape), "
                "best of %d rounds\n",
                entries, playlist.size() / 1e6, realistic ? "real-world" : "plain", rounds);
    const qint64 before = kvbench::residentKiB();
    qint64 firstResident = -1;
    std::vector<qint64> times;
    Round best;
    for (int i = 0; i < rounds; ++i) {
        Round r = startOnce(prefsPath);
        if (r.onScreen < 0) {
            std::fprintf(stderr, "the saved library did not come on screen\n");
            return 1;
        }
        times.push_back(r.onScreen);
        if (i == 0) firstResident = r.residentKiB;
        if (best.onScreen < 0 || r.onScreen < best.onScreen) best = r;
    }
    std::sort(times.begin(), times.end());
    std::printf("  library on screen: best %lld ms, median %lld ms (%lld entries)\n",
                (long long)times.front(), (long long)times[times.size() / 2], (long long)best.items);
    std::printf("  performance log of the best round:\n");
    for (const QString &line : best.report)
        std::printf("    %s\n", qPrintable(line));
    std::printf("  resident with the library on screen (first round): %.1f MB (%.1f MB before the start, "
                "the generated playlist included)\n",
                firstResident / 1024.0, before / 1024.0);
    std::printf("  peak memory: %.1f MB\n", kvbench::peakKiB() / 1024.0);
    CatalogCache::setBaseFolder(QString());
    return 0;
}
