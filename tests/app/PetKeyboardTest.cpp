// The keyboard's way to the cat: the pet window takes focus only when the keyboard brings it
// there (a click never does), the cat is a Tab stop between the chat's last control and its
// first, and Enter, Tab and Escape lead back out.
#include "app/AppDelegate.h"
#include "app/PetKeyboardRoute.h"
#include "app/PetPanel.h"
#include "chat/ChatPanelController.h"
#include "chat/ChatPanelView.h"
#include "chat/CircularSendButton.h"
#include "chat/PasteFriendlyTextField.h"
#include "pet/PetView.h"
#include "platform/BundleInfo.h"
#include "support/Await.h"
#include "support/LoopbackServer.h"
#include "chat/BrainSetupPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

struct PetKeyboard : ::testing::Test {
    void SetUp() override {
        BundleInfo::setMain(std::make_shared<StaticBundleInfo>(QHash<QString, QString>{}));
        delegate = std::make_unique<AppDelegate>();
        delegate->setLaunchedAtLogin(true);
        // No brain answers: the chat's offer to set one up shows, and stays.
        delegate->setFirstRunOllamaEndpoint(QStringLiteral("http://127.0.0.1:%1").arg(deadPort()));
        delegate->applicationDidFinishLaunching();
        chat = delegate->chatController();
        pet = delegate->petView();
        route = delegate->petKeyboardRoute();
        ASSERT_TRUE(route);
    }
    void TearDown() override {
        delegate.reset();
        BundleInfo::setMain(nullptr);
    }
    // A key pressed where the keyboard is now.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget *target = QApplication::focusWidget();
        ASSERT_TRUE(target);
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &event);
    }
    bool focusOn(QWidget *widget) {
        return spinUntil([widget] { return QApplication::focusWidget() == widget; }, 5000);
    }
    void openChat() {
        delegate->toggleChat();
        ASSERT_TRUE(focusOn(chat->view()->input()));
        // The chat's controls are settled once the first launch has chosen.
        ASSERT_TRUE(spinUntil([this] { return chat->view()->brainSetup()->isVisible(); }));
    }

    std::unique_ptr<AppDelegate> delegate;
    ChatPanelController *chat = nullptr;
    PetView *pet = nullptr;
    PetKeyboardRoute *route = nullptr;
};

} // namespace

TEST_F(PetKeyboard, AClickOnTheCatTakesNoFocus) {
    EXPECT_FALSE(route->petAcceptsFocus());
    EXPECT_TRUE(delegate->panel()->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    openChat();
    const QPointF middle(pet->width() / 2.0, pet->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, middle, pet->mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pet, &down);
    EXPECT_EQ(QApplication::focusWidget(), chat->view()->input());
    EXPECT_FALSE(route->petAcceptsFocus());
}

TEST_F(PetKeyboard, TheCatIsTheTabStopBetweenTheChatsLastControlAndItsFirst) {
    openChat();
    ChatPanelView *view = chat->view();
    view->closeButton()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(focusOn(view->closeButton()));
    // Tab goes through the chat's own controls, then to the cat.
    QList<QWidget *> visited{view->closeButton()};
    while (visited.size() < 20) {
        press(Qt::Key_Tab);
        spinUntil([&] { return QApplication::focusWidget() != visited.last(); }, 5000);
        QWidget *now = QApplication::focusWidget();
        if (now == pet) break;
        ASSERT_TRUE(now && now->window() == chat->window());
        visited << now;
    }
    ASSERT_EQ(QApplication::focusWidget(), pet);
    EXPECT_TRUE(route->petAcceptsFocus());
    const QList<QWidget *> controls{view->input(), view->sendButton(), view->memoryButton(), view->settingsButton()};
    qsizetype at = 0;
    for (QWidget *control : controls) {
        const qsizetype found = visited.indexOf(control, at);
        EXPECT_GE(found, at) << control->objectName().toStdString();
        at = found;
    }
    // Around again, both ways.
    struct Step {
        int key;
        QWidget *from, *to;
    };
    const Step steps[] = {
        {Qt::Key_Tab, pet, view->closeButton()},
        {Qt::Key_Backtab, view->closeButton(), pet},
        {Qt::Key_Backtab, pet, visited.last()},
    };
    EXPECT_TRUE(visited.contains(chat->view()->brainSetup()->gatewayKeyButton()));
    for (const Step &step : steps) {
        ASSERT_EQ(QApplication::focusWidget(), step.from);
        press(step.key);
        EXPECT_TRUE(focusOn(step.to)) << step.from->objectName().toStdString() << " → "
                                      << step.to->objectName().toStdString();
    }
    EXPECT_TRUE(chat->isVisible());
}

TEST_F(PetKeyboard, TheFocusedCatShowsItsRing) {
    openChat();
    const QColor highlight = pet->palette().color(QPalette::Highlight);
    const auto ringShows = [&] {
        const QImage frame = pet->grab().toImage();
        const QColor left = frame.pixelColor(2, frame.height() / 2);
        return left.alpha() > 200 && std::abs(left.red() - highlight.red()) < 40 &&
               std::abs(left.blue() - highlight.blue()) < 40;
    };
    EXPECT_FALSE(ringShows());
    route->focusPet();
    ASSERT_TRUE(focusOn(pet));
    EXPECT_TRUE(route->petAcceptsFocus());
    EXPECT_TRUE(ringShows());
}

TEST_F(PetKeyboard, EnterOnTheCatLeadsToTheMessageField) {
    // Chat closed: the cat's press opens it with the keyboard in the field.
    route->focusPet();
    ASSERT_TRUE(focusOn(pet));
    press(Qt::Key_Return);
    EXPECT_TRUE(chat->isVisible());
    EXPECT_TRUE(focusOn(chat->view()->input()));
    // Chat open: Enter goes to the field and the chat stays.
    route->focusPet();
    ASSERT_TRUE(focusOn(pet));
    press(Qt::Key_Space);
    EXPECT_TRUE(chat->isVisible());
    EXPECT_TRUE(focusOn(chat->view()->input()));
    // The pet window lost focus: a click on it takes none again.
    EXPECT_TRUE(spinUntil([this] { return !route->petAcceptsFocus(); }, 5000));
}

TEST_F(PetKeyboard, EscapeHandsTheKeyboardBack) {
    openChat();
    chat->view()->memoryButton()->setFocus(Qt::OtherFocusReason);
    route->focusPet();
    ASSERT_TRUE(focusOn(pet));
    press(Qt::Key_Escape);
    EXPECT_TRUE(focusOn(chat->view()->memoryButton())); // where it was
    EXPECT_TRUE(chat->isVisible());

    delegate->toggleChat();
    ASSERT_FALSE(chat->isVisible());
    route->focusPet();
    ASSERT_TRUE(focusOn(pet));
    press(Qt::Key_Escape);
    EXPECT_FALSE(pet->hasFocus());
    EXPECT_FALSE(route->petAcceptsFocus());
    EXPECT_FALSE(chat->isVisible());
}
