#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

// Turns a callback-style start function into something a coroutine can co_await.
// `start` receives a `resume(T)` function; the first call wins and later calls are ignored.
// Calling it synchronously from inside `start` is fine: the coroutine then never suspends.
// By default the coroutine resumes from the event loop, never inside the signal that
// delivered the result, so it may destroy the object that emitted it.
template <typename T>
class CallbackAwaitable {
public:
    enum class Resume { queued, direct };
    using Start = std::function<void(std::function<void(T)>)>;
    explicit CallbackAwaitable(Start start, Resume mode = Resume::queued) : m_start(std::move(start)), m_mode(mode) {}

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle) {
        auto state = m_state;
        state->handle = handle;
        state->starting = true;
        Start start = m_start; // `this` may be gone once the coroutine resumes
        start([state, mode = m_mode](T value) {
            if (state->value) return;
            state->value = std::move(value);
            if (state->starting || !state->handle) return;
            if (mode == Resume::direct) {
                std::exchange(state->handle, nullptr).resume();
            } else {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [state] {
                        if (state->handle) std::exchange(state->handle, nullptr).resume();
                    },
                    Qt::QueuedConnection);
            }
        });
        state->starting = false;
        if (state->value) {
            state->handle = nullptr;
            return false; // already done: continue without suspending
        }
        return true;
    }
    T await_resume() { return std::move(*m_state->value); }

private:
    struct State {
        std::coroutine_handle<> handle;
        std::optional<T> value;
        bool starting = false;
    };
    Start m_start;
    Resume m_mode;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
