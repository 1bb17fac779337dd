#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QAction;
class QMenuBar;
class QWidget;
class PetPanel;
class PetView;
class UpdateChecker;
class ChatPanelController;
class AssistantEngine;
class AppSettings;
class GlobalShortcut;
class PetKeyboardRoute;
class Reminders;
class SettingsWindowController;

// Owns everything that lives for the whole run and wires it together at launch.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    AppDelegate();
    ~AppDelegate() override;

    // Before QApplication exists: pick the window-system platform the pet needs.
    static void prepareProcess();
    void applicationDidFinishLaunching();

    // Closing the chat or settings window never quits the app.
    static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }

    // Where a first launch looks for Ollama (its default address unless a test says otherwise);
    // set before applicationDidFinishLaunching().
    void setFirstRunOllamaEndpoint(const QString &endpoint);
    // A launch by the desktop at login starts quietly: the chat stays closed until asked for.
    // Set before applicationDidFinishLaunching().
    void setLaunchedAtLogin(bool atLogin);

    // Menu actions.
    void checkForUpdatesFromMenu();
    // Shows the chat beside the pet, or brings it to the front when it is already open.
    void showChat();
    // The global chat key and --toggle-chat: an open chat closes; a closed one opens with the
    // keyboard in its message field.
    void toggleChat();

    QMenuBar *mainMenu() const;
    // Adds the main menu's shortcuts (Ctrl+Q…) to a window so they work while it is active.
    void installShortcuts(QWidget *window) const;
    PetPanel *panel() const;
    PetView *petView() const;
    AppSettings &settings() const;
    UpdateChecker &updateChecker() const;
    ChatPanelController *chatController() const;
    SettingsWindowController *settingsController() const;
    AssistantEngine *engine() const;
    QAction *quitAction() const;
    GlobalShortcut *globalShortcut() const;
    PetKeyboardRoute *petKeyboardRoute() const;
    Reminders *reminders() const;

    static constexpr int chatDelayMs = 200;
    static constexpr int updateCheckDelayMs = 4000;
    static constexpr int toolServersDelayMs = 500;

private:
    void installMainMenu();

    struct Impl;
    std::unique_ptr<Impl> d;
};
