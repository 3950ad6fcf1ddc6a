/*
 * Keeps one device's sync sign-in and run state and persists it. init restores the server, e-mail,
 * automatic flag and last run from the preferences store and the token from the keychain, then
 * resumes a session through the connector. Runs go through syncNow, which both timers and
 * lifecycle start detached; m_busy lets only one run or sign-in proceed at a time, and waitForRun
 * waits on runEnded until it clears. A generation counter, raised by sign-in and by every path
 * that ends or changes the session, lets a running session ask through its hooks whether its
 * outcome still counts. Every await goes through m_scope, so a coroutine whose object was
 * destroyed leaves with TaskScopeGone instead of resuming into freed state.
 */
#include "state/sync_state.h"
#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "util/clock.h"
#include "util/error.h"
#include "util/log.h"
#include "util/unhandled.h"

#include <QCoro/QCoroSignal>
#include <QSysInfo>

namespace kv {

namespace {

// Preference keys; kLastKey holds the last successful run as milliseconds since the epoch, written
// by syncNow and removed by dropSession.
const QString kServerKey = QStringLiteral("syncServer");
const QString kEmailKey = QStringLiteral("syncEmail");
const QString kAutoKey = QStringLiteral("syncAuto");
const QString kLastKey = QStringLiteral("syncLast");

} // namespace

SyncState::SyncState(QObject *parent) : QObject(parent) {
    // The change timer fires once per pending change; the periodic timer repeats. Both start a
    // quiet run detached, so its failure only updates the error text.
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(changeDelayMs);
    m_periodicTimer.setInterval(periodMs);
    connect(&m_changeTimer, &QTimer::timeout, this, [this] { startDetached(syncNow(true)); });
    connect(&m_periodicTimer, &QTimer::timeout, this, [this] { startDetached(syncNow(true)); });
}

SyncState::~SyncState() {
    // After this, a coroutine suspended on the store, keychain or session throws TaskScopeGone
    // when resumed instead of touching this object.
    m_scope.disarm();
}

QString SyncState::deviceName() {
    const QString kernel = QSysInfo::kernelType();
    // Three kernel types get display names and any other falls back to the product type; for
    // example kernel "darwin" gives "Kestrovane on macOS".
    const QString os = kernel == u"linux" ? QStringLiteral("Linux")
                       : kernel == u"darwin" ? QStringLiteral("macOS")
                       : kernel == u"winnt"  ? QStringLiteral("Windows")
                                             : QSysInfo::productType();
    return QStringLiteral("Kestrovane on ") + os;
}

QCoro::Task<> SyncState::init(PrefsStore *store, SecretStore *secrets) {
    // After init m_store is set; m_secrets may stay null, which skips every keychain step below.
    m_store = store ? store : &PrefsStore::instance();
    m_secrets = secrets;
    m_server = m_store->getString(kServerKey).value_or(QString());
    m_email = m_store->getString(kEmailKey).value_or(QString());
    // Automatic sync is on when the key was never written.
    m_auto = m_store->getBool(kAutoKey).value_or(true);
    // Without a saved time m_last is an invalid QDateTime.
    if (const auto last = m_store->getInt(kLastKey))
        m_last = QDateTime::fromMSecsSinceEpoch(*last).toLocalTime();
    else
        m_last = QDateTime();

    std::optional<QString> token;
    if (secrets) {
        try {
            // Guarded so that destruction during the keychain read ends init with TaskScopeGone,
            // rethrown below rather than handled as a failed read.
            auto read = m_scope.guard(secrets->read(QString::fromLatin1(tokenKey)));
            token = co_await read;
        } catch (const TaskScopeGone &) {
            throw;
        } catch (...) {
            logFailure(lcSync(), QStringLiteral("The sync token could not be read from the keychain"));
            token.reset();
        }
    }
    // Any earlier session goes first, so an init without server, token or connector leaves the
    // device signed out.
    m_session.reset();
    // An empty token counts the same as a missing one.
    if (!m_server.isEmpty() && token && !token->isEmpty() && m_connector)
        m_session = m_connector->resume(m_server, m_email, *token);
    // Starts the periodic timer only when a session was made above and automatic sync is on.
    armPeriodic();
}

void SyncState::setTimerLengths(int changeMs, int periodicMs) {
    m_changeTimer.setInterval(changeMs);
    m_periodicTimer.setInterval(periodicMs);
    // A running periodic timer is restarted so that it counts from now with the new length.
    if (m_periodicTimer.isActive()) m_periodicTimer.start();
}

void SyncState::armPeriodic() {
    // Stopped first so it never stays running once signed out or with automatic sync off; start
    // also resets the countdown.
    m_periodicTimer.stop();
    if (signedIn() && m_auto) m_periodicTimer.start();
}

void SyncState::localChange() {
    // A pending timer is not restarted, so a burst of changes gives one run changeDelayMs after
    // the first change, not after the last.
    if (!signedIn() || !m_auto || m_changeTimer.isActive()) return;
    m_changeTimer.start();
}

void SyncState::lifecycle() {
    if (signedIn() && m_auto) startDetached(syncNow(true));
}

QCoro::Task<> SyncState::syncNow(bool quiet) {
    // A call while a run or sign-in is busy returns at once without emitting; a caller that must
    // see the run finish uses waitForRun.
    if (!m_session || m_busy) co_return;
    m_busy = true;
    if (!quiet) m_error.clear();
    Q_EMIT changed();
    // Session and generation are captured now because sign-out may clear m_session or raise
    // m_generation while the run is suspended.
    const std::shared_ptr<SyncSession> session = m_session;
    const quint64 generation = m_generation;
    SyncRunHooks hooks;
    // Turns false once this object is destroyed or once sign-in, sign-out or an account call has
    // raised the generation past the captured one.
    hooks.current = [this, generation, alive = m_scope.token()] { return !alive.gone() && m_generation == generation; };
    hooks.applied = [this] { onApplied(); };
    bool unauthorized = false;
    try {
        QCoro::Task<SyncReport> run = m_scope.guard(session->run(hooks));
        const SyncReport report = co_await run;
        // Reached only on success; a failed run keeps the previous last time and skipped list.
        m_last = clock().now().toLocalTime();
        m_skipped.clear();
        for (const SyncSkipped &s : report.skipped) m_skipped.append(s.key + QStringLiteral(": ") + s.reason);
        if (m_store) {
            // Stored in the form init reads back with fromMSecsSinceEpoch.
            m_store->setInt(kLastKey, m_last.toMSecsSinceEpoch());
            QCoro::Task<bool> flush = m_scope.guard(m_store->flush());
            co_await flush;
        }
        m_error.clear();
    } catch (const TaskScopeGone &) {
        throw; // this object is gone: nothing of it may be touched
    } catch (const SyncCancelled &) {
        // The session ended while the run was under way: its outcome belongs to no one.
    } catch (const SyncException &e) {
        m_error = e.text();
        // Only a rejection within the current generation signs out, so a stale rejection cannot
        // end a session made since.
        unauthorized = e.unauthorized() && generation == m_generation;
    } catch (const AppError &e) {
        m_error = e.text();
    } catch (const std::exception &e) {
        m_error = QStringLiteral("Sync stopped: ") + QString::fromUtf8(e.what());
    } catch (...) {
        m_error = QStringLiteral("Sync stopped: unknown error");
    }
    if (unauthorized) {
        // The server no longer accepts this sign-in: signed out here, address and e-mail kept.
        QCoro::Task<> ending = endSession();
        co_await ending;
    }
    // Cleared only after endSession, so a waiting sign-out or account call does not continue while
    // the token is still being removed.
    m_busy = false;
    Q_EMIT changed();
    // Wakes waitForRun; emitted on every path that set m_busy, except when this object is gone.
    Q_EMIT runEnded();
}

QCoro::Task<> SyncState::waitForRun() {
    while (m_busy) {
        // The loop checks m_busy again after each runEnded and returns only when no run is busy.
        auto ended = m_scope.guard(qCoro(this, &SyncState::runEnded));
        co_await ended;
    }
}

void SyncState::setAuto(bool on) {
    m_auto = on;
    // Written to the store without a flush, unlike sign-in and runs.
    if (m_store) m_store->setBool(kAutoKey, on);
    armPeriodic();
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> SyncState::signIn(QString server, QString email, QString password, bool create) {
    // Returned as text, as the sign-in errors are.
    if (m_busy) co_return QStringLiteral("A sync is running. Try again in a moment.");
    if (!m_connector) co_return QStringLiteral("Sync is not available in this build.");
    // m_busy also makes timer-started runs return at once during the sign-in.
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    try {
        QCoro::Task<SyncSignedIn> signing =
            m_scope.guard(m_connector->signIn(server, email, password, create, deviceName()));
        SyncSignedIn in = co_await signing;
        ++m_generation;
        // The address the session reports, not the typed one, is stored and compared with the
        // saved base.
        const QString normalized = in.session->server();
        // The base of another server or account says nothing about this one.
        if (m_store && !SyncEngine::baseBelongsTo(*m_store, normalized, in.email)) SyncEngine::forget(*m_store);
        m_session = in.session;
        m_server = normalized;
        m_email = in.email;
        if (m_store) {
            m_store->setString(kServerKey, m_server);
            m_store->setString(kEmailKey, m_email);
            QCoro::Task<bool> flush = m_scope.guard(m_store->flush());
            co_await flush;
        }
        if (m_secrets) {
            try {
                // A failed keychain write is only logged: the device stays signed in now, but the
                // next init finds no token and starts signed out.
                QCoro::Task<> keeping = m_scope.guard(m_secrets->write(QString::fromLatin1(tokenKey), m_session->token()));
                co_await keeping;
            } catch (const TaskScopeGone &) {
                throw;
            } catch (...) {
                logFailure(lcSync(), QStringLiteral("The sync token could not be kept in the keychain"));
            }
        }
        armPeriodic();
    } catch (const TaskScopeGone &) {
        throw;
    } catch (const SyncException &e) {
        m_busy = false;
        m_error = e.text();
        Q_EMIT changed();
        co_return e.text();
    } catch (...) {
        // Any other error clears busy and reaches the caller unchanged.
        m_busy = false;
        Q_EMIT changed();
        throw;
    }
    // Cleared before the first run, since syncNow returns at once while busy.
    m_busy = false;
    Q_EMIT changed();
    // Not quiet, so the error text is cleared first and afterwards reflects only this run.
    QCoro::Task<> first = syncNow(false);
    co_await first;
    if (m_error.isEmpty()) co_return std::nullopt;
    co_return QString(m_error); // a copy: the text stays the state's error
}

QCoro::Task<> SyncState::endSession() {
    // Raised first so that a suspended run stops before its next local write.
    ++m_generation;
    m_session.reset();
    m_periodicTimer.stop();
    m_changeTimer.stop();
    // The base is forgotten whether or not the token removal below succeeds.
    if (m_store) SyncEngine::forget(*m_store);
    if (m_secrets) {
        try {
            QCoro::Task<> removing = m_scope.guard(m_secrets->remove(QString::fromLatin1(tokenKey)));
            co_await removing;
        } catch (const TaskScopeGone &) {
            throw;
        } catch (...) {
            logFailure(lcSync(), QStringLiteral("The sync token could not be removed from the keychain"));
        }
    }
}

QCoro::Task<> SyncState::dropSession() {
    QCoro::Task<> ending = endSession();
    co_await ending;
    if (m_store) m_store->remove(kLastKey);
    m_last = QDateTime();
    m_error.clear();
    m_skipped.clear();
    Q_EMIT changed();
}

QCoro::Task<> SyncState::signOut() {
    // A run under way writes nothing more; the sign-out waits until it has stopped.
    ++m_generation;
    // m_session is cleared at once so signedIn turns false and no new run starts while the old one
    // finishes; the local copy keeps the session for the server sign-out.
    const std::shared_ptr<SyncSession> session = std::exchange(m_session, nullptr);
    m_periodicTimer.stop();
    m_changeTimer.stop();
    Q_EMIT changed();
    QCoro::Task<> waiting = waitForRun();
    co_await waiting;
    if (session) {
        QCoro::Task<> leaving = m_scope.guard(session->signOut());
        co_await leaving;
    }
    QCoro::Task<> dropping = dropSession();
    co_await dropping;
}

QCoro::Task<std::optional<QString>> SyncState::deleteAccount(QString password) {
    QCoro::Task<std::optional<QString>> deleting = withSession(
        [password](SyncSession &session) { return session.deleteAccount(password); }, true);
    co_return co_await deleting;
}

QCoro::Task<std::optional<QString>> SyncState::changePassword(QString oldPassword, QString newPassword) {
    QCoro::Task<std::optional<QString>> changing = withSession(
        [oldPassword, newPassword](SyncSession &session) { return session.changePassword(oldPassword, newPassword); },
        false);
    co_return co_await changing;
}

QCoro::Task<std::optional<QString>> SyncState::withSession(std::function<QCoro::Task<>(SyncSession &)> call,
                                                           bool endsSession) {
    // Checked again after the wait, because a sign-out during it clears m_session.
    if (!m_session) co_return QStringLiteral("Not signed in.");
    ++m_generation; // stops a run under way
    QCoro::Task<> waiting = waitForRun();
    co_await waiting;
    const std::shared_ptr<SyncSession> session = m_session;
    if (!session) co_return QStringLiteral("Not signed in.");
    try {
        QCoro::Task<> calling = m_scope.guard(call(*session));
        co_await calling;
    } catch (const TaskScopeGone &) {
        throw;
    } catch (const SyncException &e) {
        // Only SyncException becomes text; other errors reach the caller.
        co_return e.text();
    }
    // Dropped only while this session is still current; a sign-out or new sign-in during the call
    // has already replaced it.
    if (endsSession && m_session == session) {
        QCoro::Task<> dropping = dropSession();
        co_await dropping;
    }
    co_return std::nullopt;
}

} // namespace kv
