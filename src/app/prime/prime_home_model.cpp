/*
 * Tracks the guide cell with the focus and turns its programme into the header's texts. focus
 * stores a new channel and programme, then rebuilds. rebuild records the 12/24-hour setting it
 * used and reads the clock once to work out live and when. The settings connection rebuilds only
 * when that setting differs from the recorded one. setWide changes only the layout, never the
 * texts.
 */
#include "prime_home_model.h"

#include "item_router.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "util/clock.h"
#include "util/time_format.h"

namespace kv {

PrimeHomeModel::PrimeHomeModel(QObject *parent) : QObject(parent) {
    follow();
}

PrimeHomeModel::~PrimeHomeModel() = default;

// Until setStates is called, the shared QML state objects are used; after it, the given ones,
// which read as null once destroyed because QPointer tracks them.
AppState *PrimeHomeModel::app() const {
    return m_statesSet ? m_app.data() : QmlStates::objects().app;
}

SettingsState *PrimeHomeModel::settings() const {
    return m_statesSet ? m_settings.data() : QmlStates::objects().settings;
}

bool PrimeHomeModel::use24h() const {
    const SettingsState *s = settings();
    // Without settings the times read in 24 hours.
    return !s || s->use24h();
}

void PrimeHomeModel::setStates(AppState *app, SettingsState *settings) {
    m_app = app;
    m_settings = settings;
    m_statesSet = true;
    follow();
}

void PrimeHomeModel::follow() {
    // Dropping the old connection first stops a previous settings object from still triggering
    // rebuilds.
    disconnect(m_settingsChanged);
    if (SettingsState *s = settings())
        m_settingsChanged = connect(s, &SettingsState::changed, this, [this] {
            // The times follow the 12/24-hour setting; nothing else of the settings shows here.
            if (hasProgramme() && use24h() != m_builtWith24h) rebuild();
        });
}

void PrimeHomeModel::setWide(bool wide) {
    if (wide == m_wide) return;
    m_wide = wide;
    Q_EMIT wideChanged();
    Q_EMIT layoutChanged();
}

int PrimeHomeModel::headerHeight() const {
    if (!hasProgramme()) return idleHeight;
    return m_wide ? wideHeight : narrowHeight;
}

QString PrimeHomeModel::logo() const {
    const MediaItemPtr &item = m_channel.item();
    return item && item->poster ? QString(*item->poster) : QString();
}

void PrimeHomeModel::focus(const TileItem &channel, const GuideProgramme &programme) {
    if (!channel.item() || !programme.valid()) return;
    if (channel == m_channel && programme == m_programme) return;
    const bool had = hasProgramme();
    m_channel = channel;
    m_programme = programme;
    rebuild();
    // layoutChanged fires only on the first valid focus, since the header's height and Watch
    // button depend, besides the width, on hasProgramme alone.
    if (!had) Q_EMIT layoutChanged();
}

void PrimeHomeModel::rebuild() {
    ++m_rebuilds;
    m_builtWith24h = use24h();
    if (const std::optional<Programme> &p = m_programme.programme()) {
        const qint64 now = clock().nowMs();
        m_live = p->start <= now && now < p->stop;
        m_when = whenText(*p, now, m_builtWith24h);
    } else {
        m_live = false;
        m_when.clear();
    }
    Q_EMIT headerChanged();
}

void PrimeHomeModel::watch() {
    if (!m_channel.item()) return;
    AppState *a = app();
    const ItemList queue = a ? a->shown()->live : ItemList();
    ItemRouter::instance().openItem(*m_channel.item(), queue);
}

QString PrimeHomeModel::duration(qint64 ms) {
    // For example, 5 400 000 ms is 90 minutes and reads "1h 30m", while 59 999 ms is 0 minutes and
    // reads "0 min".
    const qint64 minutes = ms / 60'000; // toward zero
    if (minutes < 60) return QString::number(minutes) + QStringLiteral(" min");
    return QString::number(minutes / 60) + QStringLiteral("h ") + QString::number(minutes % 60) + u'm';
}

QString PrimeHomeModel::whenText(const Programme &programme, qint64 nowMs, bool use24h) {
    const QString range =
        fmtTime(programme.start, use24h) + QStringLiteral(" \u2013 ") + fmtTime(programme.stop, use24h);
    // The stop time is exclusive, so at exactly stop the programme reads " · ended".
    if (programme.start <= nowMs && nowMs < programme.stop)
        return range + QStringLiteral(" \u00b7 ") + duration(programme.stop - nowMs) + QStringLiteral(" left");
    if (programme.start > nowMs)
        return range + QStringLiteral(" \u00b7 starts in ") + duration(programme.start - nowMs);
    return range + QStringLiteral(" \u00b7 ended");
}

} // namespace kv
