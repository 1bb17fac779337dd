// The app's keyboard routes, wired at launch: the chat key and --toggle-chat close and open the
// chat, the pet menu's Ctrl+, works from the chat, and "Reduce motion" stills the cat.
#include "app/AppDelegate.h"
#include "chat/ChatPanelController.h"
#include "chat/MicButton.h"
#include "chat/PasteFriendlyTextField.h"
#include "config/AppSettings.h"
#include "pet/PetView.h"
#include "platform/BundleInfo.h"
#include "settings/KeyboardSection.h"
#include "settings/SettingsWindowController.h"
#include "support/Await.h"
#include "widgets/GlobalShortcut.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Held in a unique_ptr so that TearDown destroys the app before clearing BundleInfo, which launch
// depended on.
struct LaunchedApp : ::testing::Test {
    void SetUp() override {
        BundleInfo::setMain(std::make_shared<StaticBundleInfo>(QHash<QString, QString>{}));
        delegate = std::make_unique<AppDelegate>();
        delegate->setLaunchedAtLogin(true); // the chat stays closed until asked for
        delegate->applicationDidFinishLaunching();
    }
    void TearDown() override {
        delegate.reset();
        BundleInfo::setMain(nullptr);
    }
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace

TEST_F(LaunchedApp, ToggleChatOpensWithTheKeyboardInTheFieldAndClosesAgain) {
    ChatPanelController *chat = delegate->chatController();
    ASSERT_FALSE(chat->isVisible());
    delegate->toggleChat();
    EXPECT_TRUE(chat->isVisible());
    // Opening through the toggle must also put the keyboard in the message field.
    EXPECT_EQ(chat->window()->focusWidget(), chat->view()->input());
    delegate->toggleChat();
    EXPECT_FALSE(chat->isVisible());
}

TEST_F(LaunchedApp, ThePetMenusSettingsKeyWorksFromTheChat) {
    QWidget *chat = delegate->chatController()->window();
    QAction *settings = nullptr;
    // Looks for a Ctrl+, action attached to the chat window itself; if several match, the last one
    // wins.
    for (QAction *action : chat->actions())
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Comma)) settings = action;
    ASSERT_TRUE(settings);
    // It must be the very QAction the pet menu uses, so one action serves both windows.
    EXPECT_TRUE(delegate->petView()->shortcutActions().contains(settings)); // the menu's own item
    settings->trigger();
    EXPECT_TRUE(delegate->settingsController()->window()->isVisible());
}

TEST_F(LaunchedApp, ReduceMotionStillsTheCatAndTheSettingsSayWhatBecameOfTheChatKey) {
    PetView *pet = delegate->petView();
    ASSERT_TRUE(pet->isAnimating());
    // One settings change reaches both the pet's animation and the chat's reduced-motion flag.
    delegate->settings().setReduceMotion(true);
    EXPECT_FALSE(pet->isAnimating());
    EXPECT_TRUE(delegate->chatController()->reducedMotion());
    delegate->settings().setReduceMotion(false);
    EXPECT_TRUE(pet->isAnimating());

    // Offscreen has no X server to take the key from: Settings points to --toggle-chat.
    ASSERT_TRUE(delegate->globalShortcut());
    // Offscreen has no way to grab a global key, so the shortcut reports unsupported.
    EXPECT_EQ(delegate->globalShortcut()->state(), GlobalShortcut::State::unsupported);
    KeyboardSection *keys = delegate->settingsController()->window()->keyboard();
    EXPECT_TRUE(keys->shortcutState()->text().contains(QStringLiteral("--toggle-chat")));
    // An empty shortcut turns the global key off, and the Settings text starts with "Off".
    delegate->settings().setChatShortcut(QString());
    EXPECT_EQ(delegate->globalShortcut()->state(), GlobalShortcut::State::off);
    EXPECT_TRUE(keys->shortcutState()->text().startsWith(QStringLiteral("Off")));
}

TEST_F(LaunchedApp, SpeechInputOnHoldsTheChatKeyToTalkAndShowsTheMicrophone) {
    auto *mic = delegate->chatController()->view()->findChild<MicButton *>(QStringLiteral("micButton"));
    ASSERT_TRUE(mic);
    EXPECT_TRUE(mic->isHidden()); // off by default: no button, the key only toggles
    // Holding the key to talk is enabled only while speech input is on.
    EXPECT_FALSE(delegate->globalShortcut()->holdEnabled());
    SpeechInputSettings on;
    on.enabled = true;
    delegate->settings().setSpeechInput(on);
    EXPECT_FALSE(mic->isHidden());
    EXPECT_TRUE(delegate->globalShortcut()->holdEnabled());
    // Default speech settings switch it off again, hiding the button and ending hold-to-talk.
    delegate->settings().setSpeechInput({});
    EXPECT_TRUE(mic->isHidden());
    EXPECT_FALSE(delegate->globalShortcut()->holdEnabled());
}
