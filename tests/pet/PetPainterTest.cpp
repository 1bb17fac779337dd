/*
 * Exercises the two drawing styles of the pet painter by rendering into transparent images and
 * sampling single pixels against the expected geometry, shades and motion values. The smooth tests
 * paint vector frames of 124 by 124 points through drawPet or drawPose, while the pixel tests
 * render a 40 by 40 sprite and, where needed, scale it with scaleSprite. Sampling goes through the
 * y-up helper `at`, so coordinates in the tests read like the drawing description. Later groups
 * check that each mood's coverage mask holds every frame of its animation, that a charcoal cat
 * keeps its edge visible on a dark desktop, and the fixed system colours.
 */
#include "pet/PetPainter.h"
#include "widgets/Contrast.h"

#include <QPainter>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using PetPainter::pixelMotion;
using PetPainter::smoothMotion;

// The ten moods the smooth-motion and accessory loops walk through; tests that name a mood in a
// failure message print it as `int(mood)`.
const PetMood allMoods[] = {PetMood::idle,  PetMood::listening, PetMood::thinking, PetMood::talking, PetMood::purring,
                            PetMood::happy, PetMood::worried,   PetMood::scared,   PetMood::furious, PetMood::sleeping};

// Paints one smooth frame into a fresh 124 by 124 premultiplied image cleared to transparent, with
// no transform and no render hints set on the painter, so whatever the painter draws is compared
// as-is.
QImage smoothFrame(double phase, PetMood mood, const PetAppearance &look = {}) {
    QImage image(124, 124, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PetPainter::drawPet(painter, phase, mood, look);
    return image;
}

// Pixel (x, y) of the description's y-up coordinates, in a y-down image of `height` rows.
QRgb at(const QImage &image, int x, int yUp) { return image.pixel(x, image.height() - 1 - yUp); }

// Compares every channel, alpha included, with an inclusive tolerance, so a tolerance of 0 demands
// an exact match and a half-transparent pixel never passes against an opaque colour.
bool near(QColor actual, QColor expected, int tolerance = 2) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance &&
           std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

// Turns a palette shade into the QColor that PetPainter itself paints with, so expectations share
// its conversion instead of repeating it.
QColor opaque(const RGB &c) { return PetPainter::color(c); }

// ---- Smooth ------------------------------------------------------------------------------

TEST(SmoothPet, MotionAtPhaseZeroIsStillButPurrStaysClosed) {
    // Phase 0 must be a rest pose: every oscillating offset is exactly zero for all ten moods,
    // while the eye state depends on the mood alone.
    for (PetMood mood : allMoods) {
        const auto m = smoothMotion(0, mood);
        EXPECT_EQ(m.breath, 0);
        EXPECT_EQ(m.sway, 0);
        EXPECT_EQ(m.wag, 0);
        // Only sleeping and purring keep their eyes shut at rest; the other eight must be open at
        // phase 0.
        EXPECT_EQ(m.eyesClosed, mood == PetMood::sleeping || mood == PetMood::purring) << int(mood);
    }
}

TEST(SmoothPet, BlinkClosesEyesExceptWhenScaredOrFurious) {
    // About 7.14, the first phase where sin(0.22 p) peaks; at that instant every mood except
    // scared and furious is expected to blink.
    const double blink = (M_PI / 2) / 0.22; // sin(0.22 p) = 1
    for (PetMood mood : allMoods)
        EXPECT_EQ(smoothMotion(blink, mood).eyesClosed, mood != PetMood::scared && mood != PetMood::furious)
            << int(mood);
}

TEST(SmoothPet, TailWagAmplitudeAndFrequencyFollowMood) {
    struct Row {
        PetMood mood;
        double amplitude, frequency;
    };
    const double p = 0.3;
    // Each row gives the wag as amplitude × sin(frequency × p); for furious at p = 0.3 that is 11
    // × sin(2.1) ≈ 9.50, and idle and scared share the same gentle 2 × sin(1.2 p).
    for (const Row &row : {Row{PetMood::furious, 11, 7}, Row{PetMood::talking, 7, 4}, Row{PetMood::purring, 7, 4},
                           Row{PetMood::idle, 2, 1.2}, Row{PetMood::scared, 2, 1.2}}) {
        EXPECT_NEAR(smoothMotion(p, row.mood).wag, row.amplitude * std::sin(row.frequency * p), 1e-12);
    }
    // Talking adds a fast 5.5 term on top of the slow 0.55 sway that happy keeps alone.
    EXPECT_NEAR(smoothMotion(p, PetMood::talking).sway, 1.4 * std::sin(0.55 * p) + 0.65 * std::sin(5.5 * p), 1e-12);
    EXPECT_NEAR(smoothMotion(p, PetMood::happy).sway, 1.4 * std::sin(0.55 * p), 1e-12);
    EXPECT_NEAR(smoothMotion(p, PetMood::happy).breath, 1.8 * std::sin(p), 1e-12);
}

// Checks the body's bounds by sampling just inside and just outside each straight edge, then the
// vertical gradient at its two ends.
TEST(SmoothPet, BodyAtPhaseZeroIsTheRoundedRectFrom18x14To102x92) {
    const PetShades shades = smoothPalette(PetAppearance::Color::sky);
    const QImage image = smoothFrame(0, PetMood::idle);
    // Straight left and right edges at mid-height (the corners of radius 36 leave 50…56 straight).
    EXPECT_GT(qAlpha(at(image, 18, 53)), 200);
    // Two points outside the left edge must be fully clear, which pins the body's left side
    // between 16 and 18.
    EXPECT_EQ(qAlpha(at(image, 16, 53)), 0);
    EXPECT_GT(qAlpha(at(image, 101, 53)), 200);
    EXPECT_EQ(qAlpha(at(image, 103, 53)), 0);
    // Top edge between the ears.
    EXPECT_GT(qAlpha(at(image, 63, 91)), 200);
    // Two points above the sampled top row is already clear, so the top edge lies between 91 and
    // 93.
    EXPECT_EQ(qAlpha(at(image, 63, 93)), 0);
    // Gradient: light at the bottom edge, deep at the top.
    EXPECT_TRUE(near(QColor(at(image, 60, 14)), opaque(shades.light), 8))
        << QColor(at(image, 60, 14)).name().toStdString();
    // The gradient checks allow a wider tolerance of 8 than the edge tests.
    EXPECT_TRUE(near(QColor(at(image, 63, 91)), opaque(shades.deep), 8))
        << QColor(at(image, 63, 91)).name().toStdString();
}

// Runs every mood against every colour so that no mood moves the tail end away from (111, 51) at
// phase 0.
TEST(SmoothPet, TailEndsAt111x51InEveryMoodAtPhaseZero) {
    for (PetMood mood : allMoods) {
        for (PetAppearance::Color colour : PetAppearance::allColors()) {
            const QImage image = smoothFrame(0, mood, PetAppearance(colour, {}, PetAppearance::Style::smooth));
            const QColor deep = opaque(smoothPalette(colour).deep);
            // Samples two points above and three below the end in the deep shade that the tail is
            // drawn in.
            EXPECT_TRUE(near(QColor(at(image, 111, 53)), deep)) << int(mood) << " " << int(colour);
            EXPECT_TRUE(near(QColor(at(image, 111, 48)), deep)) << int(mood);
            // Round cap of width 9: nothing beyond 4.5 points past the end (the charcoal cat's
            // rim adds a point and a quarter).
            const int rim = colour == PetAppearance::Color::charcoal ? 2 : 0;
            // Six points above the end must be clear, eight with the charcoal rim; the round cap
            // of width 9 reaches only 4.5 past the end.
            EXPECT_EQ(qAlpha(at(image, 111, 57 + rim)), 0) << int(mood);
            EXPECT_EQ(qAlpha(at(image, 117 + rim, 51)), 0) << int(mood);
        }
    }
}

// The list order of accessories decides which one is painted last and so wins where two overlap.
TEST(SmoothPet, CollarAndStarPaintInListOrder) {
    const QColor indigo = PetPainter::systemIndigo(), yellow = PetPainter::systemYellow();
    using A = PetAppearance::Accessory;
    const auto look = [](QList<A> list) {
        return PetAppearance(PetAppearance::Color::mint, list, PetAppearance::Style::smooth);
    };
    // (62, 30) lies on both the band and the star.
    EXPECT_TRUE(near(QColor(at(smoothFrame(0, PetMood::happy, look({A::star, A::collar})), 62, 30)), indigo));
    // Star first then collar shows the collar's indigo at the shared pixel; collar first then star
    // shows the star's yellow.
    EXPECT_TRUE(near(QColor(at(smoothFrame(0, PetMood::happy, look({A::collar, A::star})), 62, 30)), yellow));
    // The bow's knot sits over the loops.
    EXPECT_TRUE(near(QColor(at(smoothFrame(0, PetMood::happy, look({A::bow})), 40, 88)), PetPainter::systemRed()));
}

// The raised paw appears only for the furious mood and is painted in the mid shade of whichever
// colour is chosen.
TEST(SmoothPet, FuriousPawIsTheMidShadeAtTheLeftEdge) {
    for (PetAppearance::Color colour : PetAppearance::allColors()) {
        const QImage image = smoothFrame(0, PetMood::furious, PetAppearance(colour, {}, PetAppearance::Style::smooth));
        EXPECT_TRUE(near(QColor(at(image, 8, 55)), opaque(smoothPalette(colour).mid))) << int(colour);
        // Nothing of the paw in a calm pet.
        EXPECT_EQ(
            qAlpha(at(smoothFrame(0, PetMood::idle, PetAppearance(colour, {}, PetAppearance::Style::smooth)), 8, 55)),
            0);
    }
}

// drawShadow must leave pixels identical to a direct fill of the same ellipse, for each painter
// set-up listed below.
TEST(SmoothPet, ShadowCopiedFromItsCacheMatchesADirectFill) {
    // Painter set-ups as the window, the frame image, HiDPI screens and the icon use them.
    struct Case {
        const char *name;
        qreal ratio;
        QTransform world;
    };
    // Flips to y-up coordinates over a 124-point height, as the painter's callers use; the other
    // cases compose extra offsets or scales with it.
    const QTransform flip = QTransform::fromTranslate(0, 124).scale(1, -1);
    const Case cases[] = {{"window", 1, flip},
                          {"offset by whole pixels", 1, QTransform::fromTranslate(7, -3) * flip},
                          {"HiDPI", 2, flip},
                          {"fractional HiDPI", 1.5, flip},
                          {"half-pixel offset", 1, QTransform::fromTranslate(0.5, 0.5) * flip},
                          {"icon scale", 1, QTransform::fromScale(0.37, 0.37) * flip},
                          {"upright", 1, QTransform()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto paint = [&](bool cached) {
            // The image is sized in device pixels, 160 × ratio, so the fractional case makes a 240
            // by 240 image for a 160-point area.
            QImage image(int(160 * c.ratio), int(160 * c.ratio), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.ratio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setTransform(c.world);
            // The image is cleared after the first pass, so only the second draw, which the
            // comment says comes from the cache, is compared.
            for (int i = 0; i < 2; ++i) { // the second paint takes the cache filled by the first
                if (cached) {
                    PetPainter::drawShadow(painter);
                } else {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.13f));
                    painter.drawEllipse(QRectF(27, 9, 68, 14));
                }
                // Clearing while the painter is active keeps its transform and hints for the
                // second pass.
                if (i == 0) image.fill(Qt::transparent);
            }
            painter.end();
            return image;
        };
        const QImage direct = paint(false), copied = paint(true);
        QImage blank = direct;
        blank.fill(Qt::transparent);
        // Guards against a vacuous match: the direct fill must paint something before the equality
        // below means anything.
        EXPECT_FALSE(direct == blank);
        EXPECT_TRUE(direct == copied);
    }
}

// The dot at (112, 63) appears only in the thinking mood; happy shows nothing there.
TEST(SmoothPet, ThinkingDotsCircleTheViewCentre) {
    // At p = 0 the first dot is centred at (112, 63), outside the body and the tail.
    EXPECT_GT(qAlpha(at(smoothFrame(0, PetMood::thinking), 112, 63)), 150);
    EXPECT_EQ(qAlpha(at(smoothFrame(0, PetMood::happy), 112, 63)), 0);
}

TEST(SmoothPet, ScaredEyesAreLargeAndSleepingEyesAreLines) {
    // The scared eye oval (40, 55, 14, 16) reaches 56; the open eye (42, 59, 10, 10) does not.
    const QColor ink = QColor::fromRgbF(0.1f, 0.1f, 0.1f);
    const QImage scared = smoothFrame(0, PetMood::scared), happy = smoothFrame(0, PetMood::happy),
                 sleeping = smoothFrame(0, PetMood::sleeping);
    // The scared oval reaches down to 57 while the happy eye does not, so this pixel alone
    // separates the two eye shapes.
    EXPECT_TRUE(near(QColor(at(scared, 47, 57)).toRgb(), ink, 25));
    EXPECT_FALSE(near(QColor(at(happy, 47, 57)), ink, 25));
    EXPECT_TRUE(near(QColor(at(happy, 47, 63)), ink, 25));
    // The sleeping line sits lower than the open eye's top, so 65 is clear and 61 is ink.
    EXPECT_FALSE(near(QColor(at(sleeping, 47, 65)), ink, 25));
    EXPECT_TRUE(near(QColor(at(sleeping, 47, 61)), ink, 30));
}

// ---- Pixel -------------------------------------------------------------------------------

TEST(PixelPet, MotionTable) {
    struct Row {
        double p;
        PetMood mood;
        PetPainter::PixelMotion expected;
    };
    // π/4, the phase where sin(2p) = 1, used for the bob of talking and happy.
    const double up2 = M_PI / 4; // sin(2p) = 1
    // Each expected triple is {jitter, bob, tail}, the order the failure message prints them in;
    // purring's −1 jitter at phase 0 is what shifts its picture one column left later on.
    for (const Row &row : {
             Row{0, PetMood::idle, {0, 0, 0}}, Row{0, PetMood::furious, {0, 0, 0}},
             Row{0, PetMood::purring, {-1, 0, 0}},
             Row{0.45, PetMood::thinking, {0, 1, 0}}, // sin(2p) ≈ 0.78, sin(1.2p) ≈ 0.51
             Row{up2, PetMood::talking, {0, 1, 1}},   // sin(1.2p) ≈ 0.81
             Row{up2, PetMood::happy, {0, 0, 0}},
             Row{M_PI / 2.4, PetMood::talking, {0, 0, 1}},      // sin(1.2p) = 1, sin(2p) ≈ 0.5
             Row{M_PI / 10, PetMood::purring, {1, 1, 2}},       // sin 5p = 1, sin 4p > 0
             Row{3 * M_PI / 10, PetMood::purring, {-1, 0, -2}}, // sin 5p = −1, sin 4p < 0
             Row{M_PI / 14, PetMood::furious, {0, 0, 2}},       // sin 7p = 1, sin 2p ≈ 0.43
             Row{3 * M_PI / 14, PetMood::furious, {0, 1, -2}},  // sin 7p = −1, sin 2p ≈ 0.97
         }) {
        // PixelMotion must compare with ==, so all three integer fields have to match exactly.
        const auto m = pixelMotion(row.p, row.mood);
        EXPECT_EQ(m, row.expected) << row.p << " mood " << int(row.mood) << " got " << m.jitter << "," << m.bob << ","
                                   << m.tail;
    }
}

// Corners are transparent, so the sprite does not fill its square and relies on the alpha channel.
TEST(PixelPet, SpriteIs40x40WithTransparentCorners) {
    const QImage sprite = PetPainter::renderPixelSprite(0, PetMood::idle, {});
    ASSERT_EQ(sprite.size(), QSize(40, 40));
    EXPECT_TRUE(sprite.hasAlphaChannel());
    EXPECT_EQ(qAlpha(sprite.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(sprite.pixel(39, 39)), 0);
}

// Samples head, silhouette edge, tail marking and tail tip for each colour, accounting for the
// two-column body shift.
TEST(PixelPet, PaletteShadesLandOnHeadAndSilhouette) {
    for (PetAppearance::Color colour : PetAppearance::allColors()) {
        const PetShades shades = pixelPalette(colour);
        const QImage sprite =
            PetPainter::renderPixelSprite(0, PetMood::idle, PetAppearance(colour, {}, PetAppearance::Style::smooth));
        // Body offset (−2, 0): the head's centre (20.5, 19.5) moves to column 18; row 12 is clear of face and shading.
        EXPECT_TRUE(near(QColor(at(sprite, 18, 14)), opaque(shades.mid), 1)) << int(colour);
        // Left silhouette edge at (6, 21) → column 4, outside the head oval: deep, opaque.
        EXPECT_TRUE(near(QColor(at(sprite, 4, 21)), opaque(shades.deep), 1)) << int(colour);
        // Tail marking (35, 13, 2, 2) in mid, light tip (36, 21).
        EXPECT_TRUE(near(QColor(at(sprite, 35, 13)), opaque(shades.mid), 1)) << int(colour);
        // The tail tip keeps x = 36 unshifted, while the head and silhouette samples above
        // subtract 2.
        EXPECT_TRUE(near(QColor(at(sprite, 36, 21)), opaque(shades.light), 1)) << int(colour);
    }
}

TEST(PixelPet, EyesPerMood) {
    const QColor white(255, 255, 255);
    const PetShades sky = pixelPalette(PetAppearance::Color::sky);
    // Ink of 0.08 at 94% over the mid shade at 6%: for a mid channel of 0.5 that gives 0.0752 +
    // 0.03 = 0.1052.
    const QColor inkOverMid =
        QColor::fromRgbF(float(0.08 * 0.94 + sky.mid.red * 0.06), float(0.08 * 0.94 + sky.mid.green * 0.06),
                         float(0.08 * 0.94 + sky.mid.blue * 0.06));
    struct Row {
        PetMood mood;
        int x, y; // y-up sprite pixel before the (−2, 0) body offset
        QColor expected;
    };
    // Each row pairs an ink pixel with a neighbour that must stay the plain mid shade, which pins
    // each eye's outline.
    for (const Row &row : {
             Row{PetMood::scared, 15, 22, white},      // highlight over the scared eye
             Row{PetMood::scared, 14, 20, inkOverMid}, // scared eye, 2 × 3
             Row{PetMood::scared, 26, 20, inkOverMid},
             Row{PetMood::scared, 15, 23, opaque(sky.mid)}, // not taller than 3
             Row{PetMood::sleeping, 16, 21, inkOverMid},    // closed: a 3 × 1 line
             Row{PetMood::sleeping, 15, 22, opaque(sky.mid)},
             Row{PetMood::purring, 25, 21, inkOverMid},
             Row{PetMood::furious, 15, 21, inkOverMid}, // slanted
             Row{PetMood::furious, 14, 21, opaque(sky.mid)},
             Row{PetMood::furious, 26, 21, inkOverMid},
             Row{PetMood::happy, 15, 20, inkOverMid}, // plus-shaped open eye
             Row{PetMood::happy, 14, 20, opaque(sky.mid)},
         }) {
        const QImage sprite = PetPainter::renderPixelSprite(0, row.mood, {});
        // Applies the −2 body offset to the pre-offset x listed in the row.
        EXPECT_TRUE(near(QColor(at(sprite, row.x - 2, row.y)), row.expected, 2))
            << int(row.mood) << " at " << row.x << "," << row.y << " got "
            << QColor(at(sprite, row.x - 2, row.y)).name().toStdString();
    }
    // The open eye's glint is white at 0.92 over the mid shade.
    const QColor glint(at(PetPainter::renderPixelSprite(0, PetMood::happy, {}), 14, 22));
    // A red above 240 rules out the mid shade or ink at that pixel.
    EXPECT_GT(glint.red(), 240);
}

// Checks the three furious-only marks and that the calm sprite leaves the claw column clear.
TEST(PixelPet, FuriousPawClawsAndAngerMark) {
    const PetShades sky = pixelPalette(PetAppearance::Color::sky);
    const QImage furious = PetPainter::renderPixelSprite(0, PetMood::furious, {});
    const QImage calm = PetPainter::renderPixelSprite(0, PetMood::idle, {});
    // Inside the paw (6, 16) → column 4: mid.
    EXPECT_TRUE(near(QColor(at(furious, 4, 16)), opaque(sky.mid), 1));
    // Claw rect (2, 11, 2, 1) → columns 0–1: ink on transparent.
    const QColor claw = QColor::fromRgba(at(furious, 0, 11));
    // The claw is ink painted on a transparent area, so its alpha stays near 240 rather than 255.
    EXPECT_NEAR(claw.alpha(), 240, 2);
    EXPECT_NEAR(claw.red(), 20, 2);
    EXPECT_EQ(qAlpha(at(calm, 0, 11)), 0);
    // Anger mark (29, 29, 1, 2) → column 27: opaque system red.
    EXPECT_TRUE(near(QColor::fromRgba(at(furious, 27, 29)), PetPainter::systemRed(), 0));
    EXPECT_TRUE(near(QColor::fromRgba(at(furious, 27, 30)), PetPainter::systemRed(), 0));
}

// In the pixel style, too, the later accessory wins the rows the collar band and star share.
TEST(PixelPet, CollarPaintsOverTheStarsMiddleRowOnlyWhenLater) {
    using A = PetAppearance::Accessory;
    const auto sprite = [](QList<A> list) {
        return PetPainter::renderPixelSprite(
            0, PetMood::idle, PetAppearance(PetAppearance::Color::sky, list, PetAppearance::Style::tamagotchi));
    };
    // Both orders use the same sky tamagotchi cat, so only the accessory order differs.
    const QImage starThenCollar = sprite({A::star, A::collar}), collarThenStar = sprite({A::collar, A::star});
    const QColor indigo = PetPainter::systemIndigo(), yellow = PetPainter::systemYellow();
    // Row 10 of the star (x 19–22) lies on the band; shifted by −2.
    for (int x = 17; x <= 20; ++x) {
        // On row 10 the band covers the star's middle row only when the collar comes later.
        EXPECT_TRUE(near(QColor(at(starThenCollar, x, 10)), indigo, 0)) << x;
        EXPECT_TRUE(near(QColor(at(collarThenStar, x, 10)), yellow, 0)) << x;
        // Row 11 lies above the band, so the star's yellow shows there regardless of order.
        EXPECT_TRUE(near(QColor(at(starThenCollar, x, 11)), yellow, 0)) << x;
    }
    // The tag under the band.
    EXPECT_TRUE(near(QColor(at(starThenCollar, 18, 8)), QColor::fromRgbF(0.82f, 0.82f, 0.82f), 1));
}

// Purring's jitter of −1 at phase 0 means its body equals sleeping's shifted one column left.
TEST(PixelPet, PurringAtPhaseZeroShiftsOneMoreColumnLeft) {
    // Same picture as sleeping (closed eyes, smile), body one column further left; tail unmoved.
    const QImage sleeping = PetPainter::renderPixelSprite(0, PetMood::sleeping, {});
    const QImage purring = PetPainter::renderPixelSprite(0, PetMood::purring, {});
    // Starts at x = 1 so that x − 1 stays in range, and stops before column 30 where the tail
    // begins.
    for (int y = 0; y < 40; ++y)
        for (int x = 1; x < 30; ++x) ASSERT_EQ(sleeping.pixel(x, y), purring.pixel(x - 1, y)) << x << "," << y;
    // Row 39 − 21 = 18 converts the y-up tail pixel to image rows; the tail must not shift with
    // the body.
    EXPECT_EQ(sleeping.pixel(36, 39 - 21), purring.pixel(36, 39 - 21));
}

// The sparkle step k is floor(p / 0.5) mod 3: 1.5 gives 3 mod 3 = 0 and 2.6 gives 5 mod 3 = 2.
TEST(PixelPet, ThinkingSparklesDriftEveryHalfPhase) {
    struct Row {
        double p;
        int k;
    };
    // 0.49 and 0.5 sit either side of a step boundary.
    for (const Row &row : {Row{0.0, 0}, Row{0.49, 0}, Row{0.5, 1}, Row{1.0, 2}, Row{1.5, 0}, Row{2.6, 2}}) {
        const QImage sprite = PetPainter::renderPixelSprite(row.p, PetMood::thinking, {});
        const auto m = pixelMotion(row.p, PetMood::thinking);
        // The sparkles move with the body offset (j − 2, b).
        const int dx = m.jitter - 2, dy = m.bob;
        // The left sparkle moves right by k and the right one moves left by k.
        EXPECT_GT(qAlpha(at(sprite, 4 + row.k + dx, 25 + dy)), 200) << row.p;
        EXPECT_GT(qAlpha(at(sprite, 36 - row.k + dx, 29 + dy)), 200) << row.p;
    }
}

// Scaling must never blend colours: every output pixel is a sprite colour, taken from the pixel
// under it or a neighbour across a block edge.
TEST(PixelPet, ScaledImageTakesEveryPixelFromOneSpritePixel) {
    using A = PetAppearance::Accessory;
    for (PetMood mood : {PetMood::furious, PetMood::thinking, PetMood::happy}) {
        const QImage sprite = PetPainter::renderPixelSprite(
            0.7, mood,
            PetAppearance(PetAppearance::Color::peach, {A::bow, A::collar, A::star}, PetAppearance::Style::tamagotchi));
        for (int size : {124, 248}) {
            // 124 and 248 are not multiples of 40, so block edges fall between pixels.
            const QImage scaled = PetPainter::scaleSprite(sprite, size);
            ASSERT_EQ(scaled.size(), QSize(size, size));
            QSet<QRgb> spriteColours;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) spriteColours.insert(sprite.pixel(x, y));
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    // Maps an output pixel to its sprite pixel; at size 124, x = 3 gives 120 / 124
                    // = 0 and x = 4 gives 160 / 124 = 1.
                    const int sx = x * 40 / size, sy = y * 40 / size;
                    // Nearest-neighbour: the colour of the sprite pixel under this point, or its
                    // neighbour across a block boundary, never a blend.
                    const QRgb c = scaled.pixel(x, y);
                    ASSERT_TRUE(spriteColours.contains(c)) << x << "," << y;
                    const bool fromNeighbour = c == sprite.pixel(sx, sy) ||
                                               (sx + 1 < 40 && c == sprite.pixel(sx + 1, sy)) ||
                                               (sy + 1 < 40 && c == sprite.pixel(sx, sy + 1)) ||
                                               (sx + 1 < 40 && sy + 1 < 40 && c == sprite.pixel(sx + 1, sy + 1));
                    // The neighbour check allows one column or row of slack, which covers rounding
                    // at a block boundary.
                    ASSERT_TRUE(fromNeighbour) << x << "," << y;
                }
        }
    }
}

// At 124 / 40 = 3.1 output pixels per sprite pixel, every run of equal colour must be at least
// three pixels long.
TEST(PixelPet, ScaledColumnsAreThreeOrFourPointsWide) {
    const QImage scaled = PetPainter::scaleSprite(PetPainter::renderPixelSprite(0, PetMood::idle, {}), 124);
    // Count the run lengths of a row that crosses the whole cat.
    const int row = 124 - 1 - int(20.5 * 3.1);
    int run = 1;
    for (int x = 1; x < 124; ++x) {
        if (scaled.pixel(x, row) == scaled.pixel(x - 1, row)) {
            ++run;
            continue;
        }
        // The check runs only when a colour changes, so the last run up to the right edge is not
        // checked.
        EXPECT_GE(run, 3) << x;
        run = 1;
    }
}

// ---- One silhouette per animation ------------------------------------------------------

// Pixels where `frame` (ARGB) shows at least `alpha` but `coverage` (Alpha8) does not.
int uncovered(const QImage &coverage, const QImage &frame, int alpha = 8) {
    // A pixel counts as a miss if the frame reaches the threshold there and the coverage does not.
    int count = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (qAlpha(frame.pixel(x, y)) >= alpha && qAlpha(coverage.pixel(x, y)) < alpha) ++count;
    return count;
}

// The coverage mask for a mood must hold every frame across a long phase range with all
// accessories on, yet stay smaller than the whole window.
TEST(Silhouette, SmoothCoverageHoldsEveryFrameOfTheMood) {
    using A = PetAppearance::Accessory;
    const PetAppearance look(PetAppearance::Color::cream, {A::bow, A::collar, A::star}, PetAppearance::Style::smooth);
    for (PetMood mood : {PetMood::sleeping, PetMood::talking, PetMood::furious, PetMood::thinking}) {
        const QImage coverage = PetPainter::smoothCoverage(mood, look, 1.0);
        ASSERT_EQ(coverage.size(), QSize(124, 124));
        // 109 phases from 0 to 39.96 in steps of 0.37, an odd step so samples do not line up with
        // one period.
        for (double phase = 0; phase < 40; phase += 0.37)
            ASSERT_EQ(uncovered(coverage, smoothFrame(phase, mood, look)), 0) << int(mood) << " at " << phase;
        // Still a cat, not the whole window.
        EXPECT_EQ(qAlpha(coverage.pixel(1, 1)), 0) << int(mood);
        EXPECT_EQ(qAlpha(coverage.pixel(122, 122)), 0) << int(mood);
    }
    // At ratio 2.0 the mask doubles to 248 by 248 device pixels.
    EXPECT_EQ(PetPainter::smoothCoverage(PetMood::idle, look, 2.0).size(), QSize(248, 248));
}

// The pixel-style coverage is compared at threshold 1, so any visible sprite pixel must lie inside
// it.
TEST(Silhouette, PixelCoverageHoldsEverySprite) {
    const PetAppearance look(PetAppearance::Color::mint, {PetAppearance::Accessory::bow},
                             PetAppearance::Style::tamagotchi);
    for (PetMood mood : {PetMood::idle, PetMood::purring, PetMood::furious, PetMood::thinking}) {
        const QImage coverage = PetPainter::pixelCoverage(mood, look, 124);
        // 231 phases from 0 to 29.9 in steps of 0.13.
        for (double phase = 0; phase < 30; phase += 0.13) {
            const QImage sprite = PetPainter::scaleSprite(PetPainter::renderPixelSprite(phase, mood, look), 124);
            ASSERT_EQ(uncovered(coverage, sprite, 1), 0) << int(mood) << " at " << phase;
        }
        EXPECT_EQ(qAlpha(coverage.pixel(0, 0)), 0) << int(mood);
    }
}

// drawPose fed smoothMotion(phase) must reproduce drawPet exactly, and pixelPose must return a
// phase that renders the same sprite.
TEST(Silhouette, PoseOfAPhaseDrawsTheSameFrame) {
    for (double phase : {0.0, 1.3, 7.7})
        for (PetMood mood : {PetMood::furious, PetMood::thinking}) {
            QImage posed(124, 124, QImage::Format_ARGB32_Premultiplied);
            posed.fill(Qt::transparent);
            QPainter painter(&posed);
            PetPainter::drawPose(painter, smoothMotion(phase, mood), phase, mood, {});
            painter.end();
            EXPECT_TRUE(posed == smoothFrame(phase, mood)) << phase;
        }
    EXPECT_TRUE(PetPainter::renderPixelSprite(PetPainter::pixelPose(2.6, PetMood::purring), PetMood::purring, {}) ==
                PetPainter::renderPixelSprite(2.6, PetMood::purring, {}));
}

// The weakest contrast of the cat's outer edge with `desktop`: around each solid pixel at the
// edge of the silhouette, the strongest pixel within two pixels.
static double weakestEdge(const QImage &frame, const QColor &desktop) {
    // Pixels outside the image count as not solid, so solid pixels on the image border are treated
    // as edge pixels.
    const auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < frame.width() && y < frame.height() && qAlpha(frame.pixel(x, y)) >= 128;
    };
    // Starts at 21 so any edge pixel lowers it; a frame with no solid edge returns 21.
    double weakest = 21;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            // Skips clear pixels and interior ones whose four neighbours are all solid, leaving
            // only the outline.
            if (!solid(x, y) || (solid(x - 1, y) && solid(x + 1, y) && solid(x, y - 1) && solid(x, y + 1))) continue;
            // Starts at 1 so the maximum below always takes a sampled ratio.
            double strongest = 1;
            for (int ny = std::max(0, y - 2); ny <= std::min(frame.height() - 1, y + 2); ++ny)
                for (int nx = std::max(0, x - 2); nx <= std::min(frame.width() - 1, x + 2); ++nx) {
                    // Unpremultiplies before compositing over the desktop, so each neighbour's
                    // colour is judged as it would show on screen.
                    const QColor shown = Contrast::over(QColor::fromRgba(qUnpremultiply(frame.pixel(nx, ny))), desktop);
                    strongest = std::max(strongest, Contrast::ratio(shown, desktop));
                }
            // The result is the worst edge pixel's best neighbour within a 5 by 5 window.
            weakest = std::min(weakest, strongest);
        }
    return weakest;
}

// Both styles and both ratios must keep the charcoal cat's outline at or above Contrast::edge on
// near-black.
TEST(CharcoalCat, HasALightRimThatShowsOnADarkDesktop) {
    const QColor dark(20, 20, 20);
    using Style = PetAppearance::Style;
    // Builds a frame at device scale: the pixel style scales the sprite to 124 × ratio, and the
    // smooth style scales the painter.
    const auto frame = [](PetAppearance::Color colour, Style style, PetMood mood, qreal ratio) {
        const PetAppearance look(colour, {}, style);
        if (style == Style::tamagotchi)
            return PetPainter::scaleSprite(PetPainter::renderPixelSprite(0.4, mood, look), int(124 * ratio));
        QImage image(int(124 * ratio), int(124 * ratio), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(ratio, ratio);
        PetPainter::drawPet(painter, 0.4, mood, look);
        return image;
    };
    for (const qreal ratio : {1.0, 2.0})
        for (const Style style : {Style::smooth, Style::tamagotchi})
            for (const PetMood mood : {PetMood::idle, PetMood::sleeping, PetMood::furious}) {
                SCOPED_TRACE(testing::Message() << int(style) << " " << int(mood) << " at " << ratio);
                EXPECT_GE(weakestEdge(frame(PetAppearance::Color::charcoal, style, mood, ratio), dark), Contrast::edge);
                // The measure finds the fault: the sky cat, which has no rim, fades on a white desktop.
                EXPECT_LT(weakestEdge(frame(PetAppearance::Color::sky, style, mood, ratio), QColor(Qt::white)),
                          Contrast::edge);
            }
}

// The system colours must equal these exact RGB values.
TEST(SystemColours, CloseToTheLightAppearance) {
    EXPECT_EQ(PetPainter::systemPink(), QColor(255, 45, 85));
    EXPECT_EQ(PetPainter::systemRed(), QColor(255, 59, 48));
    EXPECT_EQ(PetPainter::systemIndigo(), QColor(88, 86, 214));
    EXPECT_EQ(PetPainter::systemYellow(), QColor(255, 204, 0));
}

} // namespace
