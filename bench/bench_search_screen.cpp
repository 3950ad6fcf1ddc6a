// The search tab over a large library, in a real Quick window on the display of the caller (on a
// virtual one of Xvfb when there is none): an Xtream account served from the loopback server with
// 100,000 channels, 150,000 films and 40,000 series (bench/common's generator) is added the
// application's way, the search tab is shown, and queries are typed into its field letter by
// letter and deleted again with Backspace. For each keystroke the benchmark prints the time from
// the key event to the frame that shows the new results (median, 95th percentile, worst), the part
// spent in handling the key (the search and the lines of tiles worked out), the searches the index
// ran and the tiles made.
//
//   bench_search_screen [channels films series]     (default 100000 150000 40000)
//   KV_BENCH_SLOW=1 also lists each keystroke that took over 35 ms.
#include "app_setup.h"
#include "common/bench_util.h"
#include "common/quick_bench.h"
#include "common/vm_stats.h"
#include "common/xtream_gen.h"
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

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kv;
using namespace kv::bench;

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

    test::FakeXtream xtream(QStringLiteral("bench"), QStringLiteral("secret"));
    const QList<QByteArray> lists = bench::makeXtreamCatalog(channels, films, series);
    for (int i = 0; i < kXtreamListCount; ++i)
        xtream.setList(XtreamList(i), lists[i]);
    std::printf("library: %d channels, %d films, %d series\n", channels, films, series);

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

    Source source;
    source.name = QStringLiteral("Bench");
    source.type = SourceType::xtream;
    source.url = xtream.serverAddress();
    source.user = QStringLiteral("bench");
    source.pass = QStringLiteral("secret");
    waitTask(state.addSource(source));
    waitFor([&] { return !state.loading() && !state.refreshing(); }, 600000);
    const CatalogPtr shown = state.shown();
    std::printf("shown: %lld channels, %lld films, %lld series\n", qlonglong(shown->live.size()),
                qlonglong(shown->movies.size()), qlonglong(shown->series.size()));
    // The index of the view, as the first search would build it.
    QElapsedTimer indexTime;
    indexTime.start();
    state.searchIndex();
    std::printf("search index built in %.1f ms\n", double(indexTime.nsecsElapsed()) / 1e6);

    QQmlEngine engine;
    linkQmlModules();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addImageProvider(QStringLiteral("net"), new NetImageProvider());
    QQmlComponent component(&engine);
    component.setData(QByteArrayLiteral(R"(
import QtQuick
import Kestrovane.Theme
import Kestrovane.Search
Window {
    width: 1280
    height: 720
    visible: true
    color: Theme.bg
    SearchScreen {
        objectName: "search"
        anchors.fill: parent
    }
}
)"),
                      QUrl(QStringLiteral("bench_search_screen.qml")));
    QObject *root = component.create();
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    auto *window = qobject_cast<QQuickWindow *>(root);
    FrameClock clock;
    clock.watch(window);
    settle(800);
    QQuickItem *screen = findIn(window->contentItem(), QStringLiteral("search"));
    QObject *model = screen->property("model").value<QObject *>();
    QQuickItem *field = findIn(window->contentItem(), QStringLiteral("searchField"));
    field->property("input").value<QQuickItem *>()->forceActiveFocus();
    settle(200);

    // Varied queries: common words, and titles of each kind cut to 12 letters.
    QStringList queries{QStringLiteral("news"), QStringLiteral("sport hd")};
    for (const ItemList *list : {&shown->movies, &shown->series, &shown->live})
        if (!list->isEmpty()) queries << list->at(list->size() / 3)->name.simplified().left(12).trimmed();

    // The index alone, for the same texts (what the search tab asks of it on each keystroke).
    std::vector<double> indexMs;
    for (const QString &q : queries)
        for (qsizetype n = 2; n <= q.size(); ++n) {
            QElapsedTimer t;
            t.start();
            const ItemList found = state.searchIndex().search(q.left(n), state.favorites().set(), {}, {});
            indexMs.push_back(double(t.nsecsElapsed()) / 1e6);
        }

    std::vector<double> all, withResults, handling;
    int keystrokes = 0;
    // Sends a keystroke and waits for its frame; its time goes to `into` (else to the lists above).
    auto press = [&](int key, const QString &text, std::vector<double> *into = nullptr) {
        const qint64 before = clock.now();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window, &up);
        const qint64 handled = clock.now();
        window->update();
        ++keystrokes;
        if (!clock.waitSwapAfter(handled, 3000)) return;
        const double ms = clock.msToSwap(before);
        if (into) {
            into->push_back(ms);
            --keystrokes;
            settle(30);
            return;
        }
        all.push_back(ms);
        handling.push_back(double(handled - before) / 1e6);
        const QString query = model->property("query").toString();
        if (model->property("showResults").toBool()) withResults.push_back(ms);
        if (ms > 35 && qEnvironmentVariableIsSet("KV_BENCH_SLOW"))
            std::printf("    slow: \"%s\" %.1f ms (handled in %.1f ms)\n", qPrintable(query), ms,
                        double(handled - before) / 1e6);
        settle(30);
    };
    for (const QString &q : queries) {
        for (QChar c : q)
            press(c.isLetter() && c.unicode() < 128 ? Qt::Key_A + (c.toUpper().unicode() - 'A') : int(c.unicode()), QString(c));
        for (qsizetype i = 0; i < q.size(); ++i)
            press(Qt::Key_Backspace, QString());
    }
    // The floor: a keystroke that changes no result (the cursor moved in the field) to its frame.
    std::vector<double> floor;
    for (QChar c : QStringLiteral("news"))
        press(Qt::Key_A + (c.toUpper().unicode() - 'A'), QString(c));
    for (int i = 0; i < 8; ++i)
        press(i < 4 ? Qt::Key_Left : Qt::Key_Right, QString(), &floor);
    std::printf("%d keystrokes over %lld queries:", keystrokes, qlonglong(queries.size()));
    for (const QString &q : queries)
        std::printf(" \"%s\"", qPrintable(q));
    std::printf("\n");
    printRow("keystroke -> frame (every keystroke)", all);
    printRow("keystroke -> frame (results shown)", withResults);
    printRow("  of which the key handled", handling);
    printRow("  the index's search alone", indexMs);
    printRow("cursor moved, no new results -> frame", floor);
    std::printf("searches run on the index: %d; result tiles made now: %d\n",
                model->property("searchRuns").toInt(), countNamed(window->contentItem(), QStringLiteral("result-")));
    std::printf("resident set %.1f MiB, peak %.1f MiB\n", double(bench::currentRss()) / 1048576.0,
                double(bench::peakRss()) / 1048576.0);
    delete root;
    QmlStates::clear();
    NetImageLoader::shared().waitForWorkers();
    return 0;
}
