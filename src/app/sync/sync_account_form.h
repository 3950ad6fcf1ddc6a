#pragma once
// The account dialogs of the Sync page: signing in or creating an account (also from the setup
// screen), changing the password and deleting the account. The form starts the sync state's
// operation, holds the working flag and the error text while the dialog is open, and says
// `finished` when the operation succeeded so that the dialog closes. One operation at a time.
// A dialog closed while its operation runs lets the operation finish; its result is then not
// shown (and the form may be gone by then).
#include "state/sync_state.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kv {

class SyncAccountForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::SyncState *sync READ sync WRITE setSync NOTIFY changed FINAL)
    Q_PROPERTY(kv::SyncAccountForm::Action action READ action WRITE setAction NOTIFY changed FINAL)
    // What the fields start with: the saved server (see syncpage::dialogServer) and e-mail.
    Q_PROPERTY(QString initialServer READ initialServer NOTIFY changed FINAL)
    Q_PROPERTY(QString initialEmail READ initialEmail NOTIFY changed FINAL)
    Q_PROPERTY(bool working READ working NOTIFY changed FINAL)
    Q_PROPERTY(QString error READ error NOTIFY changed FINAL)
    // Translated: the dialog's title and its main button ("Working…" while working).
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY changed FINAL)

public:
    enum Action { SignIn, Create, ChangePassword, DeleteAccount };
    Q_ENUM(Action)

    explicit SyncAccountForm(QObject *parent = nullptr);
    ~SyncAccountForm() override;

    SyncState *sync() const { return m_sync; }
    void setSync(SyncState *sync);
    Action action() const { return m_action; }
    void setAction(Action action);
    QString initialServer() const;
    QString initialEmail() const;
    bool working() const { return m_working; }
    QString error() const { return m_error; }
    QString title() const;
    QString submitLabel() const;

    // Sign in or create (by the action), with the texts as typed.
    Q_INVOKABLE void signIn(const QString &server, const QString &email, const QString &password);
    Q_INVOKABLE void changePassword(const QString &current, const QString &next);
    Q_INVOKABLE void deleteAccount(const QString &password);
    // The dialog closed: whatever runs finishes without telling this form.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void changed();
    // The operation succeeded while the dialog was open.
    void finished();

private:
    // False (nothing started) while working or without a sync state.
    bool begin();
    void end(const std::optional<QString> &result);
    static QCoro::Task<> await(QPointer<SyncAccountForm> self, QCoro::Task<std::optional<QString>> operation);

    QPointer<SyncState> m_sync;
    Action m_action = SignIn;
    bool m_working = false;
    bool m_dismissed = false;
    QString m_error;
};

} // namespace kv
