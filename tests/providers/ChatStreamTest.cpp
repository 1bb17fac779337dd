/*
 * Checks that chat replies from the two providers decode to the same message whether they are sent
 * whole or streamed, and that a broken stream fails with a precise reason. The stream decoders
 * take a fixture in pieces of varied sizes through feed(), which returns any new text, and then
 * finish(), which returns the complete message; each result is compared with what the whole-reply
 * decoder gives. End-to-end tests script a loopback server to send NDJSON lines or server-sent
 * events with delays between them, then call each client's streamChat with a text callback and, in
 * one case, a cancellation token. A last test checks that the HTTP client's size cap counts
 * streamed bytes.
 */
#include "ProviderTestSupport.h"

#include "model/OllamaMessage.h"
#include "platform/BundleInfo.h"
#include "providers/GatewayClient.h"
#include "providers/OllamaClient.h"
#include "support/Fixtures.h"

#include <QElapsedTimer>
#include <functional>

using namespace std::chrono_literals;

namespace {

// Content types the scripted server sends: one JSON object per line for Ollama, and server-sent
// events for the gateway.
const std::string ndjson = "application/x-ndjson";
const std::string sse = "text/event-stream";

// Wraps a bare message object into a one-choice completion, so the gateway decoder can read
// fixtures that hold only the message.
QByteArray completion(const QByteArray &messageJson) {
    return "{\"id\":\"c1\",\"choices\":[{\"index\":0,\"message\":" + messageJson + ",\"finish_reason\":\"stop\"}]}";
}

// Feeds the body in pieces of `size` bytes (0: whole); returns the message and the text pieces.
template <typename Stream> std::pair<OllamaMessage, QString> decodeStreamed(const QByteArray &body, qsizetype size) {
    Stream stream;
    QString text;
    // A size of 0 becomes the body length, so the loop runs once with the whole body; for example,
    // 10 bytes at size 3 go in as 3, 3, 3 and 1. An empty body skips the loop and goes straight to
    // finish().
    const qsizetype step = size > 0 ? size : body.size();
    for (qsizetype at = 0; at < body.size(); at += step) text += stream.feed(body.mid(at, step));
    return {stream.finish(), text};
}

// The lines of a fixture as pieces a server sends one by one.
std::vector<QByteArray> linesOf(const QByteArray &body) {
    std::vector<QByteArray> pieces;
    for (const QByteArray &line : body.split('\n'))
        if (!line.isEmpty()) pieces.push_back(line + '\n');
    return pieces;
}

// Each nonempty fixture line becomes its own event, ended by the blank line that closes an event;
// the fixtures therefore hold one event per line.
std::vector<QByteArray> eventsOf(const QByteArray &body) {
    std::vector<QByteArray> pieces;
    for (const QByteArray &event : body.split('\n'))
        if (!event.isEmpty()) pieces.push_back(event + "\n\n");
    return pieces;
}

// A user message with text only; the remaining optional fields stay empty.
OllamaMessage user(const QString &text) { return {str("user"), text, std::nullopt, std::nullopt, std::nullopt}; }

struct OllamaFixture {
    LoopbackServer server;
    std::shared_ptr<QtHttpClient> http = std::make_shared<QtHttpClient>();
    OllamaClient client{http};
    // Scripts a listing with one model before configure, so any listing the client asks for finds
    // it; the 3 s timeout keeps a failing test from hanging.
    OllamaFixture() {
        server.script("/api/tags", {LoopbackServer::json(tagsListing({str("qwen3:4b")}))});
        client.configure(server.url().toString());
        client.setRequestTimeout(3s);
    }
};

struct GatewayFixture {
    LoopbackServer server;
    // Members initialise in declaration order, so server exists before this reads its URL;
    // requests therefore go to /v1 on the loopback server with a test key.
    StaticBundleInfo bundle{{{str("MizzGatewayAPIKey"), str("test-key")},
                             {str("MizzGatewayBaseURL"), server.url().toString() + str("/v1")}}};
    std::shared_ptr<QtHttpClient> http = std::make_shared<QtHttpClient>();
    // The client holds a pointer to bundle, which is declared earlier and is therefore destroyed
    // after the client.
    GatewayClient client{http, &bundle};
    GatewayFixture() { client.setRequestTimeout(3s); }
};

} // namespace

TEST(ChatStreamDecode, StreamedAndWholeRepliesGiveTheSameMessage) {
    struct Row {
        const char *whole;
        const char *streamed;
        bool gateway;
        bool wholeIsMessage; // the fixture holds the message alone
    };
    const Row rows[] = {
        {"ollama-chat-reply.json", "ollama-chat-reply-stream.ndjson", false, false},
        {"ollama-chat-toolcalls.json", "ollama-chat-toolcalls-stream.ndjson", false, false},
        {"ollama-chat-toolcalls-derived-id-index.json", "ollama-chat-toolcalls-derived-id-index-stream.ndjson", false,
         false},
        {"openai-chat-reply.json", "openai-chat-reply-stream.sse", true, false},
        {"openai-chat-toolcalls.json", "openai-chat-toolcalls-stream.sse", true, false},
        {"openai-chat-toolcalls-extra-content-parallel.json", "openai-chat-toolcalls-extra-content-parallel-stream.sse",
         true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.streamed);
        QByteArray whole = fixture(str("wire/") + QString::fromLatin1(row.whole));
        // For rows whose fixture holds only the message, it is wrapped into a full completion
        // before decoding.
        if (row.wholeIsMessage) whole = completion(whole);
        const QByteArray streamed = fixture(str("wire/") + QString::fromLatin1(row.streamed));
        // The expected message comes from the whole-reply decoder of the matching provider.
        const OllamaMessage expected = row.gateway ? GatewayClient::decodeChatResponse(whole) : ollamaChatReply(whole);
        // Piece boundaries fall everywhere: inside lines, strings and escapes.
        for (qsizetype size : {qsizetype(1), qsizetype(5), qsizetype(64), qsizetype(0)}) {
            const auto [message, text] = row.gateway ? decodeStreamed<GatewayChatStream>(streamed, size)
                                                     : decodeStreamed<OllamaChatStream>(streamed, size);
            // The piece size goes into the failure message to show which split broke the decoding.
            EXPECT_EQ(message.toJSONValue(), expected.toJSONValue()) << size;
            EXPECT_EQ(text, expected.content);
            // Whether tool calls are present is compared on its own as well as within the JSON
            // form.
            EXPECT_EQ(message.toolCalls.has_value(), expected.toolCalls.has_value());
        }
    }
    // The signature goes back exactly as the stream carried it.
    const auto [message, text] = decodeStreamed<GatewayChatStream>(
        fixture(str("wire/openai-chat-toolcalls-extra-content-parallel-stream.sse")), 3);
    // Pieces of 3 bytes cut through the signature string; encoding the message again must still
    // carry it byte for byte.
    EXPECT_TRUE(GatewayClient::encodeMessage(message).toJson().contains(
        R"("extra_content":{"google":{"thought_signature":"<Signature A>"}})"));
}

TEST(ChatStreamDecode, BrokenStreamsFailWithTheirReason) {
    const QByteArray ollamaLine = R"({"message":{"role":"assistant","content":"Hi"},"done":false})"
                                  "\n";
    const QByteArray sseEvent =
        "data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"Hi\"},\"finish_reason\":null}]}\n\n";
    struct Row {
        QByteArray body;
        bool gateway;
        QString error; // the description, or empty for a JSONError
    };
    const Row rows[] = {
        {ollamaLine, false, str("")}, // never done
        {ollamaLine + fixture(str("wire/ollama-error-midstream.ndjson")).split('\n')[4], false,
         str("Ollama says: an error was encountered while running the model")},
        {ollamaLine + "{not json}\n", false, str("")},
        {sseEvent, true, str("Gateway error: The reply ended before it was complete.")},
        {sseEvent + "data: {\"error\":{\"message\":\"Upstream overloaded\",\"type\":\"server_error\"}}\n\n", true,
         str("Gateway error: Upstream overloaded")},
        {sseEvent + "data: {\"error\":{\"code\":500}}\n\n", true,
         str("Gateway error: The reply is an error without a message.")},
        {sseEvent + "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":0,\"function\":{\"arguments\":\"" +
             QByteArray(Wire::maxArgumentBytes + 1, 'x') + "\"}}]}}]}\n\n",
         true, str("Gateway error: ") + Wire::argumentsRefusal()},
    };
    for (const Row &row : rows) {
        // The trace is cut at 120 bytes because the last body is longer than
        // Wire::maxArgumentBytes.
        SCOPED_TRACE(row.body.left(120).toStdString());
        try {
            // Pieces of 7 bytes cut lines and events in the middle, so failures must not depend on
            // where the boundaries fall.
            if (row.gateway)
                decodeStreamed<GatewayChatStream>(row.body, 7);
            else
                decodeStreamed<OllamaChatStream>(row.body, 7);
            // ADD_FAILURE rather than FAIL, so the loop goes on to the remaining rows.
            ADD_FAILURE() << "expected a failure";
        } catch (const JSONError &error) {
            // A JSONError passes for a row with empty text; for an Ollama row with text, it passes
            // only when its description starts with "The reply ended".
            if (!row.error.isEmpty() && !row.gateway) {
                EXPECT_TRUE(error.description().startsWith(str("The reply ended")))
                    << error.description().toStdString();
            } else {
                EXPECT_TRUE(row.error.isEmpty()) << error.description().toStdString();
            }
        } catch (const MizzError &error) {
            // Any other error must carry exactly the row's description.
            EXPECT_EQ(error.description(), row.error);
        }
    }
}

TEST(OllamaStreamChat, TextArrivesWhileTheServerIsStillSending) {
    OllamaFixture f;
    f.server.script("/api/chat", {LoopbackServer::streamed(
                                     linesOf(fixture(str("wire/ollama-chat-reply-stream.ndjson"))), ndjson, 120ms)});
    QStringList pieces;
    QElapsedTimer clock;
    // -1 means that no text has arrived yet; the callback stamps the first arrival only.
    qint64 firstText = -1;
    clock.start();
    const OllamaMessage message = await(f.client.streamChat({user(str("hi"))}, {}, {[&](const QString &text) {
                                                                if (firstText < 0) firstText = clock.elapsed();
                                                                pieces.append(text);
                                                            }}));
    const qint64 total = clock.elapsed();
    EXPECT_EQ(message.content, str("Hello! How are you today?"));
    // Lines that arrive together come as one piece, as a few may on a busy machine.
    EXPECT_EQ(pieces.join(QString()), message.content);
    // More than three pieces shows that text was handed on as it came in, not all at once at the
    // end.
    EXPECT_GT(pieces.size(), 3);
    // Seven gaps of 120 ms follow the first piece; its text came before them.
    EXPECT_GE(total - firstText, 600);
    // The request body must ask the server to stream.
    EXPECT_EQ(bodyOf(f.server.requests("/api/chat").front()).asObject().value(str("stream")), JSONValue(true));
}

TEST(OllamaStreamChat, AWholeAnswerACutStreamAndAStop) {
    OllamaFixture f;
    // A server that ignores "stream" answers whole.
    f.server.script("/api/chat", {LoopbackServer::json(fixture(str("wire/ollama-chat-toolcalls.json")))});
    QStringList pieces;
    const auto collect = [&](const QString &text) { pieces.append(text); };
    const OllamaMessage whole = await(f.client.streamChat({user(str("weather?"))}, {}, {collect}));
    EXPECT_EQ(whole.toJSONValue(), ollamaChatReply(fixture(str("wire/ollama-chat-toolcalls.json"))).toJSONValue());
    // This whole reply gives no text pieces to the callback.
    EXPECT_TRUE(pieces.isEmpty());

    // Cut after two lines: the text so far came; the server was reached, so the reply is broken,
    // however the cut shows (a lost connection or a body that just stops).
    const auto lines = linesOf(fixture(str("wire/ollama-chat-reply-stream.ndjson")));
    // Only the first two lines are sent, 30 ms apart, and the final true has the server cut the
    // reply.
    f.server.script("/api/chat", {LoopbackServer::streamed({lines[0], lines[1]}, ndjson, 30ms, true)});
    EXPECT_EQ(failureText<OllamaError>(f.client.streamChat({user(str("hi"))}, {}, {collect})),
              OllamaError::invalidResponse(Wire::cutShortDetail).description());
    // The text of the two lines that did arrive was still delivered.
    EXPECT_EQ(pieces.join(QString()), str("Hello!"));

    // Cancelling ends the request at once, long before the server would finish.
    f.server.script("/api/chat", {LoopbackServer::streamed(lines, ndjson, 1s)});
    CancellationToken stop;
    QElapsedTimer clock;
    clock.start();
    (void)failureText<OllamaError>(
        f.client.streamChat({user(str("hi"))}, {}, {[&](const QString &) { stop.cancel(); }, stop}));
    // Under 900 ms, which is less than one 1 s gap, so the request ended right after the first
    // piece.
    EXPECT_LT(clock.elapsed(), 900);
}

TEST(GatewayStreamChat, ArgumentsSplitMidStringAssembleAndTextStreams) {
    GatewayFixture f;
    f.server.script(
        "/v1/chat/completions",
        {LoopbackServer::streamed(eventsOf(fixture(str("wire/openai-chat-toolcalls-stream.sse"))), sse, 40ms),
         LoopbackServer::streamed(eventsOf(fixture(str("wire/openai-chat-reply-stream.sse"))), sse, 40ms),
         LoopbackServer::json(fixture(str("wire/openai-chat-reply.json")))});
    // The first scripted reply streams tool calls whose arguments are split inside strings; no
    // callbacks are given.
    const OllamaMessage calls = await(f.client.streamChat(str("m"), {user(str("weather?"))}, {}, {}));
    EXPECT_EQ(calls.toJSONValue(),
              GatewayClient::decodeChatResponse(fixture(str("wire/openai-chat-toolcalls.json"))).toJSONValue());

    QStringList pieces;
    const auto collect = [&](const QString &text) { pieces.append(text); };
    EXPECT_EQ(await(f.client.streamChat(str("m"), {user(str("hi"))}, {}, {collect})).content,
              str("Hello! How can I assist you today?"));
    EXPECT_EQ(pieces.join(QString()), str("Hello! How can I assist you today?"));
    // The streamed text came in more than one piece.
    EXPECT_GT(pieces.size(), 1);
    pieces.clear();
    // Answered whole: one piece.
    EXPECT_EQ(await(f.client.streamChat(str("m"), {user(str("hi"))}, {}, {collect})).content,
              str("Hello! How can I assist you today?"));
    // The third reply is plain JSON, so its whole text arrives as a single piece.
    EXPECT_EQ(pieces, QStringList{str("Hello! How can I assist you today?")});

    // front() is the first request made; the client sends stream=true and a max_tokens of 4096.
    const JSONValue body = bodyOf(f.server.requests("/v1/chat/completions").front());
    EXPECT_EQ(body.asObject().value(str("stream")), JSONValue(true));
    EXPECT_EQ(body.asObject().value(str("max_tokens")), JSONValue(4096));
}

TEST(GatewayStreamChat, ACutStreamIsABrokenReply) {
    GatewayFixture f;
    const auto events = eventsOf(fixture(str("wire/openai-chat-reply-stream.sse")));
    // Two events arrive, then the server cuts the connection.
    f.server.script("/v1/chat/completions", {LoopbackServer::streamed({events[0], events[1]}, sse, 30ms, true)});
    QStringList pieces;
    EXPECT_EQ(failureText<GatewayError>(f.client.streamChat(str("m"), {user(str("hi"))}, {},
                                                            {[&](const QString &text) { pieces.append(text); }})),
              GatewayError::invalidResponse(Wire::cutShortDetail).description());
    // Text from the events that did arrive still reached the callback before the failure.
    EXPECT_FALSE(pieces.isEmpty());
}

TEST(HttpStream, TheSizeCapCountsStreamedBytes) {
    LoopbackServer server;
    // Two chunks of 600 bytes come to 1200, which is 200 over the 1000-byte cap.
    server.script("/s", {LoopbackServer::streamed({QByteArray(600, 'a'), QByteArray(600, 'b')}, ndjson, 20ms)});
    QtHttpClient http;
    HttpRequest request;
    request.url = server.url().resolved(QUrl(str("/s")));
    request.maxReplyBytes = 1000;
    qint64 delivered = 0;
    EXPECT_THROW(await(http.stream(request,
                                   [&](const HttpResponse &head, const QByteArray &chunk) {
                                       EXPECT_EQ(head.contentType, "application/x-ndjson");
                                       delivered += chunk.size();
                                       return true;
                                   })),
                 ReplyTooLargeError);
    // The bytes handed to the callback never pass the cap, so the second 600-byte chunk is not
    // delivered whole.
    EXPECT_LE(delivered, 1000);
}
