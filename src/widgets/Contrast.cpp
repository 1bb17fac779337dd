/*
 * Measures text contrast by the WCAG 2 rules and picks a colour that reads on a set of
 * backgrounds. luminance() turns each sRGB channel back into linear light and weights the three;
 * ratio() compares two luminances; over() composites a translucent colour onto another. readable()
 * composites both the colour and the strong colour onto the first background, then walks from one
 * to the other in 41 steps, returning the first 8-bit colour that reaches `minimum` on every
 * background.
 */
#include "widgets/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor mixed(const QColor &from, const QColor &to, double t) {
    const auto mix = [t](double a, double b) { return float(a + (b - a) * t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()));
}
} // namespace

double Contrast::luminance(const QColor &color) {
    const QColor c = color.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double Contrast::ratio(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps black from dividing by zero: white (1) on black (0) gives 1.05 / 0.05 = 21,
    // and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Contrast::over(const QColor &top, const QColor &bottom) {
    const QColor t = top.toRgb(), b = bottom.toRgb();
    // Source-over alpha: a top of 0.5 on an opaque bottom gives 0.5 + 1 × 0.5 = 1, so the result
    // is opaque.
    const double alpha = t.alphaF() + b.alphaF() * (1 - t.alphaF());
    if (alpha <= 0) return QColor(0, 0, 0, 0);
    const auto channel = [&](double x, double y) {
        return float((x * t.alphaF() + y * b.alphaF() * (1 - t.alphaF())) / alpha);
    };
    return QColor::fromRgbF(channel(t.redF(), b.redF()), channel(t.greenF(), b.greenF()), channel(t.blueF(), b.blueF()),
                            float(alpha));
}

QColor Contrast::readable(const QColor &color, const QList<QColor> &backgrounds, const QColor &strong, double minimum) {
    // With no backgrounds, all_of on the empty list is true, so step 0 returns the colour itself
    // with its alpha dropped.
    const QColor start = backgrounds.isEmpty() ? color : over(color, backgrounds.first());
    const QColor target = backgrounds.isEmpty() ? strong : over(strong, backgrounds.first());
    // The smallest step toward the strong colour that reads everywhere: the colour keeps as much
    // of its own look as it can.
    constexpr int steps = 40;
    for (int i = 0; i <= steps; ++i) {
        // Whole 8-bit channels, as a style sheet or a pen will use them.
        const QColor exact = mixed(start, target, double(i) / steps);
        const QColor candidate(exact.red(), exact.green(), exact.blue());
        if (std::all_of(backgrounds.begin(), backgrounds.end(),
                        [&](const QColor &background) { return ratio(candidate, background) >= minimum; }))
            return candidate;
    }
    // When no step reaches `minimum`, the strong colour as composited is returned anyway, opaque.
    return QColor(target.red(), target.green(), target.blue());
}
