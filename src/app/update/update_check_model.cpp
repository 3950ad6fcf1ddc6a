#include "update_check_model.h"
#include "update_dialog_model.h"

#include "system/app_info.h"
#include "util/error.h"
#include "util/log.h"
#include "util/unhandled.h"

namespace kv {

UpdateCheck::UpdateCheck(QObject *parent) : QObject(parent), m_version(appVersion()) {}

UpdateCheck::~UpdateCheck() { m_scope.disarm(); }

void UpdateCheck::setChecking(bool on) {
    if (m_checking == on) return;
    m_checking = on;
    Q_EMIT checkingChanged();
}

void UpdateCheck::check() {
    if (m_checking) return;
    setChecking(true);
    startDetached(run());
}

QCoro::Task<> UpdateCheck::run() {
    const QString version = m_version;
    std::optional<UpdateInfo> info;
    QString failure;
    try {
        // Gone meanwhile (the page closed): nothing more happens.
        QCoro::Task<UpdateInfo> checking = m_scope.guard(checkForUpdate(version, m_feed));
        info = co_await checking;
    } catch (const std::exception &e) {
        logFailure(lcApp(), QStringLiteral("the update check failed"));
        failure = errorText(e);
    }
    // The dialog is modal: the row is free again before it opens, so that it takes the focus back
    // when the dialog closes.
    setChecking(false);
    if (!info) Q_EMIT message(QStringLiteral("Could not check: ") + failure);
    else if (info->newer) Q_EMIT available(QVariant::fromValue(*info));
    else Q_EMIT message(QStringLiteral("You are up to date (") + version + u')');
}

} // namespace kv
