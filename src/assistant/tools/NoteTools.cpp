/*
 * Implements the Apple Notes tools: creating a note, and updating one found by exact title. Both
 * sit behind AppleNotesFamily's appleNotesEnabled switch. Schemas, activity phrases and prompt
 * lines are chosen per platform through Wording::pick. Each execute validates its string
 * arguments, then awaits the AppleNotesTool integration and returns its text. Unlike the calendar
 * write, neither tool checks the user's text; the prompt lines tell the model when to call them.
 */
#include "assistant/tools/NoteTools.h"

#include "integrations/AppleNotesTool.h"
#include "platform/Wording.h"

bool AppleNotesFamily::isEnabled(const IntegrationSettings &integrations) const {
    return integrations.appleNotesEnabled;
}

QString AppleNotesFamily::disabledRefusal() const {
    return Wording::pick(u"Tool error: Apple Notes is disabled in Settings.",
                         u"Tool error: Notes is disabled in Settings.");
}

QString CreateAppleNoteTool::name() const { return QStringLiteral("create_apple_note"); }

JSONValue::Object CreateAppleNoteTool::schema() const {
    return functionSchema(
        Wording::pick(u"Create a note in Apple Notes after the user explicitly asks to save or create a note.",
                      u"Create a note in the notes folder after the user explicitly asks to save or create a note."),
        {{QStringLiteral("title"), stringParameter()}, {QStringLiteral("body"), stringParameter()}},
        JSONValue::Array{u"title", u"body"});
}

QString CreateAppleNoteTool::activity() const {
    return Wording::pick(u"Dodav is writing to Apple Notes", u"Dodav is writing to your notes");
}

// Returned as a single line. ToolRegistry::promptLines concatenates every tool's lines in catalog
// order.
QStringList CreateAppleNoteTool::promptLines() const {
    return {Wording::pick(
        u"Use create_apple_note only when the user clearly asks to create or save something in Apple Notes.",
        u"Use create_apple_note only when the user clearly asks to create or save something in Notes.")};
}

QCoro::Task<QString> CreateAppleNoteTool::execute(OllamaToolCall call, ToolContext context) const {
    const auto title = textArgument(call, QStringLiteral("title"));
    const auto body = textArgument(call, QStringLiteral("body"));
    if (!title || !body) co_return QStringLiteral("Tool error: title and body are required.");
    QString confirmation = co_await context.notes->create(*title, *body);
    co_return confirmation;
}

QString UpdateAppleNoteTool::name() const { return QStringLiteral("update_apple_note"); }

JSONValue::Object UpdateAppleNoteTool::schema() const {
    return functionSchema(
        Wording::pick(u"Update one existing Apple Note by exact title after the user explicitly asks. Append adds "
                      u"content; replace overwrites the note body. Never creates a missing note and refuses "
                      u"duplicate-title ambiguity.",
                      u"Update one existing note by exact title after the user explicitly asks. Append adds "
                      u"content; replace overwrites the note body. Never creates a missing note and refuses "
                      u"duplicate-title ambiguity."),
        {{QStringLiteral("title"), stringParameter()},
         {QStringLiteral("body"), stringParameter()},
         {QStringLiteral("mode"),
          stringParameter({{QStringLiteral("enum"), JSONValue::Array{u"append", u"replace"}}})}},
        JSONValue::Array{u"title", u"body", u"mode"});
}

QString UpdateAppleNoteTool::activity() const {
    return Wording::pick(u"Dodav is updating an Apple Note", u"Dodav is updating a note");
}

// The three entries form one continuous sentence across lines of the system prompt, so they must
// stay in this order.
QStringList UpdateAppleNoteTool::promptLines() const {
    return {
        Wording::pick(u"Use update_apple_note only when the user clearly asks to modify an existing Apple Note and",
                      u"Use update_apple_note only when the user clearly asks to modify an existing note and"),
        QStringLiteral("provides its exact title. Choose append when adding material and replace only when the user"),
        QStringLiteral(
            "clearly asks to replace the note. Never create a new note when an update cannot find its target.")};
}

// mode is checked against both enum values here. So "overwrite" or a missing mode returns the same
// error as a missing title, before anything reaches the integration, and any lookup by title
// happens in AppleNotesTool::update.
QCoro::Task<QString> UpdateAppleNoteTool::execute(OllamaToolCall call, ToolContext context) const {
    const auto title = textArgument(call, QStringLiteral("title"));
    const auto body = textArgument(call, QStringLiteral("body"));
    const auto mode = textArgument(call, QStringLiteral("mode"));
    if (!title || !body || !mode || (*mode != u"append" && *mode != u"replace"))
        co_return QStringLiteral("Tool error: exact title, body, and update mode are required.");
    // After the check above only two values can remain, so anything that is not "append" is
    // "replace".
    const auto updateMode =
        *mode == u"append" ? AppleNotesTool::UpdateMode::append : AppleNotesTool::UpdateMode::replace;
    QString confirmation = co_await context.notes->update(*title, *body, updateMode);
    co_return confirmation;
}
