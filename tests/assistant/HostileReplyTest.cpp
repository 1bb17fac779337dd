// Hostile model replies through the whole engine and a real HTTP exchange: each turn ends
// with a bounded amount of tool work or a clear error, and the next message goes through.
#include "EngineHarness.h"

#include "model/JSONValue.h"
#include "model/MizzError.h"

#include <QElapsedTimer>

namespace {

// `count` calls of create_apple_note, in the wire form of the chosen server.
QByteArray noteCalls(int count, bool gateway) {
    // Gateway calls carry an id and a type, and their arguments are a JSON string with escaped
    // quotes. Local calls carry their arguments as a nested object. Titles N0, N1 and so on keep
    // each call distinct, and a count of 0 gives "[]".
    QByteArray list = "[";
    for (int i = 0; i < count; ++i) {
        // A comma goes before every element except the first, so the array stays valid JSON at any
        // count.
        if (i) list += ',';
        const QByteArray title = "N" + QByteArray::number(i);
        if (gateway)
            list += R"({"id":"c)" + QByteArray::number(i) +
                    R"(","type":"function","function":{"name":"create_apple_note","arguments":"{\"title\":\")" + title +
                    R"(\",\"body\":\"x\"}"}})";
        else
            list += R"({"function":{"name":"create_apple_note","arguments":{"title":")" + title + R"(","body":"x"}}})";
    }
    return list + "]";
}

QByteArray replyWith(bool gateway, const QByteArray &content, const QByteArray &toolCalls = {}) {
    // The content goes through JSONValue, so brackets, asterisks and quotes in it stay characters
    // of one JSON string rather than becoming JSON structure.
    QByteArray message = R"({"role":"assistant","content":)" + JSONValue(QString::fromUtf8(content)).toJson();
    if (!toolCalls.isEmpty()) message += R"(,"tool_calls":)" + toolCalls;
    message += '}';
    // The gateway form wraps the message in choices[0]. The local form puts the message at the top
    // level with done set to true.
    if (gateway) return R"({"choices":[{"index":0,"message":)" + message + "}]}";
    return R"({"model":"qwen3:4b","message":)" + message + R"(,"done":true})";
}

class HostileReplyTest : public EngineHarness {};

} // namespace

TEST_F(HostileReplyTest, EachReplyCostsABoundedTurnAndTheNextMessageWorks) {
    // 100,000 '[' are followed by 200,000 '*' characters, and the row expects them back unchanged
    // as the turn's text.
    const QByteArray nestedText = QByteArray(100'000, '[') + QByteArray("**").repeated(100'000);
    // Each link is 21 bytes, so 40,000 of them make 840,000 bytes. The row expects the text
    // trimmed, without the final space.
    const QByteArray links = QByteArray("[a](https://e.org/b) ").repeated(40'000);
    struct Row {
        const char *name;
        bool gateway;
        QByteArray body;
        QString error;    // empty: the turn works
        int notesRun = 0; // tool calls executed
        QByteArray text = "Done.";
    };
    const Row rows[] = {
        {"100,000 tool calls, local", false, replyWith(false, "", noteCalls(100'000, false)),
         u"Ollama returned an invalid response: The reply holds too many values to read."_qs},
        {"100,000 tool calls, gateway", true, replyWith(true, "", noteCalls(100'000, true)),
         u"Gateway error: The reply holds too many values to read."_qs},
        {"as many tool calls as a reply may hold", false, replyWith(false, "", noteCalls(256, false)), {}, 8},
        {"100,000 nested [ and **", false, replyWith(false, nestedText), {}, 0, nestedText},
        {"40,000 links", true, replyWith(true, links), {}, 0, links.trimmed()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const char *path = row.gateway ? "/v1/chat/completions" : "/api/chat";
        const QByteArray done = replyWith(row.gateway, "Done.");
        const QByteArray next = replyWith(row.gateway, "Next.");
        // Only a reply whose tool calls run needs a follow-up answer, which is "Done." after the
        // tool results are sent. A failing or text-only reply is followed directly by the answer
        // to the second message.
        if (row.error.isEmpty() && row.notesRun > 0)
            server.script(path,
                          {LoopbackServer::json(row.body), LoopbackServer::json(done), LoopbackServer::json(next)});
        else
            server.script(path, {LoopbackServer::json(row.body), LoopbackServer::json(next)});
        // The calls are cleared so that notesRun counts only this row's executions.
        notes->calls.clear();
        AssistantEngine &engine = makeEngine(row.gateway ? Provider::gateway : Provider::local);

        QElapsedTimer clock;
        clock.start();
        if (row.error.isEmpty()) {
            EXPECT_EQ(await(engine.respond(u"Go"_qs)).text, QString::fromUtf8(row.text));
        } else {
            try {
                await(engine.respond(u"Go"_qs));
                ADD_FAILURE() << "the turn should fail";
            } catch (const MizzError &error) {
                EXPECT_EQ(error.description(), row.error);
            }
        }
        // 20 seconds only catches a turn that never ends.
        EXPECT_LT(clock.elapsed(), 20'000); // a hang, not a speed figure
        EXPECT_EQ(notes->calls.size(), row.notesRun);
        if (row.notesRun > 0) {
            // Every call is answered, in order: the first eight ran, the rest were refused.
            JSONValue sent;
            for (const auto &request : server.requests(path)) {
                const JSONValue body = JSONValue::fromJson(request.bodyBytes());
                // Requests with a "format" field are skipped, and the last request without one is
                // kept, which is the one carrying the tool answers.
                if (!body.asObject().contains(u"format"_qs)) sent = body;
            }
            const JSONValue::Array messages = sent.asObject()[u"messages"_qs].asArray();
            // The count is two leading messages, then the assistant message with the calls, then
            // one answer per call: 2 + 1 + 256 = 259.
            ASSERT_EQ(messages.size(), 2 + 1 + 256);
            // Tool answers start at index 3, so index 10 holds the eighth call's answer, the last
            // one allowed to run.
            EXPECT_EQ(messages[3 + 7].asObject()[u"content"_qs].asString(), u"done"_qs);
            EXPECT_EQ(messages.last().asObject()[u"content"_qs].asString(),
                      u"Tool error: too many tool calls in one reply."_qs);
        }

        EXPECT_EQ(await(engine.respond(u"And now?"_qs)).text, u"Next."_qs);
        // The harness is reset inside the loop so the next row gets a fresh engine and a fresh
        // server script.
        TearDown();
    }
}
