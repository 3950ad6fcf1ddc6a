// Runs the Qt Quick tests of the film page (tst_*.qml here) over a real application state showing
// the demo catalogue, with every QML module of the application linked in. The details are
// answered at once with nothing, as without a film data key.
#include "film_page_model.h"
#include "qml/demo_setup.h"
#include "qml/quick_setup.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "state/settings_state.h"

#include <QQmlEngine>
#include <QtQuickTest>

using namespace std::chrono_literals;

// What the tests ask of the state.
class FilmTestSupport : public QObject {
    Q_OBJECT
public:
    explicit FilmTestSupport(kv::test::StateFixture *f) : m_f(f) {}
    kv::MediaItemPtr film(int i) const { return m_f->app->shown()->movies.at(i); }
    // Opens film i's page, with a saved position of 12:34 out of 100 minutes when asked.
    Q_INVOKABLE bool openFilmPage(int i, bool withPosition) {
        if (withPosition) m_f->app->savePosition(*film(i), 12min + 34s, 100min);
        auto noDetails = [](kv::MediaItem) -> QCoro::Task<std::optional<kv::TmdbInfo>> { co_return std::nullopt; };
        auto *model = new kv::FilmPageModel(m_f->app.get(), m_f->settings.get(), film(i), noDetails);
        kv::Pages::instance().push(kv::FilmPageModel::page(), model,
                                   {{QStringLiteral("model"), QVariant::fromValue<QObject *>(model)}});
        return true;
    }
    Q_INVOKABLE QString filmKey(int i) const { return film(i)->key(); }
    Q_INVOKABLE bool favourite(int i) const { return m_f->app->isFavorite(*film(i)); }
    Q_INVOKABLE bool watched(int i) const { return m_f->app->isWatched(*film(i)); }
    Q_INVOKABLE bool hasPosition(int i) const { return m_f->app->resumeFor(*film(i)).has_value(); }
    Q_INVOKABLE void reset() {
        kv::Pages::instance().closeAll();
        m_f->app->clearFavorites();
        m_f->app->clearPositions();
        const kv::ItemList films = m_f->app->shown()->movies;
        m_f->app->setWatched(QList<kv::MediaItemPtr>(films.begin(), films.end()), false);
    }

private:
    kv::test::StateFixture *m_f;
};

class Setup : public kv::test::DemoSetup {
public:
    Setup() : DemoSetup("FilmTest", [](kv::test::StateFixture &f) { return std::make_unique<FilmTestSupport>(&f); }) {}
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_film, Setup)
#include "tst_qml_film.moc"
