#pragma once
// Runs the event loop until a coroutine finishes and gives its result, rethrowing its failure.
// For tests, benchmarks and command-line tools; the application itself never blocks on a task.
// (QCoro::waitFor never returns when the task fails, so it must not be used with tasks that may throw.)
#include <QEventLoop>
#include <exception>
#include <optional>
#include <qcorotask.h>

namespace kv {

namespace detail {
template <typename T>
QCoro::Task<> captureInto(QCoro::Task<T> task, std::optional<T> &value, std::exception_ptr &error, bool &done,
                          QEventLoop *&loop) {
    try {
        value.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    if (loop) loop->quit();
}

inline QCoro::Task<> captureVoid(QCoro::Task<> task, std::exception_ptr &error, bool &done, QEventLoop *&loop) {
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    if (loop) loop->quit();
}
} // namespace detail

template <typename T> T waitTask(QCoro::Task<T> task) {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    QEventLoop *loop = nullptr;
    auto runner = detail::captureInto(std::move(task), value, error, done, loop);
    if (!done) {
        QEventLoop l;
        loop = &l;
        l.exec();
        loop = nullptr;
    }
    if (error) std::rethrow_exception(error);
    return std::move(*value);
}

inline void waitTask(QCoro::Task<> task) {
    std::exception_ptr error;
    bool done = false;
    QEventLoop *loop = nullptr;
    auto runner = detail::captureVoid(std::move(task), error, done, loop);
    if (!done) {
        QEventLoop l;
        loop = &l;
        l.exec();
        loop = nullptr;
    }
    if (error) std::rethrow_exception(error);
}

} // namespace kv
