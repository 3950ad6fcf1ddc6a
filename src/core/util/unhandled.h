#pragma once
// Failures that nobody waits for. A coroutine that is started and not awaited keeps its exception
// to itself and drops it when it ends; startDetached() runs such a task and hands any failure to
// the process-wide hook instead, so it is seen (the application logs it) and the process goes on.
// A task whose owner went meanwhile (TaskScopeGone, util/task_scope.h) ends quietly.
#include "util/task_scope.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <exception>
#include <functional>

namespace kv {

// Receives the text of every failure reported through reportUnhandled(). Installed once at
// start-up; without one, failures are written to the console.
using UnhandledErrorHook = std::function<void(const QString &text)>;
void setUnhandledErrorHook(UnhandledErrorHook hook);

// Hands a caught failure to the hook. Safe to call from a catch block or with a stored pointer.
void reportUnhandled(std::exception_ptr error);
void reportUnhandled(const QString &text);

// The text of a failure: the sentence of an AppError, what() of any other std::exception,
// "unknown error" for anything else.
QString unhandledText(std::exception_ptr error);

namespace detail {
template <typename T> QCoro::Task<> runDetached(QCoro::Task<T> task) {
    try {
        co_await task;
    } catch (const TaskScopeGone &) {
        // Its owner went: nothing failed.
    } catch (...) {
        reportUnhandled(std::current_exception());
    }
}
} // namespace detail

// Starts the task without waiting for it; a failure goes to the hook.
template <typename T> void startDetached(QCoro::Task<T> task) {
    detail::runDetached(std::move(task));
}

} // namespace kv
