#pragma once

#include <QHash>
#include <QObject>
#include <functional>
#include <map>

// One-shot timers for the pet's reactions, injectable so tests move time by hand.
class PetScheduler {
public:
    using Handle = quint64;
    virtual ~PetScheduler() = default;
    // Runs `action` once, `seconds` from now, on the main thread. Handles are never 0.
    virtual Handle scheduleAfter(double seconds, std::function<void()> action) = 0;
    // Cancelling a handle that has fired or was cancelled already does nothing.
    virtual void cancel(Handle handle) = 0;
};

// Main-thread QTimer implementation.
class QtPetScheduler : public QObject, public PetScheduler {
    Q_OBJECT
public:
    explicit QtPetScheduler(QObject *parent = nullptr) : QObject(parent) {}
    Handle scheduleAfter(double seconds, std::function<void()> action) override;
    void cancel(Handle handle) override;

private:
    QHash<Handle, QObject *> m_timers;
    Handle m_next = 1;
};

// Time moves only through advance(); due actions run in time order.
class ManualPetScheduler : public PetScheduler {
public:
    Handle scheduleAfter(double seconds, std::function<void()> action) override;
    void cancel(Handle handle) override;
    void advance(double seconds);
    double now() const { return m_now; }
    int pending() const { return int(m_queue.size()); }

private:
    struct Entry {
        double due;
        std::function<void()> action;
    };
    std::map<Handle, Entry> m_queue;
    double m_now = 0;
    Handle m_next = 1;
};
