/*
 * Runs one sync account operation at a time. begin marks the form working and clears the last
 * error, and the operation then runs detached through await. end shows the error text, or signals
 * finished on success. The coroutine holds the form through a QPointer and checks the dismissed
 * flag, so a destroyed or dismissed form gets no result.
 */
#include "sync_account_form.h"
#include "l10n/l10n.h"
#include "sync_page_model.h"
#include "util/error.h"
#include "util/unhandled.h"

namespace kv {

SyncAccountForm::SyncAccountForm(QObject *parent) : QObject(parent) {}

SyncAccountForm::~SyncAccountForm() = default;

void SyncAccountForm::setSync(SyncState *sync) {
    // Setting the same sync state again emits nothing.
    if (m_sync == sync) return;
    m_sync = sync;
    Q_EMIT changed();
}

void SyncAccountForm::setAction(Action action) {
    if (m_action == action) return;
    m_action = action;
    Q_EMIT changed();
}

QString SyncAccountForm::initialServer() const {
    return m_sync ? syncpage::dialogServer(m_sync->server()) : QString();
}

QString SyncAccountForm::initialEmail() const {
    return m_sync ? m_sync->email() : QString();
}

QString SyncAccountForm::title() const {
    switch (m_action) {
    case Create:
        return kv::tr(QStringLiteral("Create an account"));
    case ChangePassword:
        return kv::tr(QStringLiteral("Change password"));
    case DeleteAccount:
        return kv::tr(QStringLiteral("Delete the account?"));
    case SignIn:
        break;
    }
    return kv::tr(QStringLiteral("Sign in"));
}

QString SyncAccountForm::submitLabel() const {
    // The working label wins over every action.
    if (m_working) return kv::tr(QStringLiteral("Working…"));
    switch (m_action) {
    case Create:
        return kv::tr(QStringLiteral("Create account"));
    case ChangePassword:
        return kv::tr(QStringLiteral("Change"));
    case DeleteAccount:
        return kv::tr(QStringLiteral("Delete"));
    case SignIn:
        break;
    }
    return kv::tr(QStringLiteral("Sign in"));
}

bool SyncAccountForm::begin() {
    if (m_working || !m_sync) return false;
    m_working = true;
    // A new operation clears the dismissal, so its own result is shown.
    m_dismissed = false;
    m_error.clear();
    Q_EMIT changed();
    return true;
}

// A value is an error text. Nullopt means success, which leaves the error cleared by begin and
// closes the dialog through finished.
void SyncAccountForm::end(const std::optional<QString> &result) {
    m_working = false;
    if (result) m_error = *result;
    Q_EMIT changed();
    if (!result) Q_EMIT finished();
}

QCoro::Task<> SyncAccountForm::await(QPointer<SyncAccountForm> self, QCoro::Task<std::optional<QString>> operation) {
    std::optional<QString> result;
    try {
        result = co_await operation;
    } catch (const std::exception &e) {
        // A thrown exception becomes an error text just like a returned failure.
        result = errorText(e);
    }
    // self is null when the form was destroyed while the operation ran.
    if (!self || self->m_dismissed) co_return;
    self->end(result);
}

void SyncAccountForm::signIn(const QString &server, const QString &email, const QString &password) {
    if (!begin()) return;
    // Creating an account goes through the same call with its last argument true.
    startDetached(await(this, m_sync->signIn(server, email, password, m_action == Create)));
}

void SyncAccountForm::changePassword(const QString &current, const QString &next) {
    if (!begin()) return;
    startDetached(await(this, m_sync->changePassword(current, next)));
}

void SyncAccountForm::deleteAccount(const QString &password) {
    if (!begin()) return;
    startDetached(await(this, m_sync->deleteAccount(password)));
}

void SyncAccountForm::dismiss() {
    m_dismissed = true;
}

} // namespace kv
