/*
 * Holds the one casting state of the process. scan() runs the injected search and keeps its
 * devices; play() either reuses the open link (same device) or stops the old one, gets a new link
 * from the factory, awaits its launch, subscribes to its messages and then sends a LOAD.
 * onMessage() learns the media session id and paused state from MEDIA_STATUS, which togglePause()
 * and stop() need for their PLAY, PAUSE and STOP. Each await goes through m_scope or checks a
 * token so that TaskScopeGone ends a coroutine whose controller is gone. Comparing m_link with a
 * local copy detects a stop or another play that ran during an await.
 */
#include "cast/cast_controller.h"
#include "util/error.h"
#include "util/log.h"

#include <QJsonArray>
#include <QUrl>

namespace kv {

namespace {

std::string utf8(const QString &text) { return text.toStdString(); }

} // namespace

CastController::CastController(CastDiscover discover, CastLinkFactory linkFactory, QObject *parent)
    : QObject(parent), m_discover(std::move(discover)), m_linkFactory(std::move(linkFactory)) {}

// Disarms the scope before anything else, so guarded tasks and tokens taken from it see the
// controller as gone; then drops the connections to the link's signals.
CastController::~CastController() {
    m_scope.disarm();
    unsubscribe();
    // A link still open goes with its connection (the channel aborts its socket).
}

CastController &CastController::instance() {
    // Created on the first call and never deleted here; every later call returns the same object.
    static CastController *controller = new CastController(defaultDiscover(), defaultLinkFactory());
    return *controller;
}

CastDiscover CastController::defaultDiscover() {
    return [] { return browseCastDevices(); };
}

CastLinkFactory CastController::defaultLinkFactory() {
    return [](const CastDevice &device) {
        // The deleter defers deletion to the event loop: the last owner can drop the link inside
        // the link's own signal (messagesEnded leads to reset(), which clears m_link), and
        // deleting it there would destroy the sender mid-emission.
        return std::shared_ptr<CastLink>(new RealCastLink(device), [](CastLink *link) { link->deleteLater(); });
    };
}

QCoro::Task<> CastController::scan() {
    // A scan that starts while another runs returns at once, and the running one's result stands.
    if (m_scanning) co_return;
    m_scanning = true;
    m_error.reset();
    Q_EMIT changed();
    try {
        auto searching = m_scope.guard(m_discover());
        m_devices = co_await searching;
        qCInfo(lcPlayback) << "Cast search found" << m_devices.size() << "device(s)";
    } catch (const TaskScopeGone &) {
        // TaskScopeGone passes through untouched so it never becomes a user-facing error and
        // members are not touched after the controller is gone.
        throw;
    } catch (const std::exception &e) {
        logFailure(lcPlayback(), QStringLiteral("Cast device search"));
        m_error = QStringLiteral("Could not search the network: ") + errorText(e);
    } catch (...) {
        m_error = QStringLiteral("Could not search the network: ") + QStringLiteral("unknown failure");
    }
    m_scanning = false;
    Q_EMIT changed();
}

QCoro::Task<bool> CastController::play(CastDevice device, bool live, std::optional<QString> poster, QString title,
                                       QString url) {
    m_error.reset();
    m_connecting = true;
    Q_EMIT changed();
    const TaskScope::Token alive = m_scope.token();
    // A local reference: it keeps the link alive across awaits and is compared with m_link
    // afterwards to detect that it was replaced.
    std::shared_ptr<CastLink> link = m_link;
    try {
        // Reuse needs a link and the same device (all four fields equal); casting to device A
        // twice sends only a second LOAD, while casting to B first stops A and launches B.
        if (!m_link || !m_device || !(*m_device == device)) {
            // No notify: this coroutine emits changed itself once it knows the outcome.
            auto stopping = stop(false);
            co_await stopping;
            link = m_linkFactory(device);
            m_link = link;
            m_device = device;
            qCInfo(lcPlayback) << "Cast: connecting to" << device.name;
            auto launching = m_scope.guard(link->launch());
            co_await launching;
            if (m_link != link) {
                // Stopped, or another cast began, while this one was starting.
                m_connecting = false;
                Q_EMIT changed();
                co_return false;
            }
            // Captures the raw pointer, not the shared_ptr, so the subscription does not keep the
            // link alive; the check in the lambda keeps an ended old link from resetting a newer
            // one.
            CastLink *raw = link.get();
            m_subscription << connect(raw, &CastLink::messageReceived, this, &CastController::onMessage);
            m_subscription << connect(raw, &CastLink::messagesEnded, this, [this, raw] {
                if (m_link.get() == raw) reset();
            });
        }
        m_title = title;
        m_paused = false;
        m_mediaSessionId.reset();
        // Example: after a LOAD with 2 and a PAUSE with 3, casting again sends a LOAD with 4.
        ++m_requestId;
        qCInfo(lcPlayback) << "Cast: loading" << loggable(url) << "on" << device.name;
        link->send(QString::fromLatin1(kCastNsMedia), castLoadMessage(live, poster, m_requestId, title, url));
        m_connecting = false;
        Q_EMIT changed();
        co_return true;
    } catch (const TaskScopeGone &) {
        throw;
    } catch (...) {
        logFailure(lcPlayback(), QString(QStringLiteral("Cast to ") + device.name));
    }
    // The controller went away during the attempt; members must not be touched.
    if (alive.gone()) co_return false;
    // A stop or another play replaced the link while this attempt failed, so the failure belongs
    // to an attempt nobody waits for and sets no error.
    if (m_link != link) {
        m_connecting = false;
        Q_EMIT changed();
        co_return false;
    }
    m_error = QStringLiteral("Could not cast to ") + device.name + QStringLiteral(". Is it on the same Wi-Fi?");
    m_connecting = false;
    // m_error is set before stop(), which leaves it alone, so the message survives the teardown of
    // the failed link.
    auto stopping = stop(false);
    co_await stopping;
    if (alive.gone()) co_return false;
    Q_EMIT changed();
    co_return false;
}

void CastController::togglePause() {
    // Before the device's first MEDIA_STATUS there is no session id and the call does nothing.
    if (!m_link || !m_mediaSessionId) return;
    ++m_requestId;
    // m_paused stays as the device last reported it; it changes only when a MEDIA_STATUS confirms
    // the new state.
    const nlohmann::ordered_json message{
        {"type", m_paused ? "PLAY" : "PAUSE"}, {"mediaSessionId", *m_mediaSessionId}, {"requestId", m_requestId}};
    m_link->send(QString::fromLatin1(kCastNsMedia), message);
}

QCoro::Task<> CastController::stop(bool notify) {
    std::shared_ptr<CastLink> link = m_link;
    // The television stops playing (and lets go of the provider's connection) before we leave.
    if (link && m_mediaSessionId) {
        ++m_requestId;
        link->send(QString::fromLatin1(kCastNsMedia),
                   nlohmann::ordered_json{
                       {"type", "STOP"}, {"mediaSessionId", *m_mediaSessionId}, {"requestId", m_requestId}});
    }
    // State is cleared before awaiting the close, so during the close casting() is false and a
    // play() started meanwhile builds a new link.
    unsubscribe();
    m_link.reset();
    m_device.reset();
    m_title.reset();
    m_paused = false;
    m_mediaSessionId.reset();
    const TaskScope::Token alive = m_scope.token();
    if (link) {
        try {
            auto closing = link->close();
            co_await closing;
        } catch (...) {
            logFailure(lcPlayback(), QStringLiteral("Closing the Cast connection"));
        }
    }
    if (notify && !alive.gone()) Q_EMIT changed();
}

void CastController::unsubscribe() {
    for (const QMetaObject::Connection &c : std::as_const(m_subscription))
        disconnect(c);
    m_subscription.clear();
}

// Unlike stop(), no close is awaited: the link's messages have already ended.
void CastController::reset() {
    qCInfo(lcPlayback) << "Cast: the device ended the connection";
    unsubscribe();
    m_link.reset();
    m_device.reset();
    m_title.reset();
    m_paused = false;
    m_mediaSessionId.reset();
    Q_EMIT changed();
}

void CastController::onMessage(const QJsonObject &message) {
    if (message.value(QStringLiteral("type")).toString() != QLatin1String("MEDIA_STATUS")) return;
    const QJsonValue list = message.value(QStringLiteral("status"));
    // Only the first entry of the status list is read; an empty, missing or non-object list is
    // ignored.
    if (!list.isArray() || list.toArray().isEmpty() || !list.toArray().first().isObject()) return;
    const QJsonObject status = list.toArray().first().toObject();
    const QJsonValue id = status.value(QStringLiteral("mediaSessionId"));
    // Accepts only whole numbers: 7 is stored, 7.5 or a missing id keeps the previous value.
    if (id.isDouble() && id.toDouble() == double(qint64(id.toDouble()))) m_mediaSessionId = qint64(id.toDouble());
    const QString state = status.value(QStringLiteral("playerState")).toString();
    // Every state other than PAUSED counts as playing, including IDLE and BUFFERING.
    const bool paused = state == QLatin1String("PAUSED");
    if (paused != m_paused) {
        m_paused = paused;
        Q_EMIT changed();
    }
    // The link stays open after a playback error; only the error text is set.
    if (state == QLatin1String("IDLE") && status.value(QStringLiteral("idleReason")).toString() == QLatin1String("ERROR")) {
        m_error = QStringLiteral("The device could not play this stream.");
        Q_EMIT changed();
    }
}

nlohmann::ordered_json CastController::castLoadMessage(bool live, const std::optional<QString> &poster, int requestId,
                                                       const QString &title, const QString &url) {
    nlohmann::ordered_json metadata{{"metadataType", 0}, {"title", utf8(title)}};
    // The images list is left out when there is no poster or it is empty.
    if (poster && !poster->isEmpty())
        metadata["images"] = nlohmann::ordered_json::array({nlohmann::ordered_json{{"url", utf8(*poster)}}});
    nlohmann::ordered_json media{{"contentId", utf8(url)},
                                 {"contentType", utf8(castContentType(url))},
                                 {"streamType", live ? "LIVE" : "BUFFERED"},
                                 {"metadata", metadata}};
    // Playback starts by itself from position 0.
    return nlohmann::ordered_json{
        {"type", "LOAD"}, {"requestId", requestId}, {"autoplay", true}, {"currentTime", 0}, {"media", media}};
}

QString CastController::castContentType(const QString &url) {
    const QUrl parsed(url);
    const QString path = (parsed.isValid() ? parsed.path() : url).toLower();
    static const std::pair<const char *, const char *> endings[] = {
        {".m3u8", "application/x-mpegURL"}, {".m3u", "application/x-mpegURL"}, {".mpd", "application/dash+xml"},
        {".mkv", "video/x-matroska"},       {".webm", "video/webm"},          {".ts", "video/mp2t"},
    };
    for (const auto &[ending, type] : endings)
        if (path.endsWith(QLatin1String(ending))) return QString::fromLatin1(type);
    // No known ending (".mp4", or none at all) falls back to MP4.
    return QStringLiteral("video/mp4");
}

} // namespace kv
