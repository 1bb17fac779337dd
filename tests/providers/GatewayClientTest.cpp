/*
 * Tests the chat-gateway client at three levels. The static encoder and reply decoder are checked
 * against JSON text directly. Chat, structured and embed calls run against a LoopbackServer that
 * scripts replies per path and records each request. Each network test builds a Fixture whose
 * bundle points the client's base URL at that server under "/v1" and supplies the test key, so
 * bodies, headers and error texts can be compared exactly. Other tests build their own bundles for
 * missing keys, refused addresses, dead ports, hangs and redirects. Replies scripted for a path
 * are used in order, one per request, which the retry and follow-up checks rely on.
 */
#include "ProviderTestSupport.h"

#include "model/OllamaMessage.h"
#include "platform/BundleInfo.h"
#include "providers/GatewayClient.h"
#include "support/Fixtures.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>
#include <httplib.h>
#include <thread>

using namespace std::chrono_literals;

namespace {
// The key is distinctive so tests can search headers and error texts for it; one 401 reply quotes
// it, and the expected text shows it replaced by "[key]".
const QString key = str("test-key-9f2c");
// Raised whenever a reply lacks an object at choices[0].message; shared by the decode table, the
// chat error table and the structured retry test.
const QString missingMessage = str("Gateway error: Missing response message.");

// Fills only role and content; the three trailing optionals (tool calls, tool name and tool-call
// id, as the encode rows show) stay empty.
OllamaMessage message(const QString &role, const QString &content) {
    return {role, content, std::nullopt, std::nullopt, std::nullopt};
}

// Wraps one message's JSON in a completion envelope with a single choice at index 0, so tests vary
// only the message part.
QByteArray completion(const QByteArray &messageJson) {
    return "{\"id\":\"c1\",\"choices\":[{\"index\":0,\"message\":" + messageJson + ",\"finish_reason\":\"stop\"}]}";
}

// Members initialise in declaration order: the server exists before the bundle reads its URL, and
// the client is built after both the bundle and the http pointer it takes.
struct Fixture {
    LoopbackServer server;
    StaticBundleInfo bundle;
    std::shared_ptr<QtHttpClient> http = std::make_shared<QtHttpClient>();
    GatewayClient client{http, &bundle};

    // With a key, the bundle carries both the key and the base URL; std::nullopt leaves the key
    // entry out entirely, while an empty string keeps an entry with no text.
    explicit Fixture(std::optional<QString> apiKey = key)
        : bundle(apiKey ? QHash<QString, QString>{{str("MizzGatewayAPIKey"), *apiKey},
                                                  {str("MizzGatewayBaseURL"), server.url().toString() + str("/v1")}}
                        : QHash<QString, QString>{{str("MizzGatewayBaseURL"), server.url().toString() + str("/v1")}}) {
        // Three seconds bounds each request, so a broken scripted reply fails the test instead of
        // hanging; timing tests change it.
        client.setRequestTimeout(3s);
    }
    // Filters to the chat path so embedding requests do not shift the indexes the tests read.
    std::vector<LoopbackServer::Request> chats() const { return server.requests("/v1/chat/completions"); }
};
} // namespace

// Each row pairs a message with the exact bytes encodeMessage must produce. Keys come out sorted,
// and tool-call arguments go as a JSON string. Empty content with a non-empty call list becomes
// null. An empty call list keeps content as "" and drops tool_calls. A tool reply carries
// tool_call_id but not the tool name.
TEST(GatewayEncode, MessagesFollowTheGatewayFormat) {
    // The call has an id and parsed arguments but no raw argument text, so the arguments are
    // serialised from the object.
    OllamaToolCall call{str("call_1"), {str("get_weather"), {{str("city"), str("Oslo")}}}, std::nullopt, std::nullopt};
    struct Row {
        OllamaMessage message;
        QByteArray json;
    };
    const Row rows[] = {
        {{str("assistant"), QString(), QList<OllamaToolCall>{call}, std::nullopt, std::nullopt},
         R"({"content":null,"role":"assistant","tool_calls":[{"function":{"arguments":"{\"city\":\"Oslo\"}","name":"get_weather"},"id":"call_1","type":"function"}]})"},
        {{str("assistant"), str("Checking."), QList<OllamaToolCall>{call}, std::nullopt, std::nullopt},
         R"({"content":"Checking.","role":"assistant","tool_calls":[{"function":{"arguments":"{\"city\":\"Oslo\"}","name":"get_weather"},"id":"call_1","type":"function"}]})"},
        {{str("assistant"), QString(), QList<OllamaToolCall>{}, std::nullopt, std::nullopt},
         R"({"content":"","role":"assistant"})"},
        {message(str("user"), QString()), R"({"content":"","role":"user"})"},
        {{str("tool"), str("12C"), std::nullopt, str("get_weather"), str("call_1")},
         R"({"content":"12C","role":"tool","tool_call_id":"call_1"})"},
    };
    // Streaming the expected JSON names the failing row, since rows are otherwise anonymous.
    for (const Row &row : rows)
        EXPECT_EQ(GatewayClient::encodeMessage(row.message).toJson(), row.json) << row.json.toStdString();
}

// A call without an id is given one at encode time. Two encodings of the same const message must
// give two different upper-case UUIDs, so the id is generated fresh on every encode.
TEST(GatewayEncode, CallsWithoutIdGetAFreshUuidEachTime) {
    const OllamaToolCall local{std::nullopt, {str("remember"), {}}, std::nullopt, std::nullopt};
    const OllamaMessage m{str("assistant"), QString(), QList<OllamaToolCall>{local}, std::nullopt, std::nullopt};
    const auto idOf = [&] {
        return GatewayClient::encodeMessage(m)
            .asObject()[str("tool_calls")]
            .asArray()[0]
            .asObject()[str("id")]
            .asString();
    };
    const QString first = idOf();
    const QString second = idOf();
    // Anchored 8-4-4-4-12 upper-case hex, so braces or lower-case forms fail the match.
    const QRegularExpression uuid(str("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(uuid.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(uuid.match(second).hasMatch());
    EXPECT_NE(first, second);
    // No raw text and empty arguments: "{}".
    EXPECT_EQ(GatewayClient::encodeMessage(m)
                  .asObject()[str("tool_calls")]
                  .asArray()[0]
                  .asObject()[str("function")]
                  .asObject()[str("arguments")]
                  .asString(),
              str("{}"));
}

// Covers three recorded replies: a plain text answer, a single tool call whose arguments arrive as
// text, and a parallel-call reply. The last fixture holds only the message, so it is wrapped with
// completion().
TEST(GatewayDecode, ReadsRealReplies) {
    const OllamaMessage plain = GatewayClient::decodeChatResponse(fixture(str("wire/openai-chat-reply.json")));
    EXPECT_EQ(plain.role, str("assistant"));
    EXPECT_EQ(plain.content, str("Hello! How can I assist you today?"));
    EXPECT_FALSE(plain.toolCalls);

    const OllamaMessage calls = GatewayClient::decodeChatResponse(fixture(str("wire/openai-chat-toolcalls.json")));
    EXPECT_EQ(calls.content, QString());
    ASSERT_TRUE(calls.toolCalls && calls.toolCalls->size() == 1);
    const OllamaToolCall &c = calls.toolCalls->at(0);
    EXPECT_EQ(c.id, str("call_abc123"));
    EXPECT_EQ(c.function.name, str("get_current_weather"));
    // The raw argument text is kept byte for byte, newlines included, beside the parsed object in
    // function.arguments, so later requests can resend the original text.
    EXPECT_EQ(c.gatewayRawArguments, str("{\n\"location\": \"Boston, MA\"\n}"));
    EXPECT_EQ(c.function.arguments.value(str("location")).asString(), str("Boston, MA"));
    EXPECT_FALSE(c.gatewayExtraContent);

    // Gemini's layer answers with role "model" and a signature on the first of two calls.
    const OllamaMessage parallel = GatewayClient::decodeChatResponse(
        completion(fixture(str("wire/openai-chat-toolcalls-extra-content-parallel.json"))));
    EXPECT_EQ(parallel.role, str("assistant"));
    ASSERT_EQ(parallel.toolCalls->size(), 2);
    ASSERT_TRUE(parallel.toolCalls->at(0).gatewayExtraContent);
    EXPECT_EQ(parallel.toolCalls->at(0)
                  .gatewayExtraContent->asObject()[str("google")]
                  .asObject()[str("thought_signature")]
                  .asString(),
              str("<Signature A>"));
    // Extra content belongs to each call separately: the second call must not inherit the first
    // one's signature.
    EXPECT_FALSE(parallel.toolCalls->at(1).gatewayExtraContent);
}

// Three tables probe the decoder: message shapes and how many calls survive, argument forms and
// how they re-encode, and envelopes that must raise the missing-message error.
TEST(GatewayDecode, EdgeCasesOfTheReply) {
    struct Row {
        const char *message;
        std::optional<int> calls; // absent: no tool-call list
        QString content;
    };
    // Traced per row. An empty list stays a list of 0. Null content gives an empty string and no
    // list. Array content and a string tool_calls are both dropped. Calls without a function name,
    // or with a numeric name, are skipped, leaving only "ok" (1). A list that holds a non-object
    // entry yields no list at all, not a partial one.
    const Row rows[] = {
        {R"({"role":"assistant","content":"hi","tool_calls":[]})", 0, str("hi")},
        {R"({"role":"assistant","content":null})", std::nullopt, QString()},
        {R"({"role":"assistant","content":["x"],"tool_calls":"no"})", std::nullopt, QString()},
        {R"({"role":"assistant","tool_calls":[{"id":"a"},{"function":{"arguments":"{}"}},{"function":{"name":3}},
            {"function":{"name":"ok"}}]})",
         1, QString()},
        {R"({"role":"assistant","tool_calls":[{"function":{"name":"a"}}, 5]})", std::nullopt, QString()},
    };
    for (const Row &row : rows) {
        const OllamaMessage m = GatewayClient::decodeChatResponse(completion(row.message));
        EXPECT_EQ(m.content, row.content) << row.message;
        // Compares an optional count so "no list" and "empty list" stay distinct.
        EXPECT_EQ(m.toolCalls ? std::optional<int>(m.toolCalls->size()) : std::nullopt, row.calls) << row.message;
    }

    struct ArgRow {
        const char *call;
        JSONValue::Object arguments;
        std::optional<QString> raw;
        bool extra;
    };
    // Traced per row. An object where a string is expected gives no raw text and empty arguments.
    // Text that is not JSON, or JSON that is not an object, is kept raw with empty parsed
    // arguments. A valid object string fills both. extra_content given as an array is kept, while
    // the string "sig" is dropped.
    const ArgRow args[] = {
        {R"({"id":"1","function":{"name":"f","arguments":{"city":"Oslo"}}})", {}, std::nullopt, false},
        {R"({"id":"1","function":{"name":"f","arguments":"not json {"}})", {}, str("not json {"), false},
        {R"({"id":"1","function":{"name":"f","arguments":"[1,2]"}})", {}, str("[1,2]"), false},
        {R"({"id":"1","function":{"name":"f","arguments":"{\"n\":2}"},"extra_content":"sig"})",
         {{str("n"), 2}},
         str("{\"n\":2}"),
         false},
        {R"({"id":"1","function":{"name":"f"},"extra_content":[1]})", {}, std::nullopt, true},
    };
    for (const ArgRow &row : args) {
        const OllamaMessage m =
            GatewayClient::decodeChatResponse(completion(QByteArray("{\"tool_calls\":[") + row.call + "]}"));
        ASSERT_EQ(m.toolCalls->size(), 1) << row.call;
        const OllamaToolCall &c = m.toolCalls->at(0);
        EXPECT_EQ(c.function.arguments, row.arguments) << row.call;
        EXPECT_EQ(c.gatewayRawArguments, row.raw) << row.call;
        EXPECT_EQ(c.gatewayExtraContent.has_value(), row.extra) << row.call;
        // Re-encoding sends the text it arrived with, or "{}" when there was none.
        const QString sent = GatewayClient::encodeMessage(m)
                                 .asObject()[str("tool_calls")]
                                 .asArray()[0]
                                 .asObject()[str("function")]
                                 .asObject()[str("arguments")]
                                 .asString();
        EXPECT_EQ(sent, row.raw.value_or(str("{}"))) << row.call;
    }

    // None of these has an object at choices[0].message: empty or non-object choices, a choice
    // without message, a string message, no choices key, a top-level array, and a bare number.
    const char *missing[] = {R"({"choices":[]})",
                             R"({"choices":[5]})",
                             R"({"choices":[{"index":0}]})",
                             R"({"choices":[{"message":"hi"}]})",
                             R"({"id":"x"})",
                             R"([{"message":{}}])",
                             "3"};
    for (const char *body : missing) {
        try {
            GatewayClient::decodeChatResponse(body);
            // Reached only if decoding returned normally, which none of these bodies may do.
            ADD_FAILURE() << body;
        } catch (const GatewayError &e) {
            EXPECT_EQ(e.description(), missingMessage) << body;
        }
    }
    // Truncated JSON fails in the parser with JSONError rather than as a missing message.
    EXPECT_THROW(GatewayClient::decodeChatResponse("{\"choices\":"), JSONError);
}

// Checks the whole request: POST to the chat path, and a bearer header built from the bundle key.
// It also checks the JSON content type and a body with sorted keys, a fixed max_tokens of 4096 and
// the tool copied unchanged.
TEST(GatewayChat, SendsBearerKeyAndBodyToTheChatPath) {
    Fixture f;
    f.server.script("/v1/chat/completions", {LoopbackServer::json(fixture(str("wire/openai-chat-reply.json")))});
    const JSONValue::Object tool = JSONValue::fromJson(fixture(str("wire/openai-chat-toolcalls-request.json")))
                                       .asObject()[str("tools")]
                                       .asArray()[0]
                                       .asObject();
    const OllamaMessage reply =
        await(f.client.chat(str("google/gemini-3.5-flash-lite"), {message(str("user"), str("Hi"))}, {tool}));
    EXPECT_EQ(reply.content, str("Hello! How can I assist you today?"));

    ASSERT_EQ(f.chats().size(), 1u);
    const auto request = f.chats()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Authorization"), "Bearer " + key.toStdString());
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.bodyBytes(), "{\"max_tokens\":4096,\"messages\":[{\"content\":\"Hi\",\"role\":\"user\"}],"
                                   "\"model\":\"google/gemini-3.5-flash-lite\",\"tools\":[" +
                                       JSONValue(tool).toJson() + "]}");

    // With an empty tool list the tools key is left out rather than sent as [].
    await(f.client.chat(str("m"), {message(str("user"), str("Hi"))}, {}));
    EXPECT_FALSE(bodyOf(f.chats()[1]).asObject().contains(str("tools")));
}

// In a two-turn exchange, the first reply asks for two calls. The test appends tool results and
// sends again, then inspects that second request.
TEST(GatewayChat, ToolCallsGoBackByteForByte) {
    Fixture f;
    // Odd spacing, an escape and a fraction: all must survive the round trip exactly.
    const QByteArray extra = R"({ "google" : {"thought_signature": "<Sig\u0041=>", "n": 1.50} })";
    const QByteArray rawArgs = R"({\n  \"location\" : \"Paris\"\n})";
    // The first scripted reply is the tool-call completion and the second a plain answer, one for
    // each chat call below.
    f.server.script("/v1/chat/completions",
                    {LoopbackServer::json(completion(R"({"role":"assistant","content":null,"tool_calls":[
                        {"id":"function-call-1","type":"function","extra_content":)" +
                                                     extra + R"(,
                         "function":{"name":"get_current_temperature","arguments":")" +
                                                     rawArgs + R"("}},
                        {"id":"function-call-2","type":"function","function":{"name":"get_current_temperature","arguments":"{\"location\":\"London\"}"}}]})")),
                     LoopbackServer::json(fixture(str("wire/openai-chat-reply.json")))});

    QList<OllamaMessage> history{message(str("user"), str("Check the weather in Paris and London."))};
    const OllamaMessage asked = await(f.client.chat(str("google/gemini-3-flash"), history, {}));
    ASSERT_EQ(asked.toolCalls->size(), 2);
    EXPECT_EQ(asked.toolCalls->at(0).function.arguments.value(str("location")).asString(), str("Paris"));
    // Appends the decoded assistant message unchanged plus one tool result per call id, giving
    // four messages in all.
    history << asked
            << OllamaMessage{str("tool"), str("{\"temp\":\"15C\"}"), std::nullopt, str("get_current_temperature"),
                             str("function-call-1")}
            << OllamaMessage{str("tool"), str("{\"temp\":\"12C\"}"), std::nullopt, str("get_current_temperature"),
                             str("function-call-2")};
    await(f.client.chat(str("google/gemini-3-flash"), history, {}));

    const QByteArray sent = f.chats()[1].bodyBytes();
    // Substring checks prove the extra content and raw arguments go back as received rather than
    // re-serialised; the count of one shows the second call gains no extra_content key.
    EXPECT_TRUE(sent.contains("\"extra_content\":" + extra)) << sent.toStdString();
    EXPECT_TRUE(sent.contains("\"arguments\":\"" + rawArgs + "\"")) << sent.toStdString();
    EXPECT_EQ(sent.count("extra_content"), 1);
    const JSONValue::Array messages = bodyOf(f.chats()[1]).asObject()[str("messages")].asArray();
    ASSERT_EQ(messages.size(), 4);
    // The assistant turn arrived with null content and is resent as null.
    EXPECT_TRUE(messages[1].asObject()[str("content")].isNull());
    EXPECT_EQ(messages[1].asObject()[str("tool_calls")].asArray()[1].asObject()[str("id")].asString(),
              str("function-call-2"));
    EXPECT_EQ(messages[2].asObject()[str("tool_call_id")].asString(), str("function-call-1"));
    // The tool name is held on the message but never sent.
    EXPECT_FALSE(messages[2].asObject().contains(str("tool_name")));
}

// Each row scripts one reply and expects exact text. The gateway's own error message gets a
// "Gateway error: " prefix, and a plain string error field is used as is. The 404 model fixture
// gives a text naming the requested model. A non-JSON body gives "HTTP error", and a 2xx without
// choices the missing-message text. A reply that echoes the key has it masked as "[key]".
TEST(GatewayChat, EveryErrorEndsInItsText) {
    const QByteArray gemini = fixture(str("wire/gemini-openai-compat-error-400.json"));
    struct Row {
        LoopbackServer::Reply reply;
        QString expected;
    };
    const Row rows[] = {
        {LoopbackServer::json(fixture(str("wire/openai-error.json")), 401),
         str("Gateway error: Incorrect API key provided: "
             "sk-svcac****************************************************r-IL. "
             "You can find your API key at https://platform.openai.com/account/api-keys.")},
        {LoopbackServer::json(fixture(str("wire/openai-error-404-model.json")), 404),
         str("The gateway has no model m. Pick another model in Settings.")},
        {LoopbackServer::json(gemini, 400),
         str("Gateway error: Function call is missing a thought_signature in functionCall parts. This is required "
             "for tools to work correctly, and missing thought_signature may lead to degraded model performance. "
             "Additional data, function call `default_api:mcp_everything_echo` , position 2. please refer to "
             "https://ai.google.dev/gemini-api/docs/thought-signatures for more details.")},
        {LoopbackServer::json(R"({"error":"quota"})", 429), str("Gateway error: quota")},
        {LoopbackServer::json("\xFF\xFE", 502), str("Gateway error: HTTP error")},
        {LoopbackServer::json(R"({"choices":[]})"), missingMessage},
        {LoopbackServer::json(R"({"error":{"message":"bad key test-key-9f2c!"}})", 401),
         str("Gateway error: bad key [key]!")},
    };
    Fixture f;
    for (const Row &row : rows) {
        f.server.script("/v1/chat/completions", {row.reply});
        EXPECT_EQ(failureText<GatewayError>(f.client.chat(str("m"), {message(str("user"), str("x"))}, {})),
                  row.expected);
    }
    // A 2xx reply that is not JSON is the parser's error.
    for (int status : {200, 201}) {
        f.server.script("/v1/chat/completions", {LoopbackServer::json("<html>", status)});
        // Only non-emptiness is checked, since the wording belongs to the JSON parser.
        EXPECT_FALSE(failureText<JSONError>(f.client.chat(str("m"), {message(str("user"), str("x"))}, {})).isEmpty());
    }
}

// A missing and an empty key both stop chat with a fixed message and make embed return nullopt;
// the server must see no request at all.
TEST(GatewayChat, NoKeyOrUnsafeAddressSendsNothing) {
    for (const std::optional<QString> &apiKey : {std::optional<QString>(), std::optional<QString>(QString())}) {
        Fixture f(apiKey);
        EXPECT_EQ(failureText<GatewayError>(f.client.chat(str("m"), {message(str("user"), str("x"))}, {})),
                  str("This build has no Vercel AI Gateway key."));
        EXPECT_EQ(await(f.client.embed(str("m"), str("x"))), std::nullopt);
        EXPECT_TRUE(f.server.requests().empty());
    }

    // Refused bases: a non-loopback IP and a public host over plain http, a non-http scheme, and
    // text that is not a URL. Also refused are https without a host and a name that only begins
    // with loopback digits. Each must raise unsafeBaseURL without the key in its description.
    for (const char *base : {"http://192.0.2.7/v1", "http://ai-gateway.vercel.sh/v1", "ftp://127.0.0.1/v1", "not a url",
                             "https:///v1", "http://127.0.0.1.example.com/v1"}) {
        StaticBundleInfo bundle({{str("MizzGatewayAPIKey"), key}, {str("MizzGatewayBaseURL"), str(base)}});
        GatewayClient client(std::make_shared<QtHttpClient>(), &bundle);
        try {
            await(client.chat(str("m"), {message(str("user"), str("x"))}, {}));
            ADD_FAILURE() << base;
        } catch (const GatewayError &e) {
            EXPECT_EQ(e.kind(), GatewayError::Kind::unsafeBaseURL) << base;
            EXPECT_FALSE(e.description().contains(key));
        }
    }
    for (const char *safe : {"https://ai-gateway.vercel.sh/v1", "http://127.0.0.1:8080/v1", "http://127.9.9.9/v1",
                             "http://[::1]:9/v1", "http://localhost:3000/v1", "HTTPS://example.com"})
        EXPECT_TRUE(GatewayClient::isSafeBaseURL(QUrl(str(safe)))) << safe;
}

// A port with nothing listening yields a TransportError without the key. A hanging reply with a
// 300 ms timeout yields the fixed timeout text. Both show transport failures are not wrapped in
// GatewayError.
TEST(GatewayChat, TransportFailuresPassThroughUnchanged) {
    StaticBundleInfo bundle(
        {{str("MizzGatewayAPIKey"), key}, {str("MizzGatewayBaseURL"), str("http://127.0.0.1:%1/v1").arg(deadPort())}});
    GatewayClient dead(std::make_shared<QtHttpClient>(), &bundle);
    EXPECT_FALSE(failureText<TransportError>(dead.chat(str("m"), {message(str("user"), str("x"))}, {})).contains(key));

    Fixture f;
    f.client.setRequestTimeout(300ms);
    f.server.script("/v1/chat/completions", {hangingReply()});
    EXPECT_EQ(failureText<TransportError>(f.client.chat(str("m"), {message(str("user"), str("x"))}, {})),
              str("The request timed out."));
}

// Each row sends one oversized or malformed reply and expects a specific limit error, or success.
// The request must end within five seconds, and the next request must work, so a rejected reply
// leaves the client usable.
TEST(GatewayChat, HostileRepliesFailClearlyAndTheNextWorks) {
    // Content is spliced in unescaped, so callers pass only plain letters.
    const auto reply = [](const QByteArray &content, const QByteArray &calls = "[]") {
        return completion("{\"role\":\"assistant\",\"content\":\"" + content + "\",\"tool_calls\":" + calls + "}");
    };
    // Builds an array of count identical calls whose arguments are argumentBytes 'a' characters;
    // calls(2, 3) gives two calls, each with arguments "aaa".
    const auto calls = [](int count, qsizetype argumentBytes) {
        const QByteArray call = R"({"id":"c","type":"function","function":{"name":"remember","arguments":")" +
                                QByteArray(argumentBytes, 'a') + "\"}}";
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
    // Worked sizes: 300,000 calls of about 74 bytes pass 16 MiB, and four million "[]," entries
    // stay near 12 MiB but hold too many values. 4,194,305 characters is one over the text limit,
    // 257 calls one over 256, and 65,537 argument bytes one over 64 KiB. The success rows sit
    // exactly at 256 calls and at 64 KiB. A 100,000-byte non-JSON 500 body is cut to 4096
    // characters plus an ellipsis.
    const Row rows[] = {
        {reply("x", calls(300'000, 1)), str("The server’s reply was larger than 16 MiB.")},
        {"[" + QByteArray("[],").repeated(4 * 1024 * 1024) + "[]]", str("The reply holds too many values to read.")},
        {reply(QByteArray(4 * 1024 * 1024 + 1, 'a')), str("The reply’s text is longer than 4194304 characters.")},
        {reply("x", calls(257, 1)), str("The reply asks for 257 tool calls; at most 256 are read.")},
        {reply("x", calls(1, 64 * 1024 + 1)), str("A tool call’s arguments are longer than 64 KiB.")},
        {reply("x", calls(256, 1024)), {}, 200, 256},
        {reply("x", calls(1, 64 * 1024)), {}, 200, 1},
        {QByteArray(100'000, 'e'), QString(4096, u'e') + str("…"), 500},
    };
    Fixture f;
    // Ten seconds leaves room for the large bodies, while each row must still finish within five.
    f.client.setRequestTimeout(10s);
    for (const Row &row : rows) {
        // The reply under test comes first, then a good one for the follow-up request.
        f.server.script("/v1/chat/completions",
                        {LoopbackServer::json(row.body, row.status), LoopbackServer::json(reply("fine"))});
        QElapsedTimer clock;
        clock.start();
        if (row.expected.isEmpty())
            EXPECT_EQ(await(f.client.chat(str("m"), {message(str("user"), str("x"))}, {})).toolCalls->size(),
                      row.calls);
        else
            EXPECT_EQ(
                failureText<GatewayError>(f.client.chat(str("m"), {message(str("user"), str("x"))}, {})).toStdString(),
                (str("Gateway error: ") + row.expected).toStdString());
        EXPECT_LT(clock.elapsed(), 5'000) << row.expected.toStdString();
        EXPECT_EQ(await(f.client.chat(str("m"), {message(str("user"), str("x"))}, {})).content, str("fine"));
    }
}

// structured appends a JSON-only instruction to the prompt and sends temperature 0 with a strict
// json_schema response format. When the first attempt fails, it retries once with the same
// messages, temperature and model but no response_format.
TEST(GatewayStructured, RetriesOnceWithoutTheSchema) {
    const JSONValue::Object schema = JSONValue::fromJson(fixture(str("wire/openai-chat-structured-request.json")))
                                         .asObject()[str("response_format")]
                                         .asObject()[str("json_schema")]
                                         .asObject()[str("schema")]
                                         .asObject();
    const QByteArray answer = fixture(str("wire/openai-chat-structured-content.json")).trimmed();
    const QByteArray okReply = completion(
        JSONValue(JSONValue::Object{{str("role"), str("assistant")}, {str("content"), QString::fromUtf8(answer)}})
            .toJson());

    Fixture f;
    // The 400 reply fails the first attempt; the second succeeds, and its content comes back as
    // the raw string.
    f.server.script(
        "/v1/chat/completions",
        {LoopbackServer::json(fixture(str("wire/openai-error-404-model.json")), 400), LoopbackServer::json(okReply)});
    EXPECT_EQ(await(f.client.structured(str("m"), str("Compress this."), schema)), QString::fromUtf8(answer));
    ASSERT_EQ(f.chats().size(), 2u);
    const JSONValue::Object first = bodyOf(f.chats()[0]).asObject();
    const JSONValue::Object second = bodyOf(f.chats()[1]).asObject();
    EXPECT_EQ(
        first[str("messages")].toJson(),
        QByteArray(
            R"([{"content":"Compress this.\nReturn only valid JSON matching the requested schema.","role":"user"}])"));
    EXPECT_EQ(first[str("temperature")].toJson(), "0");
    EXPECT_EQ(first[str("response_format")].toJson(), R"({"json_schema":{"name":"mizz_memory_compression","schema":)" +
                                                          JSONValue(schema).toJson() +
                                                          R"(,"strict":true},"type":"json_schema"})");
    EXPECT_FALSE(second.contains(str("response_format")));
    EXPECT_EQ(second[str("messages")], first[str("messages")]);
    EXPECT_EQ(second[str("temperature")], first[str("temperature")]);
    EXPECT_EQ(second[str("model")].asString(), str("m"));

    // A reply without a message also counts as a failed first attempt; the second error is the one raised.
    f.server.clearRequests();
    f.server.script("/v1/chat/completions", {LoopbackServer::json(R"({"choices":[]})"),
                                             LoopbackServer::json(fixture(str("wire/openai-error.json")), 401)});
    EXPECT_TRUE(failureText<GatewayError>(f.client.structured(str("m"), str("p"), schema))
                    .startsWith(str("Gateway error: Incorrect API key")));
    // Two requests: exactly one retry, and no more.
    EXPECT_EQ(f.chats().size(), 2u);

    f.server.clearRequests();
    // A first attempt that succeeds sends one request only, so the retry happens only after a
    // failure.
    f.server.script("/v1/chat/completions", {LoopbackServer::json(okReply)});
    await(f.client.structured(str("m"), str("p"), schema));
    EXPECT_EQ(f.chats().size(), 1u);
}

// embed posts input and model to the embeddings path with the bearer key and returns the first
// vector. An empty embedding is a valid empty vector. Each bad reply, and a cancelled request,
// yields nullopt rather than an error.
TEST(GatewayEmbed, ReadsTheFirstVectorAndNeverFails) {
    Fixture f;
    f.server.script("/v1/embeddings", {LoopbackServer::json(fixture(str("wire/openai-embeddings.json")))});
    const auto vector = await(f.client.embed(str("alibaba/qwen3-embedding-0.6b"), str("hello")));
    ASSERT_TRUE(vector);
    EXPECT_EQ(*vector, (Embedding{0.0023064255f, -0.009327292f, -0.0028842222f}));
    const auto request = f.server.requests("/v1/embeddings")[0];
    EXPECT_EQ(request.bodyBytes(), QByteArray(R"({"input":"hello","model":"alibaba/qwen3-embedding-0.6b"})"));
    EXPECT_EQ(request.header("Authorization"), "Bearer " + key.toStdString());

    f.server.script("/v1/embeddings", {LoopbackServer::json(R"({"data":[{"embedding":[]}]})")});
    EXPECT_EQ(await(f.client.embed(str("m"), str("x"))), Embedding{});

    // Rejected in turn: no data item, a non-number element, a wrong key, a value too large for
    // float, and data as an object. Non-JSON text and an HTTP 401 are rejected too.
    const LoopbackServer::Reply bad[] = {
        LoopbackServer::json(R"({"data":[]})"),
        LoopbackServer::json(R"({"data":[{"embedding":[0.1,true]}]})"),
        LoopbackServer::json(R"({"data":[{"vector":[0.1]}]})"),
        LoopbackServer::json(R"({"data":[{"embedding":[1e300]}]})"),
        LoopbackServer::json(R"({"data":{"embedding":[0.1]}})"),
        LoopbackServer::json("not json"),
        LoopbackServer::json(fixture(str("wire/openai-error.json")), 401),
    };
    for (const auto &reply : bad) {
        f.server.script("/v1/embeddings", {reply});
        EXPECT_EQ(await(f.client.embed(str("m"), str("x"))), std::nullopt) << reply.body.toStdString();
    }

    // With a 30-second timeout and a hanging reply, only the cancellation fired after 50 ms can
    // end the call early; the elapsed check shows it did.
    f.client.setRequestTimeout(30s);
    f.server.script("/v1/embeddings", {hangingReply()});
    CancellationToken cancel;
    QTimer::singleShot(50, [cancel] { cancel.cancel(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(await(f.client.embed(str("m"), str("x"), cancel)), std::nullopt);
    EXPECT_LT(clock.elapsed(), 10'000);
}

// The redirecting server answers every POST with a 307 to another loopback port. The request must
// fail as a GatewayError and the target must record nothing, so the redirect is not followed with
// the key.
TEST(GatewayChat, RedirectsNeverCarryTheKeyElsewhere) {
    LoopbackServer elsewhere;
    elsewhere.script("/steal", {LoopbackServer::json(fixture(str("wire/openai-chat-reply.json")))});
    httplib::Server redirecting;
    redirecting.Post(".*", [&](const httplib::Request &, httplib::Response &res) {
        res.status = 307;
        res.set_header("Location", "http://localhost:" + std::to_string(elsewhere.port()) + "/steal");
    });
    // Binding first lets the test read the free port; the loop below waits until the thread is
    // listening, so the first request is not refused.
    const int port = redirecting.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { redirecting.listen_after_bind(); });
    while (!redirecting.is_running()) std::this_thread::sleep_for(1ms);
    {
        // Scoping the bundle and client ends them before the server is stopped and its thread
        // joined.
        StaticBundleInfo bundle(
            {{str("MizzGatewayAPIKey"), key}, {str("MizzGatewayBaseURL"), str("http://127.0.0.1:%1/v1").arg(port)}});
        GatewayClient client(std::make_shared<QtHttpClient>(), &bundle);
        EXPECT_TRUE(failureText<GatewayError>(client.chat(str("m"), {message(str("user"), str("x"))}, {}))
                        .startsWith(str("Gateway error: ")));
    }
    // stop() makes listen_after_bind return, so the thread can be joined.
    redirecting.stop();
    thread.join();
    EXPECT_TRUE(elsewhere.requests().empty());
}
