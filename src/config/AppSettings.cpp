#include "config/AppSettings.h"

#include "platform/UserDefaults.h"

namespace {
template <typename Record> Record stored(UserDefaults &defaults, const QString &key) {
    const auto data = defaults.data(key);
    if (!data) return {};
    return Record::decode(*data).value_or(Record{});
}
} // namespace

AppSettings::AppSettings(std::shared_ptr<UserDefaults> defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults ? std::move(defaults) : UserDefaults::sharedStandard()),
      m_model(stored<ModelSettings>(*m_defaults, SettingsKey::modelSettings)),
      m_integrations(stored<IntegrationSettings>(*m_defaults, SettingsKey::integrationSettings)),
      m_appearance(stored<PetAppearance>(*m_defaults, SettingsKey::petAppearance)),
      m_gatewayBaseURL(m_defaults->string(SettingsKey::gatewayBaseURL)) {
    if (m_gatewayBaseURL && m_gatewayBaseURL->isEmpty()) m_gatewayBaseURL.reset();
    if (ModelSettings::isRetiredGatewayModel(m_model.gatewayModel)) {
        m_model.gatewayModel = ModelSettings::defaultGatewayModel;
        m_defaults->setData(SettingsKey::modelSettings, m_model.encode());
    }
}

AppSettings::~AppSettings() = default;

void AppSettings::setModel(const ModelSettings &model) {
    m_defaults->setData(SettingsKey::modelSettings, model.encode());
    m_model = model;
    Q_EMIT modelChanged(m_model);
}

void AppSettings::setIntegrations(const IntegrationSettings &integrations) {
    m_defaults->setData(SettingsKey::integrationSettings, integrations.encode());
    m_integrations = integrations;
    Q_EMIT integrationsChanged(m_integrations);
}

void AppSettings::setAppearance(const PetAppearance &appearance) {
    m_defaults->setData(SettingsKey::petAppearance, appearance.encode());
    m_appearance = appearance;
    Q_EMIT appearanceChanged(m_appearance);
}

bool AppSettings::hasSavedModel() const { return m_defaults->data(SettingsKey::modelSettings).has_value(); }

void AppSettings::setGatewayBaseURL(const std::optional<QString> &url) {
    if (url && !url->isEmpty()) {
        m_defaults->setString(SettingsKey::gatewayBaseURL, *url);
        m_gatewayBaseURL = url;
    } else {
        m_defaults->remove(SettingsKey::gatewayBaseURL);
        m_gatewayBaseURL.reset();
    }
    Q_EMIT gatewayBaseURLChanged(m_gatewayBaseURL);
}
