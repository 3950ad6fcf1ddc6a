// Runs the Qt Quick tests of the watch page's panes (tst_*.qml here) over a real application state
// showing the demo catalogue, with every QML module of the application linked in. The pages are
// made from a play request and never begun: the panes show and act without a player.
#include "qml/demo_setup.h"
#include "qml/quick_setup.h"
#include "series_rules.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "watch_panes.h"
#include "watch_session.h"

#include <QPointer>
#include <QtQuickTest>

namespace {

// A host for a page that is never begun: only the settings are read.
class IdleHost final : public kv::PlayerHost {
public:
    kv::PlayerPrefs prefs() const override { return {}; }
    void setSetting(const QString &, const kv::Json &, bool) override {}
    kv::ItemList alternatesFor(const kv::MediaItem &) override { return {}; }
    void savePosition(const kv::MediaItem &, std::chrono::milliseconds, std::chrono::milliseconds,
                      bool) override {}
    void markWatched(const kv::MediaItemPtr &) override {}
    QCoro::Task<QList<kv::EpgEntry>> epg(kv::MediaItem) override { co_return QList<kv::EpgEntry>(); }
    bool isFavorite(const kv::MediaItem &) override { return false; }
    void toggleFavorite(const kv::MediaItem &) override {}
    bool isDead(const kv::MediaItem &) override { return false; }
    kv::WakeLock *wakeLock() override { return nullptr; }
    QObject *lifecycle() override { return nullptr; }
    void setBusy(bool) override {}
    std::unique_ptr<kv::Player> makePlayer(const kv::PlayerOptions &) override { return nullptr; }
};

} // namespace

// What the tests ask of the state.
class WatchPanesTestSupport : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject *session READ session NOTIFY opened)
    Q_PROPERTY(QObject *panes READ panes NOTIFY opened)
public:
    explicit WatchPanesTestSupport(kv::test::StateFixture *f) : m_f(f) {}
    QObject *session() const { return m_session; }
    QObject *panes() const { return m_panes; }

    // A page for demo film i.
    Q_INVOKABLE void openFilm(int i) { open(request(*m_f->app->shown()->movies.at(i))); }
    // A page for episode 2 of season 1 of a series with seasons of 3 and 2 episodes.
    Q_INVOKABLE void openEpisode() {
        kv::MediaItem series;
        series.kind = kv::MediaKind::series;
        series.id = QStringLiteral("900");
        series.name = QStringLiteral("Demo Series");
        kv::PlayRequest r;
        for (int s = 1; s <= 2; ++s)
            for (int e = 1; e <= (s == 1 ? 3 : 2); ++e) {
                kv::Episode ep;
                ep.id = QStringLiteral("9%1%2").arg(s).arg(e);
                ep.season = s;
                ep.episodeNum = e;
                ep.title = QStringLiteral("Season %1 part %2").arg(s).arg(e);
                ep.minutes = 42;
                ep.released = QStringLiteral("2024-0%1-1%2").arg(s).arg(e);
                const kv::MediaItemPtr item = kv::makeItem(kv::series::episodeItem(series, ep));
                r.watchEpisodes.append({ep, item});
                if (s == 1 && e == 2) r.item = *item;
            }
        r.series = series;
        open(r);
    }
    // A page for demo channel i with the demo channels as its list.
    Q_INVOKABLE void openChannel(int i) {
        kv::PlayRequest r = request(*m_f->app->shown()->live.at(i));
        r.queue = m_f->app->shown()->live;
        open(r);
    }
    // Details for the open page: a long overview, genres, directors, cast and a trailer.
    Q_INVOKABLE void giveDetails() {
        kv::TmdbInfo info;
        info.overview = QStringLiteral("A long description of the film that runs on. ").repeated(16);
        info.year = QStringLiteral("2008");
        info.runtime = 10;
        info.voteAverage = 6.44;
        info.genres = {QStringLiteral("Animation"), QStringLiteral("Comedy")};
        info.directors = {QStringLiteral("Sacha Goedegebure")};
        info.castNames = {QStringLiteral("A. Actor"), QStringLiteral("B. Actor")};
        info.trailerKey = QStringLiteral("key");
        if (m_panes) m_panes->setInfo(std::optional<kv::TmdbInfo>(info));
    }
    // A guide for the open channel page: one programme on now, one next.
    Q_INVOKABLE void giveGuide() {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (m_panes)
            m_panes->setGuide(
                QList<kv::EpgEntry>{{QStringLiteral("Morning News"), now - 600'000, now + 1'200'000},
                                    {QStringLiteral("Weather"), now + 1'200'000, now + 1'800'000}});
    }
    Q_INVOKABLE bool favourite(int i) const { return m_f->app->isFavorite(*m_f->app->shown()->movies.at(i)); }
    Q_INVOKABLE void reset() {
        m_f->app->clearFavorites();
        const kv::ItemList films = m_f->app->shown()->movies;
        m_f->app->setWatched(QList<kv::MediaItemPtr>(films.begin(), films.end()), false);
    }

Q_SIGNALS:
    void opened();

private:
    static kv::PlayRequest request(const kv::MediaItem &item) {
        kv::PlayRequest r;
        r.item = item;
        r.watchPage = true;
        return r;
    }
    void open(const kv::PlayRequest &r) {
        // The panes the previous test showed go once its objects are gone.
        if (m_panes) m_panes->deleteLater();
        if (m_session) m_session->deleteLater();
        m_session = new kv::WatchSession(r, &m_host, this);
        m_panes = new kv::WatchPanes(m_f->app.get(), m_f->settings.get(), m_session, this);
        Q_EMIT opened();
    }

    kv::test::StateFixture *m_f;
    IdleHost m_host;
    QPointer<kv::WatchSession> m_session;
    QPointer<kv::WatchPanes> m_panes;
};

class Setup : public kv::test::DemoSetup {
public:
    Setup()
        : DemoSetup("WatchPanesTest",
                    [](kv::test::StateFixture &f) { return std::make_unique<WatchPanesTestSupport>(&f); }) {}
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_watch_panes, Setup)
#include "tst_qml_watch_panes.moc"
