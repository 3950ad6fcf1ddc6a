/*
 * Drives one pairing session. start() drops any session and launches run() detached, tagged with a
 * new generation number. run() awaits the starter and closes the result if the flow closed, went
 * away or restarted meanwhile. Otherwise it keeps the session, listens for sources and its close,
 * and ticks each second for the countdown. A source whose name matches a saved one waits for
 * answerReplace, while any other goes to finish(), which marks the flow done, drops the session
 * and emits the source as a map.
 */
#include "pairing_flow.h"
#include "util/error.h"
#include "util/log.h"
#include "util/unhandled.h"

#include <cmath>

namespace kv {

PairingFlow::PairingFlow(QObject *parent) : QObject(parent) {
    m_starter = [](std::optional<QString> host, std::chrono::milliseconds lifetime) {
        return startPairing(std::move(host), lifetime);
    };
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &PairingFlow::secondsLeftChanged);
}

PairingFlow::~PairingFlow() {
    // With the scope disarmed and m_closed set, a run() still awaiting its starter closes whatever
    // session it gets.
    m_scope.disarm();
    m_closed = true;
    dropSession();
}

QString PairingFlow::state() const {
    switch (m_state) {
    case State::starting: return QStringLiteral("starting");
    case State::running: return QStringLiteral("running");
    case State::failed: return QStringLiteral("failed");
    case State::expired: return QStringLiteral("expired");
    }
    return {};
}

int PairingFlow::secondsLeft() const {
    if (!m_session || m_session->isClosed()) return 0;
    const qint64 ms = m_session->deadline().remainingTime();
    // Rounds up to whole seconds: 1500 ms gives 2, 1 ms gives 1, and zero or less gives 0.
    return ms <= 0 ? 0 : int((ms + 999) / 1000);
}

void PairingFlow::setHost(const QString &host) {
    if (host == m_host) return;
    m_host = host;
    Q_EMIT settingsChanged();
}

void PairingFlow::setLifetimeMs(int ms) {
    // Non-positive or unchanged lifetimes are ignored.
    if (ms <= 0 || ms == m_lifetime.count()) return;
    m_lifetime = std::chrono::milliseconds(ms);
    Q_EMIT settingsChanged();
}

void PairingFlow::setApp(AppState *app) {
    if (app == m_app) return;
    m_app = app;
    Q_EMIT settingsChanged();
}

void PairingFlow::start() {
    // Once closed or finished, start does nothing. Starting again after a failure or an expiry is
    // allowed.
    if (m_closed || m_done) return;
    dropSession();
    m_pending.reset();
    m_state = State::starting;
    // A run from an earlier start sees a different generation and closes its session instead of
    // keeping it.
    const int generation = ++m_generation;
    Q_EMIT changed();
    Q_EMIT secondsLeftChanged();
    startDetached(run(generation));
}

QCoro::Task<> PairingFlow::run(int generation) {
    const TaskScope::Token alive = m_scope.token();
    std::shared_ptr<PairingSession> session;
    bool failed = false;
    try {
        QCoro::Task<std::shared_ptr<PairingSession>> starting =
            m_starter(m_host.isEmpty() ? std::nullopt : std::optional<QString>(m_host), m_lifetime);
        session = co_await starting;
    } catch (const std::exception &) {
        logFailure(lcApp(), QStringLiteral("the pairing page did not start"));
        failed = true;
    }
    // The dialog went, or started again, meanwhile: the server it asked for stops at once.
    if (alive.gone() || m_closed || generation != m_generation) {
        if (session) session->close();
        co_return;
    }
    // A starter that threw, returned null or gave an already closed session leaves the flow
    // failed.
    if (failed || !session || session->isClosed()) {
        if (session) session->close();
        m_state = State::failed;
        Q_EMIT changed();
        co_return;
    }
    m_session = session;
    connect(session.get(), &PairingSession::sources, this, &PairingFlow::received);
    connect(session.get(), &PairingSession::closed, this, [this] {
        m_tick.stop();
        // Only a close caused by expiry, with no source finished, turns the state to expired.
        if (m_session && m_session->expired() && !m_done) {
            m_state = State::expired;
            Q_EMIT changed();
        }
        Q_EMIT secondsLeftChanged();
    });
    m_state = State::running;
    m_tick.start();
    Q_EMIT changed();
    Q_EMIT secondsLeftChanged();
}

void PairingFlow::received(const Source &source) {
    // While a source waits for an answer, further sources are ignored.
    if (m_done || m_closed || m_pending) return;
    if (m_app) {
        for (const Source &saved : m_app->sources()) {
            if (saved.name == source.name) {
                m_pending = source;
                Q_EMIT changed();
                Q_EMIT replaceAsked(source.name);
                return;
            }
        }
    }
    finish(source);
}

void PairingFlow::answerReplace(bool replace) {
    if (!m_pending) return;
    const Source source = *m_pending;
    m_pending.reset();
    Q_EMIT changed();
    // Declining only clears the pending source, and the session keeps running, so another source
    // can still arrive.
    if (replace) finish(source);
}

void PairingFlow::finish(const Source &source) {
    if (m_done || m_closed) return;
    m_done = true;
    dropSession();
    Q_EMIT finished(record(source));
}

void PairingFlow::close() {
    if (m_closed) return;
    m_closed = true;
    m_pending.reset();
    dropSession();
}

void PairingFlow::dropSession() {
    m_tick.stop();
    if (!m_session) return;
    std::shared_ptr<PairingSession> session = std::move(m_session);
    // Disconnecting before close keeps the session's closed signal from reaching the handler set
    // in run(), so a session dropped here is never reported as expired.
    session->disconnect(this);
    session->close();
}

QVariantMap PairingFlow::record(const Source &source) {
    return {
        {QStringLiteral("name"), source.name},
        {QStringLiteral("type"), source.type == SourceType::xtream ? QStringLiteral("xtream") : QStringLiteral("m3u")},
        {QStringLiteral("url"), source.url},
        {QStringLiteral("user"), source.user},
        {QStringLiteral("pass"), source.pass},
    };
}

} // namespace kv
