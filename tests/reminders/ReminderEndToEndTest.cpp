/*
 * Runs one request end to end. A scripted Ollama server asks the engine to call
 * create_calendar_event. The real calendar tool writes the event into a vdir folder. Reminders,
 * watching that folder, schedules the event and shows it in the bubble at its start. The fixture
 * builds the engine itself so that the calendar dependency can be a StoreCalendarTool instead of
 * the harness's fake.
 */
#include "assistant/EngineHarness.h"
#include "integrations/VdirCalendarStore.h"
#include "reminders/Reminders.h"

#include <QDir>

namespace {

// The harness's engine with a real calendar tool over a vdir folder in place of the fake.
class ReminderEndToEndTest : public EngineHarness {
protected:
    // Uses the harness's loopback server, clock, directory, bundle, notes and music; calendarTool
    // must be set before this is called, because it goes into the dependencies here.
    AssistantEngine &makeEngineWithCalendar() {
        ModelSettings model;
        model.provider = ModelProviderKind::localOllama;
        model.ollamaEndpoint = server.url().toString();
        settings = std::make_shared<AppSettings>();
        settings->setModel(model);
        models = std::make_shared<ModelService>(settings, std::make_shared<QtHttpClient>(), bundle.get());
        store = std::make_shared<MemoryStore>(dir.filePath(u"memory.json"_qs), &clock);
        AssistantEngine::Dependencies deps;
        deps.models = models;
        deps.memory = store;
        deps.calendar = calendarTool;
        deps.notes = notes;
        deps.music = music;
        deps.clock = &clock;
        engine = std::make_unique<AssistantEngine>(deps);
        return *engine;
    }
    std::shared_ptr<CalendarTool> calendarTool;
};

} // namespace

// "Add tea out of the pot in 20 minutes to my calendar": the model adds the event through the calendar
// tool, and the cat reminds of it at its start (events she makes carry no alarm of their own).
TEST_F(ReminderEndToEndTest, eventCreatedByTheModelIsRemindedAtItsStart) {
    auto toolResult = std::make_shared<QString>();
    // The first request gets a tool call; once the last message is the tool's reply, its content
    // is kept for the failure message and the model answers with text.
    server.route("/api/chat", [toolResult](const LoopbackServer::Request &request) {
        const QJsonObject last = jsonBody(request).value(u"messages"_qs).toArray().last().toObject();
        if (last.value(u"role"_qs).toString() == u"tool"_qs) {
            *toolResult = last.value(u"content"_qs).toString();
            return ollamaChat(u"I'll remind you."_qs);
        }
        return ollamaChat(QString(), {ollamaCall(u"create_calendar_event"_qs,
                                                 {{u"title"_qs, u"Tea out of the pot"_qs},
                                                  {u"start"_qs, u"2026-03-14T09:25:00+01:00"_qs},
                                                  {u"end"_qs, u"2026-03-14T09:30:00+01:00"_qs}})});
    });
    const QString root = dir.filePath(u"calendars"_qs);
    ASSERT_TRUE(QDir().mkpath(root + u"/home"_qs));
    // The store needs the calendars root with its home calendar folder already made, and the tool
    // reads times in the clock's zone.
    calendarTool = std::make_shared<StoreCalendarTool>(std::make_shared<VdirCalendarStore>(root), clock.timeZone());

    AssistantEngine &engine = makeEngineWithCalendar();
    settings->setCalendarsFolder(root);
    settings->setCalendarAuthorization(u"fullAccess"_qs);
    IntegrationSettings integrations = settings->integrations();
    integrations.calendarEnabled = true;
    settings->setIntegrations(integrations);

    QStringList shown;
    ReminderPresenter::Hooks hooks;
    hooks.showInBubble = [&](const std::function<QString()> &line, PetMood) {
        shown.append(clock.now().toString(u"HH:mm "_qs) + line());
    };
    Reminders::Options options;
    // A connection name that was never opened, so Reminders gets a bus that is not connected and
    // only the bubble hook shows the reminder.
    options.bus = QDBusConnection(u"no bus"_qs);
    options.clock = &clock;
    options.statePath = dir.filePath(u"reminders.json"_qs);
    Reminders reminders(settings, hooks, options);

    EXPECT_EQ(await(engine.respond(u"Please add this to my calendar: tea out of the pot in 20 minutes"_qs)).text, u"I'll remind you."_qs);
    // The event starts 20 minutes from now and has no alarm, so the wake must land exactly 20
    // minutes ahead; on a timeout the tool's reply is printed.
    ASSERT_TRUE(spinUntil([&] { return reminders.scheduler().wakeAt() == clock.now().addSecs(20 * 60); }))
        << toolResult->toStdString();
    clock.advance(std::chrono::minutes(19));
    EXPECT_TRUE(shown.isEmpty());
    clock.advance(std::chrono::minutes(1));
    // 09:25 at +01:00 reads 08:25 on the clock; the 19-minute step showed nothing, the last minute
    // brings the line.
    EXPECT_EQ(shown, QStringList{u"08:25 Tea out of the pot — now"_qs});
}
