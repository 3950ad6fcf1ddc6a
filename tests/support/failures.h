#pragma once
// Work that fails with an address and a password in its text, for the tests of the error hooks:
// an event handler that throws, and a task that throws after it has waited once.
#include "util/error.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QEvent>
#include <QObject>
#include <chrono>

namespace kv::test {

// An object whose handler of a QEvent::User event fails.
class Failing : public QObject {
public:
    bool event(QEvent *e) override {
        if (e->type() == QEvent::User)
            throw AppError(QStringLiteral("handler failed at http://u:p@host.example:81/x?password=y"));
        return QObject::event(e);
    }
};

inline QCoro::Task<> failLater() {
    auto wait = QCoro::sleepFor(std::chrono::milliseconds(1));
    co_await wait;
    throw AppError(
        QStringLiteral("refresh failed for https://provider.example/get.php?username=a&password=b"));
}

} // namespace kv::test
