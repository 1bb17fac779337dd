// Reading and writing the JSON that crosses the wire: model replies are parsed on the main
// thread, so a large one must stay cheap.
#include "model/JSONValue.h"
#include "model/OllamaMessage.h"

#include <benchmark/benchmark.h>

namespace {

// A chat reply whose content is `bytes` long.
QByteArray bigReply(int bytes) {
    // The three empty optionals add nothing to the message, so its size is governed by the
    // content: 64 << 10 gives 65,536 'a' characters.
    const OllamaMessage message{QStringLiteral("assistant"), QString(bytes, QLatin1Char('a')), std::nullopt, std::nullopt,
                                std::nullopt};
    return JSONValue(JSONValue::Object{{QStringLiteral("message"), message.toJSONValue()}}).toJson();
}

// An embedding reply with `count` components.
QByteArray embeddingReply(int count) {
    JSONValue::Array vector;
    // Component i is 0.0123456789 * (i % 97) - 0.5, so values repeat every 97 and lie between -0.5
    // and about 0.685; i = 2 gives about -0.475.
    for (int i = 0; i < count; ++i) vector.append(JSONValue(0.0123456789 * (i % 97) - 0.5));
    // The vector sits inside a one-element array under "embeddings".
    return JSONValue(JSONValue::Object{{QStringLiteral("embeddings"), JSONValue::Array{JSONValue(vector)}}}).toJson();
}

void BM_ParseLongReply(benchmark::State &state) {
    // The reply is built before the timed loop, so only fromJson is measured.
    const QByteArray json = bigReply(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(JSONValue::fromJson(json));
    // Bytes per iteration let the library report parse throughput.
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_ParseLongReply)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

void BM_ParseEmbedding(benchmark::State &state) {
    const QByteArray json = embeddingReply(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(JSONValue::fromJson(json));
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_ParseEmbedding)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_ParseKeepingText(benchmark::State &state) {
    const QByteArray json = embeddingReply(int(state.range(0)));
    // Same input as BM_ParseEmbedding, so the two figures compare fromJsonKeepingText with
    // fromJson directly.
    for (auto _ : state) benchmark::DoNotOptimize(JSONValue::fromJsonKeepingText(json));
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_ParseKeepingText)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_WriteEmbedding(benchmark::State &state) {
    // Parsed once beforehand; the loop times toJson alone and reports no throughput.
    const JSONValue value = JSONValue::fromJson(embeddingReply(int(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(value.toJson());
}
BENCHMARK(BM_WriteEmbedding)->Arg(1024)->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
