/*
 * Table-driven tests of the two speech-text helpers. SpeechText::spoken turns a finished reply
 * into only what should be said. SentenceSplitter is fed streamed chunks and hands out each
 * sentence once a chunk completes it, and flush returns whatever is left at the end. The tests
 * trim the splitter's sentences before comparing, so surrounding whitespace never decides a
 * result. In both tables the row's name becomes the generated test's name.
 */
#include "voice/SpeechText.h"

#include <gtest/gtest.h>

namespace {

// One cleaning case: the reply as the user reads it, and the expected spoken text; an empty
// QString means nothing is left to say, as with a reply that is only a stage direction or only
// punctuation.
struct Cleaning {
    const char *name;
    QString reply;
    QString spoken;
};

// No fixture state: each case reads its row through GetParam().
class SpeechTextCleaning : public ::testing::TestWithParam<Cleaning> {};

// What the user reads, minus what is not speech.
TEST_P(SpeechTextCleaning, speaksOnlyWords) { EXPECT_EQ(SpeechText::spoken(GetParam().reply), GetParam().spoken); }

INSTANTIATE_TEST_SUITE_P(
    Table, SpeechTextCleaning,
    ::testing::Values(
        Cleaning{"stageDirection", QStringLiteral("*stretches* Good morning!"), QStringLiteral("Good morning!")},
        Cleaning{"stageDirectionMidway", QStringLiteral("Sure *flicks tail* I can."), QStringLiteral("Sure I can.")},
        Cleaning{"onlyStageDirection", QStringLiteral("*purrs softly*"), QString()},
        Cleaning{"bold", QStringLiteral("This is **very** important."), QStringLiteral("This is very important.")},
        Cleaning{"underscores", QStringLiteral("A _little_ and __more__."), QStringLiteral("A little and more.")},
        Cleaning{"snakeCaseStays", QStringLiteral("The file my_notes_2 is there."),
                 QStringLiteral("The file my_notes_2 is there.")},
        Cleaning{"heading", QStringLiteral("## Shopping list"), QStringLiteral("Shopping list")},
        Cleaning{"bullets", QStringLiteral("- milk\n* eggs\n+ tuna"), QStringLiteral("milk eggs tuna")},
        Cleaning{"numberedListKeepsNumbers", QStringLiteral("1. Feed me.\n2. Pet me."),
                 QStringLiteral("1. Feed me. 2. Pet me.")},
        Cleaning{"quote", QStringLiteral("> To be or not to be"), QStringLiteral("To be or not to be")},
        Cleaning{"rule", QStringLiteral("Above\n---\nBelow"), QStringLiteral("Above Below")},
        Cleaning{"codeSpan", QStringLiteral("Run `ls -la` in a terminal."), QStringLiteral("Run code in a terminal.")},
        Cleaning{"codeBlock", QStringLiteral("Try this:\n```python\nprint('hi')\n```\nDone."),
                 QStringLiteral("Try this: code Done.")},
        Cleaning{"unclosedCodeBlock", QStringLiteral("```\nint x;"), QStringLiteral("code")},
        Cleaning{"link", QStringLiteral("See [the docs](https://example.com/docs) for more."),
                 QStringLiteral("See the docs for more.")},
        Cleaning{"image", QStringLiteral("![a sleepy cat](cat.png)"), QStringLiteral("a sleepy cat")},
        Cleaning{"bareAddress", QStringLiteral("Go to https://www.example.org/a/b?c=d."),
                 QStringLiteral("Go to example.org.")},
        Cleaning{"emoji", QStringLiteral("Hello 😺 friend ❤️ 👍🏽!"), QStringLiteral("Hello friend !")},
        Cleaning{"zwjEmoji", QStringLiteral("Family: 👨‍👩‍👧"), QStringLiteral("Family:")},
        Cleaning{"strayMarks", QStringLiteral("Half **done"), QStringLiteral("Half done")},
        Cleaning{"punctuationOnly", QStringLiteral("… !"), QString()},
        Cleaning{"accentsAndScripts", QStringLiteral("Ça va? 猫です。"), QStringLiteral("Ça va? 猫です。")}),
    [](const auto &info) { return std::string(info.param.name); });

// One splitting case: the chunks fed in order and, per chunk, what it completed.
struct Splitting {
    const char *name;
    QStringList chunks;
    // After each chunk, the sentences it completed joined with "|"; the last entry is the flush.
    QStringList expected;
};

// Parameterised over Splitting rows, with no state of its own.
class SentenceSplitting : public ::testing::TestWithParam<Splitting> {};

// Each sentence comes out with the chunk that completes it, never earlier, never later.
TEST_P(SentenceSplitting, givesEachSentenceWhenComplete) {
    // A fresh splitter for each case, because it keeps the unfinished tail of the text between
    // feed calls.
    SpeechText::SentenceSplitter splitter;
    QStringList got;
    for (const QString &chunk : GetParam().chunks) {
        QStringList trimmed;
        // Sentences are trimmed and joined with '|'. A chunk that completes nothing gives an empty
        // string, which is why expected entries can be QString().
        for (const QString &s : splitter.feed(chunk)) trimmed.append(s.trimmed());
        got.append(trimmed.join(u'|'));
    }
    // The flush entry makes expected one longer than chunks. For acrossChunks, three chunks give
    // "", "Hello there.", "How are you?", and the flush gives "Fine".
    got.append(splitter.flush().trimmed());
    EXPECT_EQ(got, GetParam().expected);
}

// A terminal mark at the very end of a chunk is held until the next chunk shows what follows. That
// is how "3." then "5" stays the decimal 3.5, and how "Done." waits for " Next". Code spans, code
// blocks and stage directions are never split inside, whatever punctuation they hold.
INSTANTIATE_TEST_SUITE_P(
    Table, SentenceSplitting,
    ::testing::Values(
        Splitting{"acrossChunks",
                  {QStringLiteral("Hello th"), QStringLiteral("ere. How are"), QStringLiteral(" you? Fine")},
                  {QString(), QStringLiteral("Hello there."), QStringLiteral("How are you?"), QStringLiteral("Fine")}},
        Splitting{"terminalAtChunkEndWaits",
                  {QStringLiteral("Done."), QStringLiteral(" Next")},
                  {QString(), QStringLiteral("Done."), QStringLiteral("Next")}},
        Splitting{"decimalAcrossChunks",
                  {QStringLiteral("It is 3."), QStringLiteral("5 degrees. Brr")},
                  {QString(), QStringLiteral("It is 3.5 degrees."), QStringLiteral("Brr")}},
        Splitting{"abbreviationsAndInitials",
                  {QStringLiteral("Fish, e.g. tuna, and J. R. R. Tolkien. Yes! ")},
                  {QStringLiteral("Fish, e.g. tuna, and J. R. R. Tolkien.|Yes!"), QString()}},
        Splitting{"ellipsisAndQuotes",
                  {QStringLiteral("Well… \"Really?\" she said. ")},
                  {QStringLiteral("Well…|\"Really?\"|she said."), QString()}},
        Splitting{"newlineEndsSentence",
                  {QStringLiteral("Shopping\n- milk\n"), QStringLiteral("- eggs")},
                  {QStringLiteral("Shopping|- milk"), QString(), QStringLiteral("- eggs")}},
        Splitting{"listNumbersDoNotSplit",
                  {QStringLiteral("1. Feed the cat\n2. Nap\n")},
                  {QStringLiteral("1. Feed the cat|2. Nap"), QString()}},
        Splitting{"stageDirectionHoldsTogether",
                  {QStringLiteral("*yawns. Stretches.* Hi. ")},
                  {QStringLiteral("*yawns. Stretches.* Hi."), QString()}},
        Splitting{
            "boldSentenceEnd", {QStringLiteral("**Done.** Next. ")}, {QStringLiteral("**Done.**|Next."), QString()}},
        Splitting{"codeBlockIsOneSentence",
                  {QStringLiteral("Look:\n```\nx = 1. y = 2.\n"), QStringLiteral("```\nOk.")},
                  {QStringLiteral("Look:"), QStringLiteral("```\nx = 1. y = 2.\n```"), QStringLiteral("Ok.")}},
        Splitting{"codeSpanHoldsTogether",
                  {QStringLiteral("Type `cd .. ` then enter. ")},
                  {QStringLiteral("Type `cd .. ` then enter."), QString()}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
