#pragma once
// Runs the event loop until a coroutine completes and gives its result, or raises what it raised.
// (QCoro::waitFor cannot be used for tasks that may throw: it never returns for them.)
//
//   auto response = kv::test::await(client.fetch(request));
//   QVERIFY_THROWS_EXCEPTION(kv::HttpError, kv::test::await(client.fetch(bad)));
//   auto e = kv::test::failure<kv::HttpError>(client.fetch(bad));   // the error, or the test fails
#include <QEventLoop>
#include <QTest>
#include <exception>
#include <optional>
#include <qcorotask.h>
#include <type_traits>

namespace kv::test {

template <typename T> T await(QCoro::Task<T> &&task) {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(task);
            else
                result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done) loop.exec();
    if (error) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>) return std::move(*result);
}

// The exception of type E that the task raised. When it raised none, or another kind, the test is
// stopped with a message.
template <typename E, typename T> E failure(QCoro::Task<T> &&task) {
    try {
        await(std::move(task));
    } catch (const E &e) {
        return e;
    } catch (const std::exception &e) {
        qFatal("expected another kind of error, got: %s", e.what());
    }
    qFatal("expected an error, the task succeeded");
}

} // namespace kv::test
