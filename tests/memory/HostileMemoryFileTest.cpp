// Hostile memory files read by the real store: each loads or is set aside as unreadable in
// bounded time, and the next remember and reload work.
#include "MemoryTestSupport.h"

#include <QElapsedTimer>
#include <functional>

namespace {

const QByteArray kRecord =
    R"({"createdAt":"2026-01-01T00:00:00Z","id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","importance":0.5,)"
    R"("kind":"semantic","lastAccessedAt":"2026-01-02T03:04:05Z","text":"Likes tea"})";

QByteArray recordWith(const char *from, const QByteArray &to) {
    QByteArray record = kRecord;
    record.replace(from, to);
    return "[" + record + "]";
}

class HostileMemoryFile : public MemoryStoreFixture {};

} // namespace

TEST_F(HostileMemoryFile, EachFileLoadsOrIsSetAsideAndTheNextRememberWorks) {
    constexpr qsizetype MB = 1024 * 1024;
    struct Row {
        const char *name;
        std::function<QByteArray()> make; // made per row, so only one large file exists at a time
        int records;                      // -1: unreadable, the store starts empty
        std::function<void(const MemoryRecord &)> check = {};
    };
    const Row rows[] = {
        {"200 MB of blank space around one record", [] { return "[" + kRecord + "]" + QByteArray(200 * MB, ' '); }, 1},
        {"200 MB that never ends", [] { return "[" + kRecord + R"(,{"text":")" + QByteArray(200 * MB, 'a'); }, -1},
        {"200,000 nested brackets", [] { return recordWith(R"("kind")", QByteArray(200'000, '[') + R"(],"kind")"); },
         -1},
        {"invalid UTF-8", [] { return recordWith("Likes tea", "Likes \xC3\x28 tea"); }, -1},
        {"importance 1e999", [] { return recordWith("0.5", "1e999"); }, -1},
        {"importance -0", [] { return recordWith("0.5", "-0"); }, 1,
         [](const MemoryRecord &r) { EXPECT_EQ(r.importance, 0.0); }},
        {"a duplicate key", [] { return recordWith(R"("text":"Likes tea")", R"("text":"Likes tea","text":"x")"); }, 1,
         [](const MemoryRecord &r) { EXPECT_EQ(r.text, QStringLiteral("x")); }},
    };
    int index = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = dir.filePath(QStringLiteral("row%1").arg(++index));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/memory.json");
        writeBytes(file, row.make());
        QElapsedTimer clock;
        clock.start();
        {
            auto store = open(file);
            const QList<MemoryRecord> loaded = await(store->records());
            ASSERT_EQ(loaded.size(), std::max(row.records, 0));
            if (row.check) row.check(loaded.first());
            await(store->add(kSemantic, QStringLiteral("Fresh start"), 0.5, std::nullopt));
            await(store->flush());
        }
        EXPECT_LT(clock.elapsed(), 20'000); // a hang, not a speed figure
        EXPECT_EQ(await(open(file)->count()), std::max(row.records, 0) + 1);
        // An unreadable file is kept beside the new one, never overwritten.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), row.records < 0 ? 2 : 1);
        QDir(folder).removeRecursively();
    }
}
