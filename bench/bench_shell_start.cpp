// Start-up of the real application to its first frames, each round a new process on the display
// of the caller (on a virtual one of Xvfb when there is none): from the process start to the first frame of
// the shell with a saved playlist of 100,000 entries in the library cache, to the first frame that shows that
// library, and, with an empty profile, to the first frame of onboarding. The times are taken by
// the wall clock here, from the start of the process to the line of its performance log (kv.perf)
// that names the frame; the application's own figure (from the start of its own work) is printed
// beside it.
//
//   bench_shell_start [--app=path] [--entries=N] [--rounds=N]
#include "common/bench_util.h"
#include "common/m3u_gen.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "store/catalog_cache.h"
#include "store/prefs_store.h"
#include "util/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace kv;

namespace {

// A throw-away home folder with the standard folders the application uses.
struct Home {
    QTemporaryDir dir;
    QProcessEnvironment env() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        e.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        e.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
        e.insert(QStringLiteral("HOME"), dir.path());
        e.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kv.perf=true"));
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return e;
    }
    Home() {
        for (const char *d : {"config", "data", "cache", "runtime"})
            QDir(dir.path()).mkpath(QString::fromLatin1(d));
        QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

// Points this process's standard folders at the profile, as the application will see them.
void useProfile(const Home &p) {
    const QProcessEnvironment e = p.env();
    for (const char *k : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"})
        qputenv(k, e.value(QString::fromLatin1(k)).toLocal8Bit());
}

// The processes the process started, and theirs.
QList<qint64> childrenOf(qint64 pid) {
    QList<qint64> out;
    QFile f(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray &word : f.readAll().split(' ')) {
        bool ok = false;
        const qint64 child = word.trimmed().toLongLong(&ok);
        if (!ok) continue;
        out += childrenOf(child);
        out << child;
    }
    return out;
}

struct Times {
    qint64 wall = -1; // wall clock from the process start
    qint64 own = -1;  // the application's own figure
    QStringList log;  // the performance log up to the mark
};

// Starts the application and waits for each of the performance-log marks; gives their times.
std::vector<Times> runOnce(const QString &app, const Home &profile, const QStringList &marks) {
    std::vector<Times> out(size_t(marks.size()));
    QProcess p;
    p.setProcessEnvironment(profile.env());
    p.setProgram(QStringLiteral("dbus-run-session"));
    p.setArguments({QStringLiteral("--"), app});
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    p.start();
    QByteArray pending;
    QStringList log;
    // KV_BENCH_ECHO=1 prints everything the application writes.
    static const bool echo = qEnvironmentVariableIsSet("KV_BENCH_ECHO");
    qsizetype found = 0;
    static const QRegularExpression ms(QStringLiteral(": (\\d+) ms after start"));
    while (found < marks.size() && clock.elapsed() < 60000) {
        if (!p.waitForReadyRead(100) && p.state() == QProcess::NotRunning) break;
        pending += p.readAll();
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(nl));
            pending.remove(0, nl + 1);
            if (line.startsWith(u"kv.perf: ")) log << line.mid(9);
            if (echo) std::printf("    | %s\n", qPrintable(line));
            for (qsizetype i = 0; i < marks.size(); ++i) {
                if (out[size_t(i)].wall >= 0 || !line.contains(marks.at(i) + QStringLiteral(": "))) continue;
                out[size_t(i)].wall = clock.elapsed();
                const QRegularExpressionMatch m = ms.match(line);
                if (m.hasMatch()) out[size_t(i)].own = m.captured(1).toLongLong();
                out[size_t(i)].log = log;
                ++found;
            }
        }
    }
    // The application first (dbus-run-session does not pass the signal on), then the session.
    for (qint64 child : childrenOf(p.processId()))
        ::kill(pid_t(child), SIGTERM);
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    return out;
}

void report(const char *what, const std::vector<std::vector<Times>> &rounds, qsizetype index) {
    std::vector<qint64> wall, own;
    const Times *best = nullptr;
    for (const auto &r : rounds) {
        const Times &t = r[size_t(index)];
        if (t.wall < 0) continue;
        wall.push_back(t.wall);
        own.push_back(t.own);
        if (!best || t.wall < best->wall) best = &t;
    }
    if (wall.empty()) {
        std::printf("  %-44s not reached\n", what);
        return;
    }
    std::sort(wall.begin(), wall.end());
    std::sort(own.begin(), own.end());
    std::printf("  %-44s best %4lld ms, median %4lld ms of %zu rounds (own log: best %lld ms)\n", what,
                (long long)wall.front(), (long long)wall[wall.size() / 2], wall.size(),
                (long long)own.front());
    std::printf("    performance log of the best round:\n");
    for (const QString &line : best->log)
        std::printf("      %s\n", qPrintable(line));
}

} // namespace

int main(int argc, char **argv) {
    kvbench::ensureDisplay(argc, argv); // without a display: again on a virtual one
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrovane"));
    QCoreApplication::setApplicationName(QStringLiteral("Kestrovane"));
    int entries = 100000, rounds = 5;
    QString app;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(u"--entries="))
            entries = a.mid(10).toInt();
        else if (a.startsWith(u"--rounds="))
            rounds = std::max(1, a.mid(9).toInt());
        else if (a.startsWith(u"--app="))
            app = a.mid(6);
    }
    Home library;
    useProfile(library);
    QCoreApplication qapp(argc, argv);
    if (app.isEmpty())
        app = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app/kestrovane");
    if (!QFile::exists(app)) {
        std::fprintf(stderr, "no application at %s (--app=path)\n", qPrintable(app));
        return 1;
    }

    // The saved library: the playlist in the library cache and the source as the active one.
    Source source;
    source.name = QStringLiteral("Bench");
    source.type = SourceType::m3u;
    source.url = QStringLiteral("http://127.0.0.1:9/playlist.m3u");
    kvbench::M3uGenOptions o;
    o.entries = entries;
    o.realistic = true;
    const QByteArray playlist = kvbench::generateM3u(o);
    waitTask(CatalogCache::save(source, QStringLiteral("m"), {playlist}));
    {
        PrefsStore store(PrefsStore::defaultPath());
        store.setStringList(QStringLiteral("sources"), {QString::fromStdString(source.toJson().dump())});
        store.setString(QStringLiteral("active"), source.name);
        store.flushNow();
    }
    std::printf("Start-up of %s to its first frames, %d rounds (wall clock from the process start)\n",
                qPrintable(QDir::cleanPath(app)), rounds);
    std::printf("Saved library: a real-world playlist of %d entries (%.1f MB) in the cache\n", entries,
                playlist.size() / 1e6);
    const QStringList shellMarks{QStringLiteral("shell first frame"),
                                 QStringLiteral("shell first frame with the library")};
    // On Home, then on the Live tab: the grid of the 100,000 channels built at start.
    for (int tab : {0, 1}) {
        {
            PrefsStore store(PrefsStore::defaultPath());
            SettingsState settings;
            ProfilesState profiles;
            waitTask(settings.init(&store));
            waitTask(profiles.init(&store));
            settings.bindProfiles(&profiles);
            settings.set(QStringLiteral("startTab"), Json(tab));
            waitTask(store.flush());
        }
        std::printf("Start tab %s:\n", tab == 0 ? "Home" : "Live (the channel grid)");
        std::vector<std::vector<Times>> shellRounds;
        for (int i = 0; i < rounds; ++i)
            shellRounds.push_back(runOnce(app, library, shellMarks));
        report("first frame of the shell:", shellRounds, 0);
        report("first frame of the shell with the library:", shellRounds, 1);
    }

    Home empty;
    const QStringList firstMarks{QStringLiteral("first frame")};
    std::vector<std::vector<Times>> emptyRounds;
    for (int i = 0; i < rounds; ++i)
        emptyRounds.push_back(runOnce(app, empty, firstMarks));
    std::printf("No account (empty profile):\n");
    report("first frame (onboarding):", emptyRounds, 0);
    return 0;
}
