#include "providers/ModelService.h"

#include "config/AppSettings.h"
#include "config/GatewayCredentials.h"
#include "platform/Latch.h"
#include "providers/GatewayClient.h"
#include "providers/OllamaClient.h"

namespace {
// The gateway's embedding model, whatever chat model is selected.
const QString gatewayEmbeddingModel = QStringLiteral("alibaba/qwen3-embedding-0.6b");

bool usesGateway(const ModelSettings &settings) { return settings.provider == ModelProviderKind::vercelGateway; }
} // namespace

struct ModelService::Impl {
    Impl(std::shared_ptr<AppSettings> givenSettings, std::shared_ptr<HttpClient> http, BundleInfo *bundle,
         std::shared_ptr<GatewayCredentials> givenCredentials)
        : settings(givenSettings ? std::move(givenSettings) : std::make_shared<AppSettings>()),
          credentials(givenCredentials ? std::move(givenCredentials)
                                       : std::make_shared<GatewayCredentials>(nullptr, settings, bundle)),
          ollama(http), gateway(http, bundle, credentials) {}
    std::shared_ptr<AppSettings> settings;
    std::shared_ptr<GatewayCredentials> credentials;
    std::shared_ptr<Latch> settled;
    OllamaClient ollama;
    GatewayClient gateway;
    std::optional<QString> chatModel;
    std::optional<QString> embeddingModel;
    // Whose models the two above name: after a switch of provider they may still be the other one's.
    ModelProviderKind modelsFrom = ModelProviderKind::vercelGateway;
};

ModelService::ModelService(std::shared_ptr<AppSettings> settings, std::shared_ptr<HttpClient> http, BundleInfo *bundle,
                           std::shared_ptr<GatewayCredentials> credentials)
    : d(std::make_unique<Impl>(std::move(settings), std::move(http), bundle, std::move(credentials))) {}

ModelService::~ModelService() = default;

std::optional<QString> ModelService::chatModel() const { return d->chatModel; }
std::optional<QString> ModelService::embeddingModel() const { return d->embeddingModel; }
AppSettings &ModelService::settings() { return *d->settings; }
const std::shared_ptr<GatewayCredentials> &ModelService::credentials() const { return d->credentials; }
void ModelService::waitBeforeFirstUse(std::shared_ptr<Latch> settled) { d->settled = std::move(settled); }
const std::shared_ptr<AppSettings> &ModelService::sharedSettings() const { return d->settings; }
OllamaClient &ModelService::ollama() { return d->ollama; }
GatewayClient &ModelService::gateway() { return d->gateway; }

QCoro::Task<ModelService::Discovery> ModelService::discoverModels() {
    if (d->settled && !d->settled->isOpen()) co_await d->settled->wait();
    const ModelSettings settings = d->settings->model();
    if (usesGateway(settings)) {
        // Set before the probe, so they stay even when it fails.
        d->chatModel = settings.gatewayModel;
        d->embeddingModel = gatewayEmbeddingModel;
        d->modelsFrom = ModelProviderKind::vercelGateway;
        QList<OllamaMessage> probe;
        probe.append(OllamaMessage{QStringLiteral("user"), QStringLiteral("Reply with OK."), std::nullopt, std::nullopt,
                                   std::nullopt});
        co_await d->gateway.chat(settings.gatewayModel, probe, QList<JSONValue::Object>());
        co_return Discovery{settings.gatewayModel, gatewayEmbeddingModel};
    }
    // A failed connect must not leave the gateway's models standing for the local ones.
    d->chatModel.reset();
    d->embeddingModel.reset();
    d->modelsFrom = ModelProviderKind::localOllama;
    d->ollama.configure(settings.ollamaEndpoint);
    const Discovery found = co_await d->ollama.discoverModels(settings.ollamaModel);
    d->chatModel = found.first;
    d->embeddingModel = found.second;
    co_return found;
}

QCoro::Task<OllamaMessage> ModelService::chat(QList<OllamaMessage> messages, QList<JSONValue::Object> tools) {
    if (d->settled && !d->settled->isOpen()) co_await d->settled->wait();
    const ModelSettings settings = d->settings->model();
    if (usesGateway(settings)) {
        d->chatModel = settings.gatewayModel;
        d->modelsFrom = ModelProviderKind::vercelGateway;
        co_return co_await d->gateway.chat(settings.gatewayModel, std::move(messages), std::move(tools));
    }
    if (!d->chatModel || d->modelsFrom != ModelProviderKind::localOllama) co_await discoverModels();
    co_return co_await d->ollama.chat(std::move(messages), std::move(tools));
}

QCoro::Task<OllamaMessage> ModelService::streamChat(QList<OllamaMessage> messages, QList<JSONValue::Object> tools,
                                                    Wire::ChatStreamSink sink) {
    const ModelSettings settings = d->settings->model();
    if (usesGateway(settings)) {
        d->chatModel = settings.gatewayModel;
        d->modelsFrom = ModelProviderKind::vercelGateway;
        co_return co_await d->gateway.streamChat(settings.gatewayModel, std::move(messages), std::move(tools),
                                                 std::move(sink));
    }
    if (!d->chatModel || d->modelsFrom != ModelProviderKind::localOllama) co_await discoverModels();
    co_return co_await d->ollama.streamChat(std::move(messages), std::move(tools), std::move(sink));
}

QCoro::Task<QString> ModelService::structured(QString prompt, JSONValue::Object schema) {
    if (d->settled && !d->settled->isOpen()) co_await d->settled->wait();
    const ModelSettings settings = d->settings->model();
    if (usesGateway(settings))
        co_return co_await d->gateway.structured(settings.gatewayModel, std::move(prompt), std::move(schema));
    co_return co_await d->ollama.structured(std::move(prompt), std::move(schema));
}

QCoro::Task<std::optional<Embedding>> ModelService::embed(QString text, CancellationToken cancel) {
    if (d->settled && !d->settled->isOpen()) co_await d->settled->wait();
    const ModelSettings settings = d->settings->model();
    if (usesGateway(settings)) co_return co_await d->gateway.embed(gatewayEmbeddingModel, std::move(text), cancel);
    co_return co_await d->ollama.embed(std::move(text), cancel);
}
