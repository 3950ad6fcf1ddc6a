/*
 * Holds the companion tab's address and load flags, and turns the view's navigation questions into
 * routes. setUp reads the address once from the settings. navigate and newWindow pass each target
 * through pellix::route and then apply, which opens browser targets and answers true only for
 * stay. The view's reports update loading, canGoBack and failed through setters that emit only on
 * a real change. back, retry, open, navigate and newWindow do nothing while there is no address.
 */
#include "pellix_state.h"

#include "picks/companion.h"
#include "platform/browser_launcher.h"
#include "platform/web_view_setup.h"
#include "qml_states.h"
#include "state/settings_state.h"

namespace kv {

namespace {
// The web view needs its process set-up before the application object exists: every program that
// links this module in (the application, the tests that may show the tab) gets it as it starts,
// before main().
const struct WebViewAtStart {
    WebViewAtStart() { prepareWebView(); }
} webViewAtStart;
} // namespace

PellixState::PellixState(QObject *parent) : QObject(parent) {}

void PellixState::setSettings(SettingsState *settings) {
    m_settings = settings;
    // The flag, not the pointer, records the choice: settings set to null, or destroyed since,
    // stay null instead of falling back to the application's.
    m_settingsSet = true;
}

SettingsState *PellixState::settings() const {
    return m_settingsSet ? m_settings.data() : QmlStates::objects().settings;
}

QStringList PellixState::views() const {
    return hasAddress() ? QStringList{m_address.toString()} : QStringList{};
}

void PellixState::setUp() {
    const SettingsState *s = settings();
    // No settings reads as an empty setting; when pellixAddress gives nothing, the address becomes
    // an empty URL, which means no address.
    const std::optional<QUrl> found = pellixAddress(s ? s->pellixUrl() : QString());
    const QUrl address = found.value_or(QUrl());
    // The same address, empty included, leaves the view and its flags as they are, so showing the
    // tab again does not reload it.
    if (address == m_address) return;
    m_address = address;
    // Only a new non-empty address resets the flags; a change to no address keeps their last
    // values.
    if (hasAddress()) {
        // A new view, at its first page.
        setFailed(false);
        setLoading(true);
        setCanGoBack(false);
    }
    Q_EMIT addressChanged();
}

void PellixState::back() {
    if (hasAddress()) Q_EMIT backRequested();
}

void PellixState::retry() {
    if (!hasAddress()) return;
    setFailed(false);
    setLoading(true);
    // Both flags are set before loadRequested is emitted.
    Q_EMIT loadRequested(m_address);
}

void PellixState::open() {
    if (hasAddress()) BrowserLauncher::current().open(m_address);
}

bool PellixState::apply(pellix::Route route, const QUrl &target) {
    // A browser route opens the target here but still answers false, so the view stays where it
    // is; refuse opens nothing and answers false too.
    if (route == pellix::Route::browser) BrowserLauncher::current().open(target);
    return route == pellix::Route::stay;
}

bool PellixState::navigate(const QUrl &target, bool mainFrame) {
    if (!hasAddress()) return false;
    // Any frame other than the main one is routed as a sub frame.
    return apply(pellix::route(m_address, target, mainFrame ? pellix::Frame::main : pellix::Frame::sub), target);
}

bool PellixState::newWindow(const QUrl &target) {
    if (!hasAddress()) return false;
    return apply(pellix::route(m_address, target, pellix::Frame::newWindow), target);
}

void PellixState::loadStarted() {
    setLoading(true);
}

void PellixState::loadFinished(bool canGoBack) {
    setLoading(false);
    setCanGoBack(canGoBack);
}

void PellixState::loadFailed() {
    // failed is set before loading clears, so a listener of loadingChanged already sees failed as
    // true.
    setFailed(true);
    setLoading(false);
}

void PellixState::historyChanged(bool canGoBack) {
    setCanGoBack(canGoBack);
}

void PellixState::setLoading(bool on) {
    if (m_loading == on) return;
    m_loading = on;
    Q_EMIT loadingChanged();
}

void PellixState::setCanGoBack(bool on) {
    if (m_canGoBack == on) return;
    m_canGoBack = on;
    Q_EMIT canGoBackChanged();
}

void PellixState::setFailed(bool on) {
    if (m_failed == on) return;
    m_failed = on;
    Q_EMIT failedChanged();
}

} // namespace kv
