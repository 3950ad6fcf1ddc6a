// Runs the Qt Quick tests of the guide tab and of the prime home that embeds it (tst_*.qml here)
// over real application states: one whose library comes from a loopback playlist with an XMLTV
// guide (which the test can make fail) and one with no library at all; the router's requests go
// to a recorder.
#include "item_router.h"
#include "l10n/l10n.h"
#include "nav_guard.h"
#include "qml/quick_setup.h"
#include "qml_states.h"
#include "shared_short_guides.h"
#include "support/factories.h"
#include "support/loopback_server.h"
#include "theme/theme.h"

#include <QDateTime>
#include <QQmlEngine>
#include <QtQuickTest>

namespace {

struct Recorder : kv::ItemRoutes {
    QStringList keys;
    void openPage(kv::ItemPage, const kv::MediaItem &item, const kv::ItemList &) override { keys << item.key(); }
    void openChannelPage(const kv::MediaItem &) override {}
    void play(const kv::PlayRequest &r) override { keys << r.item.key(); }
    void message(const QString &) override {}
};

QByteArray xmltvTime(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
           " +0000";
}

} // namespace

class GuideTestSupport : public QObject {
    Q_OBJECT
public:
    GuideTestSupport(kv::test::StateFixture *full, kv::test::StateFixture *empty, Recorder *routes)
        : m_full(full), m_empty(empty), m_routes(routes) {
        const QString base = m_server.base();
        QByteArray playlist = "#EXTM3U url-tvg=\"" + base.toUtf8() + "/guide.xml\"\n";
        QByteArray guide = "<?xml version=\"1.0\"?>\n<tv>\n";
        const qint64 hour = 3'600'000;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qint64 from = now - now % hour - 2 * hour;
        for (int c = 1; c <= 12; ++c) {
            const QByteArray id = "ch" + QByteArray::number(c);
            playlist += "#EXTINF:-1 tvg-id=\"" + id + "\" group-title=\"News\",Channel " + QByteArray::number(c) +
                        "\nhttp://127.0.0.1:9/" + id + ".ts\n";
            guide += "<channel id=\"" + id + "\"><display-name>Channel " + QByteArray::number(c) +
                     "</display-name></channel>\n";
            for (int p = 0; p < 12; ++p)
                guide += "<programme channel=\"" + id + "\" start=\"" + xmltvTime(from + p * hour) + "\" stop=\"" +
                         xmltvTime(from + (p + 1) * hour) + "\"><title>Show " + QByteArray::number(c) + "." +
                         QByteArray::number(p) + "</title></programme>\n";
        }
        guide += "</tv>\n";
        m_guide = guide;
        m_server.route(QStringLiteral("/list.m3u"), kv::test::Reply::text(playlist));
        setGuideOk(true);
        kv::waitTask(m_full->app->addSource(kv::test::m3uSource(QStringLiteral("Guide"), base + "/list.m3u")));
        m_full->settle();
    }
    Q_INVOKABLE void setGuideOk(bool ok) {
        m_server.route(QStringLiteral("/guide.xml"), ok ? kv::test::Reply::text(m_guide, "application/xml")
                                                        : kv::test::Reply::status(500));
    }
    Q_INVOKABLE void useEmpty() { kv::QmlStates::set(kv::test::stateObjects(*m_empty)); }
    Q_INVOKABLE void useFull() { kv::QmlStates::set(kv::test::stateObjects(*m_full)); }
    // Forgets the loaded guide: the library is activated again.
    Q_INVOKABLE void reload() {
        kv::waitTask(m_full->app->activate(*m_full->app->sources().cbegin()));
        m_full->settle();
    }
    Q_INVOKABLE QStringList opened() const { return m_routes->keys; }
    // True while a view holds the channel on screen for the shared short-guide queue.
    Q_INVOKABLE bool shortGuideShown(const QString &key) const {
        const kv::ShortGuideQueue *queue = kv::sharedShortGuides(m_full->app.get());
        return queue && queue->isShown(key);
    }
    // Forgets the routes taken (and the last navigation, so that the next one is not refused as a
    // double press).
    Q_INVOKABLE void clearOpened() {
        m_routes->keys.clear();
        kv::NavGuard::reset();
    }

private:
    kv::test::StateFixture *m_full;
    kv::test::StateFixture *m_empty;
    Recorder *m_routes;
    kv::test::LoopbackServer m_server;
    QByteArray m_guide;
};

class Setup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() {
        kv::test::prepareQuickTest();
        kv::L10n::use(QStringLiteral("en"));
        m_full = std::make_unique<kv::test::StateFixture>();
        m_empty = std::make_unique<kv::test::StateFixture>();
        m_support = std::make_unique<GuideTestSupport>(m_full.get(), m_empty.get(), &m_routes);
        kv::QmlStates::set(kv::test::stateObjects(*m_full));
        kv::Theme::instance().follow(m_full->settings.get());
        kv::ItemRouter::instance().setRoutes(&m_routes);
    }
    void qmlEngineAvailable(QQmlEngine *engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("GuideTest", 1, 0, "GuideTest", m_support.get());
    }
    void cleanupTestCase() {
        kv::ItemRouter::instance().setRoutes(nullptr);
        kv::QmlStates::clear();
        m_support.reset();
        m_empty.reset();
        m_full.reset();
    }

private:
    std::unique_ptr<kv::test::StateFixture> m_full;
    std::unique_ptr<kv::test::StateFixture> m_empty;
    Recorder m_routes;
    std::unique_ptr<GuideTestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_guide, Setup)
#include "tst_qml_guide.moc"
