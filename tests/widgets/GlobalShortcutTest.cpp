// The chat key's grab: keys named as X11 names them; without an X server of our own it is
// unsupported rather than silently dead.
#include "widgets/GlobalShortcut.h"
#include "widgets/ReducedMotion.h"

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
