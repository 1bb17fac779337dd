/*
 * Checks the engine's tools from catalog to execution. Catalog tests compare every schema with
 * per-platform fixtures and check which tools each set of integration switches offers. The
 * ToolsTest fixture calls engine->execute directly with a tool call and the user's input, which
 * the calendar write check reads. Refusals must leave the fakes untouched, while accepted calls
 * must reach them with their arguments and turn thrown failures into "Tool error:" text. remember
 * and set_pet_appearance must change the store and settings, and a tool added at run time must be
 * offered and still finish its call after removal.
 */
#include "EngineHarness.h"

#include "assistant/tools/ToolRegistry.h"
#include "platform/Latch.h"
#include "support/Fixtures.h"

#include <stdexcept>

namespace {

// QJsonDocument parses only an object or array at the top level, so the value is wrapped in
// brackets and taken back out; this also works for strings and numbers.
QJsonValue asJson(const JSONValue &value) { return QJsonDocument::fromJson("[" + value.toJson() + "]").array().at(0); }

// Reads function.name from each schema, keeping catalog order.
QStringList toolNames(const QList<JSONValue::Object> &tools) {
    QStringList names;
    for (const auto &tool : tools)
        names.append(tool.value(QStringLiteral("function")).asObject().value(QStringLiteral("name")).asString());
    return names;
}

OllamaToolCall call(const QString &name, JSONValue::Object arguments = {}) {
    OllamaToolCall c;
    c.function.name = name;
    c.function.arguments = std::move(arguments);
    return c;
}

class ToolsTest : public EngineHarness {
protected:
    WordingFor wording{Platform::macOS}; // the refusals below are the macOS texts
    // The default input is a plain request; rows that exercise the calendar write check pass their
    // own.
    QString run(const OllamaToolCall &c, const QString &input = QStringLiteral("please do it")) {
        return await(engine->execute(c, input));
    }
};

TEST(ToolCatalog, SchemasMatchTheHandWrittenCatalog) {
    for (const auto &[platform, file] : {std::pair(Platform::macOS, "assistant/tools.json"),
                                         std::pair(Platform::linuxDesktop, "assistant/tools-linux.json")}) {
        SCOPED_TRACE(file);
        const WordingFor wording(platform);
        const QJsonArray expected = QJsonDocument::fromJson(fixture(QString::fromUtf8(file))).array();
        // The catalog is read inside the loop, after wording is set for that platform.
        const QList<JSONValue::Object> &tools = AssistantEngine::allTools();
        ASSERT_EQ(tools.size(), expected.size());
        for (qsizetype i = 0; i < tools.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(asJson(tools[i]), expected.at(i));
        }
        // The schemas offered in a turn speak the same words.
        EXPECT_EQ(AssistantEngine::availableTools(IntegrationSettings{true, true, true}), tools);
    }
}

TEST(ToolCatalog, OfferedToolsFollowTheSwitches) {
    // Switches run notes, calendar, music. Default switches enable only notes, and remember and
    // set_pet_appearance are offered last under every setting.
    const struct {
        IntegrationSettings switches;
        QStringList names;
    } rows[] = {
        {IntegrationSettings{},
         {u"create_apple_note"_qs, u"update_apple_note"_qs, u"remember"_qs, u"set_pet_appearance"_qs}},
        {IntegrationSettings{false, false, false}, {u"remember"_qs, u"set_pet_appearance"_qs}},
        {IntegrationSettings{false, true, true},
         {u"read_calendar"_qs, u"create_calendar_event"_qs, u"control_apple_music"_qs, u"remember"_qs,
          u"set_pet_appearance"_qs}},
        {IntegrationSettings{true, true, true},
         {u"create_apple_note"_qs, u"update_apple_note"_qs, u"read_calendar"_qs, u"create_calendar_event"_qs,
          u"control_apple_music"_qs, u"remember"_qs, u"set_pet_appearance"_qs}},
    };
    for (const auto &row : rows) EXPECT_EQ(toolNames(AssistantEngine::availableTools(row.switches)), row.names);
}

TEST(ToolCatalog, ActivityPhrases) {
    const WordingFor onMac(Platform::macOS);
    // A name outside the catalog gets the generic phrase.
    const std::pair<const char *, const char16_t *> rows[] = {
        {"create_apple_note", u"Dodav is writing to Apple Notes"},
        {"update_apple_note", u"Dodav is updating an Apple Note"},
        {"read_calendar", u"Dodav is checking your calendar"},
        {"create_calendar_event", u"Dodav is adding an event to your calendar"},
        {"control_apple_music", u"Dodav is talking to Apple Music"},
        {"remember", u"Dodav is saving that to her memory"},
        {"set_pet_appearance", u"Dodav is changing her look"},
        {"open_browser", u"Dodav is using a tool"},
    };
    for (const auto &[name, phrase] : rows)
        EXPECT_EQ(AssistantEngine::activityDescription(call(QLatin1String(name))), QString::fromUtf16(phrase));
}

// A tool that throws what its "throw" argument names.
class ThrowingTool : public AssistantTool {
public:
    QString name() const override { return QStringLiteral("fail"); }
    JSONValue::Object schema() const override { return functionSchema(u"Fails.", {}, std::nullopt); }
    QString activity() const override { return QStringLiteral("Failing"); }
    // The three thrown kinds are the engine's own error type, a standard exception, and a value
    // that is no exception at all; with no "throw" argument, the call succeeds.
    QCoro::Task<QString> execute(OllamaToolCall call, ToolContext) const override {
        const QString kind = textArgument(call, QStringLiteral("throw")).value_or(QString());
        if (kind == u"mizz") throw MizzError(QStringLiteral("Notes is not running."));
        if (kind == u"std") throw std::runtime_error("disk full");
        if (kind == u"other") throw 42;
        co_return QStringLiteral("done");
    }
};

TEST(ToolRegistry, WhateverAToolThrowsBecomesAToolError) {
    std::vector<std::unique_ptr<AssistantTool>> tools;
    tools.push_back(std::make_unique<ThrowingTool>());
    const ToolRegistry registry(std::move(tools));
    // Only settings is set; this tool reads nothing from the context.
    const ToolContext context{.settings = std::make_shared<AppSettings>()};
    // MizzError and std::exception messages follow the "Tool error: " prefix, and anything else
    // gets a fixed sentence, so no throw leaves the registry.
    const std::pair<const char16_t *, const char16_t *> rows[] = {
        {u"none", u"done"},
        {u"mizz", u"Tool error: Notes is not running."},
        {u"std", u"Tool error: disk full"},
        {u"other", u"Tool error: the operation failed."},
    };
    for (const auto &[thrown, result] : rows)
        EXPECT_EQ(await(registry.execute(call(u"fail"_qs, {{u"throw"_qs, thrown}}), context)),
                  QString::fromUtf16(result));
}

// Refusals and argument checks: the integration is never touched.
TEST_F(ToolsTest, RefusalsComeBackAsToolErrors) {
    makeEngine(Provider::local);
    const JSONValue::Object fullEvent{{u"title"_qs, u"Lunch"},
                                      {u"start"_qs, u"2026-03-15T12:00:00+01:00"},
                                      {u"end"_qs, u"2026-03-15T13:00:00+01:00"}};
    // The switch check runs before the argument checks, so an update with no arguments at all is
    // still refused for its disabled integration. A value of the wrong type counts as absent.
    // Update modes and tool names match only in exact case, which is why "Append" and "Remember"
    // are rejected.
    const struct {
        IntegrationSettings switches;
        OllamaToolCall call;
        const char *input;
        const char16_t *result;
    } rows[] = {
        {{false, true, true},
         call(u"create_apple_note"_qs, {{u"title"_qs, u"a"}, {u"body"_qs, u"b"}}),
         "save a note",
         u"Tool error: Apple Notes is disabled in Settings."},
        {{false, true, true}, call(u"update_apple_note"_qs), "x", u"Tool error: Apple Notes is disabled in Settings."},
        {{true, false, true}, call(u"read_calendar"_qs), "x", u"Tool error: Apple Calendar is disabled in Settings."},
        {{true, false, true},
         call(u"create_calendar_event"_qs, fullEvent),
         "add a meeting",
         u"Tool error: Apple Calendar is disabled in Settings."},
        {{true, true, false},
         call(u"control_apple_music"_qs),
         "x",
         u"Tool error: Apple Music is disabled in Settings."},
        {{true, true, true},
         call(u"create_apple_note"_qs, {{u"title"_qs, 3}, {u"body"_qs, u"b"}}),
         "x",
         u"Tool error: title and body are required."},
        {{true, true, true},
         call(u"create_apple_note"_qs, {{u"title"_qs, u"a"}}),
         "x",
         u"Tool error: title and body are required."},
        {{true, true, true},
         call(u"update_apple_note"_qs, {{u"title"_qs, u"a"}, {u"body"_qs, u"b"}, {u"mode"_qs, u"Append"}}),
         "x",
         u"Tool error: exact title, body, and update mode are required."},
        {{true, true, true},
         call(u"read_calendar"_qs, {{u"start"_qs, u"2026-03-15T00:00:00Z"}}),
         "x",
         u"Tool error: calendar start and end are required."},
        // The explicit-request check comes before the arguments.
        {{true, true, true},
         call(u"create_calendar_event"_qs),
         "what is on tomorrow?",
         u"Tool error: no explicit request to change Calendar was detected. Ask the user to clearly say they want the "
         u"event added."},
        {{true, true, true},
         call(u"create_calendar_event"_qs, {{u"title"_qs, u"Lunch"}}),
         "add a meeting",
         u"Tool error: event title, start, and end are required."},
        {{true, true, true},
         call(u"control_apple_music"_qs, {{u"action"_qs, true}}),
         "x",
         u"Tool error: a music action is required."},
        {{true, true, true}, call(u"remember"_qs, {{u"kind"_qs, u"semantic"}}), "x", u"Tool error: fact is required."},
        {{true, true, true}, call(u"open_browser"_qs), "x", u"Tool error: unknown tool open_browser."},
        {{true, true, true}, call(u"Remember"_qs, {{u"fact"_qs, u"tea"}}), "x", u"Tool error: unknown tool Remember."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.call.function.name.toStdString() + " / " + row.input);
        // Switches are set on the live settings before each call, so one engine serves every row.
        settings->setIntegrations(row.switches);
        EXPECT_EQ(run(row.call, QString::fromUtf8(row.input)), QString::fromUtf16(row.result));
    }
    // Across all rows, no fake logged a call and remember stored nothing.
    EXPECT_TRUE(notes->calls.isEmpty());
    EXPECT_TRUE(calendar->calls.isEmpty());
    EXPECT_TRUE(music->calls.isEmpty());
    EXPECT_TRUE(storedRecords().isEmpty());
}

TEST_F(ToolsTest, IntegrationsGetTheirArgumentsAndFailuresBecomeText) {
    makeEngine(Provider::local);
    settings->setIntegrations({true, true, true});
    // ok means the fakes answer without throwing.
    const std::optional<QString> ok;
    const struct {
        OllamaToolCall call;
        const char *input;
        std::optional<QString> failure; // what the integration throws, if anything
        const char16_t *result;
        const char16_t *logged;
    } rows[] = {
        {call(u"create_apple_note"_qs, {{u"title"_qs, u"Groceries"}, {u"body"_qs, u""}}), "save a note", ok, u"done",
         u"create|Groceries|"},
        {call(u"update_apple_note"_qs, {{u"title"_qs, u"Groceries"}, {u"body"_qs, u"eggs"}, {u"mode"_qs, u"replace"}}),
         "x", ok, u"done", u"update|Groceries|eggs|replace"},
        {call(u"update_apple_note"_qs, {{u"title"_qs, u"Groceries"}, {u"body"_qs, u"milk"}, {u"mode"_qs, u"append"}}),
         "x", u"No note titled “Groceries” was found."_qs, u"Tool error: No note titled “Groceries” was found.",
         u"update|Groceries|milk|append"},
        {call(u"read_calendar"_qs,
              {{u"start"_qs, u"2026-03-15T00:00:00+01:00"}, {u"end"_qs, u"2026-03-16T00:00:00+01:00"}}),
         "what's on?", ok, u"done", u"events|2026-03-15T00:00:00+01:00|2026-03-16T00:00:00+01:00"},
        {call(u"create_calendar_event"_qs, {{u"title"_qs, u"Lunch"},
                                            {u"start"_qs, u"2026-03-15T12:00:00+01:00"},
                                            {u"end"_qs, u"2026-03-15T13:00:00+01:00"},
                                            {u"location"_qs, u"Café"},
                                            {u"notes"_qs, 7}}),
         "Please add a meeting for lunch", ok, u"done",
         u"create|Lunch|2026-03-15T12:00:00+01:00|2026-03-15T13:00:00+01:00|Café|<none>"},
        {call(u"read_calendar"_qs, {{u"start"_qs, u"a"}, {u"end"_qs, u"b"}}), "x", u"Calendar access was denied."_qs,
         u"Tool error: Calendar access was denied.", u"events|a|b"},
        {call(u"control_apple_music"_qs, {{u"action"_qs, u"pause"}}), "pause", ok, u"done", u"perform|pause|<none>"},
        {call(u"control_apple_music"_qs, {{u"action"_qs, u"play"}, {u"query"_qs, u"zzz"}}), "play zzz",
         u"Apple Music could not find “zzz”."_qs, u"Tool error: Apple Music could not find “zzz”.",
         u"perform|play|zzz"},
    };
    QStringList log;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.call.function.name.toStdString());
        // The same failure is scripted into all three fakes, and only the one the row calls throws
        // it.
        for (ScriptedAnswer *answer : {&notes->answer, &calendar->answer, &music->answer}) answer->error = row.failure;
        // A scripted failure still leaves its call logged, and its message comes back after "Tool
        // error: ".
        const QString result = run(row.call, QString::fromUtf8(row.input));
        EXPECT_EQ(result, QString::fromUtf16(row.result));
        log.append(QString::fromUtf16(row.logged));
    }
    // The rows are grouped by integration, notes first, then calendar, then music, so joining the
    // fakes' logs in that order reproduces the row order.
    EXPECT_EQ(notes->calls + calendar->calls + music->calls, log);
}

TEST_F(ToolsTest, RememberStoresTheFactWithItsKindAndVector) {
    makeEngine(Provider::local);
    await(models->discoverModels()); // the local server embeds only once a model is known
    // The kind argument maps "summary" and "procedural" exactly; an unknown kind such as
    // "favourite", or no kind at all, stores a semantic fact.
    const struct {
        JSONValue::Object arguments;
        MemoryRecord::Kind kind;
    } rows[] = {
        {{{u"fact"_qs, u"Sister is called Ana"}, {u"kind"_qs, u"summary"}}, MemoryRecord::Kind::summary},
        {{{u"fact"_qs, u"Prefers short answers"}, {u"kind"_qs, u"procedural"}}, MemoryRecord::Kind::procedural},
        {{{u"fact"_qs, u"Likes green tea"}, {u"kind"_qs, u"favourite"}}, MemoryRecord::Kind::semantic},
        {{{u"fact"_qs, u"Lives in Lyon"}}, MemoryRecord::Kind::semantic},
    };
    for (const auto &row : rows) {
        const QString fact = row.arguments.value(u"fact"_qs).asString();
        // The reply echoes the fact after a fixed prefix.
        EXPECT_EQ(run(call(u"remember"_qs, row.arguments)), QStringLiteral("Remembered locally: ") + fact);
    }
    const QList<MemoryRecord> stored = storedRecords();
    ASSERT_EQ(stored.size(), 4);
    for (qsizetype i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].text, rows[i].arguments.value(u"fact"_qs).asString());
        EXPECT_EQ(stored[i].kind, rows[i].kind);
        // Every remembered fact gets importance 0.9, whatever its kind.
        EXPECT_DOUBLE_EQ(stored[i].importance, 0.9);
        EXPECT_EQ(stored[i].embedding, unitVector());
    }
}

TEST_F(ToolsTest, RememberWithoutAnEmbeddingStillStores) {
    // Routed before makeEngine, this replaces SetUp's embedding answer with a 500.
    server.route("/api/embed", [](const LoopbackServer::Request &) { return LoopbackServer::json("{}", 500); });
    makeEngine(Provider::local);
    await(models->discoverModels());
    EXPECT_EQ(run(call(u"remember"_qs, {{u"fact"_qs, u"Allergic to cats"}})),
              QStringLiteral("Remembered locally: Allergic to cats"));
    const QList<MemoryRecord> stored = storedRecords();
    ASSERT_EQ(stored.size(), 1);
    // The fact is stored without a vector rather than refused.
    EXPECT_FALSE(stored[0].embedding.has_value());
}

TEST_F(ToolsTest, AppearanceChangesAreSavedAndAnnounced) {
    using C = PetAppearance::Color;
    using A = PetAppearance::Accessory;
    using S = PetAppearance::Style;
    AssistantEngine &engine = makeEngine(Provider::local);
    QList<PetAppearance> announced;
    // Set before connecting, so this starting look is not among the announcements.
    engine.settings().setAppearance(PetAppearance(C::sky, {A::collar}, S::smooth));
    QObject::connect(&engine.settings(), &AppSettings::appearanceChanged,
                     [&](const PetAppearance &a) { announced.append(a); });

    // An accessories string rather than a list keeps the current accessories. A list is filtered
    // in order, dropping repeats after their first appearance, unknown names and non-strings, so
    // [star, bow, star, hat, 3] becomes star, bow. A list with no known entry, like ["Bow"],
    // clears the accessories.
    const struct {
        JSONValue::Object arguments;
        PetAppearance after;
        const char *result;
    } rows[] = {
        {{{u"color"_qs, u"mint"}, {u"style"_qs, u"tamagotchi"}, {u"accessories"_qs, JSONValue::Array{u"bow", u"star"}}},
         PetAppearance(C::mint, {A::bow, A::star}, S::tamagotchi),
         "Appearance updated: mint, tamagotchi style, accessories: bow, star."},
        // Unknown colour and style keep the look; a missing list keeps the accessories.
        {{{u"color"_qs, u"blue"}, {u"style"_qs, u"Smooth"}},
         PetAppearance(C::mint, {A::bow, A::star}, S::tamagotchi),
         "Appearance updated: mint, tamagotchi style, accessories: bow, star."},
        {{{u"accessories"_qs, JSONValue::Array{u"star", u"bow", u"star", u"hat", 3}}},
         PetAppearance(C::mint, {A::star, A::bow}, S::tamagotchi),
         "Appearance updated: mint, tamagotchi style, accessories: star, bow."},
        {{{u"accessories"_qs, u"bow"}},
         PetAppearance(C::mint, {A::star, A::bow}, S::tamagotchi),
         "Appearance updated: mint, tamagotchi style, accessories: star, bow."},
        {{{u"accessories"_qs, JSONValue::Array{u"Bow"}}, {u"style"_qs, u"smooth"}, {u"color"_qs, u"charcoal"}},
         PetAppearance(C::charcoal, {}, S::smooth),
         "Appearance updated: charcoal, smooth style, accessories: none."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.result);
        EXPECT_EQ(run(call(u"set_pet_appearance"_qs, row.arguments)), QString::fromUtf8(row.result));
        EXPECT_EQ(engine.settings().appearance(), row.after);
        // A fresh AppSettings reads the same look, so each change is persisted, not only held by
        // this engine.
        EXPECT_EQ(AppSettings().appearance(), row.after);
        ASSERT_FALSE(announced.isEmpty());
        EXPECT_EQ(announced.last(), row.after);
    }
    // Every call announces the look once, even when it leaves the look unchanged, as the second
    // and fourth rows do.
    EXPECT_EQ(announced.size(), qsizetype(std::size(rows)));
}

} // namespace

// A tool from outside the app: it answers when the test lets it, and says when it is gone.
class WeatherTool : public AssistantTool {
public:
    // entered and destroyed are held by reference, so the caller's flags must outlive the tool.
    WeatherTool(std::shared_ptr<Latch> release, bool &entered, bool &destroyed)
        : m_release(std::move(release)), m_entered(entered), m_destroyed(destroyed) {}
    // Records the tool's destruction in the caller's flag.
    ~WeatherTool() override { m_destroyed = true; }
    QString name() const override { return QStringLiteral("look_up_weather"); }
    JSONValue::Object schema() const override {
        return functionSchema(u"Looks up the weather.", {{QStringLiteral("city"), stringParameter()}},
                              JSONValue::Array{u"city"});
    }
    QString activity() const override { return QStringLiteral("Dodav is looking outside"); }
    // Sets entered, then suspends until the test opens the latch; the latch's shared pointer is
    // copied into the coroutine frame first, so the wait holds its own reference.
    QCoro::Task<QString> execute(OllamaToolCall call, ToolContext) const override {
        m_entered = true;
        const std::shared_ptr<Latch> release = m_release;
        co_await release->wait();
        co_return QStringLiteral("Sunny in ") + textArgument(call, QStringLiteral("city")).value_or(QString());
    }

private:
    std::shared_ptr<Latch> m_release;
    bool &m_entered;
    bool &m_destroyed;
};

// Returns the names of the tools a chat request body offered, in order.
QStringList offeredNames(const LoopbackServer::Request &request) {
    QStringList names;
    for (const QJsonValue &tool : jsonBody(request).value(u"tools"_qs).toArray())
        names.append(tool[u"function"_qs][u"name"_qs].toString());
    return names;
}

TEST_F(ToolsTest, AToolAddedWhileRunningIsOfferedAndARemovedOneFinishesItsCall) {
    // The scripted model asks for the weather tool when the user says "Weather?", echoes a tool
    // result with ", apparently." appended, and answers anything else with "Hi!".
    server.route("/api/chat", [](const LoopbackServer::Request &request) {
        const QJsonArray sent = jsonBody(request).value(u"messages"_qs).toArray();
        const QJsonObject last = sent.last().toObject();
        if (last.value(u"content"_qs).toString() == u"Weather?"_qs)
            return ollamaChat(QString(), {ollamaCall(u"look_up_weather"_qs, {{u"city"_qs, u"Berlin"_qs}})});
        if (last.value(u"role"_qs).toString() == u"tool"_qs)
            return ollamaChat(last.value(u"content"_qs).toString() + u", apparently."_qs);
        return ollamaChat(u"Hi!"_qs);
    });
    AssistantEngine &engine = makeEngine(Provider::local);
    // Snapshot of the standard names, compared once the added tool is removed.
    const QStringList standard = engine.tools().names();
    int changes = 0;
    QObject::connect(&engine.tools(), &ToolRegistry::changed, [&] { ++changes; });

    const auto release = std::make_shared<Latch>();
    bool entered = false, destroyed = false;
    engine.tools().add(std::make_unique<WeatherTool>(release, entered, destroyed));
    // Adding a tool emits changed once.
    EXPECT_EQ(changes, 1);

    std::optional<AssistantReply> reply;
    // The turn runs as a coroutine whose result lands in reply, so the test can act while the tool
    // call waits on the latch.
    auto turn = [](AssistantEngine &engine, std::optional<AssistantReply> &reply) -> QCoro::Task<> {
        reply = co_await engine.respond(u"Weather?"_qs);
    }(engine, reply);
    ASSERT_TRUE(spinUntil([&] { return entered; }));
    // Gone from the catalog while its call runs: the call still ends with the tool's answer.
    EXPECT_TRUE(engine.tools().remove(u"look_up_weather"_qs));
    // A second removal finds nothing and does not count as a change.
    EXPECT_FALSE(engine.tools().remove(u"look_up_weather"_qs));
    EXPECT_EQ(changes, 2);
    // The removed tool stays alive until its running call returns; destroyed turns true only after
    // the answer.
    EXPECT_FALSE(destroyed);
    release->open();
    ASSERT_TRUE(spinUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(reply->text, u"Sunny in Berlin, apparently."_qs);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(activity, QStringList{u"Dodav is looking outside"_qs});

    await(engine.respond(u"Hello"_qs));
    const auto requests = server.requests("/api/chat");
    // Three chat requests: the call and its follow-up in the first turn, then one for "Hello".
    ASSERT_EQ(requests.size(), 3u);
    // Fresh settings offer four tools, and the added one is appended as the fifth.
    EXPECT_EQ(offeredNames(requests[0]).size(), 5);
    EXPECT_EQ(offeredNames(requests[0]).last(), u"look_up_weather"_qs);
    bool unused = false;
    // The temporary WeatherTool only supplies the expected schema; its destructor sets unused, not
    // destroyed.
    EXPECT_EQ(jsonBody(requests[0]).value(u"tools"_qs).toArray().last(),
              asJson(WeatherTool(release, unused, unused).schema()));
    // The turn after the removal offers only the four standard tools again.
    EXPECT_FALSE(offeredNames(requests[2]).contains(u"look_up_weather"_qs));
    EXPECT_EQ(offeredNames(requests[2]).size(), 4);
    EXPECT_EQ(engine.tools().names(), standard);
}
