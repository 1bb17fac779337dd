// The memory window at a heavy user's 10,000 memories: opening it, filtering as the user types,
// and forgetting one memory. The CPU column is the main thread's own time; the store's save
// runs on its worker meanwhile. The counters are main-thread CPU times too.

#include "MemoryDataSet.h"
#include "chat/MemoryListModel.h"
#include "chat/MemoryWindow.h"
#include "memory/MemoryStore.h"
#include "support/Await.h"
#include "widgets/UniformRowView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <vector>
#include <ctime>
#include <memory>
#include <numeric>

namespace {

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A user's pause between two steps: what the window does when idle gets done.
void pause(std::chrono::milliseconds length) {
    QElapsedTimer timer;
    timer.start();
    while (!timer.hasExpired(length.count())) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

// Counts the paint events a widget gets.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

struct Loaded {
    QTemporaryDir dir;
    std::shared_ptr<MemoryStore> store;
};

// A store holding the heavy data set, written once.
Loaded &loaded() {
    static Loaded made = [] {
        Loaded l;
        l.store = std::make_shared<MemoryStore>(l.dir.filePath(QStringLiteral("memory.json")));
        await(l.store->restore(benchdata::dataSet(benchdata::kHeavyRecords)));
        await(l.store->flush());
        // The app has shown windows before this one: styles and fonts are loaded.
        MemoryWindow warm(std::make_shared<MemoryStore>(l.dir.filePath(QStringLiteral("warm.json"))), nullptr);
        warm.present();
        settle();
        return l;
    }();
    return made;
}

// From the menu item to the list filled and laid out.
void BM_OpenWindow(benchmark::State &state) {
    const std::shared_ptr<MemoryStore> store = loaded().store;
    for (auto _ : state) {
        auto window = std::make_unique<MemoryWindow>(store, nullptr);
        window->present();
        if (window->listModel()->rowCount() != benchdata::kHeavyRecords) spinUntil([&] {
                return window->listModel()->rowCount() == benchdata::kHeavyRecords;
            });
        settle();
        state.PauseTiming();
        window.reset();
        settle();
        state.ResumeTiming();
    }
}

// One keystroke at a time: the filter and the view's update, per keystroke.
void BM_FilterKeystroke(benchmark::State &state) {
    MemoryWindow window(loaded().store, nullptr);
    window.present();
    spinUntil([&] { return window.listModel()->rowCount() == benchdata::kHeavyRecords; });
    settle(); // the window's first paint
    window.repaint();
    const QStringList &words = benchdata::vocabulary();
    const QString typed = words[3] + u' ' + words[17];
    double worst = 0;
    double total = 0;
    int keystrokes = 0;
    PaintCounter listPaints(window.list()->viewport());
    for (auto _ : state) {
        for (int n = 1; n <= typed.size(); ++n) {
            const double start = threadMs();
            window.searchField()->setText(typed.left(n));
            settle(); // the list's update
            window.list()->viewport()->repaint();
            const double spent = threadMs() - start;
            worst = std::max(worst, spent);
            total += spent;
            if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
                fprintf(stderr, "%d %.2f shown %d\n", n, spent, window.filterModel()->rowCount());
            ++keystrokes;
        }
        state.PauseTiming();
        window.searchField()->clear();
        settle();
        state.ResumeTiming();
    }
    state.counters["keystrokes"] = keystrokes;
    state.counters["mean_keystroke_ms"] = total / keystrokes;
    state.counters["worst_keystroke_ms"] = worst;
    state.counters["list_paints_per_keystroke"] = double(listPaints.paints) / keystrokes;
}

// Forgetting the selected memory, all of it on the main thread: the store's change, the list's
// update that follows its signal, and the repaint of what changed. The save runs on the store's
// worker meanwhile. Selecting the row (the user's step before), painting that selection, the
// user's pause before pressing Delete, Undo and the saves are outside the timing.
//
// The main thread is blocked for one stretch of work at a time: the forget itself (run by the
// Delete key's event) and then each pass of the event loop, between which it reads the user's
// input again. The figures are the longest such stretch and the sum of them, per forget.
void BM_ForgetOne(benchmark::State &state) {
    const std::shared_ptr<MemoryStore> store = loaded().store;
    MemoryWindow window(store, nullptr);
    window.present();
    spinUntil([&] { return window.listModel()->rowCount() == benchdata::kHeavyRecords; });
    settle();
    std::vector<double> longest;
    std::vector<double> totals;
    // The rows are painted for real, on the offscreen platform's backing store.
    PaintCounter listPaints(window.list()->viewport());
    int forgetPaints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.list()->selectionModel()->setCurrentIndex(window.filterModel()->index(5, 0),
                                                         QItemSelectionModel::ClearAndSelect);
        settle();
        pause(std::chrono::milliseconds(200));
        listPaints.paints = 0;
        state.ResumeTiming();
        std::vector<double> stretches;
        const auto timed = [&](auto &&work) {
            const double start = threadMs();
            work();
            stretches.push_back(threadMs() - start);
        };
        QCoro::Task<> task;
        timed([&] { task = window.forgetSelected(); }); // runs to its end here: the store is idle
        // The list's repaint, the editor's text and its repaint take three passes; the rest find nothing.
        for (int pass = 0; pass < 6; ++pass) timed([] { QCoreApplication::processEvents(); });
        // The visible rows painted once, whether or not the update already did.
        if (listPaints.paints == 0) timed([&] { window.list()->viewport()->repaint(); });
        forgetPaints += listPaints.paints;
        longest.push_back(*std::max_element(stretches.cbegin(), stretches.cend()));
        totals.push_back(std::accumulate(stretches.cbegin(), stretches.cend(), 0.0));
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE")) {
            fprintf(stderr, "forget longest %.2f total %.2f ms:", longest.back(), totals.back());
            for (double t : stretches) fprintf(stderr, " %.2f", t);
            fprintf(stderr, "\n");
        }
        state.PauseTiming();
        await(std::move(task));
        await(window.undoForget());
        await(store->flush());
        settle();
        state.ResumeTiming();
    }
    const auto mean = [](const std::vector<double> &v) { return std::accumulate(v.cbegin(), v.cend(), 0.0) / double(v.size()); };
    state.counters["longest_stretch_mean_ms"] = mean(longest);
    state.counters["longest_stretch_worst_ms"] = *std::max_element(longest.cbegin(), longest.cend());
    state.counters["total_mean_ms"] = mean(totals);
    state.counters["total_worst_ms"] = *std::max_element(totals.cbegin(), totals.cend());
    state.counters["list_paints_per_forget"] = double(forgetPaints) / double(longest.size());
}

// The machine's own noise, beside the forget's figures: the same arithmetic, about as long as a
// forget's work, timed as the forget is, right away or after the user's pause (the argument, in
// milliseconds). On a virtual machine whose host takes the CPU away now and then, or slows it,
// the time it is gone is counted to whichever thread was running.
void BM_FixedWorkNoise(benchmark::State &state) {
    volatile double sink = 0;
    const auto work = [&] {
        double x = 0;
        for (int i = 0; i < 4'400'000; ++i) x += i * 0.5;
        sink = x;
    };
    std::vector<double> times;
    for (auto _ : state) {
        if (state.range(0) > 0) {
            state.PauseTiming();
            pause(std::chrono::milliseconds(state.range(0)));
            state.ResumeTiming();
        }
        const double start = threadMs();
        work();
        times.push_back(threadMs() - start);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
    state.counters["over_5ms"] = double(std::count_if(times.begin(), times.end(), [](double t) { return t > 5; }));
}

} // namespace

void BM_ReloadUnchanged(benchmark::State &state) {
    MemoryWindow window(loaded().store, nullptr);
    window.present();
    spinUntil([&] { return window.listModel()->rowCount() == benchdata::kHeavyRecords; });
    settle();
    for (auto _ : state) await(window.reload());
    const double start = threadMs();
    window.repaint();
    state.counters["repaint_ms"] = threadMs() - start;
    const double listStart = threadMs();
    window.list()->viewport()->repaint();
    state.counters["list_repaint_ms"] = threadMs() - listStart;
}
BENCHMARK(BM_ReloadUnchanged)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ForgetOne)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_FixedWorkNoise)->Unit(benchmark::kMillisecond)->Arg(0)->Iterations(2000);
BENCHMARK(BM_FixedWorkNoise)->Unit(benchmark::kMillisecond)->Arg(200)->Iterations(100);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
