#pragma once

#include "model/PetAppearance.h"
#include "model/PetMood.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>

class QAction;
class QMenuBar;
class QWidget;
class PetPanel;
class PetView;
class UpdateChecker;
class ChatPanelController;
class AssistantEngine;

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

    // ---- Hook points for the chat and settings controllers --------------------------------
    // Set by whoever creates those controllers (see the wiring point in
    // applicationDidFinishLaunching); each does nothing while unset.
    struct Hooks {
        std::function<void(QRect panelFrame)> toggleChat; // chat: toggle(relativeTo:) the panel's frame
        std::function<void()> hideChat;                   // chat: order its window out
        std::function<void()> showSettings;               // settings: show()
    };
    void setHooks(Hooks hooks);
    // Targets for the neighbours' upward callbacks: the chat's onMoodChange and the engine's
    // onAppearanceChange.
    void setPetMood(PetMood mood);
    void setPetAppearance(const PetAppearance &appearance);

    // Menu actions.
    void checkForUpdatesFromMenu();

    QMenuBar *mainMenu() const;
    // Adds the main menu's shortcuts (Ctrl+Q…) to a window so they work while it is active.
    void installShortcuts(QWidget *window) const;
    PetPanel *panel() const;
    PetView *petView() const;
    UpdateChecker &updateChecker() const;
    ChatPanelController *chatController() const;
    AssistantEngine *engine() const;
    QAction *quitAction() const;

    static constexpr int chatDelayMs = 200;
    static constexpr int updateCheckDelayMs = 4000;

private:
    void installMainMenu();

    struct Impl;
    std::unique_ptr<Impl> d;
};
