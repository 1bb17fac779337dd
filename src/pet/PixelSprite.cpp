/*
 * Renders the pet as a hard-edged pixel image. pixelPose turns an animation phase and a mood into
 * whole-pixel offsets. renderPixelSprite paints on a transparent premultiplied image with
 * antialiasing off and a y-up origin. drawPixelSprite stacks the shadow, tail, body, head, face,
 * accessories and mood extras from fixed shape tables, and each table entry names a Paint that
 * Sprite::paint resolves against the pet's palette. Charcoal pets alone get a one-pixel rim, which
 * addRim writes straight into the finished pixels; scaleSprite then enlarges the image without
 * smoothing.
 */
#include "pet/PetPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <utility>
#include <vector>

// The pixel style: a 40 × 40 sprite drawn from tables of whole-pixel shapes.
namespace PetPainter {

static QColor grey(double white, double alpha = 1.0) {
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

// Each of the three returned values is a whole-pixel step found by thresholding a sine of the
// phase, so the pose jumps rather than glides; moods with no case get a default PixelMotion.
PixelMotion pixelMotion(double p, PetMood mood) {
    // Maps a sine to -2, 0 or 2 with a dead band: 0.5 gives 2, -0.1 gives 0, -0.3 gives -2.
    auto swing = [](double v) { return v > 0.25 ? 2 : (v < -0.25 ? -2 : 0); };
    switch (mood) {
    case PetMood::thinking:
    case PetMood::talking:
        // The high thresholds keep these steps rare: sin(2p) is above 0.72 for only about a
        // quarter of each cycle.
        return {0, std::sin(2 * p) > 0.72 ? 1 : 0, std::sin(1.2 * p) > 0.75 ? 1 : 0};
    case PetMood::purring:
        // While purring the first value never rests: it flips between 1 and -1 with the sign of
        // sin(5p), and the third value follows the same sine through swing.
        return {std::sin(5 * p) > 0 ? 1 : -1, std::sin(4 * p) > 0 ? 1 : 0, swing(std::sin(5 * p))};
    case PetMood::furious:
        return {0, std::sin(2 * p) > 0.72 ? 1 : 0, swing(std::sin(7 * p))};
    default:
        return {};
    }
}

namespace {

// The pixel cat is data: rects and straight-edged polygons on a 40 × 40 grid (y up), each
// with a paint that the pet's palette turns into a colour. No antialiasing anywhere.
enum class Paint {
    ink,
    white,
    glint,
    tongue,
    red,
    light,
    mid,
    deep,
    // The numbered paints are a palette shade at that alpha in hundredths: deep88 is deep at 0.88,
    // base10 is deep at 0.1.
    deep88,
    shadow,
    shade12,
    shade14,
    shade24,
    base10,
    base15,
    earLight,
    sparkle,
    cheek
};

// Integer grid position and size, filled with fillRect so every edge lands on whole pixels.
struct PixelRect {
    int x, y, w, h;
    Paint paint;
    bool followsTail = false; // moves up and down with the tail's swing
};

struct PixelPoint {
    double x, y;
    bool followsTail = false;
};

using Rects = std::vector<PixelRect>;
using Polygon = std::vector<PixelPoint>;

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

// Whole-pixel drawing with the palette and the tail's offset of one frame.
struct Sprite {
    // Borrowed painter: each call draws with whatever transform and clip drawPixelSprite has set
    // for the current layer.
    QPainter &g;
    QColor light, mid, deep;
    // Vertical offset in grid pixels, added only to entries marked followsTail.
    int tail = 0;

    // Fixed paints ignore the pet's colour, while light, mid, deep and their alpha variants come
    // from the palette, so recolouring needs no table change.
    QColor paint(Paint p) const {
        switch (p) {
        case Paint::ink:
            return grey(0.08, 0.94);
        case Paint::white:
            return Qt::white;
        case Paint::glint:
            return grey(1.0, 0.92);
        case Paint::tongue:
            return QColor::fromRgbF(1.0f, 0.48f, 0.62f, 0.9f);
        case Paint::red:
            return systemRed();
        case Paint::light:
            return light;
        case Paint::mid:
            return mid;
        case Paint::deep:
            return deep;
        case Paint::deep88:
            return withAlpha(deep, 0.88);
        case Paint::shadow:
            return grey(0, 0.12);
        case Paint::shade12:
            return withAlpha(deep, 0.12);
        case Paint::shade14:
            return withAlpha(deep, 0.14);
        case Paint::shade24:
            return withAlpha(deep, 0.24);
        case Paint::base10:
            return withAlpha(deep, 0.1);
        case Paint::base15:
            return withAlpha(deep, 0.15);
        case Paint::earLight:
            return withAlpha(light, 0.34);
        case Paint::sparkle:
            return grey(1.0, 0.82);
        case Paint::cheek:
            return QColor::fromRgbF(1.0f, 0.5f, 0.66f, 0.82f);
        }
        return {};
    }
    void rect(int x, int y, int w, int h, const QColor &c) { g.fillRect(QRect(x, y, w, h), c); }
    void rects(const Rects &list) {
        // With tail 2, the mark {37, 15, 1, 6} is filled from y 17 instead of 15; unmarked entries
        // stay put.
        for (const PixelRect &r : list) rect(r.x, r.y + (r.followsTail ? tail : 0), r.w, r.h, paint(r.paint));
    }
    // Moves to the first point and draws lines through the rest, then closes the shape, so each
    // table lists each corner once; an empty list draws nothing.
    QPainterPath path(const Polygon &points) const {
        QPainterPath path;
        bool first = true;
        for (const PixelPoint &p : points) {
            const QPointF point(p.x, p.y + (p.followsTail ? tail : 0));
            if (first)
                path.moveTo(point);
            else
                path.lineTo(point);
            first = false;
        }
        path.closeSubpath();
        return path;
    }
    void fill(const Polygon &points, Paint p) { g.fillPath(path(points), paint(p)); }
    // The pen is 1 pixel wide with flat caps, and mitred corners stay square unless a caller asks
    // for another join.
    void stroke(const QPainterPath &path, const QColor &c, Qt::PenJoinStyle join = Qt::MiterJoin) {
        g.strokePath(path, QPen(c, 1, Qt::SolidLine, Qt::FlatCap, join));
    }
    // The edge is stroked after the fill, along the same path, so it covers the fill's border
    // pixels.
    void outlined(const Polygon &points, Paint fillPaint, Paint edge, Qt::PenJoinStyle join = Qt::MiterJoin) {
        const QPainterPath shape = path(points);
        g.fillPath(shape, paint(fillPaint));
        stroke(shape, paint(edge), join);
    }
    void oval(int x, int y, int w, int h, Paint p) {
        QPainterPath path;
        path.addEllipse(QRectF(x, y, w, h));
        g.fillPath(path, paint(p));
    }
};

constexpr bool swings = true; // follows the tail

// Vertices from y 15 up follow the tail, while the base along y 10 to 12 stays fixed, so the
// segment in between stretches and the tip moves without coming away from the body.
const Polygon tailShape{{30, 10},         {36, 10},         {36, 12},         {38, 12},
                        {38, 15, swings}, {39, 15, swings}, {39, 22, swings}, {37, 22, swings},
                        {37, 24, swings}, {34, 24, swings}, {34, 19, swings}, {36, 19, swings},
                        {36, 15, swings}, {34, 15, swings}, {34, 12},         {30, 12}};
const Rects tailMarks{{35, 13, 2, 2, Paint::mid},
                      {37, 15, 1, 6, Paint::mid, swings},
                      {35, 21, 2, 2, Paint::mid, swings},
                      {36, 21, 1, 1, Paint::light, swings}};
// Filled in deep under the head ovals, so its edge shows only where the ovals leave it uncovered.
const Polygon silhouette{{17, 5},  {14, 6},  {11, 7},  {9, 9},   {8, 11},  {7, 14},  {7, 17},
                         {6, 20},  {6, 22},  {7, 25},  {8, 29},  {10, 31}, {14, 37}, {19, 32},
                         {24, 32}, {29, 37}, {33, 31}, {33, 29}, {34, 25}, {35, 22}, {35, 20},
                         {34, 17}, {34, 14}, {33, 11}, {32, 9},  {30, 7},  {27, 6},  {24, 5}};
// Outer edge, inner fill and light inside of each ear.
const std::vector<std::pair<Polygon, Paint>> ears{{{{11, 28}, {13, 35}, {15, 34}, {19, 31}}, Paint::deep88},
                                                  {{{24, 31}, {28, 34}, {30, 35}, {32, 28}}, Paint::deep88},
                                                  {{{12, 29}, {13, 34}, {15, 33}, {18, 31}}, Paint::mid},
                                                  {{{25, 31}, {28, 33}, {30, 34}, {31, 29}}, Paint::mid},
                                                  {{{12, 30}, {13, 35}, {15, 34}, {17, 32}}, Paint::earLight},
                                                  {{{26, 32}, {28, 34}, {30, 35}, {31, 30}}, Paint::earLight}};
// Clipped to the head.
const Rects headShading{{9, 23, 1, 4, Paint::shade12},  {10, 27, 2, 2, Paint::shade12}, {17, 31, 3, 1, Paint::shade12},
                        {24, 31, 3, 1, Paint::shade12}, {30, 27, 2, 3, Paint::shade12}, {32, 23, 1, 5, Paint::shade12},
                        {33, 17, 1, 6, Paint::shade12}, {7, 6, 27, 4, Paint::shade24},  {8, 10, 25, 2, Paint::shade14}};
// Drawn after the head clip is released, so these strips may cross the head's edge.
const Rects earBases{{13, 32, 2, 3, Paint::base15}, {28, 32, 2, 3, Paint::base15}, {14, 30, 5, 1, Paint::base10},
                     {15, 31, 4, 1, Paint::base10}, {24, 30, 5, 1, Paint::base10}, {24, 31, 4, 1, Paint::base10}};
const Rects cheeks{{12, 16, 2, 1, Paint::cheek}, {11, 17, 4, 2, Paint::cheek}, {12, 19, 2, 1, Paint::cheek},
                   {29, 16, 2, 1, Paint::cheek}, {28, 17, 4, 2, Paint::cheek}, {29, 19, 2, 1, Paint::cheek}};

// Function-local statics are built once, so the returned references stay valid; any mood without a
// case gets the open eyes.
const Rects &eyes(PetMood mood) {
    static const Rects wide{{14, 20, 2, 3, Paint::ink},
                            {26, 20, 2, 3, Paint::ink},
                            {15, 22, 1, 1, Paint::white},
                            {27, 22, 1, 1, Paint::white}};
    static const Rects closed{{14, 21, 3, 1, Paint::ink}, {25, 21, 3, 1, Paint::ink}};
    static const Rects narrowed{
        {14, 22, 2, 1, Paint::ink}, {15, 21, 1, 1, Paint::ink}, {26, 22, 2, 1, Paint::ink}, {26, 21, 1, 1, Paint::ink}};
    // The open eye is an ink plus with a glint at its upper-right corner.
    static const Rects open{{15, 20, 1, 3, Paint::ink}, {14, 21, 3, 1, Paint::ink},   {26, 20, 1, 3, Paint::ink},
                            {25, 21, 3, 1, Paint::ink}, {16, 22, 1, 1, Paint::glint}, {27, 22, 1, 1, Paint::glint}};
    switch (mood) {
    case PetMood::scared:
        return wide;
    case PetMood::purring:
    case PetMood::sleeping:
        return closed;
    case PetMood::furious:
        return narrowed;
    default:
        return open;
    }
}

const Rects &mouth(PetMood mood) {
    // The tongue pixel lies inside the ink block and is drawn after it, so it replaces one ink
    // pixel.
    static const Rects talking{{20, 15, 3, 2, Paint::ink},
                               {19, 16, 1, 1, Paint::ink},
                               {23, 16, 1, 1, Paint::ink},
                               {21, 15, 1, 1, Paint::tongue}};
    static const Rects worried{{19, 16, 1, 1, Paint::ink}, {20, 17, 3, 1, Paint::ink}, {23, 16, 1, 1, Paint::ink}};
    static const Rects agape{{20, 14, 3, 3, Paint::ink}};
    static const Rects snarl{{18, 16, 2, 1, Paint::ink}, {20, 15, 2, 1, Paint::ink}, {22, 16, 2, 1, Paint::ink}};
    static const Rects smile{{19, 17, 1, 1, Paint::ink}, {20, 16, 3, 1, Paint::ink}, {23, 17, 1, 1, Paint::ink}};
    switch (mood) {
    case PetMood::talking:
        return talking;
    case PetMood::worried:
        return worried;
    case PetMood::scared:
        return agape;
    case PetMood::furious:
        return snarl;
    default:
        return smile;
    }
}

// Fury: a raised paw with claws, and the anger mark above the right ear.
const Polygon furiousPaw{{3, 13}, {3, 17}, {5, 17}, {5, 19}, {9, 19}, {9, 14}, {7, 14}, {7, 13}};
const Rects furiousMarks{{2, 11, 2, 1, Paint::ink},  {3, 12, 1, 1, Paint::ink},  {4, 10, 2, 1, Paint::ink},
                         {5, 11, 1, 1, Paint::ink},  {6, 11, 2, 1, Paint::ink},  {7, 12, 1, 1, Paint::ink},
                         {28, 34, 2, 1, Paint::red}, {29, 34, 1, 2, Paint::red}, {33, 34, 2, 1, Paint::red},
                         {33, 34, 1, 2, Paint::red}, {28, 31, 2, 1, Paint::red}, {29, 29, 1, 2, Paint::red},
                         {33, 31, 2, 1, Paint::red}, {33, 29, 1, 2, Paint::red}};

// Accessories are drawn in list order, so a later one covers an earlier one where they overlap.
void drawPixelAccessories(Sprite &px, const PetAppearance &appearance) {
    for (PetAppearance::Accessory accessory : appearance.accessories) {
        switch (accessory) {
        case PetAppearance::Accessory::bow: {
            const QColor edge = QColor::fromRgbF(0.7f, 0.2f, 0.42f, 0.9f);
            // None of these points sets followsTail, so the tail offset leaves the bow where it
            // is.
            const QPainterPath leftLoop = px.path({{8, 31}, {10, 31}, {12, 33}, {10, 35}, {8, 35}});
            const QPainterPath rightLoop = px.path({{14, 33}, {16, 31}, {18, 31}, {18, 35}, {16, 35}});
            px.g.fillPath(leftLoop, systemPink());
            px.g.fillPath(rightLoop, systemPink());
            px.stroke(leftLoop, edge);
            px.stroke(rightLoop, edge);
            // The knot is drawn last and sits over the point where the left loop ends.
            px.rect(12, 32, 2, 2, systemRed());
            break;
        }
        case PetAppearance::Accessory::collar:
            px.rect(12, 10, 18, 1, systemIndigo());
            px.rect(20, 8, 2, 2, grey(0.82));
            break;
        case PetAppearance::Accessory::star:
            px.rect(20, 9, 2, 4, systemYellow());
            px.rect(19, 10, 4, 2, systemYellow());
            break;
        }
    }
}

// Layers go on back to front onto the coordinates the caller prepared; the outer save and restore
// hand the painter back with its transform as it was.
void drawPixelSprite(QPainter &g, const PixelPose &pose, PetMood mood, const PetAppearance &appearance) {
    const PetShades shades = pixelPalette(appearance.color);
    // The palette is resolved once per frame, and the tail offset is stored so that marked entries
    // move with it.
    Sprite px{g, color(shades.light), color(shades.mid), color(shades.deep), pose.motion.tail};
    const int j = pose.motion.jitter, b = pose.motion.bob;

    g.save();
    // The shadow and the body shake with the jitter; the tail only bobs.
    g.translate(j - 2, b);
    px.rect(12, 3, 17, 2, px.paint(Paint::shadow));
    // Undoes only the horizontal part: the net shift is (0, b), so the tail sits at its table
    // position plus the bob.
    g.translate(2 - j, 0);
    px.outlined(tailShape, Paint::deep88, Paint::deep, Qt::BevelJoin);
    px.rects(tailMarks);
    // From here the net shift is (j - 2, b): with j = 1 and b = 1 the body is drawn one pixel left
    // of its table x and one above its table y.
    g.translate(j - 2, 0);

    px.fill(silhouette, Paint::deep);
    // The mid oval is inset by one pixel inside the deep88 oval, which leaves a darker one-pixel
    // ring around the head.
    px.oval(7, 6, 27, 27, Paint::deep88);
    px.oval(8, 7, 25, 25, Paint::mid);
    for (const auto &[shape, paint] : ears) px.fill(shape, paint);
    // The save and restore limit the head clip to the shading strips.
    g.save();
    QPainterPath head;
    head.addEllipse(QRectF(8, 7, 25, 25));
    g.setClipPath(head);
    px.rects(headShading);
    g.restore();
    px.rects(earBases);
    // Face parts come after the shading, so the shading never darkens them.
    px.rects(eyes(mood));
    px.rects(cheeks);
    px.rects(mouth(mood));
    drawPixelAccessories(px, appearance);
    // Only while thinking: the two sparkles move toward each other as the step goes from 0 to 2,
    // and step 2 puts them at x 6 and x 34.
    if (mood == PetMood::thinking) {
        const int k = pose.sparkle;
        px.rects({{4 + k, 25, 2, 2, Paint::sparkle}, {36 - k, 29, 1, 1, Paint::sparkle}});
    }
    if (mood == PetMood::furious) {
        px.outlined(furiousPaw, Paint::mid, Paint::deep);
        px.rects(furiousMarks);
    }
    g.restore();
}

// The charcoal cat's rim: each clear pixel beside a solid one, side by side or above and below,
// takes the rim colour over what it holds (the ground shadow at most). Where the cat reaches the
// sprite's border (the tail's tip) there is no clear pixel beyond, so the border pixel takes it.
void addRim(QImage &sprite) {
    const int width = sprite.width(), height = sprite.height();
    // Solidity is read from a copy made before any change, so freshly rimmed pixels never count as
    // solid and the rim stays one pixel wide.
    const QImage solid = sprite.copy();
    const auto isSolid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && qAlpha(solid.pixel(x, y)) >= 128;
    };
    // Premultiplied to match the image format, so channels combine directly.
    const QRgb rim = qPremultiply(charcoalRim().rgba());
    const int keep = 255 - qAlpha(rim);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(sprite.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            // Skips solid pixels off the border and clear pixels with no solid neighbour in the
            // four directions; a diagonal neighbour alone earns no rim.
            if (isSolid(x, y) ? !border
                              : !(isSolid(x - 1, y) || isSolid(x + 1, y) || isSolid(x, y - 1) || isSolid(x, y + 1)))
                continue;
            const QRgb under = line[x];
            // Premultiplied source-over with rounding: with keep 64 and an underlying channel of
            // 200, (200 × 64 + 127) / 255 is 50, which is added to the rim's channel.
            const auto over = [&](int top, int bottom) { return top + (bottom * keep + 127) / 255; };
            line[x] = qRgba(over(qRed(rim), qRed(under)), over(qGreen(rim), qGreen(under)),
                            over(qBlue(rim), qBlue(under)), over(qAlpha(rim), qAlpha(under)));
        }
    }
}

} // namespace

PixelPose pixelPose(double phase, PetMood mood) {
    // For thinking the step counts half-phases modulo 3: phase 2.6 gives floor(5.2) = 5, and 5 mod
    // 3 = 2. fmod keeps the sign, so a negative phase gives a negative step.
    return {pixelMotion(phase, mood), mood == PetMood::thinking ? int(std::fmod(std::floor(2 * phase), 3.0)) : 0};
}

QImage renderPixelSprite(double phase, PetMood mood, const PetAppearance &appearance) {
    return renderPixelSprite(pixelPose(phase, mood), mood, appearance);
}

QImage renderPixelSprite(const PixelPose &pose, PetMood mood, const PetAppearance &appearance) {
    QImage sprite(spriteSize, spriteSize, QImage::Format_ARGB32_Premultiplied);
    if (sprite.isNull()) return sprite;
    // A transparent start leaves undrawn pixels clear, and addRim relies on that to find the
    // outline.
    sprite.fill(Qt::transparent);
    QPainter g(&sprite);
    if (!g.isActive()) return QImage();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setRenderHint(QPainter::SmoothPixmapTransform, false);
    useBottomLeftOrigin(g, spriteSize);
    drawPixelSprite(g, pose, mood, appearance);
    // The painter must finish before addRim writes into the same image.
    g.end();
    if (appearance.color == PetAppearance::Color::charcoal) addRim(sprite);
    return sprite;
}

QImage scaleSprite(const QImage &sprite, int size) {
    if (sprite.isNull() || size <= 0) return QImage();
    // Nearest-neighbour scaling keeps the hard pixel edges; a null sprite or a size of zero or
    // less gives a null image.
    return sprite.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace PetPainter
