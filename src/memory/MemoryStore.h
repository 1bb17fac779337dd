#pragma once

#include "memory/MemoryRecord.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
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

// What one change signal covers, so that a view can follow without reading every record again.
struct MemoryChange {
    QList<QUuid> removed;
    QList<MemoryRecord> changed; // added, restored or edited: as they are now, in store order
    bool everything = false;     // too much to tell (an import, forgetting everything): read again
};

// Tells that a store's records changed: posted once to the event loop after one or more
// changes, so listeners never run inside a store operation.
class MemoryStoreNotifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed(const MemoryChange &change);
};

// What merging an import did.
struct MemoryMergeReport {
    int added = 0;
    int replaced = 0; // same id, the imported record newer
    int skipped = 0;  // same id and older, or a text already there word for word
    QList<QUuid> needEmbedding; // kept without a vector (another model's width): to embed again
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

    // `seenAt`: the mark() when the caller read what it remembers (a turn's start). A text
    // forgotten after that is not brought back by this add.
    QCoro::Task<> add(MemoryRecord::Kind kind, QString text, double importance, std::optional<Embedding> embedding,
                      std::optional<quint64> seenAt = std::nullopt);
    // Forgets the records with these ids; returns them, in store order, for restore().
    QCoro::Task<QList<MemoryRecord>> remove(QList<QUuid> ids);
    // Puts back records exactly as they were (ids already present are left alone).
    QCoro::Task<> restore(QList<MemoryRecord> records);
    // Replaces the record with the same id (its text trimmed, importance clamped). False when
    // no such record exists any more or the text is too short; nothing is added.
    QCoro::Task<bool> update(MemoryRecord record);
    // Sets the vector of a record only if it still exists with exactly this text.
    QCoro::Task<bool> setEmbedding(QUuid id, QString text, Embedding embedding);
    // Imports records: one record per id (the newer by last use, then creation, wins), texts
    // already there word for word skipped, vectors of a width other than `width` dropped.
    QCoro::Task<MemoryMergeReport> merge(QList<MemoryRecord> incoming, std::optional<qsizetype> width);
    // Counts removals; see add().
    quint64 mark() const;
    // Emits after changes, on the main thread.
    MemoryStoreNotifier *notifier() const;
    // Forgets every record, and deletes the copies of unreadable files moved aside beside the file.
    QCoro::Task<> removeAll();
    // Whether removeAll() would delete such copies (or an unreadable file not yet moved aside).
    QCoro::Task<bool> hasUnreadableCopies();
    QCoro::Task<int> count();
    QCoro::Task<QList<MemoryRecord>> retrieve(QString query, std::optional<Embedding> embedding, int limit);
    // What retrieve() would return, without marking the records as used.
    QCoro::Task<QList<MemoryRecord>> peek(QString query, std::optional<Embedding> embedding, int limit);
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
