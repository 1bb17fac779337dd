// A tool call's round trip through the tool-server client, against a server that answers at
// once (this program itself, run with --serve): what the client adds beyond the server's own
// time. And the main thread's share of starting five servers, which is all that could move
// the pet's first paint.
#include "assistant/tools/ToolRegistry.h"
#include "config/AppSettings.h"
#include "support/Await.h"
#include "toolservers/ToolServerManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <iostream>
#include <string>

namespace {

// The quickest server there is: every request answered the moment it is read.
int serve() {
    // Reads one JSON-RPC request per stdin line. initialize returns a protocol version and empty
    // capabilities, tools/list returns one tool, echo, and any other method returns the text
    // "purr" whatever its arguments.
    std::string line;
    while (std::getline(std::cin, line)) {
        const QJsonObject message = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        const QString method = message.value(QLatin1String("method")).toString();
        // Messages without an id are notifications and get no reply.
        if (!message.contains(QLatin1String("id"))) continue;
        QJsonObject result;
        if (method == QLatin1String("initialize"))
            result = {{QStringLiteral("protocolVersion"), QStringLiteral("2025-06-18")},
                      {QStringLiteral("capabilities"), QJsonObject{}}};
        else if (method == QLatin1String("tools/list"))
            result = {{QStringLiteral("tools"),
                       QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("echo")},
                                              {QStringLiteral("inputSchema"), QJsonObject{}}}}}};
        else
            result = {{QStringLiteral("content"),
                       QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                              {QStringLiteral("text"), QStringLiteral("purr")}}}}};
        const QJsonObject reply{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                {QStringLiteral("id"), message.value(QLatin1String("id"))},
                                {QStringLiteral("result"), result}};
        // Flushes after each reply so the client reads it at once instead of waiting for the pipe
        // buffer to fill.
        std::cout << QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString() << '\n' << std::flush;
    }
    return 0;
}

// Writes an mcp.json that names servers s0, s1, … and launches each as this executable with
// --serve, records every server as always allowed, and fills the manager's dependencies. The
// members are initialised before the constructor body runs, so dir and settings are ready when it
// uses them.
struct Setup {
    explicit Setup(int servers) {
        QJsonObject all;
        for (int i = 0; i < servers; ++i)
            all.insert(QStringLiteral("s%1").arg(i),
                       QJsonObject{{QStringLiteral("command"), QCoreApplication::applicationFilePath()},
                                   {QStringLiteral("args"), QJsonArray{QStringLiteral("--serve")}}});
        QFile file(dir.filePath(QStringLiteral("mcp.json")));
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("mcpServers"), all}}).toJson());
        file.close();
        ToolServerChoices choices;
        for (int i = 0; i < servers; ++i) choices.alwaysAllowed.insert(QStringLiteral("s%1").arg(i));
        settings->setToolServerChoices(choices.encode());
        deps.settings = settings;
        deps.registry = &registry;
        deps.configPath = file.fileName();
    }
    QTemporaryDir dir;
    std::shared_ptr<AppSettings> settings = std::make_shared<AppSettings>();
    ToolRegistry registry{ToolRegistry::standardTools()};
    ToolServerManager::Dependencies deps;
};

// Waits until s0 is ready, then times only each awaited echo call; any answer other than "purr"
// marks the run as failed.
void BM_CallRoundTrip(benchmark::State &state) {
    Setup setup(1);
    ToolServerManager manager(setup.deps);
    manager.reload();
    spinUntil([&] { return manager.server(QStringLiteral("s0"))->state() == ToolServer::State::ready; });
    const QJsonObject arguments{{QStringLiteral("message"), QStringLiteral("purr")}};
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QString result = await(manager.run(QStringLiteral("s0"), QStringLiteral("echo"), arguments, {}));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (result != QStringLiteral("purr")) state.SkipWithError("wrong answer");
    }
}
// Three repetitions, reporting only their aggregates.
BENCHMARK(BM_CallRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The longest the event loop is held while five servers start: the most a frame of the pet
// (its first paint among them) can be delayed.
void BM_StartFiveServers(benchmark::State &state) {
    for (auto _ : state) {
        // A fresh config and manager each iteration, so every start is a cold one.
        Setup setup(5);
        ToolServerManager manager(setup.deps);
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer ticker;
        // A zero-interval timer fires whenever the event loop is free; the gap between two firings
        // is how long the loop was held, and longest keeps the largest gap.
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        sinceTick.start();
        ticker.start();
        manager.reload();
        // Ends once no server is still starting, whether each became ready or failed.
        spinUntil([&] {
            for (ToolServer *server : manager.servers())
                if (server->state() == ToolServer::State::starting) return false;
            return true;
        });
        ticker.stop();
        // Reports the longest stall as the iteration time, not the wall time of the whole start.
        state.SetIterationTime(double(longest) / 1e9);
    }
}
BENCHMARK(BM_StartFiveServers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv) {
    // In child mode, launched by Setup's config, it answers requests and runs no benchmarks.
    if (argc > 1 && std::string(argv[1]) == "--serve") {
        QCoreApplication app(argc, argv);
        return serve();
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    // HOME and XDG_CONFIG_HOME point into a temporary directory, so config written during the run
    // lands there.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
