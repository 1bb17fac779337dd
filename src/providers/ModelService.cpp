/*
 * Keeps the service's shared state behind a private Impl and sends every model operation through
 * Impl::route. route first waits on the start-up latch, if one was given and is still closed, then
 * reads the model settings once. It picks the gateway backend when those settings name the
 * gateway, and the local Ollama backend otherwise. The chosen backend receives that same settings
 * snapshot, so one request never mixes two providers' settings. Both backends write to one
 * ChosenModels, which chatModel and embeddingModel read back whichever provider filled it.
 */
#include "providers/ModelService.h"

#include "config/AppSettings.h"
#include "config/GatewayCredentials.h"
#include "platform/Latch.h"
#include "providers/GatewayClient.h"
#include "providers/ModelBackend.h"
#include "providers/OllamaClient.h"

struct ModelService::Impl {
    // Member declaration order matters here: the credentials default is built from the already
    // initialised settings member (the parameter is givenSettings, so `settings` means the
    // member), and gateway from credentials. This works only because settings, credentials and the
    // clients are declared in that order below.
    Impl(std::shared_ptr<AppSettings> givenSettings, std::shared_ptr<HttpClient> http, BundleInfo *bundle,
         std::shared_ptr<GatewayCredentials> givenCredentials)
        : settings(givenSettings ? std::move(givenSettings) : std::make_shared<AppSettings>()),
          credentials(givenCredentials ? std::move(givenCredentials)
                                       : std::make_shared<GatewayCredentials>(nullptr, settings, bundle)),
          ollama(http), gateway(http, bundle, credentials) {}

    struct Route {
        ModelBackend *backend;
        ModelSettings settings;
    };
    // Where a request goes: the backend of the provider the settings name once the app's start-up choices are
    // made. Every operation passes here, and here alone waits.
    QCoro::Task<Route> route() {
        // With no latch set, or one already open, nothing is awaited. A latch set later by
        // waitBeforeFirstUse holds back only the routes that start after it.
        if (settled && !settled->isOpen()) co_await settled->wait();
        // Read after the wait, so the first request sees whatever the start-up choices wrote into
        // the settings.
        const ModelSettings model = settings->model();
        ModelBackend *backend = &localBackend;
        // Any provider kind other than the gateway goes to the local backend.
        if (model.provider == ModelProviderKind::vercelGateway) backend = &gatewayBackend;
        co_return Route{backend, model};
    }

    std::shared_ptr<AppSettings> settings;
    std::shared_ptr<GatewayCredentials> credentials;
    // Null until waitBeforeFirstUse hands one over.
    std::shared_ptr<Latch> settled;
    OllamaClient ollama;
    GatewayClient gateway;
    // Declared before both backends, because they bind references to it, to ollama and to gateway
    // when constructed.
    ChosenModels chosen;
    OllamaBackend localBackend{ollama, chosen};
    GatewayBackend gatewayBackend{gateway, chosen};
};

ModelService::ModelService(std::shared_ptr<AppSettings> settings, std::shared_ptr<HttpClient> http, BundleInfo *bundle,
                           std::shared_ptr<GatewayCredentials> credentials)
    : d(std::make_unique<Impl>(std::move(settings), std::move(http), bundle, std::move(credentials))) {}

ModelService::~ModelService() = default;

// Empty until some backend records a choice. It may come from the provider used last rather than
// the one now set in the settings; ChosenModels::from records which.
std::optional<QString> ModelService::chatModel() const { return d->chosen.chat; }
std::optional<QString> ModelService::embeddingModel() const { return d->chosen.embedding; }
AppSettings &ModelService::settings() { return *d->settings; }
const std::shared_ptr<GatewayCredentials> &ModelService::credentials() const { return d->credentials; }
// Replaces any earlier latch, so later routes wait on this one.
void ModelService::waitBeforeFirstUse(std::shared_ptr<Latch> settled) { d->settled = std::move(settled); }
const std::shared_ptr<AppSettings> &ModelService::sharedSettings() const { return d->settings; }
OllamaClient &ModelService::ollama() { return d->ollama; }
GatewayClient &ModelService::gateway() { return d->gateway; }

QCoro::Task<ModelService::Discovery> ModelService::discoverModels() {
    const Impl::Route route = co_await d->route();
    co_return co_await route.backend->discoverModels(route.settings);
}

QCoro::Task<OllamaMessage> ModelService::chat(QList<OllamaMessage> messages, QList<JSONValue::Object> tools) {
    const Impl::Route route = co_await d->route();
    co_return co_await route.backend->chat(route.settings, std::move(messages), std::move(tools));
}

QCoro::Task<OllamaMessage> ModelService::streamChat(QList<OllamaMessage> messages, QList<JSONValue::Object> tools,
                                                    Wire::ChatStreamSink sink) {
    const Impl::Route route = co_await d->route();
    co_return co_await route.backend->streamChat(route.settings, std::move(messages), std::move(tools),
                                                 std::move(sink));
}

QCoro::Task<QString> ModelService::structured(QString prompt, JSONValue::Object schema) {
    const Impl::Route route = co_await d->route();
    co_return co_await route.backend->structured(route.settings, std::move(prompt), std::move(schema));
}

// Any route wait completes before the backend call; the backend, not this method, turns failures
// into an absent embedding.
QCoro::Task<std::optional<Embedding>> ModelService::embed(QString text, CancellationToken cancel) {
    const Impl::Route route = co_await d->route();
    co_return co_await route.backend->embed(route.settings, std::move(text), std::move(cancel));
}
