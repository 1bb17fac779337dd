/*
 * Watches for changes of the wall clock on Linux. It opens a timerfd on CLOCK_REALTIME and watches
 * it with a QSocketNotifier. The watch emits changed each time the kernel cancels the timer
 * because the clock was set. On other platforms, or if the timerfd cannot be made, it stays
 * inactive and never emits.
 */
#include "reminders/WallClockWatch.h"

#include <QSocketNotifier>
#ifdef __linux__
#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

WallClockWatch::WallClockWatch(QObject *parent) : QObject(parent) {
#ifdef __linux__
    m_fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    // On failure m_fd stays negative, so isActive reports false, no notifier is made and the
    // destructor closes nothing.
    if (m_fd < 0) return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WallClockWatch::fired);
    arm();
#endif
}

WallClockWatch::~WallClockWatch() {
#ifdef __linux__
    delete m_notifier;
    if (m_fd >= 0) ::close(m_fd);
#endif
}

// A timer at the far end of time that never runs out, only gets cancelled when the clock is set.
void WallClockWatch::arm() {
#ifdef __linux__
    itimerspec spec{};
    spec.it_value.tv_sec = 7258118400; // 2200-01-01
    ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
#endif
}

void WallClockWatch::fired() {
#ifdef __linux__
    std::uint64_t expirations = 0;
    const ssize_t got = ::read(m_fd, &expirations, sizeof expirations);
    // A clock set makes read fail with ECANCELED, which counts as a change just like a successful
    // read; any other error returns without re-arming or emitting.
    if (got < 0 && errno != ECANCELED) return;
    // Re-armed before emitting, so the next clock set is caught too.
    arm();
    Q_EMIT changed();
#endif
}
