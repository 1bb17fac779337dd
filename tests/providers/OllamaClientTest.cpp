/*
 * Tests OllamaClient against a loopback server. It covers how chooseModels picks a chat model and
 * an optional embedding model from the installed names, and how discoverModels reads /api/tags and
 * keeps or clears those choices. It also checks the exact JSON bodies sent for chat, structured
 * output and embeddings, and how bad, oversized or silent replies map to OllamaError descriptions.
 * Fixture scripts a tag listing and configures the client, and most cases discover first so that
 * chat requests run on an already chosen model. Embedding failures of every kind shown yield
 * nullopt instead of throwing.
 */
#include "ProviderTestSupport.h"

#include "model/OllamaMessage.h"
#include "providers/OllamaClient.h"
#include "support/Fixtures.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace std::chrono_literals;

namespace {
// Exact user-facing texts: the first for any unreachable or unusable server, the second when no
// chat model can be chosen.
const QString unavailableText = str("Ollama is not reachable. Open Ollama, then try again.");
const QString noModelText = str("No local chat model is installed. Run: ollama pull qwen3:4b");

OllamaMessage userMessage(const QString &text) { return {str("user"), text, std::nullopt, std::nullopt, std::nullopt}; }

// A client pointed at the server, with both models chosen by a discovery.
struct Fixture {
    // Members are destroyed in reverse order, so client and http go before server.
    LoopbackServer server;
    // Its own HTTP client, closed before the server stops, so no kept-alive connection delays the stop.
    std::shared_ptr<QtHttpClient> http = std::make_shared<QtHttpClient>();
    OllamaClient client{http};
    // The default list makes discovery choose qwen3:4b for chat and nomic-embed-text:latest for
    // embeddings. The 2 s timeout keeps a stalled case short.
    explicit Fixture(QStringList installed = {str("qwen3:4b"), str("nomic-embed-text:latest")}) {
        server.script("/api/tags", {LoopbackServer::json(tagsListing(installed))});
        client.configure(server.url().toString());
        client.setRequestTimeout(2s);
    }
    // Discovers with an empty preference, so the choice comes only from the installed list.
    void discover() { await(client.discoverModels(QString())); }
};
} // namespace

TEST(OllamaDiscovery, ChoosesModelsFromTheInstalledList) {
    struct Row {
        QStringList installed;
        QString preferred;
        QString chat;
        std::optional<QString> embedding;
    };
    // List order does not decide the choice. Row one picks qwen3:4b over the earlier
    // llama3.2:latest. A preference must match a name exactly: "llama3.2" misses "llama3.2:latest"
    // and falls back to qwen3:4b. A preference that names an embedding model leaves chat to the
    // fallback, here gemma3:1b. mxbai-embed-large and embeddinggemma are never chosen for
    // embeddings, while all-minilm:l6 is. Among chat models, gpt-oss:20b beats phi4 and llama3.2,
    // and qwen3.5:9b beats qwen3:4b.
    const Row rows[] = {
        {{str("nomic-embed-text:latest"), str("llama3.2:latest"), str("qwen3:4b")},
         {},
         str("qwen3:4b"),
         str("nomic-embed-text:latest")},
        {{str("qwen3-embedding:0.6b"), str("qwen3:8b")}, {}, str("qwen3:8b"), str("qwen3-embedding:0.6b")},
        {{str("mxbai-embed-large"), str("phi4")}, {}, str("phi4"), std::nullopt},
        {{str("llama3.2:latest"), str("qwen3:4b")}, str("llama3.2"), str("qwen3:4b"), std::nullopt},
        {{str("llama3.2:latest"), str("qwen3:4b")}, str("llama3.2:latest"), str("llama3.2:latest"), std::nullopt},
        {{str("all-minilm"), str("gemma3:1b")}, str("all-minilm"), str("gemma3:1b"), str("all-minilm")},
        {{str("all-minilm:l6"), str("embeddinggemma"), str("mistral")}, {}, str("mistral"), str("all-minilm:l6")},
        {{str("phi4"), str("gpt-oss:20b"), str("llama3.2")}, {}, str("gpt-oss:20b"), std::nullopt},
        {{str("qwen3:4b"), str("qwen3.5:9b")}, {}, str("qwen3.5:9b"), std::nullopt},
        {{str("Qwen3:4b"), str("phi4")}, {}, str("Qwen3:4b"), std::nullopt}, // case-sensitive: first candidate
        {{str("deepseek-r1:latest"), str("llama3.2:latest")}, str("absent:1b"), str("llama3.2:latest"), std::nullopt},
    };
    for (const Row &row : rows) {
        const auto [chat, embedding] = OllamaClient::chooseModels(row.installed, row.preferred);
        // The installed list is streamed into the failure message so a failing row can be
        // identified.
        EXPECT_EQ(chat, row.chat) << row.installed.join(str(", ")).toStdString();
        EXPECT_EQ(embedding, row.embedding) << row.installed.join(str(", ")).toStdString();
    }
    // No chat candidate remains in these lists: an empty list, or only embedding-type names. The
    // third list shows mxbai-embed-large is not treated as a chat model either, even though it is
    // never picked for embeddings.
    for (const QStringList &installed : {QStringList{}, QStringList{str("nomic-embed-text")},
                                         QStringList{str("mxbai-embed-large"), str("all-minilm")}}) {
        // chooseModels runs synchronously, so it must throw inside this block. Returning normally
        // records the failure.
        try {
            OllamaClient::chooseModels(installed, QString());
            ADD_FAILURE() << "expected noModel";
        } catch (const OllamaError &e) {
            EXPECT_EQ(e.kind(), OllamaError::Kind::noModel);
            EXPECT_EQ(e.description(), noModelText);
        }
    }
}

// A recorded real listing yields llama3.2:latest with no embedding model, stores the choice on the
// client, and is read with one GET.
TEST(OllamaDiscovery, ReadsTheRealListingAndStoresTheChoice) {
    LoopbackServer server;
    server.script("/api/tags", {LoopbackServer::json(fixture(str("wire/ollama-tags.json")))});
    OllamaClient client(std::make_shared<QtHttpClient>());
    client.configure(server.url().toString());
    const auto [chat, embedding] = await(client.discoverModels(QString()));
    EXPECT_EQ(chat, str("llama3.2:latest"));
    EXPECT_EQ(embedding, std::nullopt);
    EXPECT_EQ(client.chatModel(), str("llama3.2:latest"));
    ASSERT_EQ(server.requests("/api/tags").size(), 1u);
    EXPECT_EQ(server.requests("/api/tags")[0].method, "GET");
}

// The first discovery sets both models, and every later failure must leave them as they were.
TEST(OllamaDiscovery, FailuresKeepTheChosenModels) {
    Fixture f;
    f.discover();
    // Non-200 listings mean the server is not usable.
    for (int status : {404, 500, 204}) {
        f.server.script("/api/tags", {LoopbackServer::json("{\"models\":[]}", status)});
        EXPECT_EQ(failureText<OllamaError>(f.client.discoverModels(QString())), unavailableText) << status;
    }
    // An unreadable listing is the reader's own error, not an OllamaError.
    for (const char *body : {"not json", R"({"models":[{"model":"x"}]})", R"({"models":{}})", R"({})"}) {
        f.server.script("/api/tags", {LoopbackServer::json(body)});
        EXPECT_FALSE(failureText<JSONError>(f.client.discoverModels(QString())).isEmpty()) << body;
    }
    // Only an embedding model is listed, so there is no chat choice. The result is noModel, and
    // the earlier choice still stands.
    f.server.script("/api/tags", {LoopbackServer::json(tagsListing({str("nomic-embed-text")}))});
    EXPECT_EQ(failureText<OllamaError>(f.client.discoverModels(QString())), noModelText);
    EXPECT_EQ(f.client.chatModel(), str("qwen3:4b"));
    EXPECT_EQ(f.client.embeddingModel(), str("nomic-embed-text:latest"));
}

// Against a closed port, discovery and chat throw the unreachable text and embed quietly yields
// nullopt.
TEST(OllamaDiscovery, DeadOrSilentServerIsUnavailable) {
    OllamaClient dead;
    dead.configure(str("http://127.0.0.1:%1").arg(deadPort()));
    EXPECT_EQ(failureText<OllamaError>(dead.discoverModels(QString())), unavailableText);
    EXPECT_EQ(failureText<OllamaError>(dead.chat({userMessage(str("hi"))}, {})), unavailableText);
    EXPECT_EQ(await(dead.embed(str("hi"))), std::nullopt);

    LoopbackServer server;
    server.script("/api/tags", {hangingReply()});
    OllamaClient silent(std::make_shared<QtHttpClient>());
    silent.configure(server.url().toString());
    // A reply that never comes is cut off after 300 ms and reported as unreachable, not as a hang.
    silent.setRequestTimeout(300ms);
    EXPECT_EQ(failureText<OllamaError>(silent.discoverModels(QString())), unavailableText);
}

// An empty string, a host containing a space and an unclosed IPv6 bracket are not accepted as
// URLs, so the base stays. Every configure call still drops both chosen models. A valid URL
// replaces the base.
TEST(OllamaClientConfigure, KeepsTheBaseForNonURLsButAlwaysForgetsModels) {
    Fixture f;
    f.discover();
    const QUrl before = f.client.baseURL();
    for (const char *text : {"", "http://exa mple.com", "http://[::1"}) {
        f.client.configure(str(text));
        EXPECT_EQ(f.client.baseURL(), before) << text;
    }
    EXPECT_EQ(f.client.chatModel(), std::nullopt);
    EXPECT_EQ(f.client.embeddingModel(), std::nullopt);
    f.client.configure(str("http://10.1.2.3:9999"));
    EXPECT_EQ(f.client.baseURL(), QUrl(str("http://10.1.2.3:9999")));
}

// Only llama3.2 is installed, so the discovery that chat runs first chooses it.
TEST(OllamaChat, SendsTheDocumentedBodyAndReturnsTheMessage) {
    Fixture f({str("llama3.2")});
    f.server.script("/api/chat", {LoopbackServer::json(fixture(str("wire/ollama-chat-toolcalls.json")))});
    const JSONValue::Object tool = JSONValue::fromJson(fixture(str("wire/ollama-chat-toolcalls-request.json")))
                                       .asObject()[str("tools")]
                                       .asArray()[0]
                                       .asObject();

    // Of this call, only the function name and its arguments object reach the wire, as the
    // expected body shows.
    OllamaToolCall earlier{str("call_1"),
                           {str("remember"), {{str("fact"), str("tea")}}},
                           JSONValue(JSONValue::Object{}),
                           str("{\"fact\":\"tea\"}")};
    // The history exercises each conversion. The earlier tool call loses its id and raw string.
    // The tool reply sends tool_name but not its call id. The empty tool_calls list on "ok"
    // produces no tool_calls key.
    const QList<OllamaMessage> history{
        {str("system"), str("You are a cat."), std::nullopt, std::nullopt, std::nullopt},
        {str("assistant"), QString(), QList<OllamaToolCall>{earlier}, std::nullopt, std::nullopt},
        {str("tool"), str("Remembered."), std::nullopt, str("remember"), str("call_1")},
        {str("assistant"), str("ok"), QList<OllamaToolCall>{}, std::nullopt, std::nullopt},
        userMessage(str("what is the weather in tokyo?")),
    };
    const OllamaMessage reply = await(f.client.chat(history, {tool}));

    // Discovery ran first because no model was chosen.
    EXPECT_EQ(f.server.requests("/api/tags").size(), 1u);
    ASSERT_EQ(f.server.requests("/api/chat").size(), 1u);
    const auto request = f.server.requests("/api/chat")[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    // No Authorization header is sent to Ollama.
    EXPECT_EQ(request.header("Authorization"), "");
    // Keys come out in sorted order, with keep_alive "10m" and stream false. The tools array is
    // the tool's own serialisation.
    const QByteArray expected = "{\"keep_alive\":\"10m\",\"messages\":["
                                "{\"content\":\"You are a cat.\",\"role\":\"system\"},"
                                "{\"content\":\"\",\"role\":\"assistant\",\"tool_calls\":[{\"function\":{\"arguments\":"
                                "{\"fact\":\"tea\"},\"name\":\"remember\"}}]},"
                                "{\"content\":\"Remembered.\",\"role\":\"tool\",\"tool_name\":\"remember\"},"
                                "{\"content\":\"ok\",\"role\":\"assistant\"},"
                                "{\"content\":\"what is the weather in tokyo?\",\"role\":\"user\"}],"
                                "\"model\":\"llama3.2\",\"stream\":false,\"tools\":[" +
                                JSONValue(tool).toJson() + "]}";
    EXPECT_EQ(request.bodyBytes(), expected);

    EXPECT_EQ(reply.role, str("assistant"));
    EXPECT_EQ(reply.content, QString());
    ASSERT_TRUE(reply.toolCalls && reply.toolCalls->size() == 1);
    EXPECT_EQ(reply.toolCalls->at(0).function.name, str("get_weather"));
    EXPECT_EQ(reply.toolCalls->at(0).function.arguments.value(str("city")).asString(), str("Tokyo"));
    // Ollama tool calls in this reply carry no id and no raw gateway argument string.
    EXPECT_FALSE(reply.toolCalls->at(0).id);
    EXPECT_FALSE(reply.toolCalls->at(0).gatewayRawArguments);
    EXPECT_FALSE(reply.toolName);

    // Without tools there is no "tools" key; newer servers' call ids are kept.
    f.server.script("/api/chat",
                    {LoopbackServer::json(fixture(str("wire/ollama-chat-toolcalls-derived-id-index.json")))});
    // This reply's tool call carries an id, which is kept. The tag count staying at 1 shows the
    // chosen model is reused without rediscovery.
    const OllamaMessage withId = await(f.client.chat({userMessage(str("hi"))}, {}));
    EXPECT_FALSE(bodyOf(f.server.requests("/api/chat")[1]).asObject().contains(str("tools")));
    EXPECT_EQ(withId.toolCalls->at(0).id, str("call_k3x9q2m7"));
    EXPECT_EQ(f.server.requests("/api/tags").size(), 1u);
}

// Both recorded replies read as plain text, and toolCalls stays absent rather than becoming an
// empty list.
TEST(OllamaChat, ReadsPlainReplies) {
    for (const char *file : {"wire/ollama-chat-reply.json", "wire/ollama-chat-reply-done-reason.json"}) {
        Fixture f;
        f.server.script("/api/chat", {LoopbackServer::json(fixture(str(file)))});
        const OllamaMessage reply = await(f.client.chat({userMessage(str("hi"))}, {}));
        EXPECT_TRUE(reply.content.startsWith(str("Hello!"))) << file;
        EXPECT_FALSE(reply.toolCalls) << file;
    }
}

// Each base path, with or without extra trailing slashes, must resolve to /x/api/… for both the
// discovery and the chat request.
TEST(OllamaChat, PathsKeepTheBasePath) {
    const char *bases[] = {"/x", "/x/", "/x//"};
    for (const char *base : bases) {
        LoopbackServer server;
        server.script("/x/api/tags", {LoopbackServer::json(tagsListing({str("qwen3")}))});
        server.script("/x/api/chat", {LoopbackServer::json(fixture(str("wire/ollama-chat-reply.json")))});
        OllamaClient client(std::make_shared<QtHttpClient>());
        client.configure(server.url().toString() + str(base));
        EXPECT_EQ(await(client.chat({userMessage(str("hi"))}, {})).content, str("Hello! How are you today?")) << base;
    }
}

// Server error messages are turned into advice: a 404 becomes an install hint, and an error in a
// 200 reply becomes "Ollama says: …". An unreadable 500 gives the prefix plus "HTTP error", and an
// empty 503 gives the bare prefix. The remaining rows — an NDJSON stream, string-typed arguments,
// null content, bad bytes in content, and HTML — only need some reader detail after the prefix.
TEST(OllamaChat, BadRepliesEndInTheDocumentedErrors) {
    const QString prefix = str("Ollama returned an invalid response: ");
    struct Row {
        LoopbackServer::Reply reply;
        QString expected; // empty: any reader description after the prefix
    };
    const Row rows[] = {
        // The server's own error says what to do, never as raw JSON.
        {LoopbackServer::json(fixture(str("wire/ollama-error-404.json")), 404),
         str("custom-phi3-32k-Q4_K_M is not installed in Ollama. Run `ollama pull custom-phi3-32k-Q4_K_M`, or pick "
             "another model in Settings.")},
        {LoopbackServer::json(fixture(str("wire/ollama-error-404-try-pulling.json")), 404),
         str("llama2 is not installed in Ollama. Run `ollama pull llama2`, or pick another model in Settings.")},
        {LoopbackServer::json(fixture(str("wire/ollama-error-doc-example.json"))),
         str("Ollama says: the model failed to generate a response")},
        {LoopbackServer::json("\xFF\xFE broken", 500), prefix + str("HTTP error")},
        {LoopbackServer::json("", 503), prefix},
        {LoopbackServer::json(fixture(str("wire/ollama-error-midstream.ndjson"))), {}},
        {LoopbackServer::json(R"({"message":{"role":"assistant","content":"","tool_calls":[
            {"function":{"name":"get_weather","arguments":"{\"city\":\"Tokyo\"}"}}]}})"),
         {}},
        {LoopbackServer::json(R"({"message":{"role":"assistant","content":null}})"), {}},
        {LoopbackServer::json("{\"message\":{\"role\":\"assistant\",\"content\":\"\xC3\x28\"}}"), {}},
        {LoopbackServer::json("<html>busy</html>"), {}},
    };
    Fixture f;
    f.discover();
    for (const Row &row : rows) {
        f.server.script("/api/chat", {row.reply});
        const QString text = failureText<OllamaError>(f.client.chat({userMessage(str("hi"))}, {}));
        // A row with specific text must match exactly. The bare-prefix row must equal the prefix.
        // An empty row needs anything longer than the prefix.
        if (!row.expected.isEmpty() && row.expected != prefix)
            EXPECT_EQ(text, row.expected);
        else
            EXPECT_TRUE(text.startsWith(prefix) &&
                        (row.expected == prefix ? text == prefix : text.size() > prefix.size()))
                << text.toStdString();
    }
    // The chosen model survives every failure.
    EXPECT_EQ(f.client.chatModel(), str("qwen3:4b"));
}

TEST(OllamaChat, SilentServerTimesOutAndLargeRepliesWork) {
    Fixture f;
    f.discover();
    // 300 ms against a reply that never arrives gives the unreachable text.
    f.client.setRequestTimeout(300ms);
    f.server.script("/api/chat", {hangingReply()});
    EXPECT_EQ(failureText<OllamaError>(f.client.chat({userMessage(str("hi"))}, {})), unavailableText);

    // A reply of several megabytes is read whole; several megabytes of junk is an invalid response.
    f.client.setRequestTimeout(10s);
    // 4 × 1024 × 1024 = 4194304 characters, exactly the content limit the next test rejects one
    // past. So a reply at the limit must still be read whole.
    const QString big(4 * 1024 * 1024, QLatin1Char('a'));
    // Builds the reply by serialising a message and wrapping it as {"message": …}.
    f.server.script("/api/chat", {LoopbackServer::json(OllamaMessage{str("assistant"), big, {}, {}, {}}
                                                           .toJSONValue()
                                                           .toJson()
                                                           .prepend("{\"message\":")
                                                           .append("}"))});
    EXPECT_EQ(await(f.client.chat({userMessage(str("hi"))}, {})).content.size(), big.size());
    // 6 MiB of opening brackets is not a readable reply, and only the invalid-response prefix is
    // checked.
    f.server.script("/api/chat", {LoopbackServer::json(QByteArray(6 * 1024 * 1024, '['))});
    EXPECT_TRUE(failureText<OllamaError>(f.client.chat({userMessage(str("hi"))}, {}))
                    .startsWith(str("Ollama returned an invalid response: ")));
}

// Each hostile reply must fail, or pass at a boundary, within 5 s, and the next reply scripted
// after it must still read as "fine". This shows a limit breach does not leave the client stuck.
TEST(OllamaChat, HostileRepliesFailClearlyAndTheNextWorks) {
    const QString prefix = str("Ollama returned an invalid response: ");
    // content is pasted in raw, without escaping, so callers pass only plain letters.
    const auto reply = [](const QByteArray &content, const QByteArray &calls = "[]") {
        return "{\"message\":{\"role\":\"assistant\",\"content\":\"" + content + "\",\"tool_calls\":" + calls + "}}";
    };
    // The arguments object {"x":"…"} has 8 characters besides the a's. Subtracting 8 makes it
    // exactly argumentBytes long: calls(1, 65536) gives 65528 a's and a 65536-byte object.
    const auto calls = [](int count, qsizetype argumentBytes) {
        const QByteArray call =
            R"({"function":{"name":"remember","arguments":{"x":")" + QByteArray(argumentBytes - 8, 'a') + "\"}}}";
        QByteArray list = "[" + call;
        for (int i = 1; i < count; ++i) list += "," + call;
        return list + "]";
    };
    struct Row {
        QByteArray body;
        QString expected; // empty: it works and has `calls` tool calls
        int status = 200;
        int calls = 0;
    };
    // Limits and their edges: 17 MiB of leading spaces exceeds the 16 MiB cap, about 4 M empty
    // arrays are too many values, and 4194305 characters of text is one too many. 257 calls exceed
    // 256, and 65537-byte arguments exceed 64 KiB. 256 calls and arguments of exactly 64 KiB are
    // accepted. A 100000-character error body is cut to 4096 characters plus an ellipsis.
    const Row rows[] = {
        {QByteArray(17 * 1024 * 1024, ' ') + reply("x"), str("The server’s reply was larger than 16 MiB.")},
        {"[" + QByteArray("[],").repeated(4 * 1024 * 1024) + "[]]", str("The reply holds too many values to read.")},
        {reply(QByteArray(4 * 1024 * 1024 + 1, 'a')), str("The reply’s text is longer than 4194304 characters.")},
        {reply("x", calls(257, 16)), str("The reply asks for 257 tool calls; at most 256 are read.")},
        {reply("x", calls(1, 64 * 1024 + 1)), str("A tool call’s arguments are longer than 64 KiB.")},
        {reply("x", calls(256, 1024)), {}, 200, 256},
        {reply("x", calls(1, 64 * 1024)), {}, 200, 1},
        {QByteArray(100'000, 'e'), QString(4096, u'e') + str("…"), 500},
    };
    Fixture f;
    f.discover();
    // A 10 s timeout, above the 5 s bound, so a stall would show as a slow row instead of a quick
    // timeout error.
    f.client.setRequestTimeout(10s);
    for (const Row &row : rows) {
        LoopbackServer::Reply hostile = LoopbackServer::json(row.body, row.status);
        // The hostile reply is served first, then a good one for the recovery check below.
        f.server.script("/api/chat", {hostile, LoopbackServer::json(reply("fine"))});
        QElapsedTimer clock;
        clock.start();
        if (row.expected.isEmpty())
            EXPECT_EQ(await(f.client.chat({userMessage(str("hi"))}, {})).toolCalls->size(), row.calls);
        else
            EXPECT_EQ(failureText<OllamaError>(f.client.chat({userMessage(str("hi"))}, {})).toStdString(),
                      (prefix + row.expected).toStdString());
        EXPECT_LT(clock.elapsed(), 5'000) << row.expected.toStdString();
        EXPECT_EQ(await(f.client.chat({userMessage(str("hi"))}, {})).content, str("fine"));
    }
}

// llama3.1 is chosen for chat because nomic-embed-text is an embedding model.
TEST(OllamaStructured, SendsTheSchemaAndReturnsTheContent) {
    Fixture f({str("llama3.1"), str("nomic-embed-text")});
    f.server.script("/api/chat", {LoopbackServer::json(fixture(str("wire/ollama-chat-structured.json")))});
    const JSONValue::Object schema = JSONValue::fromJson(fixture(str("wire/ollama-chat-structured-request.json")))
                                         .asObject()[str("format")]
                                         .asObject();
    const QString text = await(f.client.structured(str("Ollama is 22."), schema));
    EXPECT_EQ(text, str("{\"age\": 22, \"available\": false}"));

    const JSONValue body = bodyOf(f.server.requests("/api/chat")[0]);
    // A structured body has exactly these keys: no keep_alive and no tools, unlike chat.
    EXPECT_EQ(body.asObject().keys(),
              (QStringList{str("format"), str("messages"), str("model"), str("options"), str("stream")}));
    EXPECT_EQ(body.asObject()[str("model")].asString(), str("llama3.1"));
    EXPECT_EQ(body.asObject()[str("format")], JSONValue(schema));
    // Temperature is pinned at 0, and the prompt becomes a single user message.
    EXPECT_EQ(f.server.requests("/api/chat")[0].bodyBytes().count("\"options\":{\"temperature\":0}"), 1);
    EXPECT_EQ(f.server.requests("/api/chat")[0].bodyBytes().count(
                  "\"messages\":[{\"content\":\"Ollama is 22.\",\"role\":\"user\"}]"),
              1);
}

// Unlike chat, embed does not discover on its own. Before discovery it returns nullopt without
// sending anything.
TEST(OllamaEmbed, NeedsADiscoveredModelAndNeverFails) {
    Fixture f({str("qwen3:4b"), str("all-minilm")});
    f.server.script("/api/embed", {LoopbackServer::json(fixture(str("wire/ollama-embed.json")))});
    EXPECT_EQ(await(f.client.embed(str("hello"))), std::nullopt);
    EXPECT_TRUE(f.server.requests("/api/embed").empty());

    f.discover();
    const auto vector = await(f.client.embed(str("hello")));
    ASSERT_TRUE(vector);
    ASSERT_EQ(vector->size(), 8);
    EXPECT_FLOAT_EQ(vector->at(0), 0.010071029f);
    // After discovery it sends only the input and the discovered embedding model.
    EXPECT_EQ(f.server.requests("/api/embed")[0].bodyBytes(), QByteArray(R"({"input":"hello","model":"all-minilm"})"));

    f.server.script("/api/embed", {LoopbackServer::json(fixture(str("wire/ollama-embed-multi.json")))});
    EXPECT_FLOAT_EQ(await(f.client.embed(str("x")))->at(1), -0.0017594862f);

    // An empty list, a non-number, 1e300 (beyond float range), a wrong key, a bare array, a 404
    // and an undecodable byte all end in nullopt, never an exception.
    const LoopbackServer::Reply bad[] = {
        LoopbackServer::json(R"({"embeddings":[]})"),
        LoopbackServer::json(R"({"embeddings":[[0.1,"x"]]})"),
        LoopbackServer::json(R"({"embeddings":[[1e300]]})"),
        LoopbackServer::json(R"({"vectors":[[0.1]]})"),
        LoopbackServer::json("[[0.1]]"),
        LoopbackServer::json(fixture(str("wire/ollama-error-404.json")), 404),
        LoopbackServer::json("\xFF", 200),
    };
    for (const auto &reply : bad) {
        f.server.script("/api/embed", {reply});
        EXPECT_EQ(await(f.client.embed(str("x"))), std::nullopt) << reply.body.toStdString();
    }
}

// The token fires after 50 ms against a 30 s timeout. Finishing well under 10 s shows cancellation
// aborts the request instead of waiting out the timeout.
TEST(OllamaEmbed, CancellingAbortsTheRequest) {
    Fixture f({str("qwen3:4b"), str("all-minilm")});
    f.discover();
    f.client.setRequestTimeout(30s);
    f.server.script("/api/embed", {hangingReply()});
    CancellationToken cancel;
    QTimer::singleShot(50, [cancel] { cancel.cancel(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(await(f.client.embed(str("x"), cancel)), std::nullopt);
    EXPECT_LT(clock.elapsed(), 10'000);
}
