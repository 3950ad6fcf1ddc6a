#pragma once
// The manual update check of the Settings tab: looks for a newer release on the project's website.
// A newer one is handed over (`available`) for the update dialog; otherwise a short message for the
// message bar says the application is up to date or why the check failed. One check at a time.
#include "update/update_check.h"
#include "util/task_scope.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace kv {

class UpdateCheck : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged FINAL)

public:
    explicit UpdateCheck(QObject *parent = nullptr);
    ~UpdateCheck() override;

    bool checking() const { return m_checking; }

    // Starts a check of the running version; nothing while one runs.
    Q_INVOKABLE void check();

    // Tests: where the check looks, and the version taken as running (appVersion() by default).
    void setFeed(ReleaseFeed feed) { m_feed = std::move(feed); }
    void setVersion(const QString &version) { m_version = version; }

Q_SIGNALS:
    void checkingChanged();
    // A newer release: `info` holds its kv::UpdateInfo, for UpdateDialogModel::info.
    void available(const QVariant &info);
    // For the message bar (not translated): "You are up to date (<version>)" or
    // "Could not check: <why>".
    void message(const QString &text);

private:
    QCoro::Task<> run();
    void setChecking(bool on);

    ReleaseFeed m_feed;
    QString m_version;
    bool m_checking = false;
    TaskScope m_scope;
};

} // namespace kv
