/*
 * Provides two clocks behind a replaceable process-wide instance. SystemClock sleeps on a real
 * single-shot timer, and ManualClock keeps a queue of sleepers that only advance wakes. Both
 * sleeps return true when the time elapses and false when the token is cancelled, whichever comes
 * first.
 */
#include "platform/Clock.h"
#include "platform/ServiceSlot.h"

#include "platform/Awaitable.h"

#include <QTimer>
#include <map>

using ClockSlot = ServiceSlot<Clock, SystemClock>;

Clock &Clock::system() { return *ClockSlot::get(); }

void Clock::setSystem(std::shared_ptr<Clock> clock) { ClockSlot::set(std::move(clock)); }

QCoro::Task<bool> SystemClock::sleep(std::chrono::milliseconds duration, CancellationToken cancel) {
    if (cancel.isCancelled()) co_return false;
    auto timer = std::make_shared<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // Set inside the start callback, which runs during co_await before the coroutine suspends, so
    // the reference into this frame is still live.
    size_t cancelId = 0;
    // Not QCoro's timer awaitable: a stopped timer never resumes its waiter, so it cannot be cancelled.
    CallbackAwaitable<bool> wait([&](std::function<void(bool)> resume) {
        QObject::connect(timer.get(), &QTimer::timeout, [resume] { resume(true); });
        // If the token is already cancelled this handler runs at once; the weak pointer stops the
        // handler from keeping the timer alive.
        cancelId = cancel.onCancel([resume, weak = std::weak_ptr<QTimer>(timer)] {
            if (auto t = weak.lock()) t->stop();
            resume(false);
        });
        timer->start(duration);
    });
    const bool elapsed = co_await wait;
    // Drops the handler so that a long-lived token does not gather one per sleep.
    cancel.remove(cancelId);
    co_return elapsed;
}

struct ManualClock::Impl {
    QDateTime now;
    std::multimap<qint64, std::function<void(bool)>> sleepers; // wake time in ms since start
    qint64 elapsedMs = 0;
};

ManualClock::ManualClock(QDateTime start, QTimeZone zone) : d(std::make_unique<Impl>()), m_zone(std::move(zone)) {
    d->now = std::move(start);
}

ManualClock::~ManualClock() = default;

QDateTime ManualClock::now() const { return d->now; }

QCoro::Task<bool> ManualClock::sleep(std::chrono::milliseconds duration, CancellationToken cancel) {
    if (cancel.isCancelled()) co_return false;
    // Wake times count elapsed milliseconds, not wall time, so jump never wakes a sleeper.
    const qint64 wake = d->elapsedMs + duration.count();
    size_t cancelId = 0;
    CallbackAwaitable<bool> wait(
        [&](std::function<void(bool)> resume) {
            auto it = d->sleepers.emplace(wake, resume);
            auto *impl = d.get();
            cancelId = cancel.onCancel([impl, it, resume] {
                impl->sleepers.erase(it);
                resume(false);
            });
        },
        CallbackAwaitable<bool>::Resume::direct);
    const bool elapsed = co_await wait;
    cancel.remove(cancelId);
    co_return elapsed;
}

void ManualClock::advance(std::chrono::milliseconds by) {
    const qint64 target = d->elapsedMs + by.count();
    while (!d->sleepers.empty() && d->sleepers.begin()->first <= target) {
        auto node = d->sleepers.extract(d->sleepers.begin());
        // Each sleeper sees now set to its own wake time, and any sleeper it adds that falls
        // within the target also wakes in this same call.
        d->now = d->now.addMSecs(node.key() - d->elapsedMs);
        d->elapsedMs = node.key();
        node.mapped()(true);
    }
    d->now = d->now.addMSecs(target - d->elapsedMs);
    d->elapsedMs = target;
}

void ManualClock::jump(std::chrono::milliseconds by) { d->now = d->now.addMSecs(by.count()); }

int ManualClock::pendingSleepers() const { return int(d->sleepers.size()); }
