/*
 * Runs one libmpv core per Player and turns its events into Qt signals on the player's thread. The
 * constructor sets mpv's options, observes a fixed set of properties and installs a wake-up
 * callback; each wake-up queues drainEvents, which dispatches property changes, log lines and file
 * events into cached state and change-only signals. open sets the protocol whitelist, headers,
 * start and pause before it sends loadfile. A hidden process-wide core collects FFmpeg's warnings,
 * so that an error ending a stream can name the network cause. release clears the callback, stops
 * playback and drops this player's share of the core.
 */
#include "player.h"

#include "mpv_names.h"
#include "mpv_node_p.h"
#include "stream_policy.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <clocale>
#include <mpv/client.h>
#include <mutex>

namespace kv {


namespace {

// Each observation gets its own reply id starting at 1; events are dispatched by property name,
// not by these ids.
enum ObserveId : quint64 {
    kObsPause = 1,
    kObsTimePos,
    kObsDuration,
    kObsSpeed,
    kObsVolume,
    kObsPausedForCache,
    kObsSeeking,
    kObsTrackList,
};

// The system's bundle of trusted certificate authorities, as the HTTP client uses it.
QString systemCaFile() {
    // The first path that exists wins, in list order; when none exists the result is empty and the
    // CA file option is left unset.
    for (const char *p : {"/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt",
                          "/etc/ssl/ca-bundle.pem", "/etc/ssl/cert.pem"})
        if (QFile::exists(QLatin1String(p))) return QLatin1String(p);
    return {};
}

// Keys absent from mpv's map give the variant defaults: 0, empty text or false.
PlayerTrack trackFrom(const QVariantMap &m) {
    PlayerTrack t;
    t.id = m.value(QStringLiteral("id")).toInt();
    t.type = m.value(QStringLiteral("type")).toString();
    t.title = m.value(QStringLiteral("title")).toString();
    t.lang = m.value(QStringLiteral("lang")).toString();
    t.codec = m.value(QStringLiteral("codec")).toString();
    t.selected = m.value(QStringLiteral("selected")).toBool();
    t.isDefault = m.value(QStringLiteral("default")).toBool();
    t.width = m.value(QStringLiteral("demux-w")).toInt();
    t.height = m.value(QStringLiteral("demux-h")).toInt();
    t.bitrate = m.value(QStringLiteral("demux-bitrate")).toLongLong();
    return t;
}

qint64 toMs(const QVariant &seconds) {
    // Rounds to the nearest millisecond: 1.2345 s gives 1234.5 + 0.5, truncated to 1235. An
    // invalid value, as for a property mpv has no value for yet, gives 0.
    return seconds.isValid() ? qint64(seconds.toDouble() * 1000.0 + 0.5) : 0;
}

// libmpv hands FFmpeg's own log lines (the HTTP status of a failed request among them) only to
// the first core made in the process, whichever player caused them. This hidden core is made
// before any player and lives as long as the process; it keeps FFmpeg's recent problem lines,
// from which a failing player takes those that came after its open.
class FfmpegLog {
public:
    static FfmpegLog &instance() {
        // Lives on the heap and is never deleted, so no static destructor runs while players or
        // mpv threads may still use it.
        static FfmpegLog *log = new FfmpegLog; // never destroyed: it must outlive every player
        // Called on every access, so a first access made before the application object existed
        // still gets armed on a later one.
        log->arm();
        return *log;
    }
    qint64 now() const { return m_clock.elapsed(); }
    // Warnings and errors since `since`, oldest first.
    QStringList errorsSince(qint64 since) {
        // Drained before taking the lock, because drain locks the same non-recursive mutex itself.
        drain();
        std::lock_guard lock(m_mutex);
        QStringList out;
        for (const auto &[at, text] : m_lines)
            if (at >= since) out << text;
        return out;
    }

private:
    FfmpegLog() {
        m_clock.start();
        m_handle = mpv_create();
        // Without a handle every other method returns early, and errorsSince finds no lines.
        if (!m_handle) return;
        for (const auto &[k, v] : {std::pair{"vo", "null"},
                                   {"ao", "null"},
                                   {"config", "no"},
                                   {"terminal", "no"},
                                   {"idle", "yes"},
                                   {"load-scripts", "no"}})
            mpv_set_option_string(m_handle, k, v);
        mpv_initialize(m_handle);
        // FFmpeg reports a refused HTTP request ("HTTP error 403 Forbidden") as a warning.
        mpv_request_log_messages(m_handle, "warn");
    }
    // Drained as lines come (mpv drops new lines once its buffer is full), on the main thread, as
    // long as the application object lives: its end stops the wake-ups first (none runs once the
    // callback is cleared), so none is posted to an application that is going.
    void arm() {
        // m_armed keeps the callback and the post routine from being registered more than once.
        if (!m_handle || m_armed || !QCoreApplication::instance()) return;
        m_armed = true;
        mpv_set_wakeup_callback(m_handle, &FfmpegLog::wakeup, this);
        // Runs when the application object is destroyed, clearing the callback so no wake-up posts
        // to it afterwards.
        qAddPostRoutine([] { instance().disarm(); });
    }
    void disarm() {
        if (!m_handle || !m_armed) return;
        mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
        m_armed = false;
    }
    static void wakeup(void *ctx) {
        auto *self = static_cast<FfmpegLog *>(ctx);
        // Coalesces wake-ups: while one drain is queued, further wake-ups post nothing.
        if (self->m_drainQueued.exchange(true)) return;
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [self] {
                    // Cleared before draining, so a wake-up arriving during the drain queues a
                    // fresh one instead of being lost.
                    self->m_drainQueued = false;
                    self->drain();
                },
                Qt::QueuedConnection);
        else
            self->m_drainQueued = false;
    }
    void drain() {
        if (!m_handle) return;
        std::lock_guard lock(m_mutex);
        while (true) {
            // A zero timeout never blocks: the loop stops at the first NONE event, once the queue
            // is empty.
            mpv_event *e = mpv_wait_event(m_handle, 0);
            if (e->event_id == MPV_EVENT_NONE) break;
            if (e->event_id != MPV_EVENT_LOG_MESSAGE) continue;
            auto *m = static_cast<mpv_event_log_message *>(e->data);
            // Matches every module whose prefix begins with "ffmpeg", such as FFmpeg's demuxer
            // submodules, and skips mpv's own lines.
            if (!QByteArrayView(m->prefix).startsWith("ffmpeg")) continue;
            // Stamped with the time of the drain, not of emission; errorsSince compares these
            // stamps against a player's open time.
            m_lines.append({now(), QString::fromUtf8(m->text).trimmed()});
            // Keeps only the 32 most recent lines.
            if (m_lines.size() > 32) m_lines.removeFirst();
        }
    }

    mpv_handle *m_handle = nullptr;
    QElapsedTimer m_clock;
    std::mutex m_mutex;
    std::atomic<bool> m_drainQueued{false};
    bool m_armed = false;
    QList<std::pair<qint64, QString>> m_lines;
};

} // namespace

// Posts a drain of the event queue to the player's thread. mpv calls it on its own threads, under
// its wake-up lock; clearing the callback in release() therefore waits out a running call.
struct WakeupBridge {
    static void wakeup(void *ctx) {
        auto *p = static_cast<Player *>(ctx);
        // Queued, so drainEvents runs on the thread that owns the Player, whichever mpv thread
        // called this; it reaches the private slot through the friend declaration.
        QMetaObject::invokeMethod(p, &Player::drainEvents, Qt::QueuedConnection);
    }
};

PlayerOptions PlayerOptions::fullScreen(bool tv) {
    // Aggregate order is log level, demuxer byte cap, then audio output; 16 MiB is 16777216 bytes,
    // and an empty audio output leaves mpv's default.
    return {QStringLiteral("warn"), tv ? 16 * 1024 * 1024 : 32 * 1024 * 1024, {}};
}
PlayerOptions PlayerOptions::miniPlayer(bool tv) {
    return {QStringLiteral("error"), tv ? 16 * 1024 * 1024 : 32 * 1024 * 1024, {}};
}
PlayerOptions PlayerOptions::preview() {
    return {QStringLiteral("error"), 4 * 1024 * 1024, {}};
}

Player::Player(const PlayerOptions &options, QObject *parent) : QObject(parent), m_options(options) {
    qRegisterMetaType<kv::PlayerTrack>();
    qRegisterMetaType<QList<kv::PlayerTrack>>();
    // Parented to the player, so it is deleted with it; release only stops it.
    m_positionTimer = new QTimer(this);
    m_positionTimer->setInterval(kPositionIntervalMs);
    connect(m_positionTimer, &QTimer::timeout, this, &Player::flushPosition);

    // libmpv needs C number formatting (Qt sets the user's locale when the application starts).
    std::setlocale(LC_NUMERIC, "C");
    // Made before this player's core, so the hidden core is the first one in the process.
    FfmpegLog::instance();
    mpv_handle *h = mpv_create();
    // Returning here leaves m_core and m_handle null: isValid() is false and every method returns
    // early.
    if (!h) {
        qCWarning(lcPlayer) << "libmpv could not make a player";
        return;
    }
    // A refused option is logged and the remaining options are still applied.
    auto set = [h](const char *name, const QByteArray &value) {
        if (mpv_set_option_string(h, name, value.constData()) < 0)
            qCWarning(lcPlayer) << "libmpv refused the option" << name;
    };
    // Frames go to a video controller's render context (which switches the output to "libmpv");
    // no window, keys, scripts, configuration files or terminal of mpv's own.
    set(mpv::kVo, "null");
    // An empty audio output leaves mpv's own choice.
    if (!options.audioOutput.isEmpty()) set(mpv::kAo, options.audioOutput.toUtf8());
    set(mpv::kConfig, "no");
    set(mpv::kTerminal, "no");
    set(mpv::kIdle, "yes");
    set(mpv::kOsc, "no");
    set(mpv::kInputDefaultBindings, "no");
    set(mpv::kInputVoKeyboard, "no");
    set(mpv::kLoadScripts, "no");
    // Streams from playlists: no youtube-dl, no unsafe playlist entries.
    set(mpv::kYtdl, "no");
    set(mpv::kLoadUnsafePlaylists, "no");
    // TLS is verified against the system's authorities, as the HTTP client does.
    set(mpv::kTlsVerify, "yes");
    // Without a bundle on any known path, mpv keeps its own default CA setting.
    if (const QString ca = systemCaFile(); !ca.isEmpty()) set(mpv::kTlsCaFile, QFile::encodeName(ca));
    set(mpv::kDemuxerMaxBytes, QByteArray::number(options.demuxerMaxBytes));
    // Until the first open says otherwise: network protocols only.
    set(mpv::kStreamLavfOptions,
        "protocol_whitelist=[" + protocolWhitelist(StreamOrigin::network).toUtf8() + "]");
    set(mpv::kDemuxerLavfOptions,
        "protocol_whitelist=[" + protocolWhitelist(StreamOrigin::network).toUtf8() + "]");

    // No MpvCore owns the handle yet, so it is destroyed here directly.
    if (mpv_initialize(h) < 0) {
        qCWarning(lcPlayer) << "libmpv could not start a player";
        mpv_terminate_destroy(h);
        return;
    }
    // Error lines are needed to name the cause of a failed open, whatever level the caller wants.
    const QByteArray level = options.logLevel.isEmpty() ? QByteArray("warn") : options.logLevel.toUtf8();
    mpv_request_log_messages(h, level.constData());

    mpv_observe_property(h, kObsPause, mpv::kPause, MPV_FORMAT_FLAG);
    mpv_observe_property(h, kObsTimePos, mpv::kTimePos, MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, kObsDuration, mpv::kDuration, MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, kObsSpeed, mpv::kSpeed, MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, kObsVolume, mpv::kVolume, MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, kObsPausedForCache, mpv::kPausedForCache, MPV_FORMAT_FLAG);
    mpv_observe_property(h, kObsSeeking, mpv::kSeeking, MPV_FORMAT_FLAG);
    // The track list arrives as a node tree, converted by nodeToVariant when drained.
    mpv_observe_property(h, kObsTrackList, mpv::kTrackList, MPV_FORMAT_NODE);

    m_core = std::make_shared<detail::MpvCore>(h);
    m_handle = h;
    // Installed last, once m_handle is set, because mpv may call it at once and the queued drain
    // needs the handle.
    mpv_set_wakeup_callback(h, &WakeupBridge::wakeup, this);
}

Player::~Player() {
    release();
}

void Player::release() {
    // Makes repeated calls, from the destructor, from a SHUTDOWN event or from callers, do nothing
    // after the first.
    if (m_released) return;
    m_released = true;
    m_positionTimer->stop();
    if (m_handle) {
        // After this returns no wake-up is running or will run; queued drains find no handle.
        mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
        const char *stop[] = {mpv::kStop, nullptr};
        // Asynchronous, so release never waits on mpv; the reply is never read.
        mpv_command_async(m_handle, 0, stop);
        // From here on every public method returns early and any drain already queued stops at
        // once.
        m_handle = nullptr;
    }
    // The core goes when the last holder lets go: here, or after a video controller has freed
    // its render context.
    m_core.reset();
    // Emitted on every first release, even when the core was never made.
    Q_EMIT released();
}

bool Player::command(const QVariantList &args) {
    if (!m_handle) return false;
    // The argument list becomes a node array, freed when node leaves scope.
    detail::NodeBuilder node(args);
    mpv_node result{};
    // Blocks until mpv has run the command.
    const int err = mpv_command_node(m_handle, node.node(), &result);
    if (err >= 0)
        mpv_free_node_contents(&result);
    else
        qCWarning(lcPlayer) << "mpv command failed:" << args.value(0).toString() << mpv_error_string(err);
    // Also false when there is no handle.
    return err >= 0;
}

// Without a handle nothing is set and nothing is thrown.
void Player::setOrThrow(const char *name, const QVariant &value) {
    if (!m_handle) return;
    detail::NodeBuilder node(value);
    const int err = mpv_set_property(m_handle, name, MPV_FORMAT_NODE, node.node());
    // The thrown error leaves node to its destructor, so the tree is freed during unwinding too.
    if (err < 0)
        throw PlayerError(QStringLiteral("The player refused %1: %2")
                              .arg(QLatin1String(name), QLatin1String(mpv_error_string(err))));
}

void Player::open(const QString &url, const Headers &headers, std::optional<qint64> startMs,
                  StreamOrigin origin, bool play) {
    if (!m_handle) return;
    // May throw for a refused address or header before anything reaches mpv.
    const QString address = checkStreamAddress(url, origin);
    const QStringList fields = headerFields(headers);

    const QByteArray whitelist =
        "protocol_whitelist=[" + protocolWhitelist(origin, address).toUtf8() + "]";
    // Set per open, so each stream gets the whitelist of its own origin and address.
    setOrThrow(mpv::kStreamLavfOptions, QString::fromUtf8(whitelist));
    setOrThrow(mpv::kDemuxerLavfOptions, QString::fromUtf8(whitelist));
    setOrThrow(mpv::kHttpHeaderFields, fields);
    // Milliseconds become seconds with three decimals: 90500 gives "90.500". No start, or one of
    // zero or less, gives "none".
    setOrThrow(mpv::kStart, startMs && *startMs > 0 ? QString::number(double(*startMs) / 1000.0, 'f', 3)
                                                    : QStringLiteral("none"));
    // Set before loading, so a stream opened with play false starts paused.
    setOrThrow(mpv::kPause, !play);

    // All state is reset only after every property was accepted, so a refusal above leaves the
    // previous state untouched.
    m_recentErrors.clear();
    m_lastError.clear();
    // Marks where this open's FFmpeg lines begin for errorsSince.
    m_openedAt = FfmpegLog::instance().now();
    m_openedUrl = address;
    m_loaded = false;
    m_loading = true;
    m_positionMs = startMs.value_or(0);
    // Forces the next flush to report even when the position equals the last one reported.
    m_reportedPositionMs = -1;
    setCompleted(false);
    // m_loading is now true, so buffering turns on at once.
    updateBuffering();
    // replace drops whatever was playing before.
    if (!command({QString::fromLatin1(mpv::kLoadfile), address, QStringLiteral("replace")}))
        throw PlayerError(QStringLiteral("The player could not open this stream."));
}

void Player::play() {
    if (m_handle) mpv_set_property_string(m_handle, mpv::kPause, "no");
}

void Player::pause() {
    if (m_handle) mpv_set_property_string(m_handle, mpv::kPause, "yes");
}

void Player::playOrPause() {
    // Decided from the last observed pause state, which trails a change still in flight in mpv.
    if (m_paused)
        play();
    else
        pause();
}

void Player::seek(qint64 ms) {
    if (!m_handle) return;
    // Negative targets go to 0, and the position is stored before mpv confirms: seeking to 1500
    // sends "1.500" and reports 1500 at once.
    ms = std::max<qint64>(0, ms);
    m_positionMs = ms;
    command({QString::fromLatin1(mpv::kSeek), QString::number(double(ms) / 1000.0, 'f', 3),
             QStringLiteral("absolute")});
    flushPosition();
}

void Player::setRate(double rate) {
    if (m_handle) mpv_set_property(m_handle, mpv::kSpeed, MPV_FORMAT_DOUBLE, &rate);
}

void Player::setVolume(double volume) {
    // 120 becomes 100 and -5 becomes 0; the cached volume changes only when mpv reports it back.
    volume = std::clamp(volume, 0.0, 100.0);
    if (m_handle) mpv_set_property(m_handle, mpv::kVolume, MPV_FORMAT_DOUBLE, &volume);
}

void Player::setAudioTrack(const QString &id) {
    if (m_handle) mpv_set_property_string(m_handle, mpv::kAid, id.toUtf8().constData());
}

void Player::setSubtitleTrack(const QString &id) {
    if (m_handle) mpv_set_property_string(m_handle, mpv::kSid, id.toUtf8().constData());
}

void Player::addSubtitleText(const QString &text, const QString &title, const QString &lang) {
    if (!m_handle) return;
    // mpv reads the text from the address itself; nothing is written to disk.
    const QVariantList args{QStringLiteral("sub-add"), QString(QStringLiteral("memory://") + text),
                            QStringLiteral("select"), title, lang};
    if (!command(args))
        throw PlayerError(QStringLiteral("The player could not read these subtitles."));
}

void Player::setVideoTrack(const QString &id) {
    if (m_handle) mpv_set_property_string(m_handle, mpv::kVid, id.toUtf8().constData());
}

void Player::stop() {
    if (m_handle) command({QString::fromLatin1(mpv::kStop)});
}

void Player::setRawProperty(const QString &name, const QString &value) {
    if (!m_handle) return;
    const int err = mpv_set_property_string(m_handle, name.toUtf8().constData(), value.toUtf8().constData());
    if (err < 0)
        throw PlayerError(
            QStringLiteral("The player refused %1: %2").arg(name, QLatin1String(mpv_error_string(err))));
}

void Player::setRawPropertyList(const QString &name, const QStringList &values) {
    setOrThrow(name.toUtf8().constData(), values);
}

QString Player::rawProperty(const QString &name) const {
    if (!m_handle) return {};
    // mpv allocates the text; it is copied into a QString before mpv_free releases it.
    char *s = mpv_get_property_string(m_handle, name.toUtf8().constData());
    if (!s) return {};
    const QString v = QString::fromUtf8(s);
    mpv_free(s);
    return v;
}

QVariant Player::propertyValue(const QString &name) const {
    if (!m_handle) return {};
    mpv_node node{};
    // A failed read, as for an unknown or unavailable property, gives an invalid variant.
    if (mpv_get_property(m_handle, name.toUtf8().constData(), MPV_FORMAT_NODE, &node) < 0) return {};
    QVariant v = detail::nodeToVariant(&node);
    // Safe to free once converted, since nodeToVariant copied every string.
    mpv_free_node_contents(&node);
    return v;
}

std::optional<PlayerTrack> Player::videoTrack() const {
    // The first selected video track in mpv's list order; none when nothing is selected.
    for (const PlayerTrack &t : m_tracks)
        if (t.type == QLatin1String("video") && t.selected) return t;
    return std::nullopt;
}

void Player::drainEvents() {
    // A slot connected to a signal below may delete this player; the guard ends the loop before
    // members are touched.
    QPointer<Player> self(this);
    // m_handle goes null when release runs inside the loop, on SHUTDOWN or from a slot, which
    // stops the loop too.
    while (self && m_handle) {
        mpv_event *e = mpv_wait_event(m_handle, 0);
        if (e->event_id == MPV_EVENT_NONE) break;
        switch (e->event_id) {
        case MPV_EVENT_PROPERTY_CHANGE: {
            auto *p = static_cast<mpv_event_property *>(e->data);
            QVariant value;
            // A property mpv reports as unavailable arrives with format NONE and leaves value
            // invalid.
            if (p->format == MPV_FORMAT_FLAG)
                value = bool(*static_cast<int *>(p->data));
            else if (p->format == MPV_FORMAT_DOUBLE)
                value = *static_cast<double *>(p->data);
            else if (p->format == MPV_FORMAT_NODE)
                value = detail::nodeToVariant(static_cast<mpv_node *>(p->data));
            handlePropertyChange(p->name, value);
            break;
        }
        case MPV_EVENT_LOG_MESSAGE: {
            auto *m = static_cast<mpv_event_log_message *>(e->data);
            const QString text = QString::fromUtf8(m->text).trimmed();
            const QString level = QString::fromUtf8(m->level);
            // Lower mpv log levels are more severe, so this keeps fatal and error lines; warnings
            // only go out through logLine.
            if (m->log_level <= MPV_LOG_LEVEL_ERROR && !text.isEmpty()) {
                m_recentErrors.append(text);
                // Only the 8 most recent error lines are kept.
                if (m_recentErrors.size() > 8) m_recentErrors.removeFirst();
            }
            Q_EMIT logLine(level, QString::fromUtf8(m->prefix), text);
            break;
        }
        case MPV_EVENT_START_FILE:
            m_loading = true;
            m_loaded = false;
            updateBuffering();
            break;
        case MPV_EVENT_FILE_LOADED:
            m_loaded = true;
            // Playing is reported only once the file is loaded, from the pause state observed so
            // far.
            setPlaying(!m_paused);
            Q_EMIT fileLoaded();
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            m_loading = false;
            updateBuffering();
            Q_EMIT playbackStarted();
            break;
        case MPV_EVENT_END_FILE: {
            auto *end = static_cast<mpv_event_end_file *>(e->data);
            // Read before the reset: a stream that never loaded failed while opening, not during
            // playback.
            const bool wasLoaded = m_loaded;
            m_loading = false;
            m_loaded = false;
            updateBuffering();
            setPlaying(false);
            if (end->reason == MPV_END_FILE_REASON_ERROR) {
                const bool opening = !wasLoaded;
                // FFmpeg's lines since the open come first, then this player's own error lines,
                // with duplicates removed.
                QStringList causes = FfmpegLog::instance().errorsSince(m_openedAt) + m_recentErrors;
                causes.removeDuplicates();
                QString text = causes.join(QStringLiteral("; "));
                const QString code = QString::fromUtf8(mpv_error_string(end->error));
                // With causes ["HTTP error 403 Forbidden"] and error code text C, this gives "HTTP
                // error 403 Forbidden (C)"; with no causes it is just C.
                text = text.isEmpty() ? code : text + QStringLiteral(" (") + code + QStringLiteral(")");
                // A stream that never opened says so first, whatever the detail.
                if (opening && !text.contains(QLatin1String("Failed to open")))
                    text = QStringLiteral("Failed to open the stream: ") + text;
                m_lastError = text;
                Q_EMIT errorOccurred(text);
            } else if (end->reason == MPV_END_FILE_REASON_EOF) {
                // Other end reasons, such as a stop, only reset the state above.
                setCompleted(true);
            }
            break;
        }
        case MPV_EVENT_SHUTDOWN:
            // Drops the handle, which also ends the drain loop.
            release();
            break;
        default:
            break;
        }
    }
}

void Player::handlePropertyChange(const char *name, const QVariant &value) {
    const QByteArrayView n(name);
    if (n == mpv::kPause) {
        m_paused = value.toBool();
        // Before the file loads, only the cached pause state changes.
        if (m_loaded) setPlaying(!m_paused);
    } else if (n == mpv::kTimePos) {
        // An invalid time keeps the last known position.
        if (!value.isValid()) return;
        m_positionMs = std::max<qint64>(0, toMs(value));
        // A position past 0 after the end, as after seeking back, clears completed.
        if (m_positionMs > 0 && m_completed) setCompleted(false);
        // At most one report per interval: the first change starts the interval.
        if (!m_positionTimer->isActive()) {
            // Later changes inside the interval only update m_positionMs; the timer's timeout
            // flushes the newest value.
            flushPosition();
            m_positionTimer->start();
        }
    } else if (n == mpv::kDuration) {
        // An unknown duration arrives invalid and is reported as 0.
        const qint64 d = toMs(value);
        if (d != m_durationMs) {
            m_durationMs = d;
            Q_EMIT durationChanged(d);
        }
    } else if (n == mpv::kSpeed) {
        // Invalid speed and volume fall back to 1.0 and 100.
        const double r = value.isValid() ? value.toDouble() : 1.0;
        if (r != m_rate) {
            m_rate = r;
            Q_EMIT rateChanged(r);
        }
    } else if (n == mpv::kVolume) {
        const double v = value.isValid() ? value.toDouble() : 100.0;
        if (v != m_volume) {
            m_volume = v;
            Q_EMIT volumeChanged(v);
        }
    } else if (n == mpv::kPausedForCache) {
        m_pausedForCache = value.toBool();
        updateBuffering();
    } else if (n == mpv::kSeeking) {
        m_seeking = value.toBool();
        updateBuffering();
    } else if (n == mpv::kTrackList) {
        QList<PlayerTrack> tracks;
        for (const QVariant &v : value.toList())
            tracks.append(trackFrom(v.toMap()));
        // Compared field by field, so signals fire only when the list really changed.
        if (tracks != m_tracks) {
            // Taken before the assignment, so videoTrackChanged fires only when the selected video
            // track differs.
            const auto oldVideo = videoTrack();
            m_tracks = tracks;
            Q_EMIT tracksChanged(m_tracks);
            if (videoTrack() != oldVideo) Q_EMIT videoTrackChanged(videoTrack());
        }
    }
}

void Player::flushPosition() {
    // Stopping when nothing changed keeps the timer running only while the position moves.
    if (m_positionMs == m_reportedPositionMs) {
        m_positionTimer->stop();
        return;
    }
    m_reportedPositionMs = m_positionMs;
    Q_EMIT positionChanged(m_positionMs);
}

void Player::setPlaying(bool v) {
    if (v == m_playing) return;
    m_playing = v;
    Q_EMIT playingChanged(v);
}

void Player::setBuffering(bool v) {
    if (v == m_buffering) return;
    m_buffering = v;
    Q_EMIT bufferingChanged(v);
}

void Player::setCompleted(bool v) {
    if (v == m_completed) return;
    m_completed = v;
    Q_EMIT completedChanged(v);
}

void Player::updateBuffering() {
    // Buffering while opening, while mpv waits for its cache, or while seeking.
    setBuffering(m_loading || m_pausedForCache || m_seeking);
}

} // namespace kv
