#pragma once

#include "model/PetAppearance.h"
#include "model/PetMood.h"

#include <QColor>
#include <QImage>

class QPainter;

// The two drawing styles of the cat. Geometry is written with the origin at the bottom left
// and y growing upward; useBottomLeftOrigin() is the only place that turns it into Qt's
// top-left coordinates.
namespace PetPainter {

constexpr int viewSize = 124;
constexpr int spriteSize = 40;

// Close sRGB stand-ins for the named system colours of the light appearance.
QColor systemPink();
QColor systemRed();
QColor systemIndigo();
QColor systemYellow();

QColor color(const RGB &rgb, double alpha = 1.0);

// Maps y-up coordinates of an area `height` units tall onto the painter's current system.
void useBottomLeftOrigin(QPainter &painter, double height);

// The light rim around the charcoal cat, in both styles, so it shows on a dark desktop.
QColor charcoalRim();

// Smooth style.
struct SmoothMotion {
    double breath = 0; // b
    double sway = 0;   // s
    double wag = 0;    // w
    double claw = 0;   // c, the furious paw's shake
    bool eyesClosed = false;
    bool operator==(const SmoothMotion &) const = default;
};
SmoothMotion smoothMotion(double phase, PetMood mood);
// The soft ground shadow under the smooth cat (y-up coordinates), the first thing drawPet paints.
void drawShadow(QPainter &painter);
// Paints the cat into the 124 × 124 area at the painter's origin (Qt coordinates).
void drawPet(QPainter &painter, double phase, PetMood mood, const PetAppearance &appearance);
// The cat in one pose: drawPet() is drawPose() with smoothMotion(phase, mood); the phase itself
// only places the thinking dots.
void drawPose(QPainter &painter, const SmoothMotion &motion, double phase, PetMood mood,
              const PetAppearance &appearance);
// The most alpha that any frame of the mood's animation paints on each pixel (an Alpha8 image of
// the view at `ratio` device pixels per point): one silhouette for the whole animation.
QImage smoothCoverage(PetMood mood, const PetAppearance &appearance, qreal ratio);

// Pixel style.
struct PixelMotion {
    int jitter = 0; // j
    int bob = 0;    // b
    int tail = 0;   // t
    bool operator==(const PixelMotion &) const = default;
};
PixelMotion pixelMotion(double phase, PetMood mood);
// Everything of a sprite that the phase decides: the motion and the thinking sparkles' step.
struct PixelPose {
    PixelMotion motion;
    int sparkle = 0; // 0-2, thinking only
    bool operator==(const PixelPose &) const = default;
};
PixelPose pixelPose(double phase, PetMood mood);
// The 40 × 40 sprite, drawn without antialiasing on a transparent bitmap.
QImage renderPixelSprite(double phase, PetMood mood, const PetAppearance &appearance);
QImage renderPixelSprite(const PixelPose &pose, PetMood mood, const PetAppearance &appearance);
// As smoothCoverage(), over every sprite the mood shows, scaled to `side` pixels.
QImage pixelCoverage(PetMood mood, const PetAppearance &appearance, int side);
// Nearest-neighbour enlargement: every output pixel is exactly one sprite pixel.
QImage scaleSprite(const QImage &sprite, int size);

} // namespace PetPainter
