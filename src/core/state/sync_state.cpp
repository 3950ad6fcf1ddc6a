#include "state/sync_state.h"
#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "util/clock.h"
#include "util/error.h"
#include "util/log.h"
#include "util/unhandled.h"

namespace kv {

SyncState::SyncState(QObject *parent) : QObject(parent) {
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(changeDelayMs);
    m_periodicTimer.setInterval(periodMs);
    connect(&m_changeTimer, &QTimer::timeout, this, [this] { startDetached(syncNow(true)); });
    connect(&m_periodicTimer, &QTimer::timeout, this, [this] { startDetached(syncNow(true)); });
}

SyncState::~SyncState() {
    m_scope.disarm();
}

QCoro::Task<> SyncState::init(PrefsStore *store, SecretStore *secrets) {
    m_store = store ? store : &PrefsStore::instance();
    m_server = m_store->getString(QStringLiteral("syncServer")).value_or(QString());
    m_email = m_store->getString(QStringLiteral("syncEmail")).value_or(QString());
    m_auto = m_store->getBool(QStringLiteral("syncAuto")).value_or(true);
    if (const auto last = m_store->getInt(QStringLiteral("syncLast")))
        m_last = QDateTime::fromMSecsSinceEpoch(*last).toLocalTime();
    else
        m_last = QDateTime();

    std::optional<QString> token;
    if (secrets) {
        try {
            auto read = secrets->read(QString::fromLatin1(tokenKey));
            token = co_await read;
        } catch (...) {
            logFailure(lcSync(), QStringLiteral("The sync token could not be read from the keychain"));
            token.reset();
        }
    }
    m_session.reset();
    if (!m_server.isEmpty() && token && !token->isEmpty() && m_factory)
        m_session = m_factory(m_server, *token);
    armPeriodic();
}

void SyncState::armPeriodic() {
    m_periodicTimer.stop();
    if (signedIn() && m_auto) m_periodicTimer.start();
}

void SyncState::localChange() {
    if (!signedIn() || !m_auto || m_changeTimer.isActive()) return;
    m_changeTimer.start();
}

void SyncState::lifecycle() {
    if (signedIn() && m_auto) startDetached(syncNow(true));
}

QCoro::Task<> SyncState::syncNow(bool quiet) {
    if (!m_session || m_busy) co_return;
    m_busy = true;
    if (!quiet) m_error.clear();
    Q_EMIT changed();
    try {
        QCoro::Task<> run = m_scope.guard(m_session->run(onApplied));
        co_await run;
        m_last = clock().now().toLocalTime();
        if (m_store) {
            m_store->setInt(QStringLiteral("syncLast"), m_last.toMSecsSinceEpoch());
            QCoro::Task<bool> flush = m_scope.guard(m_store->flush());
            co_await flush;
        }
        m_error.clear();
    } catch (const TaskScopeGone &) {
        throw; // this object is gone: nothing of it may be touched
    } catch (const AppError &e) {
        m_error = e.text();
    } catch (const std::exception &e) {
        m_error = QStringLiteral("Sync stopped: ") + QString::fromUtf8(e.what());
    } catch (...) {
        m_error = QStringLiteral("Sync stopped: unknown error");
    }
    m_busy = false;
    Q_EMIT changed();
}

void SyncState::setAuto(bool on) {
    m_auto = on;
    if (m_store) m_store->setBool(QStringLiteral("syncAuto"), on);
    armPeriodic();
    Q_EMIT changed();
}

} // namespace kv
