#pragma once

#include "memory/MemoryRecord.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class Clock;

// Long-term memory in one JSON file. State lives on the main thread; the file is read and
// written on a background worker. No operation throws: file errors are swallowed.
class MemoryStore {
public:
    // Empty path: <Application Support>/MizzPet/memory.json. Null clock: Clock::system().
    explicit MemoryStore(const QString &filePath = {}, Clock *clock = nullptr);
    ~MemoryStore();

    QCoro::Task<> add(MemoryRecord::Kind kind, QString text, double importance, std::optional<Embedding> embedding);
    QCoro::Task<> removeAll();
    QCoro::Task<int> count();
    QCoro::Task<QList<MemoryRecord>> retrieve(QString query, std::optional<Embedding> embedding, int limit);
    QCoro::Task<> prune();

    QString filePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
