#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace Files {

QString applicationSupportDirectory() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }

bool createDirectory(const QString &path) { return QDir().mkpath(path); }

std::optional<QByteArray> readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

bool writeFileAtomically(const QString &path, const QByteArray &data) {
    QSaveFile file(path);
    // Unbuffered, so a short write (full disk, size limit) shows up here: with its buffer, Qt 6.4
    // commits the truncated temporary file because the failed flush inside commit() goes unnoticed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (file.write(data) != data.size() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace Files
