#pragma once

#include <QList>
#include <QString>
#include <optional>

enum class ModelProviderKind { vercelGateway, localOllama };

namespace ModelProvider {
QList<ModelProviderKind> allCases();
QString rawValue(ModelProviderKind kind);
std::optional<ModelProviderKind> fromRawValue(const QString &raw); // exact, case-sensitive
QString title(ModelProviderKind kind);                             // "Vercel AI Gateway", "Local Ollama"
} // namespace ModelProvider

// The user's choice of "thinking brain", stored as JSON under "modelSettings".
struct ModelSettings {
    static inline const QString defaultGatewayModel = QStringLiteral("google/gemini-3.5-flash-lite");
    static inline const QString defaultOllamaEndpoint = QStringLiteral("http://127.0.0.1:11434");

    ModelProviderKind provider = ModelProviderKind::vercelGateway;
    QString gatewayModel = defaultGatewayModel;
    QString ollamaModel;
    QString ollamaEndpoint = defaultOllamaEndpoint;

    bool operator==(const ModelSettings &) const = default;

    static ModelSettings load(); // never fails; migrates retired gateway models (and saves)
    void save() const;           // never fails visibly
};

// Which integrations are switched on, stored as JSON under "integrationSettings".
struct IntegrationSettings {
    bool appleNotesEnabled = true;
    bool calendarEnabled = false;
    bool appleMusicEnabled = false;

    bool operator==(const IntegrationSettings &) const = default;

    static IntegrationSettings load(); // never fails, never writes
    void save() const;
};
