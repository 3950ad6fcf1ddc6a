/*
 * Implements PlayerHost on top of AppState and SettingsState, forwarding each call to one of them
 * or to an application singleton. When the needed pointer is null, a call gives a neutral answer:
 * default prefs, empty lists, nullopt, false or nothing done. withChoices overlays one playback's
 * choices on the stored preferences.
 */
#include "player_host.h"

#include "details_loader.h"

#include "idle_watch.h"
#include "item_router.h"
#include "state/app_state.h"
#include "state/settings_state.h"

namespace kv {

// Only the choices that are set override; for example, a speed of 1.5 alone keeps the stored audio
// and subtitle settings.
PlayerPrefs withChoices(PlayerPrefs prefs, const PlayChoices &choices) {
    if (choices.audioLang) prefs.audioLang = *choices.audioLang;
    if (choices.subLang) prefs.subLang = *choices.subLang;
    if (choices.subsOn) prefs.subsOn = *choices.subsOn;
    if (choices.speed) prefs.speed = *choices.speed;
    return prefs;
}

StatePlayerHost::StatePlayerHost(AppState *app, SettingsState *settings, WakeLock *wakeLock,
                                 QObject *lifecycle)
    : m_app(app), m_settings(settings), m_wake(wakeLock), m_lifecycle(lifecycle) {}

// A snapshot taken at call time; later settings changes reach a player only through watchPrefs.
// With no settings it returns a default-constructed PlayerPrefs.
PlayerPrefs StatePlayerHost::prefs() const {
    PlayerPrefs p;
    if (!m_settings) return p;
    const SettingsState &s = *m_settings;
    p.bufferSecs = s.bufferSecs();
    p.fastStart = s.fastStart();
    p.audioLang = s.audioLang();
    p.subLang = s.subLang();
    p.subsOn = s.subsOn();
    p.userAgent = s.userAgent();
    p.decoder = s.decoder();
    p.speed = s.speed();
    p.pauseOnLeave = s.pauseOnLeave();
    p.controlsHideSecs = s.controlsHideSecs();
    p.seekSecs = s.seekSecs();
    p.skipSecs = s.skipSecs();
    p.aspect = s.aspect();
    // Only the active shaders are copied, each as its id and source.
    for (const ShaderDef &d : s.activeShaders())
        p.shaders.append({d.id, d.src});
    p.subtitles.size = s.subSize();
    p.subtitles.bold = s.subBold();
    p.subtitles.color = quint32(s.subColor());
    p.subtitles.background = s.subBackground();
    p.subtitles.bottom = s.subBottom();
    p.tv = s.isTv();
    p.autoplayNext = s.autoplayNext();
    p.creditsNext = s.creditsNext();
    p.autoResume = s.autoResume();
    return p;
}

void StatePlayerHost::setSetting(const QString &key, const Json &value, bool notify) {
    if (m_settings) m_settings->set(key, value, notify);
}

// The connection ends with `context`. Without settings an empty Connection is returned and
// onChange never runs.
QMetaObject::Connection StatePlayerHost::watchPrefs(QObject *context, std::function<void()> onChange) {
    if (!m_settings) return {};
    return QObject::connect(m_settings, &SettingsState::changed, context, std::move(onChange));
}

ItemList StatePlayerHost::alternatesFor(const MediaItem &item) {
    return m_app ? m_app->alternatesFor(item) : ItemList();
}

void StatePlayerHost::savePosition(const MediaItem &item, std::chrono::milliseconds position,
                                   std::chrono::milliseconds duration, bool notify) {
    if (m_app) m_app->savePosition(item, position, duration, notify);
}

void StatePlayerHost::markWatched(const MediaItemPtr &item) {
    if (m_app && item) m_app->markWatched(item);
}

// Takes the item by value so it outlives the suspension; with no app the list is empty.
QCoro::Task<QList<EpgEntry>> StatePlayerHost::epg(MediaItem item) {
    if (!m_app) co_return QList<EpgEntry>();
    auto ask = m_app->epg(std::move(item));
    co_return co_await ask;
}

std::optional<std::chrono::milliseconds> StatePlayerHost::resumeFor(const MediaItem &item) {
    if (!m_app) return std::nullopt;
    return m_app->resumeFor(item);
}

MediaItemPtr StatePlayerHost::itemByKey(const QString &key) {
    return m_app ? m_app->_byKey(key) : nullptr;
}

QCoro::Task<std::optional<TmdbInfo>> StatePlayerHost::details(MediaItem item) {
    if (!m_app) co_return std::nullopt;
    // Both the app state and the settings are passed on to loadDetails.
    co_return co_await loadDetails(m_app, m_settings, std::move(item));
}

bool StatePlayerHost::isFavorite(const MediaItem &item) {
    return m_app && m_app->isFavorite(item);
}

void StatePlayerHost::toggleFavorite(const MediaItem &item) {
    if (m_app) m_app->toggleFavorite(item);
}

bool StatePlayerHost::isDead(const MediaItem &item) {
    return m_app && m_app->isDead(item);
}

// The window found is copied out, so the caller keeps no pointer into the app's table.
std::optional<IntroWindow> StatePlayerHost::introWindow(const QString &seriesKey) {
    if (!m_app) return std::nullopt;
    if (const IntroWindow *w = m_app->introSkips().find(seriesKey)) return *w;
    return std::nullopt;
}

void StatePlayerHost::rememberIntro(const QString &seriesKey, const IntroWindow &window) {
    if (m_app) m_app->rememberIntro(seriesKey, window);
}

// Each true raises and each false lowers the screensaver's busy state; the host keeps no count, so
// callers must pair them.
void StatePlayerHost::setBusy(bool busy) {
    if (busy)
        Screensaver::instance().raiseBusy();
    else
        Screensaver::instance().lowerBusy();
}

// The same factory serves the mini player through playChannelInMini.
std::unique_ptr<Player> StatePlayerHost::makePlayer(const PlayerOptions &options) {
    return std::make_unique<Player>(options);
}

QList<ShaderDef> StatePlayerHost::shaders() const {
    return m_settings ? m_settings->shaders() : QList<ShaderDef>();
}

QStringList StatePlayerHost::enabledShaders() const {
    return m_settings ? m_settings->enabledShaders() : QStringList();
}

void StatePlayerHost::setEnabledShaders(const QStringList &ids) {
    // Passes only the list of enabled ids; the other two arguments stay nullopt.
    if (m_settings) m_settings->setShaders(std::nullopt, ids, std::nullopt);
}

bool StatePlayerHost::use24h() const {
    return m_settings && m_settings->use24h();
}

// Completes at once with no app; otherwise it completes when the app's guide load does.
QCoro::Task<> StatePlayerHost::loadGuide() {
    if (!m_app) co_return;
    auto loading = m_app->loadGuide();
    co_await loading;
}

ProgrammeList StatePlayerHost::programmesFor(const MediaItem &channel) const {
    return m_app ? m_app->programmesFor(channel) : ProgrammeList();
}

bool StatePlayerHost::canCatchUp(const MediaItem &channel) const {
    return m_app && m_app->canCatchUp(channel);
}

// Goes through the ItemRouter singleton even when m_app is null.
void StatePlayerHost::openCatchUp(const MediaItem &channel, const Programme &programme) {
    ItemRouter::instance().openCatchUp(channel, programme, true);
}

// With no settings the account's key, user and password stay default-constructed.
PlayerHost::SubtitleAccount StatePlayerHost::subtitleAccount() const {
    SubtitleAccount a;
    if (!m_settings) return a;
    a.key = m_settings->osKey();
    a.user = m_settings->osUser();
    a.pass = m_settings->osPass();
    return a;
}

} // namespace kv
