/*
 * Tests how the credentials object chooses the gateway key and base URL. A key saved in the secret
 * store wins over the bundle's deployed key, and removing it restores the deployed one. Without a
 * usable store, a typed key lasts only for the current object. The last test wires credentials and
 * settings into a GatewayClient to show each request uses the current key and address. Clearing
 * the typed address brings back the deployed one, then a built-in default when the bundle has
 * none.
 */
#include "ProviderTestSupport.h"

#include "config/AppSettings.h"
#include "config/GatewayCredentials.h"
#include "platform/BundleInfo.h"
#include "platform/UserDefaults.h"
#include "providers/GatewayClient.h"
#include "support/Fixtures.h"
#include "support/MemorySecretStore.h"

#include <QTemporaryDir>

namespace {
using Source = GatewayCredentials::KeySource;

// A minimal user message for tests that care only where the request goes.
OllamaMessage hello() { return {str("user"), str("hi"), std::nullopt, std::nullopt, std::nullopt}; }
} // namespace

// Each row seeds the in-memory store and the bundle separately; load() must be awaited before
// apiKey() reflects them, since isLoaded() is false right after construction.
TEST(GatewayCredentials, TheUsersKeyWinsOverTheDeploymentsWhichStaysTheFallback) {
    struct Row {
        const char *name;
        std::optional<QString> inKeyring;
        std::optional<QString> deployed;
        std::optional<QString> key;
        Source source;
    };
    const std::vector<Row> rows = {
        {"both", str("mine"), str("deployed"), str("mine"), Source::keyring},
        {"keyring only", str("mine"), std::nullopt, str("mine"), Source::keyring},
        {"deployment only", std::nullopt, str("deployed"), str("deployed"), Source::deployment},
        {"neither", std::nullopt, std::nullopt, std::nullopt, Source::none},
    };
    for (const Row &row : rows) {
        auto keyring = std::make_shared<MemorySecretStore>();
        if (row.inKeyring) keyring->secrets.insert(GatewayCredentials::keyName, *row.inKeyring);
        QHash<QString, QString> values;
        if (row.deployed) values.insert(str("MizzGatewayAPIKey"), *row.deployed);
        StaticBundleInfo bundle(values);
        GatewayCredentials credentials(keyring, nullptr, &bundle);
        EXPECT_FALSE(credentials.isLoaded()) << row.name;
        await(credentials.load());
        EXPECT_EQ(credentials.apiKey(), row.key) << row.name;
        EXPECT_EQ(credentials.keySource(), row.source) << row.name;

        // Removing the user's key brings the deployment's back.
        await(credentials.removeUserKey());
        // After removal the key equals the deployed value, or nullopt when none was deployed, and
        // the store no longer holds the entry.
        EXPECT_EQ(credentials.apiKey(), row.deployed) << row.name;
        EXPECT_FALSE(keyring->secrets.contains(GatewayCredentials::keyName)) << row.name;
    }
}

TEST(GatewayCredentials, WithoutAKeyringAKeyLastsForThisRun) {
    StaticBundleInfo bundle({{str("MizzGatewayAPIKey"), str("deployed")}});
    // Built with false, the store reports itself unavailable, so keyringAvailable() is false after
    // load.
    auto keyring = std::make_shared<MemorySecretStore>(false);
    GatewayCredentials credentials(keyring, nullptr, &bundle);
    await(credentials.load());
    EXPECT_FALSE(credentials.keyringAvailable());
    EXPECT_EQ(credentials.keySource(), Source::deployment);

    // Surrounding spaces and the newline are trimmed, and the source becomes thisRun rather than
    // keyring.
    await(credentials.setUserKey(str("  pasted-key\n")));
    EXPECT_EQ(credentials.apiKey(), str("pasted-key"));
    EXPECT_EQ(credentials.keySource(), Source::thisRun);

    // The next run starts over: only the deployment's key is left.
    GatewayCredentials nextRun(keyring, nullptr, &bundle);
    // A fresh object over the same store finds no saved key.
    await(nextRun.load());
    EXPECT_EQ(nextRun.keySource(), Source::deployment);
}

TEST(GatewayCredentials, TheGatewaySendsTheUsersKeyToTheUsersAddress) {
    QTemporaryDir dir;
    LoopbackServer deployed, typed;
    for (LoopbackServer *server : {&deployed, &typed})
        server->script("/v1/chat/completions", {LoopbackServer::json(fixture(str("wire/openai-chat-reply.json")))});
    StaticBundleInfo bundle({{str("MizzGatewayAPIKey"), str("deployed-key")},
                             {str("MizzGatewayBaseURL"), deployed.url().toString() + str("/v1")}});
    auto settings =
        std::make_shared<AppSettings>(std::make_shared<QSettingsUserDefaults>(dir.filePath(str("defaults.ini"))));
    auto keyring = std::make_shared<MemorySecretStore>();
    auto credentials = std::make_shared<GatewayCredentials>(keyring, settings, &bundle);
    // Given the credentials, the client reads key and address per request, so later changes apply
    // without rebuilding it.
    GatewayClient client(std::make_shared<QtHttpClient>(), &bundle, credentials);

    // Before the user sets anything: the deployment's key and address. The first request waits
    // for the keyring's answer.
    await(client.chat(str("m"), {hello()}, {}));
    ASSERT_EQ(deployed.requests().size(), 1u);
    EXPECT_EQ(deployed.requests()[0].header("Authorization"), "Bearer deployed-key");

    // Setting the key also saves it to the store; the typed address takes effect on the next chat.
    await(credentials->setUserKey(str("user-key")));
    settings->setGatewayBaseURL(typed.url().toString() + str("/v1"));
    await(client.chat(str("m"), {hello()}, {}));
    ASSERT_EQ(typed.requests().size(), 1u);
    EXPECT_EQ(typed.requests()[0].header("Authorization"), "Bearer user-key");
    EXPECT_EQ(keyring->secrets.value(GatewayCredentials::keyName), str("user-key"));

    // A key rejected by the gateway is never echoed into the error text.
    typed.script("/v1/chat/completions",
                 {LoopbackServer::json(R"({"error":{"message":"Invalid key user-key"}})", 401)});
    // The typed key is masked in error text just as the bundle key is.
    EXPECT_EQ(failureText<GatewayError>(client.chat(str("m"), {hello()}, {})), str("Gateway error: Invalid key [key]"));

    // Without a typed address the deployment's applies again.
    settings->setGatewayBaseURL(std::nullopt);
    EXPECT_EQ(credentials->baseURL(), deployed.url().toString() + str("/v1"));
    StaticBundleInfo nothing({});
    // With no store, no bundle values and no typed address, the base URL falls back to the
    // built-in default.
    EXPECT_EQ(GatewayCredentials(nullptr, settings, &nothing).baseURL(), str("https://ai-gateway.vercel.sh/v1"));
}
