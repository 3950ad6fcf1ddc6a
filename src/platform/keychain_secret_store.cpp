/*
 * Reads, writes and removes passwords through qtkeychain jobs. Each job is run to its end by run
 * and owned by a unique_ptr, so its error can be read afterwards. A failure becomes a
 * SecretStoreError carrying a sentence from sentenceFor, which uses qtkeychain's error code first
 * and otherwise matches words in the error detail. A read that finds no entry asks the Secret
 * Service directly whether the entry sits in a locked collection, so a locked keyring is reported
 * instead of read as a missing password.
 */
#include "platform/keychain_secret_store.h"

#include <qt6keychain/keychain.h>
#include <QCoro/QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <memory>

namespace kv {

namespace {

// Runs a job to its end. The job is not deleted by itself, so its outcome can be read after
// `finished`.
template <typename JobT> QCoro::Task<> run(JobT *job) {
    job->setAutoDelete(false);
    // Without the insecure fallback, a job fails instead of keeping the secret outside the
    // keychain.
    job->setInsecureFallback(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}

// Case-insensitive substring matches on the job's error text that show the bus or the Secret
// Service could not be reached; the first match decides.
bool looksUnreachable(const QString &detail) {
    static const char *const marks[] = {
        "org.freedesktop.secrets", "ServiceUnknown", "Could not connect", "not provided by any",
        "No such interface", "Cannot autolaunch", "DBUS_SESSION_BUS_ADDRESS", "was not provided",
        "D-Bus is not running",
    };
    for (const char *m : marks)
        if (detail.contains(QLatin1String(m), Qt::CaseInsensitive)) return true;
    return false;
}

// Wording of a locked keyring or a dismissed unlock prompt.
bool looksLocked(const QString &detail) {
    return detail.contains(QLatin1String("locked"), Qt::CaseInsensitive) ||
           detail.contains(QLatin1String("prompt"), Qt::CaseInsensitive) ||
           detail.contains(QLatin1String("dismissed"), Qt::CaseInsensitive);
}

const QString kLockedSentence = QStringLiteral("The keychain is locked or refused access. Unlock it and try again.");

using Attributes = QMap<QString, QString>;

// Whether the Secret Service holds the entry in a locked collection. A lookup there answers "no
// such entry" when the keyring cannot be unlocked, which must not read as "no password".
QCoro::Task<bool> heldLocked(QString service, QString key) {
    // The static's initialisation registers the attribute map's D-Bus type once, on the first
    // call.
    static const QMetaType registered = qDBusRegisterMetaType<Attributes>();
    Q_UNUSED(registered);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) co_return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    // The attributes under which qtkeychain files its entries.
    const Attributes attrs{{QStringLiteral("user"), key}, {QStringLiteral("server"), service}};
    call.setArguments({QVariant::fromValue(attrs)});
    // The watcher is owned here and freed when the coroutine ends; the wait is skipped when the
    // reply is already in.
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(call, 5000));
    if (!watcher->isFinished()) co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    // SearchItems answers with the unlocked item paths first and the locked ones second; only the
    // second list is read.
    QDBusPendingReply<QList<QDBusObjectPath>, QList<QDBusObjectPath>> reply = *watcher;
    // Any error, including a missing Secret Service, counts as not locked, so read reports the
    // entry as absent.
    if (reply.isError()) co_return false;
    co_return !reply.argumentAt<1>().isEmpty();
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : m_service(std::move(service)) {}

QString KeychainSecretStore::sentenceFor(int error, const QString &detail) {
    switch (error) {
    case QKeychain::NoBackendAvailable:
        return QStringLiteral("No keychain is available on this computer, so the password cannot be kept. "
                              "Install or start a Secret Service keyring (such as GNOME Keyring or KeePassXC) "
                              "and try again.");
    case QKeychain::AccessDeniedByUser:
        return QStringLiteral("Access to the keychain was refused, so the password was not kept.");
    case QKeychain::AccessDenied:
        return kLockedSentence;
    case QKeychain::NotImplemented:
        return QStringLiteral("This system offers no keychain, so the password cannot be kept.");
    case QKeychain::CouldNotDeleteEntry:
        return QStringLiteral("The password could not be removed from the keychain.");
    default:
        break;
    }
    // Codes not listed above fall through to the wording checks. Unreachable is tested before
    // locked, so a detail mentioning both reads as unreachable.
    if (looksUnreachable(detail))
        return QStringLiteral("The keychain (Secret Service) is not running or cannot be reached, so the password "
                              "cannot be kept. Start a keyring such as GNOME Keyring or KeePassXC and try again.");
    if (looksLocked(detail)) return kLockedSentence;
    if (detail.isEmpty()) return QStringLiteral("The keychain could not be used.");
    return QStringLiteral("The keychain could not be used: %1").arg(detail);
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key) {
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(m_service);
    job->setKey(key);
    co_await run(job.get());
    // A missing entry gives nullopt rather than an exception, unless heldLocked finds it in a
    // locked collection.
    if (job->error() == QKeychain::EntryNotFound) {
        if (co_await heldLocked(m_service, key)) throw SecretStoreError(kLockedSentence);
        co_return std::nullopt;
    }
    if (job->error() != QKeychain::NoError)
        throw SecretStoreError(sentenceFor(job->error(), job->errorString()));
    co_return job->textData();
}

QCoro::Task<> KeychainSecretStore::write(QString key, QString value) {
    auto job = std::make_unique<QKeychain::WritePasswordJob>(m_service);
    job->setKey(key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throw SecretStoreError(sentenceFor(job->error(), job->errorString()));
}

QCoro::Task<> KeychainSecretStore::remove(QString key) {
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(m_service);
    job->setKey(key);
    co_await run(job.get());
    // Removing an entry that does not exist counts as success.
    if (job->error() == QKeychain::EntryNotFound) co_return;
    if (job->error() != QKeychain::NoError)
        throw SecretStoreError(sentenceFor(job->error(), job->errorString()));
}

} // namespace kv
