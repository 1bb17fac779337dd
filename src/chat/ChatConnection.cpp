/*
 * Reports whether the chosen model service answers: each check asks it for its models and emits
 * one status line. A settings change of model or gateway key starts a check, and a generation
 * counter lets only the most recent check report. Its outcome is kept so that status() can rebuild
 * the line in the current language later. useLocalOllama probes a local server and, when it
 * answers, saves it as the provider so that the settings change starts the next check.
 */
#include "chat/ChatConnection.h"

#include "assistant/AssistantEngine.h"
#include "config/AppSettings.h"
#include "config/GatewayCredentials.h"
#include "model/MizzError.h"
#include "providers/ModelService.h"
#include "providers/ModelStatus.h"
#include "providers/OllamaClient.h"
#include "providers/ServerWords.h"

#include <QCoreApplication>
#include <QPointer>

ChatConnection::ChatConnection(std::shared_ptr<ModelService> models, QObject *parent)
    : QObject(parent), m_models(std::move(models)) {
    connect(m_models->sharedSettings().get(), &AppSettings::modelChanged, this, &ChatConnection::check);
    // The credentials object can be absent; then key changes start no check.
    if (m_models->credentials())
        connect(m_models->credentials().get(), &GatewayCredentials::changed, this, &ChatConnection::check);
}

bool ChatConnection::isUnreachable(const std::exception &error) { return ModelStatus::statusFor(error) == u"Offline"; }

// Each call bumps the generation, so an earlier run that finishes later sees a different number
// and drops its result.
void ChatConnection::check() { run(++m_generation); }

QCoro::Task<> ChatConnection::run(int generation) {
    // The coroutine can resume after this object is gone: the QPointer detects that, and the local
    // shared_ptr keeps the model service alive across the await.
    QPointer<ChatConnection> self(this);
    const std::shared_ptr<ModelService> models = m_models;
    std::optional<ModelService::Discovery> discovery;
    QString error;
    bool unreachable = false;
    try {
        discovery = co_await models->discoverModels();
    } catch (const MizzError &e) {
        error = e.description();
        unreachable = isUnreachable(e);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
        unreachable = isUnreachable(e);
    }
    if (!self || generation != m_generation) co_return;
    // The launch's choice speaks for the first answer only; later ones are the settings' own.
    m_checkedFirstRun = std::exchange(m_firstRun, FirstRun::Outcome::notFirstRun);
    m_checkedModel = discovery ? std::optional<QString>(discovery->first) : std::nullopt;
    m_checkedError = error;
    Q_EMIT checked(status(), discovery.has_value(), !discovery && unreachable);
}

QString ChatConnection::status() const {
    const std::optional<QString> firstRun =
        FirstRun::status(m_checkedFirstRun, m_checkedModel, AssistantEngine::versionLabel());
    if (firstRun) return *firstRun;
    if (m_checkedModel) return tr("Connected · %1 · %2").arg(*m_checkedModel, AssistantEngine::versionLabel());
    return ServerWords::shown(m_checkedError);
}

QCoro::Task<> ChatConnection::useLocalOllama() {
    // A second call while a probe is pending returns at once instead of starting another.
    if (m_lookingForOllama) co_return;
    m_lookingForOllama = true;
    QPointer<ChatConnection> self(this);
    const std::shared_ptr<ModelService> models = m_models;
    const std::shared_ptr<AppSettings> settings = models->sharedSettings();
    const QString endpoint = settings->model().ollamaEndpoint;
    bool answers = false;
    try {
        OllamaClient &ollama = models->ollama();
        ollama.configure(endpoint);
        co_await ollama.discoverModels(QString());
        answers = true;
    } catch (const OllamaError &e) {
        // Running without a chat model still answers: the check then names the model to pull.
        answers = e.kind() == OllamaError::Kind::noModel;
    } catch (const std::exception &) {
    }
    if (!self) co_return;
    m_lookingForOllama = false;
    if (!answers) {
        Q_EMIT ollamaAbsent();
        co_return;
    }
    ModelSettings chosen = settings->model();
    if (chosen.provider == ModelProviderKind::localOllama && chosen.ollamaEndpoint == endpoint) {
        check(); // already the brain: nothing to save, only to look again
        co_return;
    }
    chosen.provider = ModelProviderKind::localOllama;
    chosen.ollamaEndpoint = endpoint;
    settings->setModel(chosen); // the settings' change starts the check
}
