/*
 * RealCastLink drives one CastChannel per launch. launch creates the channel, forwards its
 * messages, opens it and asks it to start the default receiver, then waits up to launchMs for
 * launchSettled. send passes messages through only while a channel is held. close drops the held
 * pointer first, so the channel's later closed signal no longer raises messagesEnded; it then
 * waits for the close and deletes the channel later.
 */
#include "cast/cast_link.h"
#include "util/error.h"
#include "util/log.h"

#include <QCoro/QCoroSignal>
#include <chrono>

namespace kv {

RealCastLink::RealCastLink(CastDevice device, QObject *parent) : RealCastLink(std::move(device), Timings{}, parent) {}

RealCastLink::RealCastLink(CastDevice device, Timings timings, QObject *parent)
    : CastLink(parent), m_device(std::move(device)), m_timings(timings) {}

RealCastLink::~RealCastLink() {
    if (m_session) m_session->deleteLater();
}

QCoro::Task<> RealCastLink::launch() {
    // A second launch while a channel is held returns at once, so it never opens a second
    // connection or forwards the same signals twice.
    if (m_session) co_return;
    QPointer<CastChannel> session = new CastChannel(m_device, m_timings.channel);
    m_session = session;
    connect(session, &CastChannel::messageReceived, this, &CastLink::messageReceived);
    // The captured pointer is compared with m_session, so only the current channel's end raises
    // messagesEnded; once close() has cleared m_session, that channel closes silently.
    connect(session, &CastChannel::closed, this, [this, session] {
        if (m_session == session) Q_EMIT messagesEnded();
    });
    // The waiter is made before open(), so a settle that comes quickly is not missed; on timeout
    // it yields nullopt.
    auto settled = qCoro(session.data(), &CastChannel::launchSettled, std::chrono::milliseconds(m_timings.launchMs));
    session->open();
    session->launch(QString::fromLatin1(kCastDefaultReceiver), 1);
    const auto outcome = co_await settled;
    if (!outcome) {
        qCInfo(lcPlayback) << "Cast device" << m_device.name << "did not start its player within"
                           << m_timings.launchMs << "ms";
        throw AppError(QStringLiteral("the device did not answer in time"));
    }
    // A settled launch carries whether it worked and, when it did not, the reason, which is
    // thrown.
    if (!std::get<0>(*outcome)) throw AppError(std::get<1>(*outcome));
}

void RealCastLink::send(const QString &nameSpace, const nlohmann::ordered_json &message) {
    if (m_session) m_session->send(nameSpace, message);
}

QCoro::Task<> RealCastLink::close() {
    QPointer<CastChannel> session = m_session;
    m_session = nullptr;
    if (!session) co_return;
    session->close();
    // A connection that was up lets what was written go out first (at most 2 s, the channel's
    // own limit); nothing happens in between, so the end cannot be missed.
    if (session && !session->isClosed()) {
        auto closed = qCoro(session.data(), &CastChannel::closed, std::chrono::milliseconds(3000));
        co_await closed;
    }
    if (session) session->deleteLater();
}

} // namespace kv
