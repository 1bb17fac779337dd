/*
 * Puts the local Ollama server and the gateway behind one backend interface. Each backend records
 * in m_chosen which chat model, embedding model and source it last settled on. OllamaBackend
 * discovers its models on the server before a chat whenever no chat model is recorded or the
 * record came from another source; structured output and embeddings skip that step. GatewayBackend
 * takes the model names from the settings, and its discovery is a one-message chat probe that
 * throws when the gateway refuses.
 */
#include "providers/ModelBackend.h"

#include "providers/GatewayClient.h"
#include "providers/OllamaClient.h"

QCoro::Task<ModelBackend::Discovery> OllamaBackend::discoverModels(ModelSettings settings) {
    // A failed connect must not leave the gateway's models standing for the local ones.
    m_chosen = ChosenModels{std::nullopt, std::nullopt, ModelProviderKind::localOllama};
    m_client.configure(settings.ollamaEndpoint);
    // The saved Ollama model name is passed to the client's discovery; if that throws, m_chosen
    // keeps the empty models set above.
    const Discovery found = co_await m_client.discoverModels(settings.ollamaModel);
    m_chosen.chat = found.first;
    m_chosen.embedding = found.second;
    co_return found;
}

QCoro::Task<> OllamaBackend::ensureDiscovered(ModelSettings settings) {
    // Discovery runs again as long as no chat model is known, so after a failed connect the next
    // chat retries it.
    if (!m_chosen.chat || m_chosen.from != ModelProviderKind::localOllama) co_await discoverModels(std::move(settings));
}

QCoro::Task<OllamaMessage> OllamaBackend::chat(ModelSettings settings, QList<OllamaMessage> messages,
                                               QList<JSONValue::Object> tools) {
    co_await ensureDiscovered(std::move(settings));
    co_return co_await m_client.chat(std::move(messages), std::move(tools));
}

QCoro::Task<OllamaMessage> OllamaBackend::streamChat(ModelSettings settings, QList<OllamaMessage> messages,
                                                     QList<JSONValue::Object> tools, Wire::ChatStreamSink sink) {
    co_await ensureDiscovered(std::move(settings));
    co_return co_await m_client.streamChat(std::move(messages), std::move(tools), std::move(sink));
}

QCoro::Task<QString> OllamaBackend::structured(ModelSettings, QString prompt, JSONValue::Object schema) {
    // The client picks a chat model itself when it has none.
    return m_client.structured(std::move(prompt), std::move(schema));
}

QCoro::Task<std::optional<Embedding>> OllamaBackend::embed(ModelSettings, QString text, CancellationToken cancel) {
    return m_client.embed(std::move(text), std::move(cancel));
}

// Records only the chat model and the source; the embedding model stays as it was.
void GatewayBackend::choose(const QString &chatModel) {
    m_chosen.chat = chatModel;
    m_chosen.from = ModelProviderKind::vercelGateway;
}

QCoro::Task<ModelBackend::Discovery> GatewayBackend::discoverModels(ModelSettings settings) {
    // Set before the probe, so they stay even when it fails.
    choose(settings.gatewayModel);
    m_chosen.embedding = embeddingModel;
    // The probe asks for a short reply with no tools. Its answer is discarded: only success or
    // failure matters.
    QList<OllamaMessage> probe;
    probe.append(OllamaMessage{QStringLiteral("user"), QStringLiteral("Reply with OK."), std::nullopt, std::nullopt,
                               std::nullopt});
    co_await m_client.chat(settings.gatewayModel, probe, QList<JSONValue::Object>());
    // Returns the configured names, not anything the gateway reported.
    co_return Discovery{settings.gatewayModel, embeddingModel};
}

QCoro::Task<OllamaMessage> GatewayBackend::chat(ModelSettings settings, QList<OllamaMessage> messages,
                                                QList<JSONValue::Object> tools) {
    // Each request records the settings' model again, so m_chosen follows changes made in Settings
    // without a new discovery.
    choose(settings.gatewayModel);
    return m_client.chat(settings.gatewayModel, std::move(messages), std::move(tools));
}

QCoro::Task<OllamaMessage> GatewayBackend::streamChat(ModelSettings settings, QList<OllamaMessage> messages,
                                                      QList<JSONValue::Object> tools, Wire::ChatStreamSink sink) {
    choose(settings.gatewayModel);
    return m_client.streamChat(settings.gatewayModel, std::move(messages), std::move(tools), std::move(sink));
}

QCoro::Task<QString> GatewayBackend::structured(ModelSettings settings, QString prompt, JSONValue::Object schema) {
    return m_client.structured(settings.gatewayModel, std::move(prompt), std::move(schema));
}

// The settings are ignored: embeddings always use embeddingModel.
QCoro::Task<std::optional<Embedding>> GatewayBackend::embed(ModelSettings, QString text, CancellationToken cancel) {
    return m_client.embed(embeddingModel, std::move(text), std::move(cancel));
}
