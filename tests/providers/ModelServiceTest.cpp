/*
 * Tests that ModelService sends chat, structured and embedding requests to either the local Ollama
 * client or the gateway client, based on the model choice stored in AppSettings, and that it
 * reports the current chat and embedding models. Each test picks a provider with useGateway or
 * useOllama, drives the service, and then checks the requests that one loopback server recorded
 * under its /api and /v1 paths. SetUp gives every path a recorded reply, so any request gets a
 * usable answer unless a test rescripts it. The cases cover connecting, a build without a gateway
 * key, an unreachable Ollama, switching providers, cancellation, bodies that cannot be written and
 * requests that wait on a start-up latch.
 */
#include "ProviderTestSupport.h"

#include "config/AppSettings.h"
#include "model/Settings.h"
#include "platform/BundleInfo.h"
#include "platform/Latch.h"
#include "platform/UserDefaults.h"
#include "providers/GatewayClient.h"
#include "providers/ModelService.h"
#include "providers/OllamaClient.h"
#include "support/Fixtures.h"

#include <QTemporaryDir>
#include <QTimer>
#include <limits>

using namespace std::chrono_literals;

namespace {
// The embedding model expected for every gateway case, whatever the chat model is. It is checked
// both as the reported model and as the "model" field sent to /v1/embeddings.
const QString gatewayEmbedding = str("alibaba/qwen3-embedding-0.6b");

// The three absent fields are the tool-related ones, so this message carries only a role and its
// text.
OllamaMessage userMessage(const QString &text) { return {str("user"), text, std::nullopt, std::nullopt, std::nullopt}; }

// One loopback server answers both as Ollama (/api/…) and as the gateway (/v1/…).
class ModelServiceTest : public ::testing::Test {
protected:
    // The standard defaults and the settings member both point at defaults.ini in the temporary
    // directory, so both stores read one file. The 3 s timeouts make a broken case fail rather
    // than hang the run.
    void SetUp() override {
        UserDefaults::setStandard(std::make_shared<QSettingsUserDefaults>(dir.filePath(str("defaults.ini"))));
        server.script("/v1/chat/completions", {LoopbackServer::json(fixture(str("wire/openai-chat-reply.json")))});
        server.script("/v1/embeddings", {LoopbackServer::json(fixture(str("wire/openai-embeddings.json")))});
        server.script("/api/tags", {LoopbackServer::json(
                                       tagsListing({str("llama3.2:latest"), str("qwen3:4b"), str("all-minilm")}))});
        server.script("/api/chat", {LoopbackServer::json(fixture(str("wire/ollama-chat-reply.json")))});
        server.script("/api/embed", {LoopbackServer::json(fixture(str("wire/ollama-embed.json")))});
        service.ollama().setRequestTimeout(3s);
        service.gateway().setRequestTimeout(3s);
    }
    // Clears the global defaults so no later test reaches a store whose temporary directory is
    // already gone.
    void TearDown() override { UserDefaults::setStandard(nullptr); }

    // The third field is the local model preference, which a gateway choice leaves empty.
    void useGateway(const QString &model = str("google/gemini-3.5-flash-lite")) {
        settings->setModel({ModelProviderKind::vercelGateway, model, QString(), server.url().toString()});
    }
    // The chat model field keeps a gateway name even when the provider is local. The Ollama cases
    // show that the service then uses the preference or discovery, not that field.
    void useOllama(const QString &preferred = {}, const QString &endpoint = {}) {
        settings->setModel({ModelProviderKind::localOllama, str("google/gemini-3.5-flash-lite"), preferred,
                            endpoint.isEmpty() ? server.url().toString() : endpoint});
    }

    // Member order matters. dir must exist before settings uses dir.filePath, and server must
    // exist before bundle reads server.url(). Members are built in declaration order.
    QTemporaryDir dir;
    LoopbackServer server;
    // The bundle supplies the gateway key and a base URL that points at the same loopback server,
    // under /v1.
    StaticBundleInfo bundle{
        {{str("MizzGatewayAPIKey"), str("k-123")}, {str("MizzGatewayBaseURL"), server.url().toString() + str("/v1")}}};
    std::shared_ptr<QtHttpClient> http = std::make_shared<QtHttpClient>();
    std::shared_ptr<AppSettings> settings =
        std::make_shared<AppSettings>(std::make_shared<QSettingsUserDefaults>(dir.filePath(str("defaults.ini"))));
    // Built last, from the members above. bundle is declared earlier, so it outlives the service
    // that holds its address.
    ModelService service{settings, http, &bundle};
};
} // namespace

// On the gateway, connecting is a single probe chat completion with "Reply with OK." and a
// max_tokens of 4096. The expected body lists its keys in sorted order, and the Ollama tag listing
// is never touched.
TEST_F(ModelServiceTest, GatewayConnectProbesAndSetsModels) {
    useGateway(str("openai/gpt-5-mini"));
    const auto [chat, embedding] = await(service.discoverModels());
    EXPECT_EQ(chat, str("openai/gpt-5-mini"));
    EXPECT_EQ(embedding, gatewayEmbedding);
    // ASSERT stops the test before [0] can index an empty request list.
    ASSERT_EQ(server.requests("/v1/chat/completions").size(), 1u);
    EXPECT_EQ(
        server.requests("/v1/chat/completions")[0].bodyBytes(),
        QByteArray(
            R"({"max_tokens":4096,"messages":[{"content":"Reply with OK.","role":"user"}],"model":"openai/gpt-5-mini"})"));
    EXPECT_TRUE(server.requests("/api/tags").empty());

    // Embeddings always use the fixed gateway model.
    EXPECT_EQ(await(service.embed(str("hello"))), (Embedding{0.0023064255f, -0.009327292f, -0.0028842222f}));
    EXPECT_EQ(bodyOf(server.requests("/v1/embeddings")[0]).asObject()[str("model")].asString(), gatewayEmbedding);
}

// This bundle has a base URL but no key. discoverModels throws a GatewayError, yet the service
// still reports the configured chat model and the fixed embedding model. embed yields nullopt, and
// the server receives no request at all.
TEST_F(ModelServiceTest, GatewayWithoutKeyFailsButKeepsTheModels) {
    StaticBundleInfo empty({{str("MizzGatewayBaseURL"), server.url().toString() + str("/v1")}});
    ModelService keyless(settings, http, &empty);
    useGateway();
    EXPECT_EQ(failureText<GatewayError>(keyless.discoverModels()), str("This build has no Vercel AI Gateway key."));
    EXPECT_EQ(keyless.chatModel(), str("google/gemini-3.5-flash-lite"));
    EXPECT_EQ(keyless.embeddingModel(), gatewayEmbedding);
    EXPECT_EQ(await(keyless.embed(str("x"))), std::nullopt);
    EXPECT_TRUE(server.requests().empty());
}

// The endpoint ends in a slash, and requests still reach /api/… paths. The preference
// llama3.2:latest is used for chat and all-minilm is picked for embeddings. The single tag listing
// shows that chat and embed reuse the discovery instead of repeating it.
TEST_F(ModelServiceTest, LocalConnectUsesTheSettings) {
    useOllama(str("llama3.2:latest"), server.url().toString() + str("/"));
    const auto [chat, embedding] = await(service.discoverModels());
    EXPECT_EQ(chat, str("llama3.2:latest"));
    EXPECT_EQ(embedding, str("all-minilm"));
    EXPECT_EQ(service.chatModel(), chat);
    EXPECT_EQ(service.embeddingModel(), embedding);

    EXPECT_EQ(await(service.chat({userMessage(str("hi"))}, {})).content, str("Hello! How are you today?"));
    EXPECT_EQ(bodyOf(server.requests("/api/chat")[0]).asObject()[str("model")].asString(), str("llama3.2:latest"));
    // The Ollama embedding fixture holds 8 values.
    EXPECT_EQ(await(service.embed(str("x")))->size(), 8);
    EXPECT_EQ(server.requests("/api/tags").size(), 1u);
}

// No discovery has run, so the first chat lists the tags once, picks the preferred model and
// records it as the chat model.
TEST_F(ModelServiceTest, LocalChatConnectsFirstWhenNoModelIsKnown) {
    useOllama(str("llama3.2:latest"));
    await(service.chat({userMessage(str("hi"))}, {}));
    EXPECT_EQ(server.requests("/api/tags").size(), 1u);
    EXPECT_EQ(service.chatModel(), str("llama3.2:latest"));
    EXPECT_EQ(bodyOf(server.requests("/api/chat")[0]).asObject()[str("model")].asString(), str("llama3.2:latest"));
}

// With phi4 as the only model there is no embedding choice, so embed returns nullopt without
// contacting /api/embed.
TEST_F(ModelServiceTest, LocalWithoutEmbeddingModelNeverAsksForOne) {
    server.script("/api/tags", {LoopbackServer::json(tagsListing({str("phi4")}))});
    useOllama();
    EXPECT_EQ(await(service.discoverModels()).second, std::nullopt);
    EXPECT_EQ(await(service.embed(str("x"))), std::nullopt);
    EXPECT_TRUE(server.requests("/api/embed").empty());
}

// Nothing listens on deadPort. Discovery and chat both throw the unreachable text, while embed
// turns the failure into nullopt and no chat model is recorded.
TEST_F(ModelServiceTest, LocalServerNotRunning) {
    const QString unavailable = str("Ollama is not reachable. Open Ollama, then try again.");
    useOllama({}, str("http://127.0.0.1:%1").arg(deadPort()));
    EXPECT_EQ(failureText<OllamaError>(service.discoverModels()), unavailable);
    EXPECT_EQ(failureText<OllamaError>(service.chat({userMessage(str("hi"))}, {})), unavailable);
    EXPECT_EQ(await(service.embed(str("x"))), std::nullopt);
    EXPECT_EQ(service.chatModel(), std::nullopt);
}

// After an Ollama discovery, switching to the gateway chats at once. There is no second tag
// listing, and chatModel follows the new setting.
TEST_F(ModelServiceTest, SwitchingToTheGatewayNeedsNoConnect) {
    useOllama();
    await(service.discoverModels());
    useGateway(str("anthropic/claude-haiku-4.5"));
    EXPECT_EQ(await(service.chat({userMessage(str("hi"))}, {})).content, str("Hello! How can I assist you today?"));
    EXPECT_EQ(service.chatModel(), str("anthropic/claude-haiku-4.5"));
    EXPECT_EQ(server.requests("/api/tags").size(), 1u);
    EXPECT_EQ(server.requests("/v1/chat/completions").size(), 1u);
}

// Structured output on the local provider ignores the preference. It chooses as if none were
// given, picking qwen3:4b from the scripted list over llama3.2:latest, and it leaves chatModel
// unset.
TEST_F(ModelServiceTest, LocalStructuredDiscoversWithoutThePreference) {
    server.script("/api/chat", {LoopbackServer::json(fixture(str("wire/ollama-chat-structured.json")))});
    useOllama(str("llama3.2:latest"));
    // No connect runs for structured output; the client only knows its endpoint.
    service.ollama().configure(server.url().toString());
    EXPECT_EQ(await(service.structured(str("p"), {{str("type"), str("object")}})),
              str("{\"age\": 22, \"available\": false}"));
    EXPECT_EQ(bodyOf(server.requests("/api/chat")[0]).asObject()[str("model")].asString(), str("qwen3:4b"));
    EXPECT_EQ(service.chatModel(), std::nullopt);
}

// Structured output on the gateway sends the chosen model and returns the reply text from the chat
// fixture unchanged. It does not record a chat model either.
TEST_F(ModelServiceTest, GatewayStructuredUsesTheChosenModel) {
    useGateway(str("openai/gpt-5-mini"));
    EXPECT_EQ(await(service.structured(str("p"), {{str("type"), str("object")}})),
              str("Hello! How can I assist you today?"));
    EXPECT_EQ(bodyOf(server.requests("/v1/chat/completions")[0]).asObject()[str("model")].asString(),
              str("openai/gpt-5-mini"));
    EXPECT_EQ(service.chatModel(), std::nullopt);
}

// The first token is cancelled 20 ms into a reply that never comes. The second is cancelled before
// the call. Both yield nullopt, and the timer's copy of the token must share its cancelled state
// for the first case to end.
TEST_F(ModelServiceTest, CancelledEmbeddingIsAbsent) {
    server.script("/v1/embeddings", {hangingReply()});
    useGateway();
    CancellationToken cancel;
    QTimer::singleShot(20, [cancel] { cancel.cancel(); });
    EXPECT_EQ(await(service.embed(str("x"), cancel)), std::nullopt);
    CancellationToken already;
    already.cancel();
    EXPECT_EQ(await(service.embed(str("x"), already)), std::nullopt);
}

// NaN has no JSON form, so writing the tool into the body throws a JSONError for both providers,
// and neither chat path receives a request.
TEST_F(ModelServiceTest, UnwritableBodyFailsBeforeSending) {
    const JSONValue::Object tool{{str("name"), str("t")}, {str("weight"), std::numeric_limits<double>::quiet_NaN()}};
    useOllama();
    EXPECT_FALSE(failureText<JSONError>(service.chat({userMessage(str("hi"))}, {tool})).isEmpty());
    EXPECT_TRUE(server.requests("/api/chat").empty());
    useGateway();
    EXPECT_FALSE(failureText<JSONError>(service.chat({userMessage(str("hi"))}, {tool})).isEmpty());
    EXPECT_TRUE(server.requests("/v1/chat/completions").empty());
}

// After a gateway chat has set the chat model, a switch to local must not keep the gateway name.
// In one row a failed discovery clears both models first. In the other row the next local chat
// alone must land on qwen3:4b.
TEST_F(ModelServiceTest, LocalRepliesAfterTheGatewayNameTheLocalModel) {
    const QString deadEndpoint = str("http://127.0.0.1:%1").arg(deadPort());
    struct Row {
        const char *name;
        bool connectFails; // the switch's connection test found no Ollama; without it no test ran
    };
    for (const Row row : {Row{"failed connection test", true}, Row{"no connection test", false}}) {
        SCOPED_TRACE(row.name);
        // A new service per row keeps one row's recorded model out of the next. It does not get
        // the timeouts from SetUp, so it sets them itself.
        ModelService fresh(settings, http, &bundle);
        fresh.ollama().setRequestTimeout(3s);
        fresh.gateway().setRequestTimeout(3s);
        useGateway(str("anthropic/claude-haiku-4.5"));
        await(fresh.chat({userMessage(str("hi"))}, {}));
        ASSERT_EQ(fresh.chatModel(), str("anthropic/claude-haiku-4.5"));
        if (row.connectFails) {
            useOllama(str("qwen3:4b"), deadEndpoint);
            EXPECT_FALSE(failureText<OllamaError>(fresh.discoverModels()).isEmpty());
            EXPECT_EQ(fresh.chatModel(), std::nullopt);
            EXPECT_EQ(fresh.embeddingModel(), std::nullopt);
        }
        useOllama(str("qwen3:4b")); // Ollama runs by the next message
        EXPECT_EQ(await(fresh.chat({userMessage(str("hi"))}, {})).content, str("Hello! How are you today?"));
        EXPECT_EQ(fresh.chatModel(), str("qwen3:4b"));
        // The server and its request log are shared across rows, so only the latest /api/chat
        // request belongs to this row.
        EXPECT_EQ(bodyOf(server.requests("/api/chat").back()).asObject()[str("model")].asString(), str("qwen3:4b"));
    }
}

// Both requests start while the latch is closed, and the provider is switched to Ollama before the
// latch opens. Every reply then arrives on /api/chat and none on the gateway, which shows the
// provider is read only after the latch opens.
TEST_F(ModelServiceTest, RequestsWaitForTheStartUpChoicesAndFollowThem) {
    useGateway();
    const auto settled = std::make_shared<Latch>();
    service.waitBeforeFirstUse(settled);
    int answered = 0;
    // The task is taken by value and awaited, and the shared counter is bumped only once that
    // request has finished.
    const auto count = [](QCoro::Task<OllamaMessage> request, int &answered) -> QCoro::Task<> {
        co_await std::move(request);
        ++answered;
    };
    auto chat = count(service.chat({userMessage(str("hi"))}, {}), answered);
    auto stream = count(service.streamChat({userMessage(str("hi"))}, {}, {}), answered);
    useOllama(); // the first run's choice, made while the requests wait
    settled->open();
    // spinUntil runs the event loop until both wrapped requests have been counted.
    ASSERT_TRUE(spinUntil([&] { return answered == 2; }));
    EXPECT_TRUE(server.requests("/v1/chat/completions").empty());
    EXPECT_EQ(server.requests("/api/chat").size(), 2u);
}
