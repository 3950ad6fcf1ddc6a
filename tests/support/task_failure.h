#pragma once
// The failure a task ends with, for tests:
//
//   auto e = kv::test::failure<kv::HttpError>(client.fetch(bad));   // the error, or the test stops
#include "util/wait.h"

#include <QtGlobal>
#include <exception>
#include <qcorotask.h>

namespace kv::test {

// The exception of type E that the task raised. When it raised none, or another kind, the test is
// stopped with a message.
template <typename E, typename T> E failure(QCoro::Task<T> task) {
    try {
        waitTask(std::move(task));
    } catch (const E &e) {
        return e;
    } catch (const std::exception &e) {
        qFatal("expected another kind of error, got: %s", e.what());
    }
    qFatal("expected an error, the task succeeded");
}

} // namespace kv::test
