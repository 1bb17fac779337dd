/*
 * Checks that PetPlacement remembers a dropped origin for each screen name, returns it clamped
 * into that screen's available area, and round-trips through its stored JSON form while skipping
 * entries it cannot read.
 */
#include "model/PetPlacement.h"

#include <gtest/gtest.h>

namespace {

const QSize cat(124, 124);
// right starts at x 1920, so the DP-2 origin (2000, 900) lies inside it; narrow is only 1280 wide.
const QRect wide(0, 0, 1920, 1050), narrow(0, 0, 1280, 690), right(1920, 0, 1280, 1024);

TEST(PetPlacement, LaunchPlaceOnTheLastScreen) {
    PetPlacement dragged;
    dragged.remember(QStringLiteral("HDMI-1"), {1500, 200});
    dragged.remember(QStringLiteral("DP-2"), {2000, 900});
    struct Row {
        const char *why;
        PetPlacement placement;
        QString screen;
        QRect available;
        std::optional<QPoint> origin;
    };
    // In the narrow row, x 1500 would put part of the 124-wide cat off the 1280-wide area, so x is
    // pulled back to 1280 - 124 = 1156, while y 200 already fits.
    const Row rows[] = {
        {"never dragged: the default corner", {}, QStringLiteral("HDMI-1"), wide, std::nullopt},
        {"the place it was dropped", dragged, QStringLiteral("HDMI-1"), wide, QPoint(1500, 200)},
        {"each screen keeps its own place", dragged, QStringLiteral("DP-2"), right, QPoint(2000, 900)},
        {"a screen it never visited", dragged, QStringLiteral("eDP-1"), wide, std::nullopt},
        {"a smaller resolution keeps the whole cat on screen", dragged, QStringLiteral("HDMI-1"), narrow,
         QPoint(1280 - 124, 200)},
        {"no area to place into", dragged, QStringLiteral("HDMI-1"), QRect(), std::nullopt},
    };
    for (const Row &row : rows)
        EXPECT_EQ(row.placement.originOn(row.screen, row.available, cat), row.origin) << row.why;
    // The later remember call wins, so DP-2 is the last screen.
    EXPECT_EQ(dragged.lastScreen, QStringLiteral("DP-2"));
}

TEST(PetPlacement, StoredFormKeepsWhatItCanRead) {
    PetPlacement placement;
    placement.remember(QStringLiteral("HDMI-1"), {-40, 300});
    placement.remember(QStringLiteral("DP-2"), {2000, 900});
    EXPECT_EQ(PetPlacement::decode(placement.encode()), placement);

    // Only the DP-2 pair of two integers survives. The fractional coordinate, the one-element
    // array and the string are each dropped, and the unknown top-level key is ignored.
    const PetPlacement partial = PetPlacement::decode(
        R"({"lastScreen":"DP-2","origins":{"DP-2":[10,20],"bad":[1.5,2],"short":[1],"text":"x"},"extra":true})");
    EXPECT_EQ(partial.lastScreen, QStringLiteral("DP-2"));
    EXPECT_EQ(partial.origins, (QMap<QString, QPoint>{{QStringLiteral("DP-2"), QPoint(10, 20)}}));
    for (const char *broken : {"", "[]", "not json", R"({"origins":[1,2]})"})
        EXPECT_EQ(PetPlacement::decode(broken), PetPlacement()) << broken;
}

} // namespace
