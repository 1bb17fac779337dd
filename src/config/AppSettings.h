#pragma once

#include "model/PetAppearance.h"
#include "model/Settings.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class UserDefaults;

// Every key the app stores in the user's settings, in one place.
namespace SettingsKey {
inline const QString modelSettings = QStringLiteral("modelSettings");
inline const QString integrationSettings = QStringLiteral("integrationSettings");
inline const QString petAppearance = QStringLiteral("petAppearance");
// The gateway address the user typed (the key itself lives in the keyring, never here).
inline const QString gatewayBaseURL = QStringLiteral("gatewayBaseURL");
// Folders of the integrations on systems without the Apple apps; relative paths are read from $HOME.
inline const QString notesFolder = QStringLiteral("notesFolder");
inline const QString calendarsFolder = QStringLiteral("calendarsFolder");
inline const QString musicFolder = QStringLiteral("musicFolder");
// Folder or display name of the calendar that new events go to.
inline const QString defaultCalendar = QStringLiteral("defaultCalendar");
// The answers to the in-app access questions.
inline const QString calendarAuthorization = QStringLiteral("calendarAuthorization");
inline const QString musicAuthorization = QStringLiteral("musicAuthorization");
inline const QString lastAutomaticUpdateCheck = QStringLiteral("lastAutomaticUpdateCheck");
} // namespace SettingsKey

// The one owner of the user's choices: the model, the integration switches and the pet's
// look. Reads them once, writes each change through at once and announces it, so every part
// that shows or uses a choice subscribes here instead of reading the store itself.
class AppSettings : public QObject {
    Q_OBJECT
public:
    // `defaults` null: the standard store at the time of the call. Unreadable stored values read as the defaults;
    // a retired gateway model is replaced by the default (and saved) here.
    explicit AppSettings(std::shared_ptr<UserDefaults> defaults = nullptr, QObject *parent = nullptr);
    ~AppSettings() override;

    const ModelSettings &model() const { return m_model; }
    const IntegrationSettings &integrations() const { return m_integrations; }
    const PetAppearance &appearance() const { return m_appearance; }
    // Absent: the deployment's address, else the public gateway.
    const std::optional<QString> &gatewayBaseURL() const { return m_gatewayBaseURL; }
    // Whether a model choice has ever been saved; without one this is a first run.
    bool hasSavedModel() const;

    // Each setter stores the value and announces it.
    void setModel(const ModelSettings &model);
    void setIntegrations(const IntegrationSettings &integrations);
    void setAppearance(const PetAppearance &appearance);
    // Absent (or empty) removes the stored address.
    void setGatewayBaseURL(const std::optional<QString> &url);

Q_SIGNALS:
    void modelChanged(const ModelSettings &model);
    void integrationsChanged(const IntegrationSettings &integrations);
    void appearanceChanged(const PetAppearance &appearance);
    void gatewayBaseURLChanged(const std::optional<QString> &url);

private:
    std::shared_ptr<UserDefaults> m_defaults;
    ModelSettings m_model;
    IntegrationSettings m_integrations;
    PetAppearance m_appearance;
    std::optional<QString> m_gatewayBaseURL;
};
