/*
 * Checks how the engine turns a conversation into memory records through one structured chat
 * request to the gateway. Each test scripts the reply of "/v1/chat/completions", builds a gateway
 * engine, calls compress and then reads the store once the engine's memory work has ended.
 * Together the tests pin the prompt and schema that are sent, which parts of a well-formed answer
 * are kept, and that any other answer shape, or a failed request, stores nothing.
 */
#include "EngineHarness.h"

namespace {

using Kind = MemoryRecord::Kind;

// Joins count memory objects of one kind, numbered from 1, whose importance is written as "0."
// followed by the number. For example, items(3) gives importances 0.1, 0.2 and 0.3, and item 10
// reads "0.10", which parses as 0.1.
QString items(int count, const QString &kind = u"semantic"_qs) {
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(QStringLiteral(R"({"kind":"%1","text":"Durable fact %2","importance":0.%2})").arg(kind).arg(i));
    return list.join(QLatin1Char(','));
}

class CompressionTest : public EngineHarness {
protected:
    // Runs one compression whose structured answer is `answer`; returns (kind, text) of what was stored.
    QList<std::pair<Kind, QString>> compressWith(const QString &answer) {
        // The answer is captured by value, so the route keeps its own copy after this method
        // returns.
        server.route("/v1/chat/completions", [answer](const LoopbackServer::Request &) { return gatewayChat(answer); });
        makeEngine(Provider::gateway);
        await(engine->compress(u"user: I love green tea\nassistant: Noted!"_qs));
        QList<std::pair<Kind, QString>> stored;
        // storedRecords waits for pending memory work first, so the list holds what this
        // compression stored.
        for (const MemoryRecord &r : storedRecords()) stored.append({r.kind, r.text});
        return stored;
    }
};

TEST_F(CompressionTest, StoresTheSummaryAndTheFirstEightItems) {
    // Ten items are offered; the checks below expect the summary first and then only items 1 to 8.
    const auto stored = compressWith(u"{\"summary\":\"Chatted about tea.\",\"memories\":["_qs + items(10) + u"]}"_qs);
    ASSERT_EQ(stored.size(), 9);
    EXPECT_EQ(stored[0], std::make_pair(Kind::summary, u"Chatted about tea."_qs));
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(stored[i], std::make_pair(Kind::semantic, QStringLiteral("Durable fact %1").arg(i)));

    const QList<MemoryRecord> records = storedRecords();
    // 0.55 is set on the summary although the answer gives it no importance; records[3] is item 3,
    // whose written importance is 0.3.
    EXPECT_DOUBLE_EQ(records[0].importance, 0.55);
    EXPECT_DOUBLE_EQ(records[3].importance, 0.3);
    for (const MemoryRecord &r : records) EXPECT_EQ(r.embedding, unitVector());

    // One structured request carrying the prompt and the strict schema; one embedding per stored text.
    const auto requests = server.requests("/v1/chat/completions");
    ASSERT_FALSE(requests.empty());
    const QJsonObject body = jsonBody(requests[0]);
    const QString prompt = body.value(u"messages"_qs).toArray()[0].toObject().value(u"content"_qs).toString();
    // The fixed instructions end in a newline, and the conversation follows verbatim.
    EXPECT_TRUE(prompt.startsWith(
        u"Compress this conversation into a short factual summary. Extract only durable user facts/preferences "
        u"(semantic) and repeated requested ways of working (procedural). Omit small talk, assistant claims, and "
        u"sensitive facts unless the user explicitly asked to remember them. Do not infer.\n"
        u"user: I love green tea\nassistant: Noted!"_qs));
    const QJsonObject schema =
        body.value(u"response_format"_qs).toObject().value(u"json_schema"_qs).toObject().value(u"schema"_qs).toObject();
    // QJsonObject equality ignores key order, so only the keys, types, enums and required lists
    // must match.
    const QJsonObject expectedSchema = QJsonDocument::fromJson(R"({"type":"object",
        "properties":{"summary":{"type":"string"},
                      "memories":{"type":"array","items":{"type":"object",
                          "properties":{"kind":{"type":"string","enum":["semantic","procedural"]},
                                        "text":{"type":"string"},"importance":{"type":"number"}},
                          "required":["kind","text","importance"]}}},
        "required":["summary","memories"]})")
                                           .object();
    EXPECT_EQ(schema, expectedSchema);
    // Nine embeddings: one for the summary and one for each of the eight kept items.
    EXPECT_EQ(server.requests("/v1/embeddings").size(), 9u);
}

TEST_F(CompressionTest, KindsAreTakenByExactRawValue) {
    // "episodic" is kept although the schema's enum omits it, while "Semantic" and "opinion" match
    // no kind exactly and are dropped. The extra key on the procedural item does not stop it from
    // being stored.
    const auto stored = compressWith(QString::fromUtf8(R"({"summary":"  ","memories":[
        {"kind":"episodic","text":"An episode kind","importance":0.2},
        {"kind":"Semantic","text":"Capitalised kind","importance":0.9},
        {"kind":"procedural","text":"Answer in French","importance":1.7,"extra":true},
        {"kind":"opinion","text":"Unknown kind","importance":0.5}]})"));
    // A summary of spaces is not empty and goes to the store, which trims it away.
    EXPECT_EQ(stored, (QList<std::pair<Kind, QString>>{{Kind::episodic, u"An episode kind"_qs},
                                                       {Kind::procedural, u"Answer in French"_qs}}));
    EXPECT_DOUBLE_EQ(storedRecords()[1].importance, 1.0); // bounded by the store
}

TEST_F(CompressionTest, AnythingButTheExactShapeStoresNothing) {
    // Each answer here stores nothing: an empty summary with no memories, an absent key, an item
    // without a numeric importance, a non-string summary, JSON wrapped in prose or a code fence,
    // or a top-level array.
    const char *answers[] = {
        R"({"summary":"","memories":[]})",
        R"({"summary":"Tea talk."})",
        R"({"memories":[]})",
        R"({"summary":"Tea talk.","memories":[{"kind":"semantic","text":"Likes tea"}]})",
        R"({"summary":"Tea talk.","memories":[{"kind":"semantic","text":"Likes tea","importance":"high"}]})",
        R"({"summary":42,"memories":[]})",
        "Here you go: {\"summary\":\"Tea talk.\",\"memories\":[]}",
        "```json\n{\"summary\":\"Tea talk.\",\"memories\":[]}\n```",
        "[]",
    };
    for (const char *answer : answers) {
        SCOPED_TRACE(answer);
        EXPECT_TRUE(compressWith(QString::fromUtf8(answer)).isEmpty());
        // Dropping the engine makes the next compressWith start from a new engine and store; after
        // the last round, TearDown finds no engine and only flushes the store.
        engine.reset();
    }
}

TEST_F(CompressionTest, FailedRequestIsSilent) {
    // Every chat request gets a 404, so the second attempt fails as the first did.
    server.route("/v1/chat/completions", [](const LoopbackServer::Request &) {
        return LoopbackServer::json(R"({"error":{"message":"model not found"}})", 404);
    });
    makeEngine(Provider::gateway);
    await(engine->compress(u"user: hi"_qs));
    EXPECT_TRUE(storedRecords().isEmpty());
    EXPECT_EQ(server.requests("/v1/chat/completions").size(), 2u); // with and without the schema
}

} // namespace
