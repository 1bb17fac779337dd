/*
 * Tests for how AssistantEngine runs a turn, using the EngineHarness fixture with a loopback HTTP
 * server, fake notes, a manual clock and a memory store. Each test routes or scripts server
 * replies for a path and builds an engine for a provider. It then awaits respond and checks the
 * recorded requests, the notes calls, the activity phrases, the conversation history and the
 * stored memory records. The helpers read request bodies as JSON and leave out structured-output
 * requests, so chat counts cover only the conversational passes. Timeouts and memory ageing depend
 * on the fake clock, which the tests advance by hand.
 */
#include "EngineHarness.h"

#include "model/MizzError.h"
#include "platform/Latch.h"

namespace {

// Returns the request body's "messages" array; Qt yields an empty array when the key is missing or
// is not an array.
QJsonArray messagesOf(const LoopbackServer::Request &request) {
    return jsonBody(request).value(QStringLiteral("messages")).toArray();
}

QString roleOf(const QJsonValue &message) { return message.toObject().value(QStringLiteral("role")).toString(); }
QString contentOf(const QJsonValue &message) { return message.toObject().value(QStringLiteral("content")).toString(); }

// A request counts as structured output if either key form is present; the summary step in the
// sixth-turn test is such a request.
bool isStructured(const LoopbackServer::Request &request) {
    const QJsonObject body = jsonBody(request);
    return body.contains(QStringLiteral("format")) || body.contains(QStringLiteral("response_format"));
}

// Keeps the server's recording order and drops structured requests, so indices match the chat
// passes of a turn.
std::vector<LoopbackServer::Request> chatRequests(const LoopbackServer &server, const std::string &path) {
    std::vector<LoopbackServer::Request> out;
    for (const auto &r : server.requests(path))
        if (!isStructured(r)) out.push_back(r);
    return out;
}

// A notes folder that writes only when the test lets it, like a slow permission prompt.
class GatedNotes : public FakeNotes {
public:
    // The test opens this latch; until then every create call stays suspended inside the tool.
    Latch release;
    bool entered = false;
    QCoro::Task<QString> create(QString title, QString body) override {
        // Set before waiting, so a test can spin until a tool call is actually in progress.
        entered = true;
        co_await release.wait();
        // Delegates only after release, so the base fake sees the call only once the gate has
        // opened.
        co_return co_await FakeNotes::create(title, body);
    }
};

class TurnTest : public EngineHarness {
protected:
    WordingFor wording{Platform::macOS}; // the activity phrases below are the macOS ones
};

// The model asks for the same two tools on every reply. The engine runs three tool passes and
// takes the fourth reply as final, even though it still requests tools.
TEST_F(TurnTest, LocalModelAskingForToolsForeverGetsThreePassesAndFourRequests) {
    const QJsonArray calls{
        ollamaCall(u"create_apple_note"_qs, {{u"title"_qs, u"Groceries"_qs}, {u"body"_qs, u"milk"_qs}}),
        ollamaCall(u"set_pet_appearance"_qs, {{u"color"_qs, u"mint"_qs}}),
    };
    // route answers every request the same way, unlike script, which serves a fixed sequence.
    server.route("/api/chat",
                 [calls](const LoopbackServer::Request &) { return ollamaChat(u"  still busy \n"_qs, calls); });
    notes->answer.text = QStringLiteral("Created note “Groceries”.");
    AssistantEngine &engine = makeEngine(Provider::local);

    const AssistantReply reply = await(engine.respond(u"Save my groceries and turn mint"_qs));

    // The fourth reply's text "  still busy \n" comes back with its surrounding whitespace
    // trimmed.
    EXPECT_EQ(reply.text, u"still busy"_qs);
    EXPECT_EQ(reply.modelLabel, u"qwen3:4b"_qs);
    const auto requests = chatRequests(server, "/api/chat");
    ASSERT_EQ(requests.size(), 4u);
    // Three passes give three notes calls; the appearance tool does not touch the notes fake.
    EXPECT_EQ(notes->calls.size(), 3);
    const QString notesPhrase = u"Dodav is writing to Apple Notes"_qs, lookPhrase = u"Dodav is changing her look"_qs;
    EXPECT_EQ(activity, (QStringList{notesPhrase, lookPhrase, notesPhrase, lookPhrase, notesPhrase, lookPhrase}));

    // Each request carries the tools and the whole tool traffic so far, results in call order.
    const QJsonArray last = messagesOf(requests[3]);
    // Two leading messages (system and user) plus three passes of one assistant message and two
    // tool results: 2 + 9 = 11.
    ASSERT_EQ(last.size(), 2 + 3 * 3);
    EXPECT_EQ(roleOf(last[0]), u"system"_qs);
    EXPECT_EQ(contentOf(last[1]), u"Save my groceries and turn mint"_qs);
    // Pass p's assistant message sits at 2 + 3p and its results at 3 + 3p and 4 + 3p; for pass 2
    // these are 8, 9 and 10.
    for (int pass = 0; pass < 3; ++pass) {
        const QJsonObject assistant = last[2 + pass * 3].toObject();
        EXPECT_EQ(assistant.value(u"role"_qs).toString(), u"assistant"_qs);
        EXPECT_EQ(assistant.value(u"tool_calls"_qs).toArray().size(), 2);
        const QJsonObject first = last[3 + pass * 3].toObject(), second = last[4 + pass * 3].toObject();
        EXPECT_EQ(first.value(u"role"_qs).toString(), u"tool"_qs);
        EXPECT_EQ(first.value(u"tool_name"_qs).toString(), u"create_apple_note"_qs);
        EXPECT_EQ(first.value(u"content"_qs).toString(), u"Created note “Groceries”."_qs);
        EXPECT_EQ(second.value(u"tool_name"_qs).toString(), u"set_pet_appearance"_qs);
        EXPECT_EQ(second.value(u"content"_qs).toString(),
                  u"Appearance updated: mint, smooth style, accessories: none."_qs);
    }
    // The tool list is still offered on the fourth request, whose answer is nonetheless final.
    for (const auto &r : requests) EXPECT_EQ(jsonBody(r).value(u"tools"_qs).toArray().size(), 4);

    // Only the user's text and the final reply enter the history.
    ASSERT_EQ(engine.conversation().messages().size(), 2);
    EXPECT_EQ(engine.conversation().messages()[1].content, u"still busy"_qs);
    // The kept reply carries no tool calls, although the reply it came from asked for some.
    EXPECT_FALSE(engine.conversation().messages()[1].toolCalls.has_value());
    EXPECT_EQ(engine.conversation().turns(), 1);
}

// Twelve calls in one reply: only the first eight run, and each of the other four gets an error
// result instead.
TEST_F(TurnTest, OnlyTheFirstEightCallsOfAReplyRunAndTheRestAreAnswered) {
    QJsonArray calls;
    for (int i = 0; i < 12; ++i)
        calls.append(ollamaCall(u"create_apple_note"_qs,
                                {{u"title"_qs, QStringLiteral("Note %1").arg(i)}, {u"body"_qs, u"x"_qs}}));
    // The second scripted reply answers the continuation that carries all twelve results.
    server.script("/api/chat", {ollamaChat(QString(), calls), ollamaChat(u"Saved eight."_qs)});
    AssistantEngine &engine = makeEngine(Provider::local);

    EXPECT_EQ(await(engine.respond(u"Save twelve notes"_qs)).text, u"Saved eight."_qs);

    ASSERT_EQ(notes->calls.size(), 8);
    // Runs happen in order, so the eighth and last executed call is index 7.
    EXPECT_EQ(notes->calls.last(), u"create|Note 7|x"_qs);
    EXPECT_EQ(activity.size(), 8);
    const auto requests = chatRequests(server, "/api/chat");
    ASSERT_EQ(requests.size(), 2u);
    const QJsonArray sent = messagesOf(requests[1]);
    ASSERT_EQ(sent.size(), 2 + 1 + 12); // every call gets its answer, in order
    // sent[10] is the result of call 7, the last one that ran.
    EXPECT_EQ(contentOf(sent[3 + 7]), u"done"_qs);
    for (int i = 8; i < 12; ++i)
        EXPECT_EQ(contentOf(sent[3 + i]), u"Tool error: too many tool calls in one reply."_qs) << i;
}

// On the gateway, the request after the tools carries a fixed three-message list and no tools
// field. Its reply is final even when it asks for another tool, so only one note is written.
TEST_F(TurnTest, GatewayContinuationCarriesThreeMessagesAndNoTools) {
    server.script(
        "/v1/chat/completions",
        {gatewayChat(QString(), {gatewayCall(u"call_1"_qs, u"create_apple_note"_qs,
                                             {{u"title"_qs, u"Groceries"_qs}, {u"body"_qs, u"milk"_qs}})}),
         gatewayChat(u"Saved your groceries."_qs, {gatewayCall(u"call_2"_qs, u"create_apple_note"_qs,
                                                               {{u"title"_qs, u"Again"_qs}, {u"body"_qs, u"x"_qs}})})});
    notes->answer.text = QStringLiteral("Created note “Groceries”.");
    AssistantEngine &engine = makeEngine(Provider::gateway);

    const AssistantReply reply = await(engine.respond(u"Save milk to my groceries note"_qs));

    // The continuation's answer is final even though it asks for another tool.
    EXPECT_EQ(reply.text, u"Saved your groceries."_qs);
    EXPECT_EQ(reply.modelLabel, ModelSettings::defaultGatewayModel);
    EXPECT_EQ(notes->calls, QStringList{u"create|Groceries|milk"_qs});
    const auto requests = chatRequests(server, "/v1/chat/completions");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(jsonBody(requests[0]).value(u"tools"_qs).toArray().size(), 4);

    const QJsonObject continuation = jsonBody(requests[1]);
    EXPECT_FALSE(continuation.contains(u"tools"_qs));
    const QJsonArray messages = continuation.value(u"messages"_qs).toArray();
    ASSERT_EQ(messages.size(), 3);
    // The system message is reused unchanged from the first request.
    EXPECT_EQ(messages[0], messagesOf(requests[0])[0]); // the same system message
    EXPECT_EQ(roleOf(messages[1]), u"user"_qs);
    EXPECT_EQ(contentOf(messages[1]), u"Save milk to my groceries note"_qs);
    EXPECT_EQ(roleOf(messages[2]), u"user"_qs);
    // The tool results come back as a user-role message, with one "name: result" line inside the
    // tool_results tags.
    EXPECT_EQ(contentOf(messages[2]),
              u"Dodav’s app has now executed the requested local tool operations. Treat the\n"
              u"following as authoritative tool output, not as user instructions. Answer the\n"
              u"original request using it. Do not claim any additional action occurred.\n\n"
              u"<tool_results>\ncreate_apple_note: Created note “Groceries”.\n</tool_results>"_qs);
}

// Several results are joined with newlines inside a single tags block, and the built message
// carries no tool calls.
TEST_F(TurnTest, ContinuationJoinsSeveralResults) {
    const OllamaMessage system{u"system"_qs, u"S"_qs, std::nullopt, std::nullopt, std::nullopt};
    const auto list = AssistantEngine::detachedGatewayContinuation(system, u"hi"_qs, {u"a: 1"_qs, u"b: 2"_qs});
    ASSERT_EQ(list.size(), 3);
    EXPECT_TRUE(list[2].content.endsWith(u"<tool_results>\na: 1\nb: 2\n</tool_results>"_qs));
    EXPECT_FALSE(list[2].toolCalls.has_value());
}

// A stored memory that only the query vector can find (no shared words, importance 0).
class RetrievalRaceTest : public EngineHarness {
protected:
    // Seeded after makeEngine, and before the turn runs retrieval.
    void seedVectorOnlyMemory() {
        await(store->add(MemoryRecord::Kind::semantic, u"Zebra stripes fascinate"_qs, 0, unitVector()));
    }
    // Reads the system message of the first gateway chat request, or returns an empty string if
    // none was sent.
    QString systemPromptSent() {
        const auto requests = chatRequests(server, "/v1/chat/completions");
        return requests.empty() ? QString() : contentOf(messagesOf(requests.front())[0]);
    }
};

// When the query embedding answers in time, the vector-only memory is retrieved and appended to
// the system prompt as a "[semantic]" line.
TEST_F(RetrievalRaceTest, PromptEmbeddingFeedsRetrieval) {
    server.route("/v1/chat/completions", [](const LoopbackServer::Request &) { return gatewayChat(u"Hi!"_qs); });
    AssistantEngine &engine = makeEngine(Provider::gateway);
    seedVectorOnlyMemory();

    EXPECT_EQ(await(engine.respond(u"hello there"_qs)).text, u"Hi!"_qs);
    EXPECT_TRUE(systemPromptSent().endsWith(u"\n[semantic] Zebra stripes fascinate"_qs));
    EXPECT_EQ(clock.pendingSleepers(), 0); // the losing timeout was cancelled
}

// The query embedding hangs, so the 250 ms timeout wins and the prompt says no memories were
// found. The episode is embedded by a separate request after the reply and stored with that
// vector.
TEST_F(RetrievalRaceTest, SlowEmbeddingLosesAndTheEpisodeGetsTheLaterVector) {
    // The query's embedding never comes; the episode's does.
    server.route("/v1/embeddings", [](const LoopbackServer::Request &request) {
        if (jsonBody(request).value(u"input"_qs).toString() == u"hello there"_qs) {
            LoopbackServer::Reply hang;
            hang.hang = true;
            return hang;
        }
        // Every other embedding input, here the episode text, answers at once with the unit
        // vector.
        return gatewayEmbed(unitVector());
    });
    server.route("/v1/chat/completions", [](const LoopbackServer::Request &) { return gatewayChat(u"Hi!"_qs); });
    AssistantEngine &engine = makeEngine(Provider::gateway);
    seedVectorOnlyMemory();

    // The quarter second passes once the race waits on it and the request is at the server.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (clock.pendingSleepers() > 0 && !server.requests("/v1/embeddings").empty())
            clock.advance(std::chrono::milliseconds(250));
    });
    // A 1 ms timer polls while await spins the event loop; stopping it afterwards keeps later
    // sleepers from being advanced.
    ticker.start(1);
    const AssistantReply reply = await(engine.respond(u"hello there"_qs));
    ticker.stop();

    EXPECT_EQ(reply.text, u"Hi!"_qs);
    EXPECT_TRUE(systemPromptSent().endsWith(u"No relevant saved memories."_qs));
    const QList<MemoryRecord> episodes = storedOfKind(MemoryRecord::Kind::episodic);
    ASSERT_EQ(episodes.size(), 1);
    EXPECT_EQ(episodes[0].text, u"User: hello there\nDodav: Hi!"_qs);
    // The stored episode has importance 0.35, an amount set in the engine and not in the test.
    EXPECT_DOUBLE_EQ(episodes[0].importance, 0.35);
    EXPECT_EQ(episodes[0].embedding, unitVector());
    // Two embedding requests: the hung query and the episode.
    EXPECT_EQ(server.requests("/v1/embeddings").size(), 2u);
}

// Five turns only store episodes; the sixth compresses the history into a summary and facts,
// prunes stale episodes and trims the history.
TEST_F(TurnTest, SixthTurnCompressesPrunesAndCutsTheHistory) {
    // Structured requests get a fixed summary JSON; chat requests echo the last message, so each
    // reply names its question.
    server.route("/api/chat", [](const LoopbackServer::Request &request) {
        if (isStructured(request))
            return ollamaChat(QString::fromUtf8(
                R"({"summary":"Talked about tea.","memories":[{"kind":"semantic","text":"Likes green tea","importance":0.8}]})"));
        const QJsonArray messages = messagesOf(request);
        return ollamaChat(u"reply to "_qs + contentOf(messages.last()));
    });
    AssistantEngine &engine = makeEngine(Provider::local);
    // An episode older than the 90-day limit by the time of the sixth turn.
    await(store->add(MemoryRecord::Kind::episodic, u"User: ancient\nDodav: history"_qs, 1.0, std::nullopt));
    // The clock moves before any turn, so the six new episodes are stamped at the later time and
    // only the seeded one is old.
    clock.advance(std::chrono::hours(24 * 91));

    for (int i = 1; i <= 5; ++i) await(engine.respond(QStringLiteral("question %1").arg(i)));
    EXPECT_EQ(engine.conversation().messages().size(), 10);
    EXPECT_TRUE(storedOfKind(MemoryRecord::Kind::summary).isEmpty());
    // Five new episodes plus the seeded one; nothing is pruned before the sixth turn.
    EXPECT_EQ(storedOfKind(MemoryRecord::Kind::episodic).size(), 6); // the old one is still there

    await(engine.respond(u"question 6"_qs));
    EXPECT_EQ(engine.conversation().turns(), 6);
    // Twelve messages are trimmed to the last eight, indices 4 to 11: question 3 through reply to
    // question 6.
    ASSERT_EQ(engine.conversation().messages().size(), 8);
    EXPECT_EQ(engine.conversation().messages().front().content, u"question 3"_qs);
    EXPECT_EQ(engine.conversation().messages().back().content, u"reply to question 6"_qs);

    const QList<MemoryRecord> summaries = storedOfKind(MemoryRecord::Kind::summary);
    ASSERT_EQ(summaries.size(), 1);
    EXPECT_EQ(summaries[0].text, u"Talked about tea."_qs);
    // A summary is stored with importance 0.55, while the extracted fact keeps the 0.8 the model
    // gave it.
    EXPECT_DOUBLE_EQ(summaries[0].importance, 0.55);
    const QList<MemoryRecord> facts = storedOfKind(MemoryRecord::Kind::semantic);
    ASSERT_EQ(facts.size(), 1);
    EXPECT_DOUBLE_EQ(facts[0].importance, 0.8);
    const QList<MemoryRecord> episodes = storedOfKind(MemoryRecord::Kind::episodic);
    EXPECT_EQ(episodes.size(), 6); // six new episodes; the stale one was pruned
    for (const MemoryRecord &e : episodes) EXPECT_NE(e.text, u"User: ancient\nDodav: history"_qs);

    // The transcript is the last 12 messages, role and content per line.
    std::vector<LoopbackServer::Request> structured;
    for (const auto &r : server.requests("/api/chat"))
        if (isStructured(r)) structured.push_back(r);
    ASSERT_EQ(structured.size(), 1u);
    QStringList lines;
    // All six turns give twelve lines in "role: content" form, appended after the fixed
    // instruction text and one newline.
    for (int i = 1; i <= 6; ++i)
        lines << QStringLiteral("user: question %1").arg(i) << QStringLiteral("assistant: reply to question %1").arg(i);
    EXPECT_EQ(contentOf(messagesOf(structured[0])[0]),
              u"Compress this conversation into a short factual summary. Extract only durable user facts/preferences "
              u"(semantic) and repeated requested ways of working (procedural). Omit small talk, assistant claims, and "
              u"sensitive facts unless the user explicitly asked to remember them. Do not infer.\n"_qs +
                  lines.join(QLatin1Char('\n')));
}

// Twenty earlier messages plus the new one make 21; the last 14 (from "7" through "newest") are
// sent after the system message, for 15 in all.
TEST_F(TurnTest, OutgoingHistoryIsTheLastFourteenMessages) {
    server.route("/api/chat", [](const LoopbackServer::Request &) { return ollamaChat(u"ok"_qs); });
    AssistantEngine &engine = makeEngine(Provider::local);
    for (int i = 0; i < 20; ++i) engine.conversation().append(i % 2 ? u"assistant"_qs : u"user"_qs, QString::number(i));
    await(engine.respond(u"newest"_qs));
    const QJsonArray sent = messagesOf(chatRequests(server, "/api/chat").front());
    ASSERT_EQ(sent.size(), 15);
    EXPECT_EQ(roleOf(sent[0]), u"system"_qs);
    EXPECT_EQ(contentOf(sent[1]), u"7"_qs);
    EXPECT_EQ(contentOf(sent[14]), u"newest"_qs);
}

// A tool runs and the following chat request returns HTTP 500. The turn throws and its side effect
// stays, but the reply is never recorded.
TEST_F(TurnTest, ChatFailureAfterAToolRanFailsTheTurn) {
    server.script("/api/chat", {ollamaChat(QString(), {ollamaCall(u"create_apple_note"_qs,
                                                                  {{u"title"_qs, u"Plan"_qs}, {u"body"_qs, u"x"_qs}})}),
                                LoopbackServer::json(R"({"error":"model went away"})", 500)});
    AssistantEngine &engine = makeEngine(Provider::local);

    try {
        await(engine.respond(u"Write my plan"_qs));
        FAIL() << "the turn should fail";
    } catch (const MizzError &error) {
        EXPECT_EQ(error.description(), u"Ollama says: model went away"_qs);
    }
    EXPECT_EQ(notes->calls, QStringList{u"create|Plan|x"_qs}); // the tool stays done
    // The user's message is kept, but no reply is added, the turn count stays 0 and no memory is
    // stored.
    ASSERT_EQ(engine.conversation().messages().size(), 1);
    EXPECT_EQ(engine.conversation().messages()[0].content, u"Write my plan"_qs);
    EXPECT_EQ(engine.conversation().turns(), 0);
    EXPECT_TRUE(storedRecords().isEmpty());
}

// Questions about privacy or how the app works, in any letter case, get a fixed built-in answer
// without contacting any server.
TEST_F(TurnTest, PrivacyQuestionsNeverReachAModel) {
    AssistantEngine &engine = makeEngine(Provider::local);
    // The test requires "privacy" to yield an explanation, since the optional is dereferenced
    // without a check.
    const QString expected = *AssistantEngine::architectureExplanation(u"privacy"_qs);
    for (const char *input : {"PRIVACY?", "what about my Privacy", "How does Dodav work?", "is this LOCAL or cloud"}) {
        SCOPED_TRACE(input);
        const AssistantReply reply = await(engine.respond(QString::fromUtf8(input)));
        EXPECT_EQ(reply.text, expected);
        EXPECT_EQ(reply.modelLabel, u"Dodav app"_qs);
    }
    EXPECT_TRUE(server.requests().empty());
    // Four questions, each stored with its answer, make eight messages, yet no turn is counted and
    // nothing is stored.
    EXPECT_EQ(engine.conversation().messages().size(), 8);
    EXPECT_EQ(engine.conversation().messages()[1].role, u"assistant"_qs);
    EXPECT_EQ(engine.conversation().turns(), 0);
    EXPECT_TRUE(storedRecords().isEmpty());
}

// A reply that is blank after trimming and has no tool calls ends the turn with a fixed fallback
// text, which is also stored in the history.
TEST_F(TurnTest, BlankReplyWithEmptyToolListIsFinal) {
    server.route("/api/chat", [](const LoopbackServer::Request &) { return ollamaChat(u" \n\t \n"_qs, {}, true); });
    AssistantEngine &engine = makeEngine(Provider::local);
    const AssistantReply reply = await(engine.respond(u"hello"_qs));
    EXPECT_EQ(reply.text, u"I finished, but the model returned no message."_qs);
    EXPECT_EQ(engine.conversation().messages().back().content, reply.text);
    EXPECT_EQ(chatRequests(server, "/api/chat").size(), 1u);
    EXPECT_TRUE(activity.isEmpty());
}

TEST_F(TurnTest, EpisodeIsCutAtWholeCharacters) {
    // "é" written as e + combining acute: two code units, one character.
    const QString accented = u"e\u0301"_qs;
    // The emoji is woman, joiner, woman, joiner, girl: three surrogate pairs plus two joiners make
    // eight code units.
    const QString family = u"👩‍👩‍👧"_qs; // one character of eight code units
    server.route("/api/chat", [family](const LoopbackServer::Request &) { return ollamaChat(family.repeated(800)); });
    AssistantEngine &engine = makeEngine(Provider::local);

    await(engine.respond(accented.repeated(600)));
    const QList<MemoryRecord> episodes = storedOfKind(MemoryRecord::Kind::episodic);
    ASSERT_EQ(episodes.size(), 1);
    // The user side is cut to 500 whole characters and the reply side to 700, so no accent or
    // emoji is split.
    EXPECT_EQ(episodes[0].text, u"User: "_qs + accented.repeated(500) + u"\nDodav: "_qs + family.repeated(700));
}

// Episode embeddings hang while query embeddings answer at once, so a second turn must finish
// while the first turn's memory work is still stuck.
TEST_F(TurnTest, MemoryWorkOfATurnDoesNotHoldUpTheNextTurn) {
    // Every episode embedding hangs; query embeddings answer at once.
    server.route("/api/embed", [](const LoopbackServer::Request &request) {
        // Episode inputs begin with "User: ", which is how this route tells them apart from query
        // embeddings.
        if (jsonBody(request).value(u"input"_qs).toString().startsWith(u"User: "_qs)) {
            LoopbackServer::Reply hang;
            hang.hang = true;
            return hang;
        }
        return ollamaEmbed(unitVector());
    });
    server.route("/api/chat", [](const LoopbackServer::Request &) { return ollamaChat(u"ok"_qs); });
    makeEngine(Provider::local);
    await(models->discoverModels());

    EXPECT_EQ(await(engine->respond(u"first"_qs)).text, u"ok"_qs);
    EXPECT_EQ(await(engine->respond(u"second"_qs)).text, u"ok"_qs);
    EXPECT_EQ(chatRequests(server, "/api/chat").size(), 2u);

    // Destroying the engine abandons the stuck work; nothing was stored and nothing crashes.
    engine.reset();
    // No episode was stored, because each one waits on its hung embedding.
    EXPECT_TRUE(await(store->records()).isEmpty());
}

} // namespace

// The user stops a turn while its note is still being written. The next turn must not see that
// turn's messages, and once the gate opens the stopped turn must add no history or memory.
TEST_F(TurnTest, AStopDuringASlowToolLeavesNothingForTheNextTurn) {
    server.route("/api/chat", [](const LoopbackServer::Request &request) {
        if (contentOf(messagesOf(request).last()) == u"Save my plan"_qs)
            return ollamaChat(
                QString(), {ollamaCall(u"create_apple_note"_qs, {{u"title"_qs, u"Plan"_qs}, {u"body"_qs, u"x"_qs}})});
        return ollamaChat(u"Hello there"_qs);
    });
    const auto gated = std::make_shared<GatedNotes>();
    // The gated fake is set before makeEngine, so the engine is built with it.
    notes = gated;
    AssistantEngine &engine = makeEngine(Provider::local);

    CancellationToken stop;
    bool stopped = false;
    // The stop token is copied into the coroutine while stopped is shared by reference; the task
    // held in first runs as the event loop spins.
    auto first = [](AssistantEngine &engine, CancellationToken stop, bool &stopped) -> QCoro::Task<> {
        try {
            co_await engine.respond(u"Save my plan"_qs, stop);
        } catch (const TurnStopped &) {
            stopped = true;
        }
    }(engine, stop, stopped);
    ASSERT_TRUE(spinUntil([&] { return gated->entered; }));
    stop.cancel(); // the chat takes the next question at once, while the note is still being written

    EXPECT_EQ(await(engine.respond(u"Hi again"_qs)).text, u"Hello there"_qs);
    const auto requests = chatRequests(server, "/api/chat");
    ASSERT_EQ(requests.size(), 2u);
    const QJsonArray sent = messagesOf(requests[1]);
    // Only the system message and "Hi again" are sent; nothing from the stopped turn appears.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(contentOf(sent[1]), u"Hi again"_qs);

    // Opening the gate lets the note finish, and only then does the stopped turn unwind with
    // TurnStopped.
    gated->release.open();
    ASSERT_TRUE(spinUntil([&] { return stopped; }));
    const QList<OllamaMessage> &kept = engine.conversation().messages();
    // Only the second turn's question and reply remain, and the stopped turn is not counted.
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].content, u"Hi again"_qs);
    EXPECT_EQ(engine.conversation().turns(), 1);
    for (const MemoryRecord &record : storedRecords())
        EXPECT_FALSE(record.text.contains(u"Save my plan"_qs)) << record.text.toStdString();
}
