// The chat key's grab: keys named as X11 names them; without an X server of our own it is
// unsupported rather than silently dead.
#include "widgets/GlobalShortcut.h"
#include "widgets/ReducedMotion.h"
#include "support/Await.h"

#include <gtest/gtest.h>

TEST(GlobalShortcut, NamesKeysAsX11Does) {
    using Key = GlobalShortcut::X11Key;
    const struct {
        QKeySequence key;
        std::optional<Key> x11;
    } rows[] = {
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Space), Key{0x20, 4 | 8}},
        {QKeySequence(Qt::META | Qt::Key_D), Key{'d', 64}},
        {QKeySequence(Qt::SHIFT | Qt::Key_F12), Key{0xffc9, 1}},
        {QKeySequence(Qt::CTRL | Qt::Key_7), Key{'7', 4}},
        {QKeySequence(), std::nullopt},
        {QKeySequence(Qt::Key_MediaPlay), std::nullopt},
    };
    for (const auto &row : rows)
        EXPECT_EQ(GlobalShortcut::x11Key(row.key), row.x11) << row.key.toString().toStdString();
    // Without an X server of its own (offscreen here) the key cannot be taken.
    GlobalShortcut shortcut;
    EXPECT_EQ(shortcut.setKey(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Space)), GlobalShortcut::State::unsupported);
    EXPECT_EQ(shortcut.setKey(QKeySequence()), GlobalShortcut::State::off);
}

TEST(ReducedMotion, EitherTheChoiceOrTheDesktopStillsTheAnimations) {
    EXPECT_TRUE(ReducedMotion::gsettingsSaysReduced("false\n"));
    EXPECT_FALSE(ReducedMotion::gsettingsSaysReduced("true\n"));
    EXPECT_FALSE(ReducedMotion::gsettingsSaysReduced(""));
    ReducedMotion motion;
    QList<bool> changes;
    QObject::connect(&motion, &ReducedMotion::changed, [&](bool on) { changes.append(on); });
    motion.setDesktopReduces(true);
    motion.setChosen(true); // already reduced: no change
    motion.setDesktopReduces(false);
    motion.setChosen(false);
    EXPECT_EQ(changes, (QList<bool>{true, false}));
}

// Push to talk on the chat key: a short press still toggles the chat; held past half a second
// it starts listening, and only the real release (not the auto-repeat's release and press at
// one moment) ends it.
TEST(GlobalShortcut, AHeldKeyTalksAndAShortPressStillToggles) {
    GlobalShortcut shortcut;
    QStringList heard;
    QObject::connect(&shortcut, &GlobalShortcut::activated, [&] { heard << QStringLiteral("toggle"); });
    QObject::connect(&shortcut, &GlobalShortcut::holdStarted, [&] { heard << QStringLiteral("hold"); });
    QObject::connect(&shortcut, &GlobalShortcut::holdEnded, [&] { heard << QStringLiteral("release"); });

    // Without holding on, a press toggles at once, as before.
    shortcut.keyEvent(true, 100);
    EXPECT_EQ(heard, QStringList{QStringLiteral("toggle")});
    heard.clear();

    shortcut.setHoldEnabled(true);
    shortcut.keyEvent(true, 1000);
    shortcut.keyEvent(false, 1120);
    ASSERT_TRUE(spinUntil([&] { return !heard.isEmpty(); }));
    EXPECT_EQ(heard, QStringList{QStringLiteral("toggle")});
    heard.clear();

    shortcut.keyEvent(true, 2000);
    ASSERT_TRUE(spinUntil([&] { return !heard.isEmpty(); }));
    EXPECT_EQ(heard, QStringList{QStringLiteral("hold")});
    for (quint32 time = 2530; time < 2700; time += 33) { // the server's auto-repeat
        shortcut.keyEvent(false, time);
        shortcut.keyEvent(true, time);
    }
    EXPECT_EQ(heard, QStringList{QStringLiteral("hold")});
    shortcut.keyEvent(false, 2900);
    ASSERT_TRUE(spinUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard, (QStringList{QStringLiteral("hold"), QStringLiteral("release")}));
}
