#pragma once

#include "memory/MemoryRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <optional>

// The memory.json format: an indented array of record objects with sorted keys, whole-second
// UTC dates, upper-case UUIDs and 32-bit floats in their shortest form. Pure functions, safe
// on any thread.
namespace MemoryFile {

QByteArray encode(const QList<MemoryRecord> &records);

// Strict: any malformed byte, missing key, wrong type, unknown kind or non-conforming date
// rejects the whole file (no partial load). Unknown keys are ignored.
std::optional<QList<MemoryRecord>> decode(QByteArrayView bytes);

// "2025-03-04T05:06:07Z": UTC, truncated to the second.
QByteArray formatDate(const QDateTime &date);
// Whole seconds with "Z" or a "+hh:mm"/"-hh:mm" offset; the result is in UTC.
std::optional<QDateTime> parseDate(QByteArrayView text);

} // namespace MemoryFile
