#pragma once

#include "core/async/shared_task.h"

#include <functional>
#include <memory>

// At most one run of an operation at a time: while one runs, later callers
// share its result. A failed run is forgotten when it ends, so the next call
// starts anew. With `keepSuccess` a successful result is kept for good (a
// one-time set-up); without it every run is forgotten when it ends.
template <typename T>
class SingleFlight {
public:
    using Factory = std::function<QCoro::Task<T>()>;

    explicit SingleFlight(bool keepSuccess = false) : m_keepSuccess(keepSuccess) {}

    bool isRunning() const { return m_slot->current.isValid() && !m_slot->current.isDone(); }

    SharedTask<T> run(const Factory& factory)
    {
        if (m_slot->current.isValid())
            return m_slot->current;
        const bool keep = m_keepSuccess;
        std::weak_ptr<Slot> weak = m_slot;
        auto shared = SharedTask<T>::start(factory(), [weak, keep](const typename SharedTask<T>::State& state) {
            auto slot = weak.lock();
            if (slot && slot->current.state() == &state && (state.error || !keep))
                slot->current = {};
        });
        // A run that finished without suspending has already reported; keep it
        // only when the policy says so.
        if (!shared.isDone() || (keep && !shared.failed()))
            m_slot->current = shared;
        return shared;
    }

    // Forget a kept or running result (the running one still completes for its callers).
    void reset() { m_slot->current = {}; }

private:
    struct Slot {
        SharedTask<T> current;
    };
    std::shared_ptr<Slot> m_slot = std::make_shared<Slot>();
    bool m_keepSuccess;
};
