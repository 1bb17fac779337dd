/*
 * Remembers where the pet window sat on each screen, by screen name, and which screen was used
 * last. It restores a position clamped into a screen's available area and stores everything as
 * compact JSON. Decoding never fails; unreadable parts are dropped.
 */
#include "model/PetPlacement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

// A later call for the same screen replaces its earlier origin.
void PetPlacement::remember(const QString &screen, QPoint origin) {
    lastScreen = screen;
    origins.insert(screen, origin);
}

// QRect::right() is left + width - 1, hence the +1. With left 0, width 1280 and a pet 200 wide,
// the upper bound is 1080, so a stored x of 1500 becomes 1080. The max keeps the bound at or above
// the lower one when the pet is wider than the area, pinning it to the left or top edge.
std::optional<QPoint> PetPlacement::originOn(const QString &screen, const QRect &available, QSize size) const {
    const auto found = origins.constFind(screen);
    if (found == origins.cend() || available.isEmpty()) return std::nullopt;
    // A smaller resolution since: the whole cat stays on the screen, as near its place as fits.
    const int x =
        std::clamp(found->x(), available.left(), std::max(available.left(), available.right() + 1 - size.width()));
    const int y =
        std::clamp(found->y(), available.top(), std::max(available.top(), available.bottom() + 1 - size.height()));
    return QPoint(x, y);
}

QByteArray PetPlacement::encode() const {
    QJsonObject places;
    for (auto it = origins.cbegin(); it != origins.cend(); ++it) places.insert(it.key(), QJsonArray{it->x(), it->y()});
    return QJsonDocument(QJsonObject{{QStringLiteral("lastScreen"), lastScreen}, {QStringLiteral("origins"), places}})
        .toJson(QJsonDocument::Compact);
}

// Invalid JSON or a non-object yields an empty object here, so the result is a placement with no
// origins.
PetPlacement PetPlacement::decode(const QByteArray &json) {
    PetPlacement placement;
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    placement.lastScreen = object.value(QStringLiteral("lastScreen")).toString();
    const QJsonObject places = object.value(QStringLiteral("origins")).toObject();
    for (auto it = places.begin(); it != places.end(); ++it) {
        const QJsonArray xy = it->toArray();
        // Coordinates must be integers in int range: [10.5, 3] or a string entry is skipped, and
        // an out-of-range double converts to 0 and fails the comparison.
        const auto isWhole = [](const QJsonValue &v) { return v.isDouble() && v.toDouble() == double(v.toInt()); };
        if (xy.size() == 2 && isWhole(xy[0]) && isWhole(xy[1]))
            placement.origins.insert(it.key(), {xy[0].toInt(), xy[1].toInt()});
    }
    return placement;
}
