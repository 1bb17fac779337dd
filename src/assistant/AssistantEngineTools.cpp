/*
 * Builds the function-calling catalog offered to the model, filters it by the integration
 * switches, maps a call to a status line, and runs a call against the notes, calendar, music,
 * memory and appearance services. allTools builds the catalog once and caches it. availableTools
 * drops the entries whose integration is off. execute checks the same switches again when it runs,
 * so a switch turned off after the catalog was offered still blocks the call. Bad arguments,
 * disabled integrations and exceptions from the notes, calendar and music calls all come back to
 * the model as text that starts with "Tool error:".
 */
#include "assistant/AssistantEngine.h"

#include "assistant/AssistantEnginePrivate.h"
#include "config/AppSettings.h"
#include "memory/MemoryStore.h"
#include "model/MizzError.h"
#include "providers/ModelService.h"
#include "tools/AppleMusicTool.h"
#include "tools/AppleNotesTool.h"
#include "tools/CalendarTool.h"

namespace {

using Object = JSONValue::Object;
using Array = JSONValue::Array;

// Returns the given schema fragment with "type" set to "string". For example, {} becomes
// {"type":"string"}, and a fragment that carries an "enum" or a "description" keeps it next to the
// type.
JSONValue stringArgument(Object extra = {}) {
    extra.insert(QStringLiteral("type"), u"string");
    return extra;
}

// Wraps a tool's name, description and property schemas in the
// {"type":"function","function":{...}} shape. A "required" array is written only when a list is
// passed, so std::nullopt leaves every property optional.
Object tool(const char16_t *name, const char16_t *description, Object properties, std::optional<QStringList> required) {
    Object parameters{{QStringLiteral("type"), u"object"}, {QStringLiteral("properties"), std::move(properties)}};
    if (required) {
        Array names;
        for (const QString &n : *required) names.append(n);
        parameters.insert(QStringLiteral("required"), std::move(names));
    }
    const Object function{{QStringLiteral("name"), name},
                          {QStringLiteral("description"), description},
                          {QStringLiteral("parameters"), std::move(parameters)}};
    return Object{{QStringLiteral("type"), u"function"}, {QStringLiteral("function"), function}};
}

// Turns each enum case into its raw string with PetAppearance::rawValue, keeping the list's order,
// so the result can serve as a schema "enum".
template <typename E> Array rawValues(const QList<E> &cases) {
    Array out;
    for (E e : cases) out.append(PetAppearance::rawValue(e));
    return out;
}

// The order of the appends is the order in which tools are offered to the model. The descriptions
// only instruct the model. Of the explicit-request rules they state, execute enforces only the
// calendar write, through isExplicitCalendarWriteRequest.
QList<Object> buildCatalog() {
    // A shorthand for a string property that carries only a description.
    const auto described = [](const char16_t *description) {
        return stringArgument({{QStringLiteral("description"), description}});
    };
    QList<Object> tools;
    tools.append(tool(u"create_apple_note",
                      u"Create a note in Apple Notes after the user explicitly asks to save or create a note.",
                      {{QStringLiteral("title"), stringArgument()}, {QStringLiteral("body"), stringArgument()}},
                      QStringList{QStringLiteral("title"), QStringLiteral("body")}));
    tools.append(
        tool(u"update_apple_note",
             u"Update one existing Apple Note by exact title after the user explicitly asks. Append adds "
             u"content; replace overwrites the note body. Never creates a missing note and refuses "
             u"duplicate-title ambiguity.",
             {{QStringLiteral("title"), stringArgument()},
              {QStringLiteral("body"), stringArgument()},
              {QStringLiteral("mode"), stringArgument({{QStringLiteral("enum"), Array{u"append", u"replace"}}})}},
             QStringList{QStringLiteral("title"), QStringLiteral("body"), QStringLiteral("mode")}));
    tools.append(tool(u"read_calendar",
                      u"Read Apple Calendar events in a precise ISO 8601 range when the user asks about their "
                      u"schedule, events, conflicts, or free time. The range must be 31 days or less.",
                      {{QStringLiteral("start"), described(u"Inclusive ISO 8601 range start with timezone.")},
                       {QStringLiteral("end"), described(u"Exclusive ISO 8601 range end with timezone.")}},
                      QStringList{QStringLiteral("start"), QStringLiteral("end")}));
    tools.append(tool(u"create_calendar_event",
                      u"Create an Apple Calendar event only after the user explicitly asks to add, create, book, or "
                      u"schedule it. Never use for tentative discussion.",
                      {{QStringLiteral("title"), stringArgument()},
                       {QStringLiteral("start"), described(u"ISO 8601 start with timezone.")},
                       {QStringLiteral("end"), described(u"ISO 8601 end with timezone.")},
                       {QStringLiteral("location"), stringArgument()},
                       {QStringLiteral("notes"), stringArgument()}},
                      QStringList{QStringLiteral("title"), QStringLiteral("start"), QStringLiteral("end")}));
    tools.append(
        tool(u"control_apple_music",
             u"Control Apple Music on this Mac when the user explicitly asks to play music, a song, artist, "
             u"or station, or asks to pause, resume, skip, or go back.",
             {{QStringLiteral("action"),
               stringArgument({{QStringLiteral("enum"), Array{u"play", u"pause", u"resume", u"next", u"previous"}}})},
              {QStringLiteral("query"),
               described(u"Song, artist, album, station, radio, genre, or mood requested for play.")}},
             QStringList{QStringLiteral("action")}));
    tools.append(
        tool(u"remember", u"Persist information locally only when the user explicitly asks you to remember it.",
             {{QStringLiteral("fact"), stringArgument()},
              {QStringLiteral("kind"), stringArgument({{QStringLiteral("enum"), Array{u"semantic", u"procedural"}}})}},
             QStringList{QStringLiteral("fact"), QStringLiteral("kind")}));
    // No required list is passed, so the model may send any subset of color, style and
    // accessories. execute keeps the current value of each aspect that is left out.
    tools.append(tool(
        u"set_pet_appearance",
        u"Change Dodav's visible color or complete accessory set when the user asks. Multiple accessories can be worn "
        u"together. Preserve an aspect by omitting it.",
        {{QStringLiteral("color"), stringArgument({{QStringLiteral("enum"), rawValues(PetAppearance::allColors())}})},
         {QStringLiteral("style"),
          stringArgument({{QStringLiteral("description"),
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
        std::nullopt));
    return tools;
}

// Yields a value only when the key is present and holds a JSON string. A missing key, or a value
// such as "title": 5, gives std::nullopt and is treated as absent.
std::optional<QString> textArgument(const OllamaToolCall &call, const QString &name) {
    const auto it = call.function.arguments.constFind(name);
    if (it == call.function.arguments.constEnd() || !it->isString()) return std::nullopt;
    return it->asString();
}

// The model-readable text of an integration's failure.
QString toolFailure(std::exception_ptr failure) {
    // Rethrows the captured exception so the catch clauses can choose the message: a MizzError's
    // description, a standard exception's what() decoded as UTF-8, or otherwise a generic
    // sentence. Each message is prefixed with "Tool error: ".
    try {
        std::rethrow_exception(failure);
    } catch (const MizzError &error) {
        return QStringLiteral("Tool error: ") + error.description();
    } catch (const std::exception &error) {
        return QStringLiteral("Tool error: ") + QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Tool error: the operation failed.");
    }
}

} // namespace

// A function-local static, so the catalog is built on the first call, with initialization the
// language makes safe across threads. It is then shared by reference for the rest of the process.
const QList<JSONValue::Object> &AssistantEngine::allTools() {
    static const QList<JSONValue::Object> catalog = buildCatalog();
    return catalog;
}

// Skips any schema without a "function" object or a string "name". Names outside the three
// integration groups, which are remember and set_pet_appearance, are always offered. For example,
// with calendarEnabled false, read_calendar and create_calendar_event are removed and five tools
// remain.
QList<JSONValue::Object> AssistantEngine::availableTools(const IntegrationSettings &integrations) {
    QList<JSONValue::Object> offered;
    for (const JSONValue::Object &schema : allTools()) {
        const auto function = schema.constFind(QStringLiteral("function"));
        if (function == schema.constEnd() || !function->isObject()) continue;
        const auto name = function->asObject().constFind(QStringLiteral("name"));
        if (name == function->asObject().constEnd() || !name->isString()) continue;
        const QString &n = name->asString();
        // These name groups must match the switch checks at the top of each branch in execute, or
        // a tool could be offered and then refused, or hidden yet still runnable.
        if (n == u"create_apple_note" || n == u"update_apple_note") {
            if (!integrations.appleNotesEnabled) continue;
        } else if (n == u"read_calendar" || n == u"create_calendar_event") {
            if (!integrations.calendarEnabled) continue;
        } else if (n == u"control_apple_music") {
            if (!integrations.appleMusicEnabled) continue;
        }
        offered.append(schema);
    }
    return offered;
}

// The returned text is user-facing progress copy. Any name not listed, including an unknown one,
// gets the generic sentence.
QString AssistantEngine::activityDescription(const OllamaToolCall &call) {
    const QString &name = call.function.name;
    if (name == u"create_apple_note") return QStringLiteral("Dodav is writing to Apple Notes");
    if (name == u"update_apple_note") return QStringLiteral("Dodav is updating an Apple Note");
    if (name == u"read_calendar") return QStringLiteral("Dodav is checking your calendar");
    if (name == u"create_calendar_event") return QStringLiteral("Dodav is adding an event to your calendar");
    if (name == u"control_apple_music") return QStringLiteral("Dodav is talking to Apple Music");
    if (name == u"remember") return QStringLiteral("Dodav is saving that to her memory");
    if (name == u"set_pet_appearance") return QStringLiteral("Dodav is changing her look");
    return QStringLiteral("Dodav is using a tool");
}

// The call and userInput are taken by value, so the coroutine frame holds its own copies that stay
// valid across every co_await. The branches are matched by exact tool name, and a name that
// matches none falls through to the unknown-tool reply.
QCoro::Task<QString> AssistantEngine::execute(OllamaToolCall call, QString userInput) {
    // Takes one snapshot of the switches when the call starts, and every later check in this call
    // uses that snapshot.
    const IntegrationSettings integrations = settings().integrations();
    const QString name = call.function.name;

    if (name == u"create_apple_note") {
        if (!integrations.appleNotesEnabled)
            co_return QStringLiteral("Tool error: Apple Notes is disabled in Settings.");
        const auto title = textArgument(call, QStringLiteral("title"));
        const auto body = textArgument(call, QStringLiteral("body"));
        if (!title || !body) co_return QStringLiteral("Tool error: title and body are required.");
        // Copying the shared_ptr into the frame keeps the tool object alive across the co_await,
        // even if d->notes is replaced meanwhile.
        std::shared_ptr<AppleNotesTool> notes = d->notes;
        QString result;
        // Catching everything turns a failed integration into a text result the model can read,
        // instead of an exception leaving the coroutine.
        try {
            result = co_await notes->create(*title, *body);
        } catch (...) {
            result = toolFailure(std::current_exception());
        }
        co_return result;
    }

    if (name == u"update_apple_note") {
        if (!integrations.appleNotesEnabled)
            co_return QStringLiteral("Tool error: Apple Notes is disabled in Settings.");
        const auto title = textArgument(call, QStringLiteral("title"));
        const auto body = textArgument(call, QStringLiteral("body"));
        const auto mode = textArgument(call, QStringLiteral("mode"));
        // The mode must match "append" or "replace" exactly. For example, "Append" fails the
        // comparison and returns this error.
        if (!title || !body || !mode || (*mode != u"append" && *mode != u"replace"))
            co_return QStringLiteral("Tool error: exact title, body, and update mode are required.");
        const auto updateMode =
            *mode == u"append" ? AppleNotesTool::UpdateMode::append : AppleNotesTool::UpdateMode::replace;
        std::shared_ptr<AppleNotesTool> notes = d->notes;
        QString result;
        try {
            result = co_await notes->update(*title, *body, updateMode);
        } catch (...) {
            result = toolFailure(std::current_exception());
        }
        co_return result;
    }

    if (name == u"read_calendar") {
        if (!integrations.calendarEnabled)
            co_return QStringLiteral("Tool error: Apple Calendar is disabled in Settings.");
        const auto start = textArgument(call, QStringLiteral("start"));
        const auto end = textArgument(call, QStringLiteral("end"));
        // The strings are not parsed here. They go to CalendarTool::events as the model wrote
        // them.
        if (!start || !end) co_return QStringLiteral("Tool error: calendar start and end are required.");
        std::shared_ptr<CalendarTool> calendar = d->calendar;
        QString result;
        try {
            result = co_await calendar->events(*start, *end);
        } catch (...) {
            result = toolFailure(std::current_exception());
        }
        co_return result;
    }

    if (name == u"create_calendar_event") {
        if (!integrations.calendarEnabled)
            co_return QStringLiteral("Tool error: Apple Calendar is disabled in Settings.");
        // Checks the user's own text rather than the model's arguments, so an event the model
        // tries to create during mere discussion is refused, with advice to ask the user first.
        if (!isExplicitCalendarWriteRequest(userInput))
            co_return QStringLiteral("Tool error: no explicit request to change Calendar was detected. Ask the user to "
                                     "clearly say they want the event added.");
        const auto title = textArgument(call, QStringLiteral("title"));
        const auto start = textArgument(call, QStringLiteral("start"));
        const auto end = textArgument(call, QStringLiteral("end"));
        if (!title || !start || !end) co_return QStringLiteral("Tool error: event title, start, and end are required.");
        // location and notes are optional and are passed as std::optional. They are nullopt when
        // missing or not a string.
        const auto location = textArgument(call, QStringLiteral("location"));
        const auto notesText = textArgument(call, QStringLiteral("notes"));
        std::shared_ptr<CalendarTool> calendar = d->calendar;
        QString result;
        try {
            result = co_await calendar->create(*title, *start, *end, location, notesText);
        } catch (...) {
            result = toolFailure(std::current_exception());
        }
        co_return result;
    }

    if (name == u"control_apple_music") {
        if (!integrations.appleMusicEnabled)
            co_return QStringLiteral("Tool error: Apple Music is disabled in Settings.");
        const auto action = textArgument(call, QStringLiteral("action"));
        // The action is not checked against the schema's enum here. Any string goes to perform,
        // together with an optional query.
        if (!action) co_return QStringLiteral("Tool error: a music action is required.");
        const auto query = textArgument(call, QStringLiteral("query"));
        std::shared_ptr<AppleMusicTool> music = d->music;
        QString result;
        try {
            result = co_await music->perform(*action, query);
        } catch (...) {
            result = toolFailure(std::current_exception());
        }
        co_return result;
    }

    if (name == u"remember") {
        const auto fact = textArgument(call, QStringLiteral("fact"));
        if (!fact) co_return QStringLiteral("Tool error: fact is required.");
        // A missing kind defaults to "semantic". A raw kind that kindFromRaw rejects also falls
        // back to semantic.
        const QString kindText = textArgument(call, QStringLiteral("kind")).value_or(QStringLiteral("semantic"));
        const MemoryRecord::Kind kind = MemoryRecord::kindFromRaw(kindText).value_or(MemoryRecord::Kind::semantic);
        std::shared_ptr<ModelService> models = d->models;
        std::shared_ptr<MemoryStore> memory = d->memory;
        // The embedding is optional and is passed to add as it is. This branch has no try block,
        // so exceptions from embed or add leave the coroutine instead of becoming "Tool error"
        // text.
        const std::optional<Embedding> vector = co_await models->embed(*fact);
        co_await memory->add(kind, *fact, 0.9, vector);
        co_return QStringLiteral("Remembered locally: ") + *fact;
    }

    if (name == u"set_pet_appearance") {
        // Starts from the saved appearance so that any aspect the call leaves out keeps its value.
        // A color or style string that fails to parse is ignored without an error.
        PetAppearance next = settings().appearance();
        if (const auto color = textArgument(call, QStringLiteral("color")))
            if (const auto c = PetAppearance::colorFromRaw(*color)) next.color = *c;
        const auto accessories = call.function.arguments.constFind(QStringLiteral("accessories"));
        // The accessory set is replaced as a whole only when the key holds an array. Non-string
        // items and unrecognized names are skipped, and repeats are dropped. For example, [A, A,
        // 7] becomes [A], and an empty array removes every accessory.
        if (accessories != call.function.arguments.constEnd() && accessories->isArray()) {
            QList<PetAppearance::Accessory> list;
            for (const JSONValue &item : accessories->asArray()) {
                if (!item.isString()) continue;
                const auto a = PetAppearance::accessoryFromRaw(item.asString());
                if (a && !list.contains(*a)) list.append(*a);
            }
            next.accessories = list;
        }
        if (const auto style = textArgument(call, QStringLiteral("style")))
            if (const auto s = PetAppearance::styleFromRaw(*style)) next.style = *s;

        // Saves the new appearance before the reply is built, and the reply then describes the
        // state that was saved.
        settings().setAppearance(next);

        // Lists the accessories by raw name. An empty set is reported as "none", for example
        // "Appearance updated: <color>, <style> style, accessories: none.".
        QStringList worn;
        for (PetAppearance::Accessory a : next.accessories) worn.append(PetAppearance::rawValue(a));
        co_return QStringLiteral("Appearance updated: ") + PetAppearance::rawValue(next.color) + QStringLiteral(", ") +
            PetAppearance::rawValue(next.style) + QStringLiteral(" style, accessories: ") +
            (worn.isEmpty() ? QStringLiteral("none") : worn.join(QStringLiteral(", "))) + QLatin1Char('.');
    }

    // Echoes the unmatched name back so the model can see which call was rejected.
    co_return QStringLiteral("Tool error: unknown tool ") + name + QLatin1Char('.');
}
