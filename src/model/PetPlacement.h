#pragma once

#include <QByteArray>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

// Where the user dragged the cat: the panel's top-left on each screen it was put on (by
// screen name, global coordinates) and the screen it was on last. A cat never dragged has none.
struct PetPlacement {
    QString lastScreen;
    QMap<QString, QPoint> origins;

    bool operator==(const PetPlacement &) const = default;

    // The drop of a drag: this screen is now the cat's, at `origin`.
    void remember(const QString &screen, QPoint origin);
    // Where a launch puts a panel of `size` on the last screen, whose available area is
    // `available`: the stored place, moved inside the area if the area shrank. Absent when the
    // cat was never dragged there (the default corner applies).
    std::optional<QPoint> originOn(const QString &screen, const QRect &available, QSize size) const;

    // {"lastScreen":…,"origins":{"NAME":[x,y],…}}, compact.
    QByteArray encode() const;
    // Lenient: what cannot be read is left out, the rest is kept.
    static PetPlacement decode(const QByteArray &json);
};
