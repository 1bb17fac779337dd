// The music library at the size of a large personal collection: 10,000 tagged files in
// 1,000 album folders. Searches run on the index in memory; the index is made and refreshed
// on a worker thread, and the figure that matters for the app there is how long the main
// thread is ever kept busy at a time while that happens.
#include "support/Await.h"
#include "integrations/FolderMusicLibrary.h"
#include "integrations/MusicIndex.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/wavfile.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int trackCount = 10'000;

const char *const vocabulary[] = {
    "love",    "night",  "blue",   "moon",    "river",  "fire",     "dream",  "heart",   "rain",    "city",
    "summer",  "dance",  "light",  "shadow",  "golden", "road",     "home",   "star",    "wild",    "time",
    "café",    "señor",  "über",   "noël",    "garden", "ocean",    "silver", "winter",  "paper",   "glass",
    "morning", "echo",   "velvet", "thunder", "sugar",  "electric", "lonely", "crystal", "desert",  "highway",
    "mirror",  "cherry", "smoke",  "jóga",    "forest", "island",   "neon",   "rocket",  "whisper", "ghost"};
constexpr int vocabularySize = int(sizeof(vocabulary) / sizeof(vocabulary[0]));

QString word(quint32 n) { return QString::fromUtf8(vocabulary[n % vocabularySize]); }
QString capitalized(const QString &text) { return text.left(1).toUpper() + text.mid(1); }

// A silent WAV file carrying the given tags, made in memory.
QByteArray taggedWav(const QString &title, const QString &artist, const QString &album) {
    static const QByteArray silence = [] {
        QByteArray data("RIFF\x64\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00"
                        "\x02\x00\x10\x00data\x40\x00\x00\x00",
                        44);
        return data + QByteArray(64, '\0');
    }();
    TagLib::ByteVectorStream stream(TagLib::ByteVector(silence.constData(), uint(silence.size())));
    {
        TagLib::RIFF::WAV::File file(&stream);
        const auto tag = [](const QString &text) {
            return TagLib::String(text.toUtf8().toStdString(), TagLib::String::UTF8);
        };
        file.tag()->setTitle(tag(title));
        file.tag()->setArtist(tag(artist));
        file.tag()->setAlbum(tag(album));
        file.save();
    }
    const TagLib::ByteVector *bytes = stream.data();
    return QByteArray(bytes->data(), qsizetype(bytes->size()));
}

// The collection, made once per run: 400 artists, 1,000 albums of 10 tracks.
struct Collection {
    QTemporaryDir dir;
    QString folder;
    QString cache;

    Collection() {
        folder = dir.filePath(QStringLiteral("Music"));
        cache = dir.filePath(QStringLiteral("cache/music-index.bin"));
        quint32 seed = 12345;
        const auto next = [&] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
        for (int i = 0; i < trackCount; ++i) {
            const int album = i / 10, artist = album * 2 / 5;
            const QString artistName = capitalized(word(artist)) + QLatin1Char(' ') +
                                       capitalized(word(artist / 7 + 3)) + QStringLiteral(" %1").arg(artist);
            const QString albumName = capitalized(word(album * 3)) + QLatin1Char(' ') + word(album / 11);
            QString title = capitalized(word(next())) + QLatin1Char(' ') + word(next());
            if (i % 3 == 0) title += QLatin1Char(' ') + word(next());
            const QString path = QStringLiteral("%1/%2/%3/%4 %5.wav")
                                     .arg(folder, artistName, albumName)
                                     .arg(i % 10 + 1, 2, 10, QLatin1Char('0'))
                                     .arg(title);
            QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) file.write(taggedWav(title, artistName, albumName));
        }
        for (int i = 0; i < 20; ++i) {
            QFile file(folder + QStringLiteral("/Radio/station%1.m3u").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write(
                    QStringLiteral("#PLAYLIST:%1 Radio\nhttp://radio.invalid/%2\n").arg(word(i * 3)).arg(i).toUtf8());
        }
    }
};

Collection &collection() {
    static Collection made;
    return made;
}

qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

qint64 threadCpuNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The longest stretch the main thread spends away from its event loop: a 1 ms heartbeat
// notes the main thread's CPU time between beats (robust to other programs taking the
// cores) and the wall time (which is not).
class MainThreadSlices {
public:
    MainThreadSlices() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { beat(); });
        m_wall.start();
        m_lastCpu = threadCpuNanoseconds();
        m_timer.start();
    }
    void finish() {
        beat();
        m_timer.stop();
    }
    double longestCpuMs() const { return double(m_longestCpu) / 1e6; }
    double longestWallMs() const { return double(m_longestWall) / 1e6; }

private:
    void beat() {
        const qint64 wall = m_wall.nsecsElapsed(), cpu = threadCpuNanoseconds();
        m_longestWall = std::max(m_longestWall, wall - m_lastWall);
        m_longestCpu = std::max(m_longestCpu, cpu - m_lastCpu);
        m_lastWall = wall;
        m_lastCpu = cpu;
    }
    QTimer m_timer;
    QElapsedTimer m_wall;
    qint64 m_lastWall = 0, m_lastCpu = 0, m_longestWall = 0, m_longestCpu = 0;
};

// The index as the app holds it, made on this thread so its resident size can be read.
struct WarmIndex {
    std::shared_ptr<const MusicIndex> index;
    double residentMb = 0;
    WarmIndex() {
        const QString folder = collection().folder;
        malloc_trim(0);
        const qint64 before = residentBytes();
        index = MusicIndex::scan(folder);
        malloc_trim(0);
        residentMb = double(residentBytes() - before) / 1e6;
    }
};

WarmIndex &warm() {
    static WarmIndex made;
    return made;
}

void BM_MusicIndexSearch(benchmark::State &state, const char *term) {
    const auto &index = *warm().index;
    const QString query = QString::fromUtf8(term);
    qsizetype found = 0;
    for (auto _ : state) {
        const MusicSearchResult result = index.search(query, 10);
        found = result.songs.size() + result.stations.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["tracks"] = double(index.trackCount());
    state.counters["found"] = double(found);
}
BENCHMARK_CAPTURE(BM_MusicIndexSearch, one_word, "love")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusicIndexSearch, artist, "Shadow River 13")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusicIndexSearch, five_words, "golden river dance by neon ghost")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusicIndexSearch, accents, "CAFE SENOR")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusicIndexSearch, inside_words, "ight")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusicIndexSearch, one_letter, "e")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusicIndexSearch, kind_words_only, "some music")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusicIndexSearch, no_match, "zzzz")->Unit(benchmark::kMillisecond);

void BM_MusicIndexMemory(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(warm().index.get());
    state.counters["tracks"] = double(warm().index->trackCount());
    state.counters["index_MB"] = double(warm().index->memoryBytes()) / 1e6;
    state.counters["resident_MB"] = warm().residentMb;
    state.counters["cache_file_MB"] = double(warm().index->encode().size()) / 1e6;
}
BENCHMARK(BM_MusicIndexMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The worker's part of the first start: every file's tags read.
void BM_MusicIndexScanNoCache(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(MusicIndex::scan(collection().folder));
}
BENCHMARK(BM_MusicIndexScanNoCache)->Iterations(3)->Unit(benchmark::kMillisecond);

// The worker's part of a refresh when nothing changed: the walk and the comparison.
void BM_MusicIndexRescanUnchanged(benchmark::State &state) {
    const auto &index = warm().index;
    const QString cache = collection().cache;
    for (auto _ : state) benchmark::DoNotOptimize(MusicIndex::refresh(collection().folder, index, cache));
}
BENCHMARK(BM_MusicIndexRescanUnchanged)->Unit(benchmark::kMillisecond);

// The worker's part of a start with the cache: reading it back.
void BM_MusicIndexDecodeCache(benchmark::State &state) {
    const QByteArray bytes = warm().index->encode();
    for (auto _ : state) benchmark::DoNotOptimize(MusicIndex::decode(bytes, collection().folder));
}
BENCHMARK(BM_MusicIndexDecodeCache)->Unit(benchmark::kMillisecond);

// A search through the library as the tool makes it, worker thread and all.
// `cache`: whether the index file of an earlier start is there.
void libraryFirstSearch(benchmark::State &state, bool cache) {
    const Collection &c = collection();
    if (cache) {
        QFile::remove(c.cache);
        FolderMusicLibrary earlier(c.folder, c.cache);
        await(earlier.search(QStringLiteral("love"), 10));
    }
    double longestCpu = 0, longestWall = 0, tagsRead = 0;
    for (auto _ : state) {
        if (!cache) QFile::remove(c.cache);
        FolderMusicLibrary library(c.folder, c.cache);
        MainThreadSlices slices;
        const MusicSearchResult found = await(library.search(QStringLiteral("love"), 10));
        slices.finish();
        benchmark::DoNotOptimize(found.songs.size());
        longestCpu = std::max(longestCpu, slices.longestCpuMs());
        longestWall = std::max(longestWall, slices.longestWallMs());
        tagsRead = library.index()->tagsRead();
    }
    state.counters["longest_main_slice_cpu_ms"] = longestCpu;
    state.counters["longest_main_gap_wall_ms"] = longestWall;
    state.counters["tags_read"] = tagsRead;
}
void BM_MusicLibraryFirstSearchNoCache(benchmark::State &state) { libraryFirstSearch(state, false); }
BENCHMARK(BM_MusicLibraryFirstSearchNoCache)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_MusicLibraryFirstSearchFromCache(benchmark::State &state) { libraryFirstSearch(state, true); }
BENCHMARK(BM_MusicLibraryFirstSearchFromCache)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// Searches in a row (the index is fresh), and after a pause that makes the library look at
// the folder again (no file changed).
void libraryLaterSearch(benchmark::State &state, bool afterPause) {
    const Collection &c = collection();
    auto clock = std::make_shared<ManualClock>(QDateTime::currentDateTimeUtc());
    Clock::setSystem(clock);
    FolderMusicLibrary library(c.folder, c.cache);
    await(library.search(QStringLiteral("love"), 10));
    double longestCpu = 0, longestWall = 0;
    for (auto _ : state) {
        if (afterPause) clock->advance(FolderMusicLibrary::refreshAfter);
        MainThreadSlices slices;
        const MusicSearchResult found = await(library.search(QStringLiteral("golden river"), 10));
        slices.finish();
        benchmark::DoNotOptimize(found.songs.size());
        longestCpu = std::max(longestCpu, slices.longestCpuMs());
        longestWall = std::max(longestWall, slices.longestWallMs());
    }
    state.counters["longest_main_slice_cpu_ms"] = longestCpu;
    state.counters["longest_main_gap_wall_ms"] = longestWall;
    Clock::setSystem(std::make_shared<SystemClock>());
}
void BM_MusicLibrarySearchWarm(benchmark::State &state) { libraryLaterSearch(state, false); }
BENCHMARK(BM_MusicLibrarySearchWarm)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_MusicLibrarySearchAfterPause(benchmark::State &state) { libraryLaterSearch(state, true); }
BENCHMARK(BM_MusicLibrarySearchAfterPause)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same heartbeat with nothing to do for a second: the machine's own wall-time noise,
// to read the wall-time gaps above against.
void BM_MainThreadIdle(benchmark::State &state) {
    double longestCpu = 0, longestWall = 0;
    for (auto _ : state) {
        MainThreadSlices slices;
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        slices.finish();
        longestCpu = std::max(longestCpu, slices.longestCpuMs());
        longestWall = std::max(longestWall, slices.longestWallMs());
    }
    state.counters["longest_main_slice_cpu_ms"] = longestCpu;
    state.counters["longest_main_gap_wall_ms"] = longestWall;
}
BENCHMARK(BM_MainThreadIdle)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
