// Runs the Qt Quick tests of the watch page (tst_*.qml here) over a real application state showing
// the demo catalogue. The page is built with its session and panes but nothing is played: the
// layout, the focus and the keys are what is tested here (playback is tested under Xvfb).
#include "page_stack.h"
#include "player/player_host.h"
#include "qml/demo_setup.h"
#include "qml/quick_setup.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "watch/watch_panes.h"
#include "watch/watch_session.h"

#include <QQmlEngine>
#include <QtQuickTest>
#include <memory>

// What the tests ask of the state.
class WatchTestSupport : public QObject {
    Q_OBJECT
public:
    explicit WatchTestSupport(kv::test::StateFixture *f)
        : m_f(f), m_host(std::make_unique<kv::StatePlayerHost>(f->app.get(), f->settings.get(), nullptr, nullptr)) {}

    // Opens the watch page for film i, or for channel i with the first `channels` channels to step
    // through; gives the session.
    Q_INVOKABLE QObject *openFilm(int i) {
        kv::PlayRequest request;
        request.item = *m_f->app->shown()->movies.at(i);
        request.title = request.item.name;
        request.url = request.item.url.value_or(QString());
        return open(request);
    }
    Q_INVOKABLE QObject *openChannel(int i, int channels) {
        const kv::ItemList &live = m_f->app->shown()->live;
        kv::PlayRequest request;
        request.item = *live.at(i);
        request.title = request.item.name;
        request.url = request.item.url.value_or(QString());
        if (channels > 1) {
            const auto &all = live.vector();
            request.queue = kv::ItemList(kv::ItemList::Vector(all.begin(), all.begin() + std::min<qsizetype>(channels, live.size())));
        }
        return open(request);
    }
    Q_INVOKABLE int depth() const { return kv::Pages::instance().depth(); }
    Q_INVOKABLE void reset() { kv::Pages::instance().closeAll(); }

private:
    QObject *open(kv::PlayRequest request) {
        request.watchPage = true;
        auto *session = new kv::WatchSession(request, m_host.get());
        auto *panes = new kv::WatchPanes(m_f->app.get(), m_f->settings.get(), session, session);
        kv::Pages::instance().push(kv::WatchSession::page(), session,
                                   {{QStringLiteral("session"), QVariant::fromValue<QObject *>(session)},
                                    {QStringLiteral("panes"), QVariant::fromValue<QObject *>(panes)}});
        return session;
    }

    kv::test::StateFixture *m_f;
    std::unique_ptr<kv::StatePlayerHost> m_host;
};

class Setup : public kv::test::DemoSetup {
public:
    Setup() : DemoSetup("WatchTest", [](kv::test::StateFixture &f) { return std::make_unique<WatchTestSupport>(&f); }) {}
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_watch, Setup)
#include "tst_qml_watch.moc"
