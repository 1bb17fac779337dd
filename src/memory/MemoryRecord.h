#pragma once

#include "model/Embedding.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

struct MemoryRecord {
    enum class Kind { episodic, semantic, procedural, summary };

    QUuid id;
    Kind kind = Kind::episodic;
    QString text;
    QDateTime createdAt;
    QDateTime lastAccessedAt;
    double importance = 0;
    std::optional<Embedding> embedding;

    bool operator==(const MemoryRecord &) const = default;

    static QString rawValue(Kind kind);
    static std::optional<Kind> kindFromRaw(const QString &raw); // exact match
};
// Every member moves as plain bytes (Qt's own implicitly shared types, a QUuid, an optional
// QList): a list drops or inserts a record by moving memory, not by moving each record after it.
Q_DECLARE_TYPEINFO(MemoryRecord, Q_RELOCATABLE_TYPE);
