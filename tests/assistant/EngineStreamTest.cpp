/*
 * Checks turns whose model replies arrive as streams. The helpers build gateway chunk events, and
 * the fixture records every reply piece and withdrawal the engine signals. One test streams text,
 * then a tool call split over several chunks, then a final answer; the other stops a local
 * line-delimited stream at its first piece.
 */
#include "EngineHarness.h"

#include <QElapsedTimer>

using namespace std::chrono_literals;

namespace {

// Each event is "data: " plus compact JSON and a blank line; an empty finish gives a null
// finish_reason rather than leaving the key out.
QByteArray sseEvent(const QJsonObject &delta, const QString &finish = {}) {
    QJsonObject choice{{u"index"_qs, 0}, {u"delta"_qs, delta}};
    choice.insert(u"finish_reason"_qs, finish.isEmpty() ? QJsonValue() : QJsonValue(finish));
    return "data: " + jsonText({{u"object"_qs, u"chat.completion.chunk"_qs}, {u"choices"_qs, QJsonArray{choice}}}) +
           "\n\n";
}

// A tool-call delta at index 0 that carries only a fragment of the arguments string; the three
// fragments below join to {"color":"mint"}.
QJsonObject argumentsPiece(const QString &piece) {
    return {{u"tool_calls"_qs,
             QJsonArray{QJsonObject{{u"index"_qs, 0}, {u"function"_qs, QJsonObject{{u"arguments"_qs, piece}}}}}}};
}

} // namespace

class StreamTurnTest : public EngineHarness {
protected:
    // What the engine reported while the turn ran: text pieces, and "↺" for a withdrawal.
    QStringList reported;
    // Must follow makeEngine, since it connects to the engine that call creates.
    void listen() {
        QObject::connect(engine.get(), &AssistantEngine::replyText,
                         [this](const QString &text) { reported.append(text); });
        QObject::connect(engine.get(), &AssistantEngine::replyWithdrawn, [this] { reported.append(u"↺"_qs); });
    }
};

TEST_F(StreamTurnTest, TextBeforeAToolCallIsWithdrawnAndTheAnswerStreams) {
    // Only the first tool-call chunk carries the id, type and name, and its arguments are empty.
    const QJsonObject firstCall{
        {u"index"_qs, 0},
        {u"id"_qs, u"call_1"_qs},
        {u"type"_qs, u"function"_qs},
        {u"function"_qs, QJsonObject{{u"name"_qs, u"set_pet_appearance"_qs}, {u"arguments"_qs, u""_qs}}}};
    const std::string sse = "text/event-stream";
    server.script(
        "/v1/chat/completions",
        {LoopbackServer::streamed({sseEvent({{u"role"_qs, u"assistant"_qs}, {u"content"_qs, u"Let me check."_qs}}),
                                   sseEvent({{u"tool_calls"_qs, QJsonArray{firstCall}}}),
                                   sseEvent(argumentsPiece(u"{\"col"_qs)), sseEvent(argumentsPiece(u"or\":\"mi"_qs)),
                                   sseEvent(argumentsPiece(u"nt\"}"_qs), u"tool_calls"_qs), "data: [DONE]\n\n"},
                                  sse, 20ms),
         LoopbackServer::streamed({sseEvent({{u"content"_qs, u"Done, "_qs}}),
                                   sseEvent({{u"content"_qs, u"mint it is."_qs}}, u"stop"_qs), "data: [DONE]\n\n"},
                                  sse, 20ms)});
    AssistantEngine &engine = makeEngine(Provider::gateway);
    listen();

    const AssistantReply reply = await(engine.respond(u"Turn mint"_qs));

    EXPECT_EQ(reply.text, u"Done, mint it is."_qs);
    // Pieces that arrive together may be read together, so the answer is compared as a whole.
    ASSERT_GE(reported.size(), 3);
    // The text streamed before the tool call is reported, then withdrawn once the call arrives.
    EXPECT_EQ(reported.mid(0, 2), (QStringList{u"Let me check."_qs, u"↺"_qs}));
    EXPECT_EQ(reported.mid(2).join(QString()), u"Done, mint it is."_qs);
    EXPECT_EQ(settings->appearance().color, PetAppearance::Color::mint); // the arguments came whole
    const auto requests = server.requests("/v1/chat/completions");
    ASSERT_EQ(requests.size(), 2u);
    for (const auto &request : requests) EXPECT_TRUE(jsonBody(request).value(u"stream"_qs).toBool());
    EXPECT_EQ(jsonBody(requests[1]).value(u"messages"_qs).toArray().size(), 3); // the continuation as before
    // Only the user's message and the final answer stay in the conversation; the withdrawn text
    // and the tool exchange do not.
    ASSERT_EQ(engine.conversation().messages().size(), 2);
    EXPECT_EQ(engine.conversation().messages()[1].content, u"Done, mint it is."_qs);
}

TEST_F(StreamTurnTest, AStoppedTurnEndsAtOnceAndLeavesNothing) {
    server.route("/api/chat", [](const LoopbackServer::Request &) {
        // The 20s argument, set against the 5s bound checked below, means the turn must end
        // without waiting out the stream.
        return LoopbackServer::streamed({R"({"message":{"role":"assistant","content":"Once upon"},"done":false})"
                                         "\n",
                                         R"({"message":{"role":"assistant","content":" a time"},"done":true})"
                                         "\n"},
                                        "application/x-ndjson", 20s);
    });
    AssistantEngine &engine = makeEngine(Provider::local);
    listen();
    CancellationToken stop;
    // The token is captured by copy and still stops this turn, so its copies share one
    // cancellation state; it is cancelled on the first piece.
    QObject::connect(&engine, &AssistantEngine::replyText, [stop](const QString &) { stop.cancel(); });

    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(await(engine.respond(u"Tell me a story"_qs, stop)), TurnStopped);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(reported, QStringList{u"Once upon"_qs});
    // A stopped turn adds no messages, no turn count and no memory.
    EXPECT_TRUE(engine.conversation().messages().isEmpty());
    EXPECT_EQ(engine.conversation().turns(), 0);
    EXPECT_TRUE(storedRecords().isEmpty());
}
