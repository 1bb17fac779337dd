#pragma once

#include <QByteArray>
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

// The user's choice of "thinking brain" (stored by AppSettings).
struct ModelSettings {
    static inline const QString defaultGatewayModel = QStringLiteral("google/gemini-3.5-flash-lite");
    static inline const QString defaultOllamaEndpoint = QStringLiteral("http://127.0.0.1:11434");

    ModelProviderKind provider = ModelProviderKind::vercelGateway;
    QString gatewayModel = defaultGatewayModel;
    QString ollamaModel;
    QString ollamaEndpoint = defaultOllamaEndpoint;

    bool operator==(const ModelSettings &) const = default;

    // {"gatewayModel":…,"ollamaEndpoint":…,"ollamaModel":…,"provider":…}, compact.
    QByteArray encode() const;
    // Each field on its own: a missing, wrongly-typed or unknown value takes its default; nullopt only
    // when the record is no JSON object.
    static std::optional<ModelSettings> decode(const QByteArray &json);
    // A gateway model that no longer exists; a stored one is replaced by the default.
    static bool isRetiredGatewayModel(const QString &model);
};

// Which integrations are switched on (stored by AppSettings).
struct IntegrationSettings {
    bool appleNotesEnabled = true;
    bool calendarEnabled = false;
    bool appleMusicEnabled = false;

    bool operator==(const IntegrationSettings &) const = default;

    QByteArray encode() const;
    // Each switch on its own: a missing or non-boolean one takes its default; nullopt only when the
    // record is no JSON object.
    static std::optional<IntegrationSettings> decode(const QByteArray &json);
};
