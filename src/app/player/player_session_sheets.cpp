// The player's option sheets (sleep timer, speed, audio and subtitle tracks, shaders, chapters),
// going back to the live edge and the catch-up sheet, and the online subtitle search.
#include "player_session.h"

#include "l10n/l10n.h"
#include "metadata/subtitle_client.h"
#include "player/engine_settings.h"
#include "playback/crash_journal.h"
#include "player_sheet_rules.h"
#include "util/clock.h"
#include "util/error.h"
#include "util/redact.h"
#include "util/unhandled.h"

#include <QLoggingCategory>
#include <memory>

// The sleep timer fires once per start; sleepCheck starts it again with the time still left, so a
// long sleep is checked in steps instead of one long wait.
Q_LOGGING_CATEGORY(lcPlayerSheets, "kv.player.sheets")

namespace kv {

void PlayerSession::initSheets() {
    m_sleepTimer.setSingleShot(true);
    connect(&m_sleepTimer, &QTimer::timeout, this, [this] { sleepCheck(); });
    // The behind-live text, the "Back to live" button and the sleep countdown stay current while
    // the controls show.
    connect(&m_tickTimer, &QTimer::timeout, this, [this] {
        // Ticks reach the page only while the controls show and something moves with the clock:
        // the behind-live text of a live stream, or a running sleep timer.
        if (!m_closed && m_controlsShown && (live() || m_sleepAt)) Q_EMIT clockTicked();
    });
    // ... and are fresh when the controls show and after a rewind's message.
    connect(this, &PlayerSession::controlsChanged, this, [this] {
        if (!m_closed && m_controlsShown) Q_EMIT clockTicked();
    });
    connect(this, &PlayerSession::flashChanged, this, [this] {
        if (!m_closed && live()) Q_EMIT clockTicked();
    });
    connect(this, &PlayerSession::closedChanged, this, [this] {
        // Closing stops the pending sleep wake-up, so a closed page is not paused or closed again
        // by it.
        if (m_closed) m_sleepTimer.stop();
    });
}

// --- The common sheet ---

bool PlayerSession::openSheet(const QString &title, QList<SheetEntry> entries, bool switches) {
    // Only one sheet at a time: a request while one is open, or any request on a closed page, is
    // refused with false, which showCatchUp and showSubtitleResults pass on.
    if (m_sheetOpen || m_closed) return false;
    m_sheetOpen = true;
    // The controls must not hide under an open sheet; optionSheetClosed starts the hide countdown
    // again through scheduleHide.
    m_hideTimer.stop();
    // A model still held from before is released through deleteLater rather than deleted at once.
    if (m_sheet) m_sheet->deleteLater();
    m_sheet = new OptionSheetModel(title, std::move(entries), switches, this);
    Q_EMIT sheetOpenChanged();
    Q_EMIT optionSheetChanged();
    Q_EMIT optionSheetRequested();
    return true;
}

void PlayerSession::optionSheetClosed(int chosen) {
    OptionSheetModel *sheet = m_sheet.data();
    if (!sheet || !m_sheetOpen) return;
    // The sheet is detached, and the flags and signals settle, before its action runs, so an
    // action may open the next sheet (the subtitle search does); deleteLater keeps the model alive
    // until the event loop runs, so the call to run below still has it.
    m_sheet.clear();
    sheet->deleteLater();
    m_sheetOpen = false;
    Q_EMIT optionSheetChanged();
    Q_EMIT sheetOpenChanged();
    if (m_closed) return;
    scheduleHide();
    // A switch sheet runs nothing on close, and a page closed meanwhile runs nothing; only a list
    // sheet runs its chosen entry.
    if (!sheet->switches()) sheet->run(chosen);
}

void PlayerSession::showMessage(const QString &text) {
    if (!m_closed) Q_EMIT messageRequested(text);
}

// --- Sleep timer ---

void PlayerSession::pickSleep() {
    QList<SheetEntry> entries;
    SheetEntry off;
    off.title = kv::tr(QStringLiteral("Off"));
    // "Off" is ticked exactly when no sleep deadline is set.
    off.checked = !m_sleepAt;
    off.action = [this] { sleepFor(0); };
    entries << off;
    for (int minutes : sleepMinutes()) {
        SheetEntry e;
        e.title = QString::number(minutes) + QStringLiteral(" minutes");
        e.action = [this, minutes] { sleepFor(minutes); };
        entries << e;
    }
    openSheet(kv::tr(QStringLiteral("Sleep timer")), entries);
}

void PlayerSession::sleepFor(int minutes) {
    if (m_closed) return;
    m_sleepTimer.stop();
    // Zero or less clears the deadline; otherwise it lies on the monotonic clock, so 30 minutes
    // from a reading of 1,000,000 ms ends at 1,000,000 + 1,800,000 = 2,800,000 ms, untouched by
    // changes to the wall clock.
    if (minutes <= 0)
        m_sleepAt.reset();
    else
        m_sleepAt = clock().monotonicMs() + qint64(minutes) * 60 * 1000;
    Q_EMIT clockTicked();
    // sleepCheck arms the timer for the new deadline, or leaves it stopped when there is none.
    sleepCheck();
}

std::optional<qint64> PlayerSession::sleepLeftMs() const {
    if (!m_sleepAt) return std::nullopt;
    // The time left is clamped at zero for the short span between the deadline passing and
    // sleepCheck clearing it.
    return std::max<qint64>(0, *m_sleepAt - clock().monotonicMs());
}

QString PlayerSession::sleepLeft() const {
    const std::optional<qint64> left = sleepLeftMs();
    return left ? formatClock(*left) : QString();
}

// The timer wakes at the end, or earlier to look at the clock again; at the end playback pauses
// and the page closes, whatever shows over it.
void PlayerSession::sleepCheck() {
    if (m_closed || !m_sleepAt) return;
    const qint64 left = *m_sleepAt - clock().monotonicMs();
    if (left > 0) {
        // The wait is the time left, at most sleepPollMs and never under 1 ms: with 1,800,000 ms
        // left and a poll of 60,000 ms the timer wakes after 60,000 ms; with 400 ms left, after
        // 400 ms. The upper bound is an int, so the cast keeps the value.
        m_sleepTimer.start(int(std::clamp<qint64>(left, 1, std::max(1, m_timings.sleepPollMs))));
        return;
    }
    // The deadline is cleared before pausing and closing, so the countdown text empties and a
    // later check returns at once.
    m_sleepAt.reset();
    Q_EMIT clockTicked();
    CrashGuard::mark(QStringLiteral("sleep"));
    if (m_player && !m_player->isReleased()) m_player->pause();
    closePage();
}

// --- Speed, tracks, chapters ---

void PlayerSession::pickSpeed() {
    // Live streams get no speed sheet.
    if (live()) return;
    QList<SheetEntry> entries;
    for (double speed : playbackSpeeds()) {
        SheetEntry e;
        e.title = speedLabel(speed);
        // Speeds are doubles, so the current one is matched within 0.001 rather than by exact
        // equality.
        e.checked = qAbs(speed - m_rate) < 0.001;
        e.action = [this, speed] {
            if (m_player && !m_player->isReleased()) m_player->setRate(speed);
        };
        entries << e;
    }
    openSheet(kv::tr(QStringLiteral("Speed")), entries);
}

// The pseudo-tracks "auto" and "no", then the engine's tracks of the type, the current one
// checked; nothing while the engine has not listed the stream's tracks yet.
QList<SheetEntry> PlayerSession::trackEntries(const QString &type) const {
    QList<PlayerTrack> tracks;
    QString current = QStringLiteral("no");
    // Without a usable player, or before the engine lists any track, the result is empty and the
    // caller's sheet shows only what it added itself.
    if (!m_player || m_player->isReleased() || m_player->tracks().isEmpty()) return {};
    {
        // The current choice starts as "no", is replaced by the engine's raw aid or sid value when
        // that is non-empty, and last by the id of a track the engine marks selected, which wins.
        const QString property = type == QLatin1String("audio") ? QStringLiteral("aid") : QStringLiteral("sid");
        const QString chosen = m_player->rawProperty(property);
        if (!chosen.isEmpty()) current = chosen;
        for (const PlayerTrack &t : m_player->tracks()) {
            if (t.type != type) continue;
            tracks << t;
            if (t.selected) current = QString::number(t.id);
        }
    }
    QList<SheetEntry> entries;
    const auto add = [&](const QString &id, const QString &title, const QString &lang) {
        SheetEntry e;
        e.title = trackLabel(id, title, lang);
        e.checked = id == current;
        // The action holds a guarded pointer to the player, not the session, so it does nothing
        // once the player is gone or released.
        QPointer<Player> player(m_player.get());
        const bool audio = type == QLatin1String("audio");
        e.action = [player, id, audio] {
            if (!player || player->isReleased()) return;
            if (audio)
                player->setAudioTrack(id);
            else
                player->setSubtitleTrack(id);
        };
        entries << e;
    };
    // The two pseudo-tracks lead the list whenever it is built, even when the stream has no track
    // of this type.
    add(QStringLiteral("auto"), {}, {});
    add(QStringLiteral("no"), {}, {});
    for (const PlayerTrack &t : std::as_const(tracks))
        add(QString::number(t.id), t.title, t.lang);
    return entries;
}

void PlayerSession::pickAudio() {
    openSheet(kv::tr(QStringLiteral("Audio")), trackEntries(QStringLiteral("audio")));
}

void PlayerSession::pickSubtitle() {
    QList<SheetEntry> entries;
    // The online search row is offered only for non-live streams and stands before the track rows.
    if (!live()) {
        SheetEntry search;
        search.icon = QStringLiteral("search");
        search.title = kv::tr(QStringLiteral("Search online"));
        search.subtitle = kv::tr(QStringLiteral("OpenSubtitles"));
        search.action = [this] { findSubtitles(); };
        entries << search;
    }
    entries << trackEntries(QStringLiteral("sub"));
    openSheet(kv::tr(QStringLiteral("Subtitles")), entries);
}

void PlayerSession::setChaptersForTesting(QList<Chapter> chapters) {
    m_chapters = std::move(chapters);
    Q_EMIT chaptersChanged();
}

void PlayerSession::pickChapter() {
    // With one chapter or none there is nothing to choose, so no sheet opens.
    if (m_chapters.size() < 2) return;
    // With starts at 0, 600,000 and 1,200,000 ms and the position at 700,000 ms, the second row is
    // marked.
    const int current = currentChapter(m_chapters, m_position);
    QList<SheetEntry> entries;
    for (int i = 0; i < m_chapters.size(); ++i) {
        const Chapter &c = m_chapters[i];
        SheetEntry e;
        e.number = QString::number(i + 1);
        e.title = c.title;
        e.trailing = formatClock(c.startMs);
        e.selected = i == current;
        // The start is copied so the action seeks to this chapter's start even after m_chapters
        // has changed.
        const qint64 start = c.startMs;
        e.action = [this, start] {
            if (m_player && !m_player->isReleased()) m_player->seek(start);
        };
        entries << e;
    }
    openSheet(kv::tr(QStringLiteral("Chapters")), entries);
}

// --- Shaders ---

bool PlayerSession::shadersOn() const {
    return !m_host->prefs().shaders.isEmpty();
}

QList<SheetEntry> PlayerSession::shaderEntries() {
    const QStringList enabled = m_host->enabledShaders();
    QList<SheetEntry> entries;
    for (const ShaderDef &d : m_host->shaders()) {
        SheetEntry e;
        e.title = d.name;
        // Only built-in shaders carry a description line.
        if (d.builtIn) e.subtitle = d.desc;
        e.toggle = true;
        e.on = enabled.contains(d.id);
        const QString id = d.id;
        // Flipping a switch toggles the id in the host's enabled list, copies the host's resulting
        // shader prefs into the session's own copy, applies them to a usable player and redraws; a
        // failure to apply is only logged, and the setting stays changed.
        e.action = [this, id] {
            if (m_closed) return;
            QStringList next = m_host->enabledShaders();
            if (next.contains(id))
                next.removeAll(id);
            else
                next.append(id);
            m_host->setEnabledShaders(next);
            m_prefs.shaders = m_host->prefs().shaders;
            if (m_player && !m_player->isReleased()) {
                try {
                    applyShaders(*m_player, m_prefs.shaders);
                } catch (const std::exception &e) {
                    qCWarning(lcPlayerSheets) << "shaders not applied:" << redactUrls(kv::errorText(e));
                }
            }
            onSheetPrefsChanged();
        };
        entries << e;
    }
    return entries;
}

void PlayerSession::pickShaders() {
    openSheet(kv::tr(QStringLiteral("Shaders")), shaderEntries(), true);
}

// A change of the settings redraws the shader sheet and the Shaders button.
void PlayerSession::onSheetPrefsChanged() {
    if (m_closed) return;
    // The shader sheet is the one opened with switches here, so an open switch sheet gets fresh
    // entries; other sheets stay as they are.
    if (m_sheet && m_sheet->switches()) m_sheet->setEntries(shaderEntries());
    Q_EMIT shadersChanged();
}

// --- Live edge and catch-up ---

QString PlayerSession::behindText() const {
    return formatClock(behindMs());
}

void PlayerSession::goLive() {
    // Less than 2000 ms behind counts as already live, so nothing reopens.
    if (m_closed || !live() || behindMs() < 2000 || !m_player || m_player->isReleased()) return;
    m_liveStart.reset();
    m_started = true; // the stall timer does not watch the reopened stream
    try {
        // With no queue the first source reopens; unless m_altFor holds index 0, the request's own
        // url and, when given, its headers replace those of sourceAt(0). With a queue, openQueue
        // reopens it.
        if (m_queue.isEmpty()) {
            MediaItem source = sourceAt(0);
            if (!m_altFor.contains(0)) {
                source.url = m_request.url;
                if (m_request.headers) source.hdr = *m_request.headers;
            }
            openSource(source, std::nullopt);
        } else {
            openQueue();
        }
        if (!m_player->playing()) m_player->play();
    } catch (const std::exception &e) {
        const QString text = redactUrls(kv::errorText(e));
        CrashGuard::log(QStringLiteral("exception ") + text);
        setError(text, false);
        // On failure the error shows and the "Back to live" flash is skipped.
        return;
    }
    flash(kv::tr(QStringLiteral("Back to live")));
    Q_EMIT clockTicked();
}

bool PlayerSession::canCatchUp() const {
    return live() && m_host->canCatchUp(current());
}

void PlayerSession::pickCatchUp() {
    if (m_closed || !live()) return;
    m_hideTimer.stop();
    startDetached(catchUpSteps());
}

QCoro::Task<> PlayerSession::catchUpSteps() {
    QPointer<PlayerSession> self(this);
    // The generation and the channel are taken before waiting for the guide, so a later check can
    // tell whether the page still shows the same thing.
    const quint64 gen = m_generation;
    const MediaItem channel = current();
    try {
        // A guide that fails to load is only logged; the sheet still opens and then says it has no
        // past programmes.
        auto loading = m_host->loadGuide();
        co_await loading;
    } catch (const std::exception &e) {
        // no guide: the sheet says so
        if (self) qCInfo(lcPlayerSheets) << "guide not loaded:" << redactUrls(kv::errorText(e));
    }
    // The result is dropped when the session is gone, its generation moved on, or another channel
    // plays now.
    if (!self || !aliveFor(gen) || current().key() != channel.key()) co_return;
    showCatchUp(channel, m_host->programmesFor(channel), m_host->canCatchUp(channel));
}

bool PlayerSession::showCatchUp(const MediaItem &channel, const ProgrammeList &programmes, bool canReplay) {
    const qint64 now = clock().nowMs();
    // channel.arch is the number of days looked back; when the channel cannot replay or the days
    // are zero, the list is empty and only the info row shows.
    const ProgrammeList past = catchUpProgrammes(programmes, canReplay, channel.arch, now);
    QList<SheetEntry> entries;
    if (past.isEmpty()) {
        SheetEntry info;
        info.icon = QStringLiteral("info");
        info.title = kv::tr(QStringLiteral("No past programmes in the guide yet"));
        info.subtitle = kv::tr(QStringLiteral(
            "The TV guide has to be loaded, and the provider has to keep an archive for this channel."));
        entries << info;
    }
    const bool use24h = m_host->use24h();
    PlayerHost *host = m_host;
    for (const Programme &p : past) {
        SheetEntry e;
        // A programme still running gets the replay icon, one already over the history icon.
        e.icon = now < p.stop ? QStringLiteral("replay") : QStringLiteral("history");
        e.title = p.title;
        e.subtitle = catchUpLine(p, now, use24h);
        // After the sheet has gone and the call that closed it has returned: the player page is
        // replaced by the replay.
        e.action = [host, channel, p] {
            QTimer::singleShot(0, &ItemRouter::instance(), [host, channel, p] { host->openCatchUp(channel, p); });
        };
        entries << e;
    }
    return openSheet(QStringLiteral("Catch-up: ") + channel.name, entries);
}

// --- Subtitle search ---

void PlayerSession::findSubtitles() {
    if (m_closed) return;
    startDetached(findSubtitleSteps());
}

namespace {

// Downloads a chosen result and hands it to the player, with the messages of each outcome; a page
// that closed meanwhile gets neither.
QCoro::Task<> loadSubtitle(QPointer<PlayerSession> session, std::shared_ptr<SubtitleSearch> client,
                           SubtitleHit hit, std::function<void(const QString &)> say) {
    // The session is checked again after the download, since it may have closed or lost its player
    // meanwhile; an error reaches the user only while the session is open, and say itself drops
    // text once the session is gone.
    try {
        auto downloading = client->download(hit);
        const QString text = co_await downloading;
        if (!session || session->closed() || !session->player() || session->player()->isReleased()) co_return;
        session->player()->addSubtitleText(text, hit.name, hit.language);
        say(kv::tr(QStringLiteral("Subtitles loaded.")));
    } catch (const std::exception &e) {
        if (!session || session->closed()) co_return;
        say(kv::errorText(e));
    }
}

} // namespace

QCoro::Task<> PlayerSession::findSubtitleSteps() {
    QPointer<PlayerSession> self(this);
    const PlayerHost::SubtitleAccount account = m_host->subtitleAccount();
    // Without an API key nothing is searched; a key of only spaces counts as none.
    if (account.key.trimmed().isEmpty()) {
        showMessage(kv::tr(QStringLiteral("Add your OpenSubtitles API key under Settings > Playback first.")));
        co_return;
    }
    const MediaItem item = current();
    const QString name = item.name;
    // A season and episode found in the title narrow the query; when none is found both stay
    // empty.
    const std::optional<std::pair<int, int>> se = SubtitleSearch::parseSeasonEpisode(name);
    // The client is shared with every result row, so it lives as long as the sheet's actions and
    // serves a download picked later.
    auto client = std::make_shared<SubtitleSearch>(account.key, account.user, account.pass, account.base);
    const QString language = subtitleSearchLanguage(m_host->prefs().subLang);
    const SubtitleSearch::Query query =
        SubtitleSearch::queryFor(item, se ? std::optional<int>(se->first) : std::nullopt,
                                 se ? std::optional<int>(se->second) : std::nullopt, language);
    QList<SubtitleHit> hits;
    try {
        auto searching = client->search(query);
        hits = co_await searching;
    } catch (const std::exception &e) {
        // Errors and results are shown only if the session still exists and is open after the
        // search.
        if (self && !m_closed) showMessage(kv::errorText(e));
        co_return;
    }
    if (!self || m_closed) co_return;
    if (hits.isEmpty()) {
        showMessage(QStringLiteral("No subtitles found for ") + name + u'.');
        co_return;
    }
    showSubtitleResults(name, hits, client);
}

bool PlayerSession::showSubtitleResults(const QString &name, const QList<SubtitleHit> &hits,
                                        std::shared_ptr<SubtitleSearch> client) {
    QPointer<PlayerSession> self(this);
    const auto say = [self](const QString &text) {
        if (self) self->showMessage(text);
    };
    QList<SheetEntry> entries;
    // At most kSubtitleResultLimit results become rows; later ones are left out.
    for (const SubtitleHit &hit : hits.mid(0, kSubtitleResultLimit)) {
        SheetEntry e;
        e.title = subtitleHitTitle(hit);
        e.titleLines = 2;
        e.subtitle = subtitleHitLine(hit);
        // Each row starts its download detached, holding only the guarded session, the shared
        // client and a copy of the result.
        e.action = [self, client, hit, say] { startDetached(loadSubtitle(self, client, hit, say)); };
        entries << e;
    }
    return openSheet(QStringLiteral("Subtitles for ") + name, entries);
}

} // namespace kv
