// The memory store at its working size: 1,000 records (750 episodic, 48 summaries, the rest
// semantic and procedural), texts of about 700 characters, 1,024-dimension embeddings; and at
// a heavy user's 10,000 records for load (against simdjson), resident size, retrieval and writes.
#include "MemoryDataSet.h"
#include "memory/MemoryFile.h"
#include "memory/MemoryRanking.h"
#include "memory/MemoryStore.h"
#include "memory/MemoryText.h"
#include "support/Await.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <simdjson.h>
#include <time.h>
#include <unistd.h>

namespace {

// ---- main-thread stalls: the longest single event the main thread handled ----

// CPU time of the calling thread: what the main thread itself spends, without the time the
// scheduler gives to other processes on a busy machine.
qint64 threadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

class TimingApplication : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;
    bool notify(QObject *receiver, QEvent *event) override {
        if (m_depth++ > 0) {
            const bool handled = QCoreApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        QElapsedTimer timer;
        timer.start();
        const qint64 cpu = threadCpuNs();
        const bool handled = QCoreApplication::notify(receiver, event);
        longestEventNs = std::max(longestEventNs, timer.nsecsElapsed());
        longestEventCpuNs = std::max(longestEventCpuNs, threadCpuNs() - cpu);
        --m_depth;
        return handled;
    }
    static inline qint64 longestEventNs = 0;
    static inline qint64 longestEventCpuNs = 0;

private:
    int m_depth = 0;
};

// ---- the data set ----

using namespace benchdata;

struct Folder {
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("memory.json")); }
};

Folder &folderWithFile(int count = kRecords) {
    static std::map<int, std::unique_ptr<Folder>> folders;
    auto &folder = folders[count];
    if (!folder) {
        folder = std::make_unique<Folder>();
        QFile out(folder->file());
        (void)out.open(QIODevice::WriteOnly);
        out.write(MemoryFile::encode(dataSet(count)));
    }
    return *folder;
}

QByteArray fileBytes(int count) {
    QFile file(folderWithFile(count).file());
    (void)file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Resident set size of the process, from /proc.
qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// ---- what Qt's own JSON classes would do with the same records ----

QJsonDocument toQJson(const QList<MemoryRecord> &records) {
    QJsonArray array;
    for (const MemoryRecord &r : records) {
        QJsonObject o;
        o.insert(QStringLiteral("id"), r.id.toString(QUuid::WithoutBraces).toUpper());
        o.insert(QStringLiteral("kind"), MemoryRecord::rawValue(r.kind));
        o.insert(QStringLiteral("text"), r.text);
        o.insert(QStringLiteral("createdAt"), r.createdAt.toUTC().toString(Qt::ISODate));
        o.insert(QStringLiteral("lastAccessedAt"), r.lastAccessedAt.toUTC().toString(Qt::ISODate));
        o.insert(QStringLiteral("importance"), r.importance);
        if (r.embedding) {
            QJsonArray v;
            for (float f : *r.embedding) v.append(double(f));
            o.insert(QStringLiteral("embedding"), v);
        }
        array.append(o);
    }
    return QJsonDocument(array);
}

QList<MemoryRecord> fromQJson(const QByteArray &bytes) {
    QList<MemoryRecord> out;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    const QJsonArray array = doc.array();
    out.reserve(array.size());
    for (const QJsonValue &value : array) {
        const QJsonObject o = value.toObject();
        MemoryRecord r;
        r.id = QUuid::fromString(o.value(QLatin1String("id")).toString());
        r.kind =
            MemoryRecord::kindFromRaw(o.value(QLatin1String("kind")).toString()).value_or(MemoryRecord::Kind::episodic);
        r.text = o.value(QLatin1String("text")).toString();
        r.createdAt = QDateTime::fromString(o.value(QLatin1String("createdAt")).toString(), Qt::ISODate);
        r.lastAccessedAt = QDateTime::fromString(o.value(QLatin1String("lastAccessedAt")).toString(), Qt::ISODate);
        r.importance = o.value(QLatin1String("importance")).toDouble();
        const QJsonValue embedding = o.value(QLatin1String("embedding"));
        if (embedding.isArray()) {
            const QJsonArray a = embedding.toArray();
            Embedding v;
            v.reserve(a.size());
            for (const QJsonValue &x : a) v.append(float(x.toDouble()));
            r.embedding = std::move(v);
        }
        out.append(std::move(r));
    }
    return out;
}

// ---- encoding and writing ----

void BM_Encode_Store(benchmark::State &state) {
    const auto &records = dataSet();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray out = MemoryFile::encode(records);
        bytes = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.counters["file_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_Encode_Store)->Unit(benchmark::kMillisecond);

void BM_Encode_QJsonDocument(benchmark::State &state) {
    const auto &records = dataSet();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray out = toQJson(records).toJson(QJsonDocument::Indented);
        bytes = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.counters["file_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_Encode_QJsonDocument)->Unit(benchmark::kMillisecond);

void BM_Encode_QJsonDocument_toJsonOnly(benchmark::State &state) {
    const QJsonDocument doc = toQJson(dataSet());
    for (auto _ : state) benchmark::DoNotOptimize(doc.toJson(QJsonDocument::Indented).constData());
}
BENCHMARK(BM_Encode_QJsonDocument_toJsonOnly)->Unit(benchmark::kMillisecond);

// The same bytes written plainly (truncate and write) and atomically (QSaveFile: temporary
// file, fsync, rename), as the store does.
void BM_Write_Plain(benchmark::State &state) {
    Folder folder;
    const QByteArray bytes = MemoryFile::encode(dataSet());
    for (auto _ : state) {
        QFile file(folder.file());
        (void)file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        file.write(bytes);
        file.close();
    }
}
BENCHMARK(BM_Write_Plain)->Unit(benchmark::kMillisecond);

void BM_Write_Plain_fsync(benchmark::State &state) {
    Folder folder;
    const QByteArray bytes = MemoryFile::encode(dataSet());
    for (auto _ : state) {
        QFile file(folder.file());
        (void)file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        file.write(bytes);
        ::fsync(file.handle());
        file.close();
    }
}
BENCHMARK(BM_Write_Plain_fsync)->Unit(benchmark::kMillisecond);

void BM_Write_Atomic(benchmark::State &state) {
    Folder folder;
    const QByteArray bytes = MemoryFile::encode(dataSet());
    for (auto _ : state) {
        QSaveFile file(folder.file());
        (void)file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        file.write(bytes);
        file.commit();
    }
}
BENCHMARK(BM_Write_Atomic)->Unit(benchmark::kMillisecond);

// ---- loading ----

void BM_Load_Decode(benchmark::State &state) {
    const int count = int(state.range(0));
    const QByteArray bytes = fileBytes(count);
    for (auto _ : state) {
        auto records = MemoryFile::decode(bytes);
        if (!records || records->size() != count) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(records);
        // A load ends with the records in hand: freeing them is not part of it.
        state.PauseTiming();
        records.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_Load_Decode)->Arg(kRecords)->Arg(kHeavyRecords)->Unit(benchmark::kMillisecond)->MinTime(2);

// The yardstick for the decoder: simdjson's DOM parser over the same bytes, every value
// visited (numbers read as doubles, strings as views), nothing converted to Qt types.
void BM_Load_Simdjson(benchmark::State &state) {
    const int count = int(state.range(0));
    const QByteArray bytes = fileBytes(count);
    const simdjson::padded_string json(bytes.constData(), size_t(bytes.size()));
    simdjson::dom::parser parser;
    // Warm: the parser keeps its buffers between documents, as a loader reusing one would.
    if (parser.parse(json).error()) state.SkipWithError("simdjson failed");
    for (auto _ : state) {
        simdjson::dom::array records;
        if (parser.parse(json).get_array().get(records)) state.SkipWithError("simdjson failed");
        double sum = 0;
        size_t seen = 0, characters = 0;
        for (simdjson::dom::object record : records) {
            ++seen;
            for (auto field : record) {
                if (field.value.is_array()) {
                    for (simdjson::dom::element x : field.value.get_array()) sum += double(x);
                } else if (field.value.is_string()) {
                    characters += std::string_view(field.value).size();
                } else {
                    sum += double(field.value);
                }
            }
        }
        if (seen != size_t(count)) state.SkipWithError("simdjson count");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(BM_Load_Simdjson)->Arg(kRecords)->Arg(kHeavyRecords)->Unit(benchmark::kMillisecond)->MinTime(2);

// simdjson as a one-shot load would use it: a fresh parser per document, so its buffers are
// new memory each time, as the decoder's records are. (Run with MALLOC_TRIM_THRESHOLD_ set high
// to see both without first-touch costs.)
void BM_Load_Simdjson_OneShot(benchmark::State &state) {
    const int count = int(state.range(0));
    const QByteArray bytes = fileBytes(count);
    const simdjson::padded_string json(bytes.constData(), size_t(bytes.size()));
    for (auto _ : state) {
        simdjson::dom::parser parser;
        simdjson::dom::array records;
        if (parser.parse(json).get_array().get(records)) state.SkipWithError("simdjson failed");
        double sum = 0;
        for (simdjson::dom::object record : records)
            for (auto field : record)
                if (field.value.is_array())
                    for (simdjson::dom::element x : field.value.get_array()) sum += double(x);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Load_Simdjson_OneShot)->Arg(kRecords)->Arg(kHeavyRecords)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_Load_QJsonDocument(benchmark::State &state) {
    for (auto _ : state) {
        QFile file(folderWithFile().file());
        (void)file.open(QIODevice::ReadOnly);
        auto records = fromQJson(file.readAll());
        if (records.size() != kRecords) state.SkipWithError("QJsonDocument load failed");
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_Load_QJsonDocument)->Unit(benchmark::kMillisecond);

// What the store's worker does on a load, run here on one thread: read, strict decode, and
// the token index that retrieval uses.
void BM_Load_ReadDecodeIndex(benchmark::State &state) {
    for (auto _ : state) {
        QFile file(folderWithFile().file());
        (void)file.open(QIODevice::ReadOnly);
        auto records = MemoryFile::decode(file.readAll());
        if (!records || records->size() != kRecords) state.SkipWithError("decode failed");
        TokenIndex index;
        std::vector<std::vector<quint32>> tokens;
        for (const MemoryRecord &r : *records) tokens.push_back(index.intern(r.text));
        benchmark::DoNotOptimize(tokens.data());
    }
}
BENCHMARK(BM_Load_ReadDecodeIndex)->Unit(benchmark::kMillisecond);

// The whole store load: file read, strict decode and token index on the worker thread, then
// handed to the main thread. Also reports the main thread's share: the constructor plus the
// longest single event it handled meanwhile.
void BM_Load_Store(benchmark::State &state) {
    const int count = int(state.range(0));
    qint64 worstMainNs = 0, worstMainCpuNs = 0;
    for (auto _ : state) {
        TimingApplication::longestEventNs = 0;
        TimingApplication::longestEventCpuNs = 0;
        QElapsedTimer ctor;
        ctor.start();
        const qint64 cpu = threadCpuNs();
        MemoryStore store(folderWithFile(count).file());
        const qint64 ctorCpuNs = threadCpuNs() - cpu;
        const qint64 ctorNs = ctor.nsecsElapsed();
        await(store.waitUntilLoaded());
        worstMainNs = std::max(worstMainNs, ctorNs + TimingApplication::longestEventNs);
        worstMainCpuNs = std::max(worstMainCpuNs, ctorCpuNs + TimingApplication::longestEventCpuNs);
        if (await(store.count()) != count) state.SkipWithError("store load failed");
    }
    state.counters["main_max_ms"] = double(worstMainNs) / 1e6;
    state.counters["main_max_cpu_ms"] = double(worstMainCpuNs) / 1e6;
}
BENCHMARK(BM_Load_Store)->Arg(kRecords)->Arg(kHeavyRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident memory the loaded store adds, against the raw size of what it holds: embeddings as
// 32-bit floats and texts as UTF-8 (`ratio`), or texts as UTF-16, Qt's own form (`ratio_utf16`).
void BM_Load_Resident(benchmark::State &state) {
    const int count = int(state.range(0));
    qint64 raw = 0, rawUtf16 = 0;
    for (const MemoryRecord &r : dataSet(count)) {
        const qint64 vector = r.embedding ? r.embedding->size() * qint64(sizeof(float)) : 0;
        raw += vector + r.text.toUtf8().size();
        rawUtf16 += vector + r.text.size() * 2;
    }
    (void)folderWithFile(count);
    qint64 grown = 0;
    for (auto _ : state) {
        // Free heap pages left by earlier runs are handed back first, so the load cannot hide in
        // them; the file's bytes, freed after decoding, are handed back before the second look.
        ::malloc_trim(0);
        const qint64 before = residentBytes();
        auto store = std::make_unique<MemoryStore>(folderWithFile(count).file());
        await(store->waitUntilLoaded());
        ::malloc_trim(0);
        grown = residentBytes() - before;
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["rss_MB"] = double(grown) / 1e6;
    state.counters["raw_MB"] = double(raw) / 1e6;
    state.counters["ratio"] = double(grown) / double(raw);
    state.counters["ratio_utf16"] = double(grown) / double(rawUtf16);
}
BENCHMARK(BM_Load_Resident)->Arg(kHeavyRecords)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- retrieval ----

struct Query {
    QString text;
    Embedding embedding;
};

Query query() {
    std::mt19937 rng(99);
    return {sentence(rng, 90), vector(rng)};
}

void BM_CosinePass(benchmark::State &state) {
    const auto &records = dataSet(int(state.range(0)));
    const Query q = query();
    for (auto _ : state) {
        double sum = 0;
        for (const MemoryRecord &r : records) sum += MemoryRanking::cosine(q.embedding, r.embedding);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CosinePass)->Arg(kRecords)->Arg(kHeavyRecords)->Unit(benchmark::kMicrosecond);

std::unique_ptr<MemoryStore> loadedStore(const QString &file) {
    auto store = std::make_unique<MemoryStore>(file);
    await(store->waitUntilLoaded());
    return store;
}

// Scoring and selection as called; the background write each retrieval starts is awaited
// outside the timing.
// Scoring runs off the main thread, so the figure that counts is the main thread's: the call
// plus the longest event it handled until the result arrived (`max_cpu_ms`, worst of the run).
// The time is the whole retrieval as the caller waits for it.
void BM_Retrieve(benchmark::State &state) {
    const int count = int(state.range(0));
    Folder folder;
    QFile::copy(folderWithFile(count).file(), folder.file());
    auto store = loadedStore(folder.file());
    std::mt19937 rng(99);
    std::vector<Query> queries;
    for (int i = 0; i < 60; ++i) queries.push_back({sentence(rng, 90), vector(rng)});
    qsizetype found = 0;
    qint64 worst = 0, worstCpu = 0;
    size_t next = 0;
    for (auto _ : state) {
        const Query &q = queries[next++ % queries.size()];
        TimingApplication::longestEventNs = 0;
        TimingApplication::longestEventCpuNs = 0;
        QElapsedTimer t;
        t.start();
        const qint64 cpu = threadCpuNs();
        auto task = store->retrieve(q.text, q.embedding, 6);
        const qint64 callCpuNs = threadCpuNs() - cpu;
        const qint64 callNs = t.nsecsElapsed();
        found = await(std::move(task)).size();
        worstCpu = std::max({worstCpu, callCpuNs, TimingApplication::longestEventCpuNs});
        worst = std::max({worst, callNs, TimingApplication::longestEventNs});
        state.PauseTiming();
        await(store->flush());
        state.ResumeTiming();
    }
    state.counters["returned"] = double(found);
    state.counters["max_ms"] = double(worst) / 1e6;
    state.counters["max_cpu_ms"] = double(worstCpu) / 1e6;
}
BENCHMARK(BM_Retrieve)->Arg(kRecords)->Arg(kHeavyRecords)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(60);

void BM_Tokenize_AllRecords(benchmark::State &state) {
    const auto &records = dataSet();
    for (auto _ : state) {
        TokenIndex index;
        size_t n = 0;
        for (const MemoryRecord &r : records) n += index.intern(r.text).size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_Tokenize_AllRecords)->Unit(benchmark::kMillisecond);

// ---- main-thread time of each operation at this size (writes happen on the worker) ----

// Each call is timed alone; `max_ms` is the worst call seen.
template <typename Op> void mainThreadOp(benchmark::State &state, Op op, bool reload = false) {
    Folder folder;
    QFile::copy(folderWithFile().file(), folder.file());
    auto store = loadedStore(folder.file());
    int i = 0;
    qint64 worst = 0, worstCpu = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const qint64 cpu = threadCpuNs();
        auto task = op(*store, i++);
        worstCpu = std::max(worstCpu, threadCpuNs() - cpu);
        worst = std::max(worst, t.nsecsElapsed());
        state.PauseTiming();
        await(std::move(task));
        await(store->flush());
        if (reload) {
            QFile::remove(folder.file());
            QFile::copy(folderWithFile().file(), folder.file());
            store = loadedStore(folder.file());
        }
        state.ResumeTiming();
    }
    state.counters["max_ms"] = double(worst) / 1e6;
    state.counters["max_cpu_ms"] = double(worstCpu) / 1e6;
}

void BM_MainThread_AddNew(benchmark::State &state) {
    std::mt19937 rng(5);
    const QString text = sentence(rng, 700);
    const Embedding v = vector(rng);
    mainThreadOp(state, [&](MemoryStore &store, int i) {
        return store.add(MemoryRecord::Kind::episodic, QString::number(i) + text, 0.5, v);
    });
}
BENCHMARK(BM_MainThread_AddNew)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_MainThread_AddMerge(benchmark::State &state) {
    const QString text = dataSet()[kRecords - 1].text.toUpper();
    mainThreadOp(state, [&](MemoryStore &store, int) {
        return store.add(dataSet()[kRecords - 1].kind, text, 0.5, std::nullopt);
    });
}
BENCHMARK(BM_MainThread_AddMerge)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_MainThread_Count(benchmark::State &state) {
    mainThreadOp(state, [](MemoryStore &store, int) -> QCoro::Task<> { co_await store.count(); });
}
BENCHMARK(BM_MainThread_Count)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_MainThread_PruneNothing(benchmark::State &state) {
    mainThreadOp(state, [](MemoryStore &store, int) -> QCoro::Task<> { co_await store.prune(); });
}
BENCHMARK(BM_MainThread_PruneNothing)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_MainThread_PruneSome(benchmark::State &state) {
    mainThreadOp(
        state,
        [](MemoryStore &store, int) -> QCoro::Task<> {
            co_await store.prune(QDateTime::currentDateTimeUtc(), {.maxEpisodes = 700, .maxSummaries = 40});
        },
        true);
}
BENCHMARK(BM_MainThread_PruneSome)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_MainThread_RemoveAll(benchmark::State &state) {
    mainThreadOp(
        state, [](MemoryStore &store, int) { return store.removeAll(); }, true);
}
BENCHMARK(BM_MainThread_RemoveAll)->Unit(benchmark::kMicrosecond)->Iterations(30);

// The longest main-thread event while a full-size write is under way (snapshot hand-off and
// completion), against the write's own wall time.
void BM_MainThread_DuringWrite(benchmark::State &state) {
    const int count = int(state.range(0));
    Folder folder;
    QFile::copy(folderWithFile(count).file(), folder.file());
    auto store = loadedStore(folder.file());
    qint64 worst = 0, worstCpu = 0;
    for (auto _ : state) {
        TimingApplication::longestEventNs = 0;
        TimingApplication::longestEventCpuNs = 0;
        QElapsedTimer t;
        t.start();
        const qint64 cpu = threadCpuNs();
        auto task = store->add(MemoryRecord::Kind::semantic, QStringLiteral("Likes tea"), 0.5, std::nullopt);
        const qint64 callCpuNs = threadCpuNs() - cpu;
        const qint64 callNs = t.nsecsElapsed();
        await(std::move(task));
        await(store->flush());
        worst = std::max({worst, callNs, TimingApplication::longestEventNs});
        worstCpu = std::max({worstCpu, callCpuNs, TimingApplication::longestEventCpuNs});
    }
    state.counters["main_max_ms"] = double(worst) / 1e6;
    state.counters["main_max_cpu_ms"] = double(worstCpu) / 1e6;
}
BENCHMARK(BM_MainThread_DuringWrite)
    ->Arg(kRecords)
    ->Arg(kHeavyRecords)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

} // namespace

int main(int argc, char **argv) {
    TimingApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
