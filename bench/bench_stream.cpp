// A streamed reply as a slow local model sends it (a word every 60 ms) through the whole
// chat: HTTP client, decoder, engine, chat controller and its typing on the system clock.
// Measured: from a chunk's arrival at the client to its first character in the transcript.
#include "assistant/AssistantEngine.h"
#include "chat/ChatPanelController.h"
#include "chat/ChatPanelView.h"
#include "chat/PasteFriendlyTextField.h"
#include "config/AppSettings.h"
#include "memory/MemoryStore.h"
#include "model/Settings.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"
#include "providers/ModelService.h"
#include "support/Await.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int piecesPerReply = 30;
constexpr std::chrono::milliseconds gap{60};

// Each line is one compact NDJSON object holding the assistant message and the done flag, ending
// in a newline; ArrivalHttpClient counts these newlines, so every line written here is one arrival
// there.
QByteArray line(const QString &content, bool done) {
    const QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")},
                              {QStringLiteral("content"), content}};
    return QJsonDocument(QJsonObject{{QStringLiteral("message"), message}, {QStringLiteral("done"), done}})
               .toJson(QJsonDocument::Compact) +
           '\n';
}

// Ollama-shaped; the chat reply is a word a line, `gap` apart.
class PacedServer {
public:
    // The words cycle "word0 " to "word9 ". The constructor binds a free loopback port and listens
    // on its own thread, and it returns only once is_running is true, so the client's first
    // request cannot arrive before the server accepts.
    PacedServer() {
        for (int i = 0; i < piecesPerReply; ++i) m_pieces.push_back(QStringLiteral("word%1 ").arg(i % 10));
        // Lists a single model for the tags request.
        m_server.Get("/api/tags", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(R"({"models":[{"name":"qwen3:4b"}]})", "application/json");
        });
        m_server.Post("/api/chat", [this](const httplib::Request &, httplib::Response &res) {
            // The provider runs on a pool thread and sleeps before each word, so one reply holds
            // that thread for at least 30 × 60 ms = 1.8 s; a failed write means the client went
            // away and ends the stream early.
            res.set_chunked_content_provider("application/x-ndjson", [this](size_t, httplib::DataSink &sink) {
                for (const QString &piece : m_pieces) {
                    std::this_thread::sleep_for(gap);
                    const QByteArray bytes = line(piece, false);
                    if (!sink.write(bytes.constData(), size_t(bytes.size()))) return false;
                }
                // After the last word, a done line with empty content closes the reply.
                const QByteArray last = line(QString(), true);
                sink.write(last.constData(), size_t(last.size()));
                sink.done();
                return true;
            });
        });
        // With two pool threads, one can serve another request while the other is held by a paced
        // stream.
        m_server.new_task_queue = [] { return new httplib::ThreadPool(2); };
        // Disables Nagle's algorithm so each small line leaves at once instead of waiting to be
        // coalesced, which would add delay to the measured arrivals.
        m_server.set_tcp_nodelay(true);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() must come first: listen_after_bind only returns after it, so join() would otherwise
    // wait forever.
    ~PacedServer() {
        m_server.stop();
        m_thread.join();
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    const std::vector<QString> &pieces() const { return m_pieces; }

private:
    std::vector<QString> m_pieces;
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

// Notes when each body chunk reaches the client.
class ArrivalHttpClient : public HttpClient {
public:
    // Plain requests pass straight through; only streamed bodies are stamped.
    QCoro::Task<HttpResponse> send(HttpRequest request, CancellationToken cancel) override {
        return m_inner->send(std::move(request), std::move(cancel));
    }
    // Stamps the arrival, then hands the chunk unchanged to the real handler, so the decoder sees
    // exactly what it would without the wrapper.
    QCoro::Task<HttpResponse> stream(HttpRequest request, HttpChunkHandler onChunk, CancellationToken cancel) override {
        return m_inner->stream(
            std::move(request),
            [this, onChunk](const HttpResponse &head, const QByteArray &chunk) {
                // A chunk may hold several lines; each counts from this moment.
                for (qsizetype i = 0; i < chunk.count('\n'); ++i) arrivals.push_back(SteadyClock::now());
                return onChunk(head, chunk);
            },
            std::move(cancel));
    }
    // Holds one time point per line, the final done line included; entry i pairs with piece i
    // while lines arrive in order.
    std::vector<SteadyClock::time_point> arrivals;

private:
    std::shared_ptr<HttpClient> m_inner = std::make_shared<QtHttpClient>();
};

// Nearest rank without interpolation: index floor(n × p), clamped to the last. With 180 values, p
// 0.5 picks index 90 and p 0.99 picks 178; with no values it gives 0.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    if (values.empty()) return 0;
    return values[std::min(values.size() - 1, size_t(double(values.size()) * p))];
}

void BM_StreamedChunkToScreen(benchmark::State &state) {
    QTemporaryDir dir;
    PacedServer server;
    ModelSettings settings;
    settings.provider = ModelProviderKind::localOllama;
    settings.ollamaEndpoint = server.url();
    // The same client is shared with the ModelService, so every request the engine makes passes
    // through it.
    auto http = std::make_shared<ArrivalHttpClient>();
    AssistantEngine::Dependencies deps;
    deps.models = std::make_shared<ModelService>(std::make_shared<AppSettings>(), http);
    deps.models->settings().setModel(settings);
    deps.memory = std::make_shared<MemoryStore>(dir.filePath(QStringLiteral("memory.json")));
    AssistantEngine engine(deps);
    ChatPanelController chat(engine, deps.models, deps.memory);
    // Starts only once the controller is idle and the input field accepts text.
    spinUntil([&] { return !chat.isTurnRunning() && chat.view()->input()->isEnabled(); });

    // Where each piece starts in the reply, and when the transcript first reaches it.
    std::vector<qsizetype> offsets;
    // Offsets are running sums of piece lengths; each "wordN " has 6 characters, giving 0, 6, 12,
    // …, 174.
    qsizetype length = 0;
    for (const QString &piece : server.pieces()) {
        offsets.push_back(length);
        length += piece.size();
    }
    std::vector<SteadyClock::time_point> shown;
    QTextDocument *document = chat.view()->transcript()->document();
    // After the last "\nYou: ", typed counts the characters after the 7-character "Dodav: " label.
    // Each piece whose offset is below typed is stamped with this moment, so one change can stamp
    // several pieces; typed = 7 stamps pieces 0 and 1.
    QObject::connect(document, &QTextDocument::contentsChanged, [&] {
        const auto now = SteadyClock::now();
        const QString text = document->toPlainText();
        const qsizetype asked = text.lastIndexOf(QStringLiteral("\nYou: "));
        const qsizetype start = asked < 0 ? -1 : text.indexOf(QStringLiteral("Dodav: "), asked);
        // Ignores changes with no reply label after the question, or with no turn running.
        if (start < 0 || !chat.isTurnRunning()) return;
        const qsizetype typed = text.size() - start - 7;
        while (shown.size() < offsets.size() && typed > offsets[shown.size()]) shown.push_back(now);
    });

    // Samples collect across all six iterations, up to 6 × 30 = 180.
    std::vector<double> latencies;
    for (auto _ : state) {
        http->arrivals.clear();
        shown.clear();
        chat.view()->input()->setText(QStringLiteral("tell me something"));
        chat.send();
        // Waits up to 30 s for the turn to end.
        spinUntil([&] { return !chat.isTurnRunning(); }, 30'000);
        // Pairs entries by index up to the shortest list, so the extra arrival from the done line
        // is dropped and a short turn adds only what it showed.
        const size_t count = std::min({shown.size(), http->arrivals.size(), offsets.size()});
        for (size_t i = 0; i < count; ++i)
            latencies.push_back(std::chrono::duration<double, std::milli>(shown[i] - http->arrivals[i]).count());
    }
    state.counters["chunk_to_screen_ms_median"] = percentile(latencies, 0.5);
    state.counters["chunk_to_screen_ms_p99"] = percentile(latencies, 0.99);
    state.counters["chunks"] = double(latencies.size());
    // Waits for the engine's memory work before the engine, server and temporary directory are
    // destroyed at scope end.
    await(engine.memoryWorkFinished());
}
BENCHMARK(BM_StreamedChunkToScreen)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char **argv) {
    // Uses the offscreen platform so the widgets run without a display, unless the caller already
    // chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application, so it outlives it.
    QTemporaryDir home;
    QApplication app(argc, argv);
    // Settings and memory go to throwaway files, never the user's own.
    UserDefaults::setStandard(std::make_shared<QSettingsUserDefaults>(home.filePath(QStringLiteral("defaults.ini"))));
    benchmark::Initialize(&argc, argv);
    // Unknown flags end the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
