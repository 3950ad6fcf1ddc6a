#include "shots/shot_driver.h"
#include "cast/cast_controller.h"
#include "channel_page_model.h"
#include "desktop_startup.h"
#include "discover_rows.h"
#include "playback/crash_journal.h"
#include "film_page_model.h"
#include "item_router.h"
#include "mini_player.h"
#include "nav/focus_navigator.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "util/clock.h"
#include "play_options.h"
#include "player/engine_settings.h"
#include "player_session.h"
#include "qml_states.h"
#include "root_view.h"
#include "series_page_model.h"
#include "series_rules.h"
#include "state/app_state.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "state/sync_state.h"
#include "theme/theme.h"
#include "theme/tv_scope.h"
#include "tiles/media_tile_model.h"
#include "update_check_model.h"
#include "update_dialog_model.h"
#include "util/error.h"
#include "util/unhandled.h"
#include "watch/watch_session.h"

#include <QTimeZone>
#include <QBuffer>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QPainter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>
#include <span>
#include <chrono>
#include <functional>

Q_LOGGING_CATEGORY(lcShots, "kv.shots")

namespace kv {

namespace {

using namespace std::chrono_literals;

class ShotDriver {
public:
    ShotDriver(DesktopStartup &platform, QString folder)
        : m_platform(platform), m_folder(std::move(folder)) {}

    QCoro::Task<> run() {
        QDir().mkpath(m_folder);
        QFile::remove(QDir(m_folder).filePath(QStringLiteral("index.txt")));
        for (int i = 0; i < 300 && !window(); ++i)
            co_await QCoro::sleepFor(100ms);
        if (!window()) {
            qCCritical(lcShots) << "the root view did not show";
            QCoreApplication::exit(2);
            co_return;
        }
        Theme::instance().setAnimated(false);
        // The pointer out of the way, so that no control shows its hover look.
        QCursor::setPos(window()->mapToGlobal(QPoint(window()->width() - 1, window()->height() - 1)));
        co_await settle(800ms);

        co_await onboardShots();
        co_await shot("shell-demo", "The demo catalogue loaded: the shell");

        // KV_SHOTS_ONLY=<name>[,<name>...]: only those groups of pictures, on the demo catalogue
        // (for looking at one screen without waiting for all the others).
        const QStringList only = qEnvironmentVariable("KV_SHOTS_ONLY").split(u',', Qt::SkipEmptyParts);
        if (!only.isEmpty()) {
            for (const QString &name : only) {
                bool known = false;
                for (const auto &[groupName, group] : groups())
                    if (name.trimmed() == QLatin1String(groupName)) {
                        known = true;
                        co_await (this->*group)();
                    }
                if (!known) qCWarning(lcShots) << "no group of pictures named" << name;
            }
            qCInfo(lcShots) << m_count << "pictures in" << m_folder;
            QCoreApplication::exit(0);
            co_return;
        }

        window()->setProperty("gallery", true);
        co_await settle(500ms);
        set("tvMode", QStringLiteral("off"));
        co_await settle(200ms);

        // Dark palette (marquee), TV mode off.
        focus("chips", 0);
        key(Qt::Key_Right);
        co_await shot("gallery-dark-chip",
                      "Gallery, dark, TV off: the second chip focused (the selected one)");
        key(Qt::Key_Down);
        co_await shot("gallery-dark-card", "Gallery, dark, TV off: a card focused (grows 6 %)");
        key(Qt::Key_Down);
        co_await shot("gallery-dark-button", "Gallery, dark, TV off: the filled button focused");
        focus("passwordField");
        key(Qt::Key_Down);
        key(Qt::Key_Right);
        co_await shot("gallery-dark-softkey", "Gallery, dark, TV off: a soft key focused");
        focus("tvRow");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        co_await shot("gallery-dark-slider",
                      "Gallery, dark, TV off: the slider focused and moved right twice");
        focus("searchField");
        key(Qt::Key_Down);
        key(Qt::Key_Up);
        type(QStringLiteral("news"));
        co_await shot("gallery-dark-field", "Gallery, dark, TV off: typing in the search field");

        // TV mode on, by the switch row.
        focus("tvRow");
        key(Qt::Key_Return);
        co_await settle(300ms);
        co_await shot("gallery-dark-tv-switch", "Gallery, dark, TV on: the switch row focused (white ring)");
        focus("chips", 0);
        key(Qt::Key_Down);
        co_await shot("gallery-dark-tv-card", "Gallery, dark, TV on: a card focused (grows 12 %, glows)");
        key(Qt::Key_Down);
        co_await shot("gallery-dark-tv-button", "Gallery, dark, TV on: the filled button focused");
        focus("searchField");
        co_await shot("gallery-dark-tv-field", "Gallery, dark, TV on: the search field's display focused");
        key(Qt::Key_Select);
        type(QStringLiteral("sport"));
        co_await shot("gallery-dark-tv-field-editing",
                      "Gallery, dark, TV on: OK opened the field for editing");
        key(Qt::Key_Escape);
        focus("deleteRow");
        key(Qt::Key_Return);
        co_await shot("gallery-dark-tv-confirm", "Gallery, dark, TV on: the confirm dialog, Cancel focused");
        key(Qt::Key_Escape);
        focus("backgroundRow");
        key(Qt::Key_Return);
        co_await shot("gallery-dark-tv-choice",
                      "Gallery, dark, TV on: the background choice, current line focused");
        // Down to "Paper", the last preset.
        for (int i = 0; i < 6; ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Return);
        co_await settle(300ms);

        // Light palette (the paper background), TV still on.
        focus("chips", 0);
        key(Qt::Key_Right);
        co_await shot("gallery-light-tv-chip",
                      "Gallery, light (Paper), TV on: a chip focused (ring in text colour)");
        key(Qt::Key_Down);
        co_await shot("gallery-light-tv-card", "Gallery, light (Paper), TV on: a card focused");
        focus("syncRow");
        co_await shot("gallery-light-tv-row",
                      "Gallery, light (Paper), TV on: a highlighted action row focused");

        // TV off again, light.
        focus("tvRow");
        key(Qt::Key_Return);
        co_await settle(300ms);
        focus("chips", 0);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await shot("gallery-light-button", "Gallery, light (Paper), TV off: the filled button focused");
        key(Qt::Key_Return);
        co_await shot("gallery-light-toast",
                      "Gallery, light (Paper), TV off: the message bar after the button");
        focus("passwordField");
        co_await shot("gallery-light-password", "Gallery, light (Paper), TV off: the password field focused");

        // Layout palettes with their own colours, once the message bar is gone.
        co_await settle(4200ms);
        set("background", QStringLiteral("layout"));
        const std::pair<const char *, const char *> layouts[] = {
            {"daylight", "Gallery, Daylight layout (light palette), TV off"},
            {"easy", "Gallery, Easy layout (high contrast), TV off"},
            {"glass", "Gallery, Glass layout (frosted), TV off"},
        };
        for (const auto &[layout, caption] : layouts) {
            set("layout", QString::fromLatin1(layout));
            focus("chips", 0);
            key(Qt::Key_Down);
            co_await shot(QStringLiteral("gallery-layout-%1").arg(QLatin1String(layout)),
                          QString::fromLatin1(caption));
        }
        set("layout", QStringLiteral("marquee"));
        co_await settle(100ms);
        co_await sheets();
        co_await pickerShots();
        co_await tileShots();
        co_await homeShots();
        co_await spotlightShots();
        co_await listShots();
        co_await shellShots();
        // The full-screen player's pictures show that player: the watch page is off for them.
        setFlag("watchPage", false);
        co_await playerShots();
        co_await episodeShots();
        co_await playerSheetShots();
        co_await playOptionsShots();
        co_await channelPageShots();
        co_await filmPageShots();
        co_await guideShots();
        co_await primeShots();
        co_await seriesPageShots();
        setFlag("watchPage", true);
        co_await watchPageShots();
        co_await searchShots();
        co_await discoverShots();
        co_await animeShots();
        co_await cableShots();
        co_await hubShots();
        co_await easyShots();
        co_await controlShots();
        co_await glassShots();
        co_await indexShots();
        co_await daylightShots();
        co_await bentoShots();
        co_await loungeShots();
        co_await wallShots();
        co_await mosaicShots();
        co_await matchdayShots();
        co_await madlibShots();
        co_await consoleShots();
        co_await playgroundShots();
        co_await tonightShots();
        co_await deckShots();
        co_await globeShots();
        co_await pellixShots();
        co_await pairingShots();
        co_await syncShots();
        co_await updateShots();
        co_await settingsShots();
        co_await settingsSourceShots();
        co_await settingsPlaybackShots();
        co_await settingsSubtitlesShots();
        co_await settingsNetworkShots();
        co_await settingsAppearanceShots();
        co_await settingsAboutShots();
        co_await settingsDataShots();
        co_await settingsLibraryShots();
        co_await settingsRemindersShots();
        co_await settingsProfilesShots();
        qCInfo(lcShots) << m_count << "pictures in" << m_folder;
        QCoreApplication::exit(0);
    }

private:
    using Group = QCoro::Task<> (ShotDriver::*)();
    // The groups of pictures that KV_SHOTS_ONLY can name.
    static std::vector<std::pair<const char *, Group>> groups() {
        return {
            {"sheets", &ShotDriver::sheets},
            {"tiles", &ShotDriver::tileShots},
            {"home", &ShotDriver::homeShots},
            {"spotlight", &ShotDriver::spotlightShots},
            {"lists", &ShotDriver::listShots},
            {"shell", &ShotDriver::shellShots},
            {"guide", &ShotDriver::guideShots},
            {"prime", &ShotDriver::primeShots},
            {"watch", &ShotDriver::watchPageShots},
            {"search", &ShotDriver::searchShots},
            {"discover", &ShotDriver::discoverShots},
            {"anime", &ShotDriver::animeShots},
            {"cable", &ShotDriver::cableShots},
            {"hub", &ShotDriver::hubShots},
            {"easy", &ShotDriver::easyShots},
            {"control", &ShotDriver::controlShots},
            {"glass", &ShotDriver::glassShots},
            {"index", &ShotDriver::indexShots},
            {"daylight", &ShotDriver::daylightShots},
            {"bento", &ShotDriver::bentoShots},
            {"lounge", &ShotDriver::loungeShots},
            {"wall", &ShotDriver::wallShots},
            {"mosaic", &ShotDriver::mosaicShots},
            {"matchday", &ShotDriver::matchdayShots},
            {"madlib", &ShotDriver::madlibShots},
            {"console", &ShotDriver::consoleShots},
            {"playground", &ShotDriver::playgroundShots},
            {"tonight", &ShotDriver::tonightShots},
            {"deck", &ShotDriver::deckShots},
            {"globe", &ShotDriver::globeShots},
            {"pellix", &ShotDriver::pellixShots},
            {"pairing", &ShotDriver::pairingShots},
            {"sync", &ShotDriver::syncShots},
            {"update", &ShotDriver::updateShots},
            {"settings-playback", &ShotDriver::settingsPlaybackShots},
            {"settings-subtitles", &ShotDriver::settingsSubtitlesShots},
            {"settings-network", &ShotDriver::settingsNetworkShots},
            {"settings-appearance", &ShotDriver::settingsAppearanceShots},
            {"settings-about", &ShotDriver::settingsAboutShots},
            {"settings", &ShotDriver::settingsShots},
            {"settings-source", &ShotDriver::settingsSourceShots},
            {"settings-data", &ShotDriver::settingsDataShots},
            {"settings-library", &ShotDriver::settingsLibraryShots},
            {"settings-reminders", &ShotDriver::settingsRemindersShots},
            {"settings-profiles", &ShotDriver::settingsProfilesShots},
        };
    }

    // The search tab over an Xtream account served here (channels, films and series, some of
    // them in English or French): no recent search yet, the recent searches, results in three
    // sections, the filter panel, no match; a narrow window and TV mode.
    QCoro::Task<> searchShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        startSearchServer();
        co_await plainShell();
        const std::optional<Source> before = app->current();
        Source source;
        source.name = QStringLiteral("Search pictures");
        source.type = SourceType::xtream;
        source.url = QStringLiteral("http://127.0.0.1:%1").arg(m_searchServer.serverPort());
        source.user = QStringLiteral("viewer");
        source.pass = QStringLiteral("secret");
        co_await addAndLoad(source);
        if (app->hasError()) qCWarning(lcShots) << "the search pictures' account:" << app->errorString();
        app->clearSearches();
        co_await settle(800ms);

        QQuickItem *shell = findIn(window()->contentItem(), QStringLiteral("shellScreen"));
        QObject *st = shell ? shell->property("shellState").value<QObject *>() : nullptr;
        if (!st) {
            qCWarning(lcShots) << "no shell for the search tab";
            co_return;
        }
        QMetaObject::invokeMethod(st, "select", Q_ARG(int, 5));
        co_await settle(800ms);
        QQuickItem *screen = findIn(window()->contentItem(), QStringLiteral("searchScreen"));
        QObject *search = screen ? screen->property("model").value<QObject *>() : nullptr;
        if (!search) {
            qCWarning(lcShots) << "no search screen";
            co_return;
        }
        // Empties the field, then types into it.
        auto query = [&](const QString &text) {
            focus("searchField");
            QQuickItem *field = findIn(window()->contentItem(), QStringLiteral("searchField"));
            if (field) field->setProperty("text", QString());
            QMetaObject::invokeMethod(search, "setQuery", Q_ARG(QString, QString()));
            if (TvScope::of(screen)) key(Qt::Key_Select);
            for (QChar c : text)
                key(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : int(c.unicode()), QString(c));
        };

        focus("searchField");
        co_await shot("search-empty", "Search: no recent search yet, the hint; the field focused");
        for (const char *text : {"weather", "Harbour", "sport hd", "news"})
            app->rememberSearch(QString::fromLatin1(text));
        co_await settle(300ms);
        focus("recent1");
        co_await shot("search-recents", "Search: the recent searches, newest first, the second focused");
        query(QStringLiteral("news"));
        co_await settle(600ms);
        co_await shot("search-results", "Search: \"news\" typed, channels, movies and series");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await settle(300ms);
        co_await shot("search-results-tile", "Search: Down from the field, the chips and Filters to the first channel");
        QMetaObject::invokeMethod(search, "chooseKind", Q_ARG(int, 2));
        search->setProperty("filtersShown", true);
        QMetaObject::invokeMethod(search, "toggleLanguage", Q_ARG(QString, QStringLiteral("en")));
        co_await settle(500ms);
        focus("filtersButton");
        co_await shot("search-filters", "Search: Movies, the filter panel open (sort, rating, languages, "
                                        "categories), English chosen: Filters (1)");
        QMetaObject::invokeMethod(search, "toggleLanguage", Q_ARG(QString, QStringLiteral("en")));
        QMetaObject::invokeMethod(search, "chooseKind", Q_ARG(int, 0));
        co_await settle(300ms);
        focus("filtersButton");
        co_await shot("search-filters-all", "Search: the filter panel with the kind All, the category hint");
        search->setProperty("filtersShown", false);
        query(QStringLiteral("zebra quartz"));
        co_await settle(400ms);
        co_await shot("search-no-match", "Search: nothing matched the query");
        QMetaObject::invokeMethod(search, "chooseRating", Q_ARG(int, 2));
        co_await settle(300ms);
        co_await shot("search-no-match-filters", "Search: nothing matched, with a filter on");
        QMetaObject::invokeMethod(search, "chooseRating", Q_ARG(int, 0));

        query(QStringLiteral("news"));
        const QSize size = window()->size();
        window()->resize(600, size.height());
        co_await settle(600ms);
        co_await shot("search-narrow", "Search, window 600 px: the results");
        window()->resize(size);
        set("tvMode", QStringLiteral("on"));
        co_await settle(600ms);
        focus("searchField");
        co_await settle(200ms);
        co_await shot("search-tv", "Search in TV mode: the field's display focused over the results");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Right);
        co_await settle(400ms);
        co_await shot("search-tv-tile", "Search in TV mode: a channel tile focused");
        set("tvMode", QStringLiteral("off"));
        query(QString());
        app->clearSearches();
        QMetaObject::invokeMethod(st, "select", Q_ARG(int, 0));
        co_await settle(300ms);
        if (before) co_await app->activate(*before);
        co_await app->removeSource(source);
        co_await settle(300ms);
    }

    // The settings screen on the Settings tab: wide with the Source page beside the list, the Sync
    // section chosen by the focus, narrow (the list, then a section pushed with its title bar), TV
    // mode, the locked view of a Kids profile and, once unlocked, the note of a profile with its
    // own settings.
    QCoro::Task<> settingsShots() {
        ProfilesState *profiles = QmlStates::objects().profiles;
        co_await plainShell();
        const QSize wide = window()->size();
        selectTab(6);
        co_await settle(600ms);
        focus("section_source");
        co_await shot("settings-wide", "Settings, wide: the sections, Source & library selected, its page beside the list");
        focus("section_sync");
        co_await settle(400ms);
        co_await shot("settings-wide-sync", "Settings, wide: the focus moved to Sync, its page beside the list");
        focus("section_source");
        window()->resize(600, wide.height());
        co_await settle(500ms);
        focus("section_source");
        co_await shot("settings-narrow", "Settings, window 600 px: the sections with their chevrons");
        key(Qt::Key_Return);
        co_await settle(600ms);
        co_await shot("settings-narrow-page", "Settings, window 600 px: Source & library pushed with its title bar");
        Pages::instance().closeAll();
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(600ms);
        focus("section_source");
        co_await shot("settings-tv", "Settings in TV mode: the list and the Source page");
        set("tvMode", QStringLiteral("off"));
        co_await settle(300ms);

        if (profiles) {
            const QString id = profiles->addProfile(QStringLiteral("Mia"), true).value(QStringLiteral("id")).toString();
            profiles->updateProfile(id, QStringLiteral("Mia"), true, false, true);
            profiles->setPin(QStringLiteral("2468"));
            profiles->select(id);
            co_await settle(600ms);
            focus("enterPinButton");
            co_await shot("settings-locked", "Settings of a Kids profile with a PIN: the locked view, Enter PIN focused");
            window()->resize(600, wide.height());
            co_await settle(400ms);
            focus("enterPinButton");
            co_await shot("settings-locked-narrow", "Settings locked, window 600 px");
            window()->resize(wide);
            profiles->openSettings();
            co_await settle(600ms);
            focus("section_source");
            co_await shot("settings-own-note", "Settings unlocked on a profile with its own settings: the note under the heading");
            profiles->select(QStringLiteral("main"));
            profiles->remove(id);
            profiles->clearPin();
            co_await settle(300ms);
        }
        selectTab(0);
        co_await settle(300ms);
    }

    // The Settings tab with Source & library chosen.
    QCoro::Task<> openSourcePage() {
        selectTab(6);
        co_await settle(600ms);
        focus("section_source");
        co_await settle(400ms);
    }

    // The Source page over an Xtream account served here (with its account tile), the demo saved
    // beside it and added to the same library, after a channel check, the removal question, and
    // the page narrow and in TV mode.
    QCoro::Task<> settingsSourceShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        startSearchServer();
        co_await plainShell();
        const QSize wide = window()->size();
        const std::optional<Source> before = app->current();
        Source source;
        source.name = QStringLiteral("Living room");
        source.type = SourceType::xtream;
        source.url = QStringLiteral("http://127.0.0.1:%1").arg(m_searchServer.serverPort());
        source.user = QStringLiteral("viewer");
        source.pass = QStringLiteral("secret");
        // The demo saved too, so that two sources are listed.
        co_await addAndLoad(AppState::demoSource());
        co_await addAndLoad(source);
        co_await openSourcePage();
        focus("reloadLibraryRow");
        co_await shot("settings-source", "Source page: an Xtream account with its account tile, two saved sources");
        co_await app->setExtraSource(QStringLiteral("Demo"), true);
        for (int i = 0; i < 100 && app->loading(); ++i)
            co_await settle(100ms);
        co_await openSourcePage();
        focus("extraSwitch");
        co_await shot("settings-source-extra", "Source page: the demo added to the same library (+ 1 more), its switch focused");
        co_await app->checkLive();
        co_await settle(500ms);
        focus("checkRow");
        co_await shot("settings-source-checked", "Source page after a channel check: again, the results, Forget check results");
        focus("removeSource");
        key(Qt::Key_Return);
        co_await settle(500ms);
        co_await shot("settings-source-remove", "Source page: Remove \"Demo\"? with Cancel focused");

        co_await closeSheets();
        window()->resize(600, wide.height());
        co_await settle(400ms);
        focus("section_source");
        key(Qt::Key_Return);
        co_await settle(600ms);
        co_await shot("settings-source-narrow", "Source page pushed in a window of 600 px");
        Pages::instance().closeAll();
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(600ms);
        focus("reloadLibraryRow");
        co_await shot("settings-source-tv", "Source page in TV mode");
        set("tvMode", QStringLiteral("off"));
        app->forgetCheck();
        co_await app->setExtraSource(QStringLiteral("Demo"), false);
        selectTab(0);
        co_await settle(300ms);
        if (before) co_await app->activate(*before);
        co_await app->removeSource(source);
        co_await settle(300ms);
    }

    // An Xtream account for the search tab's pictures, with the posters and logos drawn here.
    void startSearchServer() {
        if (m_searchServer.isListening()) return;
        answerEach(m_searchServer, [this](const QByteArray &head) {
            const QUrl url(QString::fromLatin1("http://x" + targetOf(head)));
            const QString path = url.path();
            if (path.startsWith(u"/poster-") || path.startsWith(u"/logo-"))
                return Answer{drawnPicture(path.startsWith(u"/logo-"), path.mid(path.indexOf(u'-') + 1).toInt()),
                              "image/png"};
            if (path == u"/player_api.php")
                return Answer{searchList(QUrlQuery(url).queryItemValue(QStringLiteral("action"))), "application/json"};
            return Answer{"[]", "application/json"};
        });
        if (!m_searchServer.listen(QHostAddress::LocalHost)) qCWarning(lcShots) << "no search server";
    }

    QByteArray searchList(const QString &action) const {
        const QByteArray base = "http://127.0.0.1:" + QByteArray::number(m_searchServer.serverPort());
        auto categories = [](std::initializer_list<const char *> names) -> QByteArray {
            QByteArray out = "[";
            int id = 0;
            for (const char *n : names) {
                ++id;
                out += (id > 1 ? "," : "") + QByteArray("{\"category_id\":\"") + QByteArray::number(id) +
                       "\",\"category_name\":\"" + n + "\"}";
            }
            return out + "]";
        };
        if (action.isEmpty())
            return R"({"user_info":{"auth":1,"status":"Active","exp_date":null,"is_trial":"0","active_cons":"0",)"
                   R"("max_connections":"1"},"server_info":{"timestamp_now":0}})";
        if (action == u"get_live_categories") return categories({"EN | News", "FR | Infos", "Sport", "Kids"});
        if (action == u"get_vod_categories")
            return categories({"EN | Drama", "FR | Cinéma", "Thriller", "Documentary", "Comedy", "Family"});
        if (action == u"get_series_categories") return categories({"Drama Series", "Crime Series"});
        struct Entry {
            const char *name;
            int cat;
            const char *rating;
        };
        auto list = [&](const char *idKey, const char *pictureKey, const char *picture, int first,
                        std::initializer_list<Entry> entries) -> QByteArray {
            QByteArray out = "[";
            int id = first;
            for (const Entry &e : entries) {
                out += (id > first ? "," : "") + QByteArray("{\"") + idKey + "\":" + QByteArray::number(id) +
                       ",\"name\":\"" + e.name + "\",\"category_id\":\"" + QByteArray::number(e.cat) +
                       "\",\"rating\":\"" + e.rating + "\",\"container_extension\":\"mp4\",\"" + pictureKey +
                       "\":\"" + base + '/' + picture + QByteArray::number(id % 8) + "\"}";
                ++id;
            }
            return out + "]";
        };
        if (action == u"get_live_streams")
            return list("stream_id", "stream_icon", "logo-", 100,
                        {{"Harbour News HD", 1, ""}, {"City News 24", 1, ""}, {"Les Infos du Soir", 2, ""},
                         {"News Ticker FR", 2, ""}, {"Alpine Sport HD", 3, ""}, {"Sport News Live", 3, ""},
                         {"Kids Planet", 4, ""}, {"World News Now", 1, ""}, {"Weather Now", 1, ""}});
        if (action == u"get_vod_streams")
            return list("stream_id", "stream_icon", "poster-", 200,
                        {{"The Newsroom Affair", 1, "7.8"}, {"Breaking News", 3, "6.9"},
                         {"Good News at Midnight", 5, "8.3"}, {"Les Nouvelles", 2, "7.1"},
                         {"Newsreel 1952", 4, "8.0"}, {"Harbour Lights", 1, "7.4"}, {"Family News", 6, "5.9"}});
        if (action == u"get_series")
            return list("series_id", "cover", "poster-", 300,
                        {{"Newsroom Nights", 1, "8.2"}, {"The News Desk", 2, "7.6"}, {"Harbour Crime", 2, "7.9"}});
        return "[]";
    }
    // The discover page over the demo catalogue, its six lists served from loopback with posters
    // (some titles are demo films, so that their badges show): the rows, the next rows, owned-only,
    // the about sheet, a narrow window, TV mode, no key, and every list failing.
    QCoro::Task<> discoverShots() {
        AppState *app = QmlStates::objects().app;
        SettingsState *settings = QmlStates::objects().settings;
        if (!app || !settings) co_return;
        Pages::instance().closeAll();
        co_await closeSheets();
        if (app->shown()->movies.size() < 3) {
            QCoro::Task<> activating = app->activate(AppState::demoSource());
            co_await activating;
            co_await settle(500ms);
        }
        set("layout", QStringLiteral("marquee"));
        set("tvMode", QStringLiteral("off"));
        QTcpServer server;
        bool failing = false;
        serveFilmData(server, failing);
        if (!server.listen(QHostAddress::LocalHost)) {
            qCWarning(lcShots) << "no film-data server";
            co_return;
        }
        const QString savedApi = TmdbService::apiBase, savedImages = TmdbService::imageBase;
        const QString savedKey = settings->tmdbKey();
        TmdbService::apiBase = TmdbService::imageBase = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
        settings->set(QStringLiteral("tmdbKey"), Json("shots-key"));
        const QUrl page(QStringLiteral("qrc:/qt/qml/Kestrovane/Discover/DiscoverScreen.qml"));
        auto open = [&]() -> QCoro::Task<> {
            Pages::instance().closeAll();
            co_await settle(200ms);
            Pages::instance().pushPage(page);
            co_await settle(1500ms);
        };
        const QSize wide = window()->size();

        co_await open();
        co_await shot("discover", "Discover: six rows, demo films with In your library, the others at 45 %; the first card focused");
        key(Qt::Key_Right);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await settle(600ms);
        co_await shot("discover-rows", "Discover: Down the rows by keys, a card of Popular movies focused");
        focus("ownedChip");
        key(Qt::Key_Return);
        co_await settle(600ms);
        co_await shot("discover-owned", "Discover: Only what I have, the rows with titles of the library");
        key(Qt::Key_Return);
        co_await settle(300ms);
        focus("card0_1");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("discover-about", "Discover: the about sheet of a title the library lacks (year, vote, overview)");
        co_await closeSheets();
        focus("card1_1");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("discover-about-empty", "Discover: the about sheet of a title without a vote or overview");
        co_await closeSheets();
        window()->resize(600, wide.height());
        co_await open();
        co_await shot("discover-narrow", "Discover, window 600 px");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await open();
        co_await shot("discover-tv", "Discover in TV mode: the first card focused, grown");
        set("tvMode", QStringLiteral("off"));
        settings->set(QStringLiteral("tmdbKey"), Json(""));
        co_await open();
        co_await shot("discover-no-key", "Discover without a TMDB key: the note only, no chip, nothing asked");
        settings->set(QStringLiteral("tmdbKey"), Json("shots-key"));
        failing = true;
        co_await open();
        co_await shot("discover-error", "Discover with every list failing: Could not load TMDB. and Try again, focused");

        Pages::instance().closeAll();
        settings->set(QStringLiteral("tmdbKey"), Json(toStd(savedKey)));
        TmdbService::apiBase = savedApi;
        TmdbService::imageBase = savedImages;
        co_await settle(300ms);
    }

    // A loopback film-data service: the six discovery lists under /3/ (every one failing while
    // `failing` is set) and drawn posters under /w342/poster-<n>. `failing` outlives the server.
    static void serveFilmData(QTcpServer &server, const bool &failing) {
        answerEach(server, [&failing](const QByteArray &head) {
            const QByteArray target = targetOf(head);
            const QByteArray path = target.contains('?') ? target.left(target.indexOf('?')) : target;
            if (path.startsWith("/w342/poster-")) return Answer{drawnPicture(false, path.mid(13).toInt()), "image/png"};
            if (failing) return Answer{"{}", "application/json", "503 Service Unavailable"};
            return Answer{filmDataList(QString::fromLatin1(path.mid(3))), "application/json"};
        });
    }

    // One discovery list as the service answers it: a few titles each, the demo films among them.
    static QByteArray filmDataList(const QString &path) {
        struct Title {
            const char *name;
            int year;
            int poster; // 0: none
            double vote;
            const char *overview;
        };
        static const Title films[] = {
            {"Sintel", 2010, 1, 7.4, "A lonely young woman searches the cold lands for the baby dragon she raised."},
            {"The Long Road", 2023, 2, 6.8, "A driver and a stranger cross the country in a borrowed car."},
            {"Northern Lights", 2022, 3, 7.1, "A scientist stays the winter at a station near the pole."},
            {"Big Buck Bunny", 2008, 4, 6.5, "A giant rabbit takes his revenge on three bullies of the forest."},
            {"Paper Moons", 2021, 5, 0, ""},
            {"Glass Harbour", 2024, 6, 7.9, "Two sisters reopen their late father's boat yard."},
            {"Salt and Iron", 2019, 0, 6.2, "A mining town faces the closing of its pit."},
            {"Elephants Dream", 2006, 7, 6.1, "Two men explore the endless rooms of a strange machine."},
            {"Midnight Ferry", 2020, 8, 7.0, "The last crossing of the night, and nine passengers with secrets."},
        };
        static const Title series[] = {
            {"Harbour Lights", 2022, 9, 8.1, "A coastal town and the families that keep its lighthouse."},
            {"The Cartographers", 2021, 10, 7.6, "A team that maps the places nobody else goes."},
            {"Low Tide", 2023, 11, 7.2, "A detective returns to the island she left."},
            {"Quiet Rivers", 2020, 0, 0, ""},
            {"Station Eleven Forty", 2019, 12, 6.9, "The night shift of a city hospital."},
            {"Winter Kitchen", 2024, 13, 7.7, "A chef opens a restaurant in the mountains."},
        };
        const int list = int(std::find_if(discover::kLists.begin(), discover::kLists.end(),
                                          [&](const discover::ListSpec &l) { return path == QLatin1String(l.path); }) -
                             discover::kLists.begin());
        if (list >= int(discover::kLists.size())) return "{}";
        const bool isSeries = discover::kLists[size_t(list)].series;
        const Title *titles = isSeries ? series : films;
        const int count = isSeries ? int(std::size(series)) : int(std::size(films));
        QJsonArray results;
        for (int i = 0; i < count; ++i) {
            // Each list in its own order.
            const Title &t = titles[(i + list * 2) % count];
            QJsonObject r{{QStringLiteral("id"), 1000 + i}, {QStringLiteral("vote_average"), t.vote},
                          {QStringLiteral("overview"), QString::fromUtf8(t.overview)}};
            r.insert(isSeries ? QStringLiteral("name") : QStringLiteral("title"), QString::fromUtf8(t.name));
            r.insert(isSeries ? QStringLiteral("first_air_date") : QStringLiteral("release_date"),
                     QStringLiteral("%1-05-01").arg(t.year));
            if (t.poster) r.insert(QStringLiteral("poster_path"), QStringLiteral("/poster-%1").arg(t.poster));
            results.append(r);
        }
        return QJsonDocument(QJsonObject{{QStringLiteral("results"), results}}).toJson(QJsonDocument::Compact);
    }

    // The anime tab on a library of a loopback Xtream provider with anime among its series, films
    // and channels: the series with the kind and category chips, a category, the films, the
    // channels, a narrow window, TV mode, a filter that leaves nothing, and the empty page of a
    // library without anime.
    QCoro::Task<> animeShots() {
        AppState *app = QmlStates::objects().app;
        SettingsState *settings = QmlStates::objects().settings;
        if (!app || !settings) co_return;
        Pages::instance().closeAll();
        co_await closeSheets();
        set("layout", QStringLiteral("marquee"));
        set("tvMode", QStringLiteral("off"));
        const QString savedAnimePage = settings->animePage();
        set("animePage", QStringLiteral("on"));
        startPictureServer();
        const QByteArray pictures = "http://127.0.0.1:" + QByteArray::number(m_server.serverPort());
        QTcpServer server;
        serveAnimeProvider(server, pictures);
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        Source source = loopbackAccount(server, QStringLiteral("Anime club"));
        co_await addAndLoad(source);
        if (app->animeCount() == 0) qCWarning(lcShots) << "the anime library did not load";
        app->setVodFilter(QStringLiteral("anime"), VodFilter{});

        selectTab(7);
        co_await settle(1500ms);
        QQuickItem *screen = findIn(window()->contentItem(), QStringLiteral("animeScreen"));
        QObject *model = screen ? screen->property("model").value<QObject *>() : nullptr;
        if (!model) {
            qCWarning(lcShots) << "no anime tab";
            co_return;
        }
        QMetaObject::invokeMethod(screen, "focusFirst");
        co_await shot("anime", "Anime tab: Series, Movies and Channels chips with counts, the series' categories, the grid; Series focused");
        QMetaObject::invokeMethod(model, "chooseCategory", Q_ARG(int, 2));
        focus("animeGrid", 0);
        co_await settle(600ms);
        co_await shot("anime-category", "Anime tab: the category Manga chosen, the first tile focused");
        QMetaObject::invokeMethod(model, "chooseKind", Q_ARG(int, 1));
        QMetaObject::invokeMethod(screen, "focusFirst");
        co_await settle(800ms);
        co_await shot("anime-movies", "Anime tab: Movies (one category: no category chips), Movies focused");
        QMetaObject::invokeMethod(model, "chooseKind", Q_ARG(int, 2));
        focus("animeGrid", 1);
        co_await settle(800ms);
        co_await shot("anime-channels", "Anime tab: Channels, wide tiles, the second one focused");
        QMetaObject::invokeMethod(model, "chooseKind", Q_ARG(int, 0));
        const QSize wide = window()->size();
        window()->resize(600, wide.height());
        co_await settle(800ms);
        QMetaObject::invokeMethod(screen, "focusFirst");
        co_await shot("anime-narrow", "Anime tab, window 600 px");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(800ms);
        focus("animeGrid", 0);
        co_await shot("anime-tv", "Anime tab in TV mode: the first tile focused");
        set("tvMode", QStringLiteral("off"));
        co_await settle(300ms);
        app->setVodFilter(QStringLiteral("anime"), VodFilter{}.copyWith({.text = QStringLiteral("zzz")}));
        co_await settle(600ms);
        co_await shot("anime-no-match", "Anime tab: a filter that leaves nothing, the chips and the filter bar stay");
        app->setVodFilter(QStringLiteral("anime"), VodFilter{});

        QCoro::Task<> demo = app->activate(AppState::demoSource());
        co_await demo;
        co_await settle(1000ms);
        // Another library opens the shell anew, on Home.
        selectTab(7);
        co_await settle(1000ms);
        if (QQuickItem *again = findIn(window()->contentItem(), QStringLiteral("animeScreen")))
            QMetaObject::invokeMethod(again, "focusFirst");
        co_await shot("anime-empty", "Anime tab without anime: the explanation and Browse series, focused");
        window()->resize(600, wide.height());
        co_await settle(800ms);
        co_await shot("anime-empty-narrow", "Anime tab without anime, window 600 px");
        window()->resize(wide);

        set("animePage", savedAnimePage);
        selectTab(0);
        co_await settle(500ms);
    }

    // The cable home on a loopback Xtream account whose channels have short guides (one has
    // none): wide with the current channel's now and next, Down to the next channel, a category
    // chosen, a category without channels, a window 799 and 600 wide, and TV mode.
    QCoro::Task<> cableShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        const std::optional<Source> before = app->current();
        QTcpServer server;
        serveCableProvider(server);
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        Source source = loopbackAccount(server, QStringLiteral("Cable pictures"));
        co_await addAndLoad(source);
        if (app->hasError()) qCWarning(lcShots) << "the cable pictures' account:" << app->errorString();
        app->clearRecents();
        set("layout", QStringLiteral("cable"));
        selectTab(0);
        co_await settle(1200ms);
        QQuickItem *home = findIn(window()->contentItem(), QStringLiteral("cableHome"));
        QObject *model = home ? home->property("model").value<QObject *>() : nullptr;
        if (!model) {
            qCWarning(lcShots) << "no cable home";
            co_return;
        }
        focus("cablePicture");
        co_await settle(600ms);
        co_await shot("cable", "Cable home, 1280 wide: channel 1 with its programme now and next, the category "
                               "column, the channels beside it and the soft keys; the picture focused");
        key(Qt::Key_Down);
        co_await settle(600ms);
        co_await shot("cable-down", "Cable home: Down, channel 2 (no guide data)");
        QMetaObject::invokeMethod(model, "pickChip", Q_ARG(int, 2));
        focus("cableChip2");
        co_await settle(600ms);
        co_await shot("cable-category", "Cable home: the category Sport chosen, its first channel; the chip focused");
        QMetaObject::invokeMethod(model, "pickChip", Q_ARG(int, 5));
        co_await settle(400ms);
        co_await shot("cable-empty-category", "Cable home: a category without channels, number 1 and no name");
        QMetaObject::invokeMethod(model, "pickChip", Q_ARG(int, 0));
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        focus("cableNeighbourCurrent");
        co_await settle(400ms);
        co_await shot("cable-tiles", "Cable home: channel 3, its tile in the banner focused");

        const QSize wide = window()->size();
        window()->resize(799, wide.height());
        co_await settle(800ms);
        focus("cablePicture");
        co_await shot("cable-799", "Cable home, window 799 wide: the narrow form (chip row, no tiles, no soft keys)");
        window()->resize(600, wide.height());
        co_await settle(800ms);
        co_await shot("cable-narrow", "Cable home, window 600 wide");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(800ms);
        focus("cablePicture");
        co_await shot("cable-tv", "Cable home in TV mode: the picture focused");
        set("tvMode", QStringLiteral("off"));
        // Its miniature in the layout picker, beside what it draws.
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(600ms);
        focus("card-cable");
        co_await shot("cable-picker", "Layout picker: the Cable Box card, its miniature (picture, category column, "
                                      "banner with the channel tiles, soft keys)");
        window()->setProperty("pickerPage", QString());

        set("layout", QStringLiteral("marquee"));
        app->clearRecents();
        co_await settle(300ms);
        if (before) {
            QCoro::Task<> back = app->activate(*before);
            co_await back;
        }
        QCoro::Task<> removing = app->removeSource(source);
        co_await removing;
        co_await settle(500ms);
    }

    // The hub home on the demo catalogue: wide with the anime tile and without it, a tile focused,
    // the shelf of what was watched, narrow, TV mode, an empty library, and its miniature.
    QCoro::Task<> hubShots() {
        AppState *app = QmlStates::objects().app;
        SettingsState *settings = QmlStates::objects().settings;
        if (!app || !settings) co_return;
        co_await plainShell();
        const QString savedAnimePage = settings->animePage();
        const QSize wide = window()->size();
        app->clearRecents();
        set("animePage", QStringLiteral("on"));
        set("layout", QStringLiteral("hub"));
        selectTab(0);
        co_await settle(1000ms);
        co_await shot("hub", "Hub home, 1280 wide: the greeting and clock, the tiles 3 : 2 : 2 : 1 with Anime in the "
                             "last column, Live now below; Live TV focused");
        key(Qt::Key_Right);
        co_await shot("hub-focus", "Hub home: Right, the Movies tile focused");
        set("animePage", QStringLiteral("off"));
        if (app->shown()->movies.size() > 1 && app->shown()->live.size() > 1) {
            app->markWatched(app->shown()->live.at(1));
            app->markWatched(app->shown()->movies.at(1));
        }
        co_await settle(500ms);
        co_await shot("hub-no-anime", "Hub home without anime: Search and Settings share the last column; "
                                      "Continue watching after a channel and a film were played");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await settle(300ms);
        co_await shot("hub-shelf", "Hub home: Down to the shelf, its first tile focused");
        set("animePage", QStringLiteral("on"));
        window()->resize(600, wide.height());
        co_await settle(800ms);
        focus("hubTile-live");
        co_await shot("hub-narrow", "Hub home, window 600 wide: the stacked tiles without Search and Settings, "
                                    "with Anime; Live TV focused");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await settle(300ms);
        co_await shot("hub-narrow-scrolled", "Hub home, window 600 wide: down to the Anime tile");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(800ms);
        focus("hubTile-live");
        co_await shot("hub-tv", "Hub home in TV mode: Live TV focused, grown, with the ring and glow");
        set("tvMode", QStringLiteral("off"));
        app->clearRecents();

        // An empty library: 0 channels, no extra line, no shelf.
        const std::optional<Source> before = app->current();
        QTcpServer server;
        answerEach(server, [](const QByteArray &) { return Answer{"#EXTM3U\n", "audio/x-mpegurl"}; });
        if (server.listen(QHostAddress::LocalHost)) {
            Source source;
            source.name = QStringLiteral("Empty pictures");
            source.type = SourceType::m3u;
            source.url = QStringLiteral("http://127.0.0.1:%1/empty.m3u").arg(server.serverPort());
            co_await addAndLoad(source);
            selectTab(0);
            co_await settle(1000ms);
            co_await shot("hub-empty", "Hub home on an empty library: 0 channels, no extra line, no shelf");
            if (before) {
                QCoro::Task<> back = app->activate(*before);
                co_await back;
            }
            QCoro::Task<> removing = app->removeSource(source);
            co_await removing;
            co_await settle(800ms);
        }

        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(600ms);
        focus("card-hub");
        co_await shot("hub-picker", "Layout picker: the Hub card, its miniature (greeting, tiles, shelf)");
        window()->setProperty("pickerPage", QString());
        set("animePage", savedAnimePage);
        set("layout", QStringLiteral("marquee"));
        selectTab(0);
        co_await settle(300ms);
    }

    // The easy home on the demo catalogue: wide without and with the card to keep watching,
    // the focus moved, narrow, TV mode, and its miniature.
    QCoro::Task<> easyShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        const QSize wide = window()->size();
        app->clearRecents();
        set("layout", QStringLiteral("easy"));
        selectTab(0);
        co_await settle(1000ms);
        co_await shot("easy", "Easy home, 1280 wide: the greeting, the three big buttons side by side, Settings at "
                              "the right; Watch TV focused");
        key(Qt::Key_Right);
        co_await shot("easy-focus", "Easy home: Right, Movies and shows focused");
        if (app->shown()->movies.size() > 1 && app->shown()->live.size() > 1) {
            app->markWatched(app->shown()->movies.at(1));
            app->markWatched(app->shown()->live.at(1));
        }
        co_await settle(500ms);
        key(Qt::Key_Down);
        co_await settle(300ms);
        co_await shot("easy-keep", "Easy home: the card to keep watching the film played, focused (Down)");
        key(Qt::Key_Down);
        co_await settle(300ms);
        co_await shot("easy-settings", "Easy home: Down again, the Settings button focused");
        window()->resize(600, wide.height());
        co_await settle(800ms);
        focus("easyWatch");
        co_await shot("easy-narrow", "Easy home, window 600 wide: the buttons stacked without their subtitles; "
                                     "Watch TV focused");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await settle(300ms);
        co_await shot("easy-narrow-scrolled", "Easy home, window 600 wide: down to the card to keep watching");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(800ms);
        focus("easyWatch");
        co_await shot("easy-tv", "Easy home in TV mode: Watch TV focused, with the ring and glow");
        set("tvMode", QStringLiteral("off"));
        app->clearRecents();
        co_await settle(300ms);
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(600ms);
        focus("card-easy");
        co_await shot("easy-picker", "Layout picker: the Easy card, its miniature (greeting, three buttons, "
                                     "Settings)");
        window()->setProperty("pickerPage", QString());
        set("layout", QStringLiteral("marquee"));
        selectTab(0);
        co_await settle(300ms);
    }

    // The index home on the demo library: wide with nothing watched ("Live now" selected), the focus
    // moved to "Continue", "Movies" and "Settings" with their panels; narrow (600 wide) with the
    // recent titles unfolded under "Continue" and the resume bar; TV mode with the key hint; and an
    // account without any title.
    QCoro::Task<> indexShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        app->clearRecents();
        app->clearPositions();
        set("layout", QStringLiteral("indexList"));
        selectTab(0);
        co_await settle(1200ms);
        if (!findIn(window()->contentItem(), QStringLiteral("indexHome"))) {
            qCWarning(lcShots) << "no index home";
            co_return;
        }
        co_await shot("index", "Index home, 1280 wide, nothing watched: \"Live now\" selected and focused, its panel "
                               "with the first three channels");
        const CatalogPtr shown = app->shown();
        if (shown->movies.size() >= 2) {
            app->savePosition(*shown->movies.at(1), std::chrono::milliseconds((95 * 60 + 40) * 1000),
                              std::chrono::minutes(120));
            app->markWatched(shown->movies.at(0));
            app->markWatched(shown->movies.at(1));
        }
        if (!shown->live.isEmpty()) app->markWatched(shown->live.at(0));
        co_await settle(400ms);
        key(Qt::Key_Down);
        co_await shot("index-continue", "Index home: Down, \"Continue\" focused, its panel with the recent titles "
                                        "(one resumes at 95 min)");
        key(Qt::Key_Down);
        co_await shot("index-movies", "Index home: \"Movies\" focused, the first film's poster in the panel");
        for (int i = 0; i < 6; ++i)
            key(Qt::Key_Down);
        co_await shot("index-settings", "Index home: the last word, \"Settings\", its sliders icon and notice");
        for (int i = 0; i < 9; ++i)
            key(Qt::Key_Up);
        co_await shot("index-search", "Index home: Up from the first word, the Search button focused");

        const QSize wide = window()->size();
        window()->resize(600, wide.height());
        co_await settle(800ms);
        focus("indexRow1");
        key(Qt::Key_Return);
        co_await shot("index-narrow", "Index home, 600 wide: \"Continue\" activated, the three recent titles under it");
        for (int i = 0; i < 10; ++i)
            key(Qt::Key_Down);
        co_await shot("index-narrow-resume", "Index home, 600 wide: Down to the resume bar, the list scrolled to it");
        window()->resize(400, wide.height());
        co_await settle(800ms);
        focus("indexRow0");
        co_await shot("index-400", "Index home, 400 wide: smaller words (15 % of the width)");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(800ms);
        focus("indexRow1");
        co_await shot("index-tv", "Index home in TV mode: \"Continue\" focused, the key hint below");
        set("tvMode", QStringLiteral("off"));
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(600ms);
        focus("card-indexList");
        co_await shot("index-picker", "Layout picker: the Index card, its miniature (the words with the selected one "
                                      "lit, the panel beside them)");
        window()->setProperty("pickerPage", QString());
        co_await settle(300ms);

        // An account without any title and nothing watched.
        app->clearRecents();
        app->clearPositions();
        const std::optional<Source> before = app->current();
        QTcpServer server;
        answerEach(server, [](const QByteArray &head) {
            const QUrlQuery query(QUrl::fromEncoded(targetOf(head)).query());
            return Answer{query.queryItemValue(QStringLiteral("action")).isEmpty()
                              ? cableProviderAnswer(QString(), QString())
                              : QByteArray("[]"),
                          "application/json"};
        });
        if (server.listen(QHostAddress::LocalHost)) {
            Source source = loopbackAccount(server, QStringLiteral("Empty pictures"));
            co_await addAndLoad(source);
            selectTab(0);
            co_await settle(1200ms);
            focus("indexRow0");
            co_await shot("index-empty", "Index home on an empty library: no figures, \"Nothing here yet.\"");
            key(Qt::Key_Down);
            co_await shot("index-empty-continue", "Index home on an empty library: \"Continue\" and its notice");
            window()->resize(600, wide.height());
            co_await settle(800ms);
            focus("indexRow1");
            key(Qt::Key_Return);
            co_await shot("index-empty-narrow", "Index home on an empty library, 600 wide: \"Continue\" activated "
                                                "unfolds nothing; no resume bar");
            window()->resize(wide);
            if (before) {
                QCoro::Task<> back = app->activate(*before);
                co_await back;
            }
            QCoro::Task<> removing = app->removeSource(source);
            co_await removing;
        }
        set("layout", QStringLiteral("marquee"));
        app->clearRecents();
        app->clearPositions();
        co_await settle(500ms);
    }

    // The glass layout on the demo catalogue: the home wide (Play focused), then with a film and a
    // channel watched (the hero resumes, Continue watching), a pill and a dock tab focused, a narrow
    // window with the frosted phone bar, TV mode (no blur), the Movies tab under the glass frame,
    // the layout's miniature in the picker, and an account with an empty library.
    QCoro::Task<> glassShots() {
        AppState *app = QmlStates::objects().app;
        if (!app || app->shown()->live.size() < 2 || app->shown()->movies.size() < 2) co_return;
        co_await plainShell();
        app->clearRecents();
        set("layout", QStringLiteral("glass"));
        selectTab(0);
        co_await settle(1200ms);
        co_await shot("glass-home", "Glass home, 1280 wide: the featured film with Play focused, Live now, the shelves; "
                                    "the dock under the page");
        app->markWatched(app->shown()->movies.at(1));
        app->markWatched(app->shown()->live.at(1));
        co_await settle(600ms);
        focus("heroPlay");
        co_await shot("glass-home-resume", "Glass home: a channel and a film watched, the hero resumes the channel; "
                                           "Continue watching");
        key(Qt::Key_Down);
        key(Qt::Key_Right);
        co_await settle(400ms);
        co_await shot("glass-home-pill", "Glass home: Down and Right, the second pill of Live now focused");
        for (int i = 0; i < 6; ++i) {
            QQuickItem *focused = window()->activeFocusItem();
            if (focused && focused->objectName().startsWith(QStringLiteral("dockTab"))) break;
            key(Qt::Key_Down);
            co_await settle(150ms);
        }
        co_await settle(400ms);
        co_await shot("glass-dock-focus", "Glass home: Down to the end and on to the dock, a tab focused on the glass");

        const QSize wide = window()->size();
        window()->resize(600, wide.height());
        co_await settle(900ms);
        focus("heroPlay");
        co_await settle(300ms);
        co_await shot("glass-narrow", "Glass home, window 600 wide: the picture above the text, the phone bar in a "
                                      "frosted panel");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(900ms);
        focus("heroPlay");
        co_await settle(300ms);
        co_await shot("glass-tv", "Glass home in TV mode: translucent panels without blur, Play focused");
        set("tvMode", QStringLiteral("off"));
        selectTab(3);
        co_await settle(900ms);
        co_await shot("glass-movies", "Glass layout, Movies tab: the browse view over the backdrop, the dock below");
        selectTab(0);
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(600ms);
        focus("card-glass");
        co_await shot("glass-picker", "Layout picker: the Glass card, its miniature (hero card, strip, dock)");
        window()->setProperty("pickerPage", QString());
        app->clearRecents();

        // An account whose library is empty.
        const std::optional<Source> before = app->current();
        QTcpServer server;
        answerEach(server, [](const QByteArray &head) {
            const QUrlQuery query(QUrl::fromEncoded(targetOf(head)).query());
            if (query.queryItemValue(QStringLiteral("action")).isEmpty())
                return Answer{R"({"user_info":{"username":"shots","password":"shots","auth":1,"status":"Active",)"
                              R"("exp_date":null,"active_cons":"0","max_connections":"1"},"server_info":{)"
                              R"("url":"127.0.0.1","port":"80","server_protocol":"http","timezone":"UTC"}})",
                              "application/json"};
            return Answer{"[]", "application/json"};
        });
        if (server.listen(QHostAddress::LocalHost)) {
            Source source = loopbackAccount(server, QStringLiteral("Empty glass"));
            co_await addAndLoad(source);
            selectTab(0);
            co_await settle(900ms);
            co_await shot("glass-empty", "Glass home on an empty library: no hero, no strips, no shelves");
            if (before) {
                QCoro::Task<> back = app->activate(*before);
                co_await back;
            }
            QCoro::Task<> removing = app->removeSource(source);
            co_await removing;
        }
        set("layout", QStringLiteral("marquee"));
        co_await settle(500ms);
    }

    // Adds a source and waits (up to ten seconds) until its library has loaded.
    QCoro::Task<> addAndLoad(const Source &source) {
        AppState *app = QmlStates::objects().app;
        QCoro::Task<> adding = app->addSource(source);
        co_await adding;
        for (int i = 0; i < 100 && app->loading(); ++i)
            co_await settle(100ms);
    }

    // A loopback Xtream account served by `server`.
    static Source loopbackAccount(const QTcpServer &server, const QString &name) {
        Source source;
        source.name = name;
        source.type = SourceType::xtream;
        source.url = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
        source.user = QStringLiteral("shots");
        source.pass = QStringLiteral("shots");
        return source;
    }

    // Adds a loopback Xtream account served by `server` (its films and series from the home
    // pictures' provider) and makes it the shown library; gives the source to remove afterwards.
    QCoro::Task<Source> addHomeAccount(QTcpServer &server, const QString &name) {
        AppState *app = QmlStates::objects().app;
        const Source source = loopbackAccount(server, name);
        co_await addAndLoad(source);
        if (app->hasError()) qCWarning(lcShots) << "the" << name << "account:" << app->errorString();
        co_return source;
    }

    // Back to the library shown before, without the account.
    QCoro::Task<> dropHomeAccount(const std::optional<Source> &before, const Source &source) {
        AppState *app = QmlStates::objects().app;
        set("layout", QStringLiteral("marquee"));
        app->clearRecents();
        app->clearPositions();
        app->clearFavorites();
        co_await settle(300ms);
        if (before) {
            QCoro::Task<> back = app->activate(*before);
            co_await back;
        }
        QCoro::Task<> removing = app->removeSource(source);
        co_await removing;
        co_await settle(500ms);
    }

    // The home pictures' provider: the cable pictures' channels (with or without short guides),
    // a few films and series; `empty`: an account with nothing in it.
    static void serveHomeProvider(QTcpServer &server, bool guides, bool empty) {
        answerEach(server, [guides, empty](const QByteArray &head) {
            const QUrlQuery query(QUrl::fromEncoded(targetOf(head)).query());
            const QString action = query.queryItemValue(QStringLiteral("action"));
            const QString stream = query.queryItemValue(QStringLiteral("stream_id"));
            QByteArray body;
            if (action.isEmpty())
                body = cableProviderAnswer(action, stream);
            else if (empty || (!guides && action == u"get_short_epg"))
                body = action == u"get_short_epg" ? QByteArray(R"({"epg_listings":[]})") : QByteArray("[]");
            else if (action == u"get_vod_categories" || action == u"get_series_categories")
                body = R"([{"category_id":"1","category_name":"Favourites of the week"}])";
            else if (action == u"get_vod_streams" || action == u"get_series") {
                const bool films = action == u"get_vod_streams";
                const char *const names[] = {"The Long Road Home", "Northern Lights", "Paper Dragons",
                                             "A Quiet Harbour",    "Clockwork Village"};
                QJsonArray out;
                int n = 0;
                for (const char *name : names) {
                    ++n;
                    if (!films && n > 3) break;
                    QJsonObject o{{QStringLiteral("num"), n},
                                  {QStringLiteral("name"), QString::fromLatin1(name)},
                                  {QStringLiteral("category_id"), QStringLiteral("1")}};
                    o.insert(films ? QStringLiteral("stream_id") : QStringLiteral("series_id"), (films ? 800 : 900) + n);
                    if (films) o.insert(QStringLiteral("stream_type"), QStringLiteral("movie"));
                    out.append(o);
                }
                body = QJsonDocument(out).toJson(QJsonDocument::Compact);
            } else if (action == u"get_live_streams" && !guides) {
                // Other ids than the guided account's: the shared guide queue keeps answers by item.
                QJsonArray channels = QJsonDocument::fromJson(cableProviderAnswer(action, stream)).array();
                for (qsizetype i = 0; i < channels.size(); ++i) {
                    QJsonObject c = channels.at(i).toObject();
                    c.insert(QStringLiteral("stream_id"), c.value(QStringLiteral("stream_id")).toInt() - 100);
                    channels.replace(i, c);
                }
                body = QJsonDocument(channels).toJson(QJsonDocument::Compact);
            } else
                body = cableProviderAnswer(action, stream);
            return Answer{body, "application/json"};
        });
    }

    // The playground pictures' provider: grown-up and children's categories of every kind, with
    // drawn posters and logos.
    static void serveKidsProvider(QTcpServer &server) {
        answerEach(server, [&server](const QByteArray &head) {
            const QUrl url(QString::fromLatin1("http://x" + targetOf(head)));
            const QString path = url.path();
            if (path.startsWith(u"/poster-") || path.startsWith(u"/logo-"))
                return Answer{drawnPicture(path.startsWith(u"/logo-"), path.mid(path.indexOf(u'-') + 1).toInt()),
                              "image/png"};
            const QString action = QUrlQuery(url).queryItemValue(QStringLiteral("action"));
            const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
            auto categories = [](const QStringList &names) {
                QJsonArray out;
                for (int i = 0; i < names.size(); ++i)
                    out.append(QJsonObject{{QStringLiteral("category_id"), QString::number(i + 1)},
                                           {QStringLiteral("category_name"), names.at(i)}});
                return QJsonDocument(out).toJson(QJsonDocument::Compact);
            };
            auto list = [&](const char *idKey, const char *pictureKey, const QString &picture, int first,
                            const QList<std::pair<const char *, int>> &entries) {
                QJsonArray out;
                int id = first;
                for (const auto &[name, cat] : entries) {
                    QJsonObject o{{QString::fromLatin1(idKey), id},
                                  {QStringLiteral("name"), QString::fromUtf8(name)},
                                  {QStringLiteral("category_id"), QString::number(cat)},
                                  {QStringLiteral("container_extension"), QStringLiteral("mp4")},
                                  {QString::fromLatin1(pictureKey), QString(base + picture + QString::number(id % 8))}};
                    if (QLatin1String(idKey) == QLatin1String("stream_id") && picture == u"logo-")
                        o.insert(QStringLiteral("stream_type"), QStringLiteral("live"));
                    out.append(o);
                    ++id;
                }
                return QJsonDocument(out).toJson(QJsonDocument::Compact);
            };
            QByteArray body;
            if (action.isEmpty())
                body = cableProviderAnswer(action, QString());
            else if (action == u"get_live_categories")
                body = categories({QStringLiteral("News"), QStringLiteral("Kids TV")});
            else if (action == u"get_vod_categories")
                body = categories({QStringLiteral("Drama"), QStringLiteral("Kids Movies"), QStringLiteral("Family Songs")});
            else if (action == u"get_series_categories")
                body = categories({QStringLiteral("Crime"), QStringLiteral("Kids Shows")});
            else if (action == u"get_live_streams")
                body = list("stream_id", "stream_icon", QStringLiteral("logo-"), 700,
                            {{"World News", 1}, {"Baby Songs TV", 2}, {"Cartoon Live", 2}});
            else if (action == u"get_vod_streams")
                body = list("stream_id", "stream_icon", QStringLiteral("poster-"), 710,
                            {{"Drama One", 1},
                             {"Toon Time", 2},
                             {"Frozen Fun", 2},
                             {"Animal School", 2},
                             {"Sleepy Stories", 2},
                             {"Sing Along", 3},
                             {"Space Friends", 2},
                             {"Robot Pals", 2},
                             {"The Great Big Balloon Adventure", 2}});
            else if (action == u"get_series")
                body = list("series_id", "cover", QStringLiteral("poster-"), 730, {{"Crime One", 1}, {"Paw Pals", 2}});
            else
                body = "[]";
            return Answer{body, "application/json"};
        });
    }

    // The playground home on a loopback account with children's categories, on a clock set to
    // 18:55 with the bedtime at 20:00: wide with the keep-watching card, the tiles, the picks and
    // the bedtime pill; the focus moved; a shelf page; a window 600 wide; TV mode; the good-night
    // card at bedtime (wide and narrow); the profile "Mia"; a source without children's categories;
    // and its miniature in the layout picker.
    QCoro::Task<> playgroundShots() {
        AppState *app = QmlStates::objects().app;
        ProfilesState *profiles = QmlStates::objects().profiles;
        if (!app) co_return;
        co_await plainShell();
        const QSize wide = window()->size();
        const std::optional<Source> before = app->current();
        QTcpServer server;
        serveKidsProvider(server);
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        const Source source = co_await addHomeAccount(server, QStringLiteral("Playground pictures"));
        const CatalogPtr shown = app->shown();
        if (shown->movies.size() < 9) {
            qCWarning(lcShots) << "the playground pictures' library did not load";
            co_await dropHomeAccount(before, source);
            co_return;
        }
        ManualClock clock(QDateTime(QDate::currentDate(), QTime(18, 55)).toMSecsSinceEpoch());
        setClock(&clock);
        app->clearRecents();
        app->clearFavorites();
        app->markWatched(shown->movies.at(2)); // Frozen Fun
        set("bedtime", QStringLiteral("20:00"));
        set("layout", QStringLiteral("playground"));
        selectTab(0);
        co_await settle(1500ms);
        if (!findIn(window()->contentItem(), QStringLiteral("playgroundHome"))) {
            qCWarning(lcShots) << "no playground home";
            setClock(nullptr);
            co_await dropHomeAccount(before, source);
            co_return;
        }
        co_await shot("playground", "Playground home, 1280 wide at 18:55, bedtime 20:00: the header with the pill "
                                    "\"Bedtime in 1 h 5 min\", the keep-watching card beside the tiles, the picks; "
                                    "the first tile focused");
        key(Qt::Key_Right);
        key(Qt::Key_Down);
        co_await settle(300ms);
        co_await shot("playground-focus", "Playground home: Right, Down: the Sleepy time tile focused");
        key(Qt::Key_Down);
        co_await settle(400ms);
        co_await shot("playground-picks", "Playground home: Down to the picks, the first pick focused");
        focus("playTile0");
        key(Qt::Key_Return);
        co_await settle(800ms);
        co_await shot("playground-shelf", "Playground shelf page of Cartoons: the Back button in the tile's "
                                          "colour, the titles; the first focused");
        Pages::instance().closeAll();
        co_await settle(300ms);
        window()->resize(600, wide.height());
        co_await settle(800ms);
        focus("playTile0");
        co_await shot("playground-narrow", "Playground home, window 600 wide: the card above two columns of tiles, "
                                           "no picks; the pill reads \"65 min\"");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(800ms);
        focus("playTile0");
        co_await shot("playground-tv", "Playground home in TV mode: the first tile focused, with the ring and glow");
        set("tvMode", QStringLiteral("off"));
        clock.setNow(QDateTime(QDate::currentDate(), QTime(20, 15)));
        set("bedtime", QStringLiteral("20:00")); // a rebuild on the new time
        app->markWatched(shown->movies.at(2));
        co_await settle(800ms);
        co_await shot("playground-night", "Playground home at 20:15, bedtime 20:00: the good-night card; the header "
                                          "keeps Grown-ups (focused)");
        window()->resize(600, wide.height());
        co_await settle(800ms);
        co_await shot("playground-night-narrow", "Playground home at bedtime, window 600 wide");
        window()->resize(wide);
        clock.setNow(QDateTime(QDate::currentDate(), QTime(18, 55)));
        set("bedtime", QStringLiteral("off"));
        QString mia;
        if (profiles) {
            mia = profiles->addProfile(QStringLiteral("Mia"), true).value(QStringLiteral("id")).toString();
            profiles->select(mia);
            set("layout", QStringLiteral("playground"));
            selectTab(0);
            co_await settle(1000ms);
            co_await shot("playground-profile", "Playground home for the profile Mia, no bedtime: \"Hi Mia!\", the "
                                                "avatar M, no pill, nothing played yet");
            profiles->select(QStringLiteral("main"));
            profiles->remove(mia);
            co_await settle(500ms);
        }
        if (before) {
            QCoro::Task<> back = app->activate(*before);
            co_await back;
        }
        set("layout", QStringLiteral("playground"));
        selectTab(0);
        co_await settle(1000ms);
        co_await shot("playground-no-kids", "Playground home on a source without children's categories: the notice");
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(600ms);
        focus("card-playground");
        co_await shot("playground-picker", "Layout picker: the Playground card, its miniature");
        window()->setProperty("pickerPage", QString());
        setClock(nullptr);
        set("bedtime", QStringLiteral("off"));
        co_await dropHomeAccount(std::nullopt, source);
        selectTab(0);
        co_await settle(300ms);
    }

    // The mosaic home on a loopback account whose channels have short guides: the grid wide with
    // the channel last played first and the sound on it, the sound moved by the focus, the tray
    // focused and a channel put into the sound tile, a window 600 wide (the big tile over three),
    // TV mode, an empty library and its miniature in the layout picker.
    QCoro::Task<> mosaicShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        const std::optional<Source> before = app->current();
        QTcpServer server;
        serveHomeProvider(server, true, false);
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        const Source source = co_await addHomeAccount(server, QStringLiteral("Mosaic pictures"));
        app->clearRecents();
        const CatalogPtr shown = app->shown();
        if (shown->live.size() < 4) {
            qCWarning(lcShots) << "the mosaic pictures' library did not load";
            co_await dropHomeAccount(before, source);
            co_return;
        }
        app->markWatched(shown->live.at(2));
        set("layout", QStringLiteral("mosaic"));
        selectTab(0);
        co_await settle(1500ms);
        if (!findIn(window()->contentItem(), QStringLiteral("mosaicHome"))) {
            qCWarning(lcShots) << "no mosaic home";
            co_await dropHomeAccount(before, source);
            co_return;
        }
        focus("mosaicTile0");
        co_await settle(800ms);
        co_await shot("mosaic", "Mosaic home, 1280 wide: channel 3 (played last) first with the sound, then "
                                "channels 1, 2 and 4; the tray and the soft keys; the striped backdrop");
        key(Qt::Key_Right);
        key(Qt::Key_Down);
        co_await settle(400ms);
        co_await shot("mosaic-focus", "Mosaic home: Right, Down: the bottom right tile focused has the sound, "
                                      "the tray reads TILE 4");
        key(Qt::Key_Down);
        key(Qt::Key_Right);
        co_await settle(400ms);
        co_await shot("mosaic-tray", "Mosaic home: the tray focused");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("mosaic-put", "Mosaic home: the focused channel put into tile 4");

        const QSize wide = window()->size();
        window()->resize(600, wide.height());
        co_await settle(800ms);
        focus("mosaicTile0");
        co_await settle(400ms);
        co_await shot("mosaic-narrow", "Mosaic home, window 600 wide: the sound tile big over the other three");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(800ms);
        focus("mosaicTile0");
        co_await shot("mosaic-tv", "Mosaic home in TV mode: the first tile focused");
        set("tvMode", QStringLiteral("off"));
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(600ms);
        focus("card-mosaic");
        co_await shot("mosaic-picker", "Layout picker: the Mosaic card, its miniature (four tiles, the tray, "
                                       "the soft keys)");
        window()->setProperty("pickerPage", QString());
        co_await dropHomeAccount(before, source);

        QTcpServer none;
        serveHomeProvider(none, false, true);
        if (!none.listen(QHostAddress::LocalHost)) co_return;
        const Source empty = co_await addHomeAccount(none, QStringLiteral("Mosaic empty"));
        app->clearRecents();
        set("layout", QStringLiteral("mosaic"));
        selectTab(0);
        co_await settle(1500ms);
        co_await shot("mosaic-empty", "Mosaic home on an empty library: \"No live channels in this source.\"");
        co_await dropHomeAccount(before, empty);
    }

    // The bento home on a loopback account: the board wide with a film to resume, the channel
    // last played with its programme now and next and two favourites; the focus moved; no guide
    // data; an empty library; a window 799 and 600 wide (scrolled down too); TV mode; its
    // miniature in the layout picker.
    QCoro::Task<> bentoShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        const std::optional<Source> before = app->current();
        QTcpServer server;
        serveHomeProvider(server, true, false);
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        const Source source = co_await addHomeAccount(server, QStringLiteral("Bento pictures"));
        app->clearRecents();
        app->clearPositions();
        app->clearFavorites();
        const CatalogPtr shown = app->shown();
        if (shown->live.size() < 3 || shown->movies.size() < 2) {
            qCWarning(lcShots) << "the bento pictures' library did not load";
            co_await dropHomeAccount(before, source);
            co_return;
        }
        app->markWatched(shown->live.at(2));
        app->markWatched(shown->movies.at(1));
        app->savePosition(*shown->movies.at(1), 23min + 10s, 104min);
        app->toggleFavorite(*shown->movies.at(0));
        app->toggleFavorite(*shown->live.at(0));
        set("layout", QStringLiteral("bento"));
        selectTab(0);
        co_await settle(1500ms);
        if (!findIn(window()->contentItem(), QStringLiteral("bentoHome"))) {
            qCWarning(lcShots) << "no bento home";
            co_await dropHomeAccount(before, source);
            co_return;
        }
        focus("bentoContinue");
        co_await settle(600ms);
        co_await shot("bento", "Bento home, 1280 wide: a film to resume, channel 3 with its programme now and "
                               "next, the library, two favourites, what is on now; Continue focused");
        key(Qt::Key_Right);
        co_await settle(300ms);
        co_await shot("bento-focus", "Bento home: Right, the live tile focused");

        const QSize wide = window()->size();
        window()->resize(799, wide.height());
        co_await settle(800ms);
        focus("bentoContinue");
        co_await shot("bento-799", "Bento home, window 799 wide: the narrow form (a scrolling column, three guide cells)");
        window()->resize(600, wide.height());
        co_await settle(800ms);
        co_await shot("bento-narrow", "Bento home, window 600 wide");
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Down);
        co_await settle(600ms);
        co_await shot("bento-narrow-down", "Bento home, window 600 wide: Down three times, the guide tile focused");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(800ms);
        focus("bentoContinue");
        co_await shot("bento-tv", "Bento home in TV mode: Continue focused");
        set("tvMode", QStringLiteral("off"));
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(600ms);
        focus("card-bento");
        co_await shot("bento-picker", "Layout picker: the Bento card, its miniature (continue, live over search, "
                                      "library over my list, the guide strip)");
        window()->setProperty("pickerPage", QString());
        co_await dropHomeAccount(before, source);

        // The same library without guide data, nothing played and nothing saved.
        QTcpServer quiet;
        serveHomeProvider(quiet, false, false);
        if (!quiet.listen(QHostAddress::LocalHost)) co_return;
        const Source plain = co_await addHomeAccount(quiet, QStringLiteral("Bento without guide"));
        app->clearRecents();
        set("layout", QStringLiteral("bento"));
        selectTab(0);
        co_await settle(1500ms);
        focus("bentoContinue");
        co_await shot("bento-no-guide", "Bento home without guide data: \"Start with\" the first film, \"Live\" "
                                        "under every channel, no Next line, nothing saved");
        co_await dropHomeAccount(before, plain);

        QTcpServer none;
        serveHomeProvider(none, false, true);
        if (!none.listen(QHostAddress::LocalHost)) co_return;
        const Source empty = co_await addHomeAccount(none, QStringLiteral("Bento empty"));
        app->clearRecents();
        set("layout", QStringLiteral("bento"));
        selectTab(0);
        co_await settle(1500ms);
        focus("bentoContinue");
        co_await shot("bento-empty", "Bento home on an empty library: nothing to continue, no live channels, no guide");
        co_await dropHomeAccount(before, empty);
    }

    // The madlib pictures' provider: the cable pictures' channels, films and series with years,
    // ratings and categories that the moods recognise.
    static void serveMadlibProvider(QTcpServer &server) {
        answerEach(server, [](const QByteArray &head) {
            const QUrlQuery query(QUrl::fromEncoded(targetOf(head)).query());
            const QString action = query.queryItemValue(QStringLiteral("action"));
            const QString stream = query.queryItemValue(QStringLiteral("stream_id"));
            QByteArray body;
            if (action == u"get_short_epg")
                body = R"({"epg_listings":[]})";
            else if (action == u"get_vod_categories" || action == u"get_series_categories")
                body = R"([{"category_id":"1","category_name":"Comedy"},{"category_id":"2","category_name":"Horror"},)"
                       R"({"category_id":"3","category_name":"Drama"},{"category_id":"4","category_name":"Documentary"}])";
            else if (action == u"get_vod_streams" || action == u"get_series") {
                const bool films = action == u"get_vod_streams";
                struct Title {
                    const char *name, *cat, *rating;
                };
                const Title filmTitles[] = {
                    {"The Long Road Home (2021)", "3", "8.4"},  {"Northern Lights (2016)", "4", "8.9"},
                    {"Paper Dragons (2012)", "1", "7.2"},       {"A Quiet Harbour (1994)", "3", "7.8"},
                    {"Clockwork Village (2005)", "1", "6.1"},   {"The Hollow Stair (2019)", "2", "5.9"},
                    {"Laughing Matters (2023)", "1", "6.8"},    {"Salt and Stone (2001)", "4", "7.5"},
                    {"Night Visitors (1987)", "2", "6.6"},      {"Summer of Kites (2022)", "3", "7.1"},
                    {"Grand Larceny Club", "1", "6.4"},         {"Deep Blue Atlas (2018)", "4", "8.2"},
                };
                const Title seriesTitles[] = {
                    {"Harbour Town (2017)", "3", "8.1"}, {"Big Laughs (2009)", "1", "7.0"}, {"Ghost Lines (2020)", "2", "6.9"}};
                QJsonArray out;
                int n = 0;
                for (const Title &t : films ? std::span<const Title>(filmTitles) : std::span<const Title>(seriesTitles)) {
                    ++n;
                    QJsonObject o{{QStringLiteral("num"), n},
                                  {QStringLiteral("name"), QString::fromLatin1(t.name)},
                                  {QStringLiteral("category_id"), QString::fromLatin1(t.cat)},
                                  {QStringLiteral("rating"), QString::fromLatin1(t.rating)}};
                    o.insert(films ? QStringLiteral("stream_id") : QStringLiteral("series_id"), (films ? 800 : 900) + n);
                    if (films) o.insert(QStringLiteral("stream_type"), QStringLiteral("movie"));
                    out.append(o);
                }
                body = QJsonDocument(out).toJson(QJsonDocument::Compact);
            } else
                body = cableProviderAnswer(action, stream);
            return Answer{body, "application/json"};
        });
    }

    // The madlib home over an account served here: wide with the starting sentence, each picker
    // open once, live channels as the matches, a sentence that finds nothing, a window 600 wide,
    // TV mode, and its miniature in the layout picker.
    QCoro::Task<> madlibShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        const std::optional<Source> before = app->current();
        QTcpServer server;
        serveMadlibProvider(server);
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        const Source source = co_await addHomeAccount(server, QStringLiteral("Madlib pictures"));
        set("layout", QStringLiteral("madlib"));
        selectTab(0);
        co_await settle(1500ms);
        QQuickItem *home = findIn(window()->contentItem(), QStringLiteral("madlibHome"));
        QObject *model = home ? home->property("model").value<QObject *>() : nullptr;
        if (!model) {
            qCWarning(lcShots) << "no madlib home";
            co_await dropHomeAccount(before, source);
            co_return;
        }
        focus("madlibKind");
        co_await settle(500ms);
        co_await shot("madlib", "Madlib home, 1280 wide: the starting sentence (movie, anything, any rating, any "
                                "year), the result line and the strip of films, best rated first; the kind word "
                                "focused");
        const std::pair<const char *, const char *> pickers[] = {
            {"madlibKind", "madlib-picker-kind"},
            {"madlibMood", "madlib-picker-mood"},
            {"madlibRating", "madlib-picker-rating"},
            {"madlibEra", "madlib-picker-era"},
        };
        for (const auto &[chip, name] : pickers) {
            focus(chip);
            key(Qt::Key_Return);
            co_await settle(500ms);
            co_await shot(name, "Madlib home: a word's picker, its values with the number of titles each would "
                                "find (none: disabled), the current value marked and focused");
            key(Qt::Key_Escape);
            co_await settle(300ms);
        }
        QMetaObject::invokeMethod(model, "choose", Q_ARG(int, 1), Q_ARG(int, 1));
        focus("madlibMood");
        co_await settle(500ms);
        co_await shot("madlib-funny", "Madlib home: a funny movie (the mood word filled), fewer matches");
        QMetaObject::invokeMethod(model, "choose", Q_ARG(int, 1), Q_ARG(int, 0));
        QMetaObject::invokeMethod(model, "choose", Q_ARG(int, 0), Q_ARG(int, 2));
        co_await settle(800ms);
        focus("madlibKind");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await settle(500ms);
        co_await shot("madlib-live", "Madlib home: live channels as the matches (wide logo tiles), Down to the strip");
        QMetaObject::invokeMethod(model, "choose", Q_ARG(int, 2), Q_ARG(int, 1));
        focus("madlibRating");
        co_await settle(500ms);
        co_await shot("madlib-none", "Madlib home: well rated live channels: nothing matches, no strip");
        QMetaObject::invokeMethod(model, "choose", Q_ARG(int, 2), Q_ARG(int, 0));
        QMetaObject::invokeMethod(model, "choose", Q_ARG(int, 0), Q_ARG(int, 3));
        QMetaObject::invokeMethod(model, "choose", Q_ARG(int, 3), Q_ARG(int, 2));

        const QSize wide = window()->size();
        window()->resize(600, wide.height());
        co_await settle(800ms);
        focus("madlibKind");
        co_await shot("madlib-narrow", "Madlib home, window 600 wide: anything from the 2010s, the sentence wrapped "
                                       "over several centred lines, the smaller strip");
        focus("madlibEra");
        key(Qt::Key_Return);
        co_await settle(500ms);
        co_await shot("madlib-narrow-picker", "Madlib home, window 600 wide: the era picker");
        key(Qt::Key_Escape);
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(800ms);
        focus("madlibKind");
        co_await settle(500ms);
        co_await shot("madlib-tv", "Madlib home in TV mode: the kind word focused, with the ring and glow");
        key(Qt::Key_Return);
        co_await settle(500ms);
        co_await shot("madlib-tv-picker", "Madlib home in TV mode: the kind picker");
        key(Qt::Key_Escape);
        set("tvMode", QStringLiteral("off"));
        co_await settle(300ms);
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(600ms);
        focus("card-madlib");
        co_await shot("madlib-card", "Layout picker: the Madlib card, its miniature (heading, centred sentence with "
                                     "its words, result line, strip)");
        window()->setProperty("pickerPage", QString());
        co_await dropHomeAccount(before, source);
    }

    // The console home over the madlib pictures' account: the empty prompt with what to continue
    // and the user's list, a search in three groups with a film focused and previewed, "/" with
    // the command list, "/list", an unknown command with the help and the remembered searches, a
    // window 600 wide, TV mode, and its miniature in the layout picker.
    QCoro::Task<> consoleShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        const std::optional<Source> before = app->current();
        QTcpServer server;
        serveMadlibProvider(server);
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        const Source source = co_await addHomeAccount(server, QStringLiteral("Console pictures"));
        const CatalogPtr shown = app->shown();
        app->clearRecents();
        app->clearFavorites();
        app->clearSearches();
        if (shown) {
            const auto named = [&](const QString &name) -> MediaItemPtr {
                for (const ItemList *list : {&shown->live, &shown->movies, &shown->series})
                    for (const MediaItemPtr &i : *list)
                        if (i->name == name) return i;
                return {};
            };
            for (const char *n : {"Ghost Lines (2020)", "Alpine Sport HD", "Paper Dragons (2012)",
                                  "The Long Road Home (2021)"})
                if (const MediaItemPtr i = named(QString::fromLatin1(n))) app->markWatched(i);
            for (const char *n : {"Harbour News HD", "Northern Lights (2016)", "Big Laughs (2009)"})
                if (const MediaItemPtr i = named(QString::fromLatin1(n))) app->toggleFavorite(*i);
        }
        for (const char *s : {"cartoon", "north", "laughs", "news", "harbour town", "kids", "sport extra"})
            app->rememberSearch(QString::fromLatin1(s));
        set("layout", QStringLiteral("console"));
        selectTab(0);
        co_await settle(1500ms);
        QQuickItem *home = findIn(window()->contentItem(), QStringLiteral("consoleHome"));
        QObject *model = home ? home->property("model").value<QObject *>() : nullptr;
        if (!model) {
            qCWarning(lcShots) << "no console home";
            co_await dropHomeAccount(before, source);
            co_return;
        }
        const auto prompt = [&](const QString &text) { model->setProperty("query", text); };
        focus("consolePrompt");
        co_await settle(500ms);
        co_await shot("console", "Console home, 1280 wide: the empty prompt focused (block cursor, hint), the kind "
                                 "chips, CONTINUE WATCHING and MY LIST with the first title previewed, the status "
                                 "line with the key hint");
        prompt(QStringLiteral("harbour"));
        co_await settle(600ms);
        co_await shot("console-search", "Console home: \"harbour\" in three groups (channels numbered, a film, a "
                                        "series), the result count, the chips with their counts");
        focus("consolePrompt");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await settle(600ms);
        co_await shot("console-focus", "Console home: Down to the film row (accent background), previewed beside");
        prompt(QStringLiteral("/"));
        focus("consolePrompt");
        co_await settle(500ms);
        co_await shot("console-commands", "Console home: \"/\" lists the nine commands with what they do");
        prompt(QStringLiteral("/list"));
        co_await settle(500ms);
        co_await shot("console-list", "Console home: \"/list\" shows the command and the whole of MY LIST");
        prompt(QStringLiteral("/x"));
        co_await settle(500ms);
        co_await shot("console-help", "Console home: an unknown command: the help text and six remembered searches");
        prompt(QStringLiteral("harbour"));

        const QSize wide = window()->size();
        window()->resize(600, wide.height());
        co_await settle(800ms);
        focus("consolePrompt");
        co_await shot("console-narrow", "Console home, window 600 wide: smaller type, the list alone (no preview), "
                                        "no key hint");
        prompt(QString());
        co_await settle(500ms);
        co_await shot("console-narrow-empty", "Console home, window 600 wide: the empty prompt");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(800ms);
        focus("consolePrompt");
        co_await settle(500ms);
        co_await shot("console-tv", "Console home in TV mode: the prompt's display focused with the ring and glow");
        prompt(QStringLiteral("north"));
        focus("consolePrompt");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await settle(600ms);
        co_await shot("console-tv-row", "Console home in TV mode: \"north\", the first channel focused and previewed");
        prompt(QString());
        set("tvMode", QStringLiteral("off"));
        co_await settle(300ms);
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(600ms);
        focus("card-console");
        co_await shot("console-card", "Layout picker: the Console card, its miniature (prompt, chips, result rows, a "
                                      "focused row, status line)");
        window()->setProperty("pickerPage", QString());
        app->clearSearches();
        co_await dropHomeAccount(before, source);
    }

    // The deck home over the madlib pictures' titles (films and series with ratings): wide with the
    // first card, after a skip, the message after a save, a window 600 wide, TV mode, the end card
    // with "Forget my skips" and, once they are forgotten and the deck used up by saving, without
    // it; an empty library; and its miniature in the layout picker.
    QCoro::Task<> deckShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        const std::optional<Source> before = app->current();
        app->clearDeckSkips();
        QTcpServer server;
        serveMadlibProvider(server);
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        const Source source = co_await addHomeAccount(server, QStringLiteral("Deck pictures"));
        app->clearRecents();
        set("layout", QStringLiteral("deck"));
        selectTab(0);
        co_await settle(1500ms);
        QQuickItem *home = findIn(window()->contentItem(), QStringLiteral("deckHome"));
        QObject *model = home ? home->property("model").value<QObject *>() : nullptr;
        if (!model) {
            qCWarning(lcShots) << "no deck home";
            co_await dropHomeAccount(before, source);
            co_return;
        }
        focus("deckHome");
        co_await settle(600ms);
        co_await shot("deck", "Deck home, 1280 wide: the info panel (PICKED FOR YOU, name, Movie · rating, the "
                              "reason chip), the fanned cards with the top card's accent border, the four key "
                              "buttons, the progress row 1 of 12");
        key(Qt::Key_Left);
        co_await settle(800ms);
        co_await shot("deck-skipped", "Deck home after Left: the skipped card lies to the left, faded; the next "
                                      "card on top; 2 of 12");
        key(Qt::Key_Up);
        co_await settle(500ms);
        co_await shot("deck-saved", "Deck home after Up: the message pill \"<name> is in My List\" at the top");

        const QSize wide = window()->size();
        window()->resize(600, wide.height());
        co_await settle(2200ms);
        focus("deckHome");
        co_await shot("deck-narrow", "Deck home, window 600 wide: the cards, the reason, three round buttons "
                                     "(skip, play, save)");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(800ms);
        focus("deckHome");
        co_await shot("deck-tv", "Deck home in TV mode");
        set("tvMode", QStringLiteral("off"));
        co_await settle(500ms);

        focus("deckHome");
        for (int i = 0; i < 12; ++i)
            key(Qt::Key_Left);
        co_await settle(800ms);
        focus("deckNewKey");
        co_await shot("deck-end", "Deck home at the end of the deck: \"That was the deck.\", New deck focused "
                                  "and Forget my skips (skips are stored)");
        QMetaObject::invokeMethod(model, "forgetSkips");
        co_await settle(500ms);
        focus("deckHome");
        for (int i = 0; i < 12; ++i)
            key(Qt::Key_Up);
        co_await settle(2500ms);
        focus("deckNewKey");
        co_await shot("deck-end-saved", "Deck home at the end of a deck of saved titles: no skips stored, so only "
                                        "New deck");
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(600ms);
        focus("card-deck");
        co_await shot("deck-picker", "Layout picker: the Deck card, its miniature (info panel, fanned cards, key "
                                     "buttons)");
        window()->setProperty("pickerPage", QString());
        app->clearDeckSkips();
        co_await dropHomeAccount(before, source);

        QTcpServer none;
        serveHomeProvider(none, false, true);
        if (!none.listen(QHostAddress::LocalHost)) co_return;
        const Source empty = co_await addHomeAccount(none, QStringLiteral("Deck empty"));
        set("layout", QStringLiteral("deck"));
        selectTab(0);
        co_await settle(1500ms);
        co_await shot("deck-empty", "Deck home on an empty library: \"Nothing to pick from yet.\" and New deck");
        co_await dropHomeAccount(before, empty);
    }

    // The lounge home on a loopback account whose channels have short guides: wide with the
    // current channel's programme, a tile focused and made current, a category, a filter that
    // leaves nothing, a window 799 and 600 wide, TV mode with the focus on the strip, an empty
    // library, and its miniature in the layout picker.
    QCoro::Task<> loungeShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        const std::optional<Source> before = app->current();
        QTcpServer server;
        serveHomeProvider(server, true, false);
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        const Source source = co_await addHomeAccount(server, QStringLiteral("Lounge pictures"));
        app->clearRecents();
        set("layout", QStringLiteral("lounge"));
        selectTab(0);
        co_await settle(1500ms);
        QQuickItem *home = findIn(window()->contentItem(), QStringLiteral("loungeHome"));
        QObject *model = home ? home->property("model").value<QObject *>() : nullptr;
        if (!model) {
            qCWarning(lcShots) << "no lounge home";
            co_await dropHomeAccount(before, source);
            co_return;
        }
        focus("loungePreview");
        co_await settle(800ms);
        co_await shot("lounge", "Lounge home, 1280 wide: channel 1 previewed with its programme on now, the filter "
                                "bar, the category chips and the strip; the preview focused");
        QMetaObject::invokeMethod(model, "activate", Q_ARG(int, 2));
        focus("loungeTile2");
        co_await settle(800ms);
        co_await shot("lounge-tile", "Lounge home: the third tile tapped (now current) and focused");
        key(Qt::Key_Right);
        co_await settle(300ms);
        co_await shot("lounge-tile-next", "Lounge home: Right, the fourth tile focused (outside TV mode the preview stays)");
        QMetaObject::invokeMethod(model, "pickChip", Q_ARG(int, 2));
        focus("chip2");
        co_await settle(800ms);
        co_await shot("lounge-category", "Lounge home: the category Sport chosen, its first channel");
        QMetaObject::invokeMethod(model, "pickChip", Q_ARG(int, 0));
        app->setChannelFilter(ChannelFilter{.text = QStringLiteral("zzz")});
        co_await settle(800ms);
        co_await shot("lounge-no-match", "Lounge home: a filter that leaves nothing (bar and chips stay, no channel)");
        app->setChannelFilter(ChannelFilter{});

        const QSize wide = window()->size();
        window()->resize(799, wide.height());
        co_await settle(800ms);
        focus("loungePreview");
        co_await shot("lounge-799", "Lounge home, window 799 wide: the narrow form");
        window()->resize(600, wide.height());
        co_await settle(800ms);
        co_await shot("lounge-narrow", "Lounge home, window 600 wide");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(800ms);
        focus("loungeTile1");
        co_await settle(800ms);
        co_await shot("lounge-tv", "Lounge home in TV mode: the second tile focused, hence current and previewed");
        set("tvMode", QStringLiteral("off"));
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(600ms);
        focus("card-lounge");
        co_await shot("lounge-picker", "Layout picker: the Lounge card, its miniature (preview with caption, filter "
                                       "bar, chips, strip)");
        window()->setProperty("pickerPage", QString());
        co_await dropHomeAccount(before, source);

        QTcpServer none;
        serveHomeProvider(none, false, true);
        if (!none.listen(QHostAddress::LocalHost)) co_return;
        const Source empty = co_await addHomeAccount(none, QStringLiteral("Lounge empty"));
        set("layout", QStringLiteral("lounge"));
        selectTab(0);
        co_await settle(1500ms);
        co_await shot("lounge-empty", "Lounge home on a library without channels: only the notice");
        co_await dropHomeAccount(before, empty);
    }

    // The globe pictures' provider: live channels of twenty countries (the countries named by
    // their categories, "UK | News"), the largest with seven categories, most channels with a
    // programme on now; `oneCountry`: every channel French.
    static void serveGlobeProvider(QTcpServer &server, bool oneCountry) {
        struct Land {
            const char *code;
            const char *city;
            int channels;
            int labels;
        };
        static const Land lands[] = {
            {"UK", "London", 34, 7}, {"US", "Boston", 26, 4}, {"FR", "Paris", 18, 3},  {"DE", "Berlin", 14, 3},
            {"ES", "Madrid", 11, 3}, {"IT", "Roma", 10, 3},   {"BR", "Rio", 8, 2},     {"IN", "Mumbai", 7, 2},
            {"JP", "Tokyo", 6, 2},   {"AU", "Sydney", 5, 2},  {"CA", "Toronto", 5, 2}, {"MX", "Puebla", 4, 2},
            {"ZA", "Durban", 3, 1},  {"SE", "Malmo", 3, 1},   {"TR", "Izmir", 3, 1},   {"EG", "Cairo", 2, 1},
            {"KR", "Seoul", 2, 1},   {"AR", "Rosario", 2, 1}, {"NZ", "Auckland", 1, 1}, {"NG", "Lagos", 1, 1},
        };
        static const char *const labels[] = {"News", "Sport", "Movies", "Kids", "Music", "Documentaries", "Comedy"};
        static const char *const shows[] = {"Evening Bulletin", "Match of the Week", "The Late Film", "Cartoon Hour",
                                            "Top Forty",        "Wild Oceans",       "Stand-up Night"};
        answerEach(server, [oneCountry](const QByteArray &head) {
            const QUrlQuery query(QUrl::fromEncoded(targetOf(head)).query());
            const QString action = query.queryItemValue(QStringLiteral("action"));
            QJsonArray categories;
            QJsonArray channels;
            QHash<int, int> labelOf; // stream id -> label
            int stream = 0;
            for (const Land &land : lands) {
                if (oneCountry && QLatin1String(land.code) != QLatin1String("FR")) continue;
                for (int l = 0; l < land.labels; ++l)
                    categories.append(QJsonObject{
                        {QStringLiteral("category_id"), QStringLiteral("%1-%2").arg(QLatin1String(land.code)).arg(l)},
                        {QStringLiteral("category_name"),
                         QStringLiteral("%1 | %2").arg(QLatin1String(land.code), QLatin1String(labels[l]))}});
                for (int c = 0; c < land.channels; ++c) {
                    // Larger categories first: label l takes a share that shrinks with l.
                    int l = 0;
                    for (int rest = c; l + 1 < land.labels && rest >= land.channels / (l + 2) + 1; ++l)
                        rest -= land.channels / (l + 2) + 1;
                    ++stream;
                    labelOf.insert(stream, l);
                    channels.append(QJsonObject{
                        {QStringLiteral("num"), stream},
                        {QStringLiteral("name"),
                         QStringLiteral("%1 %2 %3").arg(QLatin1String(land.city), QLatin1String(labels[l])).arg(c + 1)},
                        {QStringLiteral("stream_type"), QStringLiteral("live")},
                        {QStringLiteral("stream_id"), 1500 + stream},
                        {QStringLiteral("category_id"), QStringLiteral("%1-%2").arg(QLatin1String(land.code)).arg(l)},
                        {QStringLiteral("epg_channel_id"), QString()}});
                }
            }
            QByteArray body;
            if (action.isEmpty())
                body = cableProviderAnswer(action, QString());
            else if (action == u"get_live_categories")
                body = QJsonDocument(categories).toJson(QJsonDocument::Compact);
            else if (action == u"get_live_streams")
                body = QJsonDocument(channels).toJson(QJsonDocument::Compact);
            else if (action == u"get_short_epg") {
                const int id = query.queryItemValue(QStringLiteral("stream_id")).toInt() - 1500;
                QJsonArray listings;
                if (id % 3 != 0) {
                    const qint64 now = QDateTime::currentSecsSinceEpoch();
                    const qint64 start = now - now % 1800;
                    listings.append(QJsonObject{
                        {QStringLiteral("title"), QString::fromLatin1(QByteArray(shows[labelOf.value(id) % 7]).toBase64())},
                        {QStringLiteral("start_timestamp"), QString::number(start)},
                        {QStringLiteral("stop_timestamp"), QString::number(start + 3600)}});
                }
                body = QJsonDocument(QJsonObject{{QStringLiteral("epg_listings"), listings}}).toJson(QJsonDocument::Compact);
            } else
                body = "[]";
            return Answer{body, "application/json"};
        });
    }

    // The globe home on a loopback account with channels of twenty countries: wide with the
    // largest country shown, a country picked with the arrows, a chip chosen, the focus in the
    // list, a window 600 wide, TV mode with the map focused (its border), the fall-back on a
    // library of one country, and its miniature in the layout picker.
    QCoro::Task<> globeShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        const std::optional<Source> before = app->current();
        QTcpServer server;
        serveGlobeProvider(server, false);
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        const Source source = co_await addHomeAccount(server, QStringLiteral("Globe pictures"));
        app->clearRecents();
        set("layout", QStringLiteral("globe"));
        selectTab(0);
        co_await settle(1500ms);
        QQuickItem *home = findIn(window()->contentItem(), QStringLiteral("globeHome"));
        QObject *model = home ? home->property("model").value<QObject *>() : nullptr;
        if (!model) {
            qCWarning(lcShots) << "no globe home";
            co_await dropHomeAccount(before, source);
            co_return;
        }
        focus("globeMap");
        co_await settle(1200ms);
        co_await shot("globe", "Globe home, 1280 wide: the dotted map with twenty pins, the United Kingdom (most "
                               "channels) shown; its chips and channels with the programmes on now");
        key(Qt::Key_Left);
        co_await settle(200ms);
        key(Qt::Key_Down);
        co_await settle(1200ms);
        co_await shot("globe-arrows", "Globe home: Left, then Down on the map: a country picked with the arrows");
        key(Qt::Key_Return);
        co_await settle(800ms);
        co_await shot("globe-list", "Globe home: OK on the map, the first channel focused");
        QMetaObject::invokeMethod(model, "selectCountry", Q_ARG(QString, QStringLiteral("GB")));
        co_await settle(300ms);
        focus("globeChip2");
        key(Qt::Key_Return);
        co_await settle(1200ms);
        co_await shot("globe-chip", "Globe home: the United Kingdom, the third chip chosen (its channels only)");
        QMetaObject::invokeMethod(model, "pickChip", Q_ARG(int, 0));
        const QSize wide = window()->size();
        window()->resize(600, wide.height());
        co_await settle(1200ms);
        focus("globeMap");
        co_await shot("globe-narrow", "Globe home, window 600 wide: the map 170 high, the header, the chips and the "
                                      "channels in one column; numbers on the first eight pins");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(1000ms);
        focus("globeMap");
        co_await settle(300ms);
        co_await shot("globe-tv", "Globe home in TV mode: the map focused, with its border");
        set("tvMode", QStringLiteral("off"));
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(600ms);
        focus("card-globe");
        co_await shot("globe-picker", "Layout picker: the Globe card, its miniature (map with pins, name, chips, "
                                      "the channel panel)");
        window()->setProperty("pickerPage", QString());
        co_await dropHomeAccount(before, source);

        QTcpServer french;
        serveGlobeProvider(french, true);
        if (!french.listen(QHostAddress::LocalHost)) co_return;
        const Source one = co_await addHomeAccount(french, QStringLiteral("Globe one country"));
        set("layout", QStringLiteral("globe"));
        selectTab(0);
        co_await settle(1500ms);
        co_await shot("globe-fallback", "Globe home on a library whose channels are all French: the note over the "
                                        "live channel browser");
        co_await dropHomeAccount(before, one);
    }

    // A loopback Xtream account of nine channels in four categories and one empty category, each
    // channel with a short guide around the present time except the second.
    static void serveCableProvider(QTcpServer &server) {
        answerEach(server, [](const QByteArray &head) {
            const QUrlQuery query(QUrl::fromEncoded(targetOf(head)).query());
            return Answer{cableProviderAnswer(query.queryItemValue(QStringLiteral("action")),
                                              query.queryItemValue(QStringLiteral("stream_id"))),
                          "application/json"};
        });
    }

    static QByteArray cableProviderAnswer(const QString &action, const QString &streamId) {
        if (action.isEmpty())
            return R"({"user_info":{"username":"shots","password":"shots","auth":1,"status":"Active","exp_date":null,)"
                   R"("active_cons":"0","max_connections":"1"},"server_info":{"url":"127.0.0.1","port":"80",)"
                   R"("server_protocol":"http","timezone":"UTC"}})";
        if (action == u"get_live_categories") {
            QJsonArray out;
            int id = 0;
            for (const char *name : {"News", "Sport", "Movies", "Kids", "Radio"})
                out.append(QJsonObject{{QStringLiteral("category_id"), QString::number(++id)},
                                       {QStringLiteral("category_name"), QString::fromLatin1(name)}});
            return QJsonDocument(out).toJson(QJsonDocument::Compact);
        }
        if (action == u"get_live_streams") {
            const std::pair<const char *, int> channels[] = {
                {"Harbour News HD", 1}, {"City News 24", 1},  {"Alpine Sport HD", 2},
                {"Northern Cinema", 3}, {"Kids Planet", 4},   {"Sport Extra", 2},
                {"World News Now", 1},  {"Classic Movies", 3}, {"Cartoon Coast", 4}};
            QJsonArray out;
            int n = 0;
            for (const auto &[name, cat] : channels) {
                ++n;
                out.append(QJsonObject{{QStringLiteral("num"), n},
                                       {QStringLiteral("name"), QString::fromLatin1(name)},
                                       {QStringLiteral("stream_type"), QStringLiteral("live")},
                                       {QStringLiteral("stream_id"), 700 + n},
                                       {QStringLiteral("category_id"), QString::number(cat)},
                                       {QStringLiteral("epg_channel_id"), QString()}});
            }
            return QJsonDocument(out).toJson(QJsonDocument::Compact);
        }
        if (action == u"get_short_epg" && streamId != u"702") {
            static const char *titles[][2] = {{"Morning Report", "World Today"}, {"Evening Headlines", "Weather Now"},
                                              {"The Big Match", "Match of the Week"},
                                              {"Film: The Long Road", "Film: Northern Lights"},
                                              {"Paper Dragons", "Clockwork Village"}};
            const int n = streamId.toInt() - 700;
            const char *const *pair = titles[qBound(0, (n - 1) % 5, 4)];
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            const qint64 start = now - 25 * 60;
            QJsonArray out;
            const auto add = [&out](const char *title, qint64 from, qint64 to) {
                out.append(QJsonObject{{QStringLiteral("title"), QString::fromLatin1(QByteArray(title).toBase64())},
                                       {QStringLiteral("start_timestamp"), QString::number(from)},
                                       {QStringLiteral("stop_timestamp"), QString::number(to)}});
            };
            add(pair[0], start, start + 60 * 60);
            add(pair[1], start + 60 * 60, start + 150 * 60);
            return QJsonDocument(QJsonObject{{QStringLiteral("epg_listings"), out}}).toJson(QJsonDocument::Compact);
        }
        return "[]";
    }

    // The daylight home over an Xtream account served here (channels with short guides, films and
    // series with pictures): nothing watched, wide with Play focused on arrival; the focus on a
    // live card; a film watched (the resume card); a window 600 wide (the name and search pill);
    // TV mode; an empty library; the layout picker's miniature.
    QCoro::Task<> daylightShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        const std::optional<Source> before = app->current();
        startPictureServer();
        const QByteArray pictures = "http://127.0.0.1:" + QByteArray::number(m_server.serverPort());
        QTcpServer server;
        serveControlProvider(server, pictures);
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        Source source = loopbackAccount(server, QStringLiteral("Daylight"));
        co_await addAndLoad(source);
        if (app->shown()->live.isEmpty()) qCWarning(lcShots) << "the daylight library did not load";
        app->clearRecents();
        app->clearFavorites();
        set("layout", QStringLiteral("daylight"));
        selectTab(0);
        co_await settle(1500ms);
        if (!findIn(window()->contentItem(), QStringLiteral("daylightHome"))) {
            qCWarning(lcShots) << "no daylight home";
            co_return;
        }
        co_await shot("daylight", "Daylight home, 1280 wide, nothing watched: the first film featured (Play focused "
                                  "on arrival), the live strip with running programmes, Movies and Series");
        key(Qt::Key_Down);
        key(Qt::Key_Right);
        co_await settle(900ms);
        co_await shot("daylight-card", "Daylight home: Down and Right, the second live card focused");
        key(Qt::Key_Down);
        co_await settle(600ms);
        co_await shot("daylight-shelves", "Daylight home: Down again, the first shelf's tile focused");
        app->markWatched(app->shown()->series.at(0));
        app->toggleFavorite(*app->shown()->series.at(0));
        co_await settle(900ms);
        focus("daylightPlay");
        co_await settle(600ms);
        co_await shot("daylight-resume", "Daylight home: a series watched and in My list: \"Pick up where you left "
                                         "off\", its plot, \"In My list\", Continue watching and My list shelves");

        const QSize wide = window()->size();
        window()->resize(600, wide.height());
        co_await settle(900ms);
        focus("daylightSearch");
        co_await settle(400ms);
        co_await shot("daylight-narrow", "Daylight home, window 600 wide: the name, the search pill focused, the "
                                         "card with its art above the text, no plot");
        key(Qt::Key_Down);
        co_await settle(500ms);
        co_await shot("daylight-narrow-play", "Daylight home, window 600 wide: Down, Play focused");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(900ms);
        focus("daylightPlay");
        co_await settle(600ms);
        co_await shot("daylight-tv", "Daylight home in TV mode: Play focused with the ring and glow");
        key(Qt::Key_Down);
        co_await settle(600ms);
        co_await shot("daylight-tv-card", "Daylight home in TV mode: Down, the live card focused before");
        set("tvMode", QStringLiteral("off"));
        app->clearRecents();
        app->clearFavorites();

        // Its miniature in the layout picker, beside what it draws.
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(600ms);
        focus("card-daylight");
        co_await shot("daylight-picker", "Layout picker: the Daylight card, its miniature");
        window()->setProperty("pickerPage", QString());

        // An empty library.
        QTcpServer emptyServer;
        answerEach(emptyServer, [](const QByteArray &head) {
            const QUrlQuery query(QUrl::fromEncoded(targetOf(head)).query());
            return Answer{query.queryItemValue(QStringLiteral("action")).isEmpty()
                              ? QByteArray(R"({"user_info":{"username":"shots","password":"shots","auth":1,)"
                                           R"("status":"Active","exp_date":null,"active_cons":"0",)"
                                           R"("max_connections":"1"},"server_info":{"url":"127.0.0.1",)"
                                           R"("port":"80","server_protocol":"http","timezone":"UTC"}})")
                              : QByteArray("[]"),
                          "application/json"};
        });
        if (emptyServer.listen(QHostAddress::LocalHost)) {
            Source empty = source;
            empty.name = QStringLiteral("Daylight empty");
            empty.url = QStringLiteral("http://127.0.0.1:%1").arg(emptyServer.serverPort());
            co_await addAndLoad(empty);
            co_await settle(800ms);
            co_await shot("daylight-empty", "Daylight home over an empty library: no card, no strip, no shelves");
            QCoro::Task<> removingEmpty = app->removeSource(empty);
            co_await removingEmpty;
        }

        set("layout", QStringLiteral("marquee"));
        co_await settle(300ms);
        if (before) {
            QCoro::Task<> back = app->activate(*before);
            co_await back;
        }
        QCoro::Task<> removing = app->removeSource(source);
        co_await removing;
        co_await settle(500ms);
    }

    // The control room (layout Control) over an Xtream account served here, whose channels have
    // short guides: the Live tab wide with the first row focused on arrival, the focus moved down
    // with the preview following, a category chosen, an empty category, a filter that leaves
    // nothing; Movies and Series with the film and series preview; a narrow window; TV mode; and
    // a library without series ("Nothing here yet."). Ends on the demo library.
    QCoro::Task<> controlShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        startPictureServer();
        const QByteArray pictures = "http://127.0.0.1:" + QByteArray::number(m_server.serverPort());
        QTcpServer server;
        serveControlProvider(server, pictures);
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        Source source = loopbackAccount(server, QStringLiteral("Control room"));
        co_await addAndLoad(source);
        if (app->shown()->live.isEmpty()) qCWarning(lcShots) << "the control room's library did not load";
        app->setChannelFilter(ChannelFilter{});
        app->setVodFilter(QStringLiteral("movie"), VodFilter{});
        app->setVodFilter(QStringLiteral("series"), VodFilter{});
        app->clearFavorites();
        app->toggleFavorite(*app->shown()->live.at(1));
        // The layout picker's miniature of Control, to compare with the pictures below.
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(500ms);
        focus("card-control");
        co_await shot("control-picker-card", "Layout picker: the Control card focused, its miniature of the Live tab");
        window()->setProperty("pickerPage", QString());
        set("layout", QStringLiteral("control"));
        co_await settle(500ms);

        // The named item inside the browse tab of `kind` (the other tabs stay alive, hidden).
        auto inTab = [this](const char *kind, const char *name) -> QQuickItem * {
            QQuickItem *tab = findIn(window()->contentItem(), QStringLiteral("browse-") + QLatin1String(kind));
            return tab ? findIn(tab, QString::fromLatin1(name)) : nullptr;
        };
        auto focusIn = [&](const char *kind, const char *name, int index = -1) {
            QQuickItem *item = inTab(kind, name);
            if (item && index >= 0) {
                QQuickItem *at = nullptr;
                QMetaObject::invokeMethod(item, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, at), Q_ARG(int, index));
                item = at;
            }
            if (item) item->forceActiveFocus(Qt::TabFocusReason);
            else qCWarning(lcShots) << "no item" << name << "in" << kind;
        };

        selectTab(1);
        co_await settle(2000ms);
        co_await shot("control-live", "Control, Live: categories with counts, numbered channels with what runs now, "
                                      "the preview of the first channel, focused on arrival");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await settle(1500ms);
        co_await shot("control-live-down", "Control, Live: Down twice, the third channel focused and previewed");
        key(Qt::Key_Right);
        co_await settle(300ms);
        co_await shot("control-live-preview-buttons", "Control, Live: Right from the rows to the pane's Watch button");
        focusIn("live", "categoryColumn", 2);
        key(Qt::Key_Return);
        co_await settle(1500ms);
        co_await shot("control-live-category", "Control, Live: the category Sport chosen by keys, the preview on "
                                               "its first channel");
        focusIn("live", "categoryColumn", 5);
        key(Qt::Key_Return);
        co_await settle(500ms);
        co_await shot("control-live-empty-category", "Control, Live: an empty category (Radio, 0)");
        focusIn("live", "categoryColumn", 0);
        key(Qt::Key_Return);
        app->setChannelFilter(ChannelFilter{}.copyWith({.text = QStringLiteral("zzz")}));
        co_await settle(800ms);
        co_await shot("control-live-no-match", "Control, Live: a filter that leaves no channel; All reads 0");
        app->setChannelFilter(ChannelFilter{});
        co_await settle(300ms);

        selectTab(3);
        co_await settle(1200ms);
        focusIn("movie", "posterGrid", 1);
        co_await settle(600ms);
        co_await shot("control-movies", "Control, Movies: the poster grid, the second film focused and previewed "
                                        "with its rating and Play");
        selectTab(4);
        co_await settle(1200ms);
        focusIn("series", "posterGrid", 0);
        co_await settle(600ms);
        co_await shot("control-series", "Control, Series: the first series previewed with its rating, plot and "
                                        "Episodes");

        const QSize size = window()->size();
        window()->resize(600, size.height());
        selectTab(1);
        co_await settle(1200ms);
        focusIn("live", "channelList", 0);
        co_await settle(400ms);
        co_await shot("control-live-narrow", "Control, Live, window 600 px: filter bar, category chips, compact rows "
                                             "without time left, no pane");
        selectTab(3);
        co_await settle(800ms);
        focusIn("movie", "categoryChips", 1);
        co_await settle(300ms);
        co_await shot("control-movies-narrow", "Control, Movies, window 600 px: a chip focused above the grid");
        window()->resize(size);
        set("tvMode", QStringLiteral("on"));
        selectTab(1);
        co_await settle(1200ms);
        focusIn("live", "channelList", 1);
        co_await settle(1200ms);
        co_await shot("control-live-tv", "Control, Live in TV mode: the second channel focused and glowing");
        set("tvMode", QStringLiteral("off"));

        QCoro::Task<> demo = app->activate(AppState::demoSource());
        co_await demo;
        co_await settle(1000ms);
        selectTab(4);
        co_await settle(800ms);
        co_await shot("control-nothing", "Control, Series over the demo library (no series): only the note");
        app->clearFavorites();
        set("layout", QStringLiteral("marquee"));
        selectTab(0);
        co_await settle(500ms);
    }

    // The matchday home over a playlist with a sports guide served here (the events around the
    // time of the run): wide with the first event focused and the panel, a row focused lower down,
    // a sport tab chosen, TV mode with the selection following the focus, a window 600 wide and its
    // channel sheet; then the sports-channel page with a guide that holds no sport and without a
    // guide, an account without live channels, and the miniature in the layout picker.
    QCoro::Task<> matchdayShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        const QSize wide = window()->size();
        const std::optional<Source> before = app->current();
        QTcpServer server;
        answerEach(server, [&server](const QByteArray &head) {
            const QByteArray path = targetOf(head);
            const QByteArray base = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
            if (path == "/guide.xml") return Answer{matchdayGuide(true), "application/xml"};
            if (path == "/quiet.xml") return Answer{matchdayGuide(false), "application/xml"};
            if (path == "/sport.m3u") return Answer{matchdayPlaylist(base + "/guide.xml"), "audio/x-mpegurl"};
            if (path == "/quiet.m3u") return Answer{matchdayPlaylist(base + "/quiet.xml"), "audio/x-mpegurl"};
            if (path == "/plain.m3u") return Answer{matchdayPlaylist({}), "audio/x-mpegurl"};
            return Answer{"", {}, "404 Not Found"};
        });
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
        QList<Source> added;
        auto addPlaylist = [&](const QString &name, const QString &path) -> QCoro::Task<> {
            Source source;
            source.name = name;
            source.type = SourceType::m3u;
            source.url = base + path;
            co_await addAndLoad(source);
            added.append(source);
        };

        co_await addPlaylist(QStringLiteral("Matchday pictures"), QStringLiteral("/sport.m3u"));
        set("layout", QStringLiteral("matchday"));
        selectTab(0);
        for (int i = 0; i < 50 && !app->guideLoaded(); ++i)
            co_await settle(100ms);
        co_await settle(800ms);
        focus("matchdayEvent0");
        co_await shot("matchday", "Matchday home, 1280 wide: MATCH DAY with the sport tabs, the events (live ones "
                                  "first, NOW in the second accent), the panel of the first event with its channels");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await settle(300ms);
        co_await shot("matchday-focus", "Matchday home: Down twice, the third event focused; outside TV mode the "
                                        "panel stays on the first");
        focus("matchdayTab1");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("matchday-sport", "Matchday home: the Football tab chosen, only football listed");
        focus("matchdayTab0");
        key(Qt::Key_Return);
        set("tvMode", QStringLiteral("on"));
        co_await settle(900ms);
        focus("matchdayEvent1");
        co_await settle(300ms);
        co_await shot("matchday-tv", "Matchday home in TV mode: the second event focused and selected (lighter row), "
                                     "the panel shows it");
        key(Qt::Key_Right);
        co_await settle(300ms);
        co_await shot("matchday-tv-watch", "Matchday home in TV mode: Right, the first \"Watch on\" button focused");
        set("tvMode", QStringLiteral("off"));
        window()->resize(600, wide.height());
        co_await settle(900ms);
        focus("matchdayEvent0");
        co_await shot("matchday-narrow", "Matchday home, 600 wide: the header scrolls sideways, the list takes the "
                                         "width, no panel");
        key(Qt::Key_Return);
        co_await settle(600ms);
        co_await shot("matchday-sheet", "Matchday home, 600 wide: OK on an event with three channels opens the "
                                        "channel sheet");
        key(Qt::Key_Escape);
        co_await settle(300ms);
        window()->resize(wide);

        co_await addPlaylist(QStringLiteral("Matchday quiet"), QStringLiteral("/quiet.m3u"));
        selectTab(0);
        for (int i = 0; i < 50 && !app->guideLoaded(); ++i)
            co_await settle(100ms);
        co_await settle(800ms);
        co_await shot("matchday-no-sport", "Matchday home, a guide without sport: \"No sport found in today's "
                                           "guide.\" and the sports channels found by category");
        co_await addPlaylist(QStringLiteral("Matchday plain"), QStringLiteral("/plain.m3u"));
        selectTab(0);
        co_await settle(1000ms);
        co_await shot("matchday-no-guide", "Matchday home, a source without a guide: the note on adding one and the "
                                           "sports channels found by category");
        window()->resize(600, wide.height());
        co_await settle(800ms);
        co_await shot("matchday-no-guide-narrow", "Matchday home without a guide, 600 wide");
        window()->resize(wide);

        QTcpServer empty;
        answerEach(empty, [](const QByteArray &head) {
            const QUrlQuery query(QUrl::fromEncoded(targetOf(head)).query());
            return Answer{query.queryItemValue(QStringLiteral("action")).isEmpty()
                              ? cableProviderAnswer(QString(), QString())
                              : QByteArray("[]"),
                          "application/json"};
        });
        if (empty.listen(QHostAddress::LocalHost)) {
            const Source source = co_await addHomeAccount(empty, QStringLiteral("Matchday empty"));
            added.append(source);
            selectTab(0);
            co_await settle(1000ms);
            co_await shot("matchday-no-channels", "Matchday home on a library without live channels: only the note");
        }

        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(600ms);
        focus("card-matchday");
        co_await shot("matchday-picker", "Layout picker: the Matchday card and its miniature");
        window()->setProperty("pickerPage", QString());

        set("layout", QStringLiteral("marquee"));
        co_await settle(300ms);
        if (before) {
            QCoro::Task<> back = app->activate(*before);
            co_await back;
        }
        for (const Source &source : std::as_const(added)) {
            QCoro::Task<> removing = app->removeSource(source);
            co_await removing;
        }
        selectTab(0);
        co_await settle(500ms);
    }

    // The matchday pictures' channels: five on sports categories and a news channel; the guide's
    // address when given.
    static QByteArray matchdayPlaylist(const QByteArray &guide) {
        QByteArray out = "#EXTM3U";
        if (!guide.isEmpty()) out += " url-tvg=\"" + guide + "\"";
        out += "\n";
        const char *const channels[][3] = {{"s1", "Sports", "Sky Sports Main Event"}, {"s2", "Sports", "Arena Sport 1"},
                                           {"s3", "Sports", "Arena Sport 2"},         {"s4", "Tennis", "Court TV"},
                                           {"s5", "Basketball", "Hoops Channel"},     {"n1", "News", "World News"}};
        for (const auto &c : channels)
            out += "#EXTINF:-1 tvg-id=\"" + QByteArray(c[0]) + "\" group-title=\"" + c[1] + "\"," + c[2] +
                   "\nhttp://127.0.0.1:9/" + c[0] + ".ts\n";
        return out;
    }

    // The evening's sport around the time of the run (`sport` off: the same channels with no sport).
    static QByteArray matchdayGuide(bool sport) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qint64 quarter = 900'000;
        const qint64 from = now - now % quarter;
        auto stamp = [](qint64 ms) -> QByteArray {
            return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
                   " +0000";
        };
        struct Item {
            const char *channel;
            int start; // quarters from now
            int length;
            const char *title;
        };
        static const Item sports[] = {
            {"s1", -4, 8, "Premier League: Arsenal v Chelsea"}, {"s2", -4, 8, "Premier League: Arsenal v Chelsea"},
            {"s3", -4, 8, "Premier League: Arsenal v Chelsea"}, {"s4", -2, 10, "ATP Finals: Sinner v Alcaraz"},
            {"s5", 2, 9, "NBA: Lakers v Celtics"},               {"s2", 5, 8, "LaLiga: Real Madrid v Barcelona"},
            {"n1", 6, 4, "Boxing: Fury v Usyk"},                 {"s1", 9, 6, "Formula 1: Qualifying - Monaco"},
            {"s3", 11, 8, "Rugby: Wales v France"},              {"s4", 13, 6, "WTA: Swiatek v Gauff"}};
        static const Item quiet[] = {{"n1", -1, 4, "World News"}, {"n1", 3, 4, "Weather"}};
        QByteArray out = "<?xml version=\"1.0\"?>\n<tv>\n";
        auto add = [&](const Item &p) {
            out += "<programme channel=\"" + QByteArray(p.channel) + "\" start=\"" + stamp(from + p.start * quarter) +
                   "\" stop=\"" + stamp(from + (p.start + p.length) * quarter) + "\"><title>" + p.title +
                   "</title></programme>\n";
        };
        if (sport)
            for (const Item &p : sports)
                add(p);
        else
            for (const Item &p : quiet)
                add(p);
        return out + "</tv>\n";
    }

    // The wall home over the control room's provider: films at each zoom level with the details
    // beside the wall, a tile chosen, series and live channels, a channel filter that leaves
    // nothing, a window 600 wide (the details bar under the wall), TV mode, its miniature in the
    // layout picker, and a library without series ("Nothing here yet."). Ends on the demo library.
    QCoro::Task<> wallShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        startPictureServer();
        const QByteArray pictures = "http://127.0.0.1:" + QByteArray::number(m_server.serverPort());
        QTcpServer server;
        serveControlProvider(server, pictures);
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        Source source = loopbackAccount(server, QStringLiteral("Wall pictures"));
        co_await addAndLoad(source);
        if (app->shown()->movies.isEmpty()) qCWarning(lcShots) << "the wall's library did not load";
        app->setChannelFilter(ChannelFilter{});
        app->setVodFilter(QStringLiteral("movie"), VodFilter{});
        app->setVodFilter(QStringLiteral("series"), VodFilter{});
        app->clearFavorites();
        set("layout", QStringLiteral("wall"));
        selectTab(0);
        co_await settle(1500ms);
        QQuickItem *home = findIn(window()->contentItem(), QStringLiteral("wallHome"));
        QObject *model = home ? home->property("model").value<QObject *>() : nullptr;
        if (!model) {
            qCWarning(lcShots) << "no wall home";
            co_return;
        }
        const auto call = [model](const char *method, int arg = -1) {
            if (arg < 0)
                QMetaObject::invokeMethod(model, method);
            else
                QMetaObject::invokeMethod(model, method, Q_ARG(int, arg));
        };
        focus("wallTile0");
        co_await settle(800ms);
        co_await shot("wall", "Wall home, 1280 wide: the Movies tab at normal zoom, the first film focused and its "
                              "details in the panel beside the wall");
        key(Qt::Key_Right);
        key(Qt::Key_Return);
        co_await settle(600ms);
        co_await shot("wall-chosen", "Wall home: Right and OK, the second film's details (year and rating)");
        call("cycleZoom");
        co_await settle(800ms);
        co_await shot("wall-zoomed-out", "Wall home: zoomed out (smaller tiles, narrower gaps)");
        call("cycleZoom");
        co_await settle(800ms);
        co_await shot("wall-close-up", "Wall home: close up (the largest tiles)");
        call("cycleZoom");
        call("chooseTab", 1);
        co_await settle(1000ms);
        co_await shot("wall-series", "Wall home: the Series tab, the first series' rating and plot beside the wall");
        call("chooseTab", 2);
        co_await settle(1000ms);
        focus("wallTile0");
        co_await settle(600ms);
        co_await shot("wall-live", "Wall home: the Live tab, channel tiles 1.6 : 1 without a filter bar, the "
                                   "channel's logo and \"Live\" beside");
        app->setChannelFilter(ChannelFilter{}.copyWith({.text = QStringLiteral("zzz")}));
        co_await settle(600ms);
        co_await shot("wall-live-no-match", "Wall home: a channel filter set elsewhere leaves nothing on the Live tab");
        app->setChannelFilter(ChannelFilter{});
        call("chooseTab", 0);

        const QSize wide = window()->size();
        window()->resize(600, wide.height());
        co_await settle(1000ms);
        focus("wallTile0");
        co_await settle(400ms);
        co_await shot("wall-narrow", "Wall home, window 600 wide: the details bar with the My List heart under the wall");
        call("chooseTab", 1);
        co_await settle(800ms);
        focus("wallHeart");
        co_await settle(400ms);
        co_await shot("wall-narrow-series", "Wall home, window 600 wide: Series, the heart focused with its tooltip");
        call("chooseTab", 0);
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(1000ms);
        focus("wallTile0");
        key(Qt::Key_Right);
        co_await settle(800ms);
        co_await shot("wall-tv", "Wall home in TV mode: the second film focused, the details follow the focus");
        focus("wallZoom");
        co_await settle(600ms);
        co_await shot("wall-tv-zoom", "Wall home in TV mode: the zoom button focused with its tooltip");
        set("tvMode", QStringLiteral("off"));
        // Its miniature in the layout picker, beside what it draws.
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(600ms);
        focus("card-wall");
        co_await shot("wall-picker", "Layout picker: the Wall card, its miniature (tab row with the zoom button, "
                                     "the wall, the details panel)");
        window()->setProperty("pickerPage", QString());

        QCoro::Task<> demo = app->activate(AppState::demoSource());
        co_await demo;
        co_await settle(1000ms);
        selectTab(0);
        co_await settle(800ms);
        if (QQuickItem *again = findIn(window()->contentItem(), QStringLiteral("wallHome")))
            if (QObject *m = again->property("model").value<QObject *>())
                QMetaObject::invokeMethod(m, "chooseTab", Q_ARG(int, 1));
        co_await settle(800ms);
        co_await shot("wall-nothing", "Wall home over the demo library (no series): \"Nothing here yet.\" on Series");
        set("layout", QStringLiteral("marquee"));
        selectTab(0);
        co_await settle(500ms);
    }

    // A loopback Xtream provider for the control room: five channel categories (one empty), twelve
    // channels with logos (one without) whose short guides run now and next (one channel has
    // none), films with ratings and series with ratings and plots; pictures from `pictures`.
    static void serveControlProvider(QTcpServer &server, const QByteArray &pictures) {
        answerEach(server, [pictures](const QByteArray &head) {
            const QUrlQuery query(QUrl::fromEncoded(targetOf(head)).query());
            return Answer{controlProviderAnswer(query.queryItemValue(QStringLiteral("action")),
                                                query.queryItemValue(QStringLiteral("stream_id")), pictures),
                          "application/json"};
        });
    }

    static QByteArray controlProviderAnswer(const QString &action, const QString &stream, const QByteArray &pictures) {
        auto list = [](const QList<std::pair<const char *, const char *>> &categories) {
            QJsonArray out;
            for (const auto &[id, name] : categories)
                out.append(QJsonObject{{QStringLiteral("category_id"), QString::fromLatin1(id)},
                                       {QStringLiteral("category_name"), QString::fromUtf8(name)}});
            return QJsonDocument(out).toJson(QJsonDocument::Compact);
        };
        struct Title {
            const char *name;
            const char *category;
            const char *rating;
            const char *plot;
        };
        static const QList<Title> channels{
            {"Harbour News", "1", "", ""},         {"Alpine Sport", "2", "", ""},
            {"City News 24", "1", "", ""},         {"Cinema Classics", "3", "", ""},
            {"Kids Planet", "4", "", ""},          {"Goal TV HD", "2", "", ""},
            {"Weather Now", "1", "", ""},          {"Motor Racing Live", "2", "", ""},
            {"Film Noir Channel", "3", "", ""},    {"Cartoon Corner", "4", "", ""},
            {"World Business Report Channel International", "1", "", ""},
            {"Tennis Court", "2", "", ""}};
        static const QList<Title> films{
            {"The Long Road (2023)", "10", "7.4", ""}, {"Lanterns of Kyoto (2021)", "10", "8.1", ""},
            {"Skyward Garden (2019)", "11", "0", ""},  {"Night Train (2018)", "11", "6.2", ""},
            {"Harbour Lights (2020)", "10", "", ""},   {"Summer of Tomorrow (2016)", "11", "7.0", ""},
            {"Paper Boats (2022)", "10", "5.9", ""},   {"Blue Meridian (2017)", "11", "6.8", ""}};
        static const QList<Title> series{
            {"Kestrel Bay", "20", "8.2",
             "A coastal town keeps its secrets until a storm washes the past ashore. Two sisters return "
             "home to settle their mother's estate and find the harbour changed beyond recognition."},
            {"Clockwork Village", "20", "7.1", "Inventors race to finish a machine that could feed the valley."},
            {"The Quiet Alchemist", "21", "", "A chemist in a mountain town keeps to herself."},
            {"Spirit Courier", "21", "6.5", ""}};
        auto titles = [&pictures](const QList<Title> &items, const char *idKey, const char *pictureKey, bool logos) {
            QJsonArray out;
            int n = 0;
            for (const Title &t : items) {
                ++n;
                QJsonObject o{{QStringLiteral("num"), n},
                              {QStringLiteral("name"), QString::fromUtf8(t.name)},
                              {QString::fromLatin1(idKey), 700 + n},
                              {QStringLiteral("category_id"), QString::fromLatin1(t.category)}};
                if (!(logos && n == 7))
                    o.insert(QString::fromLatin1(pictureKey),
                             QString::fromLatin1(pictures + (logos ? "/logo-" : "/poster-") + QByteArray::number(n)));
                if (*t.rating) o.insert(QStringLiteral("rating"), QString::fromLatin1(t.rating));
                if (*t.plot) o.insert(QStringLiteral("plot"), QString::fromUtf8(t.plot));
                if (qstrcmp(idKey, "stream_id") == 0 && !logos)
                    o.insert(QStringLiteral("container_extension"), QStringLiteral("mkv"));
                out.append(o);
            }
            return QJsonDocument(out).toJson(QJsonDocument::Compact);
        };
        if (action.isEmpty())
            return R"({"user_info":{"username":"shots","password":"shots","auth":1,"status":"Active","exp_date":null,)"
                   R"("active_cons":"0","max_connections":"1"},"server_info":{"url":"127.0.0.1","port":"80",)"
                   R"("server_protocol":"http","timezone":"UTC"}})";
        if (action == u"get_live_categories")
            return list({{"1", "News"}, {"2", "Sport"}, {"3", "Movies"}, {"4", "Kids"}, {"5", "Radio"}});
        if (action == u"get_live_streams") return titles(channels, "stream_id", "stream_icon", true);
        if (action == u"get_vod_categories") return list({{"10", "Drama"}, {"11", "Adventure"}});
        if (action == u"get_vod_streams") return titles(films, "stream_id", "stream_icon", false);
        if (action == u"get_series_categories") return list({{"20", "Mystery"}, {"21", "Family"}});
        if (action == u"get_series") return titles(series, "series_id", "cover", false);
        if (action == u"get_short_epg") {
            static const char *shows[] = {"Morning Report", "The Big Match", "Film: The Long Road", "Cartoon Hour",
                                          "Forecast", "Late Jazz", "World Today", "Grand Prix Qualifying",
                                          "Stand-up Night", "Quiz Time", "Evening News", "Wild Coasts"};
            const int n = stream.toInt() - 700;
            if (n == 5) return R"({"epg_listings":[]})"; // one channel without guide data
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            const qint64 started = now - 60 * (5 + (n * 17) % 50);
            QJsonArray listings;
            qint64 at = started;
            for (int p = 0; p < 4; ++p) {
                const qint64 length = 60 * (p == 0 ? 30 + (n * 23) % 70 : 30 + ((n + p) * 13) % 60);
                const QByteArray title = QByteArray(shows[(n + p * 5) % 12]).toBase64();
                listings.append(QJsonObject{{QStringLiteral("title"), QString::fromLatin1(title)},
                                            {QStringLiteral("start_timestamp"), QString::number(at)},
                                            {QStringLiteral("stop_timestamp"), QString::number(at + length)}});
                at += length;
            }
            return QJsonDocument(QJsonObject{{QStringLiteral("epg_listings"), listings}}).toJson(QJsonDocument::Compact);
        }
        return "[]";
    }

    // A loopback Xtream provider whose library has anime among its series (two anime categories),
    // films (one) and channels (one), beside titles that are no anime; posters from `pictures`.
    static void serveAnimeProvider(QTcpServer &server, const QByteArray &pictures) {
        answerEach(server, [pictures](const QByteArray &head) {
            const QUrlQuery query(QUrl::fromEncoded(targetOf(head)).query());
            return Answer{animeProviderAnswer(query.queryItemValue(QStringLiteral("action")), pictures),
                          "application/json"};
        });
    }

    static QByteArray animeProviderAnswer(const QString &action, const QByteArray &pictures) {
        auto list = [](const QList<std::pair<const char *, const char *>> &categories) {
            QJsonArray out;
            for (const auto &[id, name] : categories)
                out.append(QJsonObject{{QStringLiteral("category_id"), QString::fromLatin1(id)},
                                       {QStringLiteral("category_name"), QString::fromUtf8(name)}});
            return QJsonDocument(out).toJson(QJsonDocument::Compact);
        };
        struct Title {
            const char *name;
            const char *category;
        };
        auto titles = [&pictures](const QList<Title> &items, const char *idKey, const char *pictureKey, bool logos) {
            QJsonArray out;
            int n = 0;
            for (const Title &t : items) {
                ++n;
                QJsonObject o{{QStringLiteral("num"), n},
                              {QStringLiteral("name"), QString::fromUtf8(t.name)},
                              {QString::fromLatin1(idKey), 500 + n},
                              {QStringLiteral("category_id"), QString::fromLatin1(t.category)},
                              {QString::fromLatin1(pictureKey),
                               QString::fromLatin1(pictures + (logos ? "/logo-" : "/poster-") + QByteArray::number(n))}};
                if (qstrcmp(idKey, "stream_id") == 0 && !logos)
                    o.insert(QStringLiteral("container_extension"), QStringLiteral("mkv"));
                out.append(o);
            }
            return QJsonDocument(out).toJson(QJsonDocument::Compact);
        };
        if (action.isEmpty())
            return R"({"user_info":{"username":"shots","password":"shots","auth":1,"status":"Active","exp_date":null,)"
                   R"("active_cons":"0","max_connections":"1"},"server_info":{"url":"127.0.0.1","port":"80",)"
                   R"("server_protocol":"http","timezone":"UTC"}})";
        if (action == u"get_series_categories")
            return list({{"1", "Anime"}, {"2", "Manga Adaptations"}, {"3", "Shonen Classics"}, {"4", "Drama"}});
        if (action == u"get_series")
            return titles({{"Blade of the Northern Sky", "1"}, {"Harbour Lights", "4"}, {"Moonlit Academy", "1"},
                           {"Spirit Courier", "1"}, {"Paper Dragons", "2"}, {"The Quiet Alchemist", "2"},
                           {"Iron Fist Festival", "3"}, {"Starfall Hunters", "3"}, {"Clockwork Village", "1"},
                           {"Ocean Drift (Anime)", "4"}},
                          "series_id", "cover", false);
        if (action == u"get_vod_categories") return list({{"10", "Anime Movies"}, {"11", "Drama"}});
        if (action == u"get_vod_streams")
            return titles({{"Lanterns of Kyoto (2021)", "10"}, {"The Long Road (2023)", "11"},
                           {"Skyward Garden (2019)", "10"}, {"Summer Wars of Tomorrow (2016)", "10"}},
                          "stream_id", "stream_icon", false);
        if (action == u"get_live_categories") return list({{"20", "Anime TV"}, {"21", "News"}});
        if (action == u"get_live_streams")
            return titles({{"Anime Central HD", "20"}, {"City News", "21"}, {"Otaku Channel", "20"},
                           {"Shonen 24", "20"}},
                          "stream_id", "stream_icon", true);
        return "[]";
    }
    // A sync server for the pictures, served here: health, sign-in and account creation, an empty
    // account that accepts every write. `m_syncRefuse` answers sign-ins, password changes and
    // deletions with the server's refusal; `m_syncHold` keeps fetches waiting (a run under way)
    // until released; `m_syncDown` answers fetches with a failure.
    void startSyncServer() {
        if (m_syncServer.isListening()) return;
        QObject::connect(&m_syncServer, &QTcpServer::newConnection, &m_syncServer, [this] {
            while (QTcpSocket *socket = m_syncServer.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
                    socket->setProperty("head", head);
                    if (!head.contains("\r\n\r\n") || socket->property("answered").toBool()) return;
                    socket->setProperty("answered", true);
                    const QByteArray method = head.left(head.indexOf(' '));
                    const QByteArray path = targetOf(head);
                    if (method == "GET" && path == "/api/data" && m_syncHold) {
                        m_syncHeld << socket;
                        return;
                    }
                    answerSync(socket, method, path);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_syncServer.listen(QHostAddress::LocalHost, 0);
    }
    void answerSync(QTcpSocket *socket, const QByteArray &method, const QByteArray &path) {
        QByteArray status = "200 OK";
        QByteArray body = "{}";
        if (path == "/api/health") {
            body = R"({"ok":true,"registration":"open"})";
        } else if (path == "/api/login" || path == "/api/register") {
            if (m_syncRefuse) {
                status = "401 Unauthorized";
                body = R"({"error":"Wrong e-mail or password."})";
            } else {
                body = R"({"token":"pictures-token","email":"ana@example.org"})";
            }
        } else if (path == "/api/data" && method == "GET") {
            if (m_syncDown) {
                status = "503 Service Unavailable";
                body = R"({"error":"The sync server is down for maintenance. Try again later."})";
            } else {
                body = R"({"items":{}})";
            }
        } else if (path.startsWith("/api/data/")) {
            body = R"({"rev":1})";
        } else if (path == "/api/account" || path == "/api/password") {
            if (m_syncRefuse) {
                status = "403 Forbidden";
                body = R"({"error":"That password is not right."})";
            } else {
                status = "204 No Content";
                body.clear();
            }
        }
        QByteArray head = "HTTP/1.1 " + status + "\r\n";
        if (!body.isEmpty()) head += "Content-Type: application/json\r\n";
        socket->write(head + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                      body);
        socket->disconnectFromHost();
    }
    // Fills a text field of the open dialog.
    void fill(const char *name, const QString &text) {
        if (QQuickItem *field = findIn(window()->contentItem(), QString::fromLatin1(name)))
            field->setProperty("text", text);
        else
            qCWarning(lcShots) << "no field" << name;
    }
    // Presses the main button of the open dialog and lets the answer arrive.
    QCoro::Task<> submitDialog() {
        focus("submitButton");
        key(Qt::Key_Return);
        co_await settle(1200ms);
    }

    // The Sync page over the server above: its entry in the Settings tab, signed out, the sign-in
    // and create-account dialogs (one refused), signed in after a first sync, a run under way, a
    // failed run, the change-password and delete dialogs (one refused) and the sign-out question.
    QCoro::Task<> syncShots() {
        SyncState *sync = QmlStates::objects().sync;
        if (!sync) co_return;
        startSyncServer();
        const QString server = QStringLiteral("http://127.0.0.1:%1").arg(m_syncServer.serverPort());
        co_await plainShell();
        if (sync->signedIn()) co_await sync->signOut();

        selectTab(6);
        co_await settle(500ms);
        focus("section_sync");
        co_await settle(800ms);
        co_await shot("sync-entry", "Settings tab: the Sync section focused, its page beside the list (signed out)");
        focus("syncRow_signIn");
        co_await settle(300ms);
        co_await shot("sync-signed-out", "Sync page, signed out: the introduction, Sign in focused, Create an account");

        key(Qt::Key_Return);
        co_await settle(500ms);
        fill("syncServerField", server);
        fill("syncEmailField", QStringLiteral("ana@example.org"));
        fill("syncPasswordField", QStringLiteral("not my password"));
        focus("syncServerField");
        co_await shot("sync-sign-in", "Sync: the sign-in dialog, the server field focused");
        m_syncRefuse = true;
        co_await submitDialog();
        co_await shot("sync-sign-in-refused", "Sync: the sign-in dialog after a wrong password, the server's answer shown");
        co_await closeSheets();
        co_await shot("sync-signed-out-error", "Sync page, signed out, with the error of the last sign-in");
        m_syncRefuse = false;

        focus("syncRow_create");
        key(Qt::Key_Return);
        co_await settle(500ms);
        fill("syncServerField", server);
        fill("syncEmailField", QStringLiteral("ana@example.org"));
        fill("syncPasswordField", QStringLiteral("correct horse 1"));
        focus("showPasswordButton");
        key(Qt::Key_Return);
        co_await shot("sync-create", "Sync: the create-account dialog, the password shown, its help line");
        co_await submitDialog();
        co_await settle(800ms);
        co_await shot("sync-signed-in", "Sync page, signed in after its first sync: account, server, the plain-http warning");

        m_syncHold = true;
        focus("syncRow_syncNow");
        key(Qt::Key_Return);
        co_await settle(500ms);
        co_await shot("sync-busy", "Sync page: a run under way (Syncing…)");
        m_syncDown = true;
        m_syncHold = false;
        for (QTcpSocket *socket : std::exchange(m_syncHeld, {}))
            if (socket) answerSync(socket, "GET", "/api/data");
        co_await settle(800ms);
        co_await shot("sync-error", "Sync page: the run failed, the server's message in place of the time");
        m_syncDown = false;
        set("tvMode", QStringLiteral("on"));
        co_await settle(500ms);
        focus("syncRow_syncNow");
        co_await shot("sync-error-tv", "Sync page in TV mode: Sync now focused, the run's error under it");
        set("tvMode", QStringLiteral("off"));
        co_await settle(300ms);

        focus("syncRow_changePassword");
        key(Qt::Key_Return);
        co_await settle(500ms);
        fill("currentPasswordField", QStringLiteral("correct horse 1"));
        fill("newPasswordField", QStringLiteral("battery staple 2"));
        focus("currentPasswordField");
        co_await shot("sync-change-password", "Sync: the change-password dialog");
        co_await closeSheets();

        focus("syncRow_delete");
        key(Qt::Key_Return);
        co_await settle(500ms);
        co_await shot("sync-delete", "Sync: the delete-account dialog, the password field focused");
        fill("deletePasswordField", QStringLiteral("wrong one"));
        m_syncRefuse = true;
        co_await submitDialog();
        co_await shot("sync-delete-refused", "Sync: the delete-account dialog after a wrong password");
        m_syncRefuse = false;
        co_await closeSheets();

        focus("syncRow_signOut");
        key(Qt::Key_Return);
        co_await settle(500ms);
        co_await shot("sync-sign-out", "Sync: Sign out? with Cancel focused");
        focus("confirmButton");
        key(Qt::Key_Return);
        co_await settle(800ms);
        Pages::instance().closeAll();
        co_await closeSheets();
    }

    // A settings page in a frame of its own over the window, as the settings screen shows it: the
    // page's title over the page, the page focused (the lead's hub takes this place later).
    void pushSettingsFrame(const char *file, const char *title) {
        if (!m_pageFrames.isValid()) return;
        const QString path = m_pageFrames.filePath(QString::fromLatin1(file));
        QFile frame(path);
        if (!frame.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qCWarning(lcShots) << "could not write the frame of" << file;
            return;
        }
        const QByteArray page = QByteArray(file).chopped(4);
        frame.write("import QtQuick\nimport Kestrovane.Theme\nimport Kestrovane.Controls\nimport Kestrovane.Settings\n"
                    "FocusScope {\n  focus: true\n  Nav.trap: true\n"
                    "  Rectangle { anchors.fill: parent; color: Theme.bg }\n"
                    "  Text { x: 24; y: 16; text: Tr.tr(\"" + QByteArray(title) + "\"); color: Theme.text;"
                    " font.family: Theme.textFont; font.pixelSize: TvScope.tv ? 26 : 22; font.weight: Font.Bold }\n"
                    "  " + page + " { anchors.fill: parent; anchors.topMargin: 64; focus: true }\n}\n");
        frame.close();
        Pages::instance().push(QUrl::fromLocalFile(path));
    }

    // Focuses the named control of the pages open over the screen (the shell under them may hold
    // a control of the same name).
    void focusOnPage(const char *name) {
        QQuickItem *pages = findIn(window()->contentItem(), QStringLiteral("pageHost"));
        QQuickItem *item = pages ? findIn(pages, QString::fromLatin1(name)) : nullptr;
        if (item) {
            item->forceActiveFocus(Qt::OtherFocusReason);
            FocusNavigator::instance().ensureVisible(item);
        } else {
            qCWarning(lcShots) << "no item" << name << "on the pages";
        }
    }

    // The Playback page: its rows at the top and at the end, the language list (taller than the
    // window) opened on the last language and moved to the first, a stored speed no option
    // matches, a narrow window and TV mode.
    QCoro::Task<> settingsPlaybackShots() {
        SettingsState *settings = QmlStates::objects().settings;
        if (!settings) co_return;
        co_await plainShell();
        pushSettingsFrame("PlaybackPage.qml", "Playback");
        co_await settle(600ms);
        co_await shot("settings-playback", "Playback page: its first rows, Resume automatically focused");
        focusOnPage("shadersEntry");
        co_await shot("settings-playback-end", "Playback page: scrolled to the end, the Shaders entry focused");
        const QString subLang = settings->subLang();
        settings->set(QStringLiteral("subLang"), Json("hi,hin"));
        focusOnPage("subLangRow");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("settings-playback-languages",
                      "Playback: the subtitle languages, opened on Hindi (the last), the list scrolled to it");
        for (int i = 0; i < 12; ++i)
            key(Qt::Key_Up);
        co_await shot("settings-playback-languages-top", "Playback: the subtitle languages, Up to Automatic");
        co_await closeSheets();
        const double speed = settings->speed();
        settings->set(QStringLiteral("speed"), Json(1.1));
        focusOnPage("speedRow");
        co_await shot("settings-playback-custom", "Playback: a speed of 1.1 from a backup reads Custom");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("settings-playback-custom-list", "Playback: the speeds without a check mark, the first focused");
        co_await closeSheets();
        settings->set(QStringLiteral("speed"), Json(speed));
        const QSize wide = window()->size();
        window()->resize(600, wide.height());
        focusOnPage("autoResumeRow");
        co_await settle(400ms);
        co_await shot("settings-playback-narrow", "Playback page, window 600 wide");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(500ms);
        focusOnPage("autoResumeRow");
        co_await shot("settings-playback-tv", "Playback page in TV mode");
        focusOnPage("subLangRow");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("settings-playback-languages-tv", "Playback in TV mode: the subtitle languages on Hindi");
        co_await closeSheets();
        set("tvMode", QStringLiteral("off"));
        settings->set(QStringLiteral("subLang"), Json(toStd(subLang)));
        Pages::instance().closeAll();
        co_await settle(300ms);
    }

    // The Subtitles page: the preview with the settings as they come, the size moved by keys, a
    // styled line (bold, yellow, no box), a narrow window and TV mode.
    QCoro::Task<> settingsSubtitlesShots() {
        SettingsState *settings = QmlStates::objects().settings;
        if (!settings) co_return;
        co_await plainShell();
        const Json before = settings->toMap();
        pushSettingsFrame("SubtitlesPage.qml", "Subtitles");
        co_await settle(600ms);
        co_await shot("settings-subtitles", "Subtitles page: the preview and the rows, Size focused");
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        co_await shot("settings-subtitles-size", "Subtitles: Right three times, size 42 and the preview larger");
        settings->set(QStringLiteral("subBold"), Json(true));
        settings->set(QStringLiteral("subBg"), Json(false));
        focusOnPage("subtitleSwatch1");
        key(Qt::Key_Return);
        co_await shot("settings-subtitles-styled", "Subtitles: yellow chosen by keys, bold, no background box");
        settings->set(QStringLiteral("subColor"), Json(std::int64_t(0xFF123456)));
        focusOnPage("subBoldRow");
        co_await shot("settings-subtitles-other-color", "Subtitles: a colour none of the swatches has, no check mark");
        settings->set(QStringLiteral("subColor"), Json(std::int64_t(0xFFFFFFFF)));
        settings->set(QStringLiteral("subBg"), Json(true));
        const QSize wide = window()->size();
        window()->resize(600, wide.height());
        co_await settle(400ms);
        focusOnPage("subtitleSwatch5");
        co_await shot("settings-subtitles-narrow", "Subtitles page, window 600 wide: the last swatch focused");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(500ms);
        focusOnPage("subBgRow");
        co_await shot("settings-subtitles-tv", "Subtitles page in TV mode");
        set("tvMode", QStringLiteral("off"));
        for (const char *key : {"subSize", "subBottom", "subColor", "subBold", "subBg"})
            if (before.contains(key)) settings->set(QString::fromLatin1(key), before.at(key));
        Pages::instance().closeAll();
        co_await settle(300ms);
    }

    // The Network page: nothing set; a named agent, the keys and their clear buttons; the agent
    // list and the custom agent dialog; the TMDB and OpenSubtitles dialogs (the latter in a short
    // window); the test without an address, then against a provider served here, while it runs
    // and with its report; a narrow window and TV mode.
    QCoro::Task<> settingsNetworkShots() {
        SettingsState *settings = QmlStates::objects().settings;
        AppState *app = QmlStates::objects().app;
        if (!settings || !app) co_return;
        co_await plainShell();
        const QString userAgent = settings->userAgent(), tmdbKey = settings->tmdbKey();
        const QString osKey = settings->osKey(), osUser = settings->osUser(), osPass = settings->osPass();
        for (const char *key : {"userAgent", "tmdbKey", "osKey", "osUser", "osPass"})
            settings->set(QString::fromLatin1(key), Json(""));
        pushSettingsFrame("NetworkPage.qml", "Network & metadata");
        co_await settle(600ms);
        co_await shot("settings-network", "Network page: nothing set, User-Agent focused");
        settings->set(QStringLiteral("userAgent"), Json("VLC/3.0.20 LibVLC/3.0.20"));
        settings->set(QStringLiteral("tmdbKey"), Json("shots-key"));
        settings->set(QStringLiteral("osKey"), Json("shots-os-key"));
        focusOnPage("tmdbRowClearButton");
        co_await shot("settings-network-set", "Network page: VLC's agent under its row, both keys set, a clear button focused");
        focusOnPage("userAgentRow");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("settings-network-agents", "Network: the User-Agent list on VLC");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        co_await settle(500ms);
        type(QStringLiteral("MyPlayer"));
        co_await shot("settings-network-custom-agent", "Network: the custom User-Agent dialog, empty at first, typing");
        co_await closeSheets();
        settings->set(QStringLiteral("userAgent"), Json("MyPlayer/2.0 (living room)"));
        focusOnPage("userAgentRow");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("settings-network-agents-custom", "Network: the list while an own agent is in force (Custom)");
        co_await closeSheets();
        focusOnPage("tmdbRow");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("settings-network-tmdb", "Network: the TMDB key dialog with the key in force");
        co_await closeSheets();
        focusOnPage("openSubtitlesRow");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("settings-network-opensubtitles", "Network: the OpenSubtitles dialog, the API key focused");
        const QSize wide = window()->size();
        window()->resize(wide.width(), 380);
        co_await settle(400ms);
        focus("osPasswordField");
        FocusNavigator::instance().ensureVisible(window()->activeFocusItem());
        co_await settle(300ms);
        co_await shot("settings-network-opensubtitles-short", "Network: the OpenSubtitles dialog in a short window, "
                                                               "scrolled to the password");
        window()->resize(wide);
        co_await closeSheets();

        // The test: the current source has no address (the demo), then a provider served here whose
        // answer to "/" is held until the picture of the running test is taken.
        const std::optional<Source> before = app->current();
        if (!before || before->type == SourceType::demo) {
            focusOnPage("testConnectionRow");
            key(Qt::Key_Return);
            co_await shot("settings-network-no-source", "Network: Test connection with the demo catalogue");
            co_await settle(4200ms);
        }
        startTestServer();
        Source source;
        source.name = QStringLiteral("Test pictures");
        source.type = SourceType::m3u;
        source.url = QStringLiteral("http://127.0.0.1:%1/list.m3u?username=viewer&password=secret")
                         .arg(m_testServer.serverPort());
        co_await addAndLoad(source);
        m_holdRoot = true;
        focusOnPage("testConnectionRow");
        key(Qt::Key_Return);
        co_await settle(300ms);
        co_await shot("settings-network-testing", "Network: the connection test running");
        focus("copyButton");
        key(Qt::Key_Return);
        m_holdRoot = false;
        for (QTcpSocket *socket : std::exchange(m_testHeld, {}))
            if (socket) answerTest(socket, "/");
        co_await settle(800ms);
        co_await shot("settings-network-report", "Network: the report (Copy was pressed while it ran: Copied)");
        co_await closeSheets();
        const QSize full = window()->size();
        window()->resize(600, full.height());
        focusOnPage("userAgentRow");
        co_await settle(400ms);
        co_await shot("settings-network-narrow", "Network page, window 600 wide");
        window()->resize(full);
        set("tvMode", QStringLiteral("on"));
        co_await settle(500ms);
        focusOnPage("userAgentRow");
        co_await shot("settings-network-tv", "Network page in TV mode");
        focusOnPage("testConnectionRow");
        key(Qt::Key_Return);
        co_await settle(800ms);
        co_await shot("settings-network-report-tv", "Network in TV mode: the report");
        co_await closeSheets();
        set("tvMode", QStringLiteral("off"));
        Pages::instance().closeAll();
        if (before) co_await app->activate(*before);
        co_await app->removeSource(source);
        settings->set(QStringLiteral("userAgent"), Json(toStd(userAgent)));
        settings->set(QStringLiteral("tmdbKey"), Json(toStd(tmdbKey)));
        settings->set(QStringLiteral("osKey"), Json(toStd(osKey)));
        settings->set(QStringLiteral("osUser"), Json(toStd(osUser)));
        settings->set(QStringLiteral("osPass"), Json(toStd(osPass)));
        co_await settle(4200ms); // the message bar goes
    }

    // The provider of the connection test's pictures: a one-channel playlist, and "/" answered at
    // once or held while m_holdRoot is on.
    void startTestServer() {
        if (m_testServer.isListening()) return;
        QObject::connect(&m_testServer, &QTcpServer::newConnection, &m_testServer, [this] {
            while (QTcpSocket *socket = m_testServer.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray target = targetOf(socket->readAll());
                    if (target == "/" && m_holdRoot)
                        m_testHeld << socket;
                    else
                        answerTest(socket, target);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_testServer.listen(QHostAddress::LocalHost);
    }
    static void answerTest(QTcpSocket *socket, const QByteArray &target) {
        const QByteArray body = target.startsWith("/list.m3u")
                                    ? QByteArray("#EXTM3U\n#EXTINF:-1 group-title=\"News\",Test One\nhttp://127.0.0.1:9/1.ts\n")
                                    : QByteArray("ok");
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    // The companion tab over pages a loopback server serves as the service ("/" and "/film"); then
    // its cards: an http address away from this machine (no address) and a port where nothing
    // listens (did not load). The setting is blank again afterwards.
    // The "Set up from your phone" dialog over the window, its page on the loopback address: running
    // (the QR code, the address, the PIN and the steps), out of time, and without an address.
    QCoro::Task<> pairingShots() {
        co_await closeSheets();
        QQuickItem *host = findIn(window()->contentItem(), QStringLiteral("sheetHost"));
        QQmlEngine *engine = host ? qmlEngine(host) : nullptr;
        if (!engine) {
            qCWarning(lcShots) << "no sheet host for the pairing dialog";
            co_return;
        }
        QQmlComponent component(engine);
        component.setData("import Kestrovane.Pairing\nPairingDialog {}\n", QUrl(QStringLiteral("qrc:/shots/Pairing.qml")));
        // Opens the dialog and waits until it shows `state`.
        const auto showDialog = [this, host, &component](QString address, int lifetime,
                                                         QString state) -> QCoro::Task<bool> {
            QVariant sheet;
            QVariantMap properties;
            properties.insert(QStringLiteral("host"), address);
            properties.insert(QStringLiteral("lifetime"), lifetime);
            QMetaObject::invokeMethod(host, "open", Q_RETURN_ARG(QVariant, sheet), Q_ARG(QQmlComponent *, &component),
                                      Q_ARG(QVariant, QVariant(properties)));
            QObject *flow = qvariant_cast<QQuickItem *>(sheet)
                                ? qvariant_cast<QObject *>(qvariant_cast<QQuickItem *>(sheet)->property("flow"))
                                : nullptr;
            for (int i = 0; i < 150 && flow && flow->property("state").toString() != state; ++i)
                co_await settle(100ms);
            co_await settle(500ms);
            co_return flow && flow->property("state").toString() == state;
        };
        QCoro::Task<bool> running = showDialog(QStringLiteral("127.0.0.1"), 600000, QStringLiteral("running"));
        if (co_await running)
            co_await shot("pairing-running", "Set up from your phone: the QR code, the address, the PIN and three steps");
        else qCWarning(lcShots) << "the pairing page did not start";
        co_await closeSheets();
        set("tvMode", QStringLiteral("on"));
        QCoro::Task<bool> onTv = showDialog(QStringLiteral("127.0.0.1"), 600000, QStringLiteral("running"));
        if (co_await onTv) co_await shot("pairing-running-tv", "Set up from your phone in TV mode, Cancel focused");
        co_await closeSheets();
        set("tvMode", QStringLiteral("off"));
        QCoro::Task<bool> expired = showDialog(QStringLiteral("127.0.0.1"), 1500, QStringLiteral("expired"));
        if (co_await expired)
            co_await shot("pairing-expired", "Set up from your phone: the time ran out, Start again focused");
        co_await closeSheets();
        QCoro::Task<bool> failed = showDialog(QStringLiteral("192.0.2.77"), 600000, QStringLiteral("failed"));
        if (co_await failed)
            co_await shot("pairing-failed", "Set up from your phone: no home-network address to share");
        co_await closeSheets();
    }

    // Opens the update dialog over the window for `info`, as an install that updates itself (or,
    // with `selfContained` false, one that is updated by whatever installed it); gives its model.
    QCoro::Task<QPointer<UpdateDialogModel>> openUpdateDialog(UpdateInfo info, bool selfContained) {
        QQuickItem *host = findIn(window()->contentItem(), QStringLiteral("sheetHost"));
        QQmlEngine *engine = host ? qmlEngine(host) : nullptr;
        if (!engine) co_return QPointer<UpdateDialogModel>();
        QQmlComponent component(engine);
        component.setData("import Kestrovane.Update\nUpdateDialog {}\n", QUrl(QStringLiteral("qrc:/shots/Update.qml")));
        QVariant sheet;
        QVariantMap properties;
        properties.insert(QStringLiteral("info"), QVariant::fromValue(info));
        QMetaObject::invokeMethod(host, "open", Q_RETURN_ARG(QVariant, sheet), Q_ARG(QQmlComponent *, &component),
                                  Q_ARG(QVariant, QVariant(properties)));
        auto *item = qvariant_cast<QQuickItem *>(sheet);
        QPointer<UpdateDialogModel> model =
            item ? qobject_cast<UpdateDialogModel *>(item->property("model").value<QObject *>()) : nullptr;
        if (!model) {
            qCWarning(lcShots) << "no update dialog" << component.errorString();
            co_return QPointer<UpdateDialogModel>();
        }
        // Nothing is downloaded or installed here: the phases are shown by showPhase.
        UpdateHost pictures;
        if (selfContained) {
            Installation in;
            in.folder = QStringLiteral("/home/viewer/kestrovane");
            in.executable = in.folder + QStringLiteral("/bin/kestrovane");
            pictures.installation = in;
        }
        pictures.downloadDir = QDir::tempPath() + QStringLiteral("/kestrovane-shots-update");
        pictures.quit = [] {};
        pictures.start = [](const QString &, const QStringList &) { return false; };
        model->setHost(pictures);
        co_await settle(500ms);
        co_return model;
    }

    // The update check on the Settings tab (the row; a check that waits, with its hourglass; the
    // message bar of a failed check) and the update dialog in each phase, put there without a
    // network: the notes (scrolled by keys), no notes, a download with and without a known size,
    // the install, a failure and an install that does not update itself; TV mode for two of them.
    QCoro::Task<> updateShots() {
        co_await plainShell();
        QCoro::Task<QQuickItem *> showing = showSettingsPage("AboutPage", "About");
        QQuickItem *about = co_await showing;
        focus("updateEntry");
        co_await shot("update-entry", "About page: Check for updates, under the version");

        // A feed on a port that takes the connection and never answers: the check waits, then fails.
        QTcpServer silent;
        silent.listen(QHostAddress::LocalHost);
        QPointer<UpdateCheck> check = about ? about->findChild<UpdateCheck *>() : nullptr;
        if (check) {
            ReleaseFeed feed;
            feed.address = QStringLiteral("https://127.0.0.1:%1").arg(silent.serverPort());
            feed.timeout = 3s;
            check->setFeed(feed);
            key(Qt::Key_Return);
            co_await settle(300ms);
            co_await shot("update-checking", "About page: a check under way, the row waits with an hourglass");
            for (int i = 0; i < 80 && check && check->checking(); ++i)
                co_await settle(100ms);
            co_await settle(200ms);
            co_await shot("update-check-failed", "About page: the check failed, the message bar says why, the row focused again");
        } else {
            qCWarning(lcShots) << "no update check on the About page";
        }
        co_await settle(4200ms); // the message bar goes
        closeSettingsPage();

        UpdateInfo info;
        info.version = QStringLiteral("0.4.0");
        info.newer = true;
        info.notes = QStringLiteral(
            "## Kestrovane 0.4.0\r\n\r\n"
            "**Faster start.** A library of a hundred thousand channels opens in under a second, and the "
            "guide of a large playlist loads while you watch. The [full change log](https://kestrovane.example/"
            "changes/0.4.0) lists every fix.\r\n\r\n\r\n"
            "### Also new\r\n\r\n"
            "- The guide remembers the day you looked at last\r\n"
            "- Subtitles can be moved up and down\r\n"
            "- Reminders show the channel's logo\r\n"
            "- `Ctrl+F` opens the search from any tab\r\n"
            "- Collections can be sorted by name\r\n"
            "- The mini player keeps its place\r\n"
            "- Sync tells which device changed a setting\r\n"
            "- Film pages show the original title\r\n"
            "- Fewer pictures are downloaded twice\r\n"
            "- A playlist without a guide no longer waits for one\r\n");
        QPointer<UpdateDialogModel> model;
        QCoro::Task<QPointer<UpdateDialogModel>> opening = openUpdateDialog(info, true);
        model = co_await opening;
        if (model) {
            co_await shot("update-ready", "Update dialog: the notes under What's new, Update now focused");
            key(Qt::Key_Up);
            for (int i = 0; i < 3; ++i)
                key(Qt::Key_Down);
            co_await shot("update-ready-scrolled", "Update dialog: Up to the notes, then Down scrolls them");
            model->showPhase(UpdateDialogModel::Downloading, qint64(12.5 * 1048576), 48 * 1048576);
            co_await settle(200ms);
            co_await shot("update-downloading", "Update dialog: downloading, 12.5 of 48.0 MB, Cancel focused");
            model->showPhase(UpdateDialogModel::Downloading, qint64(1.2 * 1048576), 0);
            co_await settle(200ms);
            co_await shot("update-downloading-unknown", "Update dialog: downloading without a known size, a bar that only moves");
            model->showPhase(UpdateDialogModel::Installing);
            co_await settle(200ms);
            co_await shot("update-installing", "Update dialog: installing, a small spinner and no button");
            model->showPhase(UpdateDialogModel::Failed, 0, 0, QStringLiteral("The download failed (404)."));
            co_await settle(200ms);
            co_await shot("update-failed", "Update dialog: the download failed, Close focused, Try again");
        }
        co_await closeSheets();

        UpdateInfo plain = info;
        plain.notes = QStringLiteral("  **  \n\n ## \n");
        QCoro::Task<QPointer<UpdateDialogModel>> openingPlain = openUpdateDialog(plain, true);
        if (co_await openingPlain)
            co_await shot("update-ready-no-notes", "Update dialog: notes of only markers show no What's new");
        co_await closeSheets();
        QCoro::Task<QPointer<UpdateDialogModel>> openingOther = openUpdateDialog(info, false);
        if (co_await openingOther)
            co_await shot("update-unsupported", "Update dialog: an install that is updated by whatever installed it, Close focused");
        co_await closeSheets();

        set("tvMode", QStringLiteral("on"));
        co_await settle(500ms);
        QCoro::Task<QPointer<UpdateDialogModel>> openingTv = openUpdateDialog(info, true);
        model = co_await openingTv;
        if (model) {
            co_await shot("update-ready-tv", "Update dialog in TV mode: the notes, Update now focused");
            model->showPhase(UpdateDialogModel::Downloading, qint64(30.1 * 1048576), 48 * 1048576);
            co_await settle(200ms);
            co_await shot("update-downloading-tv", "Update dialog in TV mode: downloading, Cancel focused");
        }
        co_await closeSheets();
        set("tvMode", QStringLiteral("off"));
        co_await settle(300ms);
    }

    // A settings page by itself where the settings hub shows it: over the screen, below the pages and sheets,
    // on the background with the page's title above it and the focus in the page. One at a time.
    QCoro::Task<QQuickItem *> showSettingsPage(const char *type, const char *title) {
        closeSettingsPage();
        co_await closeSheets();
        QQuickItem *sheets = findIn(window()->contentItem(), QStringLiteral("sheetHost"));
        QQmlEngine *engine = sheets ? qmlEngine(sheets) : nullptr;
        if (!engine) {
            qCWarning(lcShots) << "no sheet host for the settings page";
            co_return nullptr;
        }
        QQmlComponent component(engine);
        component.setData("import QtQuick\nimport Kestrovane.Theme\nimport Kestrovane.Controls\n"
                          "import Kestrovane.Settings\n"
                          "FocusScope {\n  anchors.fill: parent\n  property alias page: page\n"
                          "  Rectangle { anchors.fill: parent; color: Theme.bg }\n"
                          "  Text { x: 24; y: 18; text: Tr.tr(\"" + QByteArray(title) + "\"); color: Theme.text;"
                          " font.family: Theme.textFont; font.pixelSize: TvScope.tv ? 26 : 22; font.weight: Font.Bold }\n"
                          "  " + QByteArray(type) + " { id: page; focus: true; anchors.fill: parent; anchors.topMargin: 64 }\n}\n",
                          QUrl(QStringLiteral("qrc:/shots/SettingsPage.qml")));
        QObject *made = component.beginCreate(qmlContext(sheets));
        auto *frame = qobject_cast<QQuickItem *>(made);
        if (!frame) {
            qCWarning(lcShots) << "the settings page did not load" << component.errorString();
            delete made;
            co_return nullptr;
        }
        // Over the screen and below the pages that routing opens (the first-run steps) and the sheets.
        QQuickItem *pages = findIn(window()->contentItem(), QStringLiteral("pageHost"));
        frame->setParentItem(sheets->parentItem());
        component.completeCreate();
        frame->stackBefore(pages ? pages : sheets);
        m_settingsFrame = frame;
        frame->forceActiveFocus();
        co_await settle(600ms);
        co_return frame->property("page").value<QQuickItem *>();
    }
    void closeSettingsPage() {
        if (m_settingsFrame) {
            m_settingsFrame->setVisible(false);
            m_settingsFrame->deleteLater();
        }
        m_settingsFrame = nullptr;
    }
    // Focuses the named item of a page shown by itself and scrolls the page's list so that it shows
    // (as moving there by keys would).
    void focusOnPage(QQuickItem *page, const char *name) {
        focus(name);
        QQuickItem *item = findIn(page, QString::fromLatin1(name));
        QQuickItem *flick = nullptr;
        for (QQuickItem *child : page ? page->childItems() : QList<QQuickItem *>())
            if (child->inherits("QQuickFlickable")) flick = child;
        if (!item || !flick) return;
        auto *content = flick->property("contentItem").value<QQuickItem *>();
        const double top = item->mapToItem(content, QPointF(0, 0)).y();
        const double most = std::max(0.0, flick->property("contentHeight").toDouble() - flick->height());
        flick->setProperty("contentY", std::clamp(top - flick->height() / 3, 0.0, most));
    }
    // Scrolls the page's list to its end.
    void scrollToEnd(QQuickItem *page) {
        QQuickItem *flick = nullptr;
        for (QQuickItem *child : page ? page->childItems() : QList<QQuickItem *>())
            if (child->inherits("QQuickFlickable")) flick = child;
        if (!flick) return;
        flick->setProperty("contentY", std::max(0.0, flick->property("contentHeight").toDouble() - flick->height()));
    }

    // The Appearance page: the top with the language row focused, the choice of language, the
    // icon chooser with an icon changed, the rows further down, the Pellix address row and its
    // dialog, a narrow window and TV mode.
    QCoro::Task<> settingsAppearanceShots() {
        SettingsState *settings = Theme::instance().settings();
        if (!settings) co_return;
        co_await plainShell();
        const QString savedUrl = settings->pellixUrl();
        const QString savedIcon = settings->appIcon();
        QCoro::Task<QQuickItem *> showing = showSettingsPage("AppearancePage", "Appearance");
        QQuickItem *page = co_await showing;
        if (!page) co_return;
        co_await shot("settings-appearance", "Appearance page: the language row focused on arrival, the layout chooser under it");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("settings-appearance-language", "Appearance page: the language choice, Device language checked");
        co_await closeSheets();
        focusOnPage(page, "appIcon_signal");
        key(Qt::Key_Return);
        co_await settle(600ms);
        co_await shot("settings-appearance-icon", "Appearance page: the Signal icon chosen, outlined and checked; the message bar");
        co_await settle(4200ms);
        focusOnPage(page, "screensaverRow");
        co_await shot("settings-appearance-middle", "Appearance page: live pictures, screensaver, its preview and the bedtime");
        settings->set(QStringLiteral("startTab"), Json(6));
        settings->set(QStringLiteral("pellixUrl"), Json("https://pellix.example.org/start"));
        focusOnPage(page, "pellixAddressRow");
        co_await shot("settings-appearance-end", "Appearance page: size, TV and start-up rows; Open on reads Custom; the Pellix address row focused");
        key(Qt::Key_Return);
        co_await settle(500ms);
        co_await shot("settings-appearance-pellix", "Pellix address dialog: the stored address in the field, the hint under it");
        co_await closeSheets();
        settings->set(QStringLiteral("pellixUrl"), Json(""));
        settings->set(QStringLiteral("pellixTab"), Json(false));
        co_await settle(300ms);
        focusOnPage(page, "pellixTabRow");
        co_await shot("settings-appearance-no-pellix", "Appearance page: the Pellix tab off, no address row");
        settings->set(QStringLiteral("pellixTab"), Json(true));
        settings->set(QStringLiteral("startTab"), Json(0));

        const QSize wide = window()->size();
        window()->resize(600, wide.height());
        co_await settle(500ms);
        focusOnPage(page, "languageRow");
        co_await shot("settings-appearance-narrow", "Appearance page, window 600 px: the top");
        focusOnPage(page, "appIcon_crown");
        co_await shot("settings-appearance-narrow-icons", "Appearance page, window 600 px: the icon chooser wraps");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(600ms);
        focusOnPage(page, "tvModeRow");
        co_await shot("settings-appearance-tv", "Appearance page in TV mode: the TV rows, TV mode focused");
        set("tvMode", QStringLiteral("off"));
        settings->set(QStringLiteral("pellixUrl"), Json(toStd(savedUrl)));
        settings->set(QStringLiteral("appIcon"), Json(toStd(savedIcon)));
        closeSettingsPage();
        co_await closeSheets();
    }

    // The About page: the rows with Check for updates focused, the playback log (empty, then with
    // a session), the licences, the diagnostics copied, a narrow window and TV mode.
    QCoro::Task<> settingsAboutShots() {
        co_await plainShell();
        QCoro::Task<QQuickItem *> showing = showSettingsPage("AboutPage", "About");
        QQuickItem *page = co_await showing;
        if (!page) co_return;
        co_await shot("settings-about", "About page: the version, Check for updates focused, the support rows and the note");
        focusOnPage(page, "playbackLogRow");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("settings-about-log-empty", "Playback log: nothing played yet, Close focused, no Copy");
        co_await closeSheets();
        CrashGuard::begin(QStringLiteral("live Harbour News HD"));
        CrashGuard::mark(QStringLiteral("open"));
        for (int i = 1; i <= 40; ++i)
            CrashGuard::log(QStringLiteral("[ffmpeg] http: HTTP error 503 Service Unavailable (attempt %1 of 40); the "
                                           "stream answered after %2 ms")
                                .arg(i)
                                .arg(120 + i * 7));
        CrashGuard::mark(QStringLiteral("failed"));
        CrashGuard::end();
        focusOnPage(page, "playbackLogRow");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("settings-about-log", "Playback log: the last session in a monospaced face, Copy and Close");
        key(Qt::Key_Up);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await shot("settings-about-log-scrolled", "Playback log: Up into the log, Down scrolls it");
        co_await closeSheets();
        focusOnPage(page, "diagnosticsRow");
        key(Qt::Key_Return);
        co_await settle(300ms);
        co_await shot("settings-about-diagnostics", "About page: Copy diagnostics, the message bar says it is copied");
        co_await settle(4200ms);
        focusOnPage(page, "licensesRow");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("settings-about-licenses", "Open-source licenses: the version, the components and their licences");
        co_await closeSheets();

        const QSize wide = window()->size();
        window()->resize(600, wide.height());
        co_await settle(500ms);
        focusOnPage(page, "updateEntry");
        co_await shot("settings-about-narrow", "About page, window 600 px");
        scrollToEnd(page);
        focusOnPage(page, "licensesRow");
        co_await shot("settings-about-narrow-end", "About page, window 600 px: the end, the note wraps");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(600ms);
        focusOnPage(page, "updateEntry");
        co_await shot("settings-about-tv", "About page in TV mode: Check for updates focused");
        set("tvMode", QStringLiteral("off"));
        closeSettingsPage();
        co_await settle(300ms);
        // Run setup again: the first-run steps over the settings, the last one reads Done.
        showing = showSettingsPage("AboutPage", "About");
        page = co_await showing;
        focusOnPage(page, "setupAgainRow");
        key(Qt::Key_Return);
        co_await settle(800ms);
        for (int i = 0; i < 4; ++i) {
            focus("forwardButton");
            key(Qt::Key_Return);
            co_await settle(300ms);
        }
        co_await shot("settings-about-setup-again", "Run setup again: the last step says all is set, Done focused");
        Pages::instance().closeAll();
        closeSettingsPage();
        co_await settle(300ms);
    }

    QCoro::Task<> pellixShots() {
        SettingsState *settings = Theme::instance().settings();
        QQuickItem *shell = findIn(window()->contentItem(), QStringLiteral("shellScreen"));
        QObject *st = shell ? shell->property("shellState").value<QObject *>() : nullptr;
        if (!settings || !st) co_return;
        QTcpServer server;
        serveCompanion(server);
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
        auto select = [st](int tab) { QMetaObject::invokeMethod(st, "select", Q_ARG(int, tab)); };
        auto pellix = [this]() -> QObject * {
            QQuickItem *screen = findIn(window()->contentItem(), QStringLiteral("pellixScreen"));
            return screen ? screen->property("pellix").value<QObject *>() : nullptr;
        };
        // The tab shown again over an address: its set-up reads the setting.
        auto showWith = [&](const QString &url) -> QCoro::Task<> {
            settings->set(QStringLiteral("pellixUrl"), Json(url.toStdString()));
            select(0);
            co_await settle(200ms);
            select(8);
            co_await settle(300ms);
            for (int i = 0; i < 150 && pellix() && pellix()->property("loading").toBool() &&
                            pellix()->property("hasAddress").toBool();
                 ++i)
                co_await settle(100ms);
        };

        co_await showWith(base + QStringLiteral("/"));
        co_await settle(800ms);
        co_await shot("pellix-page", "Pellix: the service's first page in the web view, Reload focused");
        if (QQuickItem *view = findIn(window()->contentItem(), QStringLiteral("pellixView"))) {
            view->setProperty("url", QUrl(base + QStringLiteral("/film")));
            for (int i = 0; i < 100 && !(pellix() && pellix()->property("canGoBack").toBool()); ++i)
                co_await settle(100ms);
            co_await settle(800ms);
            focus("pellixBack");
            co_await shot("pellix-page-inner", "Pellix: a page inside the service, Back enabled and focused");
        }

        co_await showWith(QStringLiteral("http://pellix.example.org/"));
        co_await shot("pellix-no-address", "Pellix: an http address on another host, the no-address card");

        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 closed = probe.serverPort();
        probe.close();
        co_await showWith(QStringLiteral("http://127.0.0.1:%1/").arg(closed));
        for (int i = 0; i < 100 && !(pellix() && pellix()->property("failed").toBool()); ++i)
            co_await settle(100ms);
        co_await shot("pellix-failed", "Pellix: nothing listens at the address, the did-not-load card");

        settings->set(QStringLiteral("pellixUrl"), Json(""));
        select(0);
        co_await settle(300ms);
    }

    // The pages of the companion service for the pictures: "/" lists titles, "/film" shows one.
    static void serveCompanion(QTcpServer &server) {
        answerEach(server, [](const QByteArray &head) {
            const QByteArray path = targetOf(head);
            if (path != "/film" && path != "/") return Answer{"not here", "text/html; charset=utf-8", "404 Not Found"};
            return Answer{companionPage(path == "/film"), "text/html; charset=utf-8"};
        });
    }
    static QByteArray companionPage(bool film) {
        static const char *const titles[][2] = {
            {"The long road", "#7a3b2e"}, {"Harbour lights", "#2e5a7a"}, {"Northern line", "#3b7a4f"},
            {"Paper moons", "#6b4f8a"},   {"City of glass", "#8a6b2e"},  {"Quiet hours", "#2e7a72"},
        };
        QByteArray html = "<!doctype html><html><head><meta charset='utf-8'><style>"
                          "body{margin:0;background:#0b0b0f;color:#f2f2f5;font-family:sans-serif}"
                          "header{padding:28px 32px 8px}h1{margin:0;font-size:30px}"
                          "p{color:#9a9aae;margin:6px 0 0;font-size:16px;line-height:1.5}"
                          "main{display:grid;grid-template-columns:repeat(auto-fill,minmax(170px,1fr));gap:18px;"
                          "padding:22px 32px}"
                          "a{color:inherit;text-decoration:none}.tile{border-radius:12px;height:230px;display:flex;"
                          "align-items:flex-end;padding:14px;font-weight:bold;font-size:17px;box-sizing:border-box}"
                          ".film{padding:28px 32px;max-width:720px}"
                          "</style></head><body>";
        if (film) {
            html += "<header><a href='/'>&larr; All picks</a></header><div class='film'>"
                    "<h1>The long road</h1><p>2021 &middot; Drama &middot; 1 h 52 min</p>"
                    "<p>A driver and a stranger cross the country in a week of storms, and learn what each "
                    "of them left behind.</p><p>Available with your playlist: search for it in the player.</p>"
                    "</div>";
        } else {
            html += "<header><h1>Pellix</h1><p>Picks for tonight: films and shows to watch.</p></header><main>";
            for (const auto &t : titles)
                html += QByteArray("<a class='tile' href='/film' style='background:linear-gradient(#0000 40%,#000c),") +
                        t[1] + "'>" + t[0] + "</a>";
            html += "</main>";
        }
        return html + "</body></html>";
    }


    // Onboarding step by step, the setup forms with their failures, the connection test, the free
    // playlists picker and the profile picker; ends in the shell on the demo catalogue.
    QCoro::Task<> onboardShots() {
        startPictureServer();
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
        const char *steps[][2] = {
            {"onboarding", "Onboarding 1/5: Welcome, the forward button focused"},
            {"onboarding-screen", "Onboarding 2/5: Your screen (screen type and text size)"},
            {"onboarding-look", "Onboarding 3/5: Pick a look (the layout picker)"},
            {"onboarding-playback", "Onboarding 4/5: Playback (audio language, subtitles)"},
            {"onboarding-provider", "Onboarding 5/5: Connect your provider"},
        };
        const QSize wide = window()->size();
        for (const auto &[name, caption] : steps) {
            co_await shot(QString::fromLatin1(name), QString::fromLatin1(caption));
            // The same step in TV mode and in a narrow window.
            set("tvMode", QStringLiteral("on"));
            co_await settle(300ms);
            co_await shot(QStringLiteral("%1-tv").arg(QLatin1String(name)),
                          QString::fromLatin1(caption) + QStringLiteral(", TV mode"));
            set("tvMode", QStringLiteral("off"));
            window()->resize(600, wide.height());
            co_await settle(300ms);
            co_await shot(QStringLiteral("%1-narrow").arg(QLatin1String(name)),
                          QString::fromLatin1(caption) + QStringLiteral(", window 600 px"));
            window()->resize(wide);
            co_await settle(300ms);
            focus("forwardButton");
            key(Qt::Key_Return);
            co_await settle(200ms);
        }
        for (int i = 0; i < 50 && !onScreen(FirstScreen::setup); ++i)
            co_await QCoro::sleepFor(100ms);
        co_await shot("setup", "Setup: no provider yet, Xtream chosen");
        set("tvMode", QStringLiteral("on"));
        co_await settle(300ms);
        co_await shot("setup-tv", "Setup in TV mode: Set up from your phone focused");
        for (int i = 0; i < 20; ++i) {
            QQuickItem *focused = window()->activeFocusItem();
            if (focused && focused->objectName() == u"demoModeButton") break;
            key(Qt::Key_Down);
            co_await settle(80ms);
        }
        co_await shot("setup-tv-demo", "Setup in TV mode: Down to Try demo mode, scrolled into view");
        set("tvMode", QStringLiteral("off"));
        window()->resize(600, wide.height());
        co_await settle(300ms);
        co_await shot("setup-narrow", "Setup, window 600 px");
        window()->resize(wide);
        co_await settle(300ms);

        QObject *form = nullptr;
        auto fill = [&](const QString &type, const QString &address, const QString &user) {
            QQuickItem *screen = findIn(window()->contentItem(), QStringLiteral("setupScreen"));
            form = screen ? screen->property("form").value<QObject *>() : nullptr;
            if (!form) return;
            form->setProperty("type", type);
            form->setProperty("address", address);
            form->setProperty("user", user);
            form->setProperty("password", user.isEmpty() ? QString() : QStringLiteral("secret"));
        };
        auto connectAndWait = [&]() -> QCoro::Task<> {
            focus("connectButton");
            key(Qt::Key_Return);
            for (int i = 0;
                 i < 100 && (!onScreen(FirstScreen::setup) || !m_platform.rootView()->error().size() ||
                             m_platform.rootView()->loading());
                 ++i)
                co_await QCoro::sleepFor(100ms);
        };
        fill(QStringLiteral("xtream"), QStringLiteral("http://127.0.0.1:1"), QStringLiteral("viewer"));
        {
            auto waiting = connectAndWait();
            co_await waiting;
        }
        co_await shot("setup-xtream-error", "Setup, Xtream: the server did not answer, the form kept");
        fill(QStringLiteral("m3u"), base + QStringLiteral("/missing/list.m3u"), QString());
        {
            auto waiting = connectAndWait();
            co_await waiting;
        }
        co_await shot("setup-m3u-error", "Setup, M3U: the playlist was not found (404), the form kept");
        fill(QStringLiteral("m3u"), QString(), QString());
        focus("testButton");
        key(Qt::Key_Return);
        co_await shot("setup-test-empty", "Setup: Test connection without an address (message bar)");
        co_await settle(4200ms);
        fill(QStringLiteral("xtream"), QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()), QString());
        focus("testButton");
        key(Qt::Key_Return);
        co_await settle(2500ms);
        co_await shot("setup-test-report", "Setup: the connection report of a server typed without a scheme");
        key(Qt::Key_Return); // Close
        co_await settle(300ms);

        focus("freeButton");
        key(Qt::Key_Return);
        co_await settle(500ms);
        co_await shot("free-playlists", "Free playlists: Categories, nothing selected");
        focus("freeList");
        if (QQuickItem *list = findIn(window()->contentItem(), QStringLiteral("freeList"))) {
            QQuickItem *row = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0));
            if (row) row->forceActiveFocus(Qt::OtherFocusReason);
        }
        key(Qt::Key_Return);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        key(Qt::Key_Down);
        co_await shot("free-playlists-selected", "Free playlists: two lists ticked, Add 2 lists");
        focus("freeTabs", 3);
        key(Qt::Key_Return);
        co_await settle(300ms);
        if (QQuickItem *list = findIn(window()->contentItem(), QStringLiteral("freeList"))) {
            QQuickItem *row = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 1));
            if (row) row->forceActiveFocus(Qt::OtherFocusReason);
        }
        key(Qt::Key_Return);
        co_await shot("free-playlists-more", "Free playlists: More, the whole directory ticked as well");
        focus("addButton");
        key(Qt::Key_Return);
        co_await shot("free-playlists-big", "Free playlists: This may take a while, Add anyway focused");
        key(Qt::Key_Escape);
        co_await settle(200ms);
        focus("freeBackButton");
        key(Qt::Key_Escape);
        co_await settle(300ms);

        // Two more profiles, one locked behind the family PIN: the picker comes first.
        ProfilesState *profiles = QmlStates::objects().profiles;
        QStringList added;
        if (profiles) {
            added << profiles->add(QStringLiteral("Kids"), true).id;
            const Profile guests = profiles->add(QStringLiteral("Guests"), false);
            profiles->update(guests.copyWith({.locked = true}));
            added << guests.id;
            profiles->setPin(QStringLiteral("1234"));
            for (int i = 0; i < 30 && !onScreen(FirstScreen::profilePicker); ++i)
                co_await QCoro::sleepFor(100ms);
            co_await shot("profile-picker", "Profile picker: the current profile focused, Guests locked");
            key(Qt::Key_Right);
            key(Qt::Key_Right);
            key(Qt::Key_Return);
            co_await shot("profile-picker-pin", "Profile picker: Guests asks for the PIN");
            key(Qt::Key_Escape);
            co_await settle(200ms);
            set("tvMode", QStringLiteral("on"));
            co_await settle(300ms);
            co_await shot("profile-picker-tv", "Profile picker in TV mode");
            set("tvMode", QStringLiteral("off"));
            profiles->select(QStringLiteral("main"));
            for (const QString &id : std::as_const(added))
                profiles->remove(id);
            profiles->clearPin();
            co_await settle(300ms);
        }
        focus("demoModeButton");
        key(Qt::Key_Return);
        for (int i = 0; i < 100 && !onScreen(FirstScreen::shell); ++i)
            co_await QCoro::sleepFor(100ms);
    }

    // The layout picker (every group's miniatures, a choice by keys and the way-back bar) and the
    // theme picker (a swatch chosen, a background, the note of a layout with its own backdrop).
    QCoro::Task<> pickerShots() {
        window()->setProperty("gallery", false);
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(500ms);
        focus("card-marquee");
        co_await shot("picker-layout-everyday",
                      "Layout picker: Marquee current and focused (the first group)");
        // Down the cards until every group has been in view.
        const std::pair<const char *, const char *> groups[] = {
            {"card-glass", "Layout picker: further down (the second group)"},
            {"card-globe", "Layout picker: further down (the second group, its end)"},
            {"card-madlib", "Layout picker: further down (the third group, a full row and a row of one)"},
            {"card-easy", "Layout picker: the end (the last group)"},
        };
        int n = 1;
        for (const auto &[card, caption] : groups) {
            focus(card);
            co_await shot(QStringLiteral("picker-layout-%1").arg(++n), QString::fromLatin1(caption));
        }
        focus("card-marquee");
        key(Qt::Key_Right);
        key(Qt::Key_Return);
        co_await settle(200ms);
        focus("card-marquee");
        key(Qt::Key_Up);
        co_await shot("picker-layout-way-back",
                      "Layout picker: the second card chosen by keys, the way-back bar focused");
        key(Qt::Key_Return);
        co_await settle(200ms);

        window()->setProperty("pickerPage", QStringLiteral("theme"));
        co_await settle(500ms);
        focus("swatch0");
        co_await shot("picker-theme",
                      "Theme picker: the layout's own accent and background, first swatch focused");
        for (int i = 0; i < 5; ++i)
            key(Qt::Key_Right);
        key(Qt::Key_Return);
        focus("background-midnight");
        key(Qt::Key_Return);
        co_await shot("picker-theme-chosen",
                      "Theme picker: swatch 4c8dff and the Midnight background chosen");
        focus("hue");
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        co_await shot("picker-theme-hue", "Theme picker: the hue slider moved two steps");
        set("layout", QStringLiteral("glass"));
        set("background", QStringLiteral("paper"));
        focus("background-paper");
        co_await shot("picker-theme-glass", "Theme picker: Glass current, Paper chosen, the note shown");
        set("layout", QStringLiteral("marquee"));
        set("background", QStringLiteral("layout"));
        if (SettingsState *settings = Theme::instance().settings())
            settings->setOption(QStringLiteral("accentColor"), 0);
        // The filter bars on the demo catalogue, and their sheets.
        window()->setProperty("pickerPage", QStringLiteral("filters"));
        co_await settle(500ms);
        focus("channelBar-filters");
        key(Qt::Key_Return);
        co_await settle(300ms);
        key(Qt::Key_Right); // "HD and up"
        key(Qt::Key_Return);
        co_await shot("filters-channel-sheet",
                      "Channel filter sheet: HD and up chosen, on the demo catalogue");
        key(Qt::Key_Escape);
        co_await settle(200ms);
        focus("movieBar-filters");
        key(Qt::Key_Return);
        co_await settle(300ms);
        key(Qt::Key_Right);
        key(Qt::Key_Right); // "7+"
        key(Qt::Key_Return);
        co_await shot("filters-movie-sheet", "Film filter sheet: 7+ chosen");
        key(Qt::Key_Escape);
        co_await shot("filters-bars",
                      "Filter bars: the channel and film filters active (accent button, clear)");
        window()->setProperty("pickerPage", QString());
        co_await closeSheets();
    }

    // The full-screen player on the demo channels, their streams replaced by a local test clip
    // (made by ffmpeg, served on loopback): the overlay with a button focused, the flash of a
    // channel step, a typed number, the channel list and the statistics.
    QCoro::Task<> playerShots() {
        const CatalogPtr shown = QmlStates::objects().app ? QmlStates::objects().app->shown() : nullptr;
        if (!shown || shown->live.size() < 2) {
            qCWarning(lcShots) << "no channels for the player";
            co_return;
        }
        QTemporaryDir dir;
        const QString clip = dir.filePath(QStringLiteral("clip.ts"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                      QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc2=size=640x360:rate=25"), QStringLiteral("-t"),
                      QStringLiteral("30"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                      QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"),
                      QStringLiteral("yuv420p"), clip});
        ffmpeg.waitForFinished(60000);
        QFile file(clip);
        const QByteArray stream = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        ItemList::Vector channels;
        QTcpServer server;
        if (!stream.isEmpty()) {
            answerEach(server, [&stream](const QByteArray &head) {
                if (targetOf(head) == "/missing.ts") return Answer{{}, {}, "404 File not found"};
                return Answer{stream, "video/mp2t"};
            });
            server.listen(QHostAddress::LocalHost);
        }
        for (const MediaItemPtr &c : shown->live) {
            MediaItem local = *c;
            if (server.isListening())
                local.url = QStringLiteral("http://127.0.0.1:%1/%2.ts").arg(server.serverPort()).arg(c->id);
            channels.push_back(makeItem(std::move(local)));
        }
        // The last channel's stream is gone (404): the error picture.
        if (server.isListening() && channels.size() > 2) {
            MediaItem gone = *channels.back();
            gone.url = QStringLiteral("http://127.0.0.1:%1/missing.ts").arg(server.serverPort());
            channels.back() = makeItem(std::move(gone));
        }
        const ItemList queue(std::move(channels));
        // No sheet of an earlier picture over the player (the filter pictures leave theirs behind,
        // with their page gone, so they can no longer close themselves).
        if (QQuickItem *sheets = findIn(window()->contentItem(), QStringLiteral("sheetHost"))) {
            for (QQuickItem *layer : sheets->childItems())
                for (QQuickItem *sheet : layer->childItems())
                    if (sheet->property("done").isValid()) {
                        sheet->setVisible(false);
                        sheet->setParentItem(nullptr);
                    }
        }
        NavGuard::reset();
        ItemRouter::instance().openItem(*queue[0], queue);
        co_await settle(3000ms);
        key(Qt::Key_Right); // the first arrow focuses a button: its label shows
        co_await shot("player-overlay", "Player: a demo channel with the controls shown, a button focused");
        key(Qt::Key_Escape); // hides the controls
        key(Qt::Key_Up);
        co_await shot("player-flash", "Player: Up zaps, the flash names the next channel");
        co_await settle(2500ms);
        key(Qt::Key_3, QStringLiteral("3"));
        co_await shot("player-typed", "Player: a typed channel number");
        co_await settle(2500ms); // the number is taken: the third channel
        key(Qt::Key_C, QStringLiteral("c"));
        co_await shot("player-channel-list", "Player: the channel list, the current channel marked");
        key(Qt::Key_2, QStringLiteral("2"));
        co_await shot("player-channel-list-typed", "Player: the channel list, 2 typed into its search field");
        key(Qt::Key_Escape);
        co_await settle(300ms);
        auto *session = qobject_cast<QObject *>(Pages::instance().top());
        if (session) QMetaObject::invokeMethod(session, "toggleStats");
        co_await shot("player-stats", "Player: the statistics panel");
        if (session && queue.size() > 2) {
            QMetaObject::invokeMethod(session, "toggleStats");
            QMetaObject::invokeMethod(session, "zapTo", Q_ARG(int, int(queue.size()) - 1));
            co_await settle(4000ms);
            co_await shot("player-error", "Player: a channel whose stream is gone (404), the error banner");
            QMetaObject::invokeMethod(session, "showControls");
            co_await settle(300ms);
            co_await shot("player-error-controls", "Player: the error banner with the controls of a live channel");
            QMetaObject::invokeMethod(session, "zapTo", Q_ARG(int, 0));
            co_await settle(2500ms);
        }
        if (session) co_await castShots(session);
        Pages::instance().closeAll();
        co_await settle(300ms);
        co_await miniShots(queue);
    }

    // A channel's page opened from the channel sheet and its four tabs; the Settings stand-in's
    // entries, the edited channels screen (with its Undo all question) and the shader list
    // screen with its add dialog and the refusal of a source that is no hook shader.
    QCoro::Task<> channelPageShots() {
        AppState *app = QmlStates::objects().app;
        SettingsState *settings = QmlStates::objects().settings;
        if (!app || !settings || app->shown()->live.size() < 3) {
            qCWarning(lcShots) << "no channels for the channel page";
            co_return;
        }
        Pages::instance().closeAll();
        co_await closeSheets();
        set("layout", QStringLiteral("marquee"));
        set("tvMode", QStringLiteral("off"));
        co_await settle(300ms);
        const ItemList live = app->shown()->live;

        // The page, from the channel sheet's first entry ("Channel details").
        NavGuard::reset();
        bool opened = false;
        QMetaObject::invokeMethod(window(), "openSheet", Q_RETURN_ARG(bool, opened),
                                  Q_ARG(QString, QStringLiteral("channel")), Q_ARG(QString, live.at(1)->key()),
                                  Q_ARG(QVariant, QVariant()));
        co_await settle(400ms);
        key(Qt::Key_Return);
        co_await settle(800ms);
        auto *page = qobject_cast<ChannelPageModel *>(Pages::instance().top());
        if (!page) {
            qCWarning(lcShots) << "the channel page did not open";
        } else {
            co_await shot("channel-page-today",
                          "Channel page from the channel sheet: Watch live focused, Today without a guide");
            const std::pair<int, const char *> tabs[] = {
                {1, "Channel page: Details (the facts table)"},
                {2, "Channel page: Other copies"},
                {3, "Channel page: Similar channels (the same category)"},
            };
            for (const auto &[tab, caption] : tabs) {
                page->setTab(tab);
                co_await shot(QStringLiteral("channel-page-tab-%1").arg(tab), QString::fromLatin1(caption));
            }
            key(Qt::Key_Down);
            key(Qt::Key_Down);
            co_await shot("channel-page-keys", "Channel page: Down from the buttons, into the tabs and rows");
            app->toggleFavorite(*live.at(1));
            page->setTab(1);
            focus("myListButton");
            co_await shot("channel-page-favourite", "Channel page: after My list, In My list and the fact Yes");
            app->toggleFavorite(*live.at(1));
            set("tvMode", QStringLiteral("on"));
            page->setTab(0);
            co_await settle(500ms);
            co_await shot("channel-page-tv", "Channel page in TV mode");
            set("tvMode", QStringLiteral("off"));
        }
        Pages::instance().closeAll();
        co_await settle(300ms);

        // Edits to list: a renamed pin, a second pin and a hidden channel.
        const MediaItemPtr a = live.at(0), b = live.at(1), c = live.at(2);
        app->renameChannel(*a, QStringLiteral("My evening channel"));
        app->pinChannel(*a);
        app->pinChannel(*b);
        app->hideChannel(*c);

        selectTab(6);
        co_await settle(500ms);
        co_await openSettingsPage("LibraryPage", "Library & guide");
        focusWithin("libraryPage", "editedChannelsEntry");
        co_await shot("settings-more-entries", "Library page: the Edited channels row focused");
        key(Qt::Key_Return);
        co_await settle(500ms);
        co_await shot("edited-channels", "Edited channels: pins first with their arrows, then the edits; first control focused");
        key(Qt::Key_Down);
        key(Qt::Key_Return); // Move up on the second pin
        co_await settle(300ms);
        co_await shot("edited-channels-moved", "Edited channels: the second pin moved up by keys, the focus kept");
        focus("undoAllButton");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("edited-channels-undo-all", "Edited channels: the Undo all question, Cancel focused");
        co_await closeSheets();
        app->resetAllChannelEdits();
        co_await settle(300ms);
        co_await shot("edited-channels-empty", "Edited channels: nothing changed");
        Pages::instance().closeAll();
        co_await settle(300ms);

        // The shader list, from the Playback page of the settings.
        Pages::instance().closeAll();
        pushSettingsFrame("PlaybackPage.qml", "Playback");
        co_await settle(500ms);
        focusOnPage("shadersEntry");
        key(Qt::Key_Return);
        co_await settle(500ms);
        co_await shot("shader-list", "Shaders: the list with its handles and switches, the first handle focused");
        key(Qt::Key_Right); // the switch
        key(Qt::Key_Return);
        key(Qt::Key_Left);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return); // picks the third row up
        key(Qt::Key_Up);
        co_await settle(300ms);
        co_await shot("shader-list-moving", "Shaders: the first shader on, the third picked up by keys and moved up");
        key(Qt::Key_Return);
        focus("addShaderButton");
        key(Qt::Key_Return);
        co_await settle(500ms);
        co_await shot("shader-add", "Shaders: the Add custom shader dialog, the name field focused");
        type(QStringLiteral("Grain"));
        focus("addButton");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("shader-add-refused", "Shaders: a source without a hook is refused with the message bar");
        set("tvMode", QStringLiteral("on"));
        co_await settle(500ms);
        co_await shot("shader-list-tv", "Shaders in TV mode");
        set("tvMode", QStringLiteral("off"));
        settings->setShaders(QStringList{}, QStringList{}, QList<ShaderDef>{});
        Pages::instance().closeAll();
        co_await settle(4500ms); // the message bar goes
        co_await channelGuideShots();
    }

    // The channel page over a playlist with a guide, served here: the on-now block and the day's
    // programmes with their marks. Last, since it makes that playlist the active source.
    QCoro::Task<> channelGuideShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        const qint64 hour = 3'600'000;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qint64 base = now - now % (30 * 60'000); // on the half hour
        auto when = [](qint64 ms) -> QByteArray {
            return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() +
                   " +0000";
        };
        struct Show {
            qint64 start, stop;
            const char *title, *desc;
        };
        const Show shows[] = {
            {base - 2 * hour, base - hour, "Morning headlines", "The news of the night and the weather."},
            {base - hour, base + hour / 2, "Evening news",
             "The day's stories from home and abroad, with sport and a look at tomorrow's weather across the country."},
            {base + hour / 2, base + hour, "Market report", ""},
            {base + hour, base + 2 * hour, "Late film: The long road", "A driver and a stranger cross the country."},
            {base + 2 * hour, base + 3 * hour, "Night talk", "Guests and music."},
        };
        QByteArray guide = "<?xml version=\"1.0\"?><tv><channel id=\"news\"><display-name>City News</display-name></channel>";
        for (const Show &show : shows)
            guide += "<programme start=\"" + when(show.start) + "\" stop=\"" + when(show.stop) +
                     "\" channel=\"news\"><title>" + show.title + "</title>" +
                     (qstrlen(show.desc) ? QByteArray("<desc>") + show.desc + "</desc>" : QByteArray()) + "</programme>";
        guide += "</tv>";
        QTcpServer server;
        QByteArray playlist;
        servePlaylist(server, playlist, guide);
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        const QByteArray address = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
        playlist = "#EXTM3U url-tvg=\"" + address + "/guide.xml\"\n"
                   "#EXTINF:-1 tvg-id=\"news\" group-title=\"UK | News\",City News FHD\n" + address + "/1.ts\n"
                   "#EXTINF:-1 group-title=\"UK | News\",City News SD\n" + address + "/2.ts\n"
                   "#EXTINF:-1 group-title=\"UK | News\",World Report\n" + address + "/3.ts\n";
        Source source;
        source.name = QStringLiteral("City playlist");
        source.type = SourceType::m3u;
        source.url = QString::fromLatin1(address + "/list.m3u");
        co_await app->addSource(source);
        for (int i = 0; i < 100 && (app->loading() || app->guideLoading()); ++i)
            co_await settle(100ms);
        if (!app->guideLoaded()) co_await app->loadGuide(true);
        for (int i = 0; i < 100 && app->guideLoading(); ++i)
            co_await settle(100ms);
        if (!app->guideLoaded())
            qCWarning(lcShots) << "the guide did not load:" << app->guideErrorText() << app->_guideUris();
        MediaItemPtr channel;
        for (const MediaItemPtr &item : app->shown()->live)
            if (item->name.startsWith(QStringLiteral("City News"))) channel = item;
        if (!channel) {
            qCWarning(lcShots) << "no channel with a guide";
            co_return;
        }
        ChannelPageModel::open(app, channel);
        co_await settle(800ms);
        co_await shot("channel-page-guide", "Channel page with a guide: on now, the buttons, Today with NOW and bells");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await shot("channel-page-guide-row", "Channel page with a guide: a programme of Today focused by keys");
        if (auto *page = qobject_cast<ChannelPageModel *>(Pages::instance().top())) {
            page->setTab(1);
            focus("watchLiveButton");
            co_await shot("channel-page-guide-details", "Channel page with a guide: the facts (country, picture, guide id)");
            page->setTab(2);
            co_await shot("channel-page-guide-copies", "Channel page with a guide: Other copies with their picture quality");
            page->setTab(0);
            const QSize size = window()->size();
            window()->resize(600, size.height());
            co_await settle(500ms);
            co_await shot("channel-page-narrow", "Channel page, window 600 px: the small hero, the buttons wrap");
            window()->resize(size);
            co_await settle(300ms);
        }
        Pages::instance().closeAll();
        co_await settle(300ms);
    }

    // Serves one Matroska file from loopback, answering byte ranges so that the player can seek.
    static void serveClip(QTcpServer &server, const QByteArray &data) {
        answerEach(server, [&data](const QByteArray &head) {
            static const QRegularExpression range(QStringLiteral("[Rr]ange: *bytes=(\\d+)-(\\d*)"));
            const auto m = range.match(QString::fromLatin1(head));
            const qint64 size = data.size();
            qint64 from = 0, to = size - 1;
            if (m.hasMatch()) {
                from = std::min(m.captured(1).toLongLong(), size);
                if (!m.captured(2).isEmpty()) to = std::min(to, m.captured(2).toLongLong());
            }
            Answer a{data.mid(from, std::max<qint64>(0, to - from + 1)), "video/x-matroska"};
            a.headers = "Accept-Ranges: bytes\r\n";
            if (m.hasMatch()) {
                a.status = "206 Partial Content";
                a.headers += "Content-Range: bytes " + QByteArray::number(from) + '-' + QByteArray::number(to) + '/' +
                             QByteArray::number(size) + "\r\n";
            }
            return a;
        });
    }

    // The skip chip and the up-next card on three demo episodes: a local clip with the chapters
    // "Intro", "Story" and "Credits" (made by ffmpeg, served on loopback with byte ranges, so that
    // the player can seek in it).
    QCoro::Task<> episodeShots() {
        QTemporaryDir dir;
        const QString meta = dir.filePath(QStringLiteral("chapters.txt"));
        {
            QFile f(meta);
            if (f.open(QIODevice::WriteOnly))
                f.write(";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=12000\ntitle=Intro\n"
                        "[CHAPTER]\nTIMEBASE=1/1000\nSTART=12000\nEND=22000\ntitle=Story\n"
                        "[CHAPTER]\nTIMEBASE=1/1000\nSTART=22000\nEND=30000\ntitle=Credits\n");
        }
        const QString clip = dir.filePath(QStringLiteral("episode.mkv"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                      QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc2=size=640x360:rate=25:duration=30"), QStringLiteral("-i"), meta,
                      QStringLiteral("-map"), QStringLiteral("0:v"), QStringLiteral("-map_chapters"),
                      QStringLiteral("1"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                      QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-g"),
                      QStringLiteral("25"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), clip});
        ffmpeg.waitForFinished(60000);
        QFile file(clip);
        const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (data.isEmpty()) {
            qCWarning(lcShots) << "no episode clip for the player";
            co_return;
        }
        QTcpServer server;
        serveClip(server, data);
        if (!server.listen(QHostAddress::LocalHost)) co_return;
        const QStringList names{QStringLiteral("S1 E1 · Arrival at Kestrel Bay"),
                                QStringLiteral("S1 E2 · The Lighthouse Keeper's Very Long Night at the Edge of "
                                               "the Northern Sea"),
                                QStringLiteral("S1 E3 · Low Tide")};
        ItemList::Vector episodes;
        for (int i = 0; i < names.size(); ++i) {
            MediaItem e;
            e.kind = MediaKind::movie;
            e.id = QStringLiteral("epshot%1").arg(i + 1);
            e.name = names.at(i);
            e.url = QStringLiteral("http://127.0.0.1:%1/ep%2.mkv").arg(server.serverPort()).arg(i + 1);
            episodes.push_back(makeItem(std::move(e)));
        }
        const ItemList list(std::move(episodes));
        NavGuard::reset();
        ItemRouter::instance().play(*list[0], std::nullopt, true, list);
        co_await settle(3500ms); // the chapters are read 2 s after the open
        QObject *session = Pages::instance().top();
        if (!session) co_return;
        QMetaObject::invokeMethod(session, "hideControls");
        co_await shot("player-skip-chip", "Player: an episode in its intro chapter, the skip chip (OK skips)");
        QMetaObject::invokeMethod(session, "showControls");
        co_await settle(200ms);
        for (int i = 0; i < 3; ++i) // from Play / pause past Forward and My list
            key(Qt::Key_Right);
        co_await shot("player-skip-button", "Player: the controls over the intro, the \"Skip intro\" button");
        QMetaObject::invokeMethod(session, "seekTo", Q_ARG(double, 23000.0));
        QMetaObject::invokeMethod(session, "hideControls");
        co_await settle(1200ms);
        co_await shot("player-up-next", "Player: the credits began, the up-next card counts down, Play now focused");
        key(Qt::Key_Right);
        co_await shot("player-up-next-cancel", "Player: the up-next card, Cancel focused");
        key(Qt::Key_Return);
        co_await shot("player-next-episode-chip",
                      "Player: the offer cancelled, the credits chip reads \"Next episode\"");
        Pages::instance().closeAll();
        co_await settle(300ms);
    }

    // A Matroska film made here (two audio tracks, subtitles, three chapters) served from loopback,
    // with each option sheet of the player, then the same stream as a live channel: behind live and
    // the catch-up sheet.
    QCoro::Task<> playerSheetShots() {
        QTemporaryDir dir;
        const QString meta = dir.filePath(QStringLiteral("chapters.txt"));
        const QString srt = dir.filePath(QStringLiteral("subs.srt"));
        const QString clip = dir.filePath(QStringLiteral("film.mkv"));
        {
            QFile m(meta);
            if (m.open(QIODevice::WriteOnly))
                m.write(";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=20000\ntitle=Opening titles\n"
                        "[CHAPTER]\nTIMEBASE=1/1000\nSTART=20000\nEND=50000\ntitle=The night train leaves the "
                        "station and the long journey north begins\n"
                        "[CHAPTER]\nTIMEBASE=1/1000\nSTART=50000\nEND=60000\ntitle=Credits\n");
            QFile t(srt);
            if (t.open(QIODevice::WriteOnly)) t.write("1\n00:00:00,000 --> 00:01:00,000\nAll aboard.\n");
        }
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {u"-loglevel"_qs, u"error"_qs, u"-nostdin"_qs, u"-y"_qs, u"-f"_qs, u"lavfi"_qs, u"-i"_qs,
                      u"testsrc2=size=640x360:rate=25:duration=60"_qs, u"-f"_qs, u"lavfi"_qs, u"-i"_qs,
                      u"sine=frequency=440:duration=60"_qs, u"-f"_qs, u"lavfi"_qs, u"-i"_qs,
                      u"sine=frequency=660:duration=60"_qs, u"-i"_qs, srt, u"-i"_qs, meta, u"-map"_qs, u"0:v"_qs,
                      u"-map"_qs, u"1:a"_qs, u"-map"_qs, u"2:a"_qs, u"-map"_qs, u"3:s"_qs, u"-map_chapters"_qs,
                      u"4"_qs, u"-c:v"_qs, u"libx264"_qs, u"-preset"_qs, u"ultrafast"_qs, u"-pix_fmt"_qs,
                      u"yuv420p"_qs, u"-c:a"_qs, u"aac"_qs, u"-c:s"_qs, u"srt"_qs, u"-metadata:s:a:0"_qs,
                      u"language=eng"_qs, u"-metadata:s:a:0"_qs, u"title=Stereo"_qs, u"-metadata:s:a:1"_qs,
                      u"language=spa"_qs, u"-metadata:s:a:1"_qs, u"title=Director's commentary"_qs,
                      u"-metadata:s:s:0"_qs, u"language=eng"_qs, clip});
        ffmpeg.waitForFinished(120000);
        QFile file(clip);
        const QByteArray stream = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (stream.isEmpty()) {
            qCWarning(lcShots) << "no film for the option sheets";
            co_return;
        }
        QTcpServer server;
        serveClip(server, stream);
        server.listen(QHostAddress::LocalHost);
        const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());

        MediaItem film;
        film.kind = MediaKind::movie;
        film.id = QStringLiteral("shots_night_train");
        film.name = QStringLiteral("Night Train S01E02");
        film.url = address + QStringLiteral("film.mkv");
        NavGuard::reset();
        ItemRouter::instance().play(film, std::nullopt);
        co_await settle(3000ms);
        auto *session = qobject_cast<PlayerSession *>(Pages::instance().top());
        if (!session || !session->player()) co_return;
        session->setChaptersForTesting(readChapters(*session->player()));
        session->player()->seek(26000);
        session->player()->pause();
        session->showControls();
        co_await shot("player-film-buttons", "Player: a film paused with its option buttons (chapters, audio, "
                                             "subtitles, speed, shaders, sleep timer)");
        session->pickSleep();
        co_await shot("player-sheet-sleep", "Player: the sleep timer sheet, Off checked and focused");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return); // 30 minutes
        co_await settle(300ms);
        session->showControls();
        co_await shot("player-sleep-countdown", "Player: 30 minutes chosen: the countdown in the top bar, the "
                                                "sleep button on");
        session->pickSpeed();
        co_await shot("player-sheet-speed", "Player: the speed sheet, 1.0x checked");
        key(Qt::Key_Escape);
        co_await settle(300ms);
        session->pickAudio();
        co_await shot("player-sheet-audio", "Player: the audio sheet with both tracks labelled; Off is checked "
                                            "because the virtual display has no sound output");
        key(Qt::Key_Escape);
        co_await settle(300ms);
        session->pickSubtitle();
        co_await shot("player-sheet-subtitles", "Player: the subtitle sheet of a film, Search online first");
        key(Qt::Key_Escape);
        co_await settle(300ms);
        session->pickShaders();
        co_await settle(300ms);
        key(Qt::Key_Return); // the first shader on
        co_await shot("player-sheet-shaders", "Player: the shader sheet, the first shader turned on by OK");
        key(Qt::Key_Return); // and off again
        key(Qt::Key_Escape);
        co_await settle(300ms);
        session->pickChapter();
        co_await shot("player-sheet-chapters", "Player: the chapter sheet, the second chapter current (26 s)");
        key(Qt::Key_Escape);
        co_await settle(300ms);
        QList<SubtitleHit> hits;
        const QStringList names{QStringLiteral("Night.Train.S01E02.1080p.WEB.H264-GROUP.srt"), QString(),
                                QStringLiteral("Night Train 1x02 - The Long Way North (2024) WEB-DL 1080p "
                                               "English SDH subtitles from the streaming release.srt"),
                                QStringLiteral("night.train.s01e02.720p.srt")};
        for (int i = 0; i < 30; ++i) {
            SubtitleHit h;
            h.fileId = QString::number(8700 + i);
            h.name = names[i % names.size()];
            h.language = i % 3 == 2 ? QStringLiteral("es") : QStringLiteral("en");
            h.hearingImpaired = i % 4 == 2;
            h.downloads = i == 1 ? 0 : 24000 / (i + 1);
            hits << h;
        }
        session->showSubtitleResults(film.name, hits,
                                     std::make_shared<SubtitleSearch>(QString(), QString(), QString()));
        co_await shot("player-sheet-subtitle-results", "Player: subtitle search results (25 of 30), two-line "
                                                       "names, a nameless result, SDH and download counts");
        key(Qt::Key_Escape);
        co_await settle(300ms);
        Pages::instance().closeAll();
        co_await settle(500ms);

        // The same stream as a live channel with a three-day archive.
        MediaItem channel;
        channel.kind = MediaKind::live;
        channel.id = QStringLiteral("shots_archive");
        channel.name = QStringLiteral("Archive News HD");
        channel.url = address + QStringLiteral("live.mkv");
        channel.arch = 3;
        ItemRouter::instance().openItem(channel, {});
        co_await settle(9000ms);
        session = qobject_cast<PlayerSession *>(Pages::instance().top());
        if (!session) co_return;
        session->rewindLive(5);
        co_await settle(1200ms);
        session->showControls();
        co_await shot("player-live-behind", "Player: a live channel 5 s behind: the amber text in the top bar "
                                            "and the Back to live button");
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qint64 hour = 3600 * 1000;
        const qint64 top = now - now % hour;
        ProgrammeList programmes;
        const QStringList titles{QStringLiteral("Morning Briefing"), QStringLiteral("World Report"),
                                 QStringLiteral("Markets Today with a rather long title that does not fit"),
                                 QStringLiteral("Weather")};
        for (qint64 at = top - 30 * hour; at <= top + 3 * hour; at += hour)
            programmes << Programme{titles[int((at / hour) % titles.size())], at, at + hour, std::nullopt};
        session->showCatchUp(channel, programmes, true);
        co_await shot("player-sheet-catchup", "Player: the catch-up sheet, the running programme first (from "
                                              "the start), then the past ones");
        key(Qt::Key_Escape);
        co_await settle(300ms);
        MediaItem none = channel;
        none.arch = 0;
        session->showCatchUp(none, programmes, false);
        co_await shot("player-sheet-catchup-empty", "Player: the catch-up sheet of a channel without an archive");
        key(Qt::Key_Escape);
        co_await settle(300ms);
        Pages::instance().closeAll();
        co_await settle(500ms);
    }

    // The mini player over the shell (minimised from the full-screen player, normal and TV), and a
    // live tile that kept the focus showing its muted preview.
    QCoro::Task<> miniShots(const ItemList &queue) {
        NavGuard::reset();
        ItemRouter::instance().openItem(*queue[0], queue);
        co_await settle(2500ms);
        if (QObject *session = Pages::instance().top()) QMetaObject::invokeMethod(session, "minimize");
        co_await settle(1500ms);
        co_await shot("mini-player", "Mini player: a channel minimised from the player, over the shell");
        set("tvMode", QStringLiteral("on"));
        co_await settle(1000ms);
        co_await shot("mini-player-tv", "Mini player in TV mode: 360 wide, 48 from the edges");
        set("tvMode", QStringLiteral("off"));
        MiniPlayer::instance().close();
        co_await settle(300ms);

        window()->setProperty("pickerPage", QStringLiteral("tiles"));
        co_await settle(500ms);
        QQuickItem *page = findIn(window()->contentItem(), QStringLiteral("tilesPage"));
        auto *model =
            page ? qobject_cast<MediaTileModel *>(page->property("tiles").value<QObject *>()) : nullptr;
        if (model) {
            ItemList::Vector tiles;
            for (qsizetype i = 0; i < queue.size() && i < 6; ++i)
                tiles.push_back(queue[i]);
            model->setItems(ItemList(std::move(tiles)));
            co_await settle(500ms);
            window()->requestActivate(); // previews play in the foreground only
            focus("tile1");
            co_await settle(3000ms); // the open delay, the stream, the fade
            co_await shot("tiles-live-preview", "Tiles: the focused live channel shows its muted preview");
        }
        window()->setProperty("pickerPage", QString());
        co_await settle(300ms);
    }

    // A Cast device for the pictures: its launch takes `launchMs` (and fails when `fails`), and it
    // reports the media playing or paused as a device does.
    class ShotCastLink : public CastLink {
    public:
        ShotCastLink(int launchMs, bool fails) : m_launchMs(launchMs), m_fails(fails) {}
        QCoro::Task<> launch() override {
            auto wait = QCoro::sleepFor(std::chrono::milliseconds(m_launchMs));
            co_await wait;
            if (m_fails) throw AppError(QStringLiteral("no answer"));
        }
        void send(const QString &, const nlohmann::ordered_json &message) override {
            const std::string type = message.value("type", std::string());
            if (type != "LOAD" && type != "PAUSE" && type != "PLAY") return;
            const QString state = type == "PAUSE" ? QStringLiteral("PAUSED") : QStringLiteral("PLAYING");
            QTimer::singleShot(50, this, [this, state] {
                Q_EMIT messageReceived(QJsonObject{
                    {QStringLiteral("type"), QStringLiteral("MEDIA_STATUS")},
                    {QStringLiteral("status"), QJsonArray{QJsonObject{{QStringLiteral("mediaSessionId"), 1},
                                                                      {QStringLiteral("playerState"), state}}}}});
            });
        }
        QCoro::Task<> close() override { co_return; }

    private:
        int m_launchMs;
        bool m_fails;
    };

    static QCoro::Task<QList<CastDevice>> shotCastSearch(QList<CastDevice> found, int ms, bool fails) {
        auto wait = QCoro::sleepFor(std::chrono::milliseconds(ms));
        co_await wait;
        if (fails) throw AppError(QStringLiteral("no network connection that can reach local devices"));
        co_return found;
    }

    // The Cast sheet over the player in its states, with a device search and devices of our own.
    QCoro::Task<> castShots(QObject *session) {
        CastController &cast = CastController::instance();
        // (the search itself is a free coroutine taking values: see the coroutine rules)
        cast.setDiscover([this] { return shotCastSearch(m_castFound, m_castSearchMs, m_castFails); });
        cast.setLinkFactory([](const CastDevice &device) {
            const bool fails = device.serviceName == QLatin1String("Chromecast-kitchen");
            return std::shared_ptr<CastLink>(new ShotCastLink(fails ? 600 : 2500, fails),
                                             [](CastLink *l) { l->deleteLater(); });
        });
        auto sheetItem = [this] { return findIn(window()->contentItem(), QStringLiteral("castSheet")); };

        QMetaObject::invokeMethod(session, "cast");
        co_await shot("cast-searching", "Cast sheet: looking for devices, Search again focused (held)");
        co_await settle(2500ms);
        co_await shot("cast-none", "Cast sheet: no devices found, with the hint");

        m_castFound = {CastDevice{QStringLiteral("Chromecast-living"), QStringLiteral("Chromecast - Living Room"),
                             QStringLiteral("192.168.1.42"), 8009},
                  CastDevice{QStringLiteral("Chromecast-kitchen"), QStringLiteral("Google Nest Hub - Kitchen"),
                             QStringLiteral("192.168.1.57"), 8009},
                  CastDevice{QStringLiteral("BRAVIA-4K"), QStringLiteral("BRAVIA 4K GB"),
                             QStringLiteral("192.168.1.60"), 8009}};
        m_castSearchMs = 300;
        key(Qt::Key_Return); // "Search again" has the focus
        co_await settle(800ms);
        focus("castDevice_0");
        co_await shot("cast-devices", "Cast sheet: three devices found, the first focused");
        key(Qt::Key_Return);
        co_await settle(300ms);
        co_await shot("cast-connecting", "Cast sheet: connecting to the first device, rows held");
        co_await settle(2800ms);
        co_await shot("cast-started", "Player: casting started, the sheet closed, playing here paused");
        co_await settle(2200ms);
        QMetaObject::invokeMethod(session, "cast");
        co_await settle(800ms);
        co_await shot("cast-casting", "Cast sheet opened again while casting: Pause focused, the device selected");
        key(Qt::Key_Return); // pause on the device
        co_await settle(400ms);
        co_await shot("cast-paused", "Cast sheet: the device reports the media paused, Resume focused");
        focus("castDevice_1");
        key(Qt::Key_Return);
        co_await settle(1200ms);
        co_await shot("cast-error", "Cast sheet: a device that does not answer, the red error text");
        m_castFails = true;
        focus("castSearchAgain");
        key(Qt::Key_Return);
        co_await settle(800ms);
        co_await shot("cast-search-failed", "Cast sheet: the search failed, only the red error text");
        if (QQuickItem *sheet = sheetItem()) QMetaObject::invokeMethod(sheet, "close", Q_ARG(QVariant, QVariant()));
        co_await settle(300ms);
        cast.setDiscover(CastController::defaultDiscover());
        cast.setLinkFactory(CastController::defaultLinkFactory());
    }

    // The play options sheet over the demo catalogue: a film with a resume position and two
    // other copies (1080p and 4K), wide, then after choices made by keys, and in a narrow window.
    QCoro::Task<> playOptionsShots() {
        AppState *app = QmlStates::objects().app;
        if (!app || app->shown()->movies.isEmpty()) co_return;
        const MediaItemPtr film = app->shown()->movies.at(0);
        ItemList::Vector copies;
        for (const char *tag : {"1080p", "4K"}) {
            MediaItem copy = *film;
            copy.id = film->id + QStringLiteral("_") + QString::fromLatin1(tag);
            copy.name = film->name + QStringLiteral(" ") + QString::fromLatin1(tag);
            copies.push_back(makeItem(std::move(copy)));
        }
        const ItemList versions(std::move(copies));
        // Opens the sheet on the film (resume at 12:05) with its two copies; false when it did not.
        auto open = [&]() -> bool {
            bool ok = false;
            const QVariant extra = QVariantMap{{QStringLiteral("resumeMs"), 725'000.0}};
            QMetaObject::invokeMethod(window(), "openSheet", Q_RETURN_ARG(bool, ok),
                                      Q_ARG(QString, QStringLiteral("playOptions")), Q_ARG(QString, film->key()),
                                      Q_ARG(QVariant, extra));
            QQuickItem *sheet = ok ? findIn(window()->contentItem(), QStringLiteral("playOptionsSheet")) : nullptr;
            auto *model = sheet ? qobject_cast<PlayOptionsModel *>(sheet->property("model").value<QObject *>())
                                : nullptr;
            if (!model) {
                qCWarning(lcShots) << "no play options sheet";
                return false;
            }
            model->setVersions(versions);
            return true;
        };
        auto focusedName = [this] {
            QQuickItem *f = window()->activeFocusItem();
            return f ? f->objectName() : QString();
        };
        auto pressUntil = [&](int k, const QString &prefix) {
            for (int i = 0; i < 12 && !focusedName().startsWith(prefix); ++i)
                key(k);
        };

        if (!open()) co_return;
        co_await shot("play-options-wide", "Play options, window 1280 px: resume at 12:05, three copies, "
                                           "Resume focused");
        key(Qt::Key_Up); // the speed chips: 1.5×
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Right);
        key(Qt::Key_Return);
        pressUntil(Qt::Key_Up, QStringLiteral("chip_subtitles_")); // subtitles: Spanish
        pressUntil(Qt::Key_Left, QStringLiteral("chip_subtitles_0"));
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Right);
        key(Qt::Key_Return);
        pressUntil(Qt::Key_Up, QStringLiteral("chip_copy_")); // the 1080p copy
        pressUntil(Qt::Key_Left, QStringLiteral("chip_copy_0"));
        key(Qt::Key_Right);
        key(Qt::Key_Return);
        co_await shot("play-options-chosen", "Play options: the 1080p copy, Spanish subtitles and 1.5× chosen by "
                                             "keys; the button reads Play");
        key(Qt::Key_Escape);
        co_await settle(300ms);

        const QSize size = window()->size();
        window()->resize(600, size.height());
        co_await settle(500ms);
        if (open())
            co_await shot("play-options-narrow", "Play options, window 600 px: the chips wrap, the sections "
                                                 "scroll between the title and the button");
        key(Qt::Key_Escape);
        window()->resize(size);
        co_await closeSheets();
    }

    // The guide tab over a playlist with an XMLTV guide from a loopback server ("/guide.m3u",
    // "/guide.xml", which answers 500 once `m_guideFails` is set): the grid wide, narrow and in TV
    // mode, the list mode and a failed guide with Retry. Runs last: the library it loads stays.
    QCoro::Task<> guideShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        startGuideServer();
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_guideServer.serverPort());
        window()->setProperty("gallery", false);
        window()->setProperty("pickerPage", QString());
        set("layout", QStringLiteral("marquee"));
        set("tvMode", QStringLiteral("off"));
        app->setChannelFilter(ChannelFilter{});
        Source source;
        source.name = QStringLiteral("Guide");
        source.type = SourceType::m3u;
        source.url = base + QStringLiteral("/guide.m3u");
        QCoro::Task<> adding = app->addSource(source);
        co_await adding;
        co_await settle(800ms);
        QQuickItem *shell = findIn(window()->contentItem(), QStringLiteral("shellScreen"));
        QObject *st = shell ? shell->property("shellState").value<QObject *>() : nullptr;
        if (!st) {
            qCWarning(lcShots) << "no shell for the guide";
            co_return;
        }
        QMetaObject::invokeMethod(st, "select", Q_ARG(int, 2));
        co_await settle(2500ms);
        // The programme on now of the second channel: the pane shows it with what follows.
        for (int i = 0; i < 6; ++i) {
            QQuickItem *cell = findIn(window()->contentItem(), QStringLiteral("guideCell1_%1").arg(i));
            if (cell && cell->property("airing").toBool()) {
                cell->forceActiveFocus(Qt::TabFocusReason);
                break;
            }
        }
        co_await settle(400ms);
        co_await shot("guide-grid", "Guide: the time grid, the programme on now of the second channel focused, "
                                    "the pane with what follows");
        const QSize size = window()->size();
        window()->resize(600, size.height());
        co_await settle(600ms);
        focus("guideCell0_2");
        co_await settle(400ms);
        co_await shot("guide-grid-narrow", "Guide, window 600 px: the small pane with icon buttons, the grid");
        window()->resize(size);
        set("tvMode", QStringLiteral("on"));
        co_await settle(600ms);
        focus("guideCell2_4");
        co_await settle(400ms);
        co_await shot("guide-grid-tv", "Guide in TV mode: a focused programme glows");
        set("tvMode", QStringLiteral("off"));
        co_await settle(400ms);
        focus("guideModeList");
        key(Qt::Key_Return);
        co_await settle(800ms);
        focus("guideListRow1");
        co_await settle(300ms);
        co_await shot("guide-list", "Guide, list mode: each channel with its short guide (none for a playlist)");
        focus("guideModeGrid");
        key(Qt::Key_Return);
        co_await settle(300ms);
        m_guideFails = true;
        QCoro::Task<> loading = app->loadGuide(true);
        co_await loading;
        co_await settle(600ms);
        focus("guideRetry");
        co_await shot("guide-error", "Guide: the guide failed to load, the error and Retry");
        m_guideFails = false;
    }

    // The prime home over a playlist with logos and its guide: the header's hint before a programme
    // had the focus, the programme on now after moving into the grid by keys (the live badge over
    // the logo, the preview of an address that does not answer staying on it), a later programme,
    // a narrow window and TV mode.
    QCoro::Task<> primeShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        startPictureServer();
        if (!m_primeServer.isListening()) {
            answerEach(m_primeServer, [this](const QByteArray &head) {
                const QByteArray path = targetOf(head);
                if (path == "/prime.m3u") return Answer{primePlaylist()};
                if (path == "/guide.xml") return Answer{guideXml()};
                return Answer{{}, {}, "404 Not Found"};
            });
            if (!m_primeServer.listen(QHostAddress::LocalHost)) qCWarning(lcShots) << "no prime server";
        }
        const std::optional<Source> before = app->current();
        Source source;
        source.name = QStringLiteral("Prime pictures");
        source.type = SourceType::m3u;
        source.url = QStringLiteral("http://127.0.0.1:%1/prime.m3u").arg(m_primeServer.serverPort());
        app->setChannelFilter(ChannelFilter{});
        co_await addAndLoad(source);
        set("layout", QStringLiteral("prime"));
        selectTab(0);
        co_await settle(2500ms);
        co_await shot("prime-home", "Prime home: the guide under the header's hint, before a programme had the focus");

        // Into the grid by keys: the second channel's name, then Right up to the programme on now.
        focus("guideName1");
        for (int i = 0; i < 4; ++i) {
            key(Qt::Key_Right);
            QQuickItem *cell = window()->activeFocusItem();
            if (cell && cell->property("airing").toBool()) break;
        }
        co_await settle(400ms);
        co_await shot("prime-home-live", "Prime home: the programme on now focused, LIVE over the channel's logo, "
                                         "time left, Watch channel");
        key(Qt::Key_Right);
        co_await settle(400ms);
        co_await shot("prime-home-later", "Prime home: Right to the next programme, the logo alone and when it starts");
        const QSize size = window()->size();
        window()->resize(600, size.height());
        co_await settle(800ms);
        key(Qt::Key_Down);
        co_await settle(400ms);
        co_await shot("prime-home-narrow", "Prime home, window 600 px: the low header without Watch channel");
        window()->resize(size);
        set("tvMode", QStringLiteral("on"));
        co_await settle(800ms);
        key(Qt::Key_Right);
        co_await settle(400ms);
        co_await shot("prime-home-tv", "Prime home in TV mode: Right to the next programme, which glows");
        set("tvMode", QStringLiteral("off"));
        // Its miniature in the layout picker.
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(500ms);
        focus("card-prime");
        co_await shot("prime-picker", "Layout picker: the Prime Time card focused, its miniature");
        window()->setProperty("pickerPage", QString());
        set("layout", QStringLiteral("marquee"));
        co_await settle(300ms);
        if (before) co_await app->activate(*before);
        co_await app->removeSource(source);
        co_await settle(300ms);
    }

    // The tonight home over the playlist and guide of the prime pictures (logos, programmes from two
    // hours ago): each day wide with the first line's details, the focus moved down the timeline and
    // into the panel, a narrow window, TV mode, and a source without a guide.
    QCoro::Task<> tonightShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        startPictureServer();
        if (!m_primeServer.isListening()) {
            answerEach(m_primeServer, [this](const QByteArray &head) {
                const QByteArray path = targetOf(head);
                if (path == "/prime.m3u") return Answer{primePlaylist()};
                if (path == "/guide.xml") return Answer{guideXml()};
                return Answer{{}, {}, "404 Not Found"};
            });
            if (!m_primeServer.listen(QHostAddress::LocalHost)) qCWarning(lcShots) << "no prime server";
        }
        const std::optional<Source> before = app->current();
        app->clearRecents();
        app->clearFavorites();
        set("layout", QStringLiteral("tonight"));
        selectTab(0);
        co_await settle(1000ms);
        co_await shot("tonight-no-guide", "Tonight home, a source without a TV guide: the message, the panel "
                                          "asking to pick a line");
        Source source;
        source.name = QStringLiteral("Tonight pictures");
        source.type = SourceType::m3u;
        source.url = QStringLiteral("http://127.0.0.1:%1/prime.m3u").arg(m_primeServer.serverPort());
        app->setChannelFilter(ChannelFilter{});
        co_await addAndLoad(source);
        for (int i = 0; i < 100 && app->guideLoading(); ++i)
            co_await settle(100ms);
        const CatalogPtr shown = app->shown();
        if (shown->live.size() > 2) {
            app->toggleFavorite(*shown->live.at(2));
            app->markWatched(shown->live.at(0));
        }
        co_await settle(1500ms);
        co_await shot("tonight", "Tonight home, 1280 wide, Tonight: the timeline, the first line current and "
                                 "focused, its details and buttons");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await settle(400ms);
        co_await shot("tonight-focus", "Tonight home: Down twice, the third line current, the panel follows");
        key(Qt::Key_Right);
        co_await settle(300ms);
        co_await shot("tonight-panel", "Tonight home: Right, the panel's main button focused");
        const char *const days[] = {"now", "tomorrow", "catchup"};
        const int chips[] = {0, 2, 3};
        for (int d = 0; d < 3; ++d) {
            focus(QByteArray("tonightDay" + QByteArray::number(chips[d])).constData());
            key(Qt::Key_Return);
            co_await settle(600ms);
            co_await shot(QStringLiteral("tonight-day-%1").arg(QLatin1String(days[d])),
                          "Tonight home: the day chip chosen, its lines or its message");
        }
        co_await tonightArchiveShot();
        focus("tonightDay1");
        key(Qt::Key_Return);
        const QSize size = window()->size();
        window()->resize(600, size.height());
        co_await settle(800ms);
        focus("tonightLine0");
        co_await settle(300ms);
        co_await shot("tonight-narrow", "Tonight home, window 600 wide: the product label, the column alone, "
                                        "subtitles with the length");
        window()->resize(size);
        set("tvMode", QStringLiteral("on"));
        co_await settle(800ms);
        focus("tonightLine1");
        co_await settle(300ms);
        co_await shot("tonight-tv", "Tonight home in TV mode: the second line focused with the ring and glow");
        set("tvMode", QStringLiteral("off"));
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(500ms);
        focus("card-tonight");
        co_await shot("tonight-picker", "Layout picker: the Tonight card focused, its miniature");
        window()->setProperty("pickerPage", QString());
        app->clearFavorites();
        app->clearRecents();
        set("layout", QStringLiteral("marquee"));
        co_await settle(300ms);
        if (before) co_await app->activate(*before);
        co_await app->removeSource(source);
        co_await settle(300ms);
    }

    // The Catch-up day over an Xtream account whose channels keep three days of archive (the
    // prime pictures' guide, served as its xmltv.php): the second archive line selected, with
    // "From the start" in the panel. The tonight source is current again afterwards.
    QCoro::Task<> tonightArchiveShot() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        if (!m_archiveServer.isListening()) {
            answerEach(m_archiveServer, [](const QByteArray &head) {
                const QUrl url(QString::fromLatin1("http://x" + targetOf(head)));
                if (url.path() == u"/xmltv.php") return Answer{guideXml(), "application/xml"};
                if (url.path() != u"/player_api.php") return Answer{{}, {}, "404 Not Found"};
                const QString action = QUrlQuery(url).queryItemValue(QStringLiteral("action"));
                if (action.isEmpty())
                    return Answer{R"({"user_info":{"auth":1,"status":"Active","exp_date":null,"is_trial":"0",)"
                                  R"("active_cons":"0","max_connections":"1"},"server_info":{"timestamp_now":0}})",
                                  "application/json"};
                if (action == u"get_live_categories")
                    return Answer{R"([{"category_id":"1","category_name":"News"}])", "application/json"};
                if (action != u"get_live_streams") return Answer{"[]", "application/json"};
                QByteArray live = "[";
                const QStringList names = guideNames();
                for (int i = 0; i < names.size(); ++i)
                    live += QByteArray(i ? "," : "") + "{\"num\":" + QByteArray::number(i + 1) + ",\"name\":\"" +
                            names.at(i).toUtf8() + "\",\"stream_type\":\"live\",\"stream_id\":" +
                            QByteArray::number(i + 1) + ",\"category_id\":\"1\",\"epg_channel_id\":\"g" +
                            QByteArray::number(i) + "\",\"tv_archive\":1,\"tv_archive_duration\":3}";
                return Answer{live + "]", "application/json"};
            });
            if (!m_archiveServer.listen(QHostAddress::LocalHost)) qCWarning(lcShots) << "no archive server";
        }
        const std::optional<Source> before = app->current();
        Source source;
        source.name = QStringLiteral("Archive pictures");
        source.type = SourceType::xtream;
        source.url = QStringLiteral("http://127.0.0.1:%1").arg(m_archiveServer.serverPort());
        source.user = QStringLiteral("viewer");
        source.pass = QStringLiteral("secret");
        co_await addAndLoad(source);
        for (int i = 0; i < 100 && !app->guideLoaded(); ++i) {
            if (!app->guideLoading()) startDetached(app->loadGuide(false));
            co_await settle(100ms);
        }
        focus("tonightDay3");
        key(Qt::Key_Return);
        co_await settle(600ms);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await settle(400ms);
        co_await shot("tonight-archive", "Tonight home, Catch-up over an account with archive: the second line "
                                         "selected, Details and From the start in the panel");
        if (before) co_await app->activate(*before);
        co_await app->removeSource(source);
        co_await settle(600ms);
    }

    QByteArray primePlaylist() const {
        QByteArray out = "#EXTM3U url-tvg=\"http://127.0.0.1:" + QByteArray::number(m_primeServer.serverPort()) +
                         "/guide.xml\"\n";
        const QByteArray pictures = "http://127.0.0.1:" + QByteArray::number(m_server.serverPort());
        const QStringList names = guideNames();
        for (int i = 0; i < names.size(); ++i)
            out += "#EXTINF:-1 tvg-id=\"g" + QByteArray::number(i) + "\" tvg-logo=\"" + pictures + "/logo-" +
                   QByteArray::number(i) + "\" group-title=\"" + (i % 2 ? "Entertainment" : "News") + "\"," +
                   names.at(i).toUtf8() + "\nhttp://127.0.0.1:9/g" + QByteArray::number(i) + ".ts\n";
        return out;
    }

    void startGuideServer() {
        if (m_guideServer.isListening()) return;
        answerEach(m_guideServer, [this](const QByteArray &head) {
            const QByteArray path = targetOf(head);
            if (path == "/guide.m3u") return Answer{guidePlaylist()};
            if (path == "/guide.xml" && !m_guideFails) return Answer{guideXml()};
            return Answer{{}, {}, "500 Internal Server Error"};
        });
        if (!m_guideServer.listen(QHostAddress::LocalHost)) qCWarning(lcShots) << "no guide server";
    }

    static QStringList guideNames() {
        return {QStringLiteral("Harbour News"), QStringLiteral("Alpine Sport"), QStringLiteral("Cinema Classics"),
                QStringLiteral("Kids Planet"), QStringLiteral("Weather Now"), QStringLiteral("Jazz Lounge"),
                QStringLiteral("Science Channel with a rather long name"), QStringLiteral("Travel & Food"),
                QStringLiteral("Documentary One"), QStringLiteral("Comedy Central Europe")};
    }

    QByteArray guidePlaylist() const {
        QByteArray out = "#EXTM3U url-tvg=\"http://127.0.0.1:" + QByteArray::number(m_guideServer.serverPort()) +
                         "/guide.xml\"\n";
        const QStringList names = guideNames();
        for (int i = 0; i < names.size(); ++i)
            out += "#EXTINF:-1 tvg-id=\"g" + QByteArray::number(i) + "\" group-title=\"" +
                   (i % 2 ? "Entertainment" : "News") + "\"," + names.at(i).toUtf8() + "\nhttp://127.0.0.1:9/g" +
                   QByteArray::number(i) + ".ts\n";
        return out;
    }

    static QByteArray guideXml() {
        static const char *titles[] = {"Morning Report", "World Today", "The Big Match", "Film: The Long Road",
                                       "Cartoon Hour", "Forecast", "Late Jazz", "Street Food Asia",
                                       "Wild Coasts", "Stand-up Night", "Evening News", "Quiz Time"};
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qint64 half = 1'800'000;
        const qint64 from = now - now % half - 4 * half;
        auto stamp = [](qint64 ms) -> QByteArray {
            return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
                   " +0000";
        };
        QByteArray out = "<?xml version=\"1.0\"?>\n<tv>\n";
        const QStringList names = guideNames();
        for (int c = 0; c < names.size(); ++c) {
            if (c == 4) continue; // one channel without guide data
            qint64 at = from - (c % 3) * half / 2;
            for (int p = 0; at < from + 24 * half; ++p) {
                const qint64 length = half * (1 + (c + p) % 3);
                out += "<programme channel=\"g" + QByteArray::number(c) + "\" start=\"" + stamp(at) + "\" stop=\"" +
                       stamp(at + length) + "\"><title>" + titles[(c * 5 + p) % 12] + "</title></programme>\n";
                at += length;
            }
        }
        return out + "</tv>\n";
    }

    // One answer of the pictures' loopback servers: the body with its status line and type (no
    // Content-Type header when empty) and any further header lines, each ending in "\r\n".
    struct Answer {
        Answer(QByteArray body, QByteArray type = {}, QByteArray status = "200 OK")
            : body(std::move(body)), type(std::move(type)), status(std::move(status)) {}
        QByteArray body;
        QByteArray type;
        QByteArray status;
        QByteArray headers;
    };
    // The path and query of a request's first line ("GET /a?b HTTP/1.1" gives "/a?b").
    static QByteArray targetOf(const QByteArray &head) {
        const qsizetype from = head.indexOf(' ') + 1;
        return head.mid(from, head.indexOf(' ', from) - from);
    }
    // Answers each connection to `server` once, with what `respond` gives for the request's head,
    // and closes it. `respond` may hold references that outlive the server.
    static void answerEach(QTcpServer &server, std::function<Answer(const QByteArray &head)> respond) {
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, respond] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, respond] {
                    const Answer a = respond(socket->readAll());
                    QByteArray head = "HTTP/1.1 " + a.status + "\r\n";
                    if (!a.type.isEmpty()) head += "Content-Type: " + a.type + "\r\n";
                    socket->write(head + a.headers + "Content-Length: " + QByteArray::number(a.body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + a.body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // Pictures for the tiles: a loopback server that answers "/poster-<n>" with a drawn poster,
    // "/logo-<n>" with a wide logo, and anything else with bytes that are no image.
    void startPictureServer() {
        if (m_server.isListening()) return;
        answerEach(m_server, [](const QByteArray &head) {
            const QByteArray path = targetOf(head);
            if (path.startsWith("/poster-") || path.startsWith("/logo-"))
                return Answer{drawnPicture(path.startsWith("/logo-"), path.mid(path.indexOf('-') + 1).toInt()),
                              "image/png"};
            return Answer{"not an image", "text/plain", path.startsWith("/missing") ? "404 Not Found" : "200 OK"};
        });
        if (!m_server.listen(QHostAddress::LocalHost)) qCWarning(lcShots) << "no picture server";
    }

    static QByteArray drawnPicture(bool logo, int n) {
        static const QColor colours[] = {QColor(0xd9480f), QColor(0x1971c2), QColor(0x2f9e44),
                                         QColor(0x862e9c)};
        const QColor c = colours[n % 4];
        QImage image(logo ? QSize(480, 270) : QSize(400, 600), QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, image.width(), image.height());
        g.setColorAt(0, c.lighter(140));
        g.setColorAt(1, c.darker(220));
        p.fillRect(image.rect(), g);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(logo ? 96 : 120);
        f.setBold(true);
        p.setFont(f);
        p.drawText(image.rect(), Qt::AlignCenter, logo ? QStringLiteral("TV%1").arg(n) : QString::number(n));
        p.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // A tile in each state, the navigation bars, the screensaver, the reminder banner and the PIN pad.
    // The film page: as routing opens it from the library (no position, from the item alone),
    // then a film with full details (cast, genres, the file's facts, another copy in the library)
    // with a position and autoResume on and off, watched, each tab, a narrow window and TV mode.
    QCoro::Task<> filmPageShots() {
        AppState *app = QmlStates::objects().app;
        SettingsState *settings = QmlStates::objects().settings;
        if (!app || !settings) co_return;
        Pages::instance().closeAll();
        co_await closeSheets();
        // The demo films (the pictures before leave a library of channels only).
        if (app->shown()->movies.size() < 3) {
            QCoro::Task<> activating = app->activate(AppState::demoSource());
            co_await activating;
            co_await settle(500ms);
        }
        if (app->shown()->movies.size() < 3) {
            qCWarning(lcShots) << "no films for the film page";
            co_return;
        }
        set("layout", QStringLiteral("marquee"));
        set("tvMode", QStringLiteral("off"));
        co_await settle(300ms);
        startPictureServer();
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
        const ItemList films = app->shown()->movies;
        const QSize wide = window()->size();

        NavGuard::reset();
        ItemRouter::instance().openItem(*films.at(0));
        co_await settle(800ms);
        if (!qobject_cast<FilmPageModel *>(Pages::instance().top()))
            qCWarning(lcShots) << "the film page did not open";
        else
            co_await shot("film-page", "Film page from routing: no position, Play focused, Overview from the item alone");
        Pages::instance().closeAll();
        co_await settle(300ms);

        // Another copy of the third demo film, in 4K, with its details.
        MediaItem copy = *films.at(2);
        copy.id = QStringLiteral("shots-4k");
        copy.name = films.at(2)->name + QStringLiteral(" 4K");
        copy.poster = base + QStringLiteral("poster-3");
        const MediaItemPtr film = makeItem(std::move(copy));
        TmdbInfo info;
        info.overview = QStringLiteral(
            "A lonely young woman searches the cold lands for the baby dragon she raised, a journey that "
            "takes her through snow, markets and the lair of a much larger beast.");
        info.voteAverage = 7.4;
        info.year = QStringLiteral("2010");
        info.runtime = 75;
        info.certification = QStringLiteral("PG-13");
        info.tagline = QStringLiteral("The search for a lost friend.");
        // No backdrop: the hero blurs the poster.
        info.genres = {QStringLiteral("Animation"), QStringLiteral("Fantasy"), QStringLiteral("Drama")};
        info.directors = {QStringLiteral("Colin Levy")};
        info.countries = {QStringLiteral("Netherlands")};
        info.trailerKey = QStringLiteral("eRsGyueVLvQ");
        for (const auto &[name, role] : {std::pair{"Halina Reijn", "Sintel"}, std::pair{"Thom Hoffman", "Shaman"},
                                         std::pair{"Anna Bergman", "Young Sintel"}})
            info.cast << Person{QString::fromUtf8(name), QString::fromUtf8(role), std::nullopt};
        TechInfo tech;
        tech.videoCodec = QStringLiteral("hevc");
        tech.audioCodec = QStringLiteral("eac3");
        tech.container = QStringLiteral("mkv");
        tech.audioLanguage = QStringLiteral("eng");
        tech.width = 3840;
        tech.height = 2160;
        tech.audioChannels = 6;
        tech.bitrate = 18500;
        info.tech = tech;
        FilmPageModel *page = nullptr;
        auto open = [&] {
            Pages::instance().closeAll();
            auto answer = [info](MediaItem) -> QCoro::Task<std::optional<TmdbInfo>> { co_return info; };
            page = new FilmPageModel(app, settings, film, answer);
            Pages::instance().push(FilmPageModel::page(), page,
                                   {{QStringLiteral("model"), QVariant::fromValue<QObject *>(page)}});
        };

        app->savePosition(*film, 12min + 34s, 75min);
        open();
        co_await settle(1200ms);
        co_await shot("film-page-resume",
                      "Film page: position 12:34 and autoResume on: Resume focused, then Start over; time left, progress");
        settings->set(QStringLiteral("autoResume"), Json(false));
        open();
        co_await settle(800ms);
        co_await shot("film-page-resume-off",
                      "Film page: position and autoResume off: Play from start focused, then Resume 12:34");
        settings->set(QStringLiteral("autoResume"), Json(true));
        app->setWatched({film}, true);
        app->toggleFavorite(*film);
        open();
        co_await settle(800ms);
        co_await shot("film-page-watched", "Film page: watched (Watch again, Mark not watched), In My list");
        app->toggleFavorite(*film);
        app->setWatched({film}, false);

        const std::pair<int, const char *> tabs[] = {
            {1, "Film page: Cast"},
            {2, "Film page: More like this (the same category)"},
            {3, "Film page: Details (Facts, The file, Other copies in your library)"},
        };
        for (const auto &[tab, caption] : tabs) {
            page->setTab(tab);
            co_await settle(300ms);
            if (tab == 3) {
                // Down into the tab, so that the page scrolls to the other copies.
                key(Qt::Key_Down);
                key(Qt::Key_Down);
            }
            co_await shot(QStringLiteral("film-page-tab-%1").arg(tab), QString::fromLatin1(caption));
        }
        open();
        window()->resize(600, wide.height());
        co_await settle(800ms);
        co_await shot("film-page-narrow", "Film page, window 600 px: the buttons wrap");
        page->setTab(3);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await shot("film-page-narrow-details", "Film page, window 600 px: Details");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        open();
        co_await settle(800ms);
        co_await shot("film-page-tv", "Film page in TV mode: Play focused");
        key(Qt::Key_Down);
        co_await shot("film-page-tv-tabs", "Film page in TV mode: Down to the tabs");
        set("tvMode", QStringLiteral("off"));
        Pages::instance().closeAll();
        co_await settle(300ms);
    }

    QCoro::Task<> tileShots() {
        AppState *app = QmlStates::objects().app;
        if (!app || app->shown()->live.size() < 3 || app->shown()->movies.size() < 2) co_return;
        startPictureServer();
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
        auto withPicture = [&](const MediaItemPtr &from, const QString &name, const QString &picture) {
            MediaItem copy = *from;
            copy.name = name;
            copy.poster = picture.isEmpty() ? OptText() : OptText(base + picture);
            return makeItem(std::move(copy));
        };
        const CatalogPtr shown = app->shown();
        ItemList::Vector items{
            withPicture(shown->live.at(0), shown->live.at(0)->name, QStringLiteral("logo-1")),
            withPicture(shown->live.at(1), shown->live.at(1)->name, QStringLiteral("logo-2")),
            withPicture(shown->live.at(2), shown->live.at(2)->name, QStringLiteral("logo-3")),
            withPicture(shown->movies.at(0), shown->movies.at(0)->name, QStringLiteral("poster-4")),
            withPicture(shown->live.at(0), QStringLiteral("A channel without a logo"), QString()),
            withPicture(shown->movies.at(1),
                        QStringLiteral("A film whose poster is broken, with a long name"),
                        QStringLiteral("broken")),
        };

        co_await closeSheets();
        window()->setProperty("pickerPage", QStringLiteral("tiles"));
        co_await settle(500ms);
        QQuickItem *page = findIn(window()->contentItem(), QStringLiteral("tilesPage"));
        auto *model =
            page ? qobject_cast<MediaTileModel *>(page->property("tiles").value<QObject *>()) : nullptr;
        if (!model) {
            qCWarning(lcShots) << "no tiles page";
            co_return;
        }
        model->setItems(ItemList(std::move(items)));
        co_await settle(1500ms);
        focus("tile1");
        co_await shot("tiles-states",
                      "Tiles: plain, focused, offline, favourite, kind icon, poster fallback");
        set("tvMode", QStringLiteral("on"));
        co_await settle(500ms);
        focus("tile1");
        co_await shot("tiles-states-tv", "Tiles in TV mode: the focused tile grows and glows");
        set("tvMode", QStringLiteral("off"));

        window()->setProperty("pickerPage", QStringLiteral("nav"));
        co_await settle(500ms);
        co_await shot("nav-bars",
                      "Navigation bars: top (Marquee), top (Spotlight), launcher, bottom with More");
        focus("phoneNav");
        QQuickItem *phone = findIn(window()->contentItem(), QStringLiteral("phoneNav"));
        if (phone) QMetaObject::invokeMethod(phone, "openMore");
        co_await shot("nav-phone-more", "Bottom bar: the More sheet of the remaining tabs");
        key(Qt::Key_Escape);
        set("layout", QStringLiteral("bento"));
        co_await settle(300ms);
        co_await shot("nav-bars-bento", "Navigation bars of the Bento layout (block tabs)");
        set("layout", QStringLiteral("daylight"));
        co_await settle(300ms);
        co_await shot("nav-bars-daylight", "Navigation bars of the Daylight layout (capsule tabs, light)");
        set("layout", QStringLiteral("marquee"));
        window()->setProperty("pickerPage", QString());
        co_await settle(300ms);

        // The PIN pad: two digits typed, then a mismatch on the repeat.
        bool opened = false;
        QMetaObject::invokeMethod(window(), "openPinPad", Q_RETURN_ARG(bool, opened));
        co_await settle(300ms);
        co_await shot("pin-pad", "PIN pad: Choose a PIN, the key 1 focused");
        key(Qt::Key_1, QStringLiteral("1"));
        key(Qt::Key_2, QStringLiteral("2"));
        key(Qt::Key_Right);
        co_await shot("pin-pad-two", "PIN pad: two digits typed, the key 2 focused");
        key(Qt::Key_3, QStringLiteral("3"));
        key(Qt::Key_4, QStringLiteral("4"));
        co_await settle(300ms);
        for (QChar c : QStringLiteral("1235"))
            key(Qt::Key_0 + (c.unicode() - '0'), QString(c));
        co_await shot("pin-pad-mismatch", "PIN pad: Enter it again, The two PINs do not match");
        key(Qt::Key_Escape);
        co_await settle(300ms);

        // The reminder banner: a programme on the first channel starting in two minutes.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        auto adding =
            app->addReminder(*shown->live.at(0),
                             Programme{QStringLiteral("Evening news"), now + 120'000, now + 1'920'000, {}});
        co_await adding;
        app->checkReminders();
        co_await settle(300ms);
        co_await shot("reminder-banner", "Reminder banner: Evening news, Watch focused");
        if (app->banner()) app->dismissBanner();
        co_await settle(300ms);

        // The screensaver over the shell, with the tiles' posters.
        QQuickItem *saver = findIn(window()->contentItem(), QStringLiteral("screensaver"));
        QObject *watch = saver ? saver->property("watch").value<QObject *>() : nullptr;
        if (watch) QMetaObject::invokeMethod(watch, "show");
        co_await settle(200ms);
        // The demo catalogue has no posters: the screensaver gets those of the picture server.
        if (QQuickItem *loader = findIn(window()->contentItem(), QStringLiteral("screensaverView"))) {
            QStringList posters;
            for (int i = 1; i <= 8; ++i)
                posters << base + QStringLiteral("poster-%1").arg(i);
            if (QObject *view = loader->property("item").value<QObject *>())
                view->setProperty("images", posters);
        }
        co_await settle(1500ms);
        co_await shot("screensaver", "Screensaver: drifting posters, the clock and the brand");
        key(Qt::Key_Space, QStringLiteral(" "));
        co_await settle(300ms);
    }

    // The series page: loading, then a series with specials and two seasons, some episodes
    // watched, one started and a new one; every tab; a narrow window and TV mode.
    QCoro::Task<> seriesPageShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        startPictureServer();
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
        Pages::instance().closeAll();
        co_await closeSheets();
        set("layout", QStringLiteral("marquee"));
        set("tvMode", QStringLiteral("off"));
        co_await settle(300ms);

        MediaItem s;
        s.kind = MediaKind::series;
        s.id = QStringLiteral("shots-harbour");
        s.name = QStringLiteral("Harbour Lights");
        s.poster = base + QStringLiteral("poster-2");
        s.rating = QStringLiteral("8.1");
        const MediaItemPtr series = makeItem(std::move(s));
        const QDate today = QDate::currentDate();
        QList<Episode> episodes;
        auto add = [&](int season, int number, const QString &title, std::optional<int> minutes, const QString &plot,
                       const QDate &aired) {
            Episode e;
            e.id = QStringLiteral("hl%1%2").arg(season).arg(number);
            e.season = season;
            e.episodeNum = number;
            e.title = title;
            e.url = base + QStringLiteral("missing-") + e.id;
            e.minutes = minutes;
            if (!plot.isEmpty()) e.plot = plot;
            if (aired.isValid()) e.released = aired.toString(Qt::ISODate);
            episodes << e;
        };
        add(0, 1, QStringLiteral("Behind the Lights"), 24, QStringLiteral("The cast on a winter at sea."),
            today.addYears(-1));
        add(1, 1, QStringLiteral("Arrival at Kestrel Bay"), 52,
            QStringLiteral("A new keeper comes to the island the week the ferry stops running."), today.addYears(-1));
        add(1, 2, QStringLiteral("The Lighthouse Keeper's Very Long Night at the Edge of the Northern Sea"), 48,
            QStringLiteral("A storm cuts the power."), today.addYears(-1));
        add(1, 3, QStringLiteral("Low Tide"), 47, QString(), today.addYears(-1));
        add(2, 1, QStringLiteral("The Return"), 50,
            QStringLiteral("Six months on, a letter arrives that nobody on the island wants to open, and the "
                           "keeper is asked to choose between the light and the only family she has left."),
            today.addDays(-60));
        add(2, 2, QStringLiteral("Fog Signals"), 46, QStringLiteral("The horn sounds for a ship that is not there."),
            today.addDays(-30));
        add(2, 3, QStringLiteral("Salt"), 49, QStringLiteral("A body on the shingle."), today.addDays(-3));
        add(2, 4, QStringLiteral("Beacon"), std::nullopt, QString(), QDate());

        TmdbInfo info;
        info.year = QStringLiteral("2023");
        info.voteAverage = 8.1;
        info.backdrop = base + QStringLiteral("logo-2");
        info.tagline = QStringLiteral("Every light has a keeper.");
        info.certification = QStringLiteral("12");
        info.status = QStringLiteral("Returning Series");
        info.network = QStringLiteral("Coast TV");
        info.genres = {QStringLiteral("Drama"), QStringLiteral("Mystery")};
        info.countries = {QStringLiteral("Norway"), QStringLiteral("United Kingdom")};
        info.directors = {QStringLiteral("Ana Ruiz"), QStringLiteral("Ben Holt")};
        info.overview = QStringLiteral("On an island at the edge of the northern sea, a new lighthouse keeper "
                                       "finds that the light has kept more than ships away.");
        for (const char *name : {"Ingrid Vale", "Tom Ashby", "Mara Quinn"})
            info.cast << Person{QString::fromLatin1(name), QStringLiteral("Keeper"), std::nullopt};

        // Marks: the specials and season 1 seen, season 2's first seen and its second started.
        QList<MediaItemPtr> items;
        for (const Episode &e : episodes)
            items << makeItem(series::episodeItem(*series, e));
        app->setWatched(items.mid(0, 5), true);
        app->savePosition(*items.at(5), 20min, 46min);

        // The answers wait until released, for the picture of the page while it loads.
        auto release = std::make_shared<bool>(false);
        SeriesPageModel::Lookups lookups;
        lookups.episodes = [release, episodes](MediaItem) -> QCoro::Task<QList<Episode>> {
            while (!*release)
                co_await QCoro::sleepFor(50ms);
            co_return episodes;
        };
        lookups.details = [release, info](MediaItem) -> QCoro::Task<std::optional<TmdbInfo>> {
            while (!*release)
                co_await QCoro::sleepFor(50ms);
            co_return info;
        };
        NavGuard::reset();
        SeriesPageModel *page = SeriesPageModel::open(app, series, std::move(lookups));
        co_await settle(600ms);
        co_await shot("series-page-loading",
                      "Series page while its details and episodes load: My list focused, Loading episodes…");
        *release = true;
        for (int i = 0; i < 50 && page && !page->finished(); ++i)
            co_await QCoro::sleepFor(100ms);
        co_await settle(600ms);
        co_await shot("series-page-episodes",
                      "Series page: Continue S2 · E2 focused, Season 2 shown (one watched, one started, one NEW)");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await shot("series-page-season-chips", "Series page: Down twice, to the season chips, on the season shown");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await shot("series-page-row-focused", "Series page: further down, an episode row focused (OK plays, menu marks)");
        const std::pair<int, const char *> tabs[] = {
            {1, "Series page: Overview (description, genres, Created by)"},
            {2, "Series page: Cast"},
            {3, "Series page: More like this (nothing else in the category)"},
            {4, "Series page: Details (the facts of the series and its episodes)"},
        };
        for (const auto &[tab, caption] : tabs) {
            if (!Pages::instance().isTop(page)) break;
            page->setTab(tab);
            focus("continueButton");
            co_await shot(QStringLiteral("series-page-tab-%1").arg(tab), QString::fromLatin1(caption));
        }
        if (Pages::instance().isTop(page)) {
            page->setTab(0);
            page->chooseSeason(0);
            focus("continueButton");
            co_await shot("series-page-specials", "Series page: the Specials chip chosen, all watched");
            page->chooseSeason(2);
            const QSize wide = window()->size();
            window()->resize(600, wide.height());
            co_await settle(400ms);
            co_await shot("series-page-narrow", "Series page, window 600 px");
            window()->resize(wide);
            set("tvMode", QStringLiteral("on"));
            co_await settle(500ms);
            focus("continueButton");
            co_await shot("series-page-tv", "Series page in TV mode");
            set("tvMode", QStringLiteral("off"));
        }
        Pages::instance().closeAll();
        app->setWatched(items, true); // drops the position
        app->setWatched(items, false);
        co_await settle(300ms);
    }

    // The watch page for a film, an episode of a series with two seasons and a channel with the
    // channels to step through, at three window sizes (wide, medium, narrow and tall)
    // and in TV mode. The stage plays a local clip served on loopback (without ffmpeg the stage
    // stays black and busy).
    QCoro::Task<> watchPageShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        Pages::instance().closeAll();
        co_await closeSheets();
        set("tvMode", QStringLiteral("off"));
        startPictureServer();
        const QString pictures = QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
        QTemporaryDir dir;
        const QString clipFile = dir.filePath(QStringLiteral("watch.mkv"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {u"-loglevel"_qs, u"error"_qs, u"-f"_qs, u"lavfi"_qs, u"-i"_qs, u"testsrc2=size=1280x720:rate=25"_qs,
                      u"-t"_qs, u"60"_qs, u"-c:v"_qs, u"libx264"_qs, u"-preset"_qs, u"ultrafast"_qs, u"-pix_fmt"_qs,
                      u"yuv420p"_qs, clipFile});
        ffmpeg.waitForFinished(60000);
        QFile file(clipFile);
        const QByteArray clip = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QTcpServer server;
        serveClip(server, clip);
        if (clip.isEmpty() || !server.listen(QHostAddress::LocalHost))
            qCWarning(lcShots) << "no clip for the watch page";
        const QString clipUrl = QStringLiteral("http://127.0.0.1:%1/watch.mkv").arg(server.serverPort());

        const QSize original = window()->size();
        struct Size {
            int w, h;
            const char *tag, *caption;
        };
        const Size sizes[] = {
            {1600, 900, "wide", "1600×900, two columns (side 440)"},
            {1000, 800, "medium", "1000×800, two columns (side 380)"},
            {600, 900, "narrow", "600×900, taller than wide: the stage fixed at the top"},
        };
        // The page of what plays now, at each size and in TV mode.
        auto pictures4 = [&](const char *name, const char *what) -> QCoro::Task<> {
            for (int i = 0; i < 200 && !qobject_cast<WatchSession *>(Pages::instance().top()); ++i)
                co_await QCoro::sleepFor(50ms);
            auto *session = qobject_cast<WatchSession *>(Pages::instance().top());
            if (!session) {
                qCWarning(lcShots) << "the watch page did not open for" << name;
                co_return;
            }
            co_await settle(2500ms);
            for (const Size &size : sizes) {
                window()->resize(size.w, size.h);
                co_await settle(700ms);
                if (Pages::instance().isTop(session)) session->showControls();
                co_await shot(QStringLiteral("watch-%1-%2").arg(QLatin1String(name), QLatin1String(size.tag)),
                              QStringLiteral("Watch page, %1, %2").arg(QLatin1String(what), QLatin1String(size.caption)));
            }
            window()->resize(original);
            set("tvMode", QStringLiteral("on"));
            co_await settle(700ms);
            if (Pages::instance().isTop(session)) session->showControls();
            co_await shot(QStringLiteral("watch-%1-tv").arg(QLatin1String(name)),
                          QStringLiteral("Watch page, %1, in TV mode").arg(QLatin1String(what)));
            set("tvMode", QStringLiteral("off"));
            Pages::instance().closeAll();
            co_await settle(500ms);
        };

        // A film of its own (the active source may hold none).
        MediaItem f;
        f.kind = MediaKind::movie;
        f.id = QStringLiteral("shots-watch-film");
        f.name = QStringLiteral("The Long Road Home");
        f.poster = pictures + QStringLiteral("poster-1");
        f.rating = QStringLiteral("7.4");
        f.url = clipUrl;
        const MediaItemPtr film = makeItem(std::move(f));
        NavGuard::reset();
        ItemRouter::instance().play(*film, std::nullopt, false);
        co_await pictures4("film", "a film playing");

        // An episode of a series with two seasons.
        MediaItem sr;
        sr.kind = MediaKind::series;
        sr.id = QStringLiteral("shots-watch-series");
        sr.name = QStringLiteral("Northern Ferries");
        sr.poster = pictures + QStringLiteral("poster-2");
        const MediaItemPtr series = makeItem(std::move(sr));
        QList<Episode> episodes;
        const char *titles[2][3] = {{"Casting Off", "Fog on the Sound", "The Night Crossing to the Outer Islands"},
                                    {"New Harbour", "Ice", "Last Sailing"}};
        for (int season = 1; season <= 2; ++season)
            for (int number = 1; number <= 3; ++number) {
                Episode e;
                e.id = QStringLiteral("nf%1%2").arg(season).arg(number);
                e.season = season;
                e.episodeNum = number;
                e.title = QString::fromLatin1(titles[season - 1][number - 1]);
                e.url = clipUrl;
                e.minutes = 44 + number;
                e.plot = QStringLiteral("The ferry keeps its timetable whatever the sea does.");
                episodes << e;
            }
        ItemList::Vector episodeItems;
        PlayRequest episode;
        for (const Episode &e : episodes) {
            const MediaItemPtr item = makeItem(series::episodeItem(*series, e));
            episodeItems.push_back(item);
            episode.watchEpisodes << WatchEpisode{e, item};
        }
        episode.episodes = ItemList(std::move(episodeItems));
        episode.item = *episode.episodes[1];
        episode.title = episode.item.name;
        episode.url = clipUrl;
        episode.series = *series;
        NavGuard::reset();
        ItemRouter::instance().play(std::move(episode), false);
        co_await pictures4("episode", "season 1 episode 2 of a series with two seasons");

        // Channels of a playlist served here, every stream the clip. The page's now and next come
        // from the provider's short guide (Xtream), which an M3U playlist has not: the main pane
        // says so. The playlist becomes the active source (the last pictures).
        QByteArray playlist;
        QTcpServer listServer;
        servePlaylist(listServer, playlist);
        if (listServer.listen(QHostAddress::LocalHost)) {
            const QByteArray address = "http://127.0.0.1:" + QByteArray::number(listServer.serverPort());
            playlist = "#EXTM3U\n#EXTINF:-1 group-title=\"News\",Coast News\n" + clipUrl.toUtf8() + "\n";
            for (const char *name : {"Harbour Sport", "Island Radio TV", "Northern Cinema", "Kids Coast", "Weather Now"})
                playlist += "#EXTINF:-1 group-title=\"Coast\"," + QByteArray(name) + "\n" + clipUrl.toUtf8() + "\n";
            Source source;
            source.name = QStringLiteral("Coast playlist");
            source.type = SourceType::m3u;
            source.url = QString::fromLatin1(address + "/list.m3u");
            co_await addAndLoad(source);
        }
        MediaItemPtr channel;
        for (const MediaItemPtr &item : app->shown()->live)
            if (item->name == QStringLiteral("Coast News")) channel = item;
        if (!channel) {
            qCWarning(lcShots) << "no channel of the served playlist for the watch page";
        } else {
            NavGuard::reset();
            ItemRouter::instance().openItem(*channel, app->shown()->live);
            co_await pictures4("channel", "a channel of an M3U playlist (no provider guide), six channels to step through");
        }
        window()->resize(original);
        co_await settle(300ms);
    }

    // Answers every request on `server` with `guide` for /guide.xml and `playlist` for anything
    // else; the playlist as it is when the request comes (it outlives the server).
    static void servePlaylist(QTcpServer &server, const QByteArray &playlist, const QByteArray &guide = {}) {
        answerEach(server, [guide, &playlist](const QByteArray &head) {
            return Answer{targetOf(head) == "/guide.xml" ? guide : playlist, "text/plain"};
        });
    }

    void setFlag(const char *settingKey, bool on) {
        if (SettingsState *s = Theme::instance().settings()) s->set(QString::fromLatin1(settingKey), Json(on));
    }

    QCoro::Task<> homeShots() {
        AppState *app = QmlStates::objects().app;
        if (!app || app->shown()->live.size() < 2 || app->shown()->movies.size() < 2) co_return;
        set("layout", QStringLiteral("marquee"));
        window()->setProperty("pickerPage", QStringLiteral("home"));
        co_await settle(800ms);
        co_await shot("home-marquee", "Marquee home on the demo catalogue: the featured film, Play focused");
        key(Qt::Key_Down);
        key(Qt::Key_Right);
        co_await shot("home-marquee-shelf", "Marquee home: Down and Right, the second channel focused");
        app->markWatched(app->shown()->movies.at(1));
        app->markWatched(app->shown()->live.at(1));
        app->toggleFavorite(*app->shown()->movies.at(2));
        co_await settle(300ms);
        co_await shot("home-marquee-personal",
                      "Marquee home: Continue watching and My list after a film and a channel were played");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        co_await shot("home-marquee-scrolled", "Marquee home: down the shelves to the films");
        set("layout", QStringLiteral("control"));
        co_await settle(500ms);
        co_await shot("home-dense", "Dense home (Control layout): live channels first, dense rows");
        set("layout", QStringLiteral("marquee"));
        set("tvMode", QStringLiteral("on"));
        co_await settle(500ms);
        co_await shot("home-marquee-tv", "Marquee home in TV mode: the plot shown, larger rows");
        set("tvMode", QStringLiteral("off"));
        app->toggleFavorite(*app->shown()->movies.at(2));
        app->clearRecents();
        window()->setProperty("pickerPage", QString());
        co_await settle(300ms);
    }

    // The spotlight layout on the demo catalogue: the home wide (the details of the first title,
    // then of a focused tile), narrow with the search pill and the resume bar, in TV mode; the Live
    // tab wide, the Movies tab narrow under its filter bar, the Series tab with nothing in it, and
    // the layout's miniature in the picker.
    QCoro::Task<> spotlightShots() {
        AppState *app = QmlStates::objects().app;
        if (!app || app->shown()->live.size() < 2 || app->shown()->movies.size() < 2) co_return;
        co_await plainShell();
        const ItemList films = app->shown()->movies;
        const QSize wide = window()->size();
        app->clearRecents();
        set("layout", QStringLiteral("spotlight"));
        selectTab(0);
        co_await settle(800ms);
        co_await shot("spotlight-home", "Spotlight home, wide: the first title's details at the left, the sections' "
                                        "chips over the grid, the first chip focused");
        key(Qt::Key_Down);
        key(Qt::Key_Right);
        co_await settle(300ms);
        co_await shot("spotlight-home-focus", "Spotlight home, wide: Down and Right, the second tile focused and "
                                              "described");
        app->markWatched(films.at(1));
        app->savePosition(*films.at(1), std::chrono::minutes(12) + std::chrono::seconds(40), std::chrono::hours(1),
                          true);
        app->toggleFavorite(*films.at(0));
        co_await settle(300ms);
        window()->resize(600, wide.height());
        co_await settle(800ms);
        co_await shot("spotlight-home-narrow", "Spotlight home, narrow: the search pill, the chips (Continue, My "
                                               "list), the grid and the resume bar of the film started");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await settle(800ms);
        co_await shot("spotlight-home-tv", "Spotlight home in TV mode: wide, the details with the resume pill");
        set("tvMode", QStringLiteral("off"));
        selectTab(1);
        co_await settle(800ms);
        co_await shot("spotlight-live", "Spotlight Live tab, wide: All and the channel categories, tiles 1.6:1");
        selectTab(3);
        window()->resize(600, wide.height());
        co_await settle(800ms);
        co_await shot("spotlight-movies-narrow",
                      "Spotlight Movies tab, narrow: the filter bar, the search pill, the chips and the posters");
        window()->resize(wide);
        selectTab(4);
        co_await settle(800ms);
        co_await shot("spotlight-series-empty", "Spotlight Series tab without series: the filter bar over "
                                                "\"Nothing here yet.\"");
        app->toggleFavorite(*films.at(0));
        app->clearRecents();
        app->clearPositions();
        selectTab(0);
        window()->setProperty("pickerPage", QStringLiteral("layout"));
        co_await settle(500ms);
        focus("card-spotlight");
        co_await settle(300ms);
        co_await shot("spotlight-miniature", "Layout picker: the Spotlight card's miniature (details at the left, "
                                             "chips over the grid)");
        window()->setProperty("pickerPage", QString());
        set("layout", QStringLiteral("marquee"));
        co_await settle(300ms);
    }

    QQuickWindow *window() const { return m_platform.window(); }

    // Closes every sheet and dialog a sequence left open, so that the next one starts on a clean
    // window.
    QCoro::Task<> closeSheets() {
        QQuickItem *host = findIn(window()->contentItem(), QStringLiteral("sheetHost"));
        for (int i = 0; host && i < 8 && host->property("count").toInt() > 0; ++i) {
            bool closed = false;
            QMetaObject::invokeMethod(host, "closeTop", Q_RETURN_ARG(bool, closed));
            co_await settle(150ms);
        }
        if (host && host->property("count").toInt() > 0) qCWarning(lcShots) << "a sheet stays open";
        co_await settle(150ms);
    }

    // The shell's state object, when the shell shows.
    QObject *shellState() const {
        QQuickItem *shell = findIn(window()->contentItem(), QStringLiteral("shellScreen"));
        return shell ? shell->property("shellState").value<QObject *>() : nullptr;
    }
    // Shows a tab of the shell (nothing off the shell).
    void selectTab(int tab) const {
        if (QObject *st = shellState()) QMetaObject::invokeMethod(st, "select", Q_ARG(int, tab));
    }
    // A page of the settings (a file of Kestrovane.Settings) opened as the settings show it: under a
    // title bar with Back, on the page background. `single`: a row file, shown at the top alone.
    QCoro::Task<> openSettingsPage(const char *file, const char *heading, bool single = false) {
        if (!m_frames.isValid()) co_return;
        const QString frame = m_frames.filePath(QStringLiteral("SettingsPageFrame.qml"));
        if (!QFile::exists(frame)) {
            QFile out(frame);
            if (!out.open(QIODevice::WriteOnly)) co_return;
            out.write(R"(import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
Rectangle {
    id: frame
    property url page
    property string heading
    property bool single: false
    color: Theme.bg
    Item {
        id: bar
        width: parent.width
        height: 64
        TvButton {
            id: back
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow_back"
            semanticsLabel: Tr.tr("Back")
            onTapped: Pages.pop()
        }
        Text {
            anchors.left: back.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.tr(frame.heading)
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: TvScope.tv ? 26 : 22
            font.weight: Font.Bold
        }
    }
    Loader {
        id: loader
        x: frame.single ? 12 : 0
        y: bar.height
        width: frame.single ? Math.min(frame.width - 24, 900) : frame.width
        height: frame.single && loader.item ? loader.item.implicitHeight : frame.height - bar.height
        focus: true
        source: frame.page
    }
}
)");
        }
        Pages::instance().closeAll();
        co_await settle(200ms);
        Pages::instance().pushPage(QUrl::fromLocalFile(frame),
                                   {{QStringLiteral("page"), QStringLiteral("qrc:/qt/qml/Kestrovane/Settings/%1.qml")
                                                                 .arg(QLatin1String(file))},
                                    {QStringLiteral("heading"), QString::fromLatin1(heading)},
                                    {QStringLiteral("single"), single}});
        co_await settle(700ms);
    }

    // Films and channels of the demo catalogue in My list, resume positions and the recently watched.
    void seedPersonalData(AppState *app) {
        const ItemList films = app->shown()->movies;
        const ItemList live = app->shown()->live;
        if (films.size() < 3 || live.size() < 2) return;
        app->clearFavorites();
        app->clearRecents();
        app->clearPositions();
        for (int i = 0; i < 3; ++i) app->toggleFavorite(*films.at(i));
        app->toggleFavorite(*live.at(0));
        app->savePosition(*films.at(0), 600s, 5400s);
        app->savePosition(*films.at(1), 1200s, 6000s);
        app->markWatched(live.at(1));
        app->markWatched(films.at(0));
        app->markWatched(films.at(1));
    }

    // The Data page: its rows with counts, the history question, the reset question, the message
    // after copying the backup, a narrow window, TV mode; the saved library row alone.
    QCoro::Task<> settingsDataShots() {
        AppState *app = QmlStates::objects().app;
        if (!app) co_return;
        co_await plainShell();
        seedPersonalData(app);
        const QSize wide = window()->size();
        co_await openSettingsPage("DataPage", "Data & backup");
        co_await shot("settings-data", "Data page: backup, history with counts, image cache, reset; the first row focused");
        focusWithin("dataPage", "clearRecentsRow");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("settings-data-clear-recents", "Data page: the question before clearing continue watching, Cancel focused");
        co_await closeSheets();
        focusWithin("dataPage", "resetSettingsRow");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("settings-data-reset", "Data page: the question before resetting every setting");
        co_await closeSheets();
        focusWithin("dataPage", "copyBackupRow");
        key(Qt::Key_Return);
        co_await shot("settings-data-copied", "Data page: the backup copied, the message bar");
        co_await settle(4200ms);
        window()->resize(600, wide.height());
        co_await openSettingsPage("DataPage", "Data & backup");
        co_await shot("settings-data-narrow", "Data page, window 600 px: long subtitles wrap");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await openSettingsPage("DataPage", "Data & backup");
        co_await shot("settings-data-tv", "Data page in TV mode, the first row focused");
        set("tvMode", QStringLiteral("off"));
        co_await openSettingsPage("SavedLibraryRow", "Saved library row", true);
        co_await shot("settings-data-saved-library", "The saved library row alone (as the Source page shows it)");
        Pages::instance().closeAll();
        app->clearRecents();
        app->clearPositions();
        app->clearFavorites();
        co_await settle(300ms);
    }

    // The Library page: its switches and entries, a switch turned by keys, the 12-hour clock, a
    // narrow window and TV mode.
    QCoro::Task<> settingsLibraryShots() {
        SettingsState *settings = QmlStates::objects().settings;
        if (!settings) co_return;
        co_await plainShell();
        const QSize wide = window()->size();
        co_await openSettingsPage("LibraryPage", "Library & guide");
        co_await shot("settings-library", "Library page: the first switch focused");
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        focusWithin("libraryPage", "use24hRow");
        key(Qt::Key_Return);
        co_await shot("settings-library-switched", "Library page: Sort A-Z turned on and the 12-hour clock, by keys");
        settings->setOption(QStringLiteral("sortAz"), false);
        settings->setOption(QStringLiteral("use24h"), true);
        window()->resize(600, wide.height());
        co_await openSettingsPage("LibraryPage", "Library & guide");
        co_await shot("settings-library-narrow", "Library page, window 600 px");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await openSettingsPage("LibraryPage", "Library & guide");
        co_await shot("settings-library-tv", "Library page in TV mode");
        set("tvMode", QStringLiteral("off"));
        Pages::instance().closeAll();
        co_await settle(300ms);
    }

    // The Reminders page: none yet, three reminders (today and later, a long title), the lead's
    // choices, the 12-hour clock, a narrow window and TV mode.
    QCoro::Task<> settingsRemindersShots() {
        AppState *app = QmlStates::objects().app;
        SettingsState *settings = QmlStates::objects().settings;
        if (!app || !settings || app->shown()->live.size() < 3) co_return;
        co_await plainShell();
        for (const Reminder &r : ReminderList(app->reminders())) {
            QCoro::Task<> removing = app->removeReminder(r);
            co_await removing;
        }
        const QSize wide = window()->size();
        co_await openSettingsPage("RemindersPage", "Reminders");
        co_await shot("settings-reminders-empty", "Reminders page: no reminders yet, the hint");
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime tonight(now.date(), QTime(23, 30));
        const qint64 hour = 3600'000;
        const qint64 first = std::max(now.toMSecsSinceEpoch() + hour, tonight.toMSecsSinceEpoch());
        const ItemList live = app->shown()->live;
        const std::pair<qint64, const char *> plans[] = {
            {first, "Late news"},
            {first + 21 * hour, "The long documentary about the rivers and the mountains of the far north"},
            {first + 70 * hour, "Match of the week"},
        };
        int i = 0;
        for (const auto &[start, title] : plans) {
            QCoro::Task<AppState::ReminderAdded> adding =
                app->addReminder(*live.at(i++), Programme{QString::fromLatin1(title), start, start + hour, std::nullopt});
            co_await adding;
        }
        co_await openSettingsPage("RemindersPage", "Reminders");
        co_await shot("settings-reminders", "Reminders page: three reminders, earliest first, the lead row focused");
        focusWithin("remindersPage", "reminderLeadRow");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("settings-reminders-lead", "Reminders page: the lead's choices");
        co_await closeSheets();
        focusWithin("remindersPage", "reminderLeadRow");
        key(Qt::Key_Down);
        settings->setOption(QStringLiteral("use24h"), false);
        co_await shot("settings-reminders-12h", "Reminders page: the 12-hour clock, a remove button focused");
        settings->setOption(QStringLiteral("use24h"), true);
        window()->resize(600, wide.height());
        co_await openSettingsPage("RemindersPage", "Reminders");
        co_await shot("settings-reminders-narrow", "Reminders page, window 600 px");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await openSettingsPage("RemindersPage", "Reminders");
        co_await shot("settings-reminders-tv", "Reminders page in TV mode");
        set("tvMode", QStringLiteral("off"));
        Pages::instance().closeAll();
        for (const Reminder &r : ReminderList(app->reminders())) {
            QCoro::Task<> removing = app->removeReminder(r);
            co_await removing;
        }
        co_await settle(300ms);
    }

    // The Profiles page: one profile; three with tags and a PIN; the add dialog, a profile's
    // options and the rename dialog; eight profiles (Add disabled); a narrow window and TV mode.
    QCoro::Task<> settingsProfilesShots() {
        ProfilesState *profiles = QmlStates::objects().profiles;
        if (!profiles) co_return;
        co_await plainShell();
        const QSize wide = window()->size();
        co_await openSettingsPage("ProfilesPage", "Profiles & PIN");
        co_await shot("settings-profiles-one", "Profiles page: one profile, in use; Set a PIN");
        const Profile kid = profiles->add(QStringLiteral("Little One"), true);
        const Profile guest = profiles->add(QStringLiteral("Guest"), false);
        profiles->update(guest.copyWith({.ownSettings = true}));
        profiles->setPin(QStringLiteral("1234"));
        profiles->update(kid.copyWith({.locked = true}));
        co_await settle(300ms);
        co_await shot("settings-profiles", "Profiles page: three profiles with their tags, a PIN set");
        focusWithin("profilesPage", "addProfileRow");
        key(Qt::Key_Return);
        co_await settle(400ms);
        type(QStringLiteral("grandma"));
        co_await shot("settings-profiles-add", "Profiles page: the New profile dialog, the name typed and capitalised");
        co_await closeSheets();
        focusWithin("profilesPage", "profileRow1");
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("settings-profiles-edit", "Profiles page: the options of Little One (kids, locked)");
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        co_await settle(400ms);
        co_await shot("settings-profiles-rename", "Profiles page: the Rename profile dialog");
        co_await closeSheets();
        for (int i = 4; i <= 8; ++i) profiles->add(QString(), false);
        co_await settle(300ms);
        focusWithin("profilesPage", "profileRow7");
        key(Qt::Key_Down);
        co_await shot("settings-profiles-full",
                      "Profiles page: eight profiles, Down passes the disabled Add a profile to Who's watching?");
        window()->resize(600, wide.height());
        co_await openSettingsPage("ProfilesPage", "Profiles & PIN");
        co_await shot("settings-profiles-narrow", "Profiles page, window 600 px");
        window()->resize(wide);
        set("tvMode", QStringLiteral("on"));
        co_await openSettingsPage("ProfilesPage", "Profiles & PIN");
        co_await shot("settings-profiles-tv", "Profiles page in TV mode");
        set("tvMode", QStringLiteral("off"));
        Pages::instance().closeAll();
        profiles->clearPin();
        for (const Profile &p : QList<Profile>(profiles->profiles()))
            if (p.id != QLatin1String("main")) profiles->remove(p.id);
        profiles->select(QStringLiteral("main"));
        co_await settle(300ms);
    }

    // The shell in the marquee layout out of TV mode, with no page, sheet or picker above it.
    QCoro::Task<> plainShell() {
        window()->setProperty("gallery", false);
        window()->setProperty("pickerPage", QString());
        Pages::instance().closeAll();
        co_await closeSheets();
        set("layout", QStringLiteral("marquee"));
        set("tvMode", QStringLiteral("off"));
    }

    // Arrows down until a tile of "More like this" holds the focus (the page scrolls to it).
    QCoro::Task<> downToRelated() {
        for (int i = 0; i < 8; ++i) {
            QQuickItem *focused = window()->activeFocusItem();
            if (focused && focused->objectName().startsWith(QStringLiteral("relatedTile"))) break;
            key(Qt::Key_Down);
            co_await settle(100ms);
        }
    }

    // The shell on the demo catalogue: every tab of the side rail, a focused tile, a category, the
    // bars of other layouts, a narrow window, TV mode, and the crash notice of a crashed start.
    // My lists with the favourites and two lists (own order, A to Z, the title menu, a list, the
    // empty hints, the new-list dialog refusing a taken name), the collections page with its rows
    // and empty, and one collection's page; wide and in a narrow window.
    QCoro::Task<> listShots() {
        window()->setProperty("gallery", false);
        AppState *app = QmlStates::objects().app;
        if (!app || app->shown()->live.size() < 2 || app->shown()->movies.size() < 3) co_return;
        Pages::instance().closeAll();
        co_await closeSheets();
        set("layout", QStringLiteral("marquee"));
        set("tvMode", QStringLiteral("off"));
        const ItemList films = app->shown()->movies;
        const ItemList live = app->shown()->live;
        app->clearFavorites();
        for (const QString &name : app->collections().keys())
            app->deleteCollection(name);
        app->toggleFavorite(*films.at(2));
        app->toggleFavorite(*live.at(0));
        app->toggleFavorite(*films.at(0));
        app->toggleFavorite(*films.at(1));
        app->toggleFavorite(*live.at(1));
        MediaItem elsewhere = *films.at(0);
        elsewhere.id = QStringLiteral("elsewhere");
        app->createCollection(QStringLiteral("Friday movie night"));
        app->toggleInCollection(QStringLiteral("Friday movie night"), *films.at(1));
        app->toggleInCollection(QStringLiteral("Friday movie night"), elsewhere);
        app->toggleInCollection(QStringLiteral("Friday movie night"), *films.at(2));
        app->createCollection(QStringLiteral("Kids"));
        auto screenModel = [this](const char *screen) -> QObject * {
            QQuickItem *page = findIn(window()->contentItem(), QString::fromLatin1(screen));
            return page ? page->property("model").value<QObject *>() : nullptr;
        };
        const QSize size = window()->size();

        // From the Library page of the settings.
        selectTab(6);
        co_await settle(500ms);
        co_await openSettingsPage("LibraryPage", "Library & guide");
        focusWithin("libraryPage", "collectionsEntry");
        co_await shot("settings-list-entries", "Library page: the Collections row focused");
        key(Qt::Key_Return);
        co_await settle(800ms);
        co_await shot("settings-library-collections", "Library page: Collections opened over the page");
        Pages::instance().closeAll();
        co_await settle(300ms);
        // As the homes' My list tiles open it.
        Pages::instance().pushPage(QUrl(QStringLiteral("qrc:/qt/qml/Kestrovane/Lists/MyListsScreen.qml")));
        co_await settle(800ms);
        co_await shot("my-lists", "My lists: My list in its own order (films and channels), the first title focused");
        QObject *lists = screenModel("myListsScreen");
        if (lists) lists->setProperty("aToZ", true);
        co_await shot("my-lists-a-to-z", "My lists: A to Z chosen, the titles sorted by name");
        if (lists) lists->setProperty("aToZ", false);
        co_await settle(200ms);
        focus("titlesGrid", 1);
        key(Qt::Key_Menu);
        co_await settle(300ms);
        co_await shot("my-lists-menu", "My lists: the title menu of the second title (every move and Remove)");
        key(Qt::Key_Escape);
        if (lists) QMetaObject::invokeMethod(lists, "chooseChip", Q_ARG(int, 1));
        co_await settle(300ms);
        co_await shot("my-lists-list", "My lists: the list Friday movie night (its name on top, the list menu)");
        focus("listMenuButton");
        key(Qt::Key_Return);
        co_await settle(300ms);
        co_await shot("my-lists-list-menu", "My lists: the list's menu, Rename and Delete");
        co_await closeSheets();
        if (lists) QMetaObject::invokeMethod(lists, "chooseChip", Q_ARG(int, 2));
        co_await settle(300ms);
        co_await shot("my-lists-empty-list", "My lists: an empty list and its hint");
        if (lists) QMetaObject::invokeMethod(lists, "chooseChip", Q_ARG(int, 0));
        const QStringList favourites = app->favorites().list();
        app->clearFavorites();
        co_await settle(300ms);
        co_await shot("my-lists-empty", "My lists: nothing in My list, its own hint");
        for (const QString &key : favourites)
            if (MediaItemPtr item = app->_byKey(key)) app->toggleFavorite(*item);
        focus("newListButton");
        key(Qt::Key_Return);
        co_await settle(300ms);
        type(QStringLiteral("kids"));
        co_await shot("my-lists-new-list", "My lists: the new-list dialog, typing a taken name");
        key(Qt::Key_Return);
        co_await settle(300ms);
        co_await shot("my-lists-taken", "My lists: That name is taken.");
        co_await settle(4200ms); // the message bar goes
        window()->resize(600, size.height());
        co_await settle(500ms);
        focus("titlesGrid", 0);
        co_await shot("my-lists-narrow", "My lists, window 600 px");
        key(Qt::Key_Menu);
        co_await settle(300ms);
        co_await shot("my-lists-menu-narrow", "My lists, window 600 px: the title menu");
        co_await closeSheets();
        window()->resize(size);
        set("tvMode", QStringLiteral("on"));
        co_await settle(500ms);
        focus("titlesGrid", 0);
        co_await shot("my-lists-tv", "My lists in TV mode");
        set("tvMode", QStringLiteral("off"));
        Pages::instance().closeAll();
        co_await settle(300ms);

        Pages::instance().pushPage(QUrl(QStringLiteral("qrc:/qt/qml/Kestrovane/Lists/CollectionsScreen.qml")));
        co_await settle(800ms);
        co_await shot("collections", "Collections: a row per collection (here and saved counts), New collection last");
        focus("collectionMenu0");
        key(Qt::Key_Return);
        co_await settle(300ms);
        co_await shot("collections-row-menu", "Collections: a row's menu, Rename and Delete");
        co_await closeSheets();
        focus("collectionRow0");
        key(Qt::Key_Return);
        co_await settle(800ms);
        co_await shot("collection-page", "Collection page: the titles of Friday movie night, Back focused");
        key(Qt::Key_Down);
        co_await shot("collection-page-tile", "Collection page: Down to the first title");
        window()->resize(600, size.height());
        co_await settle(500ms);
        co_await shot("collection-page-narrow", "Collection page, window 600 px");
        Pages::instance().pop();
        co_await settle(500ms);
        co_await shot("collections-narrow", "Collections, window 600 px");
        window()->resize(size);
        for (const QString &name : app->collections().keys())
            app->deleteCollection(name);
        co_await settle(500ms);
        co_await shot("collections-empty", "Collections: none yet, the explanation and New collection");
        Pages::instance().closeAll();
        app->clearFavorites();
        selectTab(0);
        co_await settle(300ms);
    }

    QCoro::Task<> shellShots() {
        window()->setProperty("gallery", false);
        window()->setProperty("pickerPage", QString());
        set("layout", QStringLiteral("marquee"));
        set("tvMode", QStringLiteral("off"));
        // No sheet left open and no filter left on from before.
        for (int i = 0; i < 4; ++i) {
            if (QQuickItem *host = findIn(window()->contentItem(), QStringLiteral("sheetHost"))) {
                bool closed = false;
                QMetaObject::invokeMethod(host, "closeTop", Q_RETURN_ARG(bool, closed));
                if (closed) co_await settle(200ms);
            }
        }
        // A filter sheet whose bar went with its page can no longer close itself: taken away.
        for (QQuickItem *open : findAll(window()->contentItem(), QStringLiteral("filterSheet"))) {
            open->setVisible(false);
            open->setParentItem(nullptr);
            open->deleteLater();
        }
        if (AppState *app = QmlStates::objects().app) {
            app->setChannelFilter(ChannelFilter{});
            app->setVodFilter(QStringLiteral("movie"), VodFilter{});
            app->setVodFilter(QStringLiteral("series"), VodFilter{});
        }
        co_await settle(500ms);
        auto select = [this](int tab) { selectTab(tab); };
        if (!shellState()) {
            qCWarning(lcShots) << "no shell";
            co_return;
        }
        const std::pair<int, const char *> tabs[] = {
            {0, "Shell, Marquee: Home"},
            {1, "Shell, Marquee: Live, the channels with their filter bar and categories"},
            {2, "Shell, Marquee: Guide (the demo has no guide: each channel in the list, the pane over the first)"},
            {3, "Shell, Marquee: Movies"},
            {4, "Shell, Marquee: Series, none in the demo"},
            {5, "Shell, Marquee: Search (the films with their filter field)"},
            {6, "Shell, Marquee: Settings (layout and colours)"},
        };
        for (const auto &[tab, caption] : tabs) {
            select(tab);
            co_await shot(QStringLiteral("shell-tab-%1").arg(tab), QString::fromLatin1(caption));
        }
        select(1);
        focus("tile1");
        co_await shot("shell-live-tile", "Shell, Live: the second channel focused");
        focus("categoryChips", 1);
        key(Qt::Key_Return);
        co_await shot("shell-live-category", "Shell, Live: the category chip chosen by keys");
        focus("rail3");
        co_await shot("shell-rail-focused", "Shell, Marquee: the Movies destination of the rail focused");

        const std::pair<const char *, const char *> layouts[] = {
            {"control", "Shell, Control: the top bar over Live"},
            {"hub", "Shell, Hub: the launcher bar over Live"},
            {"spotlight", "Shell, Spotlight: the capsule bar over the two glows"},
            {"glass", "Shell, Glass: the dock below"},
        };
        for (const auto &[layout, caption] : layouts) {
            set("layout", QString::fromLatin1(layout));
            co_await settle(300ms);
            co_await shot(QStringLiteral("shell-layout-%1").arg(QLatin1String(layout)),
                          QString::fromLatin1(caption));
        }
        // A launcher layout whose own home is not drawn here: Home under the side rail.
        set("layout", QStringLiteral("hub"));
        select(0);
        co_await settle(300ms);
        co_await shot("shell-layout-hub-home", "Shell, Hub: Home under the side rail (every tab within reach)");
        set("layout", QStringLiteral("marquee"));
        const QSize size = window()->size();
        window()->resize(600, size.height());
        co_await settle(500ms);
        co_await shot("shell-narrow-home", "Shell, Marquee, window 600 px: Home above the bottom bar");
        select(1);
        co_await settle(300ms);
        co_await shot("shell-narrow", "Shell, Marquee, window 600 px: the bottom bar");
        focus("categoryChips", 0);
        co_await settle(200ms);
        co_await shot("shell-narrow-chips", "Shell, Live, window 600 px: the All chip focused");
        set("layout", QStringLiteral("indexList"));
        co_await settle(300ms);
        co_await shot("shell-narrow-index", "Shell, Index, window 600 px: the way back below");
        set("layout", QStringLiteral("marquee"));
        window()->resize(size);
        set("tvMode", QStringLiteral("on"));
        co_await settle(500ms);
        focus("tile0");
        co_await shot("shell-tv", "Shell in TV mode: the rail labels only the selected tab, a tile focused");
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Down);
        co_await settle(300ms);
        co_await shot("shell-tv-grid-down", "Shell in TV mode, Live: Down the grid, the focused tile in view");
        select(0);
        co_await settle(500ms);
        co_await shot("shell-tv-home", "Shell in TV mode: Home");
        focus("rail0");
        key(Qt::Key_Right);
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Down);
        co_await settle(300ms);
        co_await shot("shell-tv-home-down", "Shell in TV mode: Home, down the shelves");
        set("tvMode", QStringLiteral("off"));
        co_await settle(300ms);

        // A crash while a stream was opening in the last run: the next shell shows the notice.
        QString log;
        log += QStringLiteral("[21:14:02.118] step begin live demo.example auto gpu\n");
        log += QStringLiteral("[21:14:02.120] step props\n");
        for (int i = 0; i < 16; ++i)
            log +=
                QStringLiteral("[21:14:02.%1] log [ffmpeg] demuxer: probing stream %2\n").arg(130 + i).arg(i);
        log += QStringLiteral("[21:14:02.301] step open\n");
        CrashGuard::pendingReport = CrashReport{log};
        set("decoder", QStringLiteral("auto"));
        window()->setProperty("gallery", true);
        co_await settle(300ms);
        window()->setProperty("gallery", false);
        co_await settle(1000ms);
        co_await shot("crash-notice", "Crash notice: a crash while starting playback, Safe playback now on");
        key(Qt::Key_Return);
        co_await settle(300ms);
        set("decoder", QStringLiteral("auto"));
        select(0);
    }

    // The sheets over the demo catalogue's shell.
    QCoro::Task<> sheets() {
        AppState *app = QmlStates::objects().app;
        if (!app || app->shown()->live.size() < 2 || app->shown()->movies.isEmpty()) co_return;
        window()->setProperty("gallery", false);
        co_await settle(500ms);
        const QString channel = app->shown()->live.at(0)->key();
        const QString film = app->shown()->movies.at(0)->key();
        const QVariantMap series{
            {QStringLiteral("id"), QStringLiteral("s1")},
            {QStringLiteral("name"), QStringLiteral("Sintel: The Series (2010)")},
            {QStringLiteral("kind"), QStringLiteral("series")},
            {QStringLiteral("rating"), QStringLiteral("7.4")},
            {QStringLiteral("plot"), QStringLiteral("A girl's search for her dragon, in six parts.")}};
        auto open = [this](const char *kind, const QString &key, const QVariant &extra = {}) {
            bool ok = false;
            QMetaObject::invokeMethod(window(), "openSheet", Q_RETURN_ARG(bool, ok),
                                      Q_ARG(QString, QString::fromLatin1(kind)), Q_ARG(QString, key),
                                      Q_ARG(QVariant, extra));
            if (!ok) qCWarning(lcShots) << "no sheet" << kind;
        };
        open("menu", channel);
        co_await shot("sheet-item-menu-channel",
                      "Item menu of a live channel: the channel sheet, Channel details focused");
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Return); // Pin to the top
        co_await shot("sheet-channel-pinned",
                      "Channel sheet: pinned in place, Unpin focused, undo entry shown");
        key(Qt::Key_Escape);
        if (MediaItemPtr c = app->_byKey(app->shown()->live.at(1)->key())) {
            app->renameChannel(*c, QStringLiteral("My renamed channel"));
            app->pinChannel(*c);
        }
        co_await settle(200ms);
        open("channel", app->shown()->live.at(1)->key());
        co_await shot("sheet-channel-renamed",
                      "Channel sheet of a renamed, second pinned channel: provider name, Move up");
        key(Qt::Key_Escape);
        app->resetAllChannelEdits();

        open("menu", film);
        co_await settle(1500ms);
        co_await shot("sheet-peek-film", "Item menu of a film: the quick look, Play focused");
        key(Qt::Key_Escape);
        open("peekOf", QString(), series);
        co_await settle(1500ms);
        co_await shot("sheet-peek-series", "Quick look of a series: Episodes focused, the fact Series last");
        key(Qt::Key_Escape);

        app->createCollection(QStringLiteral("Weekend"));
        open("collections", film);
        co_await shot("sheet-collections", "Collections sheet: one collection, not ticked");
        focus("newCollection");
        key(Qt::Key_Return);
        co_await settle(300ms);
        type(QStringLiteral("weekend"));
        co_await shot("sheet-collections-name", "New collection: the name dialog, typing a taken name");
        key(Qt::Key_Return);
        co_await settle(300ms);
        co_await shot("sheet-collections-taken", "Collections sheet: That name is taken.");
        key(Qt::Key_Escape);
        co_await settle(4200ms);

        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const struct {
            const char *name, *caption;
            qint64 start, stop;
        } programmes[] = {
            {"sheet-programme-on-now", "Programme sheet: on now", now - 1800'000, now + 1800'000},
            {"sheet-programme-ended", "Programme sheet: ended, no catch-up", now - 7200'000, now - 3600'000},
            {"sheet-programme-upcoming", "Programme sheet: upcoming, Remind me focused", now + 3600'000,
             now + 9000'000},
        };
        for (const auto &p : programmes) {
            open("programme", channel,
                 QVariantMap{
                     {QStringLiteral("title"), QStringLiteral("Evening news")},
                     {QStringLiteral("start"), double(p.start)},
                     {QStringLiteral("stop"), double(p.stop)},
                     {QStringLiteral("desc"), QStringLiteral("The day's stories, with the weather.")}});
            co_await shot(QString::fromLatin1(p.name), QString::fromLatin1(p.caption));
            key(Qt::Key_Escape);
        }

        open("details", film);
        co_await settle(1500ms);
        co_await shot("details-wide", "Detail page kit, window 1280 px: the wide header (340 px)");
        co_await downToRelated();
        co_await shot("details-wide-more",
                      "Detail page kit, window 1280 px: scrolled by the arrows to More like this");
        key(Qt::Key_Escape);
        const QSize size = window()->size();
        window()->resize(699, size.height());
        co_await settle(500ms);
        open("details", film);
        co_await settle(1500ms);
        co_await shot("details-narrow", "Detail page kit, window 699 px: the narrow header (240 px)");
        co_await downToRelated();
        co_await shot("details-narrow-more",
                      "Detail page kit, window 699 px: scrolled by the arrows to More like this");
        key(Qt::Key_Escape);
        window()->resize(size);
        set("tvMode", QStringLiteral("on"));
        co_await settle(500ms);
        open("menu", film);
        co_await settle(1500ms);
        co_await shot("sheet-peek-film-tv", "Quick look of a film in TV mode");
        key(Qt::Key_Escape);
        open("details", film);
        co_await settle(1500ms);
        co_await shot("details-tv", "Detail page kit in TV mode: the wide header");
        co_await downToRelated();
        co_await shot("details-tv-more",
                      "Detail page kit in TV mode: scrolled by the arrows to More like this");
        key(Qt::Key_Escape);
        set("tvMode", QStringLiteral("off"));
        co_await closeSheets();
    }
    bool onScreen(FirstScreen screen) const {
        RootView *root = m_platform.rootView();
        return root && root->screen() == screen;
    }

    QCoro::Task<> settle(std::chrono::milliseconds ms) {
        auto sleep = QCoro::sleepFor(ms);
        co_await sleep;
    }

    static QList<QQuickItem *> findAll(QQuickItem *item, const QString &name) {
        QList<QQuickItem *> found;
        if (item->objectName() == name) found << item;
        for (QQuickItem *child : item->childItems())
            found << findAll(child, name);
        return found;
    }

    static QQuickItem *findIn(QQuickItem *item, const QString &name) {
        if (item->objectName() == name) return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findIn(child, name)) return found;
        return nullptr;
    }

    // Puts the focus on the named control to start a sequence of keys from (on a list's item when
    // an index is given; on a text field's display in TV mode).
    void focus(const char *name, int index = -1) {
        QQuickItem *item = findIn(window()->contentItem(), QString::fromLatin1(name));
        if (!item) {
            qCWarning(lcShots) << "no item" << name;
            return;
        }
        if (index >= 0) {
            QQuickItem *at = nullptr;
            QMetaObject::invokeMethod(item, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, at), Q_ARG(int, index));
            item = at;
        } else if (QQuickItem *display = item->property("display").value<QQuickItem *>();
                   display && display->isVisible()) {
            item = display;
        } else if (QQuickItem *input = item->property("input").value<QQuickItem *>();
                   input && input->isVisible()) {
            item = input;
        }
        if (item) item->forceActiveFocus(Qt::OtherFocusReason);
    }

    // Puts the focus on the named control inside the named item (a page whose control names other
    // screens also use).
    void focusWithin(const char *scope, const char *name) {
        QQuickItem *top = findIn(window()->contentItem(), QString::fromLatin1(scope));
        QQuickItem *item = top ? findIn(top, QString::fromLatin1(name)) : nullptr;
        if (!item) {
            qCWarning(lcShots) << "no item" << name << "in" << scope;
            return;
        }
        item->forceActiveFocus(Qt::OtherFocusReason);
    }

    void key(int k, const QString &text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window(), &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window(), &release);
        QCoreApplication::processEvents();
    }

    void type(const QString &text) {
        for (QChar c : text)
            key(Qt::Key_A + (c.toUpper().unicode() - 'A'), QString(c));
    }

    void set(const char *settingKey, const QString &value) {
        if (SettingsState *s = Theme::instance().settings())
            s->setOption(QString::fromLatin1(settingKey), value);
    }

    QCoro::Task<> shot(const QString &name, const QString &caption) {
        co_await settle(450ms);
        const QImage image = window()->grabWindow();
        const QString file = name + QStringLiteral(".png");
        if (image.isNull() || !image.save(QDir(m_folder).filePath(file))) {
            qCWarning(lcShots) << "could not save" << file;
            co_return;
        }
        QFile index(QDir(m_folder).filePath(QStringLiteral("index.txt")));
        if (index.open(QIODevice::Append | QIODevice::Text))
            index.write((file.leftJustified(34) + caption + QLatin1Char('\n')).toUtf8());
        ++m_count;
    }

    DesktopStartup &m_platform;
    QString m_folder;
    QTcpServer m_server;
    int m_count = 0;
    // The settings page shown by itself (showSettingsPage).
    QPointer<QQuickItem> m_settingsFrame;
    QList<CastDevice> m_castFound;
    int m_castSearchMs = 2500;
    bool m_castFails = false;
    QTcpServer m_guideServer;
    bool m_guideFails = false;
    QTcpServer m_primeServer;
    QTcpServer m_archiveServer;
    QTcpServer m_searchServer;
    QTcpServer m_syncServer;
    QList<QPointer<QTcpSocket>> m_syncHeld;
    bool m_syncRefuse = false;
    bool m_syncHold = false;
    bool m_syncDown = false;
    QTemporaryDir m_pageFrames;
    QTcpServer m_testServer;
    QList<QPointer<QTcpSocket>> m_testHeld;
    bool m_holdRoot = false;
    QTemporaryDir m_frames; // the frame the settings pages are shown in
};

} // namespace

void startShotsIfAsked(DesktopStartup &platform) {
    const QString folder = qEnvironmentVariable("KV_SHOTS");
    if (folder.isEmpty()) return;
    auto *driver = new ShotDriver(platform, folder); // lives until the application quits
    startDetached([](ShotDriver *d) -> QCoro::Task<> {
        auto run = d->run();
        co_await run;
    }(driver));
}

} // namespace kv
