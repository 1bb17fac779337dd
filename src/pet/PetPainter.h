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

// Smooth style.
struct SmoothMotion {
    double breath = 0; // b
    double sway = 0;   // s
    double wag = 0;    // w
    bool eyesClosed = false;
};
SmoothMotion smoothMotion(double phase, PetMood mood);
// The soft ground shadow under the smooth cat (y-up coordinates), the first thing drawPet paints.
void drawShadow(QPainter &painter);
// Paints the cat into the 124 × 124 area at the painter's origin (Qt coordinates).
void drawPet(QPainter &painter, double phase, PetMood mood, const PetAppearance &appearance);

// Pixel style.
struct PixelMotion {
    int jitter = 0; // j
    int bob = 0;    // b
    int tail = 0;   // t
    bool operator==(const PixelMotion &) const = default;
};
PixelMotion pixelMotion(double phase, PetMood mood);
// The 40 × 40 sprite, drawn without antialiasing on a transparent bitmap.
QImage renderPixelSprite(double phase, PetMood mood, const PetAppearance &appearance);
// Nearest-neighbour enlargement: every output pixel is exactly one sprite pixel.
QImage scaleSprite(const QImage &sprite, int size);

} // namespace PetPainter
