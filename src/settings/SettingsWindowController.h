#pragma once

#include "integrations/AppleMusicTool.h"
#include "integrations/CalendarStore.h"
#include "integrations/CalendarTool.h"
#include "settings/SettingsWindowView.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class GatewayCredentials;
class ModelService;

// What the settings window does: fills its controls from the AppSettings, saves them,
// asks for calendar and music access, lets the user pick the integrations' folders and runs
// "Save & Test". Created once at launch; closing the window only hides it.
class SettingsWindowController : public QObject {
    Q_OBJECT
public:
    // The services the window works with, made by the app and shared with the engine.
    struct Services {
        std::shared_ptr<AppSettings> settings;           // the choices shown and saved
        std::shared_ptr<ModelService> models;            // the connection test
        std::shared_ptr<GatewayCredentials> credentials; // null: the model service's
        std::shared_ptr<CalendarTool> calendar;          // asked for access
        std::shared_ptr<AppleMusicTool> music;           // asked for access
    };

    // What the window asks the system about access, so tests can stand in their own answers.
    // Null members: the platform's answers over `Services::settings`.
    struct Access {
        std::function<CalendarAuthorizationStatus()> calendarStatus; // platformCalendarAuthorizationStatus
        // After an earlier "no": ask afresh (the Linux stand-in for the system's privacy settings).
        std::function<QCoro::Task<bool>()> askCalendarAgain;   // askCalendarAccessAgain
        std::function<MusicAuthorizationStatus()> musicStatus; // platformMusicAuthorizationStatus
        std::function<QCoro::Task<bool>()> askMusicAgain;      // askMusicAccessAgain
    };

    using Integration = SettingsWindowView::Integration;

    explicit SettingsWindowController(Services services, Access access = {}, QObject *parent = nullptr);
    ~SettingsWindowController() override;

    // The window with its controls (for the app and for tests).
    SettingsWindowView *window() const { return m_view.get(); }

    // Reloads the controls from storage, centres the window and brings it to the front.
    void show();

    // Actions.
    void providerChanged();
    void calendarToggleChanged();
    void saveAndTest();
    void removeKey();

    // Why a typed gateway address cannot be used; absent when it can.
    static std::optional<QString> gatewayURLProblem(const QString &url);

    // The settings key of an integration's folder on systems without the Apple apps.
    static QString folderKey(Integration integration);
    // The folder the integration's tool works in: the stored choice, else the tool's default.
    QString configuredFolder(Integration integration) const;

Q_SIGNALS:
    // A successful connection test, with its detail text (model · version).
    void settingsSaved(const QString &detail);
    // A save wrote or removed the autostart entry; `on` is what it now says.
    void startAtLoginChanged(bool on);

private:
    void loadSettings();
    void updatePermissionLabels();
    void updateEnabledFields();
    void updateAuthentication();
    void requestCalendarAccess();
    void chooseFolder(Integration integration);
    // The calendar menu: "Automatic", the calendars (absent while listing) and `wanted` selected.
    void fillDefaultCalendars(const QString &wanted, const std::optional<QList<CalendarInfo>> &calendars);
    // Lists the calendars folder on a worker thread; only the latest listing fills the menu.
    static QCoro::Task<> listCalendars(QPointer<SettingsWindowController> self, int listing);

    static QCoro::Task<> runCalendarRequest(QPointer<SettingsWindowController> self, Services services, bool askAgain,
                                            std::function<QCoro::Task<bool>()> askCalendarAgain);
    static QCoro::Task<> runConnectionTest(QPointer<SettingsWindowController> self, Services services, QString newKey,
                                           bool calendarOn, bool musicOn,
                                           std::function<QCoro::Task<bool>()> askCalendarAgain,
                                           std::function<QCoro::Task<bool>()> askMusicAgain);

    Services m_services;
    GatewayCredentials *m_credentials = nullptr; // held by m_services
    Access m_access;
    std::unique_ptr<SettingsWindowView> m_view;
    int m_calendarListing = 0;
};
