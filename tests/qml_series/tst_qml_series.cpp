// Runs the Qt Quick tests of the series page (tst_*.qml here) over a real application state, with
// every QML module of the application linked in. The page's two requests are answered at once with
// a series of two seasons of three episodes; plays are taken from the router's announcements.
#include "item_router.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "qml/demo_setup.h"
#include "qml/quick_setup.h"
#include "qml_states.h"
#include "series_page_model.h"
#include "series_rules.h"
#include "state/app_state.h"
#include "state/settings_state.h"

#include <QQmlEngine>
#include <QtQuickTest>

// What the tests ask of the state.
class SeriesTestSupport : public QObject {
    Q_OBJECT
public:
    explicit SeriesTestSupport(kv::test::StateFixture *f) : m_f(f) {
        kv::MediaItem s;
        s.kind = kv::MediaKind::series;
        s.id = QStringLiteral("88");
        s.name = QStringLiteral("Harbour Lights");
        m_series = kv::makeItem(std::move(s));
        for (int season = 1; season <= 2; ++season) {
            for (int n = 1; n <= 3; ++n) {
                kv::Episode e;
                e.id = QStringLiteral("%1%2").arg(season).arg(n);
                e.season = season;
                e.episodeNum = n;
                e.title = QStringLiteral("Chapter %1.%2").arg(season).arg(n);
                e.url = QStringLiteral("http://x.test/%1.mkv").arg(e.id);
                e.minutes = 40;
                m_episodes << e;
            }
        }
        connect(&kv::ItemRouter::instance(), &kv::ItemRouter::requested, this, [this](const QVariantMap &r) {
            if (r.value(QStringLiteral("route")).toString() == u"player") {
                m_played = r.value(QStringLiteral("key")).toString();
                m_at = r.value(QStringLiteral("at"));
            }
        });
    }
    Q_INVOKABLE bool openSeriesPage() {
        kv::SeriesPageModel::Lookups lookups;
        const QList<kv::Episode> episodes = m_episodes;
        lookups.episodes = [episodes](kv::MediaItem) -> QCoro::Task<QList<kv::Episode>> { co_return episodes; };
        lookups.details = [](kv::MediaItem) -> QCoro::Task<std::optional<kv::TmdbInfo>> {
            co_return std::nullopt;
        };
        return kv::SeriesPageModel::open(m_f->app.get(), m_series, std::move(lookups)) != nullptr;
    }
    // The key of the item of episode i (0..5) and whether it is marked watched.
    Q_INVOKABLE QString episodeKey(int i) const {
        return kv::series::episodeItem(*m_series, m_episodes.at(i)).key();
    }
    Q_INVOKABLE bool watched(int i) const {
        return m_f->app->isWatched(kv::series::episodeItem(*m_series, m_episodes.at(i)));
    }
    Q_INVOKABLE int shownSeason() const {
        auto *page = qobject_cast<kv::SeriesPageModel *>(kv::Pages::instance().top());
        return page ? page->shownSeason() : -1;
    }
    Q_INVOKABLE QString played() const { return m_played; }
    Q_INVOKABLE QVariant playedAt() const { return m_at; }
    Q_INVOKABLE void reset() {
        kv::Pages::instance().closeAll();
        QList<kv::MediaItemPtr> all;
        for (const kv::Episode &e : m_episodes)
            all << kv::makeItem(kv::series::episodeItem(*m_series, e));
        m_f->app->setWatched(all, false);
        m_played.clear();
        m_at = QVariant();
        kv::NavGuard::reset(); // (a play within 700 ms of the last one would be refused)
    }

private:
    kv::test::StateFixture *m_f;
    kv::MediaItemPtr m_series;
    QList<kv::Episode> m_episodes;
    QString m_played;
    QVariant m_at;
};

class Setup : public kv::test::DemoSetup {
public:
    Setup()
        : DemoSetup(
              "SeriesTest", [](kv::test::StateFixture &f) { return std::make_unique<SeriesTestSupport>(&f); }, {},
              false) {}
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_series, Setup)
#include "tst_qml_series.moc"
