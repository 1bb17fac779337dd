#pragma once

#include "memory/MemoryRecord.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class Clock;

// What pruning keeps besides every semantic and procedural record: episodes younger than the
// age limit, most important (then most recently used) first, and the newest summaries.
// Outside MemoryStore so that its defaults can serve as a default argument there.
struct MemoryRetention {
    int maxEpisodes = 750;
    double episodeMaxAgeDays = 90;
    int maxSummaries = 48;
};

// Long-term memory in one JSON file. State lives on the main thread; the file is read and
// written on a background worker. No operation throws: file errors are swallowed.
//
// The constructor starts loading and returns at once; every operation first waits for the
// load. Each change is written whole and atomically after it is made; writes happen one at a
// time, newest state last, and never hold up the caller (await `flush()` to know the file is
// written, e.g. before quitting).
class MemoryStore {
public:
    // Empty path: <Application Support>/MizzPet/memory.json. Null clock: Clock::system().
    explicit MemoryStore(const QString &filePath = {}, Clock *clock = nullptr);
    ~MemoryStore();
    MemoryStore(const MemoryStore &) = delete;
    MemoryStore &operator=(const MemoryStore &) = delete;

    QCoro::Task<> add(MemoryRecord::Kind kind, QString text, double importance, std::optional<Embedding> embedding);
    // Forgets every record, and deletes the copies of unreadable files moved aside beside the file.
    QCoro::Task<> removeAll();
    // Whether removeAll() would delete such copies (or an unreadable file not yet moved aside).
    QCoro::Task<bool> hasUnreadableCopies();
    QCoro::Task<int> count();
    QCoro::Task<QList<MemoryRecord>> retrieve(QString query, std::optional<Embedding> embedding, int limit);
    using Retention = MemoryRetention;
    // At the clock's now, with the default retention.
    QCoro::Task<> prune();
    // Returns how many records were removed.
    QCoro::Task<int> prune(QDateTime now, Retention retention = {});

    QCoro::Task<> waitUntilLoaded();
    // Completes once every change made before the call has been written (or its write failed).
    QCoro::Task<> flush();
    // A copy of the records in store order.
    QCoro::Task<QList<MemoryRecord>> records();

    QString filePath() const;

    struct State;

private:
    std::shared_ptr<State> d;
};
