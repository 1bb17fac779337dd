#pragma once

#include "model/PetAppearance.h"
#include "tools/AppleMusicTool.h"
#include "tools/CalendarTool.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class AssistantEngine;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

// The one settings window: provider and models, the pet's look, the integrations and their
// permissions, and "Save & Test". Created once at launch; closing only hides the window.
class SettingsWindowController : public QObject {
    Q_OBJECT
public:
    // What the window asks the system about access, so tests can stand in their own answers.
    struct Access {
        std::function<CalendarAuthorizationStatus()> calendarStatus; // platformCalendarAuthorizationStatus
        // After an earlier "no": ask afresh (the Linux stand-in for the system's privacy settings).
        std::function<QCoro::Task<bool>()> askCalendarAgain;   // askCalendarAccessAgain
        std::function<MusicAuthorizationStatus()> musicStatus; // platformMusicAuthorizationStatus
        std::function<QCoro::Task<bool>()> askMusicAgain;      // askMusicAccessAgain
    };

    enum class Integration { notes, calendar, music };

    explicit SettingsWindowController(std::shared_ptr<AssistantEngine> engine, Access access = {},
                                      QObject *parent = nullptr);
    ~SettingsWindowController() override;

    // Reloads the controls from storage, centres the window and brings it to the front.
    void show();

    // Actions.
    void providerChanged();
    void calendarToggleChanged();
    void saveAndTest();

Q_SIGNALS:
    // A successful connection test, with its detail text (model · version).
    void settingsSaved(const QString &detail);

public:
    // The window and its controls (for the app and for tests).
    QDialog *window() const;
    QComboBox *provider() const;
    QLineEdit *gatewayModel() const;
    QLabel *authentication() const;
    QLineEdit *ollamaEndpoint() const;
    QLineEdit *ollamaModel() const;
    QComboBox *petColor() const;
    QComboBox *petStyle() const;
    QCheckBox *accessoryButton(PetAppearance::Accessory accessory) const;
    QCheckBox *notesEnabled() const;
    QCheckBox *calendarEnabled() const;
    QCheckBox *musicEnabled() const;
    QLabel *notesPermission() const;
    QLabel *calendarPermission() const;
    QLabel *musicPermission() const;
    QPushButton *folderButton(Integration integration) const; // null where the platform has no folder
    QLabel *status() const;
    QPushButton *saveButton() const;

    // The colour menu's swatch for each colour (used only there) and its title.
    static QColor swatch(PetAppearance::Color color);
    static QString colorTitle(PetAppearance::Color color);
    // The user-defaults key of an integration's folder on systems without the Apple apps.
    static QString folderKey(Integration integration);
    static constexpr int swatchRole = 0x0100 + 1; // Qt::UserRole + 1

private:
    void buildUI();
    void loadSettings();
    void populateAppearanceMenus();
    void updatePermissionLabels();
    void updateEnabledFields();
    void requestCalendarAccess();
    void chooseFolder(Integration integration);

    static QCoro::Task<> runCalendarRequest(QPointer<SettingsWindowController> self,
                                            std::shared_ptr<AssistantEngine> engine, bool askAgain,
                                            std::function<QCoro::Task<bool>()> askCalendarAgain);
    static QCoro::Task<> runConnectionTest(QPointer<SettingsWindowController> self,
                                           std::shared_ptr<AssistantEngine> engine, bool calendarOn, bool musicOn,
                                           std::function<QCoro::Task<bool>()> askMusicAgain);

    struct Controls;
    std::shared_ptr<AssistantEngine> m_engine;
    Access m_access;
    std::unique_ptr<Controls> c;
};
