#pragma once

#include "integrations/AppleMusicTool.h"
#include "integrations/CalendarStore.h"
#include "integrations/CalendarTool.h"
#include "model/Settings.h"
#include "settings/SettingsWindowView.h"

#include <QCoroTask>
#include <QHash>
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
//
// One rule for every control: a change waits for "Save & Test"; Escape or closing the window
// drops what was not saved. The pet shows a new look while it is being chosen
// (`appearancePreviewed`). Calendar and music access is asked when their switch is turned on;
// a refusal turns the switch back off.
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

    // Actions.
    void providerChanged();
    void calendarToggleChanged();
    void musicToggleChanged();
    void saveAndTest();
    void removeKey();

    // Whether a control differs from what is stored.
    bool hasUnsavedChanges() const;

    // Why a typed gateway address cannot be used; absent when it can.
    static std::optional<QString> gatewayURLProblem(const QString &url);

    // The settings key of an integration's folder on systems without the Apple apps.
    static QString folderKey(Integration integration);
    // The folder the integration's tool works in: the stored choice, else the tool's default.
    QString configuredFolder(Integration integration) const;

public Q_SLOTS:
    // Reloads the controls from storage, centres the window and brings it to the front.
    void show();
    // Shows the window (keeping edits when it is open) with the gateway chosen and the
    // keyboard in the key field.
    void showGatewayKey();

Q_SIGNALS:
    // The look being chosen, before it is saved; after a discard, the stored look again.
    void appearancePreviewed(const PetAppearance &appearance);
    // A successful connection test, with its detail text (model · version).
    void settingsSaved(const QString &detail);
    // A save wrote or removed the autostart entry; `on` is what it now says.
    void startAtLoginChanged(bool on);

private:
    void loadSettings();
    // Escape or the close button: back to what is stored.
    void discardUnsaved();
    void previewAppearance();
    // The values the controls stand for, as saving stores them.
    ModelSettings shownModel() const;
    PetAppearance shownAppearance() const;
    IntegrationSettings shownIntegrations() const;
    std::optional<QString> shownGatewayURL() const;
    void updatePermissionLabels();
    void updateEnabledFields();
    void updateAuthentication();
    // The texts this controller set, in the new language.
    void retranslate();
    void requestCalendarAccess();
    void requestMusicAccess();
    void chooseFolder(Integration integration);
    // The calendar menu: "Automatic", the calendars (absent while listing) and `wanted` selected.
    void fillDefaultCalendars(const QString &wanted, const std::optional<QList<CalendarInfo>> &calendars);
    // Lists the calendars folder on a worker thread; only the latest listing fills the menu.
    static QCoro::Task<> listCalendars(QPointer<SettingsWindowController> self, int listing);

    // Runs one access question of a switch just turned on; `ask` holds what it needs alive.
    // The texts are made when shown, so the status line can show them again in a new language.
    using Text = std::function<QString()>;
    void requestAccess(Integration integration, std::function<QCoro::Task<bool>()> ask, Text requesting, Text granted,
                       Text refused);
    static QCoro::Task<> runAccessRequest(QPointer<SettingsWindowController> self, Integration integration,
                                          std::function<QCoro::Task<bool>()> ask, Text granted, Text refused);
    // Asks only for access never asked before; a refusal turns the switch off and saves that.
    static QCoro::Task<> runConnectionTest(QPointer<SettingsWindowController> self, Services services, QString newKey,
                                           bool askCalendar, bool askMusic);
    // Turns an integration off after a refusal; `save` also stores it.
    void refused(Integration integration, bool save);

    Services m_services;
    GatewayCredentials *m_credentials = nullptr; // held by m_services
    Access m_access;
    std::unique_ptr<SettingsWindowView> m_view;
    int m_calendarListing = 0;
    // Folders chosen and not yet saved.
    QHash<Integration, QString> m_chosenFolders;
    // The last look sent to the pet while choosing; absent when the pet shows the stored one.
    std::optional<PetAppearance> m_previewed;
    bool m_loading = false;
};
