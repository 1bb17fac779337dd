#pragma once

#include "model/PetAppearance.h"
#include "model/PetPlacement.h"
#include "model/Settings.h"

#include <QDateTime>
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
// Where the user dragged the cat, per screen.
inline const QString petPlacement = QStringLiteral("petPlacement");
// The interface's language ("de", "pt_BR", "en"…); absent: the desktop's.
inline const QString language = QStringLiteral("language");
// The user's choices about outside tool servers (switches, "Always Allow"), as JSON.
inline const QString toolServerChoices = QStringLiteral("toolServerChoices");
// Reminders from the calendar: on or off, how long before an event without alarms, notifications.
inline const QString remindersEnabled = QStringLiteral("remindersEnabled");
inline const QString remindMe = QStringLiteral("remindMe");
inline const QString showDesktopNotifications = QStringLiteral("showDesktopNotifications");
// The key that brings the chat from anywhere, in portable text ("Ctrl+Alt+Space"); empty: off.
inline const QString chatShortcut = QStringLiteral("chatShortcut");
// "true" when animations stay still whatever the desktop says.
inline const QString reduceMotion = QStringLiteral("reduceMotion");
// Speech input: on or off, the transcription endpoint (empty: the gateway's), its model, and
// whether what was heard is sent at once.
inline const QString speechInputEnabled = QStringLiteral("speechInputEnabled");
inline const QString speechInputEndpoint = QStringLiteral("speechInputEndpoint");
inline const QString speechInputModel = QStringLiteral("speechInputModel");
inline const QString sendAfterSpeaking = QStringLiteral("sendAfterSpeaking");
// Replies read aloud: "true" when on; the engine and voice by name (absent: automatic, the
// engine's default); the rate from -1 to 1 (absent: 0).
inline const QString readRepliesAloud = QStringLiteral("readRepliesAloud");
inline const QString speechEngine = QStringLiteral("speechEngine");
inline const QString speechVoice = QStringLiteral("speechVoice");
inline const QString speechRate = QStringLiteral("speechRate");
} // namespace SettingsKey

// How the cat listens (see SpeechInputSection). Off by default.
struct SpeechInputSettings {
    // The name OpenAI-compatible transcription servers take: OpenAI's own, and the alias
    // whisper servers (LocalAI, speaches) answer to; whisper.cpp's server ignores the name.
    static inline const QString defaultModel = QStringLiteral("whisper-1");
    bool enabled = false;
    QString endpoint; // empty: the gateway's address, with its key
    QString model = defaultModel;
    bool sendAfterSpeaking = false;
    bool operator==(const SpeechInputSettings &) const = default;
};

// The one owner of the user's choices: the model, the integration switches, the pet's look, the
// integrations' folders and access answers, and the update check's mark. Writes each change
// through at once and announces it, so every part that shows or uses a choice asks or subscribes
// here instead of reading the store itself. The records are read once; the plain values are read
// from the store on every call, so owners over the same store never disagree.
class AppSettings : public QObject {
    Q_OBJECT
public:
    // `defaults` null: the standard store in force at each access (the records are read from the
    // one in force now). Unreadable stored values read as the defaults;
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

    // The integrations' folders as stored (relative paths are read from $HOME); empty when unset.
    QString notesFolder() const;
    QString calendarsFolder() const;
    QString musicFolder() const;
    // Empty removes the stored folder.
    void setNotesFolder(const QString &folder);
    void setCalendarsFolder(const QString &folder);
    void setMusicFolder(const QString &folder);
    // A stored folder as an absolute path, relative ones from $HOME; absent when blank.
    static std::optional<QString> resolvedFolder(const QString &stored);

    // Folder or display name of the calendar new events go to; empty: chosen automatically.
    QString defaultCalendar() const;
    void setDefaultCalendar(const QString &calendar); // empty removes it

    // The raw answers to the in-app access questions; absent: not asked yet (or asked afresh).
    std::optional<QString> calendarAuthorization() const;
    void setCalendarAuthorization(const std::optional<QString> &raw);
    std::optional<QString> musicAuthorization() const;
    void setMusicAuthorization(const std::optional<QString> &raw);

    std::optional<QDateTime> lastAutomaticUpdateCheck() const;
    void setLastAutomaticUpdateCheck(const QDateTime &when);

    PetPlacement petPlacement() const;
    void setPetPlacement(const PetPlacement &placement);

    // The interface's language code as stored; empty: follow the desktop.
    QString language() const;
    void setLanguage(const QString &code); // empty removes it
    // The tool servers' choices as stored (JSON); empty when none were made.
    QByteArray toolServerChoices() const;
    void setToolServerChoices(const QByteArray &json); // empty removes them
    // Reminders (they also need Calendar on and access granted); on by default.
    bool remindersEnabled() const;
    void setRemindersEnabled(bool on);
    // Minutes before an event without alarms to remind as well as at its start: 0 only at the
    // start (the default), absent never.
    std::optional<int> remindMe() const;
    void setRemindMe(std::optional<int> minutesBefore);
    bool showDesktopNotifications() const; // on by default
    void setShowDesktopNotifications(bool on);
    // The global chat key as portable text; Ctrl+Alt+Space until the user chooses, empty when off.
    static inline const QString defaultChatShortcut = QStringLiteral("Ctrl+Alt+Space");
    QString chatShortcut() const;
    void setChatShortcut(const QString &portableText);
    bool reduceMotion() const;
    void setReduceMotion(bool on);
    SpeechInputSettings speechInput() const;
    void setSpeechInput(const SpeechInputSettings &speech);
    // Spoken replies: off by default; empty engine and voice choose automatically.
    bool readRepliesAloud() const;
    void setReadRepliesAloud(bool on);
    QString speechEngine() const;
    void setSpeechEngine(const QString &name); // empty removes it
    QString speechVoice() const;
    void setSpeechVoice(const QString &name); // empty removes it
    double speechRate() const;                // -1 to 1
    void setSpeechRate(double rate);

    // `settings`, or an owner over the standard store when there is none (the one place such a
    // default owner is made, for parts constructed without the app's).
    static std::shared_ptr<AppSettings> orStandard(std::shared_ptr<AppSettings> settings);

Q_SIGNALS:
    void modelChanged(const ModelSettings &model);
    void integrationsChanged(const IntegrationSettings &integrations);
    void appearanceChanged(const PetAppearance &appearance);
    void gatewayBaseURLChanged(const std::optional<QString> &url);
    void notesFolderChanged(const QString &folder);
    void calendarsFolderChanged(const QString &folder);
    void musicFolderChanged(const QString &folder);
    void defaultCalendarChanged(const QString &calendar);
    void calendarAuthorizationChanged(const std::optional<QString> &raw);
    void musicAuthorizationChanged(const std::optional<QString> &raw);
    void lastAutomaticUpdateCheckChanged(const QDateTime &when);
    void petPlacementChanged(const PetPlacement &placement);
    void languageChanged(const QString &code);
    void toolServerChoicesChanged(const QByteArray &json);
    void remindersEnabledChanged(bool on);
    void remindMeChanged(std::optional<int> minutesBefore);
    void showDesktopNotificationsChanged(bool on);
    void chatShortcutChanged(const QString &portableText);
    void reduceMotionChanged(bool on);
    void speechInputChanged(const SpeechInputSettings &speech);
    void readRepliesAloudChanged(bool on);
    void speechEngineChanged(const QString &name);
    void speechVoiceChanged(const QString &name);
    void speechRateChanged(double rate);

private:
    // Stores a plain string (empty or absent removes the key).
    void storeString(const QString &key, const std::optional<QString> &value);
    UserDefaults &store() const;

    std::shared_ptr<UserDefaults> m_defaults; // null: the standard store
    ModelSettings m_model;
    IntegrationSettings m_integrations;
    PetAppearance m_appearance;
    std::optional<QString> m_gatewayBaseURL;
};
