/*
 * Supplies wire helpers that build the JSON replies of the local and gateway model servers, plus
 * the fixture every engine test derives from. SetUp clears saved settings keys, points the
 * gateway's bundle values at the loopback server, and routes model listing and both embedding
 * endpoints, so a test only adds its chat route before calling makeEngine. makeEngine must run
 * before storedRecords or any use of engine. TearDown waits for the engine's memory work and the
 * store's flush, so nothing writes into the temporary folder after it is removed.
 */
#pragma once

// An engine wired to real parts: a ModelService talking HTTP to a loopback model server, a
// MemoryStore in a temporary folder, a manual clock, and fakes of the three integrations.

#include "assistant/AssistantEngine.h"
#include "config/AppSettings.h"
#include "memory/MemoryStore.h"
#include "model/Settings.h"
#include "platform/BundleInfo.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"
#include "providers/ModelService.h"
#include "support/Await.h"
#include "support/FakeIntegrations.h"
#include "support/LoopbackServer.h"
#include "support/PlatformWords.h"
#include "integrations/AppleMusicTool.h"
#include "integrations/AppleNotesTool.h"
#include "integrations/CalendarTool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

// --- Wire helpers ---

inline QJsonObject jsonBody(const LoopbackServer::Request &request) {
    // A body that does not parse as a JSON object yields an empty QJsonObject.
    return QJsonDocument::fromJson(request.bodyBytes()).object();
}

inline QByteArray jsonText(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// An Ollama chat reply; `toolCalls` are {"function":{"name":…,"arguments":{…}}} objects.
inline LoopbackServer::Reply ollamaChat(const QString &content, const QJsonArray &toolCalls = {},
                                        bool withCalls = false) {
    QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), content}};
    // withCalls sends an empty "tool_calls" array when a test wants the key present without any
    // calls.
    if (withCalls || !toolCalls.isEmpty()) message.insert(QStringLiteral("tool_calls"), toolCalls);
    return LoopbackServer::json(jsonText({{QStringLiteral("model"), QStringLiteral("qwen3:4b")},
                                          {QStringLiteral("message"), message},
                                          {QStringLiteral("done"), true}}));
}

inline QJsonObject ollamaCall(const QString &name, const QJsonObject &arguments) {
    // The local format nests the arguments as an object, while gatewayCall below sends them as a
    // compact JSON string.
    return {{QStringLiteral("function"),
             QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("arguments"), arguments}}}};
}

// A gateway chat reply; `toolCalls` are OpenAI-style calls.
inline LoopbackServer::Reply gatewayChat(const QString &content, const QJsonArray &toolCalls = {}) {
    QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), content}};
    if (!toolCalls.isEmpty()) message.insert(QStringLiteral("tool_calls"), toolCalls);
    return LoopbackServer::json(
        jsonText({{QStringLiteral("choices"),
                   QJsonArray{QJsonObject{{QStringLiteral("index"), 0}, {QStringLiteral("message"), message}}}}}));
}

inline QJsonObject gatewayCall(const QString &id, const QString &name, const QJsonObject &arguments) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("type"), QStringLiteral("function")},
            {QStringLiteral("function"),
             QJsonObject{{QStringLiteral("name"), name},
                         {QStringLiteral("arguments"), QString::fromUtf8(jsonText(arguments))}}}};
}

inline QJsonArray vectorJson(const Embedding &vector) {
    QJsonArray out;
    for (float f : vector) out.append(double(f));
    return out;
}

inline LoopbackServer::Reply ollamaEmbed(const Embedding &vector) {
    // The local embedding reply lists vectors under "embeddings"; gatewayEmbed puts its one vector
    // under data[0].embedding.
    return LoopbackServer::json(jsonText({{QStringLiteral("embeddings"), QJsonArray{vectorJson(vector)}}}));
}

inline LoopbackServer::Reply gatewayEmbed(const Embedding &vector) {
    return LoopbackServer::json(jsonText(
        {{QStringLiteral("data"), QJsonArray{QJsonObject{{QStringLiteral("embedding"), vectorJson(vector)}}}}}));
}

inline const Embedding &unitVector() {
    // Built once and returned by reference, so tests compare stored embeddings against this same
    // four-element vector.
    static const Embedding v{1.0f, 0.0f, 0.0f, 0.0f};
    return v;
}

// --- The harness ---

class EngineHarness : public ::testing::Test {
protected:
    enum class Provider { local, gateway };

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // These saved keys are removed so that each test starts without values an earlier test
        // stored under them.
        for (const char *key : {"modelSettings", "integrationSettings", "petAppearance"})
            UserDefaults::standard().remove(QLatin1String(key));
        // The gateway base URL is the loopback server plus "/v1", which is why gateway routes are
        // registered as "/v1/…".
        bundle = std::make_unique<StaticBundleInfo>(QHash<QString, QString>{
            {QStringLiteral("MizzGatewayBaseURL"), server.url().toString() + QStringLiteral("/v1")},
            {QStringLiteral("MizzGatewayAPIKey"), QStringLiteral("test-gateway-key")}});
        // Lists one embedding model and one chat model, which a test calling discoverModels
        // receives.
        server.route("/api/tags", [](const LoopbackServer::Request &) {
            return LoopbackServer::json(R"({"models":[{"name":"nomic-embed-text:latest"},{"name":"qwen3:4b"}]})");
        });
        // Both embedding endpoints answer with the unit vector unless a test routes them again
        // before makeEngine.
        server.route("/api/embed", [](const LoopbackServer::Request &) { return ollamaEmbed(unitVector()); });
        server.route("/v1/embeddings", [](const LoopbackServer::Request &) { return gatewayEmbed(unitVector()); });
    }

    void TearDown() override {
        // Let the memory work of the last turn end before the store's folder goes.
        if (engine) await(engine->memoryWorkFinished());
        // Flushing after the memory work lets its last writes reach memory.json while the folder
        // still exists.
        if (store) await(store->flush());
        engine.reset();
    }

    // Each call replaces the settings, model service, store and engine. The clock, bundle info and
    // the three fakes are kept, so the fakes' call logs span every engine a test makes.
    AssistantEngine &makeEngine(Provider provider) {
        ModelSettings model;
        model.provider =
            provider == Provider::local ? ModelProviderKind::localOllama : ModelProviderKind::vercelGateway;
        model.ollamaEndpoint = server.url().toString();
        settings = std::make_shared<AppSettings>();
        settings->setModel(model);
        // bundle is passed as a raw pointer; it is declared before models and so is destroyed
        // after it, just as the clock outlives store and engine.
        models = std::make_shared<ModelService>(settings, std::make_shared<QtHttpClient>(), bundle.get());
        store = std::make_shared<MemoryStore>(dir.filePath(QStringLiteral("memory.json")), &clock);
        AssistantEngine::Dependencies deps;
        deps.models = models;
        deps.memory = store;
        deps.calendar = calendar;
        deps.notes = notes;
        deps.music = music;
        deps.clock = &clock;
        engine = std::make_unique<AssistantEngine>(deps);
        // Every toolActivity phrase the engine emits is appended to activity for tests to check.
        QObject::connect(engine.get(), &AssistantEngine::toolActivity,
                         [this](const QString &phrase) { activity.append(phrase); });
        return *engine;
    }

    // Waiting for memory work first means records from a turn that just ended are included.
    QList<MemoryRecord> storedRecords() {
        await(engine->memoryWorkFinished());
        return await(store->records());
    }

    // Keeps storedRecords' order and drops records of other kinds.
    QList<MemoryRecord> storedOfKind(MemoryRecord::Kind kind) {
        QList<MemoryRecord> out;
        for (const MemoryRecord &r : storedRecords())
            if (r.kind == kind) out.append(r);
        return out;
    }

    // Declared first so it is destroyed last, after every member that may touch its files.
    QTemporaryDir dir;
    LoopbackServer server;
    std::unique_ptr<StaticBundleInfo> bundle;
    ManualClock clock{QDateTime(QDate(2026, 3, 14), QTime(8, 5), QTimeZone::utc()), QTimeZone("Europe/Berlin")};
    std::shared_ptr<FakeCalendar> calendar = std::make_shared<FakeCalendar>();
    std::shared_ptr<FakeNotes> notes = std::make_shared<FakeNotes>();
    std::shared_ptr<FakeMusic> music = std::make_shared<FakeMusic>();
    std::shared_ptr<AppSettings> settings;
    std::shared_ptr<ModelService> models;
    std::shared_ptr<MemoryStore> store;
    std::unique_ptr<AssistantEngine> engine;
    QStringList activity;
};
