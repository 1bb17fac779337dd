/*
 * Maps the appearance enums to stable lowercase names, encodes an appearance as compact JSON with
 * a fixed key order, and decodes stored records leniently field by field. The all* lists feed
 * fromRaw, which looks names up through rawValue, so a new enumerator needs an entry in its all*
 * list and a distinct name. The palette functions give each colour its light, mid and deep shades
 * for the smooth and pixel drawing styles.
 */
#include "model/PetAppearance.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Linear search over every enumerator, comparing names case-sensitively; "Sky" or an unknown name
// gives nullopt.
template <typename E> std::optional<E> fromRaw(const QString &raw, const QList<E> &all) {
    for (E e : all)
        if (PetAppearance::rawValue(e) == raw) return e;
    return std::nullopt;
}
} // namespace

// Duplicates after the first are dropped, so [bow, star, bow] becomes [bow, star].
PetAppearance::PetAppearance(Color color, const QList<Accessory> &list, Style style) : color(color), style(style) {
    for (Accessory a : list)
        if (!accessories.contains(a)) accessories.append(a);
}

QList<PetAppearance::Color> PetAppearance::allColors() {
    return {Color::sky, Color::lavender, Color::pink, Color::mint, Color::peach, Color::cream, Color::charcoal};
}
QList<PetAppearance::Accessory> PetAppearance::allAccessories() {
    return {Accessory::bow, Accessory::collar, Accessory::star};
}
QList<PetAppearance::Style> PetAppearance::allStyles() { return {Style::smooth, Style::tamagotchi}; }

QString PetAppearance::rawValue(Color c) {
    switch (c) {
    case Color::sky:
        return QStringLiteral("sky");
    case Color::lavender:
        return QStringLiteral("lavender");
    case Color::pink:
        return QStringLiteral("pink");
    case Color::mint:
        return QStringLiteral("mint");
    case Color::peach:
        return QStringLiteral("peach");
    case Color::cream:
        return QStringLiteral("cream");
    case Color::charcoal:
        return QStringLiteral("charcoal");
    }
    return {};
}

QString PetAppearance::rawValue(Accessory a) {
    switch (a) {
    case Accessory::bow:
        return QStringLiteral("bow");
    case Accessory::collar:
        return QStringLiteral("collar");
    case Accessory::star:
        return QStringLiteral("star");
    }
    return {};
}

QString PetAppearance::rawValue(Style s) {
    // Any value other than smooth yields "tamagotchi".
    return s == Style::smooth ? QStringLiteral("smooth") : QStringLiteral("tamagotchi");
}

std::optional<PetAppearance::Color> PetAppearance::colorFromRaw(const QString &raw) {
    return fromRaw(raw, allColors());
}
std::optional<PetAppearance::Accessory> PetAppearance::accessoryFromRaw(const QString &raw) {
    return fromRaw(raw, allAccessories());
}
std::optional<PetAppearance::Style> PetAppearance::styleFromRaw(const QString &raw) {
    return fromRaw(raw, allStyles());
}

// Colour and style names are plain lowercase ASCII, so they are pasted between quotes unescaped.
// Example: sky, [bow, star], smooth gives
// {"color":"sky","accessories":["bow","star"],"style":"smooth"}.
QByteArray PetAppearance::encode() const {
    // Written by hand to keep the key order color, accessories, style.
    QJsonArray list;
    for (Accessory a : accessories) list.append(rawValue(a));
    QByteArray out = "{\"color\":\"" + rawValue(color).toUtf8() + "\",\"accessories\":";
    out += QJsonDocument(list).toJson(QJsonDocument::Compact);
    out += ",\"style\":\"" + rawValue(style).toUtf8() + "\"}";
    return out;
}

std::optional<PetAppearance> PetAppearance::decode(const QByteArray &json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Only unparseable text or a non-object top level rejects the record; everything else yields
    // an appearance.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject obj = doc.object();

    // Field by field: an unusable value takes its default and leaves the others as stored.
    PetAppearance result;
    // A missing or non-string colour converts to no known name, so the default sky stays.
    if (const auto c = colorFromRaw(obj.value(QStringLiteral("color")).toString())) result.color = *c;

    const QJsonValue list = obj.value(QStringLiteral("accessories"));
    // A present array wins even when it is empty or holds only unknown names, and the legacy key
    // is then ignored; non-string items and repeats are skipped.
    if (list.isArray()) {
        // Unknown accessories are skipped; the known ones are kept in order.
        for (const QJsonValue &item : list.toArray())
            if (const auto a = accessoryFromRaw(item.toString()); a && !result.accessories.contains(*a))
                result.accessories.append(*a);
    } else {
        // Older values stored a single "accessory"; anything unusable there means none.
        const QJsonValue single = obj.value(QStringLiteral("accessory"));
        // The legacy key is read only when "accessories" is not an array.
        if (single.isString())
            if (const auto a = accessoryFromRaw(single.toString())) result.accessories = {*a};
    }

    // As with colour, an unknown or missing style keeps the default smooth.
    if (const auto s = styleFromRaw(obj.value(QStringLiteral("style")).toString())) result.style = *s;
    return result;
}

// The three components of each case are the light, mid and deep shades in that order; a value
// outside the enumerators gives all-zero shades.
PetShades smoothPalette(PetAppearance::Color color) {
    using C = PetAppearance::Color;
    switch (color) {
    case C::sky:
        return {{0.70, 0.91, 1.00}, {0.48, 0.77, 0.95}, {0.42, 0.72, 0.94}};
    case C::lavender:
        return {{0.89, 0.82, 1.00}, {0.70, 0.58, 0.91}, {0.59, 0.46, 0.82}};
    case C::pink:
        return {{1.00, 0.84, 0.91}, {0.96, 0.61, 0.76}, {0.89, 0.48, 0.67}};
    case C::mint:
        return {{0.80, 1.00, 0.91}, {0.48, 0.86, 0.70}, {0.32, 0.74, 0.59}};
    case C::peach:
        return {{1.00, 0.90, 0.75}, {0.98, 0.67, 0.48}, {0.91, 0.55, 0.38}};
    case C::cream:
        return {{1.00, 0.97, 0.86}, {0.91, 0.82, 0.63}, {0.80, 0.69, 0.50}};
    case C::charcoal:
        return {{0.47, 0.50, 0.56}, {0.29, 0.32, 0.38}, {0.18, 0.20, 0.25}};
    }
    return {};
}

// Pixel-style counterpart of smoothPalette, with the same light, mid, deep order and fallback.
PetShades pixelPalette(PetAppearance::Color color) {
    using C = PetAppearance::Color;
    switch (color) {
    case C::sky:
        return {{0.74, 0.93, 1.00}, {0.47, 0.78, 0.96}, {0.34, 0.67, 0.90}};
    case C::lavender:
        return {{0.87, 0.77, 1.00}, {0.65, 0.49, 0.91}, {0.50, 0.36, 0.76}};
    case C::pink:
        return {{1.00, 0.78, 0.88}, {0.95, 0.50, 0.71}, {0.81, 0.34, 0.57}};
    case C::mint:
        return {{0.71, 1.00, 0.87}, {0.37, 0.83, 0.64}, {0.22, 0.65, 0.49}};
    case C::peach:
        return {{1.00, 0.85, 0.65}, {0.98, 0.59, 0.38}, {0.83, 0.43, 0.27}};
    case C::cream:
        return {{1.00, 0.96, 0.78}, {0.90, 0.78, 0.52}, {0.72, 0.59, 0.37}};
    case C::charcoal:
        return {{0.51, 0.54, 0.61}, {0.29, 0.32, 0.39}, {0.15, 0.17, 0.22}};
    }
    return {};
}
