#include "app/AppDelegate.h"

#include "app/PetKeyboardRoute.h"
#include "app/PetPanel.h"
#include "app/ReminderBubble.h"
#include "app/SpokenReplies.h"
#include "app/UpdateNotices.h"
#include "assistant/AssistantEngine.h"
#include "chat/ChatListening.h"
#include "chat/ChatPanelController.h"
#include "chat/MemoryWindow.h"
#include "chat/PasteFriendlyTextField.h"
#include "chat/SpeechPanel.h"
#include "config/AppSettings.h"
#include "config/GatewayCredentials.h"
#include "integrations/AppleMusicTool.h"
#include "integrations/AppleNotesTool.h"
#include "integrations/CalendarTool.h"
#include "integrations/MediaMusicPlayer.h"
#include "integrations/MprisService.h"
#include "memory/MemoryStore.h"
#include "pet/PetView.h"
#include "platform/Alerts.h"
#include "platform/Autostart.h"
#include "platform/BundleInfo.h"
#include "platform/HttpClient.h"
#include "platform/Latch.h"
#include "platform/SecretStore.h"
#include "platform/Translations.h"
#include "reminders/Reminders.h"
#include "providers/FirstRun.h"
#include "providers/ModelService.h"
#include "settings/KeyboardSection.h"
#include "settings/SettingsWindowController.h"
#include "settings/SpeechOutputSection.h"
#include "settings/ToolServersSection.h"
#include "toolservers/ToolServerManager.h"
#include "updates/UpdateChecker.h"
#include "voice/SpeechInput.h"
#include "widgets/CursorBlinkTimeout.h"
#include "widgets/FloatingWindow.h"
#include "widgets/GlobalShortcut.h"
#include "widgets/GlobalShortcutsPortal.h"
#include "widgets/MessageBoxAlertPresenter.h"
#include "widgets/ReducedMotion.h"

#include <QAction>
#include <QApplication>
#include <QCoroTask>
#include <QDBusConnection>
#include <QDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

struct AppDelegate::Impl {
    Translations translations; // first, so it outlives the windows it retranslates
    std::unique_ptr<QMenuBar> menuBar;
    QAction *quit = nullptr;
    std::unique_ptr<PetPanel> panel;
    QPointer<PetView> petView;
    std::unique_ptr<UpdateChecker> updateChecker = std::make_unique<UpdateChecker>();
    std::unique_ptr<UpdateNotices> updateNotices; // after the checker it listens to, so it goes first
    std::shared_ptr<AppSettings> settings;
    std::shared_ptr<AssistantEngine> engine;
    std::unique_ptr<ChatPanelController> chat;
    std::unique_ptr<SettingsWindowController> settingsWindow;
    std::unique_ptr<MprisService> mpris;
    std::unique_ptr<Reminders> reminders;
    std::unique_ptr<GlobalShortcut> globalShortcut;
    std::unique_ptr<ReducedMotion> motion;
    std::unique_ptr<PetKeyboardRoute> petKeys;
    std::unique_ptr<GlobalShortcutsPortal> shortcutsPortal; // Wayland only
    std::unique_ptr<SpeechInput> speechInput;
    std::unique_ptr<ChatListening> listening; // after the input it shows, so it goes first
    CursorBlinkTimeout cursorBlink; // the chat's input keeps focus for as long as the chat is open
    QString firstRunOllamaEndpoint = ModelSettings::defaultOllamaEndpoint;
    bool launchedAtLogin = false;
    std::unique_ptr<MemoryWindow> memoryWindow; // made when first asked for
    std::unique_ptr<SpokenReplies> spoken;
    // Last, so it goes first: its tools leave the engine's registry and its servers end.
    std::unique_ptr<ToolServerManager> toolServers;
};

namespace {
// Settles what decides where the first model request goes (the user's key from the keyring;
// on a first launch, the brain) before the model service lets any request through.
QCoro::Task<> settleStartup(std::shared_ptr<AppSettings> settings, std::shared_ptr<GatewayCredentials> credentials,
                            QString ollamaEndpoint, QPointer<ChatPanelController> chat,
                            std::shared_ptr<Latch> settled) {
    const FirstRun::Outcome outcome =
        co_await FirstRun::choose(settings, credentials, QtHttpClient::shared(), ollamaEndpoint);
    // Gone with the app: whatever still waits for the model service stays asleep.
    if (!chat) co_return;
    chat->setFirstRun(outcome);
    settled->open();
}
} // namespace

AppDelegate::AppDelegate() : d(std::make_unique<Impl>()) {}
AppDelegate::~AppDelegate() = default;

void AppDelegate::prepareProcess() {
    // The pet needs global window positions and stay-on-top, which Wayland clients cannot
    // ask for: prefer XWayland when a Wayland session offers it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // On X11 Qt passes window pixels in shared memory and waits for a server round trip before
    // each repaint; for the pet's small frames, 30 a second, sending them over the socket costs
    // the process about a sixth less CPU. MIZZPET_X11_SHM=1 keeps shared memory.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM") && qgetenv("MIZZPET_X11_SHM") != "1")
        qputenv("QT_XCB_NO_MITSHM", "1");
}

void AppDelegate::applicationDidFinishLaunching() {
    QApplication::setOrganizationName(QStringLiteral("MizzPet"));
    QApplication::setApplicationName(QStringLiteral("MizzPet"));
    // No application display name: Qt would append it to every window title ("Deziv era Vad
    // Settings — Deziv era Vad"); each window names the app in its own title instead.
    // The installed desktop entry is named after the AppStream id (data/CMakeLists.txt).
    QApplication::setDesktopFileName(QStringLiteral("io.github.mizzpet.mizzpet"));
    QApplication::setApplicationVersion(
        BundleInfo::main().value(QStringLiteral("CFBundleShortVersionString")).value_or(QString()));
    // 1. Nothing ends the app but Quit: closing windows never does.
    QApplication::setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());

    // The language chosen in Settings, else the desktop's, before the first window or menu.
    d->translations.setLanguage(AppSettings().language());

    // 2. Main menu.
    installMainMenu();

    // Questions (consent, "Forget Everything", update notices) appear as message boxes that
    // never run a nested event loop.
    AlertPresenter::setShared(std::make_shared<MessageBoxAlertPresenter>());

    // 3–5. The settings, the services made once over them, the engine that acts on them, then
    // the chat and settings controllers that share them.
    d->settings = std::make_shared<AppSettings>();
    connect(d->settings.get(), &AppSettings::languageChanged, &d->translations, &Translations::setLanguage);
    UpdateChecker::Dependencies updates;
    updates.settings = d->settings;
    d->updateChecker = std::make_unique<UpdateChecker>(std::move(updates));
    d->updateNotices = std::make_unique<UpdateNotices>(*d->updateChecker);
    // The user's gateway key lives in the desktop keyring; reading it starts now and never blocks.
    auto credentials = std::make_shared<GatewayCredentials>(
        std::make_shared<KeychainSecretStore>(QCoreApplication::applicationName()), d->settings);
    credentials->load();
    auto settled = std::make_shared<Latch>();
    // One player for the music tool and the desktop's media controls, so both agree on what plays.
    auto player = std::make_shared<MediaMusicPlayer>(d->settings);
    auto models = std::make_shared<ModelService>(d->settings, nullptr, nullptr, credentials);
    models->waitBeforeFirstUse(settled);
    auto memory = std::make_shared<MemoryStore>();
    AssistantEngine::Dependencies dependencies;
    dependencies.models = models;
    dependencies.memory = memory;
    dependencies.calendar = makePlatformCalendarTool(d->settings);
    dependencies.notes = makePlatformNotesTool(d->settings);
    dependencies.music = makePlatformMusicTool(player, d->settings);
    SettingsWindowController::Services services{d->settings, models, credentials, dependencies.calendar,
                                                dependencies.music};
    d->engine = std::make_shared<AssistantEngine>(std::move(dependencies));
    d->chat = std::make_unique<ChatPanelController>(*d->engine, models, memory);
    d->settingsWindow = std::make_unique<SettingsWindowController>(std::move(services));
    d->toolServers = std::make_unique<ToolServerManager>(
        ToolServerManager::Dependencies{.settings = d->settings, .registry = &d->engine->tools()});
    if (d->settingsWindow->window())
        d->settingsWindow->window()->addSection(new ToolServersSection(d->toolServers.get()));
    settleStartup(d->settings, credentials, d->firstRunOllamaEndpoint, d->chat.get(), settled);

    // 6. The panel where the user last put it, else at the bottom-right corner of the main
    // screen's available area.
    d->panel = std::make_unique<PetPanel>();
    d->panel->restore(d->settings->petPlacement());
    d->panel->followScreenChanges();

    // 7. The pet view, in its stored look.
    auto *view = new PetView(d->panel.get());
    view->setGeometry(0, 0, PetPanel::side, PetPanel::side);
    view->setPetAppearance(d->settings->appearance());

    // 8. The pet, the chat, the settings window and the settings talk through signals, so a
    // connection goes with either of its ends.
    ChatPanelController *chat = d->chat.get();
    SettingsWindowController *settingsWindow = d->settingsWindow.get();
    PetPanel *panel = d->panel.get();
    connect(view, &PetView::clicked, chat, [chat, panel] { chat->toggle(panel->frameGeometry()); });
    connect(view, &PetView::settingsRequested, settingsWindow, &SettingsWindowController::show);
    connect(view, &PetView::updateCheckRequested, this, &AppDelegate::checkForUpdatesFromMenu);
    connect(view, &PetView::dragStarted, chat, &ChatPanelController::hide);
    connect(view, &PetView::dragEnded, this,
            [this] { d->settings->setPetPlacement(d->panel->withCurrentPlace(d->settings->petPlacement())); });
    view->setStartsAtLogin(Autostart::isEnabled());
    connect(view, &PetView::startAtLoginToggled, this, [view](bool on) {
        if (!Autostart::setEnabled(on, QCoreApplication::applicationFilePath()))
            qWarning("mizzpet: cannot change %s", qPrintable(Autostart::entryPath()));
        view->setStartsAtLogin(Autostart::isEnabled());
    });
    connect(settingsWindow, &SettingsWindowController::startAtLoginChanged, view, &PetView::setStartsAtLogin);
    connect(chat, &ChatPanelController::moodChanged, view, &PetView::setMood);
    // Replies read aloud once the user turns it on; the pet talks while the cat speaks.
    d->spoken = std::make_unique<SpokenReplies>(*d->settings, *chat);
    connect(d->spoken.get(), &SpokenReplies::moodChanged, view, &PetView::setMood);
    if (settingsWindow->window())
        settingsWindow->window()->addSection(new SpeechOutputSection(*d->settings, &d->spoken->engine()));
    connect(chat, &ChatPanelController::unreadReplyChanged, view, &PetView::setHasUnreadReply);
    connect(chat, &ChatPanelController::settingsRequested, settingsWindow, &SettingsWindowController::show);
    connect(chat, &ChatPanelController::gatewayKeyRequested, settingsWindow, &SettingsWindowController::showGatewayKey);
    const auto showMemories = [this, memory, models] {
        if (!d->memoryWindow) d->memoryWindow = std::make_unique<MemoryWindow>(memory, models);
        d->memoryWindow->present();
    };
    connect(view, &PetView::memoriesRequested, this, showMemories);
    connect(chat, &ChatPanelController::memoriesRequested, this, showMemories);
    connect(settingsWindow, &SettingsWindowController::settingsSaved, chat,
            [chat](const QString &detail) { chat->showStatus([detail] { return tr("Connected · ") + detail; }); });
    connect(d->settings.get(), &AppSettings::appearanceChanged, view, &PetView::setPetAppearance);
    // The look being chosen shows on the pet before it is saved.
    connect(settingsWindow, &SettingsWindowController::appearancePreviewed, view, &PetView::setPetAppearance);
    // The music tool's player: failures after a start show in the chat's status line, and the
    // desktop's media keys and panel control it over the session bus when there is one.
    d->mpris = std::make_unique<MprisService>(player);
    connect(&d->mpris->player(), &MediaMusicPlayer::playbackFailed, chat, &ChatPanelController::setStatus);
    d->mpris->publish(QDBusConnection::sessionBus());
    if (d->chat->window()) installShortcuts(d->chat->window());
    if (d->settingsWindow->window()) installShortcuts(d->settingsWindow->window());
    // Keyboard: the pet's menu and its shortcuts from the chat; the chat key from anywhere.
    // Motion: the user's choice or the desktop's stills the cat and the typing.
    FloatingWindow::addApplicationShortcuts(chat->window(), view->shortcutActions());
    connect(chat->view(), &ChatPanelView::petMenuRequested, view, &PetView::openMenuFromKeyboard);
    d->petKeys = std::make_unique<PetKeyboardRoute>(panel, view, chat->window(), chat->view()->input());
    d->motion = std::make_unique<ReducedMotion>();
    connect(d->motion.get(), &ReducedMotion::changed, view, [view, chat](bool reduced) {
        view->setReducedMotion(reduced);
        chat->setReducedMotion(reduced);
    });
    connect(d->settings.get(), &AppSettings::reduceMotionChanged, d->motion.get(), &ReducedMotion::setChosen);
    d->motion->setChosen(d->settings->reduceMotion());
    d->motion->askDesktop();
    d->motion->followDesktop(QDBusConnection::sessionBus());
    d->globalShortcut = std::make_unique<GlobalShortcut>();
    KeyboardSection *keys = settingsWindow->window()->keyboard();
    connect(d->globalShortcut.get(), &GlobalShortcut::activated, this, &AppDelegate::toggleChat);
    connect(d->globalShortcut.get(), &GlobalShortcut::stateChanged, keys, &KeyboardSection::showShortcutState);
    const auto grabChatKey = [this, keys](const QString &key) {
        keys->showShortcutState(d->globalShortcut->setKey(QKeySequence::fromString(key, QKeySequence::PortableText)));
    };
    connect(d->settings.get(), &AppSettings::chatShortcutChanged, this, grabChatKey);
    grabChatKey(d->settings->chatShortcut());
    // Wayland, where no X server lets the app take a key: the desktop's global-shortcuts portal
    // binds it when the desktop has one.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        d->shortcutsPortal = std::make_unique<GlobalShortcutsPortal>(QDBusConnection::sessionBus());
        connect(d->shortcutsPortal.get(), &GlobalShortcutsPortal::activated, this, &AppDelegate::toggleChat);
        connect(d->shortcutsPortal.get(), &GlobalShortcutsPortal::boundChanged, keys, [keys](bool bound) {
            keys->showShortcutState(bound ? GlobalShortcut::State::active : GlobalShortcut::State::unsupported);
        });
        const auto bindChatKey = [this](const QString &key) {
            d->shortcutsPortal->bind(QKeySequence::fromString(key, QKeySequence::PortableText));
        };
        connect(d->settings.get(), &AppSettings::chatShortcutChanged, this, bindChatKey);
        bindChatKey(d->settings->chatShortcut());
    }
    // Push to talk: the chat key held, or the chat's microphone button, while speech input is on.
    d->speechInput = std::make_unique<SpeechInput>(d->settings, credentials);
    d->listening = std::make_unique<ChatListening>(*chat, *d->speechInput);
    d->globalShortcut->setHoldEnabled(d->speechInput->isEnabled());
    connect(d->speechInput.get(), &SpeechInput::enabledChanged, d->globalShortcut.get(),
            &GlobalShortcut::setHoldEnabled);
    connect(d->globalShortcut.get(), &GlobalShortcut::holdStarted, this, [this] {
        showChat();
        d->speechInput->holdStarted();
    });
    connect(d->globalShortcut.get(), &GlobalShortcut::holdEnded, d->speechInput.get(), &SpeechInput::holdEnded);

    // Reminders from the calendar speak through the bubble, the pet and the desktop's notifications.
    d->reminders = std::make_unique<Reminders>(d->settings, reminderBubble(chat, view, panel, [this] { showChat(); }));
    d->reminders->followBubble(chat->window());

    // 9. Shown without taking focus from whatever the user is doing.
    installShortcuts(d->panel.get());
    d->panel->winId(); // the native window exists before it is mapped, so the workspace hint applies at once
    FloatingWindow::joinAllWorkspaces(d->panel.get());
    d->panel->show();
    d->panel->raise();
    FloatingWindow::joinAllWorkspaces(d->panel.get());

    // 10.
    d->petView = view;

    // 11. The chat opens by itself right after a launch by hand (unless another launch opened it
    // first); at login it waits to be asked for.
    if (!d->launchedAtLogin)
        QTimer::singleShot(chatDelayMs, chat, [chat, panel] {
            if (!chat->isVisible()) chat->toggle(panel->frameGeometry());
        });
    // Tool servers start once the pet is up: none of them may hold its first paint or turn.
    QTimer::singleShot(toolServersDelayMs, d->toolServers.get(), &ToolServerManager::reload);
    // 12. The automatic update check decides by itself whether one is due.
    QTimer::singleShot(updateCheckDelayMs, this, [this] { d->updateChecker->checkAutomaticallyIfNeeded(); });
}

void AppDelegate::checkForUpdatesFromMenu() { d->updateChecker->checkManually(); }

void AppDelegate::setFirstRunOllamaEndpoint(const QString &endpoint) { d->firstRunOllamaEndpoint = endpoint; }

void AppDelegate::setLaunchedAtLogin(bool atLogin) { d->launchedAtLogin = atLogin; }

void AppDelegate::showChat() {
    if (!d->chat || !d->panel) return;
    d->panel->raise();
    if (!d->chat->isVisible()) {
        d->chat->toggle(d->panel->frameGeometry());
        return;
    }
    QWidget *window = d->chat->window();
    window->raise();
    window->activateWindow();
}

void AppDelegate::toggleChat() {
    if (d->chat && d->chat->isVisible())
        d->chat->closeBubble();
    else
        showChat();
}

QMenuBar *AppDelegate::mainMenu() const { return d->menuBar.get(); }
PetPanel *AppDelegate::panel() const { return d->panel.get(); }
PetView *AppDelegate::petView() const { return d->petView; }
AppSettings &AppDelegate::settings() const { return *d->settings; }
SettingsWindowController *AppDelegate::settingsController() const { return d->settingsWindow.get(); }
UpdateChecker &AppDelegate::updateChecker() const { return *d->updateChecker; }
ChatPanelController *AppDelegate::chatController() const { return d->chat.get(); }
AssistantEngine *AppDelegate::engine() const { return d->engine.get(); }
QAction *AppDelegate::quitAction() const { return d->quit; }
GlobalShortcut *AppDelegate::globalShortcut() const { return d->globalShortcut.get(); }
PetKeyboardRoute *AppDelegate::petKeyboardRoute() const { return d->petKeys.get(); }
Reminders *AppDelegate::reminders() const { return d->reminders.get(); }

void AppDelegate::installShortcuts(QWidget *window) const {
    if (!d->menuBar) return;
    QList<QAction *> actions;
    for (QAction *top : d->menuBar->actions())
        if (QMenu *menu = top->menu())
            for (QAction *action : menu->actions())
                if (!action->isSeparator() && action->shortcutContext() == Qt::ApplicationShortcut) actions << action;
    FloatingWindow::addApplicationShortcuts(window, actions);
}

void AppDelegate::installMainMenu() {
    // A parentless menu bar is the native global menu on macOS; elsewhere its application-wide
    // actions are added to the app's windows (installShortcuts) so Ctrl+Q works from each.
    d->menuBar = std::make_unique<QMenuBar>(nullptr);
    QMenu *appMenu = d->menuBar->addMenu(QStringLiteral("Deziv era Vad"));
    QAction *updates = appMenu->addAction(tr("Check for Updates…"));
    updates->setMenuRole(QAction::ApplicationSpecificRole);
    connect(updates, &QAction::triggered, this, &AppDelegate::checkForUpdatesFromMenu);
    appMenu->addSeparator();
    QAction *quit = appMenu->addAction(tr("Quit Deziv era Vad"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::ApplicationShortcut);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    d->quit = quit;

    // Edit items act on the focused widget of the active window (the chat's input field);
    // their shortcuts are the widgets' own, so they stay window-local.
    QMenu *edit = d->menuBar->addMenu(tr("Edit"));
    struct EditItem {
        const char *title;
        QKeySequence key;
        const char *slot;
    };
    const EditItem items[] = {{QT_TR_NOOP("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), "undo"},
                              {nullptr, {}, nullptr},
                              {QT_TR_NOOP("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), "cut"},
                              {QT_TR_NOOP("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), "copy"},
                              {QT_TR_NOOP("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), "paste"},
                              {QT_TR_NOOP("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A), "selectAll"}};
    for (const EditItem &item : items) {
        if (!item.title) {
            edit->addSeparator();
            continue;
        }
        QAction *action = edit->addAction(tr(item.title));
        action->setShortcut(item.key);
        action->setShortcutContext(Qt::WidgetShortcut); // shown in the menu; the widgets handle the keys
        const QByteArray slot = item.slot;
        connect(action, &QAction::triggered, this, [slot] {
            QWidget *focus = QApplication::focusWidget();
            if (focus && focus->metaObject()->indexOfMethod(slot + "()") >= 0)
                QMetaObject::invokeMethod(focus, slot.constData());
        });
    }
}
