// A long day of use in one process: 1,000 conversation turns through the real engine against a
// loopback model server that asks for tools every few turns (remembering facts, reading the
// calendar), with the memory work after each turn and compression every sixth, while the pet
// animates for 8 hours on a hand-driven clock (28.8 seconds of animation between turns). The
// memory starts at its working size (1,000 records), so pruning keeps it level.
//
// `rss_growth_MB`: resident memory at the end minus after turn 100 (the first turns fill caches
// and pools), each taken with the memory file written and free heap pages handed back. `first100_ms`/`last100_ms`:
// median turn time at the start and the end of the day.
#include "MemoryDataSet.h"
#include "assistant/AssistantEngine.h"
#include "config/AppSettings.h"
#include "memory/MemoryFile.h"
#include "memory/MemoryStore.h"
#include "model/Settings.h"
#include "pet/PetScheduler.h"
#include "pet/PetView.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"
#include "providers/ModelService.h"
#include "support/Await.h"
#include "integrations/AppleMusicTool.h"
#include "integrations/AppleNotesTool.h"
#include "integrations/CalendarTool.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace benchdata;

constexpr int kTurns = 1000;
constexpr double kPetSecondsPerTurn = 8 * 3600.0 / kTurns;

qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

std::string compact(const QJsonObject &object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// An Ollama-shaped server. Every third user message gets a `remember` call and the next one
// a `read_calendar` call; a tool result gets a text reply. Facts and compressed memories come
// from small sets, so the durable records merge instead of piling up.
class DayServer {
public:
    DayServer() {
        std::mt19937 rng(5);
        QJsonArray components;
        for (float f : benchdata::vector(rng)) components.append(double(f));
        const std::string embedReply = compact(QJsonObject{{QStringLiteral("embeddings"), QJsonArray{components}}});
        const QString text = sentence(rng, 400);

        m_server.Get("/api/tags", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(R"({"models":[{"name":"nomic-embed-text:latest"},{"name":"qwen3:4b"}]})",
                            "application/json");
        });
        m_server.Post("/api/embed", [embedReply](const httplib::Request &, httplib::Response &res) {
            res.set_content(embedReply, "application/json");
        });
        m_server.Post("/api/chat", [this, text](const httplib::Request &req, httplib::Response &res) {
            const int n = m_requests++;
            QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")}};
            if (req.body.find("\"format\"") != std::string::npos) {
                const QJsonObject extraction{
                    {QStringLiteral("summary"), QStringLiteral("Summary of part %1 of the day").arg(n)},
                    {QStringLiteral("memories"),
                     QJsonArray{QJsonObject{{QStringLiteral("kind"), QStringLiteral("semantic")},
                                            {QStringLiteral("text"), QStringLiteral("Prefers topic %1").arg(n % 10)},
                                            {QStringLiteral("importance"), 0.7}}}}};
                message.insert(QStringLiteral("content"),
                               QString::fromUtf8(QJsonDocument(extraction).toJson(QJsonDocument::Compact)));
            } else if (req.body.rfind("\"role\":\"tool\"") > req.body.rfind("\"role\":\"user\"") &&
                       req.body.rfind("\"role\":\"tool\"") != std::string::npos) {
                message.insert(QStringLiteral("content"), text);
            } else {
                const int turn = m_turns++;
                if (turn % 3 == 0) {
                    message.insert(QStringLiteral("content"), QString());
                    message.insert(
                        QStringLiteral("tool_calls"),
                        QJsonArray{QJsonObject{
                            {QStringLiteral("function"),
                             QJsonObject{{QStringLiteral("name"), QStringLiteral("remember")},
                                         {QStringLiteral("arguments"),
                                          QJsonObject{{QStringLiteral("fact"),
                                                       QStringLiteral("The user's fact number %1").arg(turn % 20)},
                                                      {QStringLiteral("kind"), QStringLiteral("semantic")}}}}}}});
                } else if (turn % 3 == 1) {
                    message.insert(QStringLiteral("content"), QString());
                    message.insert(
                        QStringLiteral("tool_calls"),
                        QJsonArray{QJsonObject{
                            {QStringLiteral("function"),
                             QJsonObject{
                                 {QStringLiteral("name"), QStringLiteral("read_calendar")},
                                 {QStringLiteral("arguments"),
                                  QJsonObject{{QStringLiteral("start"), QStringLiteral("2025-03-01T00:00:00Z")},
                                              {QStringLiteral("end"), QStringLiteral("2025-04-01T00:00:00Z")}}}}}}});
                } else {
                    message.insert(QStringLiteral("content"), text);
                }
            }
            res.set_content(compact(QJsonObject{{QStringLiteral("message"), message}, {QStringLiteral("done"), true}}),
                            "application/json");
        });
        m_server.new_task_queue = [] { return new httplib::ThreadPool(4); };
        m_server.set_tcp_nodelay(true);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~DayServer() {
        m_server.stop();
        m_thread.join();
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<int> m_requests{0};
    std::atomic<int> m_turns{0};
};

class FixedCalendar : public CalendarTool {
public:
    QCoro::Task<QString> events(QString, QString) override {
        co_return QStringLiteral("- Dentist | 2025-03-06T15:00:00+01:00 to 2025-03-06T16:00:00+01:00 | Home");
    }
    QCoro::Task<QString> create(QString, QString, QString, std::optional<QString>, std::optional<QString>) override {
        co_return QString();
    }
    QCoro::Task<bool> requestFullAccess() override { co_return true; }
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

void BM_LongDay(benchmark::State &state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString memoryPath = dir.filePath(QStringLiteral("memory.json"));
        {
            QFile file(memoryPath);
            if (file.open(QIODevice::WriteOnly)) file.write(MemoryFile::encode(dataSet()));
        }
        DayServer server;
        ModelSettings settings;
        settings.provider = ModelProviderKind::localOllama;
        settings.ollamaEndpoint = server.url();

        auto store = std::make_shared<MemoryStore>(memoryPath);
        await(store->waitUntilLoaded());
        AssistantEngine::Dependencies deps;
        deps.models = std::make_shared<ModelService>(std::make_shared<AppSettings>(), std::make_shared<QtHttpClient>());
        deps.models->settings().setModel(settings);
        deps.memory = store;
        deps.calendar = std::make_shared<FixedCalendar>();
        deps.notes = std::make_shared<IdleNotes>();
        deps.music = std::make_shared<IdleMusic>();
        auto engine = std::make_unique<AssistantEngine>(deps);
        await(engine->models().discoverModels());

        ManualPetScheduler petClock;
        PetView pet(nullptr, &petClock);
        pet.show();

        std::mt19937 rng(9);
        std::vector<double> turnMs;
        qint64 residentAfter100 = 0;
        std::vector<qint64> residents;
        for (int turn = 0; turn < kTurns; ++turn) {
            const QString input = sentence(rng, 120);
            QElapsedTimer timer;
            timer.start();
            const AssistantReply reply = await(engine->respond(input));
            turnMs.push_back(double(timer.nsecsElapsed()) / 1e6);
            benchmark::DoNotOptimize(reply);
            // The pet's share of the day, one animation beat at a time, with a frame drawn.
            petClock.advance(kPetSecondsPerTurn);
            (void)pet.renderFrame();
            QCoreApplication::processEvents();
            if (turn % 100 == 99) {
                // Measured with the file written and the allocator's free pages returned, so the
                // figure is what the process holds, not where a large write buffer happened to be.
                await(store->flush());
                ::malloc_trim(0);
                residents.push_back(residentBytes());
                if (turn == 99) residentAfter100 = residents.back();
            }
        }
        const qint64 residentEnd = residents.back();
        for (size_t i = 0; i < residents.size(); ++i)
            state.counters["rss_at_" + std::to_string((i + 1) * 100) + "_MB"] = double(residents[i]) / 1e6;

        const std::vector<double> first(turnMs.begin(), turnMs.begin() + 100), last(turnMs.end() - 100, turnMs.end());
        state.counters["rss_growth_MB"] = double(residentEnd - residentAfter100) / 1e6;
        state.counters["rss_end_MB"] = double(residentEnd) / 1e6;
        state.counters["first100_ms"] = median(first);
        state.counters["last100_ms"] = median(last);
        state.counters["store_records"] = double(await(store->count()));
        state.counters["pet_hours"] = petClock.now() / 3600.0;
        engine.reset();
        await(store->flush());
    }
}
BENCHMARK(BM_LongDay)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    QApplication app(argc, argv);
    // Settings go to a throwaway file, never the user's own.
    UserDefaults::setStandard(std::make_shared<QSettingsUserDefaults>(home.filePath(QStringLiteral("defaults.ini"))));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
