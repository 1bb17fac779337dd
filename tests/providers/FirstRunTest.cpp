/*
 * Checks how the first launch picks between a local Ollama and the gateway. Each Launch builds
 * settings in a temporary file, an in-memory keyring, a bundle and a scripted Ollama server, then
 * runs FirstRun::choose with credentials drawn from keyring, settings and bundle. In the cases
 * shown, a gateway key from the keyring or from the deployment picks the gateway without asking
 * Ollama; without one, Ollama's answer decides, and only a choice of Ollama is saved. Further
 * tests check that a saved choice is kept and what status text each outcome shows.
 */
#include "ProviderTestSupport.h"

#include "config/AppSettings.h"
#include "config/GatewayCredentials.h"
#include "platform/BundleInfo.h"
#include "platform/UserDefaults.h"
#include "providers/FirstRun.h"
#include "providers/ModelService.h"
#include "providers/OllamaClient.h"
#include "support/MemorySecretStore.h"

#include <QTemporaryDir>

namespace {

using Outcome = FirstRun::Outcome;

enum class Ollama { withModels, withoutChatModel, notListening };
enum class Key { none, deployment, keyring };

struct Launch {
    QTemporaryDir dir;
    LoopbackServer ollama;
    // Declared after dir, because the settings file path comes from the temporary folder.
    std::shared_ptr<AppSettings> settings =
        std::make_shared<AppSettings>(std::make_shared<QSettingsUserDefaults>(dir.filePath(str("defaults.ini"))));
    std::shared_ptr<MemorySecretStore> keyring = std::make_shared<MemorySecretStore>();
    StaticBundleInfo bundle{{}};
    std::shared_ptr<QtHttpClient> http = std::make_shared<QtHttpClient>();

    Launch(Ollama state, Key key) {
        // With notListening nothing is scripted; the other states list either two models or only
        // nomic-embed-text:latest.
        if (state != Ollama::notListening)
            ollama.script("/api/tags",
                          {LoopbackServer::json(tagsListing(state == Ollama::withModels
                                                                ? QStringList{str("qwen3:4b"), str("all-minilm")}
                                                                : QStringList{str("nomic-embed-text:latest")}))});
        if (key == Key::keyring) keyring->secrets.insert(GatewayCredentials::keyName, str("user-key"));
        // A deployment key comes through the bundle rather than the keyring.
        if (key == Key::deployment) bundle = StaticBundleInfo({{str("MizzGatewayAPIKey"), str("deployed-key")}});
    }
    QString endpoint(Ollama state) const {
        // The unreachable case uses deadPort() in place of the loopback server's URL.
        return state == Ollama::notListening ? str("http://127.0.0.1:%1").arg(deadPort()) : ollama.url().toString();
    }
    Outcome choose(Ollama state) {
        auto credentials = std::make_shared<GatewayCredentials>(keyring, settings, &bundle);
        return await(FirstRun::choose(settings, credentials, http, endpoint(state)));
    }
};

} // namespace

TEST(FirstRun, ChoosesLocalOllamaOnlyWithoutAKeyAndWhenOllamaAnswers) {
    struct Row {
        Ollama ollama;
        Key key;
        Outcome outcome;
    };
    const std::vector<Row> rows = {
        {Ollama::withModels, Key::none, Outcome::localOllama},
        {Ollama::withoutChatModel, Key::none, Outcome::localOllamaWithoutModel},
        {Ollama::notListening, Key::none, Outcome::nothingAvailable},
        {Ollama::withModels, Key::keyring, Outcome::gateway},
        {Ollama::withoutChatModel, Key::deployment, Outcome::gateway},
        {Ollama::notListening, Key::keyring, Outcome::gateway},
    };
    for (const Row &row : rows) {
        // Names the row by its enum numbers, so a failing case can be told apart.
        const std::string name = std::to_string(int(row.ollama)) + "/" + std::to_string(int(row.key));
        Launch launch(row.ollama, row.key);
        EXPECT_EQ(launch.choose(row.ollama), row.outcome) << name;
        const bool chosen = row.outcome == Outcome::localOllama || row.outcome == Outcome::localOllamaWithoutModel;
        // Ollama's choice is saved, so the next launch is no first run; otherwise nothing is.
        EXPECT_EQ(launch.settings->hasSavedModel(), chosen) << name;
        // A fresh AppSettings on the same file shows what was saved; when nothing was saved, the
        // provider reads as the gateway.
        EXPECT_EQ(AppSettings(std::make_shared<QSettingsUserDefaults>(launch.dir.filePath(str("defaults.ini"))))
                      .model()
                      .provider,
                  chosen ? ModelProviderKind::localOllama : ModelProviderKind::vercelGateway)
            << name;
        // With a key Ollama is not even asked.
        if (row.key != Key::none) {
            // When a key is present the server sees no request at all.
            EXPECT_TRUE(launch.ollama.requests().empty()) << name;
        }
    }
}

TEST(FirstRun, NeverOverridesASavedChoice) {
    Launch launch(Ollama::withModels, Key::none);
    const ModelSettings saved{ModelProviderKind::vercelGateway, str("openai/gpt-5-mini"), QString(),
                              ModelSettings::defaultOllamaEndpoint};
    launch.settings->setModel(saved);
    EXPECT_EQ(launch.choose(Ollama::withModels), Outcome::notFirstRun);
    EXPECT_EQ(launch.settings->model(), saved);
    // A saved choice stops the first run before Ollama is contacted.
    EXPECT_TRUE(launch.ollama.requests().empty());
}

TEST(FirstRun, TheChosenOllamaConnectsAndTheStatusSaysWhatToDo) {
    Launch launch(Ollama::withModels, Key::none);
    ASSERT_EQ(launch.choose(Ollama::withModels), Outcome::localOllama);
    ModelService service(launch.settings, launch.http, &launch.bundle);
    // The saved Ollama choice lets discovery find qwen3:4b in the scripted listing.
    const auto [model, embedding] = await(service.discoverModels());
    EXPECT_EQ(model, str("qwen3:4b"));
    EXPECT_EQ(FirstRun::status(Outcome::localOllama, model, str("v1.0.0")),
              str("Local Ollama (no gateway key) · qwen3:4b · v1.0.0"));

    // Ollama without a chat model: the connection's own error names the command.
    Launch bare(Ollama::withoutChatModel, Key::none);
    ASSERT_EQ(bare.choose(Ollama::withoutChatModel), Outcome::localOllamaWithoutModel);
    ModelService bareService(bare.settings, bare.http, &bare.bundle);
    // Discovery fails, and its error text names the pull command to run.
    EXPECT_TRUE(failureText<OllamaError>(bareService.discoverModels()).contains(str("ollama pull qwen3:4b")));
    // This outcome has no status text, since the connection error already says what to do.
    EXPECT_EQ(FirstRun::status(Outcome::localOllamaWithoutModel, std::nullopt, str("v1.0.0")), std::nullopt);

    EXPECT_EQ(FirstRun::status(Outcome::nothingAvailable, std::nullopt, str("v1.0.0")),
              str("Install and start Ollama, or add your gateway key in Settings."));
    // An earlier launch that already chose gets no first-run status, whatever the model.
    EXPECT_EQ(FirstRun::status(Outcome::notFirstRun, str("qwen3:4b"), str("v1.0.0")), std::nullopt);
}
