#pragma once
// The form of the setup screen: the chosen type, the four fields, what "Connect" adds, the address
// that "Test connection" checks, and the saved sources as the screen lists them. It owns no data:
// adding, activating and removing go through the application state, whose notifications change
// the screen.
#include "models/media.h"
#include "state/app_state.h"
#include "util/task_scope.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kv {

class SetupForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::AppState *app READ app WRITE setApp NOTIFY appChanged FINAL)
    // "xtream" or "m3u".
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged FINAL)
    Q_PROPERTY(bool xtream READ xtream NOTIFY typeChanged FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString user READ user WRITE setUser NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged FINAL)
    // The address field's label (as written, in every language).
    Q_PROPERTY(QString addressLabel READ addressLabel NOTIFY typeChanged FINAL)
    // The saved sources, in their saved order: {name, detail, needsPassword}.
    Q_PROPERTY(QVariantList sources READ sources NOTIFY sourcesChanged FINAL)

public:
    explicit SetupForm(QObject *parent = nullptr);

    AppState *app() const { return m_app; }
    void setApp(AppState *app);
    QString type() const {
        return m_type == SourceType::xtream ? QStringLiteral("xtream") : QStringLiteral("m3u");
    }
    void setType(const QString &type);
    bool xtream() const { return m_type == SourceType::xtream; }
    QString name() const { return m_name; }
    void setName(const QString &v);
    QString address() const { return m_address; }
    void setAddress(const QString &v);
    QString user() const { return m_user; }
    void setUser(const QString &v);
    QString password() const { return m_password; }
    void setPassword(const QString &v);
    QString addressLabel() const;
    QVariantList sources() const;

    // The source "Connect" adds, after the fields took a pasted provider link apart (an Xtream
    // address that carries a user name and password: server, user and password go into the fields
    // unless those were filled). A playlist source carries no user name or password.
    Source sourceToAdd();
    // "Connect": adds the source through the application state (not awaited).
    Q_INVOKABLE void connectProvider();

    // The address "Test connection" checks: for Xtream the server of a provider link, for M3U the
    // first line; "http://" in front when there is no scheme. Empty when there is no host.
    Q_INVOKABLE QString testAddress() const;
    Q_INVOKABLE static QString hostOf(const QString &address);

    // A saved source row: activates it; false (nothing done) when it needs a password first.
    Q_INVOKABLE bool openSource(const QString &name);
    Q_INVOKABLE void removeSource(const QString &name);
    Q_INVOKABLE void setSourcePassword(const QString &name, const QString &password);
    Q_INVOKABLE void tryDemo();
    // A source record sent from elsewhere ({name, type, url, user, pass}): added as it is.
    Q_INVOKABLE void addRecord(const QVariantMap &record);

Q_SIGNALS:
    void appChanged();
    void typeChanged();
    void fieldsChanged();
    void sourcesChanged();

private:
    const Source *find(const QString &name) const;

    QPointer<AppState> m_app;
    QMetaObject::Connection m_connection;
    SourceType m_type = SourceType::xtream;
    QString m_name, m_address, m_user, m_password;
};

// A connection report of one address, as the test dialog shows it while it runs and after.
class ConnectionCheck : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running NOTIFY changed FINAL)
    Q_PROPERTY(QString report READ report NOTIFY changed FINAL)
    Q_PROPERTY(QString failure READ failure NOTIFY changed FINAL)

public:
    using QObject::QObject;
    ~ConnectionCheck() override { m_scope.disarm(); }

    bool running() const { return m_running; }
    QString report() const { return m_report; }
    QString failure() const { return m_failure; }
    // Runs the report of the address through the application's shared client.
    Q_INVOKABLE void start(const QString &address);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> run(QString address);

    bool m_running = false;
    QString m_report, m_failure;
    TaskScope m_scope;
};

} // namespace kv
