#include "providers/FirstRun.h"

#include "config/AppSettings.h"
#include "config/GatewayCredentials.h"
#include "providers/OllamaClient.h"

#include <QCoreApplication>

namespace FirstRun {

QCoro::Task<Outcome> choose(std::shared_ptr<AppSettings> settings, std::shared_ptr<GatewayCredentials> credentials,
                            std::shared_ptr<HttpClient> http, QString ollamaEndpoint) {
    if (settings->hasSavedModel()) co_return Outcome::notFirstRun;
    co_await credentials->load();
    if (credentials->apiKey()) co_return Outcome::gateway;

    OllamaClient ollama(std::move(http));
    ollama.configure(ollamaEndpoint);
    ollama.setRequestTimeout(probeTimeout);
    Outcome outcome = Outcome::nothingAvailable;
    try {
        co_await ollama.discoverModels(QString());
        outcome = Outcome::localOllama;
    } catch (const OllamaError &error) {
        if (error.kind() == OllamaError::Kind::noModel) outcome = Outcome::localOllamaWithoutModel;
    } catch (const std::exception &) {
        // Something answers there, but not as Ollama does.
    }
    if (outcome == Outcome::nothingAvailable) co_return outcome;
    // The user may have saved a choice of their own while Ollama was answering.
    if (settings->hasSavedModel()) co_return Outcome::notFirstRun;
    ModelSettings chosen = settings->model();
    chosen.provider = ModelProviderKind::localOllama;
    chosen.ollamaEndpoint = ollamaEndpoint;
    settings->setModel(chosen);
    co_return outcome;
}

std::optional<QString> status(Outcome outcome, const std::optional<QString> &model, const QString &versionLabel) {
    if (outcome == Outcome::localOllama && model)
        return QCoreApplication::translate("FirstRun", "Local Ollama (no gateway key) · %1 · %2")
            .arg(*model, versionLabel);
    if (outcome == Outcome::nothingAvailable && !model)
        return QCoreApplication::translate("FirstRun",
                                           "Install and start Ollama, or add your gateway key in Settings.");
    // Without a chat model the connection's own error already names the command that installs one.
    return std::nullopt;
}

} // namespace FirstRun
