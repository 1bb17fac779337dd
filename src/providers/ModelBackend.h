#pragma once

#include "model/Embedding.h"
#include "model/JSONValue.h"
#include "model/OllamaMessage.h"
#include "model/Settings.h"
#include "platform/Cancellation.h"
#include "providers/Wire.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <utility>

class OllamaClient;
class GatewayClient;

// The models the last request or connection named, whichever provider chose them. The
// providers of one service share it, so that a switch of provider can tell they are stale.
struct ChosenModels {
    std::optional<QString> chat;
    std::optional<QString> embedding;
    ModelProviderKind from = ModelProviderKind::vercelGateway;
};

// One way to reach a model. Every call gets the model settings in effect when it was made.
class ModelBackend {
public:
    using Discovery = std::pair<QString, std::optional<QString>>; // chat model, embedding model

    virtual ~ModelBackend() = default;
    virtual QCoro::Task<Discovery> discoverModels(ModelSettings settings) = 0;
    virtual QCoro::Task<OllamaMessage> chat(ModelSettings settings, QList<OllamaMessage> messages,
                                            QList<JSONValue::Object> tools) = 0;
    virtual QCoro::Task<OllamaMessage> streamChat(ModelSettings settings, QList<OllamaMessage> messages,
                                                  QList<JSONValue::Object> tools, Wire::ChatStreamSink sink) = 0;
    virtual QCoro::Task<QString> structured(ModelSettings settings, QString prompt, JSONValue::Object schema) = 0;
    // Never fails: absent on any failure.
    virtual QCoro::Task<std::optional<Embedding>> embed(ModelSettings settings, QString text,
                                                        CancellationToken cancel) = 0;
};

// A local Ollama server: its models are found by asking it, before the first chat after a switch.
class OllamaBackend : public ModelBackend {
public:
    OllamaBackend(OllamaClient &client, ChosenModels &chosen) : m_client(client), m_chosen(chosen) {}
    QCoro::Task<Discovery> discoverModels(ModelSettings settings) override;
    QCoro::Task<OllamaMessage> chat(ModelSettings settings, QList<OllamaMessage> messages,
                                    QList<JSONValue::Object> tools) override;
    QCoro::Task<OllamaMessage> streamChat(ModelSettings settings, QList<OllamaMessage> messages,
                                          QList<JSONValue::Object> tools, Wire::ChatStreamSink sink) override;
    QCoro::Task<QString> structured(ModelSettings settings, QString prompt, JSONValue::Object schema) override;
    QCoro::Task<std::optional<Embedding>> embed(ModelSettings settings, QString text,
                                                CancellationToken cancel) override;

private:
    QCoro::Task<> ensureDiscovered(ModelSettings settings);

    OllamaClient &m_client;
    ChosenModels &m_chosen;
};

// The AI gateway: the chat model is the one in the settings, the embedding model is fixed.
class GatewayBackend : public ModelBackend {
public:
    static inline const QString embeddingModel = QStringLiteral("alibaba/qwen3-embedding-0.6b");

    GatewayBackend(GatewayClient &client, ChosenModels &chosen) : m_client(client), m_chosen(chosen) {}
    QCoro::Task<Discovery> discoverModels(ModelSettings settings) override;
    QCoro::Task<OllamaMessage> chat(ModelSettings settings, QList<OllamaMessage> messages,
                                    QList<JSONValue::Object> tools) override;
    QCoro::Task<OllamaMessage> streamChat(ModelSettings settings, QList<OllamaMessage> messages,
                                          QList<JSONValue::Object> tools, Wire::ChatStreamSink sink) override;
    QCoro::Task<QString> structured(ModelSettings settings, QString prompt, JSONValue::Object schema) override;
    QCoro::Task<std::optional<Embedding>> embed(ModelSettings settings, QString text,
                                                CancellationToken cancel) override;

private:
    void choose(const QString &chatModel);

    GatewayClient &m_client;
    ChosenModels &m_chosen;
};
