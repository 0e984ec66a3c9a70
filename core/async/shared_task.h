/*
 * Starts a task at once and lets many callers await its one outcome through reference-counted
 * state. A private coroutine stores the value or the exception, marks the state done, runs the
 * callback and then resumes the waiters in the order they arrived. Copies of the handle point at
 * the same state, which has no lock, so starting, awaiting and completion belong on one thread.
 */
#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

// A started asynchronous operation whose one result many callers can await.
// (A QCoro::Task can be awaited once; this can be copied and awaited by all.)
template <typename T>
class SharedTask {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    struct State {
        bool done = false;
        std::optional<Stored> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
        std::function<void(const State&)> onDone;
    };

    SharedTask() = default;

    // Starts driving `task`; `onDone` runs when it ends, before any waiter resumes.
    static SharedTask start(QCoro::Task<T> task, std::function<void(const State&)> onDone = {})
    {
        SharedTask shared;
        shared.m_state = std::make_shared<State>();
        shared.m_state->onDone = std::move(onDone);
        drive(std::move(task), shared.m_state);
        return shared;
    }

    bool isValid() const { return m_state != nullptr; }
    bool isDone() const { return m_state && m_state->done; }
    bool failed() const { return m_state && m_state->done && m_state->error; }
    const State* state() const { return m_state.get(); }

    auto operator co_await() const noexcept
    {
        struct Awaiter {
            std::shared_ptr<State> state;
            // A finished operation never suspends its caller. A default-made handle has no state
            // to read here, so check isValid() before awaiting.
            bool await_ready() const noexcept { return state->done; }
            void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
            T await_resume() const
            {
                if (state->error)
                    std::rethrow_exception(state->error);
                // Returns a copy, because other waiters read the same stored value; T must
                // therefore be copyable.
                if constexpr (!std::is_void_v<T>)
                    return *state->value;
            }
        };
        return Awaiter{m_state};
    }

    // A task that completes with this one's result.
    QCoro::Task<T> task() const { co_return co_await *this; }

private:
    static QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<State> state)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                state->value.emplace();
            } else {
                state->value.emplace(co_await std::move(task));
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
        if (state->onDone)
            state->onDone(*state);
        // The list is detached before the loop, so resumed code cannot change what is being
        // iterated. Since done is already true, a new await made during the loop returns at once
        // instead of queueing.
        auto waiters = std::move(state->waiters);
        state->waiters.clear();
        for (auto waiter : waiters)
            waiter.resume();
    }

    std::shared_ptr<State> m_state;
};
