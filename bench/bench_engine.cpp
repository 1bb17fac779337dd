// One conversation turn through the engine against an instant local model server on loopback,
// with the memory store at its working size (1,000 records of about 700 characters with
// 1,024-dimension embeddings). The chat reply streams, a few words a line. The engine's own
// time is the turn's wall time minus the time its HTTP requests spent waiting for the server.
#include "MemoryDataSet.h"
#include "assistant/AssistantEngine.h"
#include "config/AppSettings.h"
#include "memory/MemoryFile.h"
#include "memory/MemoryStore.h"
#include "model/Settings.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"
#include "providers/ModelService.h"
#include "support/Await.h"
#include "integrations/AppleMusicTool.h"
#include "integrations/AppleNotesTool.h"
#include "integrations/CalendarTool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace benchdata;

// Shorter texts for queries and replies, from the same vocabulary as the records.
QString words(std::mt19937 &rng, int characters) { return sentence(rng, characters); }

void writeMemoryFile(const QString &path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(MemoryFile::encode(dataSet()));
}

// ---- an instant Ollama-shaped server ----

class ModelServer {
public:
    // Episode embeddings (the memory work after a turn) answer after `episodeDelay`.
    explicit ModelServer(std::chrono::milliseconds episodeDelay = {}) {
        std::mt19937 rng(5);
        QJsonArray components;
        for (float f : benchdata::vector(rng)) components.append(double(f));
        const std::string embedReply =
            QJsonDocument(QJsonObject{{QStringLiteral("embeddings"), QJsonArray{components}}})
                .toJson(QJsonDocument::Compact)
                .toStdString();
        const std::string reply =
            QJsonDocument(QJsonObject{{QStringLiteral("message"),
                                       QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")},
                                                   {QStringLiteral("content"), words(rng, 400)}}},
                                      {QStringLiteral("done"), true}})
                .toJson(QJsonDocument::Compact)
                .toStdString();
        // The same reply as the server streams it: a line for every few words, then "done".
        std::string streamed;
        {
            const QString content = words(rng, 400);
            const QStringList tokens = content.split(QLatin1Char(' '));
            for (qsizetype i = 0; i < tokens.size(); i += 3) {
                QString piece = tokens.mid(i, 3).join(QLatin1Char(' '));
                if (i + 3 < tokens.size()) piece += QLatin1Char(' ');
                streamed +=
                    QJsonDocument(QJsonObject{{QStringLiteral("message"),
                                               QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")},
                                                           {QStringLiteral("content"), piece}}},
                                              {QStringLiteral("done"), false}})
                        .toJson(QJsonDocument::Compact)
                        .toStdString() +
                    "\n";
            }
            streamed += R"({"message":{"role":"assistant","content":""},"done":true})"
                        "\n";
        }
        const std::string structured =
            R"({"message":{"role":"assistant","content":"{\"summary\":\"\",\"memories\":[]}"},"done":true})";

        m_server.Get("/api/tags", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(R"({"models":[{"name":"nomic-embed-text:latest"},{"name":"qwen3:4b"}]})",
                            "application/json");
        });
        m_server.Post("/api/embed",
                      [this, embedReply, episodeDelay](const httplib::Request &req, httplib::Response &res) {
                          if (episodeDelay.count() > 0 && req.body.find("\"input\":\"User: ") != std::string::npos)
                              std::this_thread::sleep_for(episodeDelay);
                          res.set_content(embedReply, "application/json");
                      });
        m_server.Post("/api/chat", [reply, structured, streamed](const httplib::Request &req, httplib::Response &res) {
            if (req.body.find("\"format\"") != std::string::npos)
                res.set_content(structured, "application/json");
            else if (req.body.find("\"stream\":true") != std::string::npos)
                res.set_content(streamed, "application/x-ndjson");
            else
                res.set_content(reply, "application/json");
        });
        m_server.new_task_queue = [] { return new httplib::ThreadPool(4); };
        m_server.set_tcp_nodelay(true); // no Nagle stalls: the server answers at once
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ModelServer() {
        m_server.stop();
        m_thread.join();
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

// Measures how long at least one of the turn's own requests was waiting for the server (the
// union of their intervals). The memory work's requests (episode embeddings, compression) run
// beside the next turn and are not counted. A request the race gives up on stops counting when
// it is cancelled: from then on the turn no longer waits for it.
class TimedHttpClient : public HttpClient {
public:
    TimedHttpClient() { m_clock.start(); }

    QCoro::Task<HttpResponse> send(HttpRequest request, CancellationToken cancel) override {
        const bool background = request.body.contains("\"input\":\"User: ") || request.body.contains("\"format\"");
        auto inner = m_inner;
        if (background) co_return co_await inner->send(std::move(request), cancel);

        auto open = std::make_shared<bool>(true);
        begin();
        cancel.onCancel([this, open] {
            if (*open) ++m_abandoned;
            finish(*open);
        });
        std::optional<HttpResponse> response;
        try {
            response = co_await inner->send(std::move(request), cancel);
        } catch (...) {
            finish(*open);
            throw;
        }
        finish(*open);
        co_return std::move(*response);
    }

    // The chunks' handling (decoding, the engine's signals) is the engine's own time, not waiting.
    QCoro::Task<HttpResponse> stream(HttpRequest request, HttpChunkHandler onChunk, CancellationToken cancel) override {
        auto inner = m_inner;
        auto open = std::make_shared<bool>(true);
        begin();
        const HttpChunkHandler timed = [this, onChunk](const HttpResponse &head, const QByteArray &chunk) {
            const qint64 start = m_clock.nsecsElapsed();
            const bool more = onChunk(head, chunk);
            m_handlingNs += m_clock.nsecsElapsed() - start;
            return more;
        };
        std::optional<HttpResponse> response;
        try {
            response = co_await inner->stream(std::move(request), timed, cancel);
        } catch (...) {
            finish(*open);
            throw;
        }
        finish(*open);
        co_return std::move(*response);
    }

    void reset() {
        m_waitingNs = 0;
        m_handlingNs = 0;
    }
    int abandoned() const { return m_abandoned; } // query embeddings that lost the race
    qint64 waitingNs() const { return m_waitingNs - m_handlingNs; }

private:
    void begin() {
        if (m_active++ == 0) m_since = m_clock.nsecsElapsed();
    }
    void finish(bool &open) {
        if (!open) return;
        open = false;
        if (--m_active == 0) m_waitingNs += m_clock.nsecsElapsed() - m_since;
    }

    std::shared_ptr<HttpClient> m_inner = std::make_shared<QtHttpClient>();
    QElapsedTimer m_clock;
    int m_active = 0;
    qint64 m_since = 0;
    qint64 m_waitingNs = 0;
    qint64 m_handlingNs = 0;
    int m_abandoned = 0;
};

class IdleCalendar : public CalendarTool {
public:
    QCoro::Task<QString> events(QString, QString) override { co_return QString(); }
    QCoro::Task<QString> create(QString, QString, QString, std::optional<QString>, std::optional<QString>) override {
        co_return QString();
    }
    QCoro::Task<bool> requestFullAccess() override { co_return false; }
};
class IdleNotes : public AppleNotesTool {
public:
    QCoro::Task<QString> create(QString, QString) override { co_return QString(); }
    QCoro::Task<QString> update(QString, QString, UpdateMode) override { co_return QString(); }
};
class IdleMusic : public AppleMusicTool {
public:
    QCoro::Task<bool> requestAccess() override { co_return false; }
    QCoro::Task<QString> perform(QString, std::optional<QString>) override { co_return QString(); }
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double percentile90(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, values.size() * 9 / 10)];
}

void runTurns(benchmark::State &state, std::chrono::milliseconds episodeDelay) {
    QTemporaryDir dir;
    const QString memoryPath = dir.filePath(QStringLiteral("memory.json"));
    writeMemoryFile(memoryPath);
    ModelServer server(episodeDelay);
    ModelSettings settings;
    settings.provider = ModelProviderKind::localOllama;
    settings.ollamaEndpoint = server.url();

    auto http = std::make_shared<TimedHttpClient>();
    auto store = std::make_shared<MemoryStore>(memoryPath);
    await(store->waitUntilLoaded());
    AssistantEngine::Dependencies deps;
    deps.models = std::make_shared<ModelService>(std::make_shared<AppSettings>(), http);
    deps.models->settings().setModel(settings);
    deps.memory = store;
    deps.calendar = std::make_shared<IdleCalendar>();
    deps.notes = std::make_shared<IdleNotes>();
    deps.music = std::make_shared<IdleMusic>();
    auto engine = std::make_unique<AssistantEngine>(deps);
    await(engine->models().discoverModels());

    std::mt19937 rng(9);
    (void)await(engine->respond(words(rng, 120))); // warm the connection

    std::vector<double> engineMs, wallMs;
    for (auto _ : state) {
        const QString input = words(rng, 120);
        http->reset();
        QElapsedTimer timer;
        timer.start();
        const AssistantReply reply = await(engine->respond(input));
        const qint64 wall = timer.nsecsElapsed();
        benchmark::DoNotOptimize(reply);
        const double own = double(wall - http->waitingNs()) / 1e6;
        engineMs.push_back(own);
        wallMs.push_back(double(wall) / 1e6);
        state.SetIterationTime(own / 1e3);
    }
    state.counters["engine_ms_median"] = median(engineMs);
    state.counters["engine_ms_p90"] = percentile90(engineMs);
    state.counters["wall_ms_median"] = median(wallMs);
    state.counters["store_records"] = double(await(store->count()));
    state.counters["embeddings_lost_race"] = double(http->abandoned());

    engine.reset(); // abandons memory work still queued
    await(store->flush());
}

// Every turn starts while the memory work of the previous ones is still running.
void BM_Turn(benchmark::State &state) { runTurns(state, std::chrono::milliseconds(0)); }
BENCHMARK(BM_Turn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

// The same with each episode embedding taking 300 ms at the server: the turns must not slow
// down, because none of them waits for the memory work of the turn before.
void BM_Turn_SlowMemoryWork(benchmark::State &state) { runTurns(state, std::chrono::milliseconds(300)); }
BENCHMARK(BM_Turn_SlowMemoryWork)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    QCoreApplication app(argc, argv);
    // Settings go to a throwaway file, never the user's own.
    UserDefaults::setStandard(std::make_shared<QSettingsUserDefaults>(home.filePath(QStringLiteral("defaults.ini"))));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
