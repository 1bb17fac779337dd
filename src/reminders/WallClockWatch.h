#pragma once

#include <QObject>

class QSocketNotifier;

// Tells when the wall clock moves other than by ticking: set by hand or by NTP, or resumed after
// the machine slept (a Linux timerfd cancelled on clock set). Costs nothing while nothing happens.
class WallClockWatch : public QObject {
    Q_OBJECT
public:
    explicit WallClockWatch(QObject *parent = nullptr);
    ~WallClockWatch() override;
    bool isActive() const { return m_fd >= 0; }

Q_SIGNALS:
    void changed();

private:
    void arm();
    void fired();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
