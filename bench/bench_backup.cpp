// Backup import: merges a backup whose collection and pins hold N entries each (half of them
// already on the device) into a fresh application state, for N = 20,000, 40,000 and 80,000 (or
// the sizes given). A linear merge takes about twice as long for twice the entries.
//   bench_backup [entries...]
#include "state/app_state.h"
#include "store/prefs_store.h"
#include "util/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace kv;

namespace {

Json backupOf(int n) {
    Json keys = Json::array();
    Json pins = Json::array();
    for (int i = 0; i < n; ++i) {
        keys.push_back("movie:" + std::to_string(i));
        pins.push_back("live:" + std::to_string(i));
    }
    Json backup = Json::object();
    backup["collections"] = Json::object({{"Mine", keys}});
    backup["channelEdits"] = Json::object({{"pins", pins}});
    return backup;
}

void run(int n) {
    QTemporaryDir dir;
    PrefsStore store(dir.filePath(QStringLiteral("preferences.json")));
    AppState app;
    waitTask(app.init(&store));
    const Json backup = backupOf(n);
    app.importData(backupOf(n / 2)); // the device already has half of it
    QElapsedTimer t;
    t.start();
    app.importData(backup);
    const qint64 ms = t.elapsed();
    std::printf("%6d entries: import %lld ms, %lld collection entries, %lld pins\n", n, (long long)ms,
                (long long)app.collections().find(QStringLiteral("Mine"))->size(),
                (long long)app.edits().pins.size());
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication qapp(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QByteArray(argv[i]).toInt());
    if (sizes.isEmpty()) sizes = {20000, 40000, 80000};
    for (int n : sizes)
        run(n);
    return 0;
}
