/*
 * Maps each record kind to the lower-case word stored in the file and back; kindFromRaw tries
 * every kind's word and returns nullopt for anything else, including the same word in another
 * case.
 */
#include "memory/MemoryRecord.h"

QString MemoryRecord::rawValue(Kind kind) {
    switch (kind) {
    case Kind::episodic:
        return QStringLiteral("episodic");
    case Kind::semantic:
        return QStringLiteral("semantic");
    case Kind::procedural:
        return QStringLiteral("procedural");
    case Kind::summary:
        return QStringLiteral("summary");
    }
    return {};
}

std::optional<MemoryRecord::Kind> MemoryRecord::kindFromRaw(const QString &raw) {
    for (Kind kind : {Kind::episodic, Kind::semantic, Kind::procedural, Kind::summary}) {
        if (raw == rawValue(kind)) return kind;
    }
    return std::nullopt;
}
