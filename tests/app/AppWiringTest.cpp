// The running app's own wiring: the pet, the chat, the settings window and the engine as
// AppDelegate connects them at launch, with nothing replaced.

#include "app/AppDelegate.h"
#include "app/PetPanel.h"
#include "assistant/AssistantEngine.h"
#include "chat/ChatPanelController.h"
#include "chat/ChatPanelView.h"
#include "pet/PetView.h"
#include "platform/BundleInfo.h"
#include "settings/SettingsWindowController.h"
#include "settings/SettingsWindowView.h"
#include "support/Await.h"
#include "support/Fixtures.h"
#include "support/LoopbackServer.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class AppWiring : public ::testing::Test {
protected:
    void SetUp() override {
        // No gateway key: the chat's own connection at launch fails, so a "Connected" status can
        // only come from the settings window.
        BundleInfo::setMain(std::make_shared<StaticBundleInfo>(QHash<QString, QString>{}));
        server.route("/api/tags", [](const LoopbackServer::Request &) {
            return LoopbackServer::json(fixture(QStringLiteral("wire/ollama-tags.json")));
        });
        // Whatever runs on this machine's Ollama port, this launch finds no Ollama.
        delegate.setFirstRunOllamaEndpoint(QStringLiteral("http://127.0.0.1:%1").arg(deadPort()));
        delegate.applicationDidFinishLaunching();
        view = delegate.petView();
        chat = delegate.chatController();
        ASSERT_TRUE(view && chat && delegate.settingsController());
        // The chat opens by itself after launch and tries the gateway.
        ASSERT_TRUE(spinUntil([&] { return chat->window()->isVisible(); }));
        ASSERT_TRUE(
            spinUntil([&] { return !chat->view()->status()->text().startsWith(QStringLiteral("Connecting")); }));
    }
    void TearDown() override { BundleInfo::setMain(nullptr); }

    void clickPet() {
        const QPoint centre(62, 62); // the cat's body
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, centre, view->mapToGlobal(centre), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        }
    }

    LoopbackServer server;
    AppDelegate delegate;
    PetView *view = nullptr;
    ChatPanelController *chat = nullptr;
};

TEST_F(AppWiring, AClickOnThePetTogglesTheChat) {
    clickPet();
    EXPECT_FALSE(chat->window()->isVisible());
    clickPet();
    EXPECT_TRUE(chat->window()->isVisible());
}

TEST_F(AppWiring, AReplyLeftUnreadMarksThePet) {
    Q_EMIT chat->unreadReplyChanged(true);
    EXPECT_TRUE(view->hasUnreadReply());
    Q_EMIT chat->unreadReplyChanged(false);
    EXPECT_FALSE(view->hasUnreadReply());
}

TEST_F(AppWiring, TheChatsMoodReachesThePet) {
    view->setMood(PetMood::happy);
    chat->closeBubble();
    EXPECT_EQ(view->mood(), PetMood::sleeping);
}

TEST_F(AppWiring, AppearanceFromTheEnginesToolRepaintsThePet) {
    OllamaToolCall call;
    call.function.name = QStringLiteral("set_pet_appearance");
    call.function.arguments = {{QStringLiteral("color"), u"charcoal"}, {QStringLiteral("style"), u"tamagotchi"}};
    await(delegate.engine()->execute(call, QStringLiteral("go retro in charcoal")));
    EXPECT_EQ(view->petAppearance(),
              PetAppearance(PetAppearance::Color::charcoal, {}, PetAppearance::Style::tamagotchi));
}

TEST_F(AppWiring, TheSettingsWindowIsNamedOnce) {
    EXPECT_EQ(delegate.settingsController()->window()->windowTitle(), QStringLiteral("Deziv era Vad Settings"));
    // Qt appends the application's display name to every title that does not end with it. The
    // app sets none of its own, so the display name still follows the application name.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(name);
}

TEST_F(AppWiring, SavingSettingsRepaintsThePetAndShowsTheConnectionInTheChat) {
    EXPECT_FALSE(chat->view()->status()->text().startsWith(QStringLiteral("Connected")));
    SettingsWindowController *settings = delegate.settingsController();
    settings->show();
    SettingsWindowView *window = settings->window();
    window->provider()->setCurrentIndex(1); // Local Ollama
    window->ollamaEndpoint()->setText(server.url().toString());
    window->ollamaModel()->setText(QStringLiteral("llama3.2:latest"));
    window->petColor()->setCurrentIndex(3); // mint
    window->saveButton()->click();

    EXPECT_EQ(view->petAppearance().color, PetAppearance::Color::mint);
    ASSERT_TRUE(spinUntil([&] { return chat->view()->status()->text().startsWith(QStringLiteral("Connected")); }));
    EXPECT_EQ(chat->view()->status()->text(),
              QStringLiteral("Connected · llama3.2:latest · ") + AssistantEngine::versionLabel());
}

TEST_F(AppWiring, TheLookBeingChosenShowsOnThePetUntilDiscarded) {
    SettingsWindowController *settings = delegate.settingsController();
    settings->show();
    const PetAppearance before = view->petAppearance();
    ASSERT_NE(before.color, PetAppearance::Color::charcoal);
    settings->window()->petColor()->setCurrentIndex(6); // charcoal
    EXPECT_EQ(view->petAppearance().color, PetAppearance::Color::charcoal);
    settings->window()->reject(); // Escape
    EXPECT_EQ(view->petAppearance(), before);
}

} // namespace
