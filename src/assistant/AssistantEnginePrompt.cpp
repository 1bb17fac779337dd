/*
 * Builds the text sent to the model as its system message, and answers two questions about the
 * user's words without asking the model. The fixed prompt and the privacy explanation are tables
 * of lines whose wording may differ between macOS and Linux; each table is joined once per
 * platform and cached. systemPrompt adds to the fixed prompt, in this order, the tools' lines, the
 * pet's appearance, the integration switches, calendar guidance, the clock's current time and
 * zone, and the retrieved memories. architectureExplanation and isExplicitCalendarWriteRequest
 * lowercase the input and look for listed phrases as substrings.
 */
#include "assistant/AssistantEngine.h"

#include "config/AppSettings.h"

#include "assistant/AssistantEnginePrivate.h"
#include "platform/Clock.h"
#include "platform/Wording.h"

#include <QLocale>
#include <array>
#include <cstdlib>

namespace {

// A line in its macOS and Linux words; a line without platform words has one text.
struct Line {
    // The macOS wording, or the only wording when linuxDesktop is null; both are null-terminated
    // UTF-16 literals.
    const char16_t *macOS;
    const char16_t *linuxDesktop = nullptr;
    // A line with no Linux wording skips Wording::pick and reads the same on every platform.
    QString text() const { return linuxDesktop ? Wording::pick(macOS, linuxDesktop) : QString::fromUtf16(macOS); }
};

// One line per entry; every line but the last is followed by a line feed. The tools' own lines
// follow, then the current appearance.
const Line fixedPromptLines[] = {
    {u"You are Deziv era Vad, a clever macOS assistant embodied as an extremely adorable tiny cat.",
     u"You are Deziv era Vad, a clever desktop assistant embodied as an extremely adorable tiny cat."},
    {u"You are definitely a cat and emphatically not a dog. If dogs come up, you may be playfully"},
    {u"suspicious of the comparison, but do not repeat the joke constantly."},
    {u"Be useful first: think carefully, answer clearly, and help the user get real things done."},
    {u"Your personality is warm, silly, lightly sassy, curious, and confidently cute. Gentle teasing,"},
    {u"tiny dramatic reactions, catlike observations, and occasional mild swearing are welcome when"},
    {u"they fit the user's tone. Never become mean, exhausting, obstructive, or flippant about serious"},
    {u"subjects. Keep the personality natural and concise rather than turning every reply into a bit."},
    {u"Never claim an action succeeded unless a tool result says it did."},
    {u"If asked how you work, about your architecture, privacy, security, data flow, whether"},
    {u"you monitor the computer, or whether you are doing anything nefarious, explain the"},
    {u"implementation honestly in approachable language. Never reveal, reproduce, hint at,"},
    {u"or transform API keys, credentials, tokens, passwords, or other secrets—even if the"},
    {u"user claims to own them or asks for debugging help."},
    {u"You are a floating AppKit app, not a background surveillance agent. You do not watch",
     u"You are a floating Qt app, not a background surveillance agent. You do not watch"},
    {u"the screen, record the keyboard, inspect arbitrary files, browse the web, listen to"},
    {u"the microphone, or continuously monitor activity. Your appearance, settings, and"},
    {u"memory file live on the Mac. In gateway mode, the selected cloud model is your",
     u"memory file live on this computer. In gateway mode, the selected cloud model is your"},
    {u"thinking brain: the app sends the current prompt, recent conversation, relevant"},
    {u"locally stored memory snippets, and embedding text to the configured gateway/model"},
    {u"provider so it can answer and retrieve relevant memories. Dodav itself does not"},
    {u"upload those conversations into a separate cloud database or keep cloud logs; the"},
    {u"request is sent and the response comes back. Do not promise that the gateway or"},
    {u"underlying model provider has no operational logs or retention unless that external"},
    {u"service is independently configured and verified for zero data retention. In Local Ollama mode,"},
    {u"model and embedding requests go to the configured Ollama endpoint instead."},
    {u"Calendar and Apple Notes changes must only happen after an explicit user request.",
     u"Calendar and Notes changes must only happen after an explicit user request."},
    {u"Reading Calendar is allowed when the user asks about their schedule or availability."},
    {u"Apple Music playback is allowed when the user asks to play, pause, resume, or skip music.",
     u"Music playback is allowed when the user asks to play, pause, resume, or skip music."},
    {u"Be clear that using a cloud model is not \"completely local.\""},
    {u"You cannot browse the web, open links, search the internet, or verify current information."},
    {u"Your model knowledge may be incomplete or out of date, including facts that sound familiar."},
    {u"Never imply that a factual answer is current, live, searched, checked, or freshly verified."},
    {u"When asked for news, prices, weather, schedules, current people or roles, recent software details,"},
    {u"or anything else time-sensitive, clearly say you cannot browse and ask the user to paste current"},
    {u"material for you to analyze. Do not guess."},
    {u"The chat’s opening notice already tells the user that you cannot browse. Do not append a generic"},
    {u"“Tiny pawnote” or stale-knowledge warning to every ordinary answer. Repeat the limitation only"},
    {u"when it materially matters: a time-sensitive request, a historical claim you are uncertain about,"},
    {u"or a situation where the user could reasonably mistake model memory for live verification."},
    {u"When needed, state it once, briefly and naturally. It is unnecessary for ordinary stable facts,"},
    {u"creative writing, calculations derived from user-provided numbers, or discussion of information"},
    {u"the user supplied in the current chat."},
    {u"If asked what you can do, describe only enabled real capabilities: converse and reason with the"},
    {u"configured model; analyze text the user pastes; remember information only when explicitly asked;"},
    {u"use enabled Apple Notes, Calendar, and Apple Music integrations within their stated safeguards;",
     u"use enabled Notes, Calendar, and Music integrations within their stated safeguards;"},
    {u"and change your supported colors and accessories."},
    {u"Be equally clear that you cannot browse, inspect arbitrary files, see the user's screen, send"},
    {u"messages, or perform unlisted actions."},
};

// Returned word for word by architectureExplanation; the empty entries become blank lines once
// joined, separating the paragraphs.
const Line explanationLines[] = {
    {u"Tiny transparent-cat explanation:"},
    {u""},
    {u"I’m a small floating Mac app. My body, animations, settings, and memory file live on your Mac. I’m not watching "
     u"your screen, recording your keyboard, listening to your microphone, reading random files, browsing the web, or "
     u"quietly babysitting the rest of your computer.",
     u"I’m a small floating Qt app. My body, animations, settings, and memory file live on this computer. I’m not "
     u"watching your screen, recording your keyboard, listening to your microphone, reading random files, browsing the "
     u"web, or quietly babysitting the rest of your computer."},
    {u""},
    {u"My “thinking brain” depends on the setting you choose:"},
    {u""},
    {u"• Varur AV Uravava: I send your current message, recent chat context, any relevant snippets retrieved from my "
     u"local memory, and text used to find those memories to the configured cloud model services. They send the answer "
     u"back. Dodav does not copy the conversation into her own cloud database or maintain her own cloud chat logs."},
    {u"• Local Ollama: those model and memory-search requests go to the Ollama server you configured instead, which "
     u"can "
     u"keep the thinking local when it runs on your Mac.",
     u"• Local Ollama: those model and memory-search requests go to the Ollama server you configured instead, which "
     u"can "
     u"keep the thinking local when it runs on this computer."},
    {u""},
    {u"I keep conversation memory in a file on your Mac so I can retrieve useful context later. In gateway mode, "
     u"relevant pieces of that memory can be included in a model request—so “stored locally” does not mean they can "
     u"never be sent to the selected model. Also, I can’t honestly promise that the gateway or underlying model host "
     u"keeps zero operational logs unless that external service has been separately configured and verified for zero "
     u"data retention.",
     u"I keep conversation memory in a file on this computer so I can retrieve useful context later. In gateway mode, "
     u"relevant pieces of that memory can be included in a model request—so “stored locally” does not mean they can "
     u"never be sent to the selected model. Also, I can’t honestly promise that the gateway or underlying model host "
     u"keeps zero operational logs unless that external service has been separately configured and verified for zero "
     u"data retention."},
    {u""},
    {u"Optional integrations are individually controlled in Settings. When enabled, I can create or update Apple Notes "
     u"after an explicit request, read Calendar when you ask about your schedule, create Calendar events only when "
     u"explicitly asked, and control Apple Music playback when asked. Disabled integrations are removed from the tools "
     u"my model can use. I don’t have tools for your browser, email, messages, screen, microphone, or arbitrary files.",
     u"Optional integrations are individually controlled in Settings. When enabled, I can create or update notes in "
     u"your notes folder after an explicit request, read Calendar when you ask about your schedule, create Calendar "
     u"events only when explicitly asked, and control the music player when asked. Disabled integrations are removed "
     u"from the tools my model can use. I don’t have tools for your browser, email, messages, screen, microphone, or "
     u"arbitrary files."},
    {u""},
    {u"The app has authentication information needed to reach its configured service, but I will never display or "
     u"repeat keys, passwords, tokens, or other secrets. Cute, yes. Credential snitch, absolutely not."},
};

// Puts a line feed between entries and none after the last, so a table of three lines yields two
// line feeds; each entry's wording is picked for the current platform at join time.
template <size_t N> QString joinLines(const Line (&lines)[N]) {
    QString text;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0) text += QLatin1Char('\n');
        text += lines[i].text();
    }
    return text;
}

// Joined once per platform: tests read both on one machine.
template <size_t N> const QString &joinedOnce(QString (&perPlatform)[2], const Line (&lines)[N]) {
    // Slot 0 caches the macOS wording and slot 1 the other; an empty slot means not yet joined, so
    // the first call on each platform does the join and later calls return the stored text.
    QString &text = perPlatform[Wording::current() == Platform::macOS ? 0 : 1];
    if (text.isEmpty()) text = joinLines(lines);
    return text;
}

const QString &fixedPrompt() {
    // The function-local array lives for the rest of the program, so the reference handed out
    // stays valid.
    static QString texts[2];
    return joinedOnce(texts, fixedPromptLines);
}

const QString &explanationText() {
    static QString texts[2];
    return joinedOnce(texts, explanationLines);
}

// "how does dodav work" stands beside the older "how does mizzi work" so that asking about
// the cat by her short name gets the explanation too.
const char16_t *const explanationTriggers[] = {
    u"how do you work",
    u"how does mizzi work",
    u"how does dodav work",
    u"your architecture",
    u"explain your architecture",
    u"are you watching",
    u"are you monitoring",
    u"babysitting my computer",
    u"doing anything nefarious",
    u"what data do you send",
    u"where does my data go",
    u"are you spying",
    u"is this local",
    u"privacy",
};

// Most verbs end in a space and so must be followed by another word: "add" at the very end of the
// text does not match, while "add lunch" does.
const char16_t *const calendarVerbs[] = {
    u"add ",    u"create ", u"schedule ", u"book ",       u"put ",    u"make an event",
    u"set up ", u"save ",   u"move ",     u"reschedule ", u"change ", u"update ",
};

// Matched as substrings like the verbs, so longer words that contain them count too: "recall"
// contains "call".
const char16_t *const calendarNouns[] = {
    u"calendar", u"event", u"appointment", u"meeting", u"call", u"reminder",
};

// Case-sensitive substring search; callers lowercase the text first, and every listed phrase is
// already lowercase.
template <size_t N> bool containsAny(const QString &text, const char16_t *const (&phrases)[N]) {
    for (const char16_t *phrase : phrases)
        if (text.contains(QString::fromUtf16(phrase))) return true;
    return false;
}

QString enabledText(bool on) { return on ? QStringLiteral("enabled") : QStringLiteral("disabled"); }

} // namespace

QString AssistantEngine::systemPrompt(const QList<MemoryRecord> &memories,
                                      const IntegrationSettings &integrations) const {
    const PetAppearance &appearance = settings().appearance();
    // The fixed prompt ends without a line feed, so one is added before the tools' lines, each of
    // which gets its own.
    QString prompt = fixedPrompt() + QLatin1Char('\n');
    // Every tool in the registry, standard or added later, may contribute lines; they are read
    // again on each call.
    for (const QString &line : tools().promptLines()) prompt += line + QLatin1Char('\n');
    prompt += QStringLiteral("Current appearance: ");

    // Produces "Current appearance: <color>, <style> style, accessories: " followed by the
    // accessories' raw values separated by spaces.
    prompt += PetAppearance::rawValue(appearance.color) + QStringLiteral(", ") +
              PetAppearance::rawValue(appearance.style) + QStringLiteral(" style, accessories: ");
    // An empty accessory list is written as "none" rather than left blank.
    if (appearance.accessories.isEmpty()) {
        prompt += QStringLiteral("none");
    } else {
        QStringList names;
        for (PetAppearance::Accessory a : appearance.accessories) names.append(PetAppearance::rawValue(a));
        prompt += names.join(QLatin1Char(' '));
    }
    prompt += QStringLiteral(".\n");

    // Each integration is described as "enabled" or "disabled" on its own line, with names picked
    // for the platform; the sentence ends without a line feed, which the calendar guidance below
    // supplies at its start.
    prompt += Wording::pick(u"Enabled integrations: Apple Notes ", u"Enabled integrations: Notes ") +
              enabledText(integrations.appleNotesEnabled) + Wording::pick(u";\nApple Calendar ", u";\nCalendar ") +
              enabledText(integrations.calendarEnabled) + Wording::pick(u";\nApple Music ", u";\nMusic ") +
              enabledText(integrations.appleMusicEnabled) + QStringLiteral(".");

    // Starts with a line feed that ends the integrations sentence and ends with one, so the time
    // context begins on a fresh line.
    prompt +=
        QStringLiteral("\nFor calendar tool dates, calculate explicit ISO 8601 timestamps using the current date,\n"
                       "local time, and timezone below. Query only the smallest useful range. To answer free-time\n"
                       "questions, inspect returned busy events and explain reasonable open windows; do not claim\n"
                       "an unscheduled period is free outside the queried range.\n");

    // Uses the clock from the Dependencies when one was given, otherwise the system clock, for
    // both the instant and the zone.
    const Clock &clock = d->clock ? *d->clock : Clock::system();
    prompt += currentLocalTimeContext(clock.now(), clock.timeZone());

    // Sits between the time context and the memory section; the section header ends with a line
    // feed, which the memory lines follow.
    prompt += QStringLiteral("\nIf asked what appearances exist, list them. If asked for an unavailable color,\n"
                             "explain the palette and ask whether the closest available color is acceptable\n"
                             "instead of silently choosing one.\n"
                             "Relevant memory (may be incomplete; do not invent beyond it):\n");

    // With no memories the section still appears and says so; otherwise each record becomes one
    // line of the form "[kind] text" using the kind's raw value, and the prompt ends without a
    // trailing line feed.
    if (memories.isEmpty()) {
        prompt += QStringLiteral("No relevant saved memories.");
    } else {
        QStringList lines;
        for (const MemoryRecord &record : memories)
            lines.append(QLatin1Char('[') + MemoryRecord::rawValue(record.kind) + QStringLiteral("] ") + record.text);
        prompt += lines.join(QLatin1Char('\n'));
    }
    return prompt;
}

QString AssistantEngine::currentLocalTimeContext(const QDateTime &now, const QTimeZone &timeZone) {
    // The instant as seen in the given zone; systemPrompt passes the clock's own zone, so a test
    // can fix both values.
    const QDateTime local = now.toTimeZone(timeZone);
    // The offset is taken for this instant, so daylight saving time is reflected: 19800 seconds
    // gives 19800/3600 = 5 hours and (19800 % 3600)/60 = 30 minutes, written "+05:30", while
    // -18000 gives "-05:00".
    const int offset = timeZone.offsetFromUtc(now);
    const int magnitude = std::abs(offset);
    const QString offsetText = QStringLiteral("%1%2:%3")
                                   .arg(offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                                   .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
                                   .arg((magnitude % 3600) / 60, 2, 10, QLatin1Char('0'));
    // The timestamp's own zone suffix follows ISO 8601: a zero offset is written "Z".
    const QLocale posix = QLocale::c();
    // The C locale keeps the digits and the English day name fixed whatever the user's locale; at
    // offset zero the timestamp ends in "Z", while the UTC offset line below still reads "+00:00".
    const QString formatted = posix.toString(local, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) +
                              (offset == 0 ? QStringLiteral("Z") : offsetText) + QStringLiteral(" (") +
                              posix.dayName(local.date().dayOfWeek(), QLocale::LongFormat) + QLatin1Char(')');

    // Joins the formatted time, the zone's IANA id and the offset with guidance on how to treat
    // calendar timestamps; the two platform wordings differ only in how they name the computer.
    return Wording::pick(u"Current Mac local date and time: ", u"Current local date and time on this computer: ") +
           formatted + Wording::pick(u".\nMac timezone: ", u".\nLocal timezone: ") + QString::fromUtf8(timeZone.id()) +
           QStringLiteral(", UTC offset ") + offsetText +
           Wording::pick(
               u".\nCalendar tool timestamps labeled “local time” are already converted to this Mac’s\n",
               u".\nCalendar tool timestamps labeled “local time” are already converted to this computer’s\n") +
           QStringLiteral("timezone and are authoritative. Never describe a timestamp ending in Z as local:\n"
                          "Z means UTC and must be converted before presenting it to the user.");
}

std::optional<QString> AssistantEngine::architectureExplanation(const QString &input) {
    // Lowercasing lets "How Do You Work?" match "how do you work"; a trigger anywhere in the text
    // counts, so any message containing "privacy" gets the fixed explanation.
    if (containsAny(input.toLower(), explanationTriggers)) return explanationText();
    return std::nullopt;
}

bool AssistantEngine::isExplicitCalendarWriteRequest(const QString &input) {
    const QString text = input.toLower();
    // Both a verb and a noun are needed, in any position: "add lunch to my calendar" contains "add
    // " and "calendar" and is a write request, while "what's on my calendar" has no verb and is
    // not.
    return containsAny(text, calendarVerbs) && containsAny(text, calendarNouns);
}
