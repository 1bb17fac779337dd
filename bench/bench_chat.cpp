// Rendering a reply and cutting it into typing chunks happen on the main thread once per
// reply; these measure both for an ordinary reply and for a long, delimiter-heavy one.
#include "chat/ChatPanelLogic.h"
#include "chat/ChatPresentation.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

QString ordinaryReply() {
    QString text = QStringLiteral("# Plan for today\n");
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("- **Item %1**: call `Mia` about the *quarterly* notes, see [docs](https://example.org/%1)\n").arg(i);
    return text; // about 4 KB
}

QString delimiterHeavyReply() {
    QString text;
    for (int i = 0; i < 4000; ++i) text += QStringLiteral("a *b* **c** `d` ");
    return text; // 64 KB, 16 000 delimiter pairs
}

void BM_RenderOrdinaryReply(benchmark::State &state) {
    const QString reply = ordinaryReply();
    for (auto _ : state) benchmark::DoNotOptimize(ChatPresentation::renderedMarkdown(reply));
    state.SetBytesProcessed(state.iterations() * reply.size() * 2);
}

void BM_RenderDelimiterHeavyReply(benchmark::State &state) {
    const QString reply = delimiterHeavyReply();
    for (auto _ : state) benchmark::DoNotOptimize(ChatPresentation::renderedMarkdown(reply));
    state.SetBytesProcessed(state.iterations() * reply.size() * 2);
}

void BM_RenderLinkHeavyReply(benchmark::State &state) {
    const QString reply = QStringLiteral("see [this page](https://example.org/a/b) and ").repeated(1500); // 64 KB
    for (auto _ : state) benchmark::DoNotOptimize(ChatPresentation::renderedMarkdown(reply));
    state.SetBytesProcessed(state.iterations() * reply.size() * 2);
}

void BM_GraphemeChunks(benchmark::State &state) {
    const QString reply = ordinaryReply() + QStringLiteral("👨‍👩‍👧 e\u0301 🇫🇷").repeated(100);
    for (auto _ : state) benchmark::DoNotOptimize(ChatPanelLogic::graphemeChunks(reply));
}

} // namespace

BENCHMARK(BM_RenderOrdinaryReply);
BENCHMARK(BM_RenderDelimiterHeavyReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderLinkHeavyReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphemeChunks);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
