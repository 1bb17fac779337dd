/*
 * Checks the system prompt the engine builds and its static text helpers. Whole prompts are
 * compared byte for byte with fixture files for macOS and Linux wording, and single lines are
 * checked for appearance, integrations and empty memory. Free tests cover the local-time paragraph
 * across UTC offsets, which inputs trigger the architecture explanation or count as calendar write
 * requests, and the version label drawn from bundle info. Platform words come from WordingFor
 * values, and one made inside a PromptTest test wins over the fixture's macOS one, as the Linux
 * test shows.
 */
#include "EngineHarness.h"

#include "mizzpet_version.h"
#include "support/Fixtures.h"

namespace {

// Sets only kind and text; every other field keeps its default.
MemoryRecord record(MemoryRecord::Kind kind, const QString &text) {
    MemoryRecord r;
    r.kind = kind;
    r.text = text;
    return r;
}

class PromptTest : public EngineHarness {
protected:
    WordingFor wording{Platform::macOS}; // system-prompt.txt is the macOS prompt

    QString fixturePrompt() {
        // Both fixture files must match the prompt for exactly this input: a mint tamagotchi look
        // with bow and star, one semantic memory, a two-line summary, and integrations in the
        // order notes, calendar, music set to on, off, on.
        AssistantEngine &engine = makeEngine(Provider::local);
        engine.settings().setAppearance(PetAppearance(PetAppearance::Color::mint,
                                                      {PetAppearance::Accessory::bow, PetAppearance::Accessory::star},
                                                      PetAppearance::Style::tamagotchi));
        const QList<MemoryRecord> memories{
            record(MemoryRecord::Kind::semantic, QStringLiteral("Likes green tea")),
            record(MemoryRecord::Kind::summary, QStringLiteral("Talked about\nthe trip to Lyon"))};
        return engine.systemPrompt(memories, IntegrationSettings{true, false, true});
    }
};

TEST_F(PromptTest, WholePromptMatchesTheHandWrittenText) {
    const QByteArray expected = fixture(QStringLiteral("assistant/system-prompt.txt"));
    const QByteArray actual = fixturePrompt().toUtf8();
    // Sizes are compared first, so a length mismatch is reported as two numbers before the full
    // byte comparison.
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_EQ(actual, expected);
}

// On Linux only the platform words change: line for line, every other line is the macOS one.
TEST_F(PromptTest, LinuxPromptChangesOnlyThePlatformWords) {
    const WordingFor onLinux(Platform::linuxDesktop);
    const QString actual = fixturePrompt();
    EXPECT_EQ(actual.toUtf8(), fixture(QStringLiteral("assistant/system-prompt-linux.txt")));

    const QStringList linuxLines = actual.split(QLatin1Char('\n'));
    const QStringList macLines =
        QString::fromUtf8(fixture(QStringLiteral("assistant/system-prompt.txt"))).split(QLatin1Char('\n'));
    // Equal line counts let each Linux line be paired with the macOS line at the same index.
    ASSERT_EQ(linuxLines.size(), macLines.size());
    int changed = 0;
    for (qsizetype i = 0; i < macLines.size(); ++i) {
        SCOPED_TRACE(macLines[i].toStdString());
        // No Linux line may keep a macOS-only word.
        EXPECT_EQ(macOnlyWord(linuxLines[i]), std::nullopt);
        if (macOnlyWord(macLines[i]))
            ++changed;
        else
            EXPECT_EQ(linuxLines[i], macLines[i]);
    }
    // Exactly 14 macOS lines hold such a word, so a prompt edit that adds or removes one must
    // change this count.
    EXPECT_EQ(changed, 14);
}

TEST_F(PromptTest, AppearanceIntegrationsAndEmptyMemory) {
    AssistantEngine &engine = makeEngine(Provider::local);
    // PetAppearance() renders as sky, smooth style and no accessories.
    engine.settings().setAppearance(PetAppearance());
    // With no memories, the prompt ends with the fallback line under the memory heading.
    const QString prompt = engine.systemPrompt({}, IntegrationSettings{true, false, false});

    EXPECT_TRUE(prompt.contains(QStringLiteral("Current appearance: sky, smooth style, accessories: none.\n")));
    // Each integration sits on its own line, ending in ";" until the last, which ends in ".".
    EXPECT_TRUE(prompt.contains(QStringLiteral(
        "Enabled integrations: Apple Notes enabled;\nApple Calendar disabled;\nApple Music disabled.\n")));
    EXPECT_TRUE(prompt.endsWith(
        QStringLiteral("Relevant memory (may be incomplete; do not invent beyond it):\nNo relevant saved memories.")));
    // The one line with straight quotes keeps them.
    EXPECT_TRUE(prompt.contains(QStringLiteral("Be clear that using a cloud model is not \"completely local.\"\n")));
}

// The same instant, 09:05 UTC, is rendered in six zones. Kathmandu at +05:45 shows 14:50, St
// John's at -03:30 shows 05:35, and Pago Pago at -11:00 crosses midnight back to 22:05 on the
// previous weekday. Only the UTC row ends its timestamp with Z, while its offset still reads
// +00:00.
TEST(LocalTimeContext, OffsetsAndTheZeroOffsetZ) {
    struct Row {
        const char *zone;
        const char *timestamp;
        const char *offset;
    };
    const WordingFor onMac(Platform::macOS);
    const QDateTime now(QDate(2026, 1, 14), QTime(9, 5), QTimeZone::utc());
    const Row rows[] = {
        {"UTC", "2026-01-14T09:05:00Z (Wednesday)", "+00:00"},
        {"Europe/Berlin", "2026-01-14T10:05:00+01:00 (Wednesday)", "+01:00"},
        {"America/St_Johns", "2026-01-14T05:35:00-03:30 (Wednesday)", "-03:30"},
        {"Asia/Kathmandu", "2026-01-14T14:50:00+05:45 (Wednesday)", "+05:45"},
        {"Pacific/Kiritimati", "2026-01-14T23:05:00+14:00 (Wednesday)", "+14:00"},
        {"Pacific/Pago_Pago", "2026-01-13T22:05:00-11:00 (Tuesday)", "-11:00"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.zone);
        const QTimeZone zone(row.zone);
        // The zone must exist in the system's time zone database; if it does not, the test stops
        // here.
        ASSERT_TRUE(zone.isValid());
        const QString expected =
            QStringLiteral("Current Mac local date and time: ") + QLatin1String(row.timestamp) +
            QStringLiteral(".\nMac timezone: ") + QLatin1String(row.zone) + QStringLiteral(", UTC offset ") +
            QLatin1String(row.offset) +
            QStringLiteral(".\nCalendar tool timestamps labeled “local time” are already converted "
                           "to this Mac’s\ntimezone and are authoritative. Never describe a "
                           "timestamp ending in Z as local:\nZ means UTC and must be converted "
                           "before presenting it to the user.");
        EXPECT_EQ(AssistantEngine::currentLocalTimeContext(now, zone), expected);
    }
}

// Triggers match in any letter case, while an unrelated or empty sentence gets no explanation.
TEST(ArchitectureExplanation, TriggersInAnyLetterCase) {
    const WordingFor onMac(Platform::macOS);
    const struct {
        const char *input;
        bool explained;
    } rows[] = {
        {"How does Dodav work?", true},
        {"Is this local or cloud?", true},
        {"PRIVACY", true},
        {"tell me about your Privacy policy", true},
        {"ARE YOU SPYING on me", true},
        {"what data do you send anywhere", true},
        {"Tell me about your day", false},
        {"How do you feel?", false},
        {"", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.input);
        const auto answer = AssistantEngine::architectureExplanation(QString::fromUtf8(row.input));
        EXPECT_EQ(answer.has_value(), row.explained);
    }
    // The optional is dereferenced directly, relying on "privacy" triggering just as "PRIVACY"
    // does above.
    const QString text = *AssistantEngine::architectureExplanation(QStringLiteral("privacy"));
    // The explanation has exactly 13 line breaks, so the checks below find their fragments inside
    // a fixed layout.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 13);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Tiny transparent-cat explanation:\n\nI’m a small floating Mac app.")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("\n\nMy “thinking brain” depends on the setting you choose:\n\n• Varur AV Uravava: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("can be included in a model request—so “stored locally” does not mean")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Cute, yes. Credential snitch, absolutely not.")));
}

// A sentence counts only when it holds both a write verb and a calendar noun: "What is on my
// calendar" has the noun only, and "add milk to the shopping list" has the verb only.
TEST(CalendarWriteRequest, NeedsAVerbAndANoun) {
    const struct {
        const char *input;
        bool explicitRequest;
    } rows[] = {
        {"Please add this to my calendar", true},
        {"What is on my calendar", false},
        {"CREATE A MEETING with Sam", true},
        {"Can you recall my meeting schedule", false}, // "schedule" without its trailing space is no verb
        {"schedule a call tomorrow", true},
        {"put the dentist appointment in", true},
        {"make an event for Friday", true},
        {"move my meeting to 3", true},
        {"add milk to the shopping list", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(AssistantEngine::isExplicitCalendarWriteRequest(QString::fromUtf8(row.input)), row.explicitRequest);
    }
}

} // namespace

namespace {

// The label prefers CFBundleShortVersionString with a "v" in front, falls back to "vdev" when only
// CFBundleVersion is set, and uses the compiled MIZZPET_VERSION when there is no main bundle info.
TEST(VersionLabel, ShortVersionOrDev) {
    const struct {
        QHash<QString, QString> values;
        const char *label;
    } rows[] = {
        {{{u"CFBundleShortVersionString"_qs, u"1.4.2"_qs}}, "v1.4.2"},
        {{{u"CFBundleVersion"_qs, u"17"_qs}}, "vdev"},
    };
    for (const auto &row : rows) {
        // setMain is static, so each row replaces the one main bundle info until the next call.
        BundleInfo::setMain(std::make_shared<StaticBundleInfo>(row.values));
        EXPECT_EQ(AssistantEngine::versionLabel(), QLatin1String(row.label));
    }
    // Clearing it tests the fallback and leaves no row's values behind for later tests.
    BundleInfo::setMain(nullptr);
    EXPECT_EQ(AssistantEngine::versionLabel(), QStringLiteral("v" MIZZPET_VERSION));
}

} // namespace
