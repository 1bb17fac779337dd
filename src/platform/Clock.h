#pragma once

#include "platform/Cancellation.h"

#include <QDateTime>
#include <QTimeZone>
#include <QCoroTask>
#include <chrono>
#include <memory>

// Wall time, monotonic sleeps and the local time zone, injectable so tests control time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Completes after `duration` on a monotonic clock: true when it ran out, false when cancelled.
    virtual QCoro::Task<bool> sleep(std::chrono::milliseconds duration, CancellationToken cancel = {}) = 0;
    virtual QTimeZone timeZone() const = 0;

    static Clock &system();
    static void setSystem(std::shared_ptr<Clock> clock);
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    QCoro::Task<bool> sleep(std::chrono::milliseconds duration, CancellationToken cancel = {}) override;
    QTimeZone timeZone() const override { return QTimeZone::systemTimeZone(); }
};

// A clock whose time moves only when a test advances it; sleepers wake as time passes them.
class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime start, QTimeZone zone = QTimeZone::utc());
    ~ManualClock() override;
    QDateTime now() const override;
    QCoro::Task<bool> sleep(std::chrono::milliseconds duration, CancellationToken cancel = {}) override;
    QTimeZone timeZone() const override { return m_zone; }
    void setTimeZone(QTimeZone zone) { m_zone = std::move(zone); }
    void advance(std::chrono::milliseconds by);
    // The wall time moves and no sleeper notices: a clock set by hand, or a machine that slept.
    void jump(std::chrono::milliseconds by);
    int pendingSleepers() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QTimeZone m_zone;
};
