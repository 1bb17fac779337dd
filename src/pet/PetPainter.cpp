#include "pet/PetPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace PetPainter {

QColor systemPink() { return QColor(255, 45, 85); }
QColor systemRed() { return QColor(255, 59, 48); }
QColor systemIndigo() { return QColor(88, 86, 214); }
QColor systemYellow() { return QColor(255, 204, 0); }

QColor color(const RGB &rgb, double alpha) {
    return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue), float(alpha));
}

static QColor grey(double white, double alpha = 1.0) {
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

void useBottomLeftOrigin(QPainter &painter, double height) {
    painter.translate(0, height);
    painter.scale(1, -1);
}

// ---- Smooth style -------------------------------------------------------------------------

SmoothMotion smoothMotion(double p, PetMood mood) {
    const bool lively = mood == PetMood::talking || mood == PetMood::purring;
    SmoothMotion m;
    m.breath = 1.8 * std::sin(p);
    m.sway = 1.4 * std::sin(0.55 * p) + (lively ? 0.65 * std::sin(5.5 * p) : 0.0);
    double amplitude = 2, frequency = 1.2;
    if (mood == PetMood::furious) {
        amplitude = 11;
        frequency = 7.0;
    } else if (lively) {
        amplitude = 7;
        frequency = 4.0;
    }
    m.wag = amplitude * std::sin(frequency * p);
    m.claw = 2 * std::sin(7 * p);
    if (std::sin(0.22 * p) > 0.985)
        m.eyesClosed = mood != PetMood::scared && mood != PetMood::furious;
    else
        m.eyesClosed = mood == PetMood::sleeping || mood == PetMood::purring;
    return m;
}

static QPen pen(const QColor &c, double width, Qt::PenCapStyle cap = Qt::FlatCap,
                Qt::PenJoinStyle join = Qt::MiterJoin) {
    QPen result(c, width, Qt::SolidLine, cap, join);
    result.setMiterLimit(10); // the platform default
    return result;
}

static void fillOval(QPainter &g, double x, double y, double w, double h, const QColor &c) {
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    g.drawEllipse(QRectF(x, y, w, h));
}

static void strokePath(QPainter &g, const QPainterPath &path, const QPen &p) {
    g.setBrush(Qt::NoBrush);
    g.setPen(p);
    g.drawPath(path);
}

static void drawAccessory(QPainter &g, PetAppearance::Accessory accessory, double s, double b) {
    switch (accessory) {
    case PetAppearance::Accessory::bow:
        fillOval(g, s + 23, b + 82, 17, 12, systemPink());
        fillOval(g, s + 39, b + 82, 17, 12, systemPink());
        fillOval(g, s + 36, b + 84, 8, 8, systemRed());
        break;
    case PetAppearance::Accessory::collar: {
        QPainterPath band;
        band.moveTo(s + 22, b + 40);
        band.cubicTo(s + 38, b + 28, s + 84, b + 28, s + 100, b + 40);
        strokePath(g, band, pen(systemIndigo(), 6, Qt::RoundCap));
        g.setPen(pen(grey(0.82), 2.5));
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QRectF(s + 57, b + 24, 11, 11));
        QPainterPath glint;
        glint.moveTo(s + 60, b + 32);
        glint.cubicTo(s + 61, b + 33.5, s + 63, b + 34, s + 64, b + 33);
        strokePath(g, glint, pen(grey(1.0, 0.7), 1));
        break;
    }
    case PetAppearance::Accessory::star: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double angle = i * std::numbers::pi / 5 - std::numbers::pi / 2;
            const double radius = i % 2 == 0 ? 8 : 3.5;
            star << QPointF(s + 62 + radius * std::cos(angle), b + 35 + radius * std::sin(angle));
        }
        g.setPen(Qt::NoPen);
        g.setBrush(systemYellow());
        g.drawPolygon(star);
        break;
    }
    }
}

static QPainterPath claws(double c, double b) {
    QPainterPath claws;
    for (int j : {0, 7, 14}) {
        claws.moveTo(c + 8 + j, b + 48);
        claws.cubicTo(c + 4 + j, b + 45, c + 1 + j, b + 42, c + 1 + j, b + 38);
    }
    return claws;
}

static void drawClaw(QPainter &g, double c, double b, const QColor &mid) {
    fillOval(g, c + 3, b + 43, 30, 24, mid);
    strokePath(g, claws(c, b), pen(grey(0.18, 0.95), 2, Qt::RoundCap));
}

static void drawAngerMark(QPainter &g, double s, double b) {
    const double corners[4][6] = {
        {87, 99, 92, 99, 92, 104}, {99, 104, 99, 99, 104, 99}, {87, 92, 92, 92, 92, 87}, {99, 87, 99, 92, 104, 92}};
    QPainterPath mark;
    for (const auto &c : corners) {
        mark.moveTo(s + c[0], b + c[1]);
        mark.lineTo(s + c[2], b + c[3]);
        mark.lineTo(s + c[4], b + c[5]);
    }
    strokePath(g, mark, pen(systemRed(), 2.5, Qt::RoundCap, Qt::RoundJoin));
}

// The shadow never moves, and its wide soft edge is the one shape that Qt's raster engine
// splits across pool threads when painting on the GUI thread, waking them 30 times a second.
// Where the painter puts it on whole device pixels, it is copied from an image painted under
// the same scale instead: coverage does not change under whole-pixel shifts, so on a clear
// area the copy matches a direct fill exactly.
void drawShadow(QPainter &g) {
    const QRectF oval(27, 9, 68, 14);
    const QColor shade = grey(0, 0.13);
    const QTransform t = g.deviceTransform();
    const QRectF onDevice = t.mapRect(oval);
    if (t.type() > QTransform::TxScale || onDevice.x() != std::floor(onDevice.x()) ||
        onDevice.y() != std::floor(onDevice.y()) || onDevice.width() > 4096 || onDevice.height() > 4096) {
        fillOval(g, oval.x(), oval.y(), oval.width(), oval.height(), shade);
        return;
    }
    // Per thread, since frames may be painted on pool threads too; a few scales at most.
    struct Cached {
        qreal m11, m22;
        QImage image;
    };
    thread_local std::vector<Cached> cache;
    auto hit =
        std::find_if(cache.begin(), cache.end(), [&](const Cached &c) { return c.m11 == t.m11() && c.m22 == t.m22(); });
    if (hit == cache.end()) {
        if (cache.size() >= 4) cache.clear();
        QImage image(int(std::ceil(onDevice.width())), int(std::ceil(onDevice.height())),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setTransform(t * QTransform::fromTranslate(-onDevice.x(), -onDevice.y()));
        fillOval(painter, oval.x(), oval.y(), oval.width(), oval.height(), shade);
        painter.end();
        cache.push_back({t.m11(), t.m22(), image});
        hit = cache.end() - 1;
    }
    g.save();
    g.setTransform(QTransform::fromTranslate(onDevice.x(), onDevice.y()) * g.deviceTransform().inverted() *
                   g.transform());
    g.drawImage(QPointF(0, 0), hit->image);
    g.restore();
}

// A charcoal cat all but vanishes on a dark desktop: a thin light rim just outside its
// silhouette, drawn under the fur so only its outer half shows. On a light desktop it is lost in
// the background and the cat stays charcoal.
QColor charcoalRim() { return grey(0.86, 0.62); }

static void drawRim(QPainter &g, const QPainterPath &tail, const QRectF &body, const QPainterPath &ears,
                    const SmoothMotion &m, PetMood mood) {
    constexpr double outside = 1.25; // points beyond the fur
    strokePath(g, tail, pen(charcoalRim(), 9 + 2 * outside, Qt::RoundCap));
    const QPen edge = pen(charcoalRim(), 2 * outside, Qt::FlatCap, Qt::RoundJoin);
    g.setPen(edge);
    g.setBrush(Qt::NoBrush);
    g.drawRoundedRect(body, 36, 36);
    strokePath(g, ears, edge);
    if (mood == PetMood::furious) {
        g.drawEllipse(QRectF(m.claw + 3, m.breath + 43, 30, 24));
        // The claws reach past the paw.
        strokePath(g, claws(m.claw, m.breath), pen(charcoalRim(), 2 + 2 * outside, Qt::RoundCap));
    }
}

void drawPet(QPainter &g, double p, PetMood mood, const PetAppearance &appearance) {
    drawPose(g, smoothMotion(p, mood), p, mood, appearance);
}

void drawPose(QPainter &g, const SmoothMotion &m, double p, PetMood mood, const PetAppearance &appearance) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    useBottomLeftOrigin(g, viewSize);

    const PetShades shades = smoothPalette(appearance.color);
    const QColor light = color(shades.light), mid = color(shades.mid), deep = color(shades.deep);
    const double b = m.breath, s = m.sway, w = m.wag;

    // 1. Shadow.
    drawShadow(g);

    QPainterPath tail;
    tail.moveTo(94, b + 38);
    tail.cubicTo(111, w + 31, 115, w + 45, 111, b + 51 + w);
    const QRectF body(s + 18, b + 14, 84, 78 - 0.35 * b);
    QPainterPath ears;
    ears.addPolygon(QPolygonF({QPointF(s + 28, b + 76), QPointF(s + 32, b + 109), QPointF(s + 53, b + 87)}));
    ears.closeSubpath();
    ears.addPolygon(QPolygonF({QPointF(s + 73, b + 87), QPointF(s + 94, b + 109), QPointF(s + 98, b + 76)}));
    ears.closeSubpath();
    if (appearance.color == PetAppearance::Color::charcoal) drawRim(g, tail, body, ears, m, mood);

    // 2. Tail.
    strokePath(g, tail, pen(deep, 9, Qt::RoundCap));

    // 3. Body with its vertical gradient.
    QLinearGradient gradient(body.left(), body.top(), body.left(), body.bottom());
    gradient.setColorAt(0, light);
    gradient.setColorAt(1, deep);
    g.setPen(Qt::NoPen);
    g.setBrush(gradient);
    g.drawRoundedRect(body, 36, 36);

    // Same-coloured small parts that never touch are filled as one path: the pixels are the
    // same, and each separate fill costs the rasterizer a setup 30 times a second. (Larger
    // merged shapes would make Qt split the fill across pool threads on the GUI thread.)
    // 4. Ears.
    g.fillPath(ears, mid);

    // 5. Eyes.
    const QColor ink = grey(0.1, 0.9);
    for (double e : {s + 43, s + 72}) {
        const bool left = e == s + 43;
        if (mood == PetMood::furious) {
            QPainterPath slant;
            slant.moveTo(left ? e - 2 : e + 10, b + 70);
            slant.lineTo(left ? e + 10 : e - 2, b + 61);
            strokePath(g, slant, pen(ink, 4, Qt::RoundCap));
        } else if (m.eyesClosed) {
            QPainterPath line;
            line.moveTo(e, b + 62);
            line.lineTo(e + 8, b + 62);
            strokePath(g, line, pen(ink, 2.5));
        } else if (mood == PetMood::scared) {
            fillOval(g, e - 3, b + 55, 14, 16, ink);
            fillOval(g, e + 2, b + 66, 4, 4, Qt::white);
        } else {
            fillOval(g, e - 1, b + 59, 10, 10, ink);
            fillOval(g, e + 4.5, b + 65, 2.5, 2.5, grey(1.0, 0.92));
        }
    }

    // 6. Cheeks.
    QColor cheek = systemPink();
    cheek.setAlphaF(0.28f);
    QPainterPath cheeks;
    cheeks.addEllipse(QRectF(s + 31, b + 48, 13, 7));
    cheeks.addEllipse(QRectF(s + 82, b + 48, 13, 7));
    g.fillPath(cheeks, cheek);

    // 7. Mouth.
    if (mood == PetMood::scared) {
        fillOval(g, s + 58, b + 42, 11, 15, ink);
    } else if (mood == PetMood::furious) {
        QPainterPath zigzag;
        zigzag.moveTo(s + 56, b + 47);
        zigzag.lineTo(s + 60, b + 52);
        zigzag.lineTo(s + 64, b + 47);
        zigzag.lineTo(s + 68, b + 52);
        zigzag.lineTo(s + 72, b + 47);
        strokePath(g, zigzag, pen(ink, 2.4));
    } else {
        const double control = mood == PetMood::worried ? 56 : 43;
        QPainterPath mouth;
        mouth.moveTo(s + 55, b + 51);
        mouth.cubicTo(s + 59, b + control, s + 67, b + control, s + 71, b + 51);
        strokePath(g, mouth, pen(ink, 2.2, Qt::RoundCap, Qt::RoundJoin));
    }

    // 8. Accessories, later ones over earlier ones.
    for (PetAppearance::Accessory accessory : appearance.accessories) drawAccessory(g, accessory, s, b);

    // 9. Fury.
    if (mood == PetMood::furious) {
        drawClaw(g, m.claw, b, mid);
        drawAngerMark(g, s, b);
    }

    // 10. Thinking dots, fixed to the view.
    if (mood == PetMood::thinking) {
        for (int i = 0; i < 3; ++i) {
            const double a = 2 * p + i * 2 * std::numbers::pi / 3;
            fillOval(g, 63 + 49 * std::cos(a) - 3, 63 + 49 * std::sin(a) - 3, 6, 6, grey(1.0, 0.75));
        }
    }
    g.restore();
}

// ---- Silhouettes of whole animations ------------------------------------------------------

namespace {

// Raises each pixel of `coverage` (Alpha8) to the alpha of `frame` (ARGB32, same size).
void keepMostAlpha(QImage &coverage, const QImage &frame) {
    for (int y = 0; y < coverage.height(); ++y) {
        uchar *out = coverage.scanLine(y);
        const auto *in = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        for (int x = 0; x < coverage.width(); ++x) out[x] = std::max(out[x], uchar(qAlpha(in[x])));
    }
}

// -max … max in steps of at most half a point.
std::vector<double> span(double max) {
    const int steps = std::max(1, int(std::ceil(2 * max)));
    std::vector<double> values;
    for (int i = 0; i <= steps; ++i) values.push_back(-max + 2 * max * i / steps);
    return values;
}

// Poses that between them take every part wherever the mood's animation takes it: the body
// and face follow sway and breath, the tail breath and wag, the paw breath and shake. Blinks
// stay inside the head.
std::vector<SmoothMotion> coveringPoses(PetMood mood) {
    const bool lively = mood == PetMood::talking || mood == PetMood::purring;
    const double wag = mood == PetMood::furious ? 11 : (lively ? 7 : 2);
    std::vector<SmoothMotion> poses;
    for (double b : span(1.8)) {
        for (double s : span(1.4 + (lively ? 0.65 : 0.0))) poses.push_back({b, s, 0, 0, false});
        for (double w : span(wag)) poses.push_back({b, 0, w, 0, false});
        if (mood == PetMood::furious)
            for (double c : span(2)) poses.push_back({b, 0, 0, c, false});
    }
    return poses;
}

} // namespace

QImage smoothCoverage(PetMood mood, const PetAppearance &appearance, qreal ratio) {
    const int side = int(std::lround(viewSize * ratio));
    QImage coverage(side, side, QImage::Format_Alpha8);
    coverage.fill(0);
    QImage frame(side, side, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&](const std::function<void(QPainter &)> &draw) {
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.scale(ratio, ratio);
        draw(painter);
        painter.end();
        keepMostAlpha(coverage, frame);
    };
    for (const SmoothMotion &pose : coveringPoses(mood))
        paint([&](QPainter &g) { drawPose(g, pose, 0, mood, appearance); });
    if (mood == PetMood::thinking) // the dots' orbit: a ring of their width
        paint([](QPainter &g) {
            g.setRenderHint(QPainter::Antialiasing, true);
            useBottomLeftOrigin(g, viewSize);
            g.setBrush(Qt::NoBrush);
            g.setPen(QPen(grey(1.0, 0.75), 6));
            g.drawEllipse(QPointF(63, 63), 49, 49);
        });
    // The poses lie up to half a point apart: each pixel takes the most of its neighbours too,
    // which holds the frames between them.
    QImage grown(side, side, QImage::Format_Alpha8);
    for (int y = 0; y < side; ++y) {
        uchar *out = grown.scanLine(y);
        for (int x = 0; x < side; ++x) {
            uchar most = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(side - 1, y + 1); ++ny) {
                const uchar *row = coverage.constScanLine(ny);
                for (int nx = std::max(0, x - 1); nx <= std::min(side - 1, x + 1); ++nx) most = std::max(most, row[nx]);
            }
            out[x] = most;
        }
    }
    return grown;
}

QImage pixelCoverage(PetMood mood, const PetAppearance &appearance, int side) {
    // The motion repeats within a few units of phase; a fine sweep meets every pose.
    std::vector<PixelPose> poses;
    for (int i = 0; i < 1400; ++i) {
        const PixelPose pose = pixelPose(i * 0.01, mood);
        if (std::find(poses.begin(), poses.end(), pose) == poses.end()) poses.push_back(pose);
    }
    QImage coverage(side, side, QImage::Format_Alpha8);
    coverage.fill(0);
    for (const PixelPose &pose : poses) {
        const QImage frame = scaleSprite(renderPixelSprite(pose, mood, appearance), side)
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (frame.size() == coverage.size()) keepMostAlpha(coverage, frame);
    }
    return coverage;
}

} // namespace PetPainter
