#pragma once

#include "model/Settings.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

class AppSettings;
class GatewayCredentials;
class HttpClient;

// How a first launch (no model choice saved yet) picks its brain, so that it chats without a
// visit to Settings: Local Ollama when no gateway key is available and Ollama answers.
// A saved choice is never overridden.
namespace FirstRun {

enum class Outcome {
    notFirstRun,             // a choice was saved before: nothing changes
    gateway,                 // a gateway key is available: the default brain stays
    localOllama,             // Ollama answers with a chat model: chosen and saved
    localOllamaWithoutModel, // Ollama answers without one: chosen and saved; it needs a model pulled
    nothingAvailable         // no key, no Ollama: nothing saved, so the next launch looks again
};

// Ollama gets this long to answer before the first launch goes on without it.
inline constexpr std::chrono::milliseconds probeTimeout{3000};

// Waits for the keyring's answer, then probes Ollama at `ollamaEndpoint` when there is no key.
// Never fails.
QCoro::Task<Outcome> choose(std::shared_ptr<AppSettings> settings, std::shared_ptr<GatewayCredentials> credentials,
                            std::shared_ptr<HttpClient> http,
                            QString ollamaEndpoint = ModelSettings::defaultOllamaEndpoint);

// What the chat's status line says once the first connection has answered (`model` when it
// succeeded); absent: the usual text.
std::optional<QString> status(Outcome outcome, const std::optional<QString> &model, const QString &versionLabel);

} // namespace FirstRun
