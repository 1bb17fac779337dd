#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// File operations the app relies on. All paths are absolute.
namespace Files {
// The user's Application Support folder (~/.local/share on Linux).
QString applicationSupportDirectory();
bool createDirectory(const QString &path);
std::optional<QByteArray> readFile(const QString &path);
// Replaces `path` whole: readers see the old or the new content, never a mix.
bool writeFileAtomically(const QString &path, const QByteArray &data);
} // namespace Files
