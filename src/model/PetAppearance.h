#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// What the cat looks like: fur colour, accessories worn together, drawing style.
struct PetAppearance {
    enum class Color { sky, lavender, pink, mint, peach, cream, charcoal };
    enum class Accessory { bow, collar, star };
    enum class Style { smooth, tamagotchi };

    Color color = Color::sky;
    QList<Accessory> accessories; // no repeats, in the order given
    Style style = Style::smooth;

    PetAppearance() = default;
    // Keeps only the first occurrence of each accessory, in order.
    PetAppearance(Color color, const QList<Accessory> &accessories, Style style);

    bool operator==(const PetAppearance &) const = default;

    // {"color":…,"accessories":[…],"style":…} in that key order, compact.
    QByteArray encode() const;
    // Each field on its own (an unusable one takes its default, unknown accessories are skipped) and
    // tolerant of older stored values (see "accessory"); nullopt only when the record is no JSON object.
    static std::optional<PetAppearance> decode(const QByteArray &json);

    static QList<Color> allColors();
    static QList<Accessory> allAccessories();
    static QList<Style> allStyles();
    static QString rawValue(Color c);
    static QString rawValue(Accessory a);
    static QString rawValue(Style s);
    static std::optional<Color> colorFromRaw(const QString &raw);
    static std::optional<Accessory> accessoryFromRaw(const QString &raw);
    static std::optional<Style> styleFromRaw(const QString &raw);
};

// An opaque sRGB colour with components in 0…1.
struct RGB {
    double red = 0, green = 0, blue = 0;
    bool operator==(const RGB &) const = default;
};

struct PetShades {
    RGB light, mid, deep;
};

// Smooth style (`colors(for:)`) and pixel style (`pixelColors(for:)`) palettes.
PetShades smoothPalette(PetAppearance::Color color);
PetShades pixelPalette(PetAppearance::Color color);
