/*
 * Exercises a MemoryStore end to end against the JSON file it saves: text checks and
 * case-insensitive merging, importance clamping, field round trips, unreadable or unwritable
 * files, and the order of calls made while a load, retrieval or write is still running. Each test
 * opens stores through the fixture, which gives them a temporary folder and a manual clock. It
 * awaits the store's coroutine tasks, then checks the records in memory or the bytes that
 * MemoryFile decodes from disk. A flush comes before each file check because an add does not
 * itself finish the write. The last test runs this same binary as a child writer and kills it
 * mid-save.
 */
#include "MemoryTestSupport.h"

#include "memory/MemoryFile.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <limits>
#include <sys/resource.h>

namespace {

using Records = QList<MemoryRecord>;

// A file that cannot be opened reads as no records. A file that opens but fails MemoryFile::decode
// records a test failure and also yields an empty list, so callers can compare sizes without a
// second check.
Records decodeFile(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const auto records = MemoryFile::decode(f.readAll());
    EXPECT_TRUE(records) << "the file must always load in full";
    return records.value_or(Records{});
}

using MemoryStoreTest = MemoryStoreFixture;

TEST_F(MemoryStoreTest, DefaultLocationIsInApplicationSupportAndItsFolderIsCreated) {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/MizzPet");
    // Removing the folder first means its presence afterwards can only come from the store's load.
    // The file itself stays absent because nothing is added or saved.
    QDir(folder).removeRecursively();
    MemoryStore store;
    EXPECT_EQ(store.filePath(), folder + QStringLiteral("/memory.json"));
    await(store.waitUntilLoaded());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFile::exists(store.filePath()));
}

// Texts are measured after trimming, in user-perceived characters rather than code units or code
// points. Three or more are kept. "  a b  " trims to "a b", which is three characters counting the
// inner space, so it is kept. "  ab  " trims to two and is refused.
TEST_F(MemoryStoreTest, AddKeepsOnlyTextsOfThreeUserPerceivedCharacters) {
    struct Row {
        const char *text;
        bool kept;
    };
    const std::vector<Row> rows = {
        {"  ab  ", false},
        {"\n\t ok \r\n", false},
        {"e\xCC\x81"
         "e\xCC\x81",
         false}, // two letters with combining accents
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", false}, // two flags
        {"abc", true},
        {"  a b  ", true},
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD\xF0\x9F\x91\x8D\xF0\x9F\x91\x8D", true}, // three thumbs, one toned
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        // Each row starts with no file, so the existence check at the end reflects only that row's
        // add.
        QFile::remove(path());
        auto store = open();
        await(store->add(kSemantic, QString::fromUtf8(row.text), 0.5, std::nullopt));
        await(store->flush());
        EXPECT_EQ(await(store->count()), row.kept ? 1 : 0);
        EXPECT_EQ(QFile::exists(path()), row.kept) << "a refused text never touches the file";
    }
}

// Within one kind, a second add whose trimmed text matches case-insensitively updates the first
// record. Its text, createdAt and embedding stay. lastAccessedAt moves to the clock's now, and
// importance keeps the larger value, 0.4 over 0.2. The same text under another kind becomes a
// separate record.
TEST_F(MemoryStoreTest, AddTrimsAndMergesCaseInsensitivelyWithinAKind) {
    auto store = open();
    await(store->add(kSemantic, QStringLiteral("  Likes Tea\n"), 0.4, Embedding{1, 0}));
    const QDateTime created = clock.now();
    // Thirty seconds apart lets the test tell the kept createdAt from the updated lastAccessedAt.
    clock.advance(std::chrono::seconds(30));
    await(store->add(kSemantic, QStringLiteral("likes tea"), 0.2, Embedding{0, 1}));
    await(store->add(kEpisodic, QStringLiteral("LIKES TEA"), 0.1, std::nullopt));
    const Records records = await(store->records());
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].text, QStringLiteral("Likes Tea"));
    EXPECT_EQ(records[0].importance, 0.4);
    EXPECT_EQ(records[0].createdAt, created);
    EXPECT_EQ(records[0].lastAccessedAt, clock.now());
    EXPECT_EQ(records[0].embedding, std::optional<Embedding>(Embedding{1, 0})) << "the merged embedding is dropped";
    EXPECT_EQ(records[1].kind, kEpisodic);
    EXPECT_EQ(records[1].text, QStringLiteral("LIKES TEA"));
}

// On creation, importance is clamped into [0, 1], and NaN becomes 0. A merge only raises the value
// and is not clamped when finite: 0.5 then 1.7 gives 1.7. An infinite merge stops at 1, and a NaN
// merge leaves 0.5.
TEST_F(MemoryStoreTest, ImportanceIsClampedOnlyWhenARecordIsCreated) {
    struct Row {
        const char *name;
        double first;
        std::optional<double> merged;
        double expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Row> rows = {
        {"above one", 1.7, {}, 1.0},
        {"below zero", -0.3, {}, 0.0},
        {"merge raises past one", 0.5, 1.7, 1.7},
        {"merge never lowers", 0.5, 0.2, 0.5},
        {"NaN creates at zero", nan, {}, 0.0},
        {"infinity creates at one", inf, {}, 1.0},
        {"minus infinity creates at zero", -inf, {}, 0.0},
        {"NaN merge changes nothing", 0.5, nan, 0.5},
        {"infinite merge stops at one", 0.5, inf, 1.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(path());
        auto store = open();
        await(store->add(kProcedural, QStringLiteral("Answer briefly"), row.first, std::nullopt));
        if (row.merged) await(store->add(kProcedural, QStringLiteral("answer briefly"), *row.merged, std::nullopt));
        await(store->flush());
        const Records records = await(store->records());
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].importance, row.expected);
        // The decoded file must equal memory, so the clamped or merged value is exactly what was
        // saved.
        EXPECT_EQ(decodeFile(path()), records);
    }
}

// An embedding holding NaN is dropped while its record is kept. A finite one survives the save and
// reload unchanged.
TEST_F(MemoryStoreTest, EmbeddingsWithNonFiniteComponentsAreDropped) {
    auto store = open();
    await(store->add(kSemantic, QStringLiteral("bad vector"), 0.5,
                     Embedding{0.5f, std::numeric_limits<float>::quiet_NaN(), 1.0f}));
    await(store->add(kSemantic, QStringLiteral("good vector"), 0.5, Embedding{0.5f, 1.0f}));
    await(store->flush());
    const Records reloaded = await(open()->records());
    ASSERT_EQ(reloaded.size(), 2);
    EXPECT_FALSE(reloaded[0].embedding);
    EXPECT_EQ(reloaded[1].embedding, std::optional<Embedding>(Embedding{0.5f, 1.0f}));
}

TEST_F(MemoryStoreTest, SavedFileRoundTripsEveryField) {
    auto store = open();
    // Quotes, a backslash, a newline, non-ASCII text and a tiny float exercise escaping and number
    // writing through a save and reload.
    await(store->add(kEpisodic, QString::fromUtf8("User: hi “there” 🐱\nAssistant: hello\\"), 0.25,
                     Embedding{0.0123456f, -1.5f, 3.0e-20f}));
    clock.advance(std::chrono::seconds(61));
    await(store->add(kSummary, QStringLiteral("A summary"), 0.75, std::nullopt));
    await(store->add(kSemantic, QStringLiteral("Named Mina"), 1.0, Embedding{}));
    await(store->flush());
    const Records original = await(store->records());

    EXPECT_FALSE(readBytes(path()).contains("\"embedding\" : null"));
    // Of the three records, only the two given an embedding carry the key. The empty embedding
    // still counts, while the absent one gets no key at all.
    EXPECT_EQ(readBytes(path()).count("\"embedding\""), 2) << "no key for a record without an embedding";
    EXPECT_EQ(await(open()->records()), original);
}

TEST_F(MemoryStoreTest, ReloadedDatesCarryNoFractionalSeconds) {
    // The clock starts 750 ms past a whole second. Memory keeps those milliseconds, but the file
    // holds whole seconds, so the reloaded dates are 750 ms earlier.
    clock.advance(std::chrono::milliseconds(750));
    auto store = open();
    await(store->add(kSemantic, QStringLiteral("Fraction"), 0.5, std::nullopt));
    await(store->flush());
    const MemoryRecord kept = await(store->records()).first();
    EXPECT_EQ(kept.createdAt.time().msec(), 750) << "memory keeps the clock's time";
    const MemoryRecord reloaded = await(open()->records()).first();
    EXPECT_EQ(reloaded.createdAt, kept.createdAt.addMSecs(-750));
    EXPECT_EQ(reloaded.lastAccessedAt, kept.lastAccessedAt.addMSecs(-750));
}

TEST_F(MemoryStoreTest, MissingFileStartsEmptyAndIsCreatedByTheFirstSave) {
    auto store = open();
    EXPECT_EQ(await(store->count()), 0);
    EXPECT_FALSE(QFile::exists(path()));
    await(store->add(kSemantic, QStringLiteral("First"), 0.5, std::nullopt));
    await(store->flush());
    EXPECT_EQ(decodeFile(path()).size(), 1);
}

TEST_F(MemoryStoreTest, RemoveAllLeavesAnEmptyArray) {
    auto store = open();
    await(store->add(kSemantic, QStringLiteral("One"), 0.5, std::nullopt));
    await(store->add(kSemantic, QStringLiteral("Two"), 0.5, std::nullopt));
    await(store->removeAll());
    EXPECT_EQ(await(store->count()), 0);
    await(store->flush());
    // Forgetting everything still writes the file, as an empty JSON array, rather than deleting
    // it. simplified() ignores the writer's whitespace.
    EXPECT_EQ(readBytes(path()).simplified(), QByteArray("[]"));
    EXPECT_EQ(await(open()->count()), 0);
}

TEST_F(MemoryStoreTest, TextOfAMegabyteIsKeptAndReloaded) {
    QString big;
    // The loop appends "wordN " pieces until there are about a million characters. The trailing
    // space is why the reloaded text is compared with big.trimmed().
    big.reserve(1 << 20);
    while (big.size() < (1 << 20)) big += QStringLiteral("word%1 ").arg(big.size() % 977);
    auto store = open();
    await(store->add(kEpisodic, big, 0.5, std::nullopt));
    // The uppercase copy merges into the first record by case-insensitive match, so the count
    // stays 1 and importance rises to 0.9.
    await(store->add(kEpisodic, big.toUpper(), 0.9, std::nullopt));
    EXPECT_EQ(await(store->count()), 1);
    EXPECT_EQ(await(store->retrieve(QStringLiteral("word5"), std::nullopt, 6)).size(), 1);
    await(store->flush());
    const Records reloaded = await(open()->records());
    ASSERT_EQ(reloaded.size(), 1);
    EXPECT_EQ(reloaded[0].text, big.trimmed());
    EXPECT_EQ(reloaded[0].importance, 0.9);
}

// A file this version cannot read is kept under another name before the first save.
TEST_F(MemoryStoreTest, UnreadableFileIsMovedAsideBeforeTheFirstSave) {
    const QByteArray good =
        R"({"createdAt":"2026-01-01T00:00:00Z","id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","importance":0.5,)"
        R"("kind":"semantic","lastAccessedAt":"2026-01-01T00:00:00Z","text":"Likes tea"})";
    QByteArray fromNewerVersion = "[" + good + ",\n" + good + "]";
    // Replacing the last "semantic" swaps the second record's kind for one this version does not
    // know. The JSON stays valid, but the whole file fails to decode.
    fromNewerVersion.replace(fromNewerVersion.lastIndexOf("semantic"), 8, "dream");
    writeBytes(path(), fromNewerVersion);

    auto store = open();
    // Loading an unreadable file starts empty, and a flush with nothing changed leaves the
    // original bytes untouched.
    EXPECT_EQ(await(store->count()), 0);
    await(store->flush());
    EXPECT_EQ(readBytes(path()), fromNewerVersion) << "loading never writes";

    await(store->add(kSemantic, QStringLiteral("Fresh start"), 0.5, std::nullopt));
    await(store->add(kSemantic, QStringLiteral("Second thought"), 0.5, std::nullopt));
    await(store->flush());
    // The aside name is the file name plus ".unreadable-" and the fixture clock's time as a
    // compact UTC stamp.
    const QString aside = path() + QStringLiteral(".unreadable-20260304T050607Z");
    // Two adds and a flush give exactly one moved copy and one new file, so the move happens once,
    // before the first save.
    EXPECT_EQ(folderEntries(), QStringList({QStringLiteral("memory.json"), QFileInfo(aside).fileName()}));
    EXPECT_EQ(readBytes(aside), fromNewerVersion);
    const Records now = decodeFile(path());
    ASSERT_EQ(now.size(), 2);
    EXPECT_EQ(now[0].text, QStringLiteral("Fresh start"));

    // Once the unknown kind is mapped back by hand, the kept copy loads in full.
    QByteArray repaired = readBytes(aside);
    repaired.replace("dream", "semantic");
    writeBytes(aside, repaired);
    EXPECT_EQ(await(open(aside)->count()), 2);
}

TEST_F(MemoryStoreTest, EachUnreadableFileGetsItsOwnName) {
    // Both a truncated file and an empty file count as unreadable. Both rounds run at the same
    // clock time, so the second copy gets a "-2" suffix instead of overwriting the first.
    for (const QByteArray &bad : {QByteArray("[{\"trunc"), QByteArray("")}) {
        writeBytes(path(), bad);
        auto store = open();
        await(store->add(kSemantic, QStringLiteral("Fresh start"), 0.5, std::nullopt));
        await(store->flush());
    }
    EXPECT_EQ(folderEntries(),
              QStringList({QStringLiteral("memory.json"), QStringLiteral("memory.json.unreadable-20260304T050607Z"),
                           QStringLiteral("memory.json.unreadable-20260304T050607Z-2")}));
    EXPECT_EQ(readBytes(path() + QStringLiteral(".unreadable-20260304T050607Z")), QByteArray("[{\"trunc"));
}

// Forgetting everything also deletes the unreadable copies kept beside the file, and only them.
TEST_F(MemoryStoreTest, RemoveAllDeletesTheUnreadableCopies) {
    auto store = open();
    await(store->add(kSemantic, QStringLiteral("Likes tea"), 0.5, std::nullopt));
    await(store->flush());
    // A readable file alone does not count as an unreadable copy.
    EXPECT_FALSE(await(store->hasUnreadableCopies()));
    // Only names that are the file name, ".unreadable-", a full stamp and an optional "-" plus
    // digits count as copies. Each look-alike breaks exactly one part of that pattern and must
    // survive.
    const QStringList copies = {QStringLiteral("memory.json.unreadable-20260304T050607Z"),
                                QStringLiteral("memory.json.unreadable-20260304T050607Z-2"),
                                QStringLiteral("memory.json.unreadable-20251231T235959Z-13")};
    const QStringList lookAlikes = {QStringLiteral("memory.json.unreadable-20260304T050607Z.bak"),
                                    QStringLiteral("memory.json.unreadable-2026"),
                                    QStringLiteral("memory.json.unreadable-20260304T050607Z-"),
                                    QStringLiteral("memory.jsonXunreadable-20260304T050607Z"),
                                    QStringLiteral("other.json.unreadable-20260304T050607Z"),
                                    QStringLiteral("old-memory.json.unreadable-20260304T050607Z")};
    for (const QString &name : copies + lookAlikes) writeBytes(dir.filePath(name), "[{\"kept");
    // A folder with a copy's name must not be deleted. folderEntries lists files only, so the
    // folder is checked separately below.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("memory.json.unreadable-20260304T050607Z-3")));
    EXPECT_TRUE(await(store->hasUnreadableCopies()));

    await(store->removeAll());
    await(store->flush());
    QStringList left = lookAlikes;
    left.append(QStringLiteral("memory.json"));
    left.sort();
    EXPECT_EQ(folderEntries(), left);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("memory.json.unreadable-20260304T050607Z-3"))).isDir());
    EXPECT_EQ(readBytes(path()).simplified(), QByteArray("[]"));
    EXPECT_FALSE(await(store->hasUnreadableCopies()));
}

// An unreadable file not yet moved aside is forgotten along with the rest, never kept.
TEST_F(MemoryStoreTest, RemoveAllForgetsAnUnreadableFileNotYetMovedAside) {
    // An unreadable file still in place counts as a copy. removeAll forgets it, so the next save
    // overwrites it instead of moving it aside.
    writeBytes(path(), "[{\"trunc");
    auto store = open();
    EXPECT_TRUE(await(store->hasUnreadableCopies()));
    await(store->removeAll());
    await(store->add(kSemantic, QStringLiteral("Fresh start"), 0.5, std::nullopt));
    await(store->flush());
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("memory.json")});
    EXPECT_EQ(decodeFile(path()).size(), 1);
    EXPECT_FALSE(await(store->hasUnreadableCopies()));
}

TEST_F(MemoryStoreTest, UnwritableLocationKeepsChangesInMemory) {
    // A plain file named "blocker" stands where the folder should be, so the store can neither
    // create the folder nor write the file. Its changes must stay in memory and remain
    // retrievable.
    writeBytes(dir.filePath(QStringLiteral("blocker")), "not a folder");
    const QString file = dir.filePath(QStringLiteral("blocker/memory.json"));
    auto store = open(file);
    await(store->add(kSemantic, QStringLiteral("Still remembered"), 0.5, std::nullopt));
    await(store->flush());
    EXPECT_EQ(await(store->count()), 1);
    EXPECT_EQ(await(store->retrieve(QStringLiteral("remembered"), std::nullopt, 6)).size(), 1);
    EXPECT_FALSE(QFile::exists(file));
}

// The process may write no file larger than `bytes` while this lives: a full disk that even
// root cannot get around.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored first so that an oversized write fails with an error instead of ending
    // the process. Only the soft limit is lowered, and the old limit and handler are kept for the
    // destructor.
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the limit before the handler, the reverse of the order the constructor set them.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(MemoryStoreTest, FullDiskKeepsTheOldFileWholeAndTheChangeInMemory) {
    auto store = open();
    await(store->add(kSemantic, QStringLiteral("Safe on disk"), 0.5, std::nullopt));
    await(store->flush());
    const QByteArray before = readBytes(path());
    {
        // A 4000-character record cannot fit under 1024 bytes, so this save fails. The old file
        // must stay byte for byte, with no temporary file left behind. Once the limit lifts, the
        // next save carries all three records.
        FileSizeLimit full(1024);
        await(store->add(kEpisodic, QString(4000, QLatin1Char('x')), 0.5, std::nullopt));
        await(store->flush());
    }
    EXPECT_EQ(readBytes(path()).size(), before.size());
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("memory.json")}) << "no temporary file is left";
    EXPECT_EQ(await(store->count()), 2);

    await(store->add(kSemantic, QStringLiteral("Room again"), 0.5, std::nullopt));
    await(store->flush());
    EXPECT_EQ(decodeFile(path()), await(store->records()));
    EXPECT_EQ(decodeFile(path()).size(), 3);
}

TEST_F(MemoryStoreTest, OperationsCalledDuringTheLoadRunInCallOrderAfterIt) {
    {
        // The inner scope destroys the seeding store before the store under test opens the file.
        auto seed = open();
        await(seed->add(kSemantic, QStringLiteral("From the file"), 0.5, std::nullopt));
        await(seed->flush());
    }
    // The store is built directly rather than through open(), so the adds are issued before its
    // load finishes. They queue behind the load and run in call order: the file's record comes
    // first, and "first CALL" merges into "First call", raising it to 0.9.
    MemoryStore store(path(), &clock);
    std::vector<QCoro::Task<>> pending;
    pending.push_back(store.add(kSemantic, QStringLiteral("First call"), 0.5, std::nullopt));
    pending.push_back(store.add(kSemantic, QStringLiteral("Second call"), 0.5, std::nullopt));
    pending.push_back(store.add(kSemantic, QStringLiteral("first CALL"), 0.9, std::nullopt));
    for (auto &task : pending) await(std::move(task));
    const Records records = await(store.records());
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].text, QStringLiteral("From the file"));
    EXPECT_EQ(records[1].text, QStringLiteral("First call"));
    EXPECT_EQ(records[1].importance, 0.9);
    EXPECT_EQ(records[2].text, QStringLiteral("Second call"));
}

// Retrieval scores off the main thread; what is called meanwhile waits for it, in call order.
TEST_F(MemoryStoreTest, OperationsCalledDuringARetrievalRunInCallOrderAfterIt) {
    auto store = open();
    await(store->add(kSemantic, QStringLiteral("Likes green tea"), 0.5, Embedding{1, 0}));
    await(store->add(kSemantic, QStringLiteral("Plays chess"), 0.5, Embedding{0, 1}));
    clock.advance(std::chrono::hours(1));
    // All four tasks are created before any is awaited. The retrieval sees the state before
    // removeAll, and the count runs after both the removal and the addition, giving 1.
    auto retrieval = store->retrieve(QStringLiteral("green tea"), Embedding{1, 0}, 1);
    auto removal = store->removeAll();
    auto addition = store->add(kSemantic, QStringLiteral("Likes coffee"), 0.5, std::nullopt);
    auto counted = store->count();
    const Records found = await(std::move(retrieval));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().text, QStringLiteral("Likes green tea"));
    await(std::move(removal));
    await(std::move(addition));
    EXPECT_EQ(await(std::move(counted)), 1);
    await(store->flush());
    const Records onDisk = decodeFile(path());
    ASSERT_EQ(onDisk.size(), 1);
    EXPECT_EQ(onDisk.first().text, QStringLiteral("Likes coffee"));
}

TEST_F(MemoryStoreTest, RapidChangesAreWrittenInOrderAndTheNewestStateWins) {
    auto store = open();
    // Large enough that later adds arrive while an earlier write is in flight.
    Embedding vector(1024);
    for (int i = 0; i < vector.size(); ++i) vector[i] = float(i) / 1024.0f;
    // Two hundred records with 1024-float embeddings make each write large, so the rapid adds
    // below arrive while a write is in flight.
    for (int i = 0; i < 200; ++i) await(store->add(kEpisodic, QStringLiteral("Seed %1").arg(i), 0.5, vector));

    std::vector<QCoro::Task<>> pending;
    for (int i = 0; i < 60; ++i) {
        pending.push_back(store->add(kSemantic, QStringLiteral("Rapid %1").arg(i), 0.5, std::nullopt));
        // The removeAll queued after "Rapid 30" clears everything before it. That leaves "Rapid
        // 31" through "Rapid 59", 29 records, in both memory and the file.
        if (i == 30) pending.push_back(store->removeAll());
    }
    for (auto &task : pending) await(std::move(task));
    await(store->flush());

    const Records onDisk = decodeFile(path());
    EXPECT_EQ(onDisk, await(store->records()));
    ASSERT_EQ(onDisk.size(), 29);
    EXPECT_EQ(onDisk.first().text, QStringLiteral("Rapid 31"));
    EXPECT_EQ(onDisk.last().text, QStringLiteral("Rapid 59"));
}

TEST_F(MemoryStoreTest, StoreMayGoAwayWithAChangeStillPending) {
    {
        // The store and the task handle both go away at the end of this scope. The loop below
        // pumps events for up to 10 seconds until the file appears, showing the pending save still
        // completes.
        MemoryStore store(path(), &clock);
        auto task = store.add(kSemantic, QStringLiteral("Outlives its store"), 0.5, std::nullopt);
    }
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(path()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(decodeFile(path()).size(), 1);
}

} // namespace

namespace {

// The parent passes the file path through this variable, and its presence is what marks a child
// run.
constexpr const char *kWriterFileVariable = "MIZZ_MEMORY_WRITER_FILE";

// Not a test on its own: the child process of the test below, saving until it is killed.
TEST(MemoryStoreChild, DISABLED_SavesUntilKilled) {
    const QString file = qEnvironmentVariable(kWriterFileVariable);
    if (file.isEmpty()) GTEST_SKIP() << "runs only as a child process";
    MemoryStore store(file);
    const Embedding vector(1024, 0.25f);
    QElapsedTimer alive;
    alive.start();
    // Each loop adds a batch of 20 records and flushes. The 30-second cap ends the child if it is
    // never killed.
    for (int i = 0; alive.elapsed() < 30000; ++i) {
        for (int k = 0; k < 20; ++k)
            await(store.add(
                kEpisodic,
                QStringLiteral("Exchange %1.%2 of process %3").arg(i).arg(k).arg(QCoreApplication::applicationPid()),
                0.5, vector));
        await(store.flush());
        // One "saved" line per completed flush tells the parent another batch is on disk. fflush
        // pushes it through the pipe at once.
        std::printf("saved %d\n", i);
        std::fflush(stdout);
    }
}

TEST_F(MemoryStoreTest, KillingTheAppDuringSavesLeavesAWholeFile) {
    qsizetype previous = 0;
    for (int round = 0; round < 4; ++round) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kWriterFileVariable), path());
        child.setProcessEnvironment(environment);
        int saves = 0;
        QEventLoop loop;
        QObject::connect(&child, &QProcess::readyReadStandardOutput, [&] {
            // One read may carry several lines, so occurrences of "saved" are counted rather than
            // reads.
            saves += int(child.readAllStandardOutput().count("saved"));
            // Kill at a different point of the write cycle each round.
            if (saves >= 2 + round) QTimer::singleShot(7 * round, &loop, [&] { child.kill(); });
        });
        QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
        // A 60-second timer quits the loop if the child never finishes, so a stuck child cannot
        // hang the test.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=MemoryStoreChild.DISABLED_SavesUntilKilled")});
        loop.exec();
        // CrashExit confirms the child was killed rather than ending on its own.
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "round " << round;

        const auto records = MemoryFile::decode(readBytes(path()));
        ASSERT_TRUE(records) << "round " << round;
        // Each round adds to the same file. The child reported at least two flushes of 20 records
        // before the kill, so the whole file must have grown by at least one batch.
        EXPECT_GE(records->size(), previous + 20);
        previous = records->size();
    }
}

} // namespace
