/*
 * Implements the two calendar tools the model can call: reading events in an ISO 8601 range and
 * creating one event. Both share CalendarFamily's calendarEnabled switch and its refusal, which
 * ToolRegistry checks before execute runs. Each execute pulls its string arguments with
 * textArgument and answers a missing one with a "Tool error:" text. Otherwise it awaits the
 * CalendarTool integration held in ToolContext and returns that text as the tool's result.
 * Creating an event is further gated on the user's own words for the turn.
 */
#include "assistant/tools/CalendarTools.h"

#include "assistant/AssistantEngine.h"
#include "platform/Wording.h"
#include "integrations/CalendarTool.h"

// ToolRegistry reads this twice. offeredSchemas uses it to withhold the schema, and execute uses
// it to answer a stray call with disabledRefusal instead of running it.
bool CalendarFamily::isEnabled(const IntegrationSettings &integrations) const { return integrations.calendarEnabled; }

QString CalendarFamily::disabledRefusal() const {
    return Wording::pick(u"Tool error: Apple Calendar is disabled in Settings.",
                         u"Tool error: Calendar is disabled in Settings.");
}

QString ReadCalendarTool::name() const { return QStringLiteral("read_calendar"); }

// Both arguments are required. The 31-day limit is only stated to the model in the description;
// execute passes the strings to the integration as given.
JSONValue::Object ReadCalendarTool::schema() const {
    return functionSchema(
        Wording::pick(u"Read Apple Calendar events in a precise ISO 8601 range when the user asks about their "
                      u"schedule, events, conflicts, or free time. The range must be 31 days or less.",
                      u"Read events from the user's calendars in a precise ISO 8601 range when the user asks about "
                      u"their schedule, events, conflicts, or free time. The range must be 31 days or less."),
        {{QStringLiteral("start"), describedString(u"Inclusive ISO 8601 range start with timezone.")},
         {QStringLiteral("end"), describedString(u"Exclusive ISO 8601 range end with timezone.")}},
        JSONValue::Array{u"start", u"end"});
}

QString ReadCalendarTool::activity() const { return QStringLiteral("Dodav is checking your calendar"); }

// A start or end that is absent or not a string yields the error text before the integration is
// touched. Anything CalendarTool::events throws passes up to ToolRegistry::execute, which words
// it.
QCoro::Task<QString> ReadCalendarTool::execute(OllamaToolCall call, ToolContext context) const {
    const auto start = textArgument(call, QStringLiteral("start"));
    const auto end = textArgument(call, QStringLiteral("end"));
    if (!start || !end) co_return QStringLiteral("Tool error: calendar start and end are required.");
    QString listing = co_await context.calendar->events(*start, *end);
    co_return listing;
}

QString CreateCalendarEventTool::name() const { return QStringLiteral("create_calendar_event"); }

JSONValue::Object CreateCalendarEventTool::schema() const {
    return functionSchema(
        Wording::pick(u"Create an Apple Calendar event only after the user explicitly asks to add, create, book, "
                      u"or schedule it. Never use for tentative discussion.",
                      u"Create a calendar event only after the user explicitly asks to add, create, book, "
                      u"or schedule it. Never use for tentative discussion."),
        {{QStringLiteral("title"), stringParameter()},
         {QStringLiteral("start"), describedString(u"ISO 8601 start with timezone.")},
         {QStringLiteral("end"), describedString(u"ISO 8601 end with timezone.")},
         {QStringLiteral("location"), stringParameter()},
         {QStringLiteral("notes"), stringParameter()}},
        JSONValue::Array{u"title", u"start", u"end"});
}

QString CreateCalendarEventTool::activity() const {
    return QStringLiteral("Dodav is adding an event to your calendar");
}

// The userInput check runs before any argument is read. So a call the user never asked for is
// refused even when all its arguments are complete.
QCoro::Task<QString> CreateCalendarEventTool::execute(OllamaToolCall call, ToolContext context) const {
    if (!AssistantEngine::isExplicitCalendarWriteRequest(context.userInput))
        co_return QStringLiteral("Tool error: no explicit request to change Calendar was detected. Ask the user to "
                                 "clearly say they want the event added.");
    const auto title = textArgument(call, QStringLiteral("title"));
    const auto start = textArgument(call, QStringLiteral("start"));
    const auto end = textArgument(call, QStringLiteral("end"));
    if (!title || !start || !end) co_return QStringLiteral("Tool error: event title, start, and end are required.");
    // location and notes are optional: an absent or non-string value reaches create as an empty
    // optional.
    const auto location = textArgument(call, QStringLiteral("location"));
    const auto notes = textArgument(call, QStringLiteral("notes"));
    QString confirmation = co_await context.calendar->create(*title, *start, *end, location, notes);
    co_return confirmation;
}
