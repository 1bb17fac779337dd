/*
 * Loads a test fixture by a path relative to the fixtures directory fixed at build time; it throws
 * if the file cannot be opened.
 */
#pragma once
#include "TestPaths.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <stdexcept>

// Reads a file under tests/fixtures, e.g. fixture("wire/ollama-tags.json").
inline QByteArray fixture(const QString &relativePath) {
    QFile file(QStringLiteral(MIZZPET_FIXTURES_DIR "/") + relativePath);
    // The exception names the missing path, so the test fails clearly instead of parsing empty
    // bytes.
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing fixture: " + relativePath.toStdString());
    return file.readAll();
}
