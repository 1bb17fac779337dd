/*
 * Checks the pure helpers behind the chat panel, each with a table of rows. The helpers cover
 * chunking typed text by grapheme cluster, the platform-worded greeting, the animated thinking and
 * tool-activity lines, placing the panel window beside the pet across screens, and the plural in
 * the memory title. Each test calls the helper once per row, compares the result with the expected
 * value and prints the row's input when a check fails.
 */
#include "chat/ChatPanelLogic.h"
#include "support/PlatformWords.h"

#include <gtest/gtest.h>
#include <ostream>

// Lets gtest print a QPoint as (x, y) in a failed placement check, instead of falling back to raw
// bytes.
static std::ostream &operator<<(std::ostream &out, const QPoint &p) {
    return out << "(" << p.x() << ", " << p.y() << ")";
}

using namespace ChatPanelLogic;

// Each chunk holds three grapheme clusters, so a multi-code-point emoji, a letter with a combining
// accent or a flag counts as one. Ten digits give chunks of 3, 3, 3 and 1, and four accented
// letters give three, then one.
TEST(ChatPanelLogic, TypesThreeGraphemesAtATime) {
    struct Row {
        QString text;
        QStringList chunks;
    };
    const QString family = QStringLiteral("👨‍👩‍👧"); // one cluster of several code points
    const QString accented = QStringLiteral("e\u0301");          // e + combining acute
    const QString flag = QStringLiteral("🇫🇷");
    const QList<Row> rows = {
        {QStringLiteral("0123456789"),
         {QStringLiteral("012"), QStringLiteral("345"), QStringLiteral("678"), QStringLiteral("9")}},
        {QStringLiteral("abc"), {QStringLiteral("abc")}},
        {QString(), {}},
        {family + accented + flag + QStringLiteral("x"), {family + accented + flag, QStringLiteral("x")}},
        {accented + accented + accented + accented, {accented + accented + accented, accented}},
        {QStringLiteral("a\r\nb"), {QStringLiteral("a\r\nb")}}, // CR LF is one character
    };
    for (const Row &row : rows) EXPECT_EQ(graphemeChunks(row.text), row.chunks) << row.text.toStdString();
}

TEST(ChatPanelLogic, GreetingNamesTheNotesOfItsPlatform) {
    const QString macOS =
        QStringLiteral("Dodav: Hi! I’m Deziv era Vad—useful, adorable, and definitely not a dog. I can help you think "
                       "things through, remember things, create and update Apple Notes, check your calendar, play "
                       "music, and change my look. We could start by making sure my color sparks joy.\n\nTiny "
                       "pawnote — I choose not to browse the web. I simply don’t have time for live or current "
                       "events; I’m very busy being a cat.\n");
    {
        // The wording is scoped to this block, so the macOS greeting is checked before the Linux
        // wording below is made.
        const WordingFor wording(Platform::macOS);
        EXPECT_EQ(greeting(), macOS);
    }
    const WordingFor wording(Platform::linuxDesktop);
    // On Linux the only difference is the notes app's name, which becomes plain "notes", and no
    // macOS-only word is left in the greeting.
    EXPECT_EQ(greeting(), QString(macOS).replace(QStringLiteral("Apple Notes"), QStringLiteral("notes")));
    EXPECT_EQ(macOnlyWord(greeting()), std::nullopt);
}

// In every row the number of trailing dots equals the frame modulo 4, so 57 gives one and 10 gives
// two, while the sentence itself changes with the frame. An activity replaces the sentence but
// keeps the dots.
TEST(ChatPanelLogic, ThinkingTextByFrame) {
    struct Row {
        int frame;
        std::optional<QString> activity;
        QString text;
    };
    const QList<Row> rows = {
        {0, std::nullopt, QStringLiteral("\nDodav is batting ideas around\n")},
        {3, std::nullopt, QStringLiteral("\nDodav is batting ideas around...\n")},
        {10, std::nullopt, QStringLiteral("\nand now she’s consulting her whiskers..\n")},
        {49, std::nullopt, QStringLiteral("\nshe’s staring thoughtfully into space.\n")},
        {57, std::nullopt, QStringLiteral("\nDodav is batting ideas around.\n")},
        {6, QStringLiteral("Dodav is checking your calendar"), QStringLiteral("\nDodav is checking your calendar..\n")},
    };
    for (const Row &row : rows) EXPECT_EQ(thinkingText(row.frame, row.activity), row.text) << row.frame;
}

// Tick 0 shows the activity as given, and from tick 1 its leading subject becomes "and now she’s".
// Text that does not open with that subject, such as "Playing music", is shown unchanged at any
// tick.
TEST(ChatPanelLogic, ToolActivityContinuesTheSentenceAfterTheFirstTick) {
    const QString text = QStringLiteral("Dodav is checking your calendar");
    EXPECT_EQ(toolActivityText(0, text), text);
    EXPECT_EQ(toolActivityText(1, text), QStringLiteral("and now she’s checking your calendar"));
    EXPECT_EQ(toolActivityText(4, QStringLiteral("Playing music")), QStringLiteral("Playing music"));
}

// The expected origins follow one recipe: centre the 430×420 window on the pet, place it 10 px
// above or else 10 px below, then clamp it into the pet's screen. For a pet at x 900 and width 124
// the centre is 962, so x is 962−215 = 747, and above gives 900−10−420 = 470. At pet y 40, above
// would be −390, past the available top of 30, so the window opens at 40+124+10 = 174.
TEST(ChatPanelLogic, PlacesTheWindowAboveThePetWithinTheScreen) {
    const QSize window(430, 420);
    const QList<ScreenArea> oneScreen = {{QRect(0, 0, 1920, 1080), QRect(0, 30, 1920, 1050)}};
    struct Row {
        const char *name;
        QRect pet;
        QList<ScreenArea> screens;
        QPoint origin;
    };
    const QList<Row> rows = {
        {"above, centred", QRect(900, 900, 124, 124), oneScreen, QPoint(962 - 215, 900 - 10 - 420)},
        {"top edge opens below", QRect(900, 40, 124, 124), oneScreen, QPoint(747, 40 + 124 + 10)},
        {"left edge", QRect(0, 900, 124, 124), oneScreen, QPoint(0, 470)},
        {"right edge", QRect(1850, 900, 124, 124), oneScreen, QPoint(1920 - 430, 470)},
        // Neither above nor below fits: kept inside the bottom of the available area.
        {"bottom edge",
         QRect(400, 300, 124, 124),
         {{QRect(0, 0, 1000, 600), QRect(0, 0, 1000, 600)}},
         QPoint(247, 600 - 420)},
        {"top of the available area", QRect(900, 300, 124, 124), oneScreen, QPoint(747, 300 + 124 + 10)},
        {"second screen",
         QRect(2500, 900, 124, 124),
         {oneScreen.first(), {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1000)}},
         QPoint(2562 - 215, 470)},
        {"off every screen uses the primary", QRect(5000, 900, 124, 124), oneScreen, QPoint(1920 - 430, 470)},
        {"no screen at all", QRect(100, 100, 124, 124), {}, QPoint(0, 234)},
    };
    // A pet off every screen is placed on the first screen, clamped to 1920−430 = 1490. With no
    // screens at all a row still expects an origin rather than a failure.
    for (const Row &row : rows) EXPECT_EQ(placement(row.pet, window, row.screens), row.origin) << row.name;
}

// One item takes the singular, while zero and twelve take the plural.
TEST(ChatPanelLogic, MemoryTitleCountsItems) {
    EXPECT_EQ(memoryTitle(1), QStringLiteral("Dodav remembers 1 item"));
    EXPECT_EQ(memoryTitle(0), QStringLiteral("Dodav remembers 0 items"));
    EXPECT_EQ(memoryTitle(12), QStringLiteral("Dodav remembers 12 items"));
}
