/*
 * Lets the model change the pet's look stored in AppSettings: its colour, art style and full
 * accessory set. The schema and the prompt lines are both built from PetAppearance's lists of all
 * colours, styles and accessories, so a new case there reaches both. execute starts from the
 * current appearance and overlays each argument it can parse. It then saves the result with
 * setAppearance and reports the resulting look as text.
 */
#include "assistant/tools/SetPetAppearanceTool.h"

#include "config/AppSettings.h"

namespace {

// Turns enum cases into their raw strings as a JSON array for a schema's "enum". rawNames below
// does the same, but as a QStringList for the prompt.
template <typename E> JSONValue::Array rawValues(const QList<E> &cases) {
    JSONValue::Array out;
    for (E e : cases) out.append(PetAppearance::rawValue(e));
    return out;
}

// "a", "a and b", "a, b, and c".
QString spokenList(const QStringList &items) {
    // Fewer than three items are a plain join: {"red","blue"} gives "red and blue", one item gives
    // itself and none gives an empty string. For {"a","b","c"}, "a, b" gets ", and c" appended.
    if (items.size() < 3) return items.join(QStringLiteral(" and "));
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(", and ") + items.last();
}

// The colour as the prompt names it.
QString spokenName(PetAppearance::Color color) {
    // Only sky is renamed, and only in the prompt; the schema's enum still lists the raw value.
    return color == PetAppearance::Color::sky ? QStringLiteral("sky blue") : PetAppearance::rawValue(color);
}

template <typename E> QStringList rawNames(const QList<E> &cases) {
    QStringList out;
    for (E e : cases) out.append(PetAppearance::rawValue(e));
    return out;
}

} // namespace

QString SetPetAppearanceTool::name() const { return QStringLiteral("set_pet_appearance"); }

JSONValue::Object SetPetAppearanceTool::schema() const {
    using Object = JSONValue::Object;
    // No required list is given, so every argument may be omitted, and an omitted aspect keeps its
    // current value.
    return functionSchema(
        u"Change Dodav's visible color or complete accessory set when the user asks. Multiple accessories can be worn "
        u"together. Preserve an aspect by omitting it.",
        {{QStringLiteral("color"), stringParameter({{QStringLiteral("enum"), rawValues(PetAppearance::allColors())}})},
         {QStringLiteral("style"),
          stringParameter({{QStringLiteral("description"),
                            u"Visual rendering style. Use tamagotchi for pixel art, 16-bit, retro game, N64-ish, or "
                            u"Tamagotchi requests."},
                           {QStringLiteral("enum"), rawValues(PetAppearance::allStyles())}})},
         {QStringLiteral("accessories"),
          Object{{QStringLiteral("type"), u"array"},
                 {QStringLiteral("description"),
                  u"The complete set of accessories to wear. Use an empty array to remove all accessories."},
                 {QStringLiteral("items"),
                  Object{{QStringLiteral("type"), u"string"},
                         {QStringLiteral("enum"), rawValues(PetAppearance::allAccessories())}}}}}},
        std::nullopt);
}

QString SetPetAppearanceTool::activity() const { return QStringLiteral("Dodav is changing her look"); }

QStringList SetPetAppearanceTool::promptLines() const {
    QStringList colors;
    for (PetAppearance::Color color : PetAppearance::allColors()) colors.append(spokenName(color));
    return {QStringLiteral("Use set_pet_appearance whenever the user asks you to change your color, accessory, or art "
                           "style."),
            QStringLiteral("Available colors are ") + spokenList(colors) + QLatin1Char('.'),
            QStringLiteral("Available accessories are ") + spokenList(rawNames(PetAppearance::allAccessories())) +
                QStringLiteral(". Accessories can be combined."),
            QStringLiteral("Available art styles are ") + spokenList(rawNames(PetAppearance::allStyles())) +
                QStringLiteral(". Treat requests for pixel art, 16-bit,"),
            QStringLiteral("retro game, N64-ish, or Tamagotchi as the tamagotchi style.")};
}

QCoro::Task<QString> SetPetAppearanceTool::execute(OllamaToolCall call, ToolContext context) const {
    // Unknown values and missing arguments keep that part of the look.
    PetAppearance next = context.settings->appearance();
    if (const auto color = textArgument(call, QStringLiteral("color")))
        if (const auto c = PetAppearance::colorFromRaw(*color)) next.color = *c;
    // accessories is read directly rather than through textArgument because it is an array. A
    // present array replaces the whole set, so [] removes everything, while a missing or non-array
    // value leaves the set untouched.
    const auto accessories = call.function.arguments.constFind(QStringLiteral("accessories"));
    if (accessories != call.function.arguments.constEnd() && accessories->isArray()) {
        QList<PetAppearance::Accessory> list;
        for (const JSONValue &item : accessories->asArray()) {
            if (!item.isString()) continue;
            const auto a = PetAppearance::accessoryFromRaw(item.asString());
            // Non-strings and unknown names are skipped, and repeats are kept once in first-seen
            // order; e.g. ["x","y","x"] with x and y known gives x, y.
            if (a && !list.contains(*a)) list.append(*a);
        }
        next.accessories = list;
    }
    if (const auto style = textArgument(call, QStringLiteral("style")))
        if (const auto s = PetAppearance::styleFromRaw(*style)) next.style = *s;

    // Saved even when no argument changed anything, so the returned text always describes the look
    // now stored.
    context.settings->setAppearance(next);

    QStringList worn;
    for (PetAppearance::Accessory a : next.accessories) worn.append(PetAppearance::rawValue(a));
    // Reports raw values, e.g. "Appearance updated: <colour>, <style> style, accessories: none."
    // when the set is empty.
    co_return QStringLiteral("Appearance updated: ") + PetAppearance::rawValue(next.color) + QStringLiteral(", ") +
        PetAppearance::rawValue(next.style) + QStringLiteral(" style, accessories: ") +
        (worn.isEmpty() ? QStringLiteral("none") : worn.join(QStringLiteral(", "))) + QLatin1Char('.');
}
