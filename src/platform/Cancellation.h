#pragma once

#include <functional>
#include <memory>
#include <vector>

// Shared cancellation flag; whoever holds a copy may cancel, whoever awaits may subscribe.
class CancellationToken {
public:
    CancellationToken() : m_state(std::make_shared<State>()) {}

    void cancel() const {
        if (m_state->cancelled) return;
        m_state->cancelled = true;
        auto handlers = std::move(m_state->handlers);
        m_state->handlers.clear();
        for (auto &h : handlers)
            if (h) h();
    }
    bool isCancelled() const { return m_state->cancelled; }

    // Runs `handler` on cancel (at once if already cancelled). Returns an id for `remove`.
    size_t onCancel(std::function<void()> handler) const {
        if (m_state->cancelled) {
            handler();
            return size_t(-1);
        }
        m_state->handlers.push_back(std::move(handler));
        return m_state->handlers.size() - 1;
    }
    void remove(size_t id) const {
        if (id < m_state->handlers.size()) m_state->handlers[id] = nullptr;
    }

private:
    struct State {
        bool cancelled = false;
        std::vector<std::function<void()>> handlers;
    };
    std::shared_ptr<State> m_state;
};
