#pragma once

// moc reads the standard headers in its own way and chokes on these; it needs
// nothing from this file.
#ifndef Q_MOC_RUN

#include <coroutine>
#include <utility>
#include <vector>

// Holds a service's operations back until resume(). The waiting coroutines
// are resumed directly, not through a queued signal: one queued to a service
// deleted before delivery would never come, and the waiting frames (with
// their callers') would never be freed. close(), from the service's
// destructor, lets them go on with false, so no wait outlives its service.
class ServiceHold {
public:
    ServiceHold() = default;
    ServiceHold(const ServiceHold&) = delete;
    ServiceHold& operator=(const ServiceHold&) = delete;
    ~ServiceHold() { close(); }

    void hold()
    {
        if (!m_closed)
            m_held = true;
    }
    // Lets the waiters go on (true); false when nothing was held.
    bool resume()
    {
        if (!std::exchange(m_held, false))
            return false;
        wake(true);
        return true;
    }
    // The service is going: the waiters go on with false, and so does every later wait.
    void close()
    {
        m_closed = true;
        m_held = false;
        wake(false);
    }
    bool isHeld() const { return m_held; }
    bool isClosed() const { return m_closed; }

    class Awaiter {
    public:
        explicit Awaiter(ServiceHold& hold) : m_hold(hold) {}
        bool await_ready() const noexcept { return !m_hold.m_held; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            m_handle = handle;
            m_hold.m_waiters.push_back(this);
        }
        // True when the service may go on, false when it is closed.
        bool await_resume() const noexcept { return m_suspended ? m_goOn : !m_hold.m_closed; }

    private:
        friend class ServiceHold;
        ServiceHold& m_hold;
        std::coroutine_handle<> m_handle;
        bool m_suspended = false;
        bool m_goOn = false;
    };
    // `const bool open = co_await hold.wait();` passes at once unless held.
    // Keep this co_await out of an if condition: there GCC 12 suspends with
    // a handle that cannot be resumed (the wake-up crashes).
    Awaiter wait() { return Awaiter(*this); }

private:
    void wake(bool goOn)
    {
        // A resumed waiter may wait again: it joins the next round.
        auto waiters = std::exchange(m_waiters, {});
        for (Awaiter* waiter : waiters) {
            waiter->m_suspended = true;
            waiter->m_goOn = goOn;
            waiter->m_handle.resume();
        }
    }

    bool m_held = false;
    bool m_closed = false;
    std::vector<Awaiter*> m_waiters;
};

#endif // Q_MOC_RUN
