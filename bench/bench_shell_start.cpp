// Start-up of the real application to its first frames, each round a new process on the display
// of the caller (on a virtual one of Xvfb when there is none): from the process start to the first frame of
// the shell with a saved playlist (100,000 entries unless asked otherwise) in the library cache, to the
// first frame that shows that library, and, with an empty profile, to the first frame of onboarding. The
// times are taken by the wall clock here, from the start of the process to the line of its performance
// log (kv.perf) that names the frame; the application's own figure (from the start of its own work) is
// printed beside it.
//
// Beside the times, the resident memory of the application: when the shell shows the library (and the
// quiet refresh, which finds the provider unavailable, has ended), and, on the Live tab, after the first
// channel of the grid plays from the loopback server (its tile focused and OK pressed through the drive
// link), with the peak of the process. The first start (no saved copy: the playlist is downloaded from
// the loopback server, parsed, saved and shown) is measured the same way.
//
//   bench_shell_start [--app=path] [--entries=N] [--rounds=N] [--first-rounds=N]
#include "common/bench_util.h"
#include "common/m3u_gen.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "store/catalog_cache.h"
#include "store/prefs_store.h"
#include "util/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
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
using namespace kv::test;

namespace {

// A throw-away home folder with the standard folders the application uses.
struct Home {
    QTemporaryDir dir;
    QProcessEnvironment env(const QString &drive = {}) const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        if (!drive.isEmpty()) e.insert(QStringLiteral("KV_DRIVE"), drive);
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

// Resident memory of the application, in KiB (-1: not measured).
struct Memory {
    qint64 shown = -1;      // the library on screen, the quiet refresh ended
    qint64 shownPeak = -1;  // the peak up to then
    qint64 playing = -1;    // a channel of the grid playing
    qint64 playingPeak = -1;
};

// The application itself among the processes that dbus-run-session started.
qint64 appPid(qint64 session) {
    for (qint64 child : childrenOf(session)) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(child));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "kestrovane") return child;
    }
    return -1;
}

// Runs the event loop (the loopback server answers meanwhile) for `ms`, or until `done` holds.
template <typename F> bool spin(int ms, F &&done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() >= ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// The drive link of the application: one command line, one answer line.
class Drive {
public:
    explicit Drive(const QString &path) {
        QLocalServer::removeServer(path);
        m_server.listen(path);
    }
    QString path() const { return m_server.fullServerName(); }
    bool connected() {
        if (!m_link && m_server.hasPendingConnections()) m_link.reset(m_server.nextPendingConnection());
        return m_link != nullptr;
    }
    QString ask(const QString &command) {
        if (!connected()) return {};
        m_link->write(command.toUtf8() + '\n');
        m_link->flush();
        while (!m_link->canReadLine())
            if (!m_link->waitForReadyRead(10000)) return QStringLiteral("<no answer>");
        return QString::fromUtf8(m_link->readLine()).chopped(1);
    }

private:
    QLocalServer m_server;
    std::unique_ptr<QLocalSocket> m_link;
};

// Starts the application and waits for each of the performance-log marks; gives their times. With
// `memory`, also the application's resident memory once the library shows, and with `play` after
// the first tile of the grid plays.
std::vector<Times> runOnce(const QString &app, const Home &profile, const QStringList &marks,
                           Memory *memory = nullptr, bool play = false) {
    std::vector<Times> out(size_t(marks.size()));
    const QString drivePath = profile.dir.filePath(QStringLiteral("runtime/drive"));
    std::unique_ptr<Drive> drive;
    if (play) drive = std::make_unique<Drive>(drivePath);
    QProcess p;
    p.setProcessEnvironment(profile.env(play ? drive->path() : QString()));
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
    auto readLines = [&] {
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
        return p.state() == QProcess::NotRunning;
    };
    spin(120000, [&] { return readLines() || found == marks.size(); });
    if (memory && found == marks.size()) {
        const qint64 pid = appPid(p.processId());
        // Let the quiet refresh end (it fails at once) and the interface settle.
        spin(3000, [&] { return readLines() && false; });
        memory->shown = kvbench::residentKiBOf(pid);
        memory->shownPeak = kvbench::peakKiBOf(pid);
        if (play && spin(30000, [&] { return readLines() || drive->connected(); }) &&
            drive->ask(QStringLiteral("focus tile0")) == u"ok" &&
            drive->ask(QStringLiteral("key %1").arg(int(Qt::Key_Return))) == u"ok") {
            const bool playing = spin(60000, [&] {
                readLines();
                return drive->ask(QStringLiteral("page")) == u"PlayerScreen" &&
                       drive->ask(QStringLiteral("model position")).toLongLong() > 0;
            });
            if (playing) {
                spin(2000, [&] { return readLines() && false; });
                memory->playing = kvbench::residentKiBOf(pid);
                memory->playingPeak = kvbench::peakKiBOf(pid);
            } else {
                std::fprintf(stderr, "    the channel did not play (page %s, error %s)\n",
                             qPrintable(drive->ask(QStringLiteral("page"))),
                             qPrintable(drive->ask(QStringLiteral("model errorText"))));
            }
        }
    }
    drive.reset();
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

void reportMemory(const char *what, const std::vector<Memory> &rounds) {
    auto median = [](std::vector<qint64> v) {
        std::erase_if(v, [](qint64 x) { return x < 0; });
        if (v.empty()) return -1.0;
        std::sort(v.begin(), v.end());
        return double(v[v.size() / 2]) / 1024.0;
    };
    std::vector<qint64> shown, shownPeak, playing, playingPeak;
    for (const Memory &m : rounds) {
        shown.push_back(m.shown);
        shownPeak.push_back(m.shownPeak);
        playing.push_back(m.playing);
        playingPeak.push_back(m.playingPeak);
    }
    std::printf("  %-44s resident %.0f MB (peak %.0f MB), median of %zu rounds\n", what, median(shown),
                median(shownPeak), rounds.size());
    if (median(playing) >= 0)
        std::printf("  %-44s resident %.0f MB (peak %.0f MB), +%.0f MB\n", "a channel of the grid playing:",
                    median(playing), median(playingPeak), median(playing) - median(shown));
}

} // namespace

int main(int argc, char **argv) {
    kvbench::ensureDisplay(argc, argv); // without a display: again on a virtual one
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrovane"));
    QCoreApplication::setApplicationName(QStringLiteral("Kestrovane"));
    int entries = 100000, rounds = 5, firstRounds = 1;
    QString app;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(u"--entries="))
            entries = a.mid(10).toInt();
        else if (a.startsWith(u"--rounds="))
            rounds = std::max(1, a.mid(9).toInt());
        else if (a.startsWith(u"--first-rounds="))
            firstRounds = std::max(0, a.mid(15).toInt());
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

    // The provider on the loopback server: the playlist (only while a first start asks for it; the
    // quiet refresh after a saved start finds it unavailable and ends at once, as a closed port
    // would) and a short MPEG-TS clip for every channel address.
    LoopbackServer server;
    kvbench::M3uGenOptions o;
    o.entries = entries;
    o.realistic = true;
    QByteArray playlist = kvbench::generateM3u(o);
    playlist.replace("http://provider.example.test:8080/", server.url(QStringLiteral("/")).toString().toUtf8());
    bool offerPlaylist = false;
    server.route(QStringLiteral("/playlist.m3u"), [&](const RecordedRequest &) {
        return offerPlaylist ? Reply::text(playlist, "audio/x-mpegurl") : Reply::status(503);
    });
    server.routePrefix(QStringLiteral("/user123/"), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));

    // The saved library: the playlist in the library cache and the source as the active one.
    Source source;
    source.name = QStringLiteral("Bench");
    source.type = SourceType::m3u;
    source.url = server.url(QStringLiteral("/playlist.m3u")).toString();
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
    auto startTab = [](int tab) {
        PrefsStore store(PrefsStore::defaultPath());
        SettingsState settings;
        ProfilesState profiles;
        waitTask(settings.init(&store));
        waitTask(profiles.init(&store));
        settings.bindProfiles(&profiles);
        settings.set(QStringLiteral("startTab"), Json(tab));
        waitTask(store.flush());
    };
    // On Home, then on the Live tab: the grid of the channels built at start, where the first
    // channel is played.
    for (int tab : {0, 1}) {
        startTab(tab);
        std::printf("Start tab %s:\n", tab == 0 ? "Home" : "Live (the channel grid)");
        std::vector<std::vector<Times>> shellRounds;
        std::vector<Memory> memory(static_cast<size_t>(rounds));
        for (int i = 0; i < rounds; ++i)
            shellRounds.push_back(runOnce(app, library, shellMarks, &memory[size_t(i)], tab == 1));
        report("first frame of the shell:", shellRounds, 0);
        report("first frame of the shell with the library:", shellRounds, 1);
        reportMemory("the library on screen:", memory);
    }

    // The first start: no saved copy, the playlist downloaded, parsed, saved and shown.
    if (firstRounds > 0) {
        startTab(0);
        std::printf("First start (no saved copy: the playlist from the loopback server), Home:\n");
        offerPlaylist = true;
        std::vector<std::vector<Times>> firstRoundsTimes;
        std::vector<Memory> memory(static_cast<size_t>(firstRounds));
        for (int i = 0; i < firstRounds; ++i) {
            waitTask(CatalogCache::remove(source));
            firstRoundsTimes.push_back(runOnce(app, library, shellMarks, &memory[size_t(i)]));
        }
        offerPlaylist = false;
        report("first frame of the shell with the library:", firstRoundsTimes, 1);
        reportMemory("the library on screen:", memory);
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
