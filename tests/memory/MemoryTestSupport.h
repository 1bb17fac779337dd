/*
 * Gives each memory test a store in its own temporary folder on a hand-driven clock, plus helpers
 * for raw file bytes and folder listings. open() waits for the load, so tests start from a settled
 * store. The kind shortcuts keep call sites short.
 */
#pragma once

#include "memory/MemoryStore.h"
#include "platform/Clock.h"
#include "support/Await.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A store in a fresh temporary folder, on a hand-driven clock.
class MemoryStoreFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ManualClock clock{QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC)};

    QString path() const { return dir.filePath(QStringLiteral("memory.json")); }

    // An empty argument means the fixture's memory.json. Waiting for the load means any handling
    // of an unreadable file at load time is done before the test goes on.
    std::unique_ptr<MemoryStore> open(const QString &file = {}) {
        auto store = std::make_unique<MemoryStore>(file.isEmpty() ? path() : file, &clock);
        await(store->waitUntilLoaded());
        return store;
    }

    // A fatal assertion here returns only from this helper. It marks the test failed but does not
    // stop the caller.
    static void writeBytes(const QString &file, const QByteArray &bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray readBytes(const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList folderEntries() const {
        // Lists files only, sorted by name, so folders never appear and comparisons against sorted
        // lists work.
        return QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Fractional days are converted to whole milliseconds, so 0.5 days advances the clock
    // 43,200,000 ms.
    void advanceDays(double days) { clock.advance(std::chrono::milliseconds(qint64(days * 86400 * 1000))); }
};

inline MemoryRecord::Kind kSemantic = MemoryRecord::Kind::semantic;
inline MemoryRecord::Kind kEpisodic = MemoryRecord::Kind::episodic;
inline MemoryRecord::Kind kProcedural = MemoryRecord::Kind::procedural;
inline MemoryRecord::Kind kSummary = MemoryRecord::Kind::summary;
