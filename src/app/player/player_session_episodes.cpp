// Chapters, the intro and credits skip, and the next episode of the full-screen player: the
// chapter list read a few times after each open, the skip hint worked out at every position
// report (the stream's chapters first, then the intro learned for the series), learning an intro
// from a skip, and the up-next card that counts down and plays the next episode. Live channels
// take part in none of this.
#include "player_session.h"

#include "l10n/l10n.h"
#include "playback/crash_journal.h"
#include "playback/watch_logic.h"
#include "player/engine_settings.h"
#include "util/redact.h"
#include "util/unhandled.h"

#include <qcorotimer.h>

namespace kv {

namespace {
constexpr int kCountdownFrom = 10;
constexpr qint64 kEndMarginMs = 2000;
} // namespace

// --- Chapters ---

QCoro::Task<> PlayerSession::loadChapters() {
    if (live() || m_closed) co_return;
    QPointer<PlayerSession> self(this);
    const int run = ++m_chapterRun;
    const QList<int> waits = m_timings.chapterWaitsMs;
    for (const int wait : waits) {
        {
            auto sleep = QCoro::sleepFor(std::chrono::milliseconds(std::max(0, wait)));
            co_await sleep;
        }
        // A newer load (the next episode) takes over; a closed page reads nothing.
        if (!self || m_closed || run != m_chapterRun || !m_player || m_player->isReleased()) co_return;
        QList<Chapter> found = readChapters(*m_player);
        if (found.isEmpty()) continue;
        m_chapters = std::move(found);
        Q_EMIT chaptersChanged();
        // Before the first position of the stream (a resume seek may still be on its way) the
        // position is not known yet: the first report decides the hint.
        if (m_started) updateSkip(m_position);
        co_return;
    }
}

// --- The skip hint ---

MediaItemPtr PlayerSession::nextEpisode() const {
    if (live() || m_episodes.isEmpty()) return nullptr;
    return nextEpisodeAfter(m_episodes, m_vod);
}

QString PlayerSession::seriesKey() const {
    if (m_episodes.isEmpty() || !m_episodes.at(0)) return {};
    return m_episodes.at(0)->key();
}

std::optional<SkipHint> PlayerSession::memoryHint(qint64 positionMs) const {
    const QString series = seriesKey();
    if (series.isEmpty()) return std::nullopt;
    const std::optional<IntroWindow> window = m_host->introWindow(series);
    if (!window) return std::nullopt;
    return introHintFromMemory(*window, positionMs, m_duration);
}

void PlayerSession::updateSkip(qint64 positionMs) {
    if (m_closed || live()) return;
    std::optional<SkipHint> hint;
    if (!m_chapters.isEmpty()) hint = skipHintAt(m_chapters, positionMs, m_duration);
    if (!hint) hint = memoryHint(positionMs);
    if (hint == m_skip) return;
    m_skip = hint;
    Q_EMIT skipChanged();
    if (m_skip && m_skip->kind == SkipKind::credits) creditsStarted();
}

QString PlayerSession::skipLabel() const {
    if (!m_skip) return {};
    if (m_skip->kind == SkipKind::credits) {
        if (nextEpisode()) return kv::tr(QStringLiteral("Next episode"));
        return QStringLiteral("Skip credits");
    }
    return QStringLiteral("Skip intro");
}

void PlayerSession::doSkip() {
    if (!m_skip || m_closed || !m_player || m_player->isReleased()) return;
    const SkipHint hint = *m_skip;
    if (hint.kind == SkipKind::credits) {
        const MediaItemPtr next = nextEpisode();
        if (next && !next->url.value_or(QString()).trimmed().isEmpty()) {
            m_nextTimer.stop();
            m_upNext = next;
            Q_EMIT upNextChanged();
            playNext();
            return;
        }
    } else {
        learnSkip(m_position, hint.targetMs);
    }
    const qint64 target = hint.targetMs < m_duration - kEndMarginMs ? hint.targetMs : m_duration;
    m_player->seek(std::max<qint64>(0, target));
    m_skip.reset();
    Q_EMIT skipChanged();
}

void PlayerSession::learnSkip(qint64 fromMs, qint64 toMs) {
    const QString series = seriesKey();
    if (series.isEmpty() || live() || m_request.catchUp || m_closed) return;
    const std::optional<IntroWindow> window = learnIntro(fromMs, toMs, m_duration);
    if (!window) return;
    const std::optional<IntroWindow> before = m_host->introWindow(series);
    if (before == window) return;
    m_host->rememberIntro(series, *window);
    // A corrected window is stored without a word.
    if (!before) flash(kv::tr(QStringLiteral("Skip remembered for the next episodes")));
}

// --- The next episode ---

void PlayerSession::creditsStarted() {
    if (m_creditsOffered || !m_host->prefs().creditsNext || !nextEpisode()) return;
    m_creditsOffered = true;
    offerNextEpisode();
}

void PlayerSession::offerNextEpisode() {
    if (m_closed || live() || m_upNext || !m_host->prefs().autoplayNext) return;
    const MediaItemPtr next = nextEpisode();
    if (!next || next->url.value_or(QString()).trimmed().isEmpty()) return;
    m_nextTimer.stop();
    m_upNext = next;
    m_countdown = kCountdownFrom;
    Q_EMIT upNextChanged();
    Q_EMIT countdownChanged();
    m_nextTimer.start();
}

void PlayerSession::countdownTick() {
    if (m_closed || !m_upNext) {
        m_nextTimer.stop();
        return;
    }
    if (m_countdown > 1) {
        --m_countdown;
        Q_EMIT countdownChanged();
        return;
    }
    playNext();
}

void PlayerSession::cancelNext() {
    m_nextTimer.stop();
    if (!m_upNext) return;
    m_upNext.reset();
    Q_EMIT upNextChanged();
}

void PlayerSession::playNext() {
    m_nextTimer.stop();
    if (!m_upNext || m_closed || !m_player || m_player->isReleased()) return;
    savePosition(false);
    const MediaItemPtr next = std::exchange(m_upNext, nullptr);
    m_vod = *next;
    m_vodTitle = next->name;
    m_started = false;
    m_position = 0;
    clearError();
    const bool hadChapters = !m_chapters.isEmpty();
    m_chapters.clear();
    m_skip.reset();
    m_creditsOffered = false;
    Q_EMIT upNextChanged();
    if (hadChapters) Q_EMIT chaptersChanged();
    Q_EMIT skipChanged();
    Q_EMIT positionChanged();
    try {
        openSource(m_vod, std::nullopt);
        onChannelChanged();
        startDetached(loadChapters());
    } catch (const std::exception &e) {
        const QString text = redactUrls(QString::fromUtf8(e.what()));
        CrashGuard::log(QStringLiteral("exception ") + text);
        Q_EMIT channelChanged(); // the new title stands over the error banner
        setError(text, false);
    }
}

} // namespace kv
