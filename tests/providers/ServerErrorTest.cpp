/*
 * Checks that error replies from the Ollama and gateway chat endpoints become a user-facing
 * description plus a status line, and that the status reads Offline only when no server answered.
 * The Servers fixture points both clients at one LoopbackServer and runs model discovery first.
 * Each case scripts a reply on the endpoint, then calls the client. failureOf runs the task to its
 * end, catches what it throws, and pairs the MizzError description with ModelStatus::statusFor.
 * Each body is read through both the one-shot chat and the streamed chat, so both reading paths
 * must map it the same way.
 */
#include "ProviderTestSupport.h"

#include "model/OllamaMessage.h"
#include "platform/BundleInfo.h"
#include "providers/GatewayClient.h"
#include "providers/ModelStatus.h"
#include "providers/OllamaClient.h"
#include "support/Fixtures.h"

using namespace std::chrono_literals;

namespace {
// The three status lines these tests expect: model missing and server error when some server
// answered, Offline when none did.
const QString modelMissing = str("Connected · model missing");
const QString serverError = str("Connected · server error");
const QString offline = str("Offline");
const QString gatewayModel = str("openai/gpt-5-mini");

// A single user turn; the three trailing nullopts leave the message's optional fields unset.
OllamaMessage user() { return {str("user"), str("hi"), std::nullopt, std::nullopt, std::nullopt}; }

// The description of what the task threw and the status line it gives.
template <typename T> std::pair<QString, QString> failureOf(QCoro::Task<T> &&task) {
    try {
        await(std::move(task));
    } catch (const std::exception &error) {
        // Only a MizzError carries a user-facing description; any other std::exception still gets
        // a status line but an empty description, which no row expects.
        const auto *described = dynamic_cast<const MizzError *>(&error);
        return {described ? described->description() : QString(), ModelStatus::statusFor(error)};
    }
    // Reached only when the task finished without throwing; the empty pair it returns also makes
    // the caller's EXPECT_EQ fail.
    ADD_FAILURE() << "expected a failure";
    return {};
}

// Both clients on one loopback server: Ollama has chosen qwen3:4b; the gateway has a key.
struct Servers {
    LoopbackServer server;
    std::shared_ptr<QtHttpClient> http = std::make_shared<QtHttpClient>();
    OllamaClient ollama{http};
    // The gateway takes its key and base URL from this bundle; the base URL ends in /v1, so its
    // requests reach /v1/chat/completions on the same loopback server.
    StaticBundleInfo bundle{{{str("MizzGatewayAPIKey"), str("test-key")},
                             {str("MizzGatewayBaseURL"), server.url().toString() + str("/v1")}}};
    GatewayClient gateway{http, &bundle};
    Servers() {
        // Discovery must find qwen3:4b before any chat, because the row whose error names no model
        // expects qwen3:4b in its message.
        server.script("/api/tags", {LoopbackServer::json(tagsListing({str("qwen3:4b")}))});
        ollama.configure(server.url().toString());
        // A 3 s limit on each client keeps a stalled reply from hanging the whole table.
        ollama.setRequestTimeout(3s);
        gateway.setRequestTimeout(3s);
        await(ollama.discoverModels(QString()));
    }
};
} // namespace

TEST(ServerErrors, EachErrorBodyReadsAsTheNextStepAndATruthfulStatus) {
    enum Server { ollama, gateway };
    struct Row {
        Server server;
        const char *file; // under tests/fixtures/wire, or a body of its own
        int status;
        QString text;
        QString statusText;
    };
    // Each row gives the server to aim at, a fixture file or inline JSON body, the HTTP status to
    // send, and the expected description and status; the 200 row shows an error body under a
    // success status still reads as a server error, with its spaces and newline trimmed.
    const Row rows[] = {
        {ollama, "ollama-error-404-try-pulling.json", 404,
         str("llama2 is not installed in Ollama. Run `ollama pull llama2`, or pick another model in Settings."),
         modelMissing},
        {ollama, "ollama-error-404.json", 404,
         str("custom-phi3-32k-Q4_K_M is not installed in Ollama. Run `ollama pull custom-phi3-32k-Q4_K_M`, or pick "
             "another model in Settings."),
         modelMissing},
        {ollama, "ollama-v1-error-404-derived.json", 404,
         str("nonexistent is not installed in Ollama. Run `ollama pull nonexistent`, or pick another model in "
             "Settings."),
         modelMissing},
        // A message that names no model: the one asked for.
        {ollama, R"({"error":"model not found"})", 404,
         str("qwen3:4b is not installed in Ollama. Run `ollama pull qwen3:4b`, or pick another model in Settings."),
         modelMissing},
        {ollama, "ollama-error-doc-example.json", 500, str("Ollama says: the model failed to generate a response"),
         serverError},
        {ollama, R"({"error":"  out of memory\n"})", 200, str("Ollama says: out of memory"), serverError},
        {gateway, "openai-error-404-model.json", 404,
         str("The gateway has no model openai/gpt-5-mini. Pick another model in Settings."), modelMissing},
        {gateway, "ollama-v1-error-404-derived.json", 404,
         str("The gateway has no model openai/gpt-5-mini. Pick another model in Settings."), modelMissing},
        {gateway, "openai-error.json", 401,
         str("Gateway error: Incorrect API key provided: "
             "sk-svcac****************************************************r-IL. "
             "You can find your API key at https://platform.openai.com/account/api-keys."),
         serverError},
        {gateway, "gemini-openai-compat-error-400.json", 400,
         str("Gateway error: Function call is missing a thought_signature in functionCall parts. This is required "
             "for tools to work correctly, and missing thought_signature may lead to degraded model performance. "
             "Additional data, function call `default_api:mcp_everything_echo` , position 2. please refer to "
             "https://ai.google.dev/gemini-api/docs/thought-signatures for more details."),
         serverError},
        {gateway, R"({"error":"quota"})", 429, str("Gateway error: quota"), serverError},
    };
    Servers s;
    for (const Row &row : rows) {
        // Names the row in any failure, since the same four assertions run for every row.
        SCOPED_TRACE(row.file);
        // A value starting with '{' is used as the body itself; anything else is a file name under
        // fixtures/wire.
        const QByteArray body =
            QByteArray(row.file).startsWith('{') ? QByteArray(row.file) : fixture(str("wire/") + str(row.file));
        const std::pair<QString, QString> expected{row.text, row.statusText};
        if (row.server == ollama) {
            s.server.script("/api/chat", {LoopbackServer::json(body, row.status)});
            // chat and streamChat read the reply on different paths; each must give the same pair.
            EXPECT_EQ(failureOf(s.ollama.chat({user()}, {})), expected);
            EXPECT_EQ(failureOf(s.ollama.streamChat({user()}, {}, {})), expected);
        } else {
            s.server.script("/v1/chat/completions", {LoopbackServer::json(body, row.status)});
            EXPECT_EQ(failureOf(s.gateway.chat(gatewayModel, {user()}, {})), expected);
            EXPECT_EQ(failureOf(s.gateway.streamChat(gatewayModel, {user()}, {}, {})), expected);
        }
    }

    // An error line after the stream began is the server's word too.
    const QByteArray errorLine = fixture(str("wire/ollama-error-midstream.ndjson")).split('\n')[4];
    // One good content line goes out first and the fifth line of the midstream fixture follows 10
    // ms later, so the error arrives after the stream has begun.
    s.server.script("/api/chat", {LoopbackServer::streamed({R"({"message":{"role":"assistant","content":"Hi"}})"
                                                            "\n",
                                                            errorLine + "\n"},
                                                           "application/x-ndjson", 10ms)});
    EXPECT_EQ(failureOf(s.ollama.streamChat({user()}, {}, {})),
              std::make_pair(str("Ollama says: an error was encountered while running the model"), serverError));

    // A reply that is no error body keeps its reader's words; the server still answered.
    s.server.script("/api/chat", {LoopbackServer::json("<html>busy</html>", 502)});
    // An HTML body has no error field to read, so the parser's own invalid-response wording is
    // kept.
    EXPECT_EQ(failureOf(s.ollama.chat({user()}, {})),
              std::make_pair(str("Ollama returned an invalid response: <html>busy</html>"), serverError));
    s.server.script("/api/chat", {LoopbackServer::streamed({R"({"message":{"content":"Hi"}})"
                                                            "\n"},
                                                           "application/x-ndjson", 10ms, true)});
    // Only the status is compared for this ended stream; its description is not pinned.
    EXPECT_EQ(failureOf(s.ollama.streamChat({user()}, {}, {})).second, serverError);
    // A listing without the chosen qwen3:4b makes discovery fail as model missing.
    s.server.script("/api/tags", {LoopbackServer::json(tagsListing({str("nomic-embed-text")}))});
    EXPECT_EQ(failureOf(s.ollama.discoverModels(QString())).second, modelMissing);
    // A listing that is not JSON still came from a server, hence server error rather than Offline.
    s.server.script("/api/tags", {LoopbackServer::json("not json")});
    EXPECT_EQ(failureOf(s.ollama.discoverModels(QString())).second, serverError);
}

TEST(ServerErrors, OfflineOnlyWhenNoServerWasReached) {
    // The port comes from deadPort; the test relies on nothing listening there, so no server
    // answers.
    const QString deadURL = str("http://127.0.0.1:%1").arg(deadPort());
    OllamaClient ollama;
    ollama.configure(deadURL);
    EXPECT_EQ(failureOf(ollama.chat({user()}, {})),
              std::make_pair(str("Ollama is not reachable. Open Ollama, then try again."), offline));

    StaticBundleInfo unreachable{
        {{str("MizzGatewayAPIKey"), str("test-key")}, {str("MizzGatewayBaseURL"), deadURL + str("/v1")}}};
    EXPECT_EQ(failureOf(GatewayClient(nullptr, &unreachable).chat(gatewayModel, {user()}, {})).second, offline);

    // The request never left: nothing answered.
    StaticBundleInfo keyless{{{str("MizzGatewayBaseURL"), deadURL + str("/v1")}}};
    // The full pair is checked here, so the description must name the missing key.
    EXPECT_EQ(failureOf(GatewayClient(nullptr, &keyless).chat(gatewayModel, {user()}, {})),
              std::make_pair(str("This build has no Vercel AI Gateway key."), offline));
}
