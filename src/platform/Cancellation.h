#pragma once

#include <functional>
#include <memory>
#include <map>

// Shared cancellation flag; whoever holds a copy may cancel, whoever awaits may subscribe.
class CancellationToken {
public:
    CancellationToken() : m_state(std::make_shared<State>()) {}

    void cancel() const {
        if (m_state->cancelled) return;
        m_state->cancelled = true;
        auto handlers = std::move(m_state->handlers);
        m_state->handlers.clear();
        for (auto &[id, h] : handlers)
            if (h) h();
    }
    bool isCancelled() const { return m_state->cancelled; }

    // Runs `handler` on cancel (at once if already cancelled). Returns an id for `remove`.
    size_t onCancel(std::function<void()> handler) const {
        if (m_state->cancelled) {
            handler();
            return size_t(-1);
        }
        const size_t id = m_state->nextId++;
        m_state->handlers.emplace(id, std::move(handler));
        return id;
    }
    // Long-lived tokens see many short waits: removed handlers must not pile up.
    void remove(size_t id) const { m_state->handlers.erase(id); }

private:
    struct State {
        bool cancelled = false;
        size_t nextId = 0;
        std::map<size_t, std::function<void()>> handlers;
    };
    std::shared_ptr<State> m_state;
};
