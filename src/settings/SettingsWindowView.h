#pragma once

#include "model/PetAppearance.h"
#include "widgets/Retranslator.h"

#include <QDialog>
#include <QHash>
#include <QSize>
#include <functional>

class KeyboardSection;
class SpeechInputSection;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class ReminderSettingsRows;

// The settings window's widgets and layout: provider and models, the pet's look, the
// integrations and their permissions, the status line and "Save & Test". It only shows;
// SettingsWindowController fills the controls, reads them and reacts to them.
class SettingsWindowView : public QDialog {
    Q_OBJECT
public:
    enum class Integration { notes, calendar, music };

#ifdef Q_OS_MACOS
    static constexpr bool integrationsUseFolders = false;
#else
    // The stand-ins for the Apple apps work on folders: each row gets a "Choose…" button.
    static constexpr bool integrationsUseFolders = true;
#endif

    // The colour menu's items carry their swatch under this role.
    static constexpr int swatchRole = Qt::UserRole + 1;

    // The window grows with its rows up to this, or the screen's free area when smaller; the
    // rows scroll beyond it.
    static constexpr QSize maximumRoom{1280, 720};

    explicit SettingsWindowView(QWidget *parent = nullptr);

    // Sizes the window to its rows within `maximumRoom` and the screen it is on.
    void fitToScreen();

    // The menus list their choices in the order of ModelProvider::allCases() and of
    // PetAppearance::allColors() and allStyles().
    QComboBox *provider() const { return m_provider; }
    QLineEdit *gatewayModel() const { return m_gatewayModel; }
    // The gateway's address; empty means the fallback shown as its placeholder.
    QLineEdit *gatewayURL() const { return m_gatewayURL; }
    // Masked; never filled with a stored key. Typing one and saving keeps it in the keyring.
    QLineEdit *apiKey() const { return m_apiKey; }
    QPushButton *removeKeyButton() const { return m_removeKey; }
    // Where the key in use comes from.
    QLabel *authentication() const { return m_authentication; }
    QLineEdit *ollamaEndpoint() const { return m_ollamaEndpoint; }
    QLineEdit *ollamaModel() const { return m_ollamaModel; }
    QComboBox *petColor() const { return m_petColor; }
    QComboBox *petStyle() const { return m_petStyle; }
    QCheckBox *accessoryButton(PetAppearance::Accessory accessory) const { return m_accessoryButtons.value(accessory); }
    QCheckBox *notesEnabled() const { return m_notesEnabled; }
    QCheckBox *calendarEnabled() const { return m_calendarEnabled; }
    QCheckBox *musicEnabled() const { return m_musicEnabled; }
    QLabel *notesPermission() const { return m_notesPermission; }
    QLabel *calendarPermission() const { return m_calendarPermission; }
    QLabel *musicPermission() const { return m_musicPermission; }
    // Null where the integrations do not use folders.
    QPushButton *folderButton(Integration integration) const { return m_folderButtons.value(integration); }
    QLabel *folderLabel(Integration integration) const { return m_folderLabels.value(integration); }
    // The calendar new events go to: "Automatic" (empty data), then each calendar found, its
    // identifier as the item's data. Null where the integrations do not use folders.
    QComboBox *defaultCalendar() const { return m_defaultCalendar; }
    // Writes or removes the autostart entry on save.
    QCheckBox *startAtLogin() const { return m_startAtLogin; }
    ReminderSettingsRows *reminders() const { return m_reminders; }
    QLabel *status() const { return m_status; }
    // The interface's language: "System" (empty data), then each language by its own name, its
    // code as the item's data. Applied at once when chosen.
    QComboBox *language() const { return m_language; }
    // Sets the status line as `render` writes it now, and again when the language changes; its
    // whole text is also its tooltip and accessible description.
    void showStatus(std::function<QString()> render);
    // A text raised in English (a server's failure), shown in the interface's language.
    void showStatus(const QString &text);
    QPushButton *saveButton() const { return m_saveButton; }
    // Holds every row but the bottom one (Start at Login, status, Save & Test).
    QScrollArea *scrollArea() const { return m_scroll; }
    // The chat key and "Reduce motion".
    KeyboardSection *keyboard() const { return m_keyboard; }
    SpeechInputSection *speechInput() const { return m_speechInput; }
    // Adds a section of its own (the tool servers) below the integrations.
    void addSection(QWidget *section);

Q_SIGNALS:
    // The window's own texts are in the new language; the controller refreshes the ones it set.
    void retranslated();

protected:
    void changeEvent(QEvent *event) override;
    // Tab follows the rows as laid out, sections added later included.
    void showEvent(QShowEvent *event) override;

private:
    void makeSecondaryReadable();
    QLayout *buildForm(QWidget *page);
    QLayout *buildIntegrations(QWidget *page);
    QWidget *buildAccessories(QWidget *page);

    QComboBox *m_provider = nullptr;
    QLineEdit *m_gatewayModel = nullptr;
    QLineEdit *m_gatewayURL = nullptr;
    QLineEdit *m_apiKey = nullptr;
    QPushButton *m_removeKey = nullptr;
    QLabel *m_authentication = nullptr;
    QLineEdit *m_ollamaEndpoint = nullptr;
    QLineEdit *m_ollamaModel = nullptr;
    QComboBox *m_petColor = nullptr;
    QComboBox *m_petStyle = nullptr;
    QHash<PetAppearance::Accessory, QCheckBox *> m_accessoryButtons;
    QCheckBox *m_notesEnabled = nullptr;
    QCheckBox *m_calendarEnabled = nullptr;
    QCheckBox *m_musicEnabled = nullptr;
    QLabel *m_notesPermission = nullptr;
    QLabel *m_calendarPermission = nullptr;
    QLabel *m_musicPermission = nullptr;
    QHash<Integration, QPushButton *> m_folderButtons;
    QHash<Integration, QLabel *> m_folderLabels;
    QComboBox *m_defaultCalendar = nullptr;
    QCheckBox *m_startAtLogin = nullptr;
    ReminderSettingsRows *m_reminders = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_saveButton = nullptr;
    QScrollArea *m_scroll = nullptr;
    KeyboardSection *m_keyboard = nullptr;
    SpeechInputSection *m_speechInput = nullptr;
    QComboBox *m_language = nullptr;
    Retranslator m_texts;
    std::function<QString()> m_statusRender;
    QVBoxLayout *m_rows = nullptr;
};
