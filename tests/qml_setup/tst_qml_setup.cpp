// Runs the Qt Quick tests of onboarding, the setup screen, the free playlists picker and the
// profile picker (tst_*.qml here) with real keys, over the real state objects in a temporary
// folder and loopback servers for the providers and the free lists (never the internet).
#include "l10n/l10n.h"
#include "qml/quick_setup.h"
#include "qml_states.h"
#include "sources/free_playlists.h"
#include "state/sync_state.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "support/loopback_server.h"
#include "theme/theme.h"

#include <QFile>
#include <QQmlEngine>
#include <QtQuickTest>
#include <memory>

namespace {

// Sets up a loopback web server and a fake Xtream server fed from fixture files, and hands their
// addresses to QML through a SetupTest singleton. The web server answers the playlist, the missing
// list, the get.php link, every free list under /iptv/ and the country list; FreeListSite's base
// and countries address are pointed at it. applicationAvailable builds the state fixture and a
// sync state, publishes them to QML with the theme following the settings, and makes the support
// object last. qmlEngineAvailable registers that object. Tests call reset between cases to drop
// sources, extra profiles and the PIN. Channel addresses are numbered from 1: One, Two and Three
// get 1.ts, 2.ts and 3.ts.
QByteArray playlist(const QString &group, const QStringList &names) {
    QByteArray out = "#EXTM3U\n";
    int n = 0;
    for (const QString &name : names)
        out += "#EXTINF:-1 group-title=\"" + group.toUtf8() + "\"," + name.toUtf8() + "\nhttp://live.test/" +
               QByteArray::number(++n) + ".ts\n";
    return out;
}

// Reads from the xtream folder under KV_FIXTURES_DIR; a missing file stops the whole run with
// qFatal rather than feeding an empty list.
QByteArray fixture(const char *name) {
    QFile f(QStringLiteral(KV_FIXTURES_DIR "/xtream/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", name);
    return f.readAll();
}

} // namespace

// What the tests read and set beside the state singletons: the servers' addresses, the saved
// sources as stored, and a clean slate between tests.
class SetupTestSupport : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString playlistUrl READ playlistUrl CONSTANT)
    Q_PROPERTY(QString missingUrl READ missingUrl CONSTANT)
    Q_PROPERTY(QString linkUrl READ linkUrl CONSTANT)
    Q_PROPERTY(QString xtreamServer READ xtreamServer CONSTANT)
    Q_PROPERTY(QString refusedServer READ refusedServer CONSTANT)
public:
    explicit SetupTestSupport(kv::test::StateFixture *f) : m_f(f) {
        m_web.route(QStringLiteral("/list.m3u"),
                    kv::test::Reply::text(playlist(QStringLiteral("News"), {"One", "Two", "Three"}),
                                          "audio/x-mpegurl"));
        // Backs missingUrl, so adding it gets an HTTP 404.
        m_web.route(QStringLiteral("/missing.m3u"), kv::test::Reply::status(404));
        // A get.php link whose Xtream interface is missing: it loads as a playlist.
        m_web.route(QStringLiteral("/get.php"),
                    kv::test::Reply::text(playlist(QStringLiteral("Link"), {"L1", "L2"}), "audio/x-mpegurl"));
        m_web.routePrefix(QStringLiteral("/iptv/"), [](const kv::test::RecordedRequest &r) {
            const QByteArray name = r.path.section(u'/', -1).toUtf8();
            return kv::test::Reply::text("#EXTM3U\n#EXTINF:-1 group-title=\"Free\"," + name +
                                             "\nhttp://live.test/" + name + ".ts\n",
                                         "audio/x-mpegurl");
        });
        m_web.route(
            QStringLiteral("/countries.json"),
            kv::test::Reply::json(R"([{"name":"Germany","code":"DE"},{"name":"Greece","code":"GR"}])"));
        // These are static fields of FreeListSite, so every free-list request in this run goes to
        // the loopback server.
        kv::FreeListSite::base = m_web.url(QStringLiteral("/iptv")).toString();
        kv::FreeListSite::countriesUrl = m_web.url(QStringLiteral("/countries.json")).toString();
        // A sign-in reply with auth 1 and status Active, followed by the six catalogue lists from
        // the fixtures.
        m_xt.setSignIn(
            kv::test::Reply::json("{\"user_info\":{\"auth\":1,\"status\":\"Active\"},\"server_info\":{}}"));
        m_xt.setList(kv::XtreamList::LiveCategories, fixture("live_categories.json"));
        m_xt.setList(kv::XtreamList::Live, fixture("live_streams.json"));
        m_xt.setList(kv::XtreamList::MovieCategories, fixture("vod_categories.json"));
        m_xt.setList(kv::XtreamList::Movies, fixture("vod_streams.json"));
        m_xt.setList(kv::XtreamList::SeriesCategories, fixture("series_categories.json"));
        m_xt.setList(kv::XtreamList::Series, fixture("series.json"));
    }
    QString playlistUrl() const { return m_web.url(QStringLiteral("/list.m3u")).toString(); }
    QString missingUrl() const { return m_web.url(QStringLiteral("/missing.m3u")).toString(); }
    QString linkUrl() const {
        return m_web.url(QStringLiteral("/get.php?username=ann&password=pw&type=m3u")).toString();
    }
    QString xtreamServer() const { return m_xt.serverAddress(); }
    QString refusedServer() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(kv::test::closedPort());
    }

    // The saved sources as "name|type|url|user|pass" lines.
    Q_INVOKABLE QStringList saved() const {
        QStringList out;
        // Each field is joined with '|' as it stands; an empty user or password leaves an empty
        // field, as in "A|type|url||".
        for (const kv::Source &s : m_f->app->sources())
            out << QStringList{s.name, kv::sourceTypeName(s.type), s.url, s.user, s.pass}.join(u'|');
        return out;
    }
    Q_INVOKABLE int channels() const { return int(m_f->app->catalog()->live.size()); }
    Q_INVOKABLE int requests(const QString &path) const { return m_web.requestCount(path); }
    // A source added (and loaded) on this device.
    Q_INVOKABLE void addSaved(const QString &name, const QString &url) {
        kv::waitTask(m_f->app->addSource(kv::test::m3uSource(name, url)));
    }
    // An Xtream account saved elsewhere (a synced list): this device has no password for it.
    Q_INVOKABLE void addSavedWithoutPassword(const QString &name) {
        // Writes the source straight into the stored "sources" list, with user bob and an empty
        // password, then reloads the app from the prefs so it reads the source back; an absent
        // list starts empty.
        QStringList stored = m_f->store->getStringList(QStringLiteral("sources")).value_or(QStringList());
        stored << QString::fromStdString(
            kv::test::xtreamSource(name, xtreamServer(), QStringLiteral("bob"), QString()).toJson().dump());
        m_f->store->setStringList(QStringLiteral("sources"), stored);
        m_f->app->reloadFromPrefs();
    }
    Q_INVOKABLE void reset() {
        // Settles the fixture first, then removes every source.
        m_f->settle();
        // Iterates a copy because removeSource changes the list being walked.
        for (const kv::Source &s : QList<kv::Source>(m_f->app->sources()))
            kv::waitTask(m_f->app->removeSource(s));
        m_f->app->signOut();
        // Also walks a copy; every profile except "main" is removed, and "main" is selected again.
        for (const kv::Profile &p : QList<kv::Profile>(m_f->profiles->profiles()))
            if (p.id != QLatin1String("main")) m_f->profiles->remove(p.id);
        m_f->profiles->select(QStringLiteral("main"));
        m_f->profiles->clearPin();
        m_f->settings->set(QStringLiteral("tvMode"), kv::Json("off"));
        m_f->settings->set(QStringLiteral("uiScale"), kv::Json(1.0));
    }
    Q_INVOKABLE QString addProfile(const QString &name, bool kids, bool locked) {
        kv::Profile p = m_f->profiles->add(name, kids);
        // The locked flag is set on a copy of the new profile and saved through update.
        if (locked) m_f->profiles->update(p.copyWith({.locked = true}));
        return p.id;
    }
    Q_INVOKABLE void setPin(const QString &pin) { m_f->profiles->setPin(pin); }
    // The value goes to setOption unchanged, with no conversion by key.
    Q_INVOKABLE void setSetting(const QString &key, const QVariant &value) {
        m_f->settings->setOption(key, value);
    }

private:
    kv::test::StateFixture *m_f;
    kv::test::LoopbackServer m_web;
    // Its user and password are bob and pw; addSavedWithoutPassword stores user bob with no
    // password for the same server.
    kv::test::FakeXtream m_xt{QStringLiteral("bob"), QStringLiteral("pw")};
};

class Setup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() {
        kv::test::prepareQuickTest();
        m_f = std::make_unique<kv::test::StateFixture>();
        m_f->settings->set(QStringLiteral("tvMode"), kv::Json("off"));
        m_sync = std::make_unique<kv::SyncState>();
        kv::QmlStateObjects objects = kv::test::stateObjects(*m_f);
        objects.sync = m_sync.get();
        kv::QmlStates::set(objects);
        kv::Theme::instance().follow(m_f->settings.get());
        m_support = std::make_unique<SetupTestSupport>(m_f.get());
    }
    void qmlEngineAvailable(QQmlEngine *engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("SetupTest", 1, 0, "SetupTest", m_support.get());
    }
    // Settles before clearing, and clears QmlStates before the objects it points to are destroyed,
    // so QML never holds a pointer to a freed state.
    void cleanupTestCase() {
        kv::L10n::use(QStringLiteral("en"));
        m_f->settle();
        kv::QmlStates::clear();
        m_support.reset();
        m_sync.reset();
        m_f.reset();
    }

private:
    // Destruction runs bottom up: the support object and its servers go before the sync state and
    // the fixture.
    std::unique_ptr<kv::test::StateFixture> m_f;
    std::unique_ptr<kv::SyncState> m_sync;
    std::unique_ptr<SetupTestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_setup, Setup)
#include "tst_qml_setup.moc"
