/*
 * These tests check every user-facing text that names the platform. Each text is wrapped in a
 * function, so it is evaluated separately inside a macOS WordingFor scope and a Linux one. The
 * macOS result must match the given text exactly. The Linux result must differ from it and contain
 * nothing that macOnlyWord flags. Sources are tool refusals run with integrations off, activity
 * descriptions, tool error descriptions, the local time context and the architecture explanation.
 * A second test pins the shape of the Linux explanation.
 */
#include "EngineHarness.h"

#include "assistant/tools/ToolRegistry.h"

#include <functional>

namespace {

// Only the name is set. The refusals and activity lines checked here are produced from the tool
// name with empty arguments.
OllamaToolCall call(const char *name) {
    OllamaToolCall c;
    c.function.name = QString::fromUtf8(name);
    return c;
}

// Every text that names the platform and is not pinned by a whole fixture (the system prompt
// and the tool schemas are): on macOS today's text, on Linux one with no macOS-only word.
TEST(PlatformWording, EachTextIsTrueOfItsPlatform) {
    // This returns a closure, not text, so the refusal is produced again under each WordingFor
    // scope.
    const auto refusal = [](const char *tool) {
        return [tool] {
            auto settings = std::make_shared<AppSettings>();
            // All three integrations are turned off, so execute answers with the
            // disabled-in-Settings refusal instead of running the tool.
            settings->setIntegrations(IntegrationSettings{false, false, false});
            const QString text = await(ToolRegistry::standard().execute(call(tool), ToolContext{.settings = settings}));
            // The stored integrationSettings entry is cleared after every run, so the disabled
            // state does not carry into later rows or tests.
            UserDefaults::standard().remove(QStringLiteral("integrationSettings"));
            return text;
        };
    };
    const auto activity = [](const char *tool) {
        return [tool] { return AssistantEngine::activityDescription(call(tool)); };
    };
    // 09:05 UTC in Europe/Berlin at offset +01:00 gives the 10:05:00+01:00 that the macOS row
    // expects.
    const QDateTime now(QDate(2026, 1, 14), QTime(9, 5), QTimeZone::utc());
    const struct {
        const char *what;
        std::function<QString()> text;
        QString macOS;
    } rows[] = {
        {"notes refusal", refusal("update_apple_note"), u"Tool error: Apple Notes is disabled in Settings."_qs},
        {"calendar refusal", refusal("read_calendar"), u"Tool error: Apple Calendar is disabled in Settings."_qs},
        {"music refusal", refusal("control_apple_music"), u"Tool error: Apple Music is disabled in Settings."_qs},
        {"note writing", activity("create_apple_note"), u"Dodav is writing to Apple Notes"_qs},
        {"note updating", activity("update_apple_note"), u"Dodav is updating an Apple Note"_qs},
        {"music activity", activity("control_apple_music"), u"Dodav is talking to Apple Music"_qs},
        {"calendar denied", [] { return CalendarTool::CalendarError::denied().description(); },
         u"Calendar access was not granted. Enable it in System Settings > Privacy & Security > Calendars."_qs},
        {"music denied", [] { return AppleMusicTool::MusicError::denied().description(); },
         u"Apple Music access was not granted."_qs},
        {"music unavailable", [] { return AppleMusicTool::MusicError::unavailable().description(); },
         u"Apple Music playback is unavailable for this account."_qs},
        {"music no match", [] { return AppleMusicTool::MusicError::noMatch(u"jazz"_qs).description(); },
         u"Apple Music could not find a match for “jazz”."_qs},
        {"local time", [&] { return AssistantEngine::currentLocalTimeContext(now, QTimeZone("Europe/Berlin")); },
         u"Current Mac local date and time: 2026-01-14T10:05:00+01:00 (Wednesday).\nMac timezone: Europe/Berlin, UTC "
         u"offset +01:00.\nCalendar tool timestamps labeled “local time” are already converted to this Mac’s\ntimezone "
         u"and are authoritative. Never describe a timestamp ending in Z as local:\nZ means UTC and must be converted "
         u"before presenting it to the user."_qs},
        {"architecture", [] { return *AssistantEngine::architectureExplanation(u"privacy"_qs); },
         u"Tiny transparent-cat explanation:\n\nI’m a small floating Mac app. My body, animations, settings, and "
         u"memory "
         u"file live on your Mac. I’m not watching your screen, recording your keyboard, listening to your microphone, "
         u"reading random files, browsing the web, or quietly babysitting the rest of your computer.\n\nMy “thinking "
         u"brain” depends on the setting you choose:\n\n• Varur AV Uravava: I send your current message, recent chat "
         u"context, any relevant snippets retrieved from my local memory, and text used to find those memories to the "
         u"configured cloud model services. They send the answer back. Dodav does not copy the conversation into her "
         u"own cloud database or maintain her own cloud chat logs.\n• Local Ollama: those model and memory-search "
         u"requests go to the Ollama server you configured instead, which can keep the thinking local when it runs on "
         u"your Mac.\n\nI keep conversation memory in a file on your Mac so I can retrieve useful context later. In "
         u"gateway mode, relevant pieces of that memory can be included in a model request—so “stored locally” does "
         u"not "
         u"mean they can never be sent to the selected model. Also, I can’t honestly promise that the gateway or "
         u"underlying model host keeps zero operational logs unless that external service has been separately "
         u"configured and verified for zero data retention.\n\nOptional integrations are individually controlled in "
         u"Settings. When enabled, I can create or update Apple Notes after an explicit request, read Calendar when "
         u"you "
         u"ask about your schedule, create Calendar events only when explicitly asked, and control Apple Music "
         u"playback "
         u"when asked. Disabled integrations are removed from the tools my model can use. I don’t have tools for your "
         u"browser, email, messages, screen, microphone, or arbitrary files.\n\nThe app has authentication information "
         u"needed to reach its configured service, but I will never display or repeat keys, passwords, tokens, or "
         u"other "
         u"secrets. Cute, yes. Credential snitch, absolutely not."_qs},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Each WordingFor lives in its own block, so the macOS wording ends before the Linux one
        // begins.
        QString onMac, onLinux;
        {
            const WordingFor wording(Platform::macOS);
            onMac = row.text();
        }
        {
            const WordingFor wording(Platform::linuxDesktop);
            onLinux = row.text();
        }
        EXPECT_EQ(onMac, row.macOS);
        // An identical Linux text would mean the row never switched wording for its platform.
        EXPECT_NE(onLinux, onMac);
        // macOnlyWord gives nullopt when the text has no macOS-only word, and the Linux text is
        // printed on failure.
        EXPECT_EQ(macOnlyWord(onLinux), std::nullopt) << onLinux.toStdString();
    }
}

// The Linux explanation keeps its shape: same paragraphs, same lines.
TEST(PlatformWording, LinuxExplanationKeepsItsParagraphs) {
    // The Linux wording must be active before the explanation is built.
    const WordingFor wording(Platform::linuxDesktop);
    // The dereference assumes this question always yields an explanation.
    const QString text = *AssistantEngine::architectureExplanation(u"how do you work"_qs);
    // Thirteen newline characters fix the paragraph and line layout, so adding or dropping a break
    // fails here.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 13);
    EXPECT_TRUE(text.startsWith(u"Tiny transparent-cat explanation:\n\nI’m a small floating Qt app. My body, "
                                u"animations, settings, and memory file live on this computer."_qs));
    EXPECT_TRUE(text.contains(u"I can create or update notes in your notes folder after an explicit request"_qs));
    EXPECT_TRUE(text.contains(u"and control the music player when asked."_qs));
    EXPECT_TRUE(text.endsWith(u"Cute, yes. Credential snitch, absolutely not."_qs));
}

} // namespace
