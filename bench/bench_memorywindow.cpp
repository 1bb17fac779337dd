// The memory window at a heavy user's 10,000 memories: opening it, filtering as the user types,
// and forgetting one memory. The CPU column is the main thread's own time; the store's save
// runs on its worker meanwhile. The counters are main-thread CPU times too.

#include "MemoryDataSet.h"
#include "chat/MemoryListModel.h"
#include "chat/MemoryWindow.h"
#include "memory/MemoryStore.h"
#include "support/Await.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

namespace {

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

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
    const QStringList &words = benchdata::vocabulary();
    const QString typed = words[3] + u' ' + words[17];
    double worst = 0;
    int keystrokes = 0;
    for (auto _ : state) {
        for (int n = 1; n <= typed.size(); ++n) {
            const double start = threadMs();
            window.searchField()->setText(typed.left(n));
            settle();
            worst = std::max(worst, threadMs() - start);
            if (qEnvironmentVariableIsSet("BENCH_VERBOSE")) fprintf(stderr, "%d %.2f\n", n, threadMs() - start);
            ++keystrokes;
        }
        state.PauseTiming();
        window.searchField()->clear();
        settle();
        state.ResumeTiming();
    }
    state.counters["keystrokes"] = keystrokes;
    state.counters["worst_keystroke_ms"] = worst;
}

// Forgetting the selected memory: the store's change and the list's update, not the save,
// which runs on the store's worker. Undo and the saves are outside the timing.
void BM_ForgetOne(benchmark::State &state) {
    const std::shared_ptr<MemoryStore> store = loaded().store;
    MemoryWindow window(store, nullptr);
    window.present();
    spinUntil([&] { return window.listModel()->rowCount() == benchdata::kHeavyRecords; });
    double worstReload = 0;
    for (auto _ : state) {
        window.list()->selectionModel()->setCurrentIndex(window.filterModel()->index(5, 0),
                                                         QItemSelectionModel::ClearAndSelect);
        auto task = window.forgetSelected(); // runs to its end here: the store is idle
        state.PauseTiming();
        await(std::move(task));
        // The reload the change signal starts, measured on its own.
        const double start = threadMs();
        settle();
        worstReload = std::max(worstReload, threadMs() - start);
        await(window.undoForget());
        await(store->flush());
        settle();
        state.ResumeTiming();
    }
    state.counters["reload_after_ms"] = worstReload;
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

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
