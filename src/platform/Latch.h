#pragma once

#include "platform/Awaitable.h"

#include <QCoroTask>
#include <functional>
#include <memory>
#include <vector>

// A one-way gate: waiters suspend until it opens, and pass straight through afterwards.
class Latch {
public:
    bool isOpen() const { return m_state->open; }

    // Resumes every waiter before it returns, while whoever opens knows the waiters' owners
    // are alive (a resume queued for later could land in a service destroyed meanwhile).
    void open() {
        if (m_state->open) return;
        m_state->open = true;
        auto waiters = std::move(m_state->waiters);
        m_state->waiters.clear();
        for (auto &resume : waiters) resume(true);
    }

    QCoro::Task<> wait() {
        if (m_state->open) co_return;
        auto state = m_state; // the latch may go while a waiter sleeps
        // A named awaitable: GCC 12 mishandles temporaries in a co_await expression.
        CallbackAwaitable<bool> opened(
            [state](std::function<void(bool)> resume) {
                if (state->open)
                    resume(true);
                else
                    state->waiters.push_back(std::move(resume));
            },
            CallbackAwaitable<bool>::Resume::direct);
        co_await opened;
    }

private:
    struct State {
        bool open = false;
        std::vector<std::function<void(bool)>> waiters;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
