#pragma once

#include <QColor>
#include <QList>

// Text contrast as WCAG 2 measures it: relative luminance of sRGB colours and the ratio
// (L1 + 0.05) / (L2 + 0.05), 1 to 21. Theme colours such as the placeholder grey read at about
// 3.9:1 on a light window; text needs 4.5:1 and an edge that must be seen 3:1.
namespace Contrast {

inline constexpr double text = 4.5;
inline constexpr double edge = 3.0;

double luminance(const QColor &color); // the colour's alpha is ignored
double ratio(const QColor &a, const QColor &b);
// `top` painted over `bottom` (the way QPainter blends, in sRGB).
QColor over(const QColor &top, const QColor &bottom);
// `color` as painted on the first background, moved toward `strong` just far enough to read at
// `minimum` on every background; opaque.
QColor readable(const QColor &color, const QList<QColor> &backgrounds, const QColor &strong, double minimum = text);

} // namespace Contrast
