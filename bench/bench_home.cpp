// The shelf home over a large library, in a real Quick window on the display of the caller (on a
// virtual one of Xvfb when there is none): an Xtream account served from the loopback server with 100,000
// channels, 150,000 films and 40,000 series (bench/common's generator) is added the application's way, and
// the benchmark prints
//   - the time from the catalogue's arrival (the state's notification with the new library) to the
//     first frame of the home that shows it, for the first load and for each saved copy and
//     refresh shown afterwards;
//   - the time from an arrow key to the frame that shows the focus moved, along every shelf and up
//     and down the shelves (median, 95th percentile, worst), and how many tiles the shelves made;
//   - the time from a filter keystroke (once the bar's 200 ms debounce ran out) to the frame that
//     shows the filtered list, in the shell's live and film tabs (the home made meanwhile, as in
//     the shell);
//   - the time the guide (2,000 channels of 40 programmes, served with the account) takes to load;
//   - for each of the layouts with their own home and browse views (KV_BENCH_LAYOUTS, by default
//     control, spotlight, cable, prime, hub, daylight, indexList, glass, easy, bento, lounge, wall, mosaic,
//     matchday, madlib, playground, tonight, console, deck and globe), the Home tab and the browse tabs the layout draws its
//     own way: the first frame after the catalogue arrives
//     (the saved copy and its quiet refresh), the arrows along and across the rows (median, 95th percentile,
//     worst) and the memory after.
//
//   bench_home [channels films series]     (default 100000 150000 40000)
//   KV_BENCH_SLOW=1 also lists each keystroke that took over 35 ms, with the list sizes.
#include "app_setup.h"
#include "common/bench_util.h"
#include "common/library_gen.h"
#include "common/quick_bench.h"
#include "common/vm_stats.h"
#include "common/xtream_gen.h"
#include "filters/filter_bar_model.h"
#include "images/net_image_provider.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "store/catalog_cache.h"
#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "support/fake_xtream.h"
#include "theme/theme.h"
#include "util/wait.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kv;
using namespace kv::bench;

namespace {

void key(QQuickWindow *window, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
}

} // namespace

int main(int argc, char *argv[]) {
    kvbench::ensureDisplay(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    prepareApplication();
    QGuiApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int channels = argc > 1 ? std::max(10, atoi(argv[1])) : 100000;
    const int films = argc > 2 ? std::max(10, atoi(argv[2])) : 150000;
    const int series = argc > 3 ? std::max(10, atoi(argv[3])) : 40000;

    // The account on the loopback server.
    test::FakeXtream xtream(QStringLiteral("bench"), QStringLiteral("secret"));
    const QList<QByteArray> lists = bench::makeXtreamCatalog(channels, films, series);
    qint64 bytes = 0;
    for (int i = 0; i < kXtreamListCount; ++i) {
        xtream.setList(XtreamList(i), lists[i]);
        bytes += lists[i].size();
    }
    std::printf("library: %d channels, %d films, %d series (%.1f MB of Xtream lists)\n", channels, films,
                series, double(bytes) / 1e6);
    // Its guide: 2,000 channels of 40 half-hour programmes around the present time.
    const int guideChannels = std::min(channels, 2000);
    const QByteArray guide = bench::makeXtreamGuide(guideChannels, 40, QDateTime::currentMSecsSinceEpoch());
    xtream.setGuide(test::Reply::text(guide, "application/xml"));
    std::printf("guide: %d channels x 40 programmes (%.1f MB of XMLTV)\n", guideChannels, double(guide.size()) / 1e6);

    // The state objects as start-up makes them, on files in a temporary folder.
    CatalogCache::setBaseFolder(home.filePath(QStringLiteral("library")));
    MemorySecretStore secrets;
    PrefsStore store(home.filePath(QStringLiteral("preferences.json")));
    SettingsState settings;
    ProfilesState profiles;
    waitTask(settings.init(&store));
    waitTask(profiles.init(&store));
    settings.bindProfiles(&profiles);
    settings.setOption(QStringLiteral("tvMode"), QStringLiteral("off"));
    AppState state;
    state.setSecretStore(&secrets);
    state.bindSettings(&settings);
    state.bindProfiles(&profiles);
    waitTask(state.init(&store));
    QmlStateObjects objects;
    objects.app = &state;
    objects.settings = &settings;
    objects.profiles = &profiles;
    QmlStates::set(objects);
    Theme::loadFonts();
    Theme::instance().follow(&settings);
    Theme::instance().setAnimated(false);

    // Each new library object the state shows: when it arrived (before the home hears of it).
    struct Arrival {
        qint64 at;
        const Catalog *catalog;
    };
    std::vector<Arrival> arrivals;
    std::vector<qint64> freeAt; // when the interface loop next ran after an arrival
    const Catalog *lastCatalog = state.catalog().get();
    FrameClock clock;
    QObject::connect(&state, &AppState::changed, &state, [&] {
        const Catalog *c = state.catalog().get();
        if (c != lastCatalog && !c->isEmpty()) {
            arrivals.push_back({clock.now(), c});
            QTimer::singleShot(0, &state, [&] { freeAt.push_back(clock.now()); });
        }
        lastCatalog = c;
    });

    QQmlEngine engine;
    linkQmlModules();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addImageProvider(QStringLiteral("net"), new NetImageProvider());
    QQmlComponent component(&engine);
    component.setData(QByteArrayLiteral(R"(
import QtQuick
import Kestrovane.Theme
import Kestrovane.Home
Window {
    width: 1280
    height: 720
    visible: true
    color: Theme.bg
    LayoutHome {
        objectName: "home"
        anchors.fill: parent
        focus: true
    }
}
)"),
                      QUrl(QStringLiteral("bench_home.qml")));
    QObject *root = component.create();
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    auto *window = qobject_cast<QQuickWindow *>(root);
    // After the home's own handler: when the notification was handled (the library view built
    // by the state on first use, the rows worked out).
    std::vector<qint64> handled;
    QObject::connect(&state, &AppState::changed, &state, [&] {
        if (handled.size() < arrivals.size()) handled.push_back(clock.now());
    });
    QQuickItem *homeItem = findIn(window->contentItem(), QStringLiteral("home"));
    homeItem->forceActiveFocus();
    clock.watch(window);
    settle(500);

    // First load: sign-in, the six lists, the parse on a worker, then the catalogue arrives.
    Source source;
    source.name = QStringLiteral("Bench");
    source.type = SourceType::xtream;
    source.url = xtream.serverAddress();
    source.user = QStringLiteral("bench");
    source.pass = QStringLiteral("secret");
    const double loadStart = bench::seconds();
    auto adding = state.addSource(source);
    std::vector<double> firstFrames;
    size_t seen = 0;
    auto collect = [&](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            while (seen < arrivals.size()) {
                const qint64 at = arrivals[seen].at;
                window->update();
                if (!clock.waitSwapAfter(at, 5000)) break;
                firstFrames.push_back(clock.msToSwap(at));
                ++seen;
            }
        }
    };
    waitFor([&] { return !arrivals.empty(); }, 600000);
    const double loaded = bench::seconds() - loadStart;
    collect(300);
    waitTask(std::move(adding));
    waitFor([&] { return !state.loading() && !state.refreshing(); }, 600000);
    // Shown again: the saved copy at once, then the quiet refresh.
    for (int i = 0; i < 1; ++i) {
        auto again = state.activate(source);
        waitTask(std::move(again));
        waitFor([&] { return !state.loading() && !state.refreshing(); }, 600000);
        collect(300);
    }
    collect(500);
    const CatalogPtr shown = state.shown();
    std::printf("shown: %lld channels, %lld films, %lld series; first load took %.2f s\n",
                qlonglong(shown->live.size()), qlonglong(shown->movies.size()),
                qlonglong(shown->series.size()), loaded);
    printRow("catalogue arrived -> first frame of the home", firstFrames);
    for (size_t i = 0; i < handled.size() && i < arrivals.size(); ++i)
        std::printf("  arrival %zu: notification handled after %.2f ms (library view and rows), loop free "
                    "after %.2f ms\n",
                    i + 1, double(handled[i] - arrivals[i].at) / 1e6,
                    i < freeAt.size() ? double(freeAt[i] - arrivals[i].at) / 1e6 : -1.0);
    if (!firstFrames.empty()) std::printf("  first load %.2f ms; then:", firstFrames.front());
    for (size_t i = 1; i < firstFrames.size(); ++i)
        std::printf(" %.2f", firstFrames[i]);
    std::printf(" ms\n");

    // The guide, as the guide-driven homes start it.
    {
        const double guideStart = bench::seconds();
        waitTask(state.loadGuide(false));
        std::printf("guide loaded in %.2f s (%s)\n", bench::seconds() - guideStart,
                    state.guideLoaded() ? "ok" : qPrintable(state.guideErrorText()));
    }

    // Focus along every shelf and up and down the shelves: key to the frame that shows it.
    settle(1000);
    homeItem->forceActiveFocus();
    settle(300);
    std::vector<double> along, down;
    auto step = [&](int k, std::vector<double> &into) {
        const qint64 before = clock.now();
        key(window, k);
        window->update();
        if (clock.waitSwapAfter(before, 300)) into.push_back(clock.msToSwap(before));
        settle(20);
    };
    // The shelves below the featured title: 20 channels, 30 films, 30 series.
    const int lengths[] = {20, 30, 30};
    for (int length : lengths) {
        step(Qt::Key_Down, down);
        for (int i = 0; i < length - 1; ++i)
            step(Qt::Key_Right, along);
        for (int i = 0; i < length - 1; ++i)
            step(Qt::Key_Left, along);
    }
    for (int i = 0; i < 24; ++i)
        step(i % 6 < 3 ? Qt::Key_Up : Qt::Key_Down, down);
    printRow("arrow along a shelf -> frame", along);
    printRow("arrow down/up the shelves -> frame", down);
    std::printf("tiles made by the shelves now: %d (of %d items in the shelves)\n",
                countNamed(window->contentItem(), QStringLiteral("tile-")), 20 + 30 + 30);
    // The home stays made while another tab shows, as in the shell: it hears every change too.
    window->hide();

    // A filter keystroke in the shell's browse tabs: the bar's debounce run out at once, then the
    // frame with the list.
    const QStringList queries = bench::typedQueries(*state.shown(), 3);
    auto typing = [&](const char *kind, const char *barName, const char *what) -> bool {
        QQmlComponent tabComponent(&engine);
        tabComponent.setData(QByteArrayLiteral(R"(
import QtQuick
import Kestrovane.Theme
import Kestrovane.Shell
Window {
    property alias kind: tab.kind
    width: 1280
    height: 720
    visible: true
    color: Theme.bg
    BrowseScreen {
        id: tab
        anchors.fill: parent
    }
}
)"),
                             QUrl(QStringLiteral("bench_browse.qml")));
        QObject *tabRoot =
            tabComponent.createWithInitialProperties({{QStringLiteral("kind"), QString::fromLatin1(kind)}});
        if (!tabRoot) {
            std::fprintf(stderr, "%s\n", qPrintable(tabComponent.errorString()));
            return false;
        }
        auto *tabWindow = qobject_cast<QQuickWindow *>(tabRoot);
        clock.watch(tabWindow);
        settle(800);
        // When the state's notification was handled by everything that hears it.
        qint64 handledAt = -1;
        const QMetaObject::Connection handling =
            QObject::connect(&state, &AppState::changed, &state, [&] { handledAt = clock.now(); });
        std::vector<double> handleMs;
        QQuickItem *bar = findIn(tabWindow->contentItem(), QString::fromLatin1(barName));
        auto *model = qobject_cast<FilterBarModel *>(bar->property("model").value<QObject *>());
        QObject *list = findIn(tabWindow->contentItem(), QStringLiteral("browseGrid"))
                            ->property("model")
                            .value<QObject *>();
        std::vector<double> ms, counts;
        // The keystroke's work starts when the debounce runs out: the bar tells it is no longer
        // pending before it stores the text (and the lists are filtered).
        qint64 fired = -1;
        const QMetaObject::Connection firing =
            QObject::connect(model, &FilterBarModel::pendingChanged, model, [&] {
                if (!model->pending()) fired = clock.now();
            });
        for (const QString &q : queries) {
            for (int len = 1; len <= q.size(); ++len) {
                model->debounceTimer().setInterval(0);
                fired = -1;
                model->typed(q.left(len));
                waitFor([&] { return !model->pending() && fired >= 0; }, 1000);
                tabWindow->update();
                if (clock.waitSwapAfter(fired, 3000)) {
                    ms.push_back(clock.msToSwap(fired));
                    handleMs.push_back(double(handledAt - fired) / 1e6);
                }
                counts.push_back(list->property("count").toDouble());
                if (!ms.empty() && ms.back() > 35 && qEnvironmentVariableIsSet("KV_BENCH_SLOW"))
                    std::printf("    slow: \"%s\" %.1f ms (heard %.1f), %.0f -> %.0f items\n",
                                qPrintable(q.left(len)), ms.back(), handleMs.back(),
                                counts.size() > 1 ? counts[counts.size() - 2] : -1.0, counts.back());
                settle(20);
            }
        }
        QObject::disconnect(firing);
        QObject::disconnect(handling);
        model->clear();
        settle(200);
        char label[96];
        std::snprintf(label, sizeof label, "%s keystroke -> list drawn", what);
        printRow(label, ms);
        printRow("  of which the change heard", handleMs);
        std::printf("  %zu keystrokes over %d queries; lists of %.0f to %.0f items\n", ms.size(),
                    int(queries.size()),
                    counts.empty() ? 0.0 : *std::min_element(counts.begin(), counts.end()),
                    counts.empty() ? 0.0 : *std::max_element(counts.begin(), counts.end()));
        delete tabRoot;
        return true;
    };
    if (!typing("live", "channelFilterBar", "channel filter") ||
        !typing("movie", "vodFilterBar", "film filter"))
        return 1;

    // The layouts' own views: each made in a window of its own, then a new catalogue arrives (the
    // saved copy shown again, then its quiet refresh), then the arrows move through it.
    struct View {
        const char *layout;
        const char *kind; // "" for the Home tab
    };
    const View views[] = {{"control", ""},   {"control", "live"},   {"control", "movie"},
                          {"spotlight", ""}, {"spotlight", "live"}, {"spotlight", "movie"},
                          {"cable", ""},     {"cable", "live"},     {"prime", ""},
                          {"hub", ""},       {"daylight", ""},      {"indexList", ""},
                          {"glass", ""},     {"easy", ""},          {"bento", ""},
                          {"lounge", ""},    {"wall", ""},          {"mosaic", ""},
                          {"matchday", ""},  {"madlib", ""},      {"playground", ""},
                          {"tonight", ""},   {"console", ""},
                          {"deck", ""},      {"globe", ""}};
    const QStringList wanted =
        qEnvironmentVariable(
            "KV_BENCH_LAYOUTS",
            QStringLiteral(
                "control,spotlight,cable,prime,hub,daylight,indexList,glass,easy,bento,lounge,wall,mosaic,"
                "matchday,madlib,playground,tonight,console,deck,globe"))
            .split(u',', Qt::SkipEmptyParts);
    for (const View &v : views) {
        if (!wanted.contains(QLatin1String(v.layout))) continue;
        settings.setOption(QStringLiteral("layout"), QString::fromLatin1(v.layout));
        const bool home = !*v.kind;
        QQmlComponent viewComponent(&engine);
        viewComponent.setData(home ? QByteArrayLiteral(R"(
import QtQuick
import Kestrovane.Theme
import Kestrovane.Home
Window {
    width: 1280
    height: 720
    visible: true
    color: Theme.bg
    LayoutHome {
        objectName: "view"
        anchors.fill: parent
        focus: true
    }
}
)")
                                   : QByteArrayLiteral(R"(
import QtQuick
import Kestrovane.Theme
import Kestrovane.Shell
Window {
    property alias kind: tab.kind
    width: 1280
    height: 720
    visible: true
    color: Theme.bg
    BrowseScreen {
        id: tab
        objectName: "view"
        anchors.fill: parent
        focus: true
    }
}
)"),
                              QUrl(QStringLiteral("bench_view.qml")));
        QObject *viewRoot = home ? viewComponent.create()
                                 : viewComponent.createWithInitialProperties(
                                       {{QStringLiteral("kind"), QString::fromLatin1(v.kind)}});
        if (!viewRoot) {
            std::fprintf(stderr, "%s\n", qPrintable(viewComponent.errorString()));
            return 1;
        }
        auto *viewWindow = qobject_cast<QQuickWindow *>(viewRoot);
        clock.watch(viewWindow);
        QQuickItem *viewItem = findIn(viewWindow->contentItem(), QStringLiteral("view"));
        viewItem->forceActiveFocus();
        settle(800);
        const QString drawnBy = viewItem->property("view").toString();

        // A new catalogue: the first frame of the view after each arrival.
        const size_t before = arrivals.size();
        auto again = state.activate(source);
        std::vector<double> frames;
        size_t next = before;
        QElapsedTimer waited;
        waited.start();
        // Until the loads are over and nothing more arrived for a second (a minute at most).
        qint64 quietSince = waited.elapsed();
        while (waited.elapsed() < 60000 && (next == before || state.loading() || state.refreshing() ||
                                            waited.elapsed() - quietSince < 1000)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            while (next < arrivals.size()) {
                const qint64 at = arrivals[next].at;
                viewWindow->update();
                if (clock.waitSwapAfter(at, 5000)) frames.push_back(clock.msToSwap(at));
                ++next;
                quietSince = waited.elapsed();
            }
        }
        waitTask(std::move(again));
        settle(1000);

        // The arrows: along the first rows and back, then down and up across them.
        viewItem->forceActiveFocus();
        settle(300);
        std::vector<double> alongRow, acrossRows;
        auto move = [&](int k, std::vector<double> &into) {
            const qint64 at = clock.now();
            key(viewWindow, k);
            viewWindow->update();
            if (clock.waitSwapAfter(at, 300)) into.push_back(clock.msToSwap(at));
            settle(20);
        };
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 12; ++i)
                move(Qt::Key_Down, acrossRows);
            for (int i = 0; i < 8; ++i)
                move(Qt::Key_Right, alongRow);
            for (int i = 0; i < 8; ++i)
                move(Qt::Key_Left, alongRow);
            for (int i = 0; i < 12; ++i)
                move(Qt::Key_Up, acrossRows);
        }
        // The console's prompt searches as it is typed: each key of the typed queries, then the
        // keys that empty the prompt again, to the frame with the answer.
        std::vector<double> typed;
        if (home && qstrcmp(v.layout, "console") == 0) {
            if (QQuickItem *prompt = findIn(viewWindow->contentItem(), QStringLiteral("consolePrompt"))) {
                auto *input = prompt->property("input").value<QQuickItem *>();
                (input ? input : prompt)->forceActiveFocus();
                settle(200);
                auto stroke = [&](int k, const QString &text) {
                    const qint64 at = clock.now();
                    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
                    QElapsedTimer et; et.start();
                    QCoreApplication::sendEvent(viewWindow, &press);
                    const double sent = et.nsecsElapsed() / 1e6;
                    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
                    QCoreApplication::sendEvent(viewWindow, &release);
                    viewWindow->update();
                    if (clock.waitSwapAfter(at, 1000)) {
                        typed.push_back(clock.msToSwap(at));
                        if (typed.back() > 35 && qEnvironmentVariableIsSet("KV_BENCH_SLOW"))
                            std::printf("  slow keystroke %.1f ms (%.1f in the key): prompt \"%s\"\n", typed.back(), sent,
                                        qPrintable(prompt->property("text").toString()));
                    }
                    settle(20);
                };
                for (const QString &q : queries) {
                    for (QChar c : q)
                        stroke(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode(), QString(c));
                    for (qsizetype i = 0; i < q.size(); ++i)
                        stroke(Qt::Key_Backspace, QString());
                }
            }
        }
        std::printf("\n%s, %s (drawn by %s):\n", v.layout, home ? "Home tab" : v.kind, qPrintable(drawnBy));
        printRow("  catalogue arrived -> first frame", frames);
        printRow("  arrow along a row -> frame", alongRow);
        printRow("  arrow across the rows -> frame", acrossRows);
        if (!typed.empty()) {
            printRow("  prompt keystroke -> frame", typed);
            std::printf("  %zu keystrokes over %lld queries\n", typed.size(), qlonglong(queries.size()));
        }
        std::printf("  resident set %.1f MiB\n", double(bench::currentRss()) / 1048576.0);
        delete viewRoot;
        settle(300);
    }
    settings.setOption(QStringLiteral("layout"), QStringLiteral("marquee"));
    std::printf("resident set %.1f MiB, peak %.1f MiB\n", double(bench::currentRss()) / 1048576.0,
                double(bench::peakRss()) / 1048576.0);
    delete root;
    QmlStates::clear();
    NetImageLoader::shared().waitForWorkers();
    return 0;
}
