#include "watch_session.h"

#include "page_stack.h"

#include <QQuickWindow>

namespace kv {

WatchSession::WatchSession(const PlayRequest &request, PlayerHost *host, QObject *parent)
    : WatchSession(request, host, Timings{}, parent) {}

WatchSession::WatchSession(const PlayRequest &request, PlayerHost *host, Timings timings, QObject *parent)
    : PageModel(parent), m_request(request), m_host(host), m_timings(timings), m_cur(request.item) {
    m_prefs = withChoices(m_host->prefs(), request.choices);
    m_series = request.series;
    m_episodes = request.watchEpisodes;
    if (request.queue.size() >= 2)
        m_channels = request.queue;
    else
        m_channels = ItemList(ItemList::Vector{std::make_shared<const MediaItem>(request.item)});
    if (request.at && !live()) m_position = request.at->count();
}

WatchSession::~WatchSession() {
    pageClosing();
}

const QUrl &WatchSession::page() {
    static const QUrl url(QStringLiteral("qrc:/qt/qml/Kestrovane/Watch/WatchScreen.qml"));
    return url;
}

void WatchSession::begin() {
    if (m_begun || m_closed) return;
    m_begun = true;
}

void WatchSession::pageClosing() {
    if (m_closed) return;
    m_closed = true;
    ++m_generation;
    Q_EMIT closedChanged();
}

void WatchSession::setWindow(QQuickWindow *window) {
    m_window = window;
}

QString WatchSession::heading() const {
    const std::optional<WatchEpisode> e = episode();
    return watchHeading(e ? std::optional<Episode>(e->episode) : std::nullopt, m_cur,
                        m_series ? &*m_series : nullptr)
        .title;
}

int WatchSession::index() const {
    return channelPosition(m_channels, m_cur.key());
}

std::optional<WatchEpisode> WatchSession::episode() const {
    if (!isEpisode()) return std::nullopt;
    const QString key = m_cur.key();
    for (const WatchEpisode &e : m_episodes)
        if (e.item && e.item->key() == key) return e;
    return std::nullopt;
}

double WatchSession::shownPositionMs() const {
    return double(watchShownPosition(m_drag, m_position, m_duration));
}

QString WatchSession::timeText() const {
    return watchClock(qint64(shownPositionMs())) + QStringLiteral(" / ") + watchClock(m_duration);
}

double WatchSession::sliderValue() const {
    return watchSliderValue(m_drag, m_position, m_duration);
}

QString WatchSession::upNextLine() const {
    if (!m_upNext) return {};
    return episodeTag(m_upNext->episode) + QStringLiteral(" · ") + m_upNext->episode.title;
}

QVariantList WatchSession::qualities() const {
    QVariantList out;
    for (const QualityChoice &c : m_qualities)
        out << QVariantMap{{QStringLiteral("label"), c.label},
                           {QStringLiteral("ticked"), qualityTicked(c, m_videoTrack)}};
    return out;
}

void WatchSession::setWindowWidth(double width) {
    if (qFuzzyCompare(width, m_width)) return;
    m_width = width;
    Q_EMIT layoutChanged();
}

void WatchSession::setWindowHeight(double height) {
    if (qFuzzyCompare(height, m_height)) return;
    m_height = height;
    Q_EMIT layoutChanged();
}

QString WatchSession::body() const {
    switch (watchLayout(m_width, m_height).body) {
    case WatchBody::twoColumns:
        return QStringLiteral("twoColumns");
    case WatchBody::fixedStage:
        return QStringLiteral("fixedStage");
    case WatchBody::oneColumn:
        break;
    }
    return QStringLiteral("oneColumn");
}

int WatchSession::sideWidth() const {
    return watchLayout(m_width, m_height).sideWidth;
}

bool WatchSession::roundedStage() const {
    return watchLayout(m_width, m_height).roundedStage;
}

bool WatchSession::zapButtons() const {
    return watchBarItems(live(), channelCount(), m_width, int(m_qualities.size())).zapButtons;
}

bool WatchSession::seekButtons() const {
    return watchBarItems(live(), channelCount(), m_width, int(m_qualities.size())).seekButtons;
}

bool WatchSession::hasSlider() const {
    return watchBarItems(live(), channelCount(), m_width, int(m_qualities.size())).slider;
}

int WatchSession::season() const {
    if (m_season) return *m_season;
    return seasonOfItem(m_episodes, m_cur.key());
}

std::optional<MediaItem> WatchSession::copyOf(const QString &channelKey) const {
    const auto it = m_copyOf.constFind(channelKey);
    if (it == m_copyOf.constEnd()) return std::nullopt;
    return *it;
}

// --- Operations (the session's behaviour) ---

bool WatchSession::handleKey(int, int, bool) { return false; }
void WatchSession::togglePlay() {}
void WatchSession::toggleMute() {}
void WatchSession::seekBy(int) {}
void WatchSession::zapBy(int) {}
void WatchSession::showControls() {}
void WatchSession::scheduleHide() {}
void WatchSession::dragTo(double) {}
void WatchSession::endDrag(double) {}
void WatchSession::chooseQuality(int) {}
void WatchSession::playUpNext() {}
void WatchSession::cancelUpNext() {}
void WatchSession::fullScreen() {}
void WatchSession::openDetails() {}
void WatchSession::switchToKey(const QString &, double) {}
void WatchSession::tuneToKey(const QString &) {}
void WatchSession::setSeason(int season) {
    m_season = season;
    Q_EMIT paneStateChanged();
}
void WatchSession::togglePlot() {
    m_plotOpen = !m_plotOpen;
    Q_EMIT paneStateChanged();
}
void WatchSession::back() {
    if (Pages::instance().contains(this)) Pages::instance().close(this);
}
void WatchSession::switchTo(const MediaItem &, std::optional<qint64>) {}
void WatchSession::tuneTo(const MediaItem &) {}
void WatchSession::savePosition(bool) {}
void WatchSession::flash(const QString &) {}
bool WatchSession::failover() { return false; }

} // namespace kv
