#pragma once

#include "model/Embedding.h"
#include "model/JSONValue.h"
#include "model/OllamaMessage.h"
#include "platform/Cancellation.h"
#include "providers/Wire.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

class AppSettings;
class HttpClient;
class BundleInfo;
class OllamaClient;
class GatewayClient;
class GatewayCredentials;
class Latch;

// Routes every model operation to the provider (ModelBackend: Ollama or the gateway) chosen in
// the settings at the time of the call. Errors are OllamaError / GatewayError (both MizzError).
class ModelService {
public:
    using Discovery = std::pair<QString, std::optional<QString>>; // chat model, embedding model

    // Null arguments mean new settings over the standard store, QtHttpClient::shared(),
    // BundleInfo::main() and gateway credentials without a keyring.
    explicit ModelService(std::shared_ptr<AppSettings> settings = nullptr, std::shared_ptr<HttpClient> http = nullptr,
                          BundleInfo *bundle = nullptr, std::shared_ptr<GatewayCredentials> credentials = nullptr);
    ~ModelService();

    QCoro::Task<Discovery> discoverModels();
    QCoro::Task<OllamaMessage> chat(QList<OllamaMessage> messages, QList<JSONValue::Object> tools);
    // The same, with the reply's text going to `sink` as it arrives.
    QCoro::Task<OllamaMessage> streamChat(QList<OllamaMessage> messages, QList<JSONValue::Object> tools,
                                          Wire::ChatStreamSink sink);
    QCoro::Task<QString> structured(QString prompt, JSONValue::Object schema);
    // Never fails: absent on any failure. Cancelling aborts the request and yields absent.
    QCoro::Task<std::optional<Embedding>> embed(QString text, CancellationToken cancel = {});

    std::optional<QString> chatModel() const;
    std::optional<QString> embeddingModel() const;

    // Every operation waits until `settled` opens: the app's start-up choices (the key from the
    // keyring, a first run's brain) decide where the first request goes.
    void waitBeforeFirstUse(std::shared_ptr<Latch> settled);

    AppSettings &settings();
    const std::shared_ptr<GatewayCredentials> &credentials() const;
    const std::shared_ptr<AppSettings> &sharedSettings() const;
    OllamaClient &ollama();
    GatewayClient &gateway();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
