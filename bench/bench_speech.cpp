// Spoken replies. (a) From a sentence's last chunk arriving to the engine being asked to speak
// it: the speaker splits and cleans on the main thread while the reply streams, so this is what
// each chunk costs there (a fake engine records the call). (b) What the real engine costs while
// nothing is said: CPU time of the whole process (getrusage) over an idle stretch after one
// sentence was spoken, with the engine loaded and the setting on. Run it with PULSE_SERVER
// pointing at a PulseAudio server (a null sink will do) so the sentence has somewhere to go.
#include "support/FakeSpeechEngine.h"
#include "voice/QtSpeechEngine.h"
#include "voice/Speaker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <sys/resource.h>

namespace {

// A long reply as a model writes it: markdown, stage directions, code, links and numbers.
QString longReply() {
    const QString paragraph =
        QStringLiteral("*stretches* Sure! Here is what I found about **naps**, e.g. the best ones last 3.5 hours. "
                       "Try `sleep 3600` if you want to [read more](https://example.com/naps) about it… Really? Yes!\n"
                       "- first, a sunny window\n- then a warm blanket 😺\n\n");
    QString reply;
    while (reply.size() < 6000) reply += paragraph;
    return reply;
}

// CPU time of the calling thread: what the main thread spends, not the time another process
// took the core from it on a loaded machine.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Streams the reply in chunks of 4 characters; times each chunk that completes a sentence,
// from its arrival to the engine's `say`.
void BM_SentenceToEngine(benchmark::State &state) {
    const QString reply = longReply();
    FakeSpeechEngine engine;
    Speaker speaker(engine);
    speaker.setEnabled(true);
    double worst = 0;
    double total = 0;
    qint64 sentences = 0;
    for (auto _ : state) {
        speaker.begin();
        for (qsizetype at = 0; at < reply.size(); at += 4) {
            const QString chunk = reply.mid(at, 4);
            const qsizetype before = engine.said.size();
            const double start = threadCpuMs();
            speaker.append(chunk);
            const double ms = threadCpuMs() - start;
            if (engine.said.size() > before) {
                worst = std::max(worst, ms);
                total += ms;
                ++sentences;
            }
        }
        speaker.finish(reply);
        engine.stop();
        engine.said.clear();
    }
    state.counters["sentences"] = double(sentences) / double(state.iterations());
    state.counters["mean_ms"] = sentences ? total / double(sentences) : 0;
    state.counters["worst_ms"] = worst;
}

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void runEventsUntil(const std::function<bool()> &done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// The share of one core the process uses while idle between replies, in percent. Argument 0:
// no engine at all (the floor); 1: the engine loaded; 2: loaded and one sentence spoken.
void BM_IdleWithEngine(benchmark::State &state) {
    QtSpeechEngine engine;
    if (state.range(0) > 0) {
        engine.start();
        runEventsUntil([&] { return engine.isReady(); }, 30000);
        if (!engine.unavailableReason().isEmpty()) {
            state.SkipWithError(engine.unavailableReason().toUtf8().constData());
            return;
        }
    }
    if (state.range(0) > 1) {
        engine.say(QStringLiteral("Hello. I am the cat."));
        runEventsUntil([&] { return !engine.isSpeaking(); }, 30000);
    }
    for (auto _ : state) {
        const double cpu = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop idle;
        QTimer::singleShot(30000, &idle, &QEventLoop::quit);
        idle.exec();
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["core_percent"] = 100.0 * (processCpuSeconds() - cpu) / seconds;
    }
    state.counters["engine"] = engine.engine() == QLatin1String("speechd") ? 1 : 2; // 1 speechd, 2 flite
}

} // namespace

BENCHMARK(BM_SentenceToEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleWithEngine)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
