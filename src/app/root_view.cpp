/*
 * Derives the window's first screen and status texts from the startup states, each of which may be
 * absent. The constructor connects every present state's change to rebuild. rebuild applies the
 * settings' language through L10n again and emits changed. Every getter reads the states afresh,
 * so nothing is cached between changes.
 */
#include "root_view.h"
#include "change_relay.h"
#include "l10n/l10n.h"
#include "screensaver_images.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"

namespace kv {

RootView::RootView(const StartupStates &states, QObject *parent) : QObject(parent), m_states(states) {
    if (m_states.app) onChanged(m_states.app->object(), this, [this] { rebuild(); });
    if (m_states.settings) connect(m_states.settings, &SettingsState::changed, this, &RootView::rebuild);
    if (m_states.profiles) connect(m_states.profiles, &ProfilesState::changed, this, &RootView::rebuild);
    // Applying the language here as well makes the first texts come out in the saved language
    // before any state has changed.
    if (m_states.settings) L10n::use(m_states.settings->language());
}

void RootView::rebuild() {
    // A new language is announced by L10n; the view layer translates its texts again.
    if (m_states.settings) L10n::use(m_states.settings->language());
    Q_EMIT changed();
}

FirstScreenFacts RootView::facts() const {
    FirstScreenFacts f;
    // Absent states leave the default-constructed FirstScreenFacts values in place.
    if (m_states.settings) f.onboarded = m_states.settings->onboarded();
    if (m_states.profiles) {
        f.profileCount = int(m_states.profiles->profiles().size());
        // With two or more profiles, a pick is needed exactly while none was made in this run.
        f.profilePicked = !m_states.profiles->needsPick();
    }
    if (IAppStateStartup *app = m_states.app) {
        f.hasSources = app->hasSources();
        f.hasCurrent = app->hasCurrent();
        f.loadFailed = app->loadFailed();
        f.loading = app->loading();
    }
    return f;
}

bool RootView::refreshing() const {
    return m_states.app && m_states.app->refreshing();
}
bool RootView::loading() const {
    return m_states.app && m_states.app->loading();
}
QString RootView::currentSource() const {
    return m_states.app ? m_states.app->currentName() : QString();
}
QString RootView::error() const {
    return m_states.app ? m_states.app->error() : QString();
}
CatalogPtr RootView::shown() const {
    return m_states.app ? m_states.app->shown() : nullptr;
}
int RootView::channelCount() const {
    // The counts read 0 while no catalogue is shown.
    const CatalogPtr c = shown();
    return c ? int(c->live.size()) : 0;
}
int RootView::movieCount() const {
    const CatalogPtr c = shown();
    return c ? int(c->movies.size()) : 0;
}
int RootView::seriesCount() const {
    const CatalogPtr c = shown();
    return c ? int(c->series.size()) : 0;
}

void RootView::finishOnboarding() {
    // It writes only while not yet onboarded, so repeated calls do not set the setting again.
    if (m_states.settings && !m_states.settings->onboarded())
        m_states.settings->set(QStringLiteral("onboarded"), Json(true));
}

void RootView::activateDemo() {
    if (m_states.app) m_states.app->activateDemo();
}

void RootView::tryDemo() {
    // activateDemo runs first; on an already onboarded setup finishOnboarding does nothing, so
    // tryDemo then acts as activateDemo alone.
    activateDemo();
    finishOnboarding();
}

QStringList RootView::screensaverImages() const {
    const CatalogPtr c = shown();
    return c ? kv::screensaverImages(*c) : QStringList();
}

} // namespace kv
