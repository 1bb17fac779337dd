#pragma once

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

// Runs a task to completion in a nested event loop (tests only) and rethrows what it threw.
// QCoro::waitFor of this QCoro version would hang on an exception instead.
template <typename T> T await(QCoro::Task<T> &&task) {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        auto runner = [](QCoro::Task<T> t, QEventLoop &l, bool &d, std::exception_ptr &e) -> QCoro::Task<> {
            try {
                co_await std::move(t);
            } catch (...) {
                e = std::current_exception();
            }
            d = true;
            l.quit();
        }(std::move(task), loop, done, error);
        if (!done) loop.exec();
        if (error) std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        auto runner = [](QCoro::Task<T> t, QEventLoop &l, bool &d, std::exception_ptr &e,
                         std::optional<T> &r) -> QCoro::Task<> {
            try {
                r.emplace(co_await std::move(t));
            } catch (...) {
                e = std::current_exception();
            }
            d = true;
            l.quit();
        }(std::move(task), loop, done, error, result);
        if (!done) loop.exec();
        if (error) std::rethrow_exception(error);
        return std::move(*result);
    }
}

// Runs the event loop until `done` holds or `timeoutMs` has passed; tells whether it holds.
inline bool spinUntil(const std::function<bool()> &done, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Runs the event loop for `ms` milliseconds.
inline void runEventsFor(int ms) {
    spinUntil([] { return false; }, ms);
}
