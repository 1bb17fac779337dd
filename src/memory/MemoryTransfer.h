#pragma once

#include "memory/MemoryRecord.h"
#include "memory/MemoryStore.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// Memory exports: the memory file's own JSON, and Markdown for people to read. Pure functions,
// safe on any thread.
namespace MemoryTransfer {

// Larger files are refused before they are read.
inline constexpr qint64 maxImportBytes = 64 * 1024 * 1024;
inline constexpr qsizetype maxImportRecords = 100000;

// One section per kind, newest first within it.
QByteArray markdown(const QList<MemoryRecord> &records);

struct ImportFile {
    std::optional<QList<MemoryRecord>> records;
    QString error; // why the file was refused, in English: shownError(error) is for the user
};
// A refusal in the interface's language, looked up when shown so that it follows a change of language.
QString shownError(const QString &error);
// Reads and checks a JSON export.
ImportFile readImport(const QString &path);

// Merges an import into `records` (store order is by creation): one record per id (the newer
// by last use, then creation, wins), texts already there word for word skipped, importance
// clamped, vectors that are not finite or not `width` wide dropped.
MemoryMergeReport merge(QList<MemoryRecord> &records, QList<MemoryRecord> incoming, std::optional<qsizetype> width);

// The embedding width most records have; absent when none has a vector.
std::optional<qsizetype> commonWidth(const QList<MemoryRecord> &records);

} // namespace MemoryTransfer
