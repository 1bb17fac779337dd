// The cat for a screen reader and the keyboard: a named button that opens the chat, whose
// menu opens from the Menu key and Shift+F10; and a cat that sits still when motion is reduced.
#include "pet/PetView.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// The manual scheduler gives the view a clock the test controls. Showing the view lets its menus
// become visible so they can be found.
struct Pet : ::testing::Test {
    ManualPetScheduler clock;
    PetView view{nullptr, &clock};
    int clicks = 0;
    void SetUp() override {
        QObject::connect(&view, &PetView::clicked, [this] { ++clicks; });
        view.show();
    }
    // Menus are looked up as children of the view, and the first visible one counts as the open
    // menu.
    QMenu *openMenu() const {
        for (QMenu *menu : view.findChildren<QMenu *>())
            if (menu->isVisible()) return menu;
        return nullptr;
    }
    // Processing events after closing makes sure no menu is still visible when the next check
    // runs.
    void closeMenus() const {
        for (QMenu *menu : view.findChildren<QMenu *>()) menu->close();
        QApplication::processEvents();
    }
    // Sends only a press, straight to the view, so the view's focus state does not matter.
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers);
        QApplication::sendEvent(&view, &press);
    }
};

} // namespace

TEST_F(Pet, IsANamedButtonThatOpensTheChatOrItsMenu) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&view);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::Button);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Dodav, your desktop cat"));
    EXPECT_FALSE(face->text(QAccessible::Description).isEmpty());
    EXPECT_TRUE(face->state().focusable);
    QAccessibleActionInterface *actions = face->actionInterface();
    ASSERT_TRUE(actions);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));

    // The press action emits clicked once. The menu action opens a menu whose first action is
    // already active.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    ASSERT_TRUE(openMenu());
    EXPECT_EQ(openMenu()->activeAction(), openMenu()->actions().first()); // ready for arrows and Enter
    closeMenus();
}

TEST_F(Pet, KeysOpenTheChatAndTheMenu) {
    EXPECT_EQ(view.focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    // Return, keypad Enter and Space open the chat; the Menu key and Shift+F10 open the menu
    // instead.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool opensChat;
    } rows[] = {
        {Qt::Key_Return, Qt::NoModifier, true},  {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Space, Qt::NoModifier, true},   {Qt::Key_Menu, Qt::NoModifier, false},
        {Qt::Key_F10, Qt::ShiftModifier, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.key);
        const int before = clicks;
        key(row.key, row.modifiers);
        EXPECT_EQ(clicks - before, row.opensChat ? 1 : 0);
        // Each key does exactly one of the two: it either counts a click or opens a menu.
        EXPECT_EQ(openMenu() != nullptr, !row.opensChat);
        closeMenus();
    }
}

TEST_F(Pet, TheMenusSettingsShortcutIsOneActionTheOwnerCanInstall) {
    int settings = 0;
    QObject::connect(&view, &PetView::settingsRequested, [&] { ++settings; });
    // There is exactly one shortcut action, bound to Ctrl+Comma, and triggering it emits
    // settingsRequested.
    ASSERT_EQ(view.shortcutActions().size(), 1);
    QAction *action = view.shortcutActions().first();
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QMenu *menu = view.buildContextMenu();
    EXPECT_TRUE(menu->actions().contains(action)); // the menu shows the same key
    action->trigger();
    EXPECT_EQ(settings, 1);
    // The test deletes the menu that buildContextMenu returned once it is done with it.
    delete menu;
}

// Reduced motion overrides setAnimating. The wish to animate is kept and takes effect once reduced
// motion is cleared.
TEST_F(Pet, ReducedMotionStopsTheAnimationClockAndBringsItBack) {
    ASSERT_TRUE(view.isAnimating());
    view.setReducedMotion(true);
    EXPECT_FALSE(view.isAnimating());
    view.setAnimating(true); // a later wish to animate waits for motion to come back
    EXPECT_FALSE(view.isAnimating());
    view.setReducedMotion(false);
    EXPECT_TRUE(view.isAnimating());
}
