// Rendering a reply and cutting it into typing chunks happen on the main thread once per
// reply; these measure both for ordinary replies, for a large mixed one and, for every pass
// over the text, a reply made to be its worst case at size N and 2N: the time should double
// with the size, not grow fourfold.
#include "chat/ChatPanelLogic.h"
#include "chat/ChatPresentation.h"

#include <QApplication>
#include <QPushButton>
#include <QTextBrowser>
#include <benchmark/benchmark.h>

namespace {

QString ordinaryReply() {
    QString text = QStringLiteral("# Plan for today\n");
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral(
                    "- **Item %1**: call `Mia` about the *quarterly* notes, see [docs](https://example.org/%1)\n")
                    .arg(i);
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

// About 128 KB of UTF-16: 2,000 links, as many bold and code spans, and plain prose.
QString mixedReply() {
    QString text;
    for (int i = 0; i < 2000; ++i) text += QStringLiteral("**%1** `%1` [d](e.org/%1)\n").arg(i, 4, 10, QChar(u'0'));
    return text;
}

// Each worst case at `n` units of its pattern.
QString worstCase(int kind, int n) {
    switch (kind) {
    case 0:
        return QStringLiteral("[a](b)").repeated(n); // every match replaced
    case 1:                                          // nested: every label is searched again after its replacement
        return QStringLiteral("[").repeated(n) + QStringLiteral("a") + QStringLiteral("](b)").repeated(n);
    case 2:
        return QStringLiteral("[").repeated(n) + QStringLiteral("]("); // never closed
    case 3:
        return QStringLiteral("[a](").repeated(n); // targets never closed
    case 4:
        return QStringLiteral("**a").repeated(n); // bold, last one unpaired
    case 5:
        return QStringLiteral("__a").repeated(n);
    case 6:
        return QStringLiteral("`").repeated(n) + QStringLiteral("x"); // code
    case 7:
        return QStringLiteral("*a").repeated(n); // italic
    case 8:
        return QStringLiteral("# a\n").repeated(n); // headings become bold
    }
    return {};
}

const char *const kindNames[] = {"links",          "nestedLinks", "unclosedBrackets", "unclosedTargets", "bold",
                                 "underscoreBold", "code",        "italic",           "headings"};

void BM_RenderMixedReply(benchmark::State &state) {
    const QString reply = mixedReply();
    for (auto _ : state) benchmark::DoNotOptimize(ChatPresentation::renderedMarkdown(reply));
    state.SetBytesProcessed(state.iterations() * reply.size() * 2);
    state.SetLabel(std::to_string(reply.size() * 2 / 1024) + " KB");
}

// Rendering plus writing the styled runs into a transcript, as a finished reply does; with
// `onScreen` the transcript is shown, so the write's height check lays the document out too.
void showMixedReply(benchmark::State &state, bool rendered, bool onScreen) {
    const QString reply = mixedReply();
    const ChatStyledText prepared = ChatPresentation::renderedMarkdown(reply);
    QTextBrowser transcript;
    QPushButton jump;
    if (onScreen) {
        transcript.resize(360, 480);
        transcript.show();
    }
    ChatPresentation presentation(&transcript, &jump);
    for (auto _ : state) {
        presentation.write(
            [&] { presentation.insertStyled(0, rendered ? prepared : ChatPresentation::renderedMarkdown(reply)); });
        state.PauseTiming();
        transcript.clear();
        state.ResumeTiming();
    }
}

void BM_ShowMixedReply(benchmark::State &state) { showMixedReply(state, false, false); }
// The write alone, the reply rendered beforehand.
void BM_WriteMixedReply(benchmark::State &state) { showMixedReply(state, true, false); }
void BM_ShowMixedReplyOnScreen(benchmark::State &state) { showMixedReply(state, false, true); }

void BM_RenderWorstCase(benchmark::State &state) {
    const int kind = int(state.range(0));
    const QString reply = worstCase(kind, int(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(ChatPresentation::renderedMarkdown(reply));
    state.SetLabel(kindNames[kind]);
    state.SetBytesProcessed(state.iterations() * reply.size() * 2);
}

void worstCaseSizes(benchmark::internal::Benchmark *b) {
    for (int kind = 0; kind < 9; ++kind)
        for (int n : {40'000, 80'000}) b->Args({kind, n});
}

} // namespace

BENCHMARK(BM_RenderOrdinaryReply);
BENCHMARK(BM_RenderDelimiterHeavyReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderLinkHeavyReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphemeChunks);

BENCHMARK(BM_RenderMixedReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowMixedReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteMixedReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowMixedReplyOnScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderWorstCase)->Apply(worstCaseSizes)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
