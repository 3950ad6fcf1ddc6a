#pragma once
// The coroutines of an object, tied to its life: an owner holds one TaskScope, and an await that
// goes through the scope never resumes the owner's code once the owner is gone.
//
//   class Owner : public QObject {
//       ...
//       ~Owner() override { m_scope.disarm(); }   // first thing: nothing resumes into a half-gone object
//       kv::TaskScope m_scope;
//   };
//
//   QCoro::Task<> Owner::refresh() {
//       QCoro::Task<Catalog> loading = m_scope.guard(load(m_source));   // guarded await
//       const Catalog catalog = co_await loading;    // when the owner went meanwhile, this throws
//       m_catalog = catalog;                          // TaskScopeGone and never reaches this line
//   }
//
// TaskScopeGone is not a std::exception: `catch (const std::exception &)` blocks of the owner do not
// run for it, and it unwinds every caller up to the first coroutine that nobody awaits, where it
// ends quietly (startDetached ignores it too). A `catch (...)` does catch it: where code goes on
// after such a block, let it through first, or check a Token after the try:
//
//   try { ... co_await guardedProbing; }
//   catch (const kv::TaskScopeGone &) { throw; }
//   catch (...) { failed = true; }
//
//   const kv::TaskScope::Token alive = m_scope.token();
//   try { ... co_await probing; } catch (...) { failed = true; }
//   if (alive.gone()) co_return;
//
// A token is also what callbacks that outlive a call keep (a "stop?" predicate, say).
//
// Coroutine rules of this code base (all coroutines, guarded or not):
//  - Parameters by value (QString, Source, std::shared_ptr...): a reference parameter dangles once
//    the caller's temporary is gone, which happens at the first suspension.
//  - Name what you await: put the awaited task, lambda, future or awaiter in a variable first, then
//    `co_await` the variable. GCC 12 destroys some temporaries of a `co_await` expression twice.
//  - A lambda coroutine captures nothing by reference that may end before it; prefer a member or
//    free coroutine taking values.
//  - Tests, benchmarks and tools block on a task with kv::waitTask (util/wait.h), never with
//    QCoro::waitFor, which never returns when the task throws. The application never blocks on one.
//  - Work that nobody awaits goes through kv::startDetached (util/unhandled.h) so its failure is
//    reported.
#include <QCoro/QCoroTask>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace kv {

// Thrown by a guarded await whose owner is gone. Deliberately not a std::exception.
struct TaskScopeGone {};

class TaskScope {
public:
    // What a coroutine keeps to learn whether the scope still stands. A default token is gone.
    class Token {
    public:
        Token() = default;
        bool gone() const { return m_armed.expired(); }

    private:
        friend class TaskScope;
        explicit Token(std::weak_ptr<const bool> armed) : m_armed(std::move(armed)) {}
        std::weak_ptr<const bool> m_armed;
    };

    TaskScope() = default;
    ~TaskScope() { disarm(); }
    TaskScope(const TaskScope &) = delete;
    TaskScope &operator=(const TaskScope &) = delete;

    // From now on every guarded await of this scope ends in TaskScopeGone, and every token is gone.
    void disarm() { m_armed.reset(); }
    bool armed() const { return bool(m_armed); }

    Token token() const { return Token(m_armed); }

    // A task that awaits `awaitable` (a task, or any awaitable) and gives its result, or its failure,
    // while the scope stands; once the scope is disarmed, it throws TaskScopeGone instead.
    template <typename Awaitable> auto guard(Awaitable awaitable) const {
        return guarded(token(), std::move(awaitable));
    }

private:
    template <typename Awaitable>
    static auto guarded(Token token, Awaitable awaitable)
        -> QCoro::Task<QCoro::detail::awaitable_return_type_t<Awaitable>> {
        using T = QCoro::detail::awaitable_return_type_t<Awaitable>;
        if (token.gone()) throw TaskScopeGone{};
        std::exception_ptr failure;
        if constexpr (std::is_void_v<T>) {
            try {
                co_await awaitable;
            } catch (...) {
                failure = std::current_exception();
            }
            if (token.gone()) throw TaskScopeGone{};
            if (failure) std::rethrow_exception(failure);
        } else {
            std::optional<T> value;
            try {
                value.emplace(co_await awaitable);
            } catch (...) {
                failure = std::current_exception();
            }
            if (token.gone()) throw TaskScopeGone{};
            if (failure) std::rethrow_exception(failure);
            co_return std::move(*value);
        }
    }

    std::shared_ptr<const bool> m_armed = std::make_shared<const bool>(true);
};

} // namespace kv
